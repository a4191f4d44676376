#pragma once
// The progress facade: the one place where screens, managers and round
// objects ask about and change the player's local progress: the wallet, the
// hats and their levels, the tutorial counters, the free and epic chests, the
// classic stage records and the survey flags. It owns the progress save,
// "playerProgress.qzh", and runs the wallet's frame work: regeneration, the
// free-chest clock once per UTC second and the currency amount events.
//
// Its state and operations are static; the component placed once in the
// main scene only gives it its frame calls. A change to the record asks for
// a save on the next frame (SetSaveOnNextFrame), and the end of a game saves
// at once, so a crash never refunds a payment or loses a reward.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/saves/rms_files.h"
#include "game/online/account/account_ports.h"
#include "game/online/statistics.h"
#include "game/progression/chests.h"
#include "game/progression/currency.h"
#include "game/progression/economy_settings_data.h"
#include "game/progression/game_type.h"
#include "game/progression/hats_inventory.h"
#include "game/progression/item_simple.h"
#include "game/progression/player_settings_data.h"
#include "game/progression/saga_rms_data.h"
#include "game/progression/tutorial_type.h"
#include "kiln/core/component.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

struct RMSPlayerProgressData : RMSBaseData {
    // The version text of the forced-update check.
    std::string m_sRMSForceUpdate;
    // The mandatory server settings received (OnlineMandatory).
    std::vector<RMSMandatorySettingData> m_pMandatorySettings;
    // The player's backend identity and the wallet.
    PlayerInfoRMSData m_pPlayerInfoRMSData;
    StatisticsUtilsRMSData m_pStatisticsUtilsRMSData;
    bool m_bShouldAttemptToLoginToSocialGooglePlay = true;
    bool m_bLoadedInitialWalletFromLocal = false;
    bool m_bLoadedInitialWalletFromServer = false;
    // UtcTime seconds: the free chest's last opening and its last tick.
    double m_fFreeChestLastRechargeUtcTime = 0.0;
    double m_fFreeChestCurrentUtcTime = 1.0;
    std::vector<EpicChestOpened> m_arrEpicChestOpened;
    std::vector<TutorialEntity> m_arrTutorialEntityProgress;
    // The older single classic record; raises the three below when lower.
    int m_nLocalStageLastCompleted = -1;
    int m_nLocalClassicStageLastCompleted_easy = -1;
    int m_nLocalClassicStageLastCompleted_normal = -1;
    int m_nLocalClassicStageLastCompleted_original = -1;
    EClassicGameID m_eLastSelectedClassicGameID = EClassicGameID::EASY;
    std::vector<HatInventory> m_arrHatsInventory;
    bool m_bSurveyRewardReceived = false;
    bool m_bForceShowSurveyPopup = false;
    // Overrides consulted before the editor tables.
    std::vector<EntityInventorySettings> m_arrEntityInventorySettings;
    std::vector<EconomyEntity> m_arrEconomyEntity;
    // The saga's worlds and levels won (SagaManager).
    SagaManagerRMSData m_pSagaManagerRMSData;
    // The round in the round save has had its end paid and counted, in the
    // same write as its grants: after a kill before the round save forgot
    // the round, that round is dropped rather than won (and paid) again.
    // Cleared, and written, as the next game starts.
    bool roundEndCounted_ = false;
    // The price of a round paid for whose round is not yet in the round save
    // (a currency id, -1 for none, and the amount): kept once the round
    // save holds the round, given back at a next start that finds none.
    std::int32_t startPaymentCurrency_ = -1;
    std::int32_t startPaymentAmount_ = 0;

    // A first start or a version change: an empty wallet of ten entries,
    // four locked hats, no counters, every stage record -1.
    void Init();
    // Appends what Init would give and the record lacks: the four hats and
    // the ten wallet entries.
    void CompleteHatsAndWallet();
};
KILN_RECORD_DERIVED(RMSPlayerProgressData, RMSBaseData, m_sRMSForceUpdate, m_pMandatorySettings,
                    m_pPlayerInfoRMSData, m_pStatisticsUtilsRMSData,
                    m_bShouldAttemptToLoginToSocialGooglePlay, m_bLoadedInitialWalletFromLocal,
                    m_bLoadedInitialWalletFromServer, m_fFreeChestLastRechargeUtcTime,
                    m_fFreeChestCurrentUtcTime, m_arrEpicChestOpened, m_arrTutorialEntityProgress,
                    m_nLocalStageLastCompleted, m_nLocalClassicStageLastCompleted_easy,
                    m_nLocalClassicStageLastCompleted_normal,
                    m_nLocalClassicStageLastCompleted_original, m_eLastSelectedClassicGameID,
                    m_arrHatsInventory, m_bSurveyRewardReceived, m_bForceShowSurveyPopup,
                    m_arrEntityInventorySettings, m_arrEconomyEntity, m_pSagaManagerRMSData,
                    roundEndCounted_, startPaymentCurrency_, startPaymentAmount_)

class RMSPlayerProgress : public RMSTableFile<RMSPlayerProgressData, kRMSPlayerProgressFile> {
public:
    // The record holds the login token: it is always written enciphered.
    bool useSecurity() const override { return true; }
    void FirstInit() override;
    // A stored record missing a hat or a wallet entry (written before they
    // existed) gets them, locked and at 0, so they can still be unlocked and
    // filled; its saga record grows to a world list that grew since.
    void AfterLoad() override;
    // The analytics support record is the front's while the game runs.
    void PrepareSave() override;
    // A save written before the analytics support record took its present
    // keys still gives its play counts and the game in progress.
    void ReadRecordText(std::string_view json, RMSPlayerProgressData& record) const override;
    // A record of another version starts afresh but keeps the player id, so
    // an update never costs the player their account.
    void CheckRMSVersion() override;
};

// One currency's pending refresh (in memory only).
KILN_ENUM(EEntityInventoryUpdateType, int, NONE = 0, TIME = 1, DATA = 2, ALL = 3);
struct EntityInventoryNeedUpdate {
    ECurrencyID m_eType = ECurrencyID::NONE;
    int m_nUpdateFlags = 0;
    double m_fCurrentUtcTime = 0.0;
};

class PlayerProgressManager : public kiln::Component {
    KILN_COMPONENT(PlayerProgressManager);

public:
    // ---- life cycle and saving ----
    // Loads the save once (a second call does nothing): a missing or
    // unreadable file gives a fresh record, saved at once.
    static void LoadRMS();
    // Writes the save when it is loaded.
    static void SaveRMS();
    // Another account takes the device's place: the save file goes and a
    // first-time record is loaded, which keeps the device-managed amounts
    // of the wallet and the local initial wallet's flag of the old one.
    static void EraseRMS();
    // Asks for a save in the next frame's work; every change to the record
    // calls it.
    static void SetSaveOnNextFrame() { s_bSaveRMSOnNextFrame = true; }
    static bool IsSaveDue() { return s_bSaveRMSOnNextFrame; }
    // Applies the local initial wallet once, when the economy and the editor
    // data are up; LoadRMS and the economy's creation call it.
    static void TryApplyLocalInitialWallet();

    static RMSPlayerProgress* RMSFile() { return m_pRMSPlayerProgress.get(); }
    // The loaded record; null before LoadRMS.
    static RMSPlayerProgressData* Data();
    static PlayerInfoRMSData* pPlayerInfoRMSData();
    // The saga record of the loaded save; null before LoadRMS.
    static SagaManagerRMSData* sagaManagerRMSData();

    void OnFirstTick() override;
    void Tick() override;
    void OnAppQuitting() override;

    // The frame work, for the component and for tests.
    static void FrameWork();
    // Drops the loaded save and the pending state; for tests.
    static void ResetForTests();

    // ---- wallet ----
    // The entry, appended at 0 when missing; null before LoadRMS.
    static CurrencyInventory* GetCurrencyInventory(ECurrencyID eCurrencyId);
    static int GetCurrencyInventoryAmount(ECurrencyID eCurrencyId);
    static int GetCurrencyInventoryAmountToDisplay(ECurrencyID eCurrencyId);
    // Adds (negative: spends) and returns what was really added; a spend
    // the wallet cannot pay returns 0 and changes nothing.
    static int AddAmountPlayerCurrency(ECurrencyID eCurrency, int nAmount, bool bIgnoreCap);
    // Takes a round's start price, kept with the round it buys: the amount
    // taken (0 when the wallet lacks it). The round save's first write of
    // the round settles the payment (SettleStartPayment(true)).
    static int PayForRoundStart(ECurrencyID eCurrency, int nAmount);
    // A start payment's round is in the round save (kept) or, at a next
    // start, is not (given back). Written at once; nothing without one.
    static void SettleStartPayment(bool bRoundBegan);
    // SettleStartPayment for a payment of the last run found at load; once,
    // so that a payment of this run waits for its own round.
    static void SettleStartPaymentOfLastRun(bool bRoundInSave);
    static int AddItemToPlayerInventory(const ItemSimple& item, bool bIgnoreCap);
    static int AddItemToPlayerInventory(EItemType type, int id, int nAmount, bool bIgnoreCap);
    // Wallet amounts from the backend (server-managed currencies only).
    static void RefreshInventory(const std::vector<CurrencyInventoryBase>& newCurrencies);
    static void RefreshInventoryJustAdded(const std::vector<CurrencyInventoryBase>& newCurrencies);
    // A claimed reward: each server-managed currency of `answer` takes the
    // backend's amount, and the device-managed currencies of the reward
    // bundles are added; each shown as just added. The save is written.
    static void TakeClaimedRewards(const std::vector<CurrencyInventoryBase>& answer,
                                   const std::vector<std::int64_t>& rewardBundles);
    static void ResetEntityInventoryAmountUpdateAll();
    static float GetAmountToUpdate(ECurrencyID eCurrencyId);
    static void ResetWithStepAmountToUpdate(ECurrencyID eCurrencyId, float step);
    static void SetEntityInventoryNeedUpdate(ECurrencyID eEntityInventory,
                                             EEntityInventoryUpdateType eEntityInventoryUpdateType,
                                             double fCurrentUtcTime);
    static void SendEntityInventoryNeedUpdateNotification(ECurrencyID eEntityInventory);
    static const EntityInventorySettings* GetEntityInventorySettings(ECurrencyID eEntityInventory);
    static int GetEntityInventoryAmountPerUnit(ECurrencyID eEntityInventory);
    static int GetEntityInventoryCap(ECurrencyID eEntityInventory);
    // While set, grants keep their amount just added (the round's results
    // count its drops up).
    static void SetKeepAmountUpdate(bool bEnable) { s_bKeepAmountUpdate = bEnable; }
    static bool keepAmountUpdate() { return s_bKeepAmountUpdate; }
    // Where in-game items (lives, time) go while a round lives; the round
    // installs it.
    static inline std::function<void(const ItemSimple&)> s_onIngameItemAdded;

    // ---- initial wallets ----
    static void AddInitialWalletServer(const std::vector<CurrencySettings>& currencies);

    // ---- exchange rules ----
    static EconomyBuyEntityInventory GetEconomyBuyEntityInventory(ECurrencyID eEntityInventory);
    static bool ExecuteBuy(const EconomyBuyEntityInventory& pEconomyBuyEntityInventory);

    // ---- classic records and flags ----
    static int nLocalLastStageCompleted();
    static int nLocalClassicStageLastCompleted_easy();
    static int nLocalClassicStageLastCompleted_normal();
    static int nLocalClassicStageLastCompleted_original();
    static void SetLocalClassicStageLastCompleted(EClassicGameID id, int stage);
    static EClassicGameID eLastSelectedClassicGameID();
    static void SetLastSelectedClassicGameID(EClassicGameID id);
    static int Get_LocalClassicStageLastCompleted_for_LastSelectedClassicGameID();
    static int GetClassicSpeedDifficultyID();

    // ---- countdown text ----
    static std::string GetTimerText(double fCurrentUtcTime, double fLastRechargeUtcTime,
                                    double fRechargeTime);

    // ---- hats (hats_progress.cpp) ----
    static int GetHatLevelUnlocked(EHatType eHatType, bool bUseZeroAsMinim);
    static bool IsHatUnlocked(EHatType eHatType);
    static void SetHatLevelUnlocked(EHatType eHatType, int nHatLevelUnlocked);
    static void UnlockHat(EHatType eHatType);
    // ---- chests (chest_progress.cpp) ----
    static bool IsFreeChestAvailable();
    static bool IsFreeChestUnlocked();
    static std::string GetFreeChestTimer();
    static FreeChestResult GetFreeChestGifts();
    static void UpdateFreeChestTimer(double fCurrentUtcTime);
    static void SendFreeChestNeedDisplayUpdateNotification();
    static EpicChestOpened* GetEpicChestOpened(int nWorldId);
    static int GetEpicChestProgress(int nWorldId);
    static int GetEpicChestTarget(int nWorldId);
    static EEpicChestState GetEpicChestState(int nWorldId);
    static EpicChestResult GetEpicChestGifts(int nWorldId);
    // ---- tutorials (tutorial_progress.cpp) ----
    static TutorialEntity* GetTutorialEntityProgress(ETutorialType eTutorialType);
    static bool IsTutorialEntityActive(ETutorialType eTutorialType, bool hatsTutorial);
    static void DoTutorialEntityDisplayed(ETutorialType eTutorialType);
    static void ResetTutorialEntity(ETutorialType eTutorialType);

    static inline bool m_bFreeChestNeedDisplayUpdate = false;

private:
    static void UpdateInventory();
    // The free chest has its settings (the economy's editor data is
    // registered) and a wait, so its clock can tick.
    static bool FreeChestClockRuns_();

    static inline std::mutex thisLock;
    static inline std::unique_ptr<RMSPlayerProgress> m_pRMSPlayerProgress;
    static inline std::vector<EntityInventoryNeedUpdate> m_arrEntityInventoryNeedUpdate;
    static inline double m_fUtcTime = 0.0;
    static inline bool s_bSaveRMSOnNextFrame = false;
    // The loaded save's start payment is the last run's, not yet settled.
    static inline bool s_bStartPaymentOfLastRun = false;
    static inline bool s_bKeepAmountUpdate = false;
};

// Registers the progression component types.
void RegisterProgressionTypes();

}  // namespace nomzo
