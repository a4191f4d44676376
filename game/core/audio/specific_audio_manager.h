#pragma once
// The single entry point for every sound of the game: game code calls one
// operation per sound-worthy event and this component picks the clip, decides
// whether it loops, keeps the ids of the sounds it must stop later and chooses
// the music of menus and rounds. It plays through the AudioManager on its
// object and obeys the player's sound settings (PlayerSettingsAccess): menu
// music follows the music switch; effects, and the in-round music, follow the
// sound-effects switch.
//
// Held sounds: a start stores the sound id and the play of its channel. The id
// counts as held only while that channel still plays that very play, so a
// held sound that ended by itself is let go, and stopping it can never stop a
// later sound that took over the channel.
//
// For the headless runner and the scenario tests, every operation called is
// counted by name, and every clip started is listed in order; both appear in
// the scene dump under "state".
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/core/audio/audio_manager.h"
#include "kiln/audio/audio_clip.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class SpecificAudioManager : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(SpecificAudioManager);

public:
    using ClipRef = std::shared_ptr<kiln::AudioClip>;

    // The active instance; null (logged) when there is none.
    static SpecificAudioManager* Instance();
    // The active instance without the log, for callers to whom its absence
    // is normal (tests, tools, a round without the main scene).
    static SpecificAudioManager* InstanceOrNull() { return m_instance.Get(); }

    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

    // Settings ---------------------------------------------------------------
    void OnToggleSounds(bool bKeepOldValue);
    void OnToggleMusic(bool bKeepOldValue);
    void OnToggleAllSounds(bool bKeepOldValue);
    void OnInit();
    bool IsInitialized() const { return m_bInitialized; }

    // Music ------------------------------------------------------------------
    void PlayMenuBackgroundMusic();
    void PlayGameBackgroundMusic();
    void StopBackgroundMusic();
    void OnFromMenuToGameplay();
    void OnFromGameplayToMenu();
    void OnStartAftertextReady();
    void OnPelletEaten();
    void OnBlueTimeStarted();
    void OnBlueTimeEnded();
    void OnGhostKilled();
    void OnGhostRevived();
    void OnCoffeeBreakStart();
    void OnCoffeeBreakEnd();
    void OnRoundEnded();
    void OnNomzoDied();

    // Loops and held sounds --------------------------------------------------
    void PlaySoundEatPellet();
    void StopSoundEatPellet();
    void PlaySoundNomzoOnSpeedHighTile();
    void StopSoundNomzoOnSpeedHighTile();
    void PlaySoundNomzoOnSpeedBumpTile();
    void StopSoundNomzoOnSpeedBumpTile();
    void PlayScoreAdd();
    void StopScoreAdd();
    void PlayScoreLoop();
    void StopScoreLoop();
    void PlayFireDragonBreath();
    void StopFireDragonBreath();
    void PlayLunettaTimeTick();
    void PlayLunettaTimeTickRunningOut();
    void OnLunettaTimeTickEnd();

    // Per-event sounds with their own rules ------------------------------------
    // cellId -1: outside the grid.
    void OnNomzoChangedCell(int cellId);
    void OnNomzoStoppedMoving();
    void OnGhostDied();
    // The maze-object kind (EInteractiveObjectType) as its number; callers
    // pass the enumeration itself through the overloads below.
    void OnFruitEaten(int eInteractiveObjectType);
    void OnFruitSpawned(int eInteractiveObjectType);
    void OnFruitSound(int eInteractiveObjectType);
    void OnInteractiveObjectAutodestroy(int eInteractiveObjectType);
    template <typename E>
    requires std::is_enum_v<E>
    void OnFruitEaten(E type) { OnFruitEaten(static_cast<int>(type)); }
    template <typename E>
    requires std::is_enum_v<E>
    void OnFruitSpawned(E type) { OnFruitSpawned(static_cast<int>(type)); }
    template <typename E>
    requires std::is_enum_v<E>
    void OnFruitSound(E type) { OnFruitSound(static_cast<int>(type)); }
    template <typename E>
    requires std::is_enum_v<E>
    void OnInteractiveObjectAutodestroy(E type) {
        OnInteractiveObjectAutodestroy(static_cast<int>(type));
    }
    void OnAlienHatMineKillBadFruit();
    void OnYelviEffect(bool enter);
    // Seconds; 0 without the clip.
    float GetFruitSoundLength() const;

    // One-shot events ----------------------------------------------------------
    void OnButtonPress();
    void OnSwitchOption();
    void OnNewGameStart();
    void OnNomzoStartDeathAnim();
    void OnExtraLife();
    void OnTimedLevelsTimeWarning();
    void OnNomzoEnterPortal();
    void OnNomzoExitPortal();
    void OnGhostEnterVortex();
    void OnGhostExitVortex();
    void OnNomzoBadFruitEffectOver();
    void OnFireMakesGhostBlue();
    void OnFireKillsGhost();
    void OnFireDragonReady();
    void OnPirateHatDropParrot();
    void OnPirateHatParrotCatchGhost();
    void OnZeusStunIsTriggered();
    void OnMagicianSpellIsCharged();
    void OnMagicianSpellIsCasted();
    void OnMagicianSpellHit();
    void OnAlienHatDropMine();
    void OnAlienHatMineKillGhost();
    void OnLightningHit();
    void OnGenericDrop();
    void OnHatPickup();
    void OnChestClicked();
    void OnChestOpen();
    void OnRewardRetrieve();
    void OnChestLoading();
    void OnEpicChestUnlocked();
    void OnChapterUnlocked();
    void OnGoalCompleted();
    void OnLevelCompleted();
    void OnLevelCompletedWithGoals();
    void OnScoreAnimation();
    void OnNivraBlast();
    void OnBrutoBreak();
    void OnJomoFix();
    void OnGorvikTarget();
    void OnGorvikFire();
    void OnKrilloSpawn();
    void OnKrilloEat();
    void OnGlimraGlitchIn();
    void OnLunettaTransformIn();
    void OnLunettaTransformOut();
    void OnLunettaShoeSpawn();
    void OnQuilloSkarnDigOut();
    void OnQuilloGemDrop();
    void OnQuilloSkarnDigIn();
    void OnTressaHit();
    void OnRenziFireworks();
    void OnFanyaTrapTrigger();
    void OnFanyaShot();
    void OnQuilloHubboTakeOff();
    void OnQuilloHubboLand();
    void OnQuilloHubboReaction();
    void OnQuilloIvoraStartToSing();
    void OnQuilloIvoraBirds();
    void OnQuilloQuizzetStartReading();
    void OnTaluWaveSpawn();
    void OnLirelFrogKiss();
    void OnKragManholeReveal();
    void OnKragSharkAttack();
    void OnMorloGlitchSpawn();
    void OnOrlenaLampDrop();
    void OnOrlenaLampEatsGhost();
    void OnOrlenaGhostEscapesLamp();
    void OnOrlenaLampWithGhostEaten();
    void OnWiyanaLeafTeleport();
    void OnMirruSpawnBubble();
    void OnMirruBubbleBurst();
    void OnBerritBookStartReading();
    void OnSelkaGhostPetrified();
    void OnSelkaPetrifiedGhostShaking();

    // Reads for tests and the dump --------------------------------------------
    AudioManager* GetAudioManager();
    // How often the operation of that name was called.
    int GetEventCount(std::string_view operation) const;
    // The in-round music step for E pellets eaten of T with n clips; -1 when
    // there is no clip.
    static int GetNormalMusicIndex(int eaten, int total, int clips);

    // Editor data --------------------------------------------------------------
    kiln::Handle<AudioManager> m_pAudioManager;
    ClipRef audioBackgroundMenu;
    ClipRef audiosBackgroundCoffeeBreak;
    std::vector<ClipRef> audiosBackgroundNormal;
    ClipRef audioBackgroundBlueTime;
    ClipRef audioBackgroundDeadGhost;
    ClipRef soundEatPelet;
    ClipRef audioBackgroundSpeedArea;
    ClipRef audioBackgroundSpeedBump;
    ClipRef soundScoreAdd;
    ClipRef soundScoreLoop;
    ClipRef soundFireDragonBreath;
    ClipRef soundQuilloLunettaTick;
    ClipRef soundQuilloLunettaTickRunningOut;
    ClipRef soundEatGhost;
    ClipRef soundEatMovingFruit;
    ClipRef soundEatBadFruit;
    ClipRef soundVoltrikEat;
    ClipRef soundEatFruit;
    ClipRef soundMovingFruitSpawn;
    ClipRef soundBadFruitSpawn;
    ClipRef soundVoltrikAppear;
    ClipRef soundVoltrikBounce;
    ClipRef soundQuilloYelviOn;
    ClipRef soundQuilloYelviOff;
    ClipRef soundButtonPress;
    ClipRef soundSwitchOption;
    ClipRef soundStartNewGame;
    ClipRef soundNomzoDeath;
    ClipRef soundExtraLife;
    ClipRef audioBackgroundTimedLevelsTimeWarning;
    ClipRef soundEnterPortal;
    ClipRef soundExitPortal;
    ClipRef soundGhostEnterVortex;
    ClipRef soundGhostExitVortex;
    ClipRef soundNomzoBadFruitEffectOver;
    ClipRef soundFireMakesGhostBlue;
    ClipRef soundFireKillsGhost;
    ClipRef soundFireDragonReady;
    ClipRef soundParrotDropped;
    ClipRef soundParrotCatchesGhost;
    ClipRef soundZeusHatTriggerStun;
    ClipRef soundMagicHatCharged;
    ClipRef soundMagicHatSpellCast;
    ClipRef soundMagicHatHitGhostOrBadFruit;
    ClipRef soundAlienHatMineDrop;
    ClipRef soundAlienMineKillGhost;
    ClipRef soundVoltrikZap;
    ClipRef soundGenericDrop;
    ClipRef soundHatPickup;
    ClipRef soundChestClick;
    ClipRef soundChestOpen;
    ClipRef soundChestRewardRetreive;
    ClipRef soundChestLoading;
    ClipRef soundEpicChestUnlock;
    ClipRef soundChapterUnlocking;
    ClipRef soundGoalCompleted;
    ClipRef soundLevelComplete;
    ClipRef soundLevelCompleteReward;
    ClipRef soundScoreWhoosh;
    ClipRef soundQuilloNivraBlast;
    ClipRef soundQuilloBrutoBreak;
    ClipRef soundQuilloJomoFix;
    ClipRef soundQuilloGorvikTarget;
    ClipRef soundQuilloGorvikFire;
    ClipRef soundQuilloKrilloAppear;
    ClipRef soundQuilloKrilloEatGhost;
    ClipRef soundQuilloGlimraGlitchIn;
    ClipRef soundQuilloLunettaIntoPrincess;
    ClipRef soundQuilloLunettaOutOfPrincess;
    ClipRef soundQuilloLunettaShoeSpawn;
    ClipRef soundQuilloSkarnDigOut;
    ClipRef soundQuilloGemDrop;
    ClipRef soundQuilloSkarnDigIn;
    ClipRef soundQuilloTressaSkilletHit;
    ClipRef soundQuilloRenziFireworks;
    ClipRef soundQuilloFanyaTrap;
    ClipRef soundQuilloFanyaShot;
    ClipRef soundQuilloHubboTakeOff;
    ClipRef soundQuilloHubboLand;
    ClipRef soundQuilloHubboReaction;
    ClipRef soundQuilloIvoraStartToSing;
    ClipRef soundQuilloIvoraBirds;
    ClipRef soundQuilloQuizzetStartReading;
    ClipRef soundQuilloTaluWaveSpawn;
    ClipRef soundQuilloLirelFrogKiss;
    ClipRef soundQuilloKragSpawnManhole;
    ClipRef soundQuilloKragSharkAttack;
    ClipRef soundQuilloMorloGlitchSpawn;
    ClipRef soundQuilloOrlenaLampSpawn;
    ClipRef soundQuilloOrlenaLampEatGhost;
    ClipRef soundQuilloOrlenaGhostTransforms;
    ClipRef soundQuilloOrlenaLampEaten;
    ClipRef soundQuilloWiyanaLeafTeleport;
    ClipRef soundQuilloMirruSpawnBubble;
    ClipRef soundQuilloMirruBubbleBurst;
    ClipRef soundQuilloBerritBookStartReading;
    ClipRef soundQuilloSelkaGhostPetrify;
    ClipRef soundQuilloSelkaGhostRevive;
    float fadeoutScoreAdd = 0.3f;

    // Held sounds (-1: none) -------------------------------------------------
    int m_idSoundEatPellet = -1;
    int m_iScoreAdd = -1;
    int m_iScoreLoop = -1;
    int m_iFireDragonBreath = -1;
    int m_idSoundNomzoOnSpeedBumpTile = -1;
    int m_idSoundNomzoOnSpeedHighTile = -1;
    int m_idLunettaTickLoop = -1;
    float m_fYelviCharmOnTimer = -1.0f;
    float m_fYelviCharmOffTimer = -1.0f;
    bool m_bInitialized = false;

private:
    // The channel play that goes with each held id.
    struct HeldPlays {
        std::uint32_t eatPellet = 0;
        std::uint32_t scoreAdd = 0;
        std::uint32_t scoreLoop = 0;
        std::uint32_t fireDragonBreath = 0;
        std::uint32_t speedBump = 0;
        std::uint32_t speedHigh = 0;
        std::uint32_t lunettaTick = 0;
    };

    // Counts the operation for the dump.
    void Record(std::string_view operation);
    // Plays once, volume 1, no fade; the id is dropped.
    void PlayOnce(const ClipRef& clip);
    // Starts a held sound when none is held; the id is -1 when nothing plays.
    void StartHeld(int& soundId, std::uint32_t& play, const ClipRef& clip, bool loop,
                   float fadeInTime);
    // Lets go of a held id whose sound is over or was replaced on its channel.
    void RefreshHeld(int& soundId, std::uint32_t play);
    // Stops a held sound (when it still plays) with a fade-out, and clears it.
    void StopHeld(int& soundId, std::uint32_t play, float fadeOutTime);
    void StopTileLoops();
    void StartMusic(const ClipRef& clip);

    static inline kiln::Handle<SpecificAudioManager> m_instance;

    HeldPlays heldPlays_;
    std::map<std::string, int, std::less<>> eventCounts_;
    std::vector<std::string> clipsStarted_;
};

// Registers the audio component types.
void RegisterAudioTypes();

}  // namespace nomzo
