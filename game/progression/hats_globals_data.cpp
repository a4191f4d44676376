#include "game/progression/hats_globals_data.h"

#include "kiln/services/enum.h"

namespace nomzo {

namespace {
EHatType NoHat() {
    return EHatType::HAT_NONE;
}

const HatLevelData* Hat(EHatType hat) {
    const int i = static_cast<int>(hat);
    if (i < 1 || i > 4) return nullptr;
    return &HatsGlobalsData::s_arrHats[i];
}

// The hat's value while it is the round's selected hat, else nothing.
const HatLevelData* SelectedIs(EHatType hat) {
    return HatsGlobalsData::s_selectedHat() == hat ? Hat(hat) : nullptr;
}
}  // namespace

EHatType (*HatsGlobalsData::s_selectedHat)() = &NoHat;
HatLevelData HatsGlobalsData::s_arrHats[5] = {};

int HatsGlobalsData::GetNbOfPelletsAfterUnlock(EHatType eHatType) {
    const HatLevelData* hat = Hat(eHatType);
    return hat ? hat->nbOfPelletsAfterUnlock : 0;
}

int HatsGlobalsData::GetScorePerGhostWithParrotEffect() {
    const HatLevelData* hat = SelectedIs(EHatType::HAT_PIRATE);
    return hat ? hat->scorePerGhostWithParrotEffect : 0;
}

int HatsGlobalsData::GetScorePerGhostWithStunEffect() {
    const HatLevelData* hat = SelectedIs(EHatType::HAT_ZEUS);
    return hat ? hat->scorePerGhostWithStunEffect : 0;
}

int HatsGlobalsData::GetScorePerGhostKilledWithSpell() {
    const HatLevelData* hat = SelectedIs(EHatType::HAT_MAGICIAN);
    return hat ? hat->scorePerGhostKilledWithSpell : 0;
}

int HatsGlobalsData::GetScorePerGhostKilledByMine() {
    const HatLevelData* hat = SelectedIs(EHatType::HAT_ALIEN);
    return hat ? hat->scorePerGhostKilledByMine : 0;
}

float HatsGlobalsData::GetStunEffectTime(bool bSkipCheckSelected) {
    const HatLevelData* hat =
        bSkipCheckSelected ? Hat(EHatType::HAT_ZEUS) : SelectedIs(EHatType::HAT_ZEUS);
    return hat ? hat->stunEffectTime : 0.0f;
}

int HatsGlobalsData::GetSpellMaxTilesDistanceToTarget() {
    const HatLevelData* hat = SelectedIs(EHatType::HAT_MAGICIAN);
    return hat ? hat->spellMaxTilesDistanceToTarget : 0;
}

std::string HatsGlobalsData::GetHatName(EHatType hatType) {
    const std::string_view name = kiln::EnumName(hatType);
    return name.empty() ? std::string("HAT_NONE") : std::string(name);
}

const HatLevelData* HatsGlobalsData::GetHatBaseLevelData(EHatType hatType) {
    return Hat(hatType);
}

int HatsGlobalsData::GetMaxSpellsToStack() {
    const HatLevelData* magician = SelectedIs(EHatType::HAT_MAGICIAN);
    return magician ? magician->nMaxSpellsToStack : 0;
}

}  // namespace nomzo
