#pragma once
// Coffee breaks: short cinematics shown between two stages of a game, after
// the cleared maze has blinked and before the next round starts. Which one
// plays is set per stage (MazePerStageData::m_eCoffeeBreakType); the
// cinematics are object templates listed in a CoffeeBreaksData asset.
//
// The stage maze runs one (StageMaze::OnExecuteCoffeeBreak, IsInCoffeeBreak,
// CloseCoffeeBreak and the per-step check StepCoffeeBreak, defined with the
// coffee breaks in stage_maze_coffee_break.cpp); the back key and the pause
// screen's resume close it early.
#include <string>
#include <vector>

#include "game/round_model/anim/asset_ref_json.h"
#include "game/round_model/data/game_maze_data.h"
#include "kiln/anim/animator.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/record.h"
#include "kiln/data/template.h"
#include "kiln/services/enum.h"

namespace nomzo {

struct CoffeeBreakData {
    std::string name;  // editor label
    // The cinematic; the animator on its root plays it on its first layer.
    kiln::AssetRef<kiln::Template> cinematicObject;
    EProgressCoffeeBreakTYPE eType = EProgressCoffeeBreakTYPE::NONE;

    // name := the type's value name, two tabs, the cinematic's name or NONE.
    void UpdateName();
};
KILN_RECORD(CoffeeBreakData, name, cinematicObject, eType)

// Editor data asset ("coffeebreaks_default" and the sets of the bundles).
struct CoffeeBreaksData {
    kiln::AssetRef<kiln::Template> defaultCinematicObject;
    std::vector<CoffeeBreakData> coffeeBreaksData;

    // The first entry of that type: its cinematic when set, otherwise (no
    // entry, or an entry without one) the default cinematic.
    const kiln::AssetRef<kiln::Template>& GetCinematicObject(
        EProgressCoffeeBreakTYPE eCoffeeBreakTYPE) const;
};
KILN_RECORD(CoffeeBreaksData, defaultCinematicObject, coffeeBreaksData)

// Whether a running cinematic is over: without an animator at once; with one,
// once the current state of its first layer has reached its end. A state that
// can never reach it (a speed of 0 in the data) counts as over, so a cinematic
// never holds the game between two stages for good.
bool IsCoffeeBreakOver(const kiln::Animator* pAnimator);

// A copy of the cinematic under `parent` at local `position`, scaled uniformly
// so that its drawn width fills `fWidthToFill` world units (0 leaves it
// unscaled), its renderers raised by `nSortingOrderBase`. Null when the copy
// cannot be made. The in-game screen's panel places it when there is one;
// this is the world-space placement over the maze otherwise.
kiln::GameObject* InstantiateCoffeeBreak(const kiln::Template& pCinematicObject,
                                         kiln::Transform* parent, kiln::Vec2 position,
                                         float fWidthToFill, int nSortingOrderBase);

// The width of what the renderers below `root` draw, in world units; 0 with
// nothing drawn.
float RenderedWidth(kiln::GameObject& root);

}  // namespace nomzo
