#pragma once
// A tile of the mazes browser: one catalogue record's name, preview,
// difficulty colour and crown, and a play button that hands the maze to the
// catalogue. Tiles are pooled by the browser and reused for any maze; a tile
// outside the visible band hides its content and stops its animators.
//
// MazeCrownAnim carries the crown's unlock-animation events (touch is
// blocked while it plays); FeaturedMazeButton and MyMazesButton show the
// featured mazes' previews and open the browser on one of them.
#include <memory>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "kiln/anim/animator.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/routine.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct GameMazeEntity;
struct MazeElemReceivedData;

class MazeButton : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(MazeButton);

public:
    // Editor data.
    kiln::Handle<kiln::Image> m_pBackgroundImg;
    kiln::Handle<PrefabInstance> m_pCrownPref;
    kiln::Handle<kiln::Animator> m_pCrownAnimator;
    kiln::Handle<kiln::Image> m_pPreviewImg;
    kiln::Handle<kiln::Image> m_pBadgeImg;
    kiln::Handle<kiln::Text> m_pButtonTxt;
    kiln::Handle<kiln::Image> m_pCurrency;
    kiln::Handle<kiln::Image> m_pButtonbackground;
    kiln::Color m_pPlayColor{0.3f, 0.72f, 0.3f, 1.0f};
    kiln::Color m_pBuyColor{0.95f, 0.62f, 0.1f, 1.0f};
    kiln::Handle<kiln::Text> m_pMazeName;

    // The catalogue's own record (not a copy) and the entity it had when set.
    MazeElemReceivedData* m_pProperties = nullptr;
    std::shared_ptr<const GameMazeEntity> m_pGameMazeEntity;
    bool m_bAnimate = false;
    bool m_bInScreen = true;
    float m_fHeight = -1.0f;
    std::vector<kiln::Handle<kiln::Animator>> m_arrAnimators;
    kiln::Handle<kiln::GameObject> m_pMainPanel;
    kiln::Handle<kiln::RectTransform> m_pRectTransform;
    bool m_bNeedsRefresh = false;
    int m_nLastCrownAnim = -1;

    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;

    void SetProperties(MazeElemReceivedData* props, bool animate);
    void RefreshUI();
    void OnPlayButton();
    bool CheckInScreen();
    bool IsInScreen() const { return m_bInScreen; }
    MazeElemReceivedData* GetMazeProperties() const { return m_pProperties; }
    const GameMazeEntity* GetMazeEntity() const { return m_pGameMazeEntity.get(); }
    void SetElementsVisible(bool visible);
    void ResetAnimators();
    bool needsRefresh() const { return m_bNeedsRefresh; }
    void setNeedsRefresh(bool value) { m_bNeedsRefresh = value; }

    // What the last redraw showed, for the dump and tests.
    struct Look {
        bool locked = false;
        bool badge = false;
        bool crownUnlocked = false;
        bool crownAnimating = false;
        bool defaultPreview = true;
        std::string label;
        kiln::Color background = kiln::Color::Black();
    };
    const Look& look() const { return look_; }
    void DumpState(nlohmann::json& state) const override;

private:
    void SetCrown();
    Look look_;
};

class MazeCrownAnim : public kiln::Component {
    KILN_COMPONENT(MazeCrownAnim);

public:
    void OnStartUnlockAnim();
    void OnStopUnlockAnim();
};

class FeaturedMazeButton : public ButtonRelease {
    KILN_COMPONENT(FeaturedMazeButton);

public:
    kiln::Handle<kiln::Image> m_pMazePreview;
    kiln::Handle<kiln::Image> m_pMazeDifficultyColor;
    int m_pMID = -1;

    void Init(int mazeID);
    void OnButtonClick();

private:
    kiln::Routine CheckMazeData();
    kiln::RoutineHandle checkRoutine_;
};

class MyMazesButton : public Button_Rectangle_TopLabelWithBg {
    KILN_COMPONENT(MyMazesButton);

public:
    kiln::Handle<PrefabInstance> m_pBackgroundPref;
    kiln::Handle<kiln::GameObject> m_pBackground;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrFeaturedMazesPanels;
    std::vector<kiln::Handle<PrefabInstance>> m_arrFeaturedMazesButtonsPref;
    std::vector<kiln::Handle<FeaturedMazeButton>> m_arrFeaturedMazesButtons;
    bool m_bNeedsRefresh = true;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void RefreshUI();
};

}  // namespace nomzo
