#pragma once
// The round's data registry. Each round object carries one; the level
// manager's creation step calls PrepareData once, which decides the game
// entity, progression, per-stage settings, stage maze and look assets of the
// round. From then on every part of the round reads its tuning through the
// lookups below, never from the assets. It also owns the drawing-order rule
// of every in-maze sprite (GetDrawOrder).
//
// Lookups read the prepared round. Where the data that a lookup needs is
// missing (an unprepared registry, a refused asset) it answers the neutral
// value named beside it and logs once; the loader refuses the assets that
// would make that happen in a shipped game, so this is a guard, not a rule.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/bundles/ab_game.h"
#include "game/progression/game_type.h"
#include "game/round_model/data/difficulty_data.h"
#include "game/round_model/data/game_maze_data.h"
#include "game/round_model/data/gameplay_z_order.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/core/math.h"
#include "kiln/render/sprite.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"

namespace nomzo {

struct GameplayGlobalsData;

class EditorData;

// Look assets whose records belong to other parts of the game.
struct CoffeeBreaksData;
struct GhostsData;
struct NomzoSkinData;

// What the round data says about the round to prepare.
struct GameplayRoundFacts {
    EGameType eGameType = EGameType::GAME_TYPE_NONE;
    std::int32_t nWorldID = 0;
    std::int32_t nGameID = 0;
    ESpeedDifficultyID eSpeedDifficultyToStart = ESpeedDifficultyID::SPEED_ORIGINAL;
    std::int32_t nRoundToStart = 0;
    EHatType eSelectedHatType = EHatType::HAT_NONE;
};

class GameplayDataManager {
public:
    bool m_bEnableDebug = true;
    std::shared_ptr<const GlobalTilesAssociationsData> m_pTilesAssociationsData;
    GameResourcesData m_pGameResourcesData;
    // The five look assets of the round, as loaded documents; each is read as
    // its own record through the typed getters below.
    std::shared_ptr<EditorData> m_pCoffeeBreaksData;
    std::shared_ptr<EditorData> m_pFruitsData;
    std::shared_ptr<EditorData> m_pGhostsData;
    std::shared_ptr<EditorData> m_pPelletsData;
    std::shared_ptr<EditorData> m_pNomzoData;
    bool bVoltrikFruitsActive = false;
    std::shared_ptr<const GameMazeEntity> m_pGameMazeEntity;
    std::shared_ptr<const ProgressInfoData> m_pProgressInfoData;
    // Points into m_pProgressInfoData, which it keeps alive.
    const MazePerStageData* m_pMazePerStageData = nullptr;
    std::shared_ptr<const StageMazeData> m_pStageMazeData;
    std::int32_t m_nGlobalDifficultySettingsID = 0;

    // The registry of the live round; null without one. The round object
    // sets it when it is created and clears it when it goes.
    static GameplayDataManager* Current();
    static void SetCurrent(GameplayDataManager* registry);

    // Preparation -----------------------------------------------------------------
    // The five steps; `facts.eSelectedHatType` is set to HAT_NONE when the
    // hat is unknown. Fails (naming the asset and field) when a step lacks
    // what it needs or an asset was refused; the round must not start then.
    kiln::Expected<void> PrepareData(GameplayRoundFacts& facts);
    bool IsPrepared() const { return m_pStageMazeData != nullptr && m_pMazePerStageData; }

    static constexpr int GetDrawOrder(EGamplayZOrderType eZOrderType, int offset) {
        return static_cast<int>(eZOrderType) + offset - 32767;
    }

    // The gameplay globals of GlobalDataManager, loaded and checked once;
    // null (with the reason logged) when they cannot be had.
    static std::shared_ptr<const GameplayGlobalsData> GetGameplayGlobals();
    // For tests and tools: the globals to use in place of GlobalDataManager's.
    static void SetGameplayGlobalsOverride(std::shared_ptr<const GameplayGlobalsData> globals);

    // Static helpers ----------------------------------------------------------------
    // The stage pick: special stages (numbered from 1, a later match wins),
    // then the loop from min(loop start, number of stages - 1).
    static const MazePerStageData* GetMazePerStageData(const ProgressInfoData* pProgressInfoData,
                                                       std::int32_t nStageMazeRound);
    const MazePerStageData* GetMazePerStageData(std::int32_t nStageMazeRound) const;
    static std::shared_ptr<const GameMazeEntity> GetClassicEntity();
    // A game entity over the game data of that name, without fruit at random
    // places or a frightened-time override; null, with the refusal logged
    // under `who`, when the data cannot be loaded.
    static std::shared_ptr<const GameMazeEntity> LoadPlainGameEntity(std::string_view gameName,
                                                                     std::string_view who);

    // Game entities and resource sets of the other game types come from the
    // catalogues; they install how (none until they do).
    using EntityResolver = std::function<std::shared_ptr<const GameMazeEntity>(
        std::int32_t worldID, std::int32_t gameID)>;
    using ResourcesResolver =
        std::function<std::optional<GameResourcesData>(std::int32_t worldID, std::int32_t gameID)>;
    static void SetEntityResolver(EGameType gameType, EntityResolver resolver);
    static void SetResourcesResolver(EGameType gameType, ResourcesResolver resolver);
    // A saga level's timer for one round, in seconds, read from the level's
    // own data (its first progression); 0 when the level is not timed there
    // or any link is missing. It needs no round object.
    static float GetSagaTimerForTimedLevel(std::int32_t nWorldID, std::int32_t nGameID,
                                           std::int32_t nStageMazeRound);
    static bool IsSagaLevelTimed(std::int32_t nWorldID, std::int32_t nGameID,
                                 std::int32_t nStageMazeRound) {
        return GetSagaTimerForTimedLevel(nWorldID, nGameID, nStageMazeRound) > 0.0f;
    }
    // The Zeus hat's stun time left, as the round reports it (0 until it
    // installs its source).
    static void SetZeusHatStunTimeSource(std::function<float()> source);
    static float ZeusHatStunTimeLeft();

    // Prepared objects ----------------------------------------------------------------
    const StageMazeData* GetStageMazeData() const { return m_pStageMazeData.get(); }
    std::shared_ptr<const StageMazeData> GetStageMazeDataShared() const { return m_pStageMazeData; }
    const GameResourcesData& GetGameresourceData() const { return m_pGameResourcesData; }
    const GameMazeEntity* GetGameMazeEntity() const { return m_pGameMazeEntity.get(); }
    const ProgressInfoData* GetProgressInfoData() const { return m_pProgressInfoData.get(); }
    const MazePerStageData* GetCurrentMazePerStageData() const { return m_pMazePerStageData; }
    // Typed look assets: T is the record the asset holds; null without one.
    template <typename T = CoffeeBreaksData>
    const T* GetCoffeeBreaksData() const {
        return Read<T>(m_pCoffeeBreaksData);
    }
    template <typename T = NomzoSkinData>
    const T* GetNomzoData() const {
        return Read<T>(m_pNomzoData);
    }
    template <typename T = GhostsData>
    const T* GetGhostsData() const {
        return Read<T>(m_pGhostsData);
    }
    const PelletsData* GetPelletsData() const;
    const FruitsData* GetFruitsData() const;

    // Tile looks
    std::shared_ptr<kiln::Texture> GetTilesOriginalTexture() const;
    const std::vector<StageMazeColorData>& GetTileColorAssociationsList() const;
    const std::vector<TileAssociationData>& GetTileSpriteAssociationsList() const;
    std::shared_ptr<const GlobalTilesAssociationsData> GetTilesAssociationsData() const {
        return m_pTilesAssociationsData;
    }

    // Game entity (false without one)
    bool GetCurrentMaze_IsRandomFruitEnabled() const;

    // Progression (neutral values without one: 0, "", empty)
    std::int32_t GetNumberOfStages() const;
    std::string GetTriggerName() const;
    std::int32_t GetStartNumberOfLives() const;
    std::int32_t GetBonusLifeMinScore() const;
    bool GetAddExtraLifeOnEveryMultiple() const;
    ETilsetMode m_eGlobalTilsetMode() const;
    const std::vector<std::int32_t>& GetGhostEatenScoreList() const;
    std::int32_t GetBonusGhostRun() const;
    std::int32_t GetBonusFruitRun() const;
    std::int32_t GetBonusStageRun() const;
    std::int32_t GetBonusExtraLife() const;
    const std::vector<FruitData>& GetGlobalFruitArrayRandom() const;
    std::int32_t GetProgressInfoVersion() const;
    EProgressInfoType GetProgressInfoType() const;
    std::string GetProgressInfoMD5() const;
    EInteractiveObjectType GetPresentVariation() const;

    // Pellets: scores, and the seconds Nomzo is held after eating one
    std::int32_t GetPelletSmallScore() const;
    std::int32_t GetPelletPowerScore() const;
    std::int32_t GetPelletFatScore() const;
    std::int32_t GetPelletFastScore() const;
    float GetPelletSmallMovementFreezeTime() const;
    float GetPelletPowerMovementFreezeTime() const;
    float GetPelletFatMovementFreezeTime() const;
    float GetPelletFastMovementFreezeTime() const;
    std::int32_t GetPelletBonusFruitScore() const { return GetFruitScore(); }
    float GetPelletBonusFruitMovementFreezeTime() const { return GetPositiveMovementDelayEtalon(); }

    // Stage (seconds where the asset holds ms)
    float GetTimerForTimedLevel() const;
    const std::vector<std::int32_t>& GetGhostsNestExitGlobalValuesList() const;
    std::int32_t GetRemainingPelletsFirstDiffFlag() const;
    std::int32_t GetRemainingPelletsSecondDiffFlag() const;
    bool GetRestMode() const;
    float GetBonusTimeValue() const;
    std::int32_t GetBonusTimeBonusPerSecond() const;
    EProgressCoffeeBreakTYPE GetCoffeeBreakType() const;
    const std::vector<std::int32_t>& GetBonusLifeMinScoreList() const;
    float GetFireOnTime() const;
    float GetFireOffTime() const;
    float GetDragonBreathOnTime() const;
    float GetDragonBreathOffTime() const;

    // Stage fruit and the moving kinds
    std::int32_t GetFruitScore() const;
    float GetFruitTime() const;
    const std::vector<std::int32_t>& GetFruitShowAfterXEatenPelletsList() const;
    EFruitIDs GetFruitID() const;
    EFruitIDs GetFruitID(std::int32_t nStageRound) const;
    kiln::Sprite* GetFruitSprite(EFruitIDs eFruitID) const;
    bool ThereAreMovingFruitsInCurrentMazePerStageData() const;
    std::int32_t GetMovingFruitScore() const;
    float GetMovingFruitTime() const;
    const std::vector<std::int32_t>& GetMovingFruitShowAfterXEatenPelletsList() const;
    bool ThereAreGoldenfishInCurrentMazePerStageData() const;
    std::int32_t GetGoldenfishScore() const;
    float GetGoldenfishTime() const;
    const std::vector<std::int32_t>& GetGoldenfishShowAfterXEatenPelletsList() const;
    bool ThereAreMovingBadFruitsInCurrentMazePerStageData() const;
    std::int32_t GetMovingBadFruitScore() const;
    float GetMovingBadFruitTime() const;
    const std::vector<std::int32_t>& GetMovingBadFruitsShowAfterXEatenPelletsList() const;

    // Difficulty settings (1 without them)
    const DifficultySettings* GetCurrentDifficultySettings() const;
    float GetGlobalSpeedMultiplier() const;
    float GetGhostsOrientationChangeTimeMultiplier() const;
    float GetGhostsInactivityCounterLimitMultiplier() const;
    float GetGhostSpeedDead() const;
    float GetGhostSpeedInNest() const;

    // Difficulty by stage (1 or empty without it)
    const GlobalDifficultyFromStageData* GetGlobalDifficultyFromStageData() const;
    float GetNomzoSpeedNormal() const;
    float GetNomzoSpeedEnergized() const;
    float GetGhostSpeedNormal() const;
    float GetGhostSpeedFrightened() const;
    float GetGhostSpeedOnASpeedSlowTile() const;
    float GetGhostSpeedOnASpeedUpTile() const;
    const std::vector<float>& GetGhostsAttackSequenceList() const;
    const std::vector<GhostNestExitPelletsCounterData>& GetGhostNestExitPelletsCounterList() const;
    const std::vector<GhostSpeedUpNotEatenPelletsCounterData>&
    GetGhostSpeedUpNotEatenPelletsCounterList() const;
    float GetNegativeMovementDelayNomzoSpeedNormalMultiplicator() const;
    float GetNegativeMovementDelayNomzoSpeedEnergizedMultiplicator() const;
    float GetPositiveMovementDelayEtalon() const;
    float GetNestExitNoEatTime() const;
    // Frightened time in seconds: the stage's override, else the entity's,
    // else the difficulty's for the current speed difficulty.
    float GetCurrentMaze_BlueTime() const;
    // The frightened time left at which ghosts start blinking.
    float GetGhostTimeBlinkInBlueTime() const;

    // Gameplay globals (the constructor defaults without the asset)
    const std::vector<EGhostID>& GetGhostsOrderOfNestExit() const;
    kiln::Color GetGhostsScoreColor() const;
    kiln::Color GetFruitsScoreColor() const;
    std::int32_t GetMaxNbOfFruitsShowOnUI() const;
    float GetFruitsScoreTimeToShow() const;
    float GetMovingFruitsSpeedMultiplier() const;
    float GetGoldenfishSpeedMultiplier() const;
    float GetMovingBadFruitsSpeedMultiplier() const;
    float GetMovingBadFruitsEffectTime() const;
    float GetMovingFireSpeedMultiplier() const;
    std::int32_t GetGhostBlueFromFireScore() const;
    float GetGhostBlueFromFireTime() const;
    float GetFreezeTimeAfterClearStageBeforeBlink() const;
    std::int32_t GetNbOfBlinksOnClearStage() const;
    float GetBlinkTimeOnClearStage() const;
    float GetBlinkPauseTimeOnClearStage() const;
    float GetNomzoDyingFreezeTime() const;
    float GetGhostDyingFreezeTime() const;
    float GetGhostDyingScoreTimeToShow() const { return GetGhostDyingFreezeTime(); }
    float GetTunnelLength() const;
    float GetCorneringOffsetFromCenter() const;
    float GetGhostsAnimFramesTime() const;
    float GetNomzoAnimFramesTime() const;
    float GetFireReadyTimeUntilOn() const;
    float GetDragonBreathReadyTimeUntilOn() const;
    float GetDropRewardTimeToShow() const;
    float GetNomzoSpeedBumpSpeedMultiplier() const;
    float GetGhostSpeedBumpSpeedMultiplier() const;
    float GetNomzoSpeedHighSpeedMultiplier() const;
    float GetGhostSpeedHighSpeedMultiplier() const;
    float GetNomzoUsingPortalTotalTime() const;
    float GetGhostUsingVortexTotalTime() const;
    float GetPointsPerSecondsForTimedLevel() const;
    float GetTutorialSwipeHintTime() const;
    float GetTutorialEatAllTime() const;
    std::int32_t GetNbOfPowerPelletsForHint() const;
    float GetTunnelHintDisplayTimer() const;
    // The whole globals record, for the fields without a lookup of their own.
    const GameplayGlobalsData& Globals() const;

    // For tests and tools: a registry prepared from given assets, without
    // the round data, the bundles or GlobalDataManager.
    kiln::Expected<void> PrepareFrom(std::shared_ptr<const GameMazeEntity> entity,
                                     ESpeedDifficultyID speedDifficulty, std::int32_t nRound);

private:
    // Dependent on the asset's type, so that only the callers of the typed
    // templates above need EditorData complete (editor_data.h).
    template <typename T, typename Asset>
    static const T* Read(const std::shared_ptr<Asset>& asset) {
        return asset ? asset->template As<T>() : nullptr;
    }
    void Log(std::string_view line) const;
    kiln::Expected<void> Step1_SetGameMazeData(const GameplayRoundFacts& facts);
    kiln::Expected<void> Step2_SetProgressInfoData(ESpeedDifficultyID speedDifficulty);
    kiln::Expected<void> Step3_SetCurrentMazePerStageData(std::int32_t nRound);
    kiln::Expected<void> Step4_SetCurrentStageMazeData();
    void Step5_CheckSelectedHat(GameplayRoundFacts& facts) const;
    void LoadLookAssets(const std::optional<GameResourcesData>& previous);

    std::shared_ptr<const GameplayGlobalsData> globals_;
    // Whether a resource set was chosen before (the comparison of step 1).
    bool previousResourcesKnown_ = false;
};

}  // namespace nomzo
