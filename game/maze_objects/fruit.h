#pragma once
// The timed bonus objects of a round and the bonus-fruit pellet.
//
// One class, Fruit, serves the static stage fruit, the moving fruit, the
// moving bad fruit, the golden fish and the sponsor can: they differ only by
// the table in fruit.cpp (identity, life time, whether they walk, whether the
// zeus-hat stun holds them at birth). The manager makes them as pellets are
// eaten; each lives until eaten, until its life time runs out (blinking in
// its last two seconds) or until the round removes it.
//
// BonusFruitPellet is placed by the maze data, looks like the stage's fruit,
// counts as a pellet and scores like a fruit.
#include "game/maze_objects/fruit_ids.h"
#include "game/maze_objects/interactive_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite_renderer.h"

#include <vector>

namespace kiln {
class Animator;
}

namespace nomzo {

class Fruit : public InteractiveObject {
    KILN_COMPONENT(Fruit);

public:
    // The tint of a red Voltrik can, here and in the HUD's fruit row.
    static constexpr kiln::Color VOLTRIK_COLOR_RED{210.0f / 255.0f, 0.0f, 60.0f / 255.0f, 1.0f};

    // ---- template data ------------------------------------------------------
    std::vector<kiln::Handle<kiln::SpriteRenderer>> fruitSpriteRenderers;
    kiln::Handle<kiln::SpriteRenderer> fruitTutorialHighLightSpriteRenderer;
    kiln::Handle<kiln::Animator> animator;

    // ---- set by Init (not saved: a restore runs Init again) ------------------
    EFruitIDs m_fruitID = EFruitIDs::UNKNOWN__FRUIT;
    bool m_bUseMovingStates = false;
    bool m_bFirstAppearence = false;

    // The last two seconds of a life blink in phases of a quarter second.
    static constexpr int kBlinkWindowMs = 2000;
    static constexpr int kBlinkPhaseMs = 250;
    static_assert(kBlinkPhaseMs > 0 && kBlinkWindowMs > 0);

    void Init(EInteractiveObjectType kind) override;
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime) override;
    void OnAutoDestroy() override;
    bool OnCollidedWithNomzo() override;
    float GetCurrentSpeed() override;
    bool UseNewRandomTargetPoint() override;
    kiln::Vec2 GetWantedTargetToReach() override;

    void SetFruitID(EFruitIDs eFruitID);
    // Where a new fruit of this kind appears: a random eligible tile when
    // the maze places fruit at random, else (or when none is eligible) the
    // maze's fixed fruit tile.
    int GetFruitTileIdx();
    kiln::Vec2 GetFruitPosition(int nTileIdx) const;
    // Called by the template's animation (the can's bounce).
    void PlaySound();

    // Whether a fruit with `remaining` seconds of life shows in the current
    // blink phase.
    static bool IsShownAtRemainingTime(float remaining);
    // The life time of a kind, from the round's data; 0 or less means the
    // kind has none and stays until eaten or removed.
    static float LifeTimeOf(EInteractiveObjectType kind);

private:
    void SetAlpha(float alpha);
    // Whether a tile may take a new fruit of this kind (the random search's
    // tests, Nomzo at row/column).
    bool IsEligibleTile(int tile, int nomzoRow, int nomzoColumn) const;
};

class BonusFruitPellet : public InteractiveObject {
    KILN_COMPONENT(BonusFruitPellet);

public:
    kiln::Handle<kiln::SpriteRenderer> spriteRenderer;
    EFruitIDs eFruitID = EFruitIDs::UNKNOWN__FRUIT;

    void Init(EInteractiveObjectType kind) override;
    bool OnCollidedWithNomzo() override;
};

}  // namespace nomzo
