#pragma once
// The hats' values that the round reads, each only while the round's selected
// hat is that hat. The hats asset is editor data; without it every value is
// 0 and every hat nameless.
#include <string>

#include "game/progression/game_type.h"

namespace nomzo {

struct HatLevelData {
    int nbOfPelletsAfterUnlock = 0;
    int scorePerGhostWithParrotEffect = 0;
    int scorePerGhostWithStunEffect = 0;
    int scorePerGhostKilledWithSpell = 0;
    int scorePerGhostKilledByMine = 0;
    float stunEffectTime = 0.0f;
    int spellMaxTilesDistanceToTarget = 0;
    // Counted pellets per charge of the hat (0: the hat never charges).
    int nNumberOfPelletsToEatToCharge = 0;
    // Magician spells that may wait to be cast.
    int nMaxSpellsToStack = 0;
};

class HatsGlobalsData {
public:
    // The round's selected hat; the round installs where to read it.
    static EHatType (*s_selectedHat)();

    static int GetNbOfPelletsAfterUnlock(EHatType eHatType);
    static int GetScorePerGhostWithParrotEffect();
    static int GetScorePerGhostWithStunEffect();
    static int GetScorePerGhostKilledWithSpell();
    static int GetScorePerGhostKilledByMine();
    static float GetStunEffectTime(bool bSkipCheckSelected);
    static int GetSpellMaxTilesDistanceToTarget();
    static std::string GetHatName(EHatType hatType);
    // The level data of a hat (HAT_PIRATE to HAT_ALIEN); null for any other.
    static const HatLevelData* GetHatBaseLevelData(EHatType hatType);
    // Spells that may be stacked while the selected hat is the magician's; 0 otherwise.
    static int GetMaxSpellsToStack();

    // The level data of each hat, indexed by EHatType value (editor data).
    static HatLevelData s_arrHats[5];
};

}  // namespace nomzo
