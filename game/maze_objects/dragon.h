#pragma once
// A dragon mounted on a wall: its own tile and the one in front of it become
// walls for the round, and the tile after that holds its breath, a Fire of
// kind FIRE_DRAGON_BREATH_ON_OFF that it makes and drives. The body shows the
// breath's phase and plays the breath's sounds.
//
// The breath is not saved on its own: the dragon keeps its phase (burning or
// not, and the time left) in its own record and gives it back on a restore.
#include <array>
#include <string>

#include "game/maze_objects/fire.h"
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

namespace nomzo {

struct StageMazeData;

class Dragon : public InteractiveObject {
    KILN_COMPONENT(Dragon);

public:
    using EFireState = Fire::EFireState;

    kiln::Handle<Fire> pBreathObject;
    EFireState m_eLastEFireState = EFireState::ON;
    std::array<std::string, 4> m_arrAnimationNames;
    kiln::Handle<kiln::SpriteRenderer> dragonSpriteRenderer;
    bool m_bKeepSilent = false;

    // The breath's phase as saved in the dragon's record.
    bool activeFire() const { return record().m_bActive; }
    float timerOnOff() const { return record().m_fOnOffTimer; }

    const InteractiveObjectRMSData& PrepareForSave() override;
    void LoadFromSave(const InteractiveObjectRMSData& record) override;
    void Init(EInteractiveObjectType kind) override;
    void Reset() override;
    void SetAsContentToMapCell(int mapCellIdx) override;
    void OnGameUnpause() override;
    std::string GetStateName(int state) override;
    void OnAnimationEnded() override;
    void Tick() override;
    void OnActivated() override;
    void OnDeactivated() override;

    void SetStartProps();
    void OnChangeAnim(EFireState eFireState);
    void PlaySounds();
    // The end of the unready animation: body and breath both show OFF.
    void OnUnreadyEnd();

    static bool IsDragonKind(EInteractiveObjectType kind);
};

}  // namespace nomzo
