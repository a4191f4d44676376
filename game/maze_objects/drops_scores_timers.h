#pragma once
// Short-lived display objects made at run time, never from tile data: the
// picture of a won reward rising from where it was won, a floating score
// where points were scored, and the countdown (or remaining bonus) of a timed
// level below the ghost nest.
#include <functional>
#include <optional>
#include <utility>

#include "game/maze_objects/interactive_object.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/text_mesh.h"

namespace kiln {
class Animator;
}

namespace nomzo {

struct ItemSimple;

class DropReward : public InteractiveObject {
    KILN_COMPONENT(DropReward);

public:
    // What the economy's item settings say about a reward in the maze: its
    // picture and its drop kind (NULL_ for none).
    struct ItemLook {
        kiln::AssetRef<kiln::Sprite> spriteAssocIngameReward;
        EInteractiveObjectType interactivObjectType = EInteractiveObjectType::NULL_;
    };
    // The economy installs how to find the settings of an item (by type and
    // id) and of a drop kind; without them no drop shows.
    struct ItemSettingsAccess {
        std::function<std::optional<ItemLook>(const ItemSimple& item)> byItem;
        std::function<std::optional<ItemLook>(EInteractiveObjectType kind)> byKind;
    };
    static void SetItemSettingsAccess(ItemSettingsAccess access) { s_access = std::move(access); }

    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;
    kiln::Handle<kiln::Animator> animator;

    // One drop object for the item at (x, y + 1); nothing when the item has
    // no setting, no in-maze picture or no drop kind.
    static InteractiveObject* AddInteractiveDropReward(const ItemSimple& item, float x, float y);
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    // The animator's current state has not run past its end.
    bool IsAnimatorPlaying() const;

private:
    static inline ItemSettingsAccess s_access;
};

class InteractiveScore : public InteractiveObject {
    KILN_COMPONENT(InteractiveScore);

public:
    kiln::Handle<kiln::GameObject> pCanvas;
    kiln::Handle<kiln::TextMesh> pText;

    int score() const { return m_pInteractiveObjectRMSData.m_nScore; }
    float hideTimer() const { return m_pInteractiveObjectRMSData.m_fHideTimer; }

    static InteractiveObject* AddInteractiveScore(EInteractiveObjectType kind, int nScore, float x,
                                                  float y);
    void SetProprieties(EInteractiveObjectType kind, int nScore, float x, float y);
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
};

class InteractiveTimer : public InteractiveObject {
    KILN_COMPONENT(InteractiveTimer);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteBackground;
    kiln::Handle<kiln::GameObject> pCanvas;
    kiln::Handle<kiln::TextMesh> pText;
    int nOldValue = -1;

    // Made on the nest door's tile and moved below it; null without a door.
    static InteractiveTimer* AddInteractiveTimer(EInteractiveObjectType kind);
    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void UpdateTimer();

    // What the display shows for a timer value, as UpdateTimer draws it:
    // the number, and the text colour (clear while blinking off).
    struct Look {
        int shown = 0;
        kiln::Color color = kiln::Color::White();
    };
    static Look LookFor(EInteractiveObjectType kind, float timer, float bonusPerSecond,
                        bool bNomzoAtEnd);
};

}  // namespace nomzo
