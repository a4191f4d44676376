#pragma once
// The hats: four power-ups Nomzo wears in a game (the pirate's parrot freezes
// ghosts, zeus stuns them, the magician's spells and the alien's mines kill
// them). A hat is locked until it is unlocked, then has a level; each burns
// its own fuel currency, a fixed amount per use, and charges in play after a
// number of pellets.
//
// HatsGlobalsData is the hats' editor data (content/data/HatsGlobalsData.json)
// with the rules that read it. Its operations are static and read the
// registry's hats asset; without one every hat is undefined and answers the
// defaults. The hats the player owns are the progress facade's
// (PlayerProgressManager::IsHatUnlocked and friends, hats_progress.cpp).
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "game/progression/game_type.h"
#include "game/progression/item_simple.h"
#include "game/progression/offer_records.h"
#include "game/progression/tutorial_type.h"
#include "kiln/data/record.h"

namespace nomzo {

struct EconomyBuyEntityInventory;

struct HatBaseLevelData {
    // Pellets to eat to charge the hat once.
    int m_nNumberOfPelletsToEatToCharge = 999;
};
KILN_RECORD(HatBaseLevelData, m_nNumberOfPelletsToEatToCharge)

struct HatPirateLevelData : HatBaseLevelData {
    float m_fParrotFreezeEffectTime = 999.0f;
    float m_fParrotActiveTime = 999.0f;
    int m_nScorePerGhostWithParrotEffect = 0;
};
KILN_RECORD_DERIVED(HatPirateLevelData, HatBaseLevelData, m_fParrotFreezeEffectTime,
                    m_fParrotActiveTime, m_nScorePerGhostWithParrotEffect)

struct HatZeusLevelData : HatBaseLevelData {
    float m_fStunEffectTime = 999.0f;
    int m_nScorePerGhostWithStunEffect = 0;
};
KILN_RECORD_DERIVED(HatZeusLevelData, HatBaseLevelData, m_fStunEffectTime,
                    m_nScorePerGhostWithStunEffect)

struct HatMagicianLevelData : HatBaseLevelData {
    int m_nMaxSpellsToStack = 10;
    int m_nSpeelMaxTilesDistanceToTarget = 999;
    int m_nScorePerGhostKilledWithSpell = 0;
    float m_fMagicianSpellSpeed = 1.0f;
};
KILN_RECORD_DERIVED(HatMagicianLevelData, HatBaseLevelData, m_nMaxSpellsToStack,
                    m_nSpeelMaxTilesDistanceToTarget, m_nScorePerGhostKilledWithSpell,
                    m_fMagicianSpellSpeed)

struct HatAlienLevelData : HatBaseLevelData {
    float m_fMineActiveTime = 999.0f;
    int m_nScorePerGhostKilledByMine = 0;
};
KILN_RECORD_DERIVED(HatAlienLevelData, HatBaseLevelData, m_fMineActiveTime,
                    m_nScorePerGhostKilledByMine)

struct HatData {
    EHatType m_eHatType = EHatType::HAT_NONE;
    std::string m_sHatNameTextsLabel;
    std::string m_sHatDescTextsLabel;
    std::string m_sHatAbilityNameTextsLabel;
    // With "$T$" for the effect time.
    std::string m_sHatAbilityDescTextsLabel;
    ECurrencyID m_eCurrencyId = ECurrencyID::NONE;
    EOfferIds m_eOfferIdMagicDustRecharge = EOfferIds::NONE;
    EOfferIds m_eOfferIdMagicDustRechargeFree = EOfferIds::NONE;
    EOfferIds m_eOfferIdPlayUseHat = EOfferIds::NONE;
    // The pellet count the hat starts with when unlocked during a game.
    int m_nNbOfPelletsAfterUnlock = 0;
    ETutorialType m_eTutorialType = ETutorialType::NONE;
    // Tuning per level, index = unlocked level. Each entry is the level data
    // of this hat's own kind (HatPirateLevelData for the pirate, ...), so the
    // list is read as that kind when first used.
    std::vector<nlohmann::json> m_HatLevelDataList;
};
KILN_RECORD(HatData, m_eHatType, m_sHatNameTextsLabel, m_sHatDescTextsLabel,
            m_sHatAbilityNameTextsLabel, m_sHatAbilityDescTextsLabel, m_eCurrencyId,
            m_eOfferIdMagicDustRecharge, m_eOfferIdMagicDustRechargeFree, m_eOfferIdPlayUseHat,
            m_nNbOfPelletsAfterUnlock, m_eTutorialType, m_HatLevelDataList)

class HatsGlobalsData {
public:
    int m_nInitialFreeCharges = 3;
    std::vector<HatData> m_arrHatDataList;

    // The registry's hats asset, or the one a test installed; null without.
    static const HatsGlobalsData* Current();
    // Installs `data` in place of the registry's (null gives it back); for
    // tests.
    static void SetForTests(const HatsGlobalsData* data);

    // The round's selected hat; the round installs where to read it.
    static EHatType (*s_selectedHat)();

    // Definitions and texts.
    static const HatData* GetHatData(EHatType eHatType);
    static EHatType GetHatsType(ECurrencyID eCurrencyId);
    static ECurrencyID GetHatCurrencyId(EHatType eHatType);
    static std::string GetHatName(EHatType hatType);
    static std::string GetHatDescription(EHatType hatType);
    static std::string GetHatAbilityName(EHatType hatType);
    static std::string GetHatAbilityDescription(EHatType hatType);
    static std::string GetHatAbilityTrigger(EHatType hatType);
    static int GetNbOfPelletsAfterUnlock(EHatType eHatType);
    static ETutorialType GetTutorialType(EHatType eHatType);
    static int GetInitialFreeCharges();

    // Saga links: the first level (1-based id across worlds) that unlocks
    // the hat, -1 for none; the still-locked hat a level unlocks.
    static int GetLevelIdToUnlockHat(EHatType eHatType);
    static EHatType SagaLevelUnlockingNewHat(int nWorldIndex, int nLevelIndex);

    // Fuel and charges.
    static int GetHatMagicDustInventoryAmountPerUnit(ECurrencyID eMagicDustType);
    // Burns one use's fuel; false (and nothing burnt) when it does not suffice.
    static bool UseOneHatCharge(ECurrencyID eMagicDustType);
    static bool UseOneHatCharge(EHatType eHatType);
    // Nothing is written without a definition; the price only when the hat's
    // paid recharge offer exists and its first price is the hat's fuel.
    static void GetChargeInfo(EHatType eHatType, int& nMagicDustCap, int& nMagicDustTotalAmount,
                              int& nMagicDustPriceToUseHat);
    static int GetNumberOfChargesToDisplay(EHatType eHatType);
    static void GetHatIncompletChargeStatusToDisplay(EHatType eHatType, int& fill, int& fillMax);
    static EconomyBuyEntityInventory GetHatRechargeBuyEntityInventory(EHatType eHatType);
    static EconomyBuyEntityInventory GetHatRechargeBuyEntityInventory(ECurrencyID eMagicDustType);
    static const Offer* GetOfferMagicDustRecharge(EHatType eHatType);
    static const Offer* GetOfferMagicDustRechargeFree(EHatType eHatType);
    static const Offer* GetOfferPlayUseHat(EHatType eHatType);
    static void ExecuteBuyHatRecharge(EHatType eHatType, std::function<void(bool)> menuCallback);

    // Level data: the entry of the hat's current level (a locked hat reads
    // entry 0, a level past the list the last entry); null without a
    // definition or levels.
    static const HatBaseLevelData* GetHatBaseLevelData(EHatType hatType);
    static const HatPirateLevelData* GetHatPirateLevelData();
    static const HatZeusLevelData* GetHatZeusLevelData();
    static const HatMagicianLevelData* GetHatMagicianLevelData();
    static const HatAlienLevelData* GetHatAlienLevelData();

    // Effect values: 0 unless the running game's selected hat is the named one.
    static float GetParrotFreezeEffectTime(bool bSkipCheckSelected);
    static float GetParrotActiveTime();
    static int GetScorePerGhostWithParrotEffect();
    static float GetStunEffectTime(bool bSkipCheckSelected);
    static int GetScorePerGhostWithStunEffect();
    static int GetMaxSpellsToStack();
    static int GetSpellMaxTilesDistanceToTarget();
    static int GetScorePerGhostKilledWithSpell();
    static float GetMagicianSpellSpeed();
    static float GetMineActiveTime();
    static int GetScorePerGhostKilledByMine();

    // The typed level lists, read from the definitions once and kept with
    // this asset.
    struct LevelCache_ {
        std::vector<HatPirateLevelData> pirate;
        std::vector<HatZeusLevelData> zeus;
        std::vector<HatMagicianLevelData> magician;
        std::vector<HatAlienLevelData> alien;
    };
    const LevelCache_& levels_() const;

private:
    mutable std::shared_ptr<LevelCache_> levelCache_;
};
KILN_RECORD(HatsGlobalsData, m_nInitialFreeCharges, m_arrHatDataList)

}  // namespace nomzo
