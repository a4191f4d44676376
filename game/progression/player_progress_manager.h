#pragma once
// The progress facade: the one place that holds the player's local progress
// and its save file, "playerProgress.qzh". Its state and operations are
// static, so callers need no instance; the component placed in a scene only
// gives it its frame calls.
//
// What is here so far is the save and the player's account record inside it
// (the backend id the online flows test). The wallet, hats, chests, tutorial
// counters and stage records join the record with their own work.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "game/online/request_resource.h"
#include "game/progression/game_type.h"
#include "game/progression/item_simple.h"
#include "game/progression/tutorial_type.h"
#include "kiln/core/component.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

struct RMSPlayerProgressData : RMSBaseData {
    // The version text of the forced-update check.
    std::string m_sRMSForceUpdate;
    // The player's backend identity.
    PlayerInfoRMSData m_pPlayerInfoRMSData;
    // Wallet amounts by currency id (as text keys), the unlocked hats, the
    // shown counts of the tutorial entries by type, and the classic records.
    std::map<std::string, int> m_mapWallet;
    std::vector<int> m_arrUnlockedHats;
    std::map<std::string, int> m_mapTutorialShownCount;
    EClassicGameID eLastSelectedClassicGameID = EClassicGameID::EASY;
    int nLocalClassicStageLastCompleted_easy = 0;
    int nLocalClassicStageLastCompleted_normal = 0;
    int nLocalClassicStageLastCompleted_original = 0;
};
KILN_RECORD_DERIVED(RMSPlayerProgressData, RMSBaseData, m_sRMSForceUpdate, m_pPlayerInfoRMSData,
                    m_mapWallet, m_arrUnlockedHats, m_mapTutorialShownCount,
                    eLastSelectedClassicGameID, nLocalClassicStageLastCompleted_easy,
                    nLocalClassicStageLastCompleted_normal,
                    nLocalClassicStageLastCompleted_original)

class RMSPlayerProgress : public RMSTableFile<RMSPlayerProgressData, kRMSPlayerProgressFile> {
public:
    // A record of another version starts afresh but keeps the player id, so
    // an update never costs the player their account.
    void CheckRMSVersion() override;
};

class PlayerProgressManager : public kiln::Component {
    KILN_COMPONENT(PlayerProgressManager);

public:
    // Loads the save once: a missing or unreadable file gives a new record,
    // saved at once. A second call does nothing. The account record is then
    // handed to the online services.
    static void LoadRMS();
    // Writes the save when it is loaded.
    static void SaveRMS();

    // The loaded save file; null until LoadRMS.
    static RMSPlayerProgress* RMSFile() { return m_pRMSPlayerProgress.get(); }
    // The player's account record inside the loaded save; null without one.
    static PlayerInfoRMSData* pPlayerInfoRMSData();

    // Drops the loaded save (and the online services' view of it); for tests.
    static void ResetForTests();

    // The loaded record, loading the save first when needed.
    static RMSPlayerProgressData& Data();

    // The wallet: adds (a negative amount takes) to a currency; the cap is
    // not modelled yet, so bIgnoreCap changes nothing.
    static int AddAmountPlayerCurrency(int eCurrency, int nAmount, bool bIgnoreCap);
    static int GetCurrencyInventoryAmount(int eCurrencyId);
    // Adds an item: currencies to the wallet; in-game items of a positive
    // amount go to the live round through the installed hook. Returns the
    // amount added, 0 for other types.
    static int AddItemToPlayerInventory(const ItemSimple& item, bool bIgnoreCap);
    static void ResetEntityInventoryAmountUpdateAll();
    static void SetKeepAmountUpdate(bool bEnable) { s_bKeepAmountUpdate = bEnable; }
    static bool keepAmountUpdate() { return s_bKeepAmountUpdate; }
    // Where in-game items (lives, time) go while a round lives; the round
    // installs it.
    static inline std::function<void(const ItemSimple&)> s_onIngameItemAdded;

    static bool IsTutorialEntityActive(ETutorialType eTutorialType, bool hatsTutorial);
    static void DoTutorialEntityDisplayed(ETutorialType eTutorialType);
    static void ResetTutorialEntity(ETutorialType eTutorialType);
    static bool IsHatUnlocked(EHatType eHatType);
    static void UnlockHat(EHatType eHatType);
    static EClassicGameID eLastSelectedClassicGameID();
    static void SetLastSelectedClassicGameID(EClassicGameID id);
    static int Get_LocalClassicStageLastCompleted_for_LastSelectedClassicGameID();

private:
    static inline std::unique_ptr<RMSPlayerProgress> m_pRMSPlayerProgress;
    static inline bool s_bKeepAmountUpdate = false;
};

// Registers the progression component types.
void RegisterProgressionTypes();

}  // namespace nomzo
