/*
 * Turns game events into sounds: an event handler counts itself through Record, then picks a clip
 * and plays it through the AudioManager. PlayOnce starts an effect and forgets it. StartHeld and
 * StopHeld keep the channel id and play number of a sound that has to be stopped later, and
 * StartMusic fills the single music channel. PlayGameBackgroundMusic chooses the in-round music
 * afresh from the live round each time it is called, while OnNomzoChangedCell drives the tile
 * loops. The event counts, the names of started clips and the held ids end up in DumpState.
 */
#include "game/core/audio/specific_audio_manager.h"

#include <algorithm>
#include <utility>

#include "game/core/audio/round_audio_access.h"
#include "game/core/base/zk_debug.h"
#include "game/core/ports/player_settings_access.h"
#include "kiln/core/game_object.h"
#include "kiln/core/service_slot.h"
#include "kiln/core/time.h"

namespace nomzo {

namespace {

// The maze-object kinds the sounds tell apart (EInteractiveObjectType).
constexpr int PELLET = 0;
// These kinds travel as plain ints through TileHasContentOfType and the eInteractiveObjectType
// arguments, so the compiler cannot notice a number that differs from the enumeration; the wrong
// sound would simply play.
constexpr int POWER_PELLET = 1;
constexpr int BONUS_FRUIT_PELLET = 3;
constexpr int FAT_PELLET = 6;
constexpr int FAST_PELLET = 7;
constexpr int MOVING_FRUIT = 17;
constexpr int MOVING_BAD_FRUIT = 18;
constexpr int SPEED_BUMP = 28;
constexpr int SPEED_HIGH = 29;
constexpr int GOLDENFISH = 62;
constexpr int VOLTRIK_CAN = 63;

// Seconds, used for both ends of the breath: at full volume it rises or falls by 1 / 0.3, about
// 3.3, per second.
constexpr float kFireDragonBreathFade = 0.3f;
// Seconds of game time during which OnYelviEffect ignores a repeat of the same change.
constexpr float kYelviRepeatGuard = 0.5f;
// The dump keeps the first clips started in order; a long game would list
// thousands of chomps, which the counts already tell.
constexpr std::size_t kMaxClipsListed = 4000;

PlayerSettingsAccess& Settings() {
    return PlayerSettingsAccess::Get();
}

// Folds "no access installed" and "no live round" into one null, so callers need a single check.
// The answer holds only for the moment of the call; fetch it again for each event instead of
// keeping it.
RoundAudioAccess* LiveRound() {
    RoundAudioAccess* round = RoundAudioAccess::Current();
    return round != nullptr && round->IsRoundLive() ? round : nullptr;
}

}  // namespace

KILN_REGISTER_COMPONENT(SpecificAudioManager, kiln::Component) {
    // A clip field may stay unset. PlaySound answers kNoSound for a null clip, which PlayOnce and
    // StartHeld handle, and StartMusic returns early, so a missing clip means silence and no entry
    // in the list of started clips.
    KILN_FIELD(m_pAudioManager);
    KILN_FIELD(audioBackgroundMenu);
    KILN_FIELD(audiosBackgroundCoffeeBreak);
    KILN_FIELD(audiosBackgroundNormal);
    KILN_FIELD(audioBackgroundBlueTime);
    KILN_FIELD(audioBackgroundDeadGhost);
    KILN_FIELD(soundEatPelet);
    KILN_FIELD(audioBackgroundSpeedArea);
    KILN_FIELD(audioBackgroundSpeedBump);
    KILN_FIELD(soundScoreAdd);
    KILN_FIELD(soundScoreLoop);
    KILN_FIELD(soundFireDragonBreath);
    KILN_FIELD(soundQuilloLunettaTick);
    KILN_FIELD(soundQuilloLunettaTickRunningOut);
    KILN_FIELD(soundEatGhost);
    KILN_FIELD(soundEatMovingFruit);
    KILN_FIELD(soundEatBadFruit);
    KILN_FIELD(soundVoltrikEat);
    KILN_FIELD(soundEatFruit);
    KILN_FIELD(soundMovingFruitSpawn);
    KILN_FIELD(soundBadFruitSpawn);
    KILN_FIELD(soundVoltrikAppear);
    KILN_FIELD(soundVoltrikBounce);
    KILN_FIELD(soundQuilloYelviOn);
    KILN_FIELD(soundQuilloYelviOff);
    KILN_FIELD(soundButtonPress);
    KILN_FIELD(soundSwitchOption);
    KILN_FIELD(soundStartNewGame);
    KILN_FIELD(soundNomzoDeath);
    KILN_FIELD(soundExtraLife);
    KILN_FIELD(audioBackgroundTimedLevelsTimeWarning);
    KILN_FIELD(soundEnterPortal);
    KILN_FIELD(soundExitPortal);
    KILN_FIELD(soundGhostEnterVortex);
    KILN_FIELD(soundGhostExitVortex);
    KILN_FIELD(soundNomzoBadFruitEffectOver);
    KILN_FIELD(soundFireMakesGhostBlue);
    KILN_FIELD(soundFireKillsGhost);
    KILN_FIELD(soundFireDragonReady);
    KILN_FIELD(soundParrotDropped);
    KILN_FIELD(soundParrotCatchesGhost);
    KILN_FIELD(soundZeusHatTriggerStun);
    KILN_FIELD(soundMagicHatCharged);
    KILN_FIELD(soundMagicHatSpellCast);
    KILN_FIELD(soundMagicHatHitGhostOrBadFruit);
    KILN_FIELD(soundAlienHatMineDrop);
    KILN_FIELD(soundAlienMineKillGhost);
    KILN_FIELD(soundVoltrikZap);
    KILN_FIELD(soundGenericDrop);
    KILN_FIELD(soundHatPickup);
    KILN_FIELD(soundChestClick);
    KILN_FIELD(soundChestOpen);
    KILN_FIELD(soundChestRewardRetreive);
    KILN_FIELD(soundChestLoading);
    KILN_FIELD(soundEpicChestUnlock);
    KILN_FIELD(soundChapterUnlocking);
    KILN_FIELD(soundGoalCompleted);
    KILN_FIELD(soundLevelComplete);
    KILN_FIELD(soundLevelCompleteReward);
    KILN_FIELD(soundScoreWhoosh);
    KILN_FIELD(soundQuilloNivraBlast);
    KILN_FIELD(soundQuilloBrutoBreak);
    KILN_FIELD(soundQuilloJomoFix);
    KILN_FIELD(soundQuilloGorvikTarget);
    KILN_FIELD(soundQuilloGorvikFire);
    KILN_FIELD(soundQuilloKrilloAppear);
    KILN_FIELD(soundQuilloKrilloEatGhost);
    KILN_FIELD(soundQuilloGlimraGlitchIn);
    KILN_FIELD(soundQuilloLunettaIntoPrincess);
    KILN_FIELD(soundQuilloLunettaOutOfPrincess);
    KILN_FIELD(soundQuilloLunettaShoeSpawn);
    KILN_FIELD(soundQuilloSkarnDigOut);
    KILN_FIELD(soundQuilloGemDrop);
    KILN_FIELD(soundQuilloSkarnDigIn);
    KILN_FIELD(soundQuilloTressaSkilletHit);
    KILN_FIELD(soundQuilloRenziFireworks);
    KILN_FIELD(soundQuilloFanyaTrap);
    KILN_FIELD(soundQuilloFanyaShot);
    KILN_FIELD(soundQuilloHubboTakeOff);
    KILN_FIELD(soundQuilloHubboLand);
    KILN_FIELD(soundQuilloHubboReaction);
    KILN_FIELD(soundQuilloIvoraStartToSing);
    KILN_FIELD(soundQuilloIvoraBirds);
    KILN_FIELD(soundQuilloQuizzetStartReading);
    KILN_FIELD(soundQuilloTaluWaveSpawn);
    KILN_FIELD(soundQuilloLirelFrogKiss);
    KILN_FIELD(soundQuilloKragSpawnManhole);
    KILN_FIELD(soundQuilloKragSharkAttack);
    KILN_FIELD(soundQuilloMorloGlitchSpawn);
    KILN_FIELD(soundQuilloOrlenaLampSpawn);
    KILN_FIELD(soundQuilloOrlenaLampEatGhost);
    KILN_FIELD(soundQuilloOrlenaGhostTransforms);
    KILN_FIELD(soundQuilloOrlenaLampEaten);
    KILN_FIELD(soundQuilloWiyanaLeafTeleport);
    KILN_FIELD(soundQuilloMirruSpawnBubble);
    KILN_FIELD(soundQuilloMirruBubbleBurst);
    KILN_FIELD(soundQuilloBerritBookStartReading);
    KILN_FIELD(soundQuilloSelkaGhostPetrify);
    KILN_FIELD(soundQuilloSelkaGhostRevive);
    // The fade in seconds that StopScoreAdd uses; unlike the dragon breath's fade it is a field
    // and not a constant.
    KILN_FIELD(fadeoutScoreAdd);

    // Buttons and toggles bind to these.
    KILN_METHOD(OnToggleSounds);
    KILN_METHOD(OnToggleMusic);
    KILN_METHOD(OnToggleAllSounds);
    KILN_METHOD(OnInit);
    KILN_METHOD(PlayMenuBackgroundMusic);
    KILN_METHOD(StopBackgroundMusic);
    KILN_METHOD(OnButtonPress);
    KILN_METHOD(OnSwitchOption);
    KILN_METHOD(OnNewGameStart);
    KILN_METHOD(OnNomzoStartDeathAnim);
    KILN_METHOD(OnExtraLife);
    KILN_METHOD(OnTimedLevelsTimeWarning);
    KILN_METHOD(OnNomzoEnterPortal);
    KILN_METHOD(OnNomzoExitPortal);
    KILN_METHOD(OnGhostEnterVortex);
    KILN_METHOD(OnGhostExitVortex);
    KILN_METHOD(OnNomzoBadFruitEffectOver);
    KILN_METHOD(OnFireMakesGhostBlue);
    KILN_METHOD(OnFireKillsGhost);
    KILN_METHOD(OnFireDragonReady);
    KILN_METHOD(OnPirateHatDropParrot);
    KILN_METHOD(OnPirateHatParrotCatchGhost);
    KILN_METHOD(OnZeusStunIsTriggered);
    KILN_METHOD(OnMagicianSpellIsCharged);
    KILN_METHOD(OnMagicianSpellIsCasted);
    KILN_METHOD(OnMagicianSpellHit);
    KILN_METHOD(OnAlienHatDropMine);
    KILN_METHOD(OnAlienHatMineKillGhost);
    KILN_METHOD(OnLightningHit);
    KILN_METHOD(OnGenericDrop);
    KILN_METHOD(OnHatPickup);
    KILN_METHOD(OnChestClicked);
    KILN_METHOD(OnChestOpen);
    KILN_METHOD(OnRewardRetrieve);
    KILN_METHOD(OnChestLoading);
    KILN_METHOD(OnEpicChestUnlocked);
    KILN_METHOD(OnChapterUnlocked);
    KILN_METHOD(OnGoalCompleted);
    KILN_METHOD(OnLevelCompleted);
    KILN_METHOD(OnLevelCompletedWithGoals);
    KILN_METHOD(OnScoreAnimation);
    KILN_METHOD(OnNivraBlast);
    KILN_METHOD(OnBrutoBreak);
    KILN_METHOD(OnJomoFix);
    KILN_METHOD(OnGorvikTarget);
    KILN_METHOD(OnGorvikFire);
    KILN_METHOD(OnKrilloSpawn);
    KILN_METHOD(OnKrilloEat);
    KILN_METHOD(OnGlimraGlitchIn);
    KILN_METHOD(OnLunettaTransformIn);
    KILN_METHOD(OnLunettaTransformOut);
    KILN_METHOD(OnLunettaShoeSpawn);
    KILN_METHOD(OnQuilloSkarnDigOut);
    KILN_METHOD(OnQuilloGemDrop);
    KILN_METHOD(OnQuilloSkarnDigIn);
    KILN_METHOD(OnTressaHit);
    KILN_METHOD(OnRenziFireworks);
    KILN_METHOD(OnFanyaTrapTrigger);
    KILN_METHOD(OnFanyaShot);
    KILN_METHOD(OnQuilloHubboTakeOff);
    KILN_METHOD(OnQuilloHubboLand);
    KILN_METHOD(OnQuilloHubboReaction);
    KILN_METHOD(OnQuilloIvoraStartToSing);
    KILN_METHOD(OnQuilloIvoraBirds);
    KILN_METHOD(OnQuilloQuizzetStartReading);
    KILN_METHOD(OnTaluWaveSpawn);
    KILN_METHOD(OnLirelFrogKiss);
    KILN_METHOD(OnKragManholeReveal);
    KILN_METHOD(OnKragSharkAttack);
    KILN_METHOD(OnMorloGlitchSpawn);
    KILN_METHOD(OnOrlenaLampDrop);
    KILN_METHOD(OnOrlenaLampEatsGhost);
    KILN_METHOD(OnOrlenaGhostEscapesLamp);
    KILN_METHOD(OnOrlenaLampWithGhostEaten);
    KILN_METHOD(OnWiyanaLeafTeleport);
    KILN_METHOD(OnMirruSpawnBubble);
    KILN_METHOD(OnMirruBubbleBurst);
    KILN_METHOD(OnBerritBookStartReading);
    KILN_METHOD(OnSelkaGhostPetrified);
    KILN_METHOD(OnSelkaPetrifiedGhostShaking);
}

void RegisterAudioTypes() {
    // Both types are needed together, because GetAudioManager looks for an AudioManager component
    // on the same game object.
    kiln::RegisterComponents<AudioManager, SpecificAudioManager>();
}

// Instance and settings --------------------------------------------------------

SpecificAudioManager* SpecificAudioManager::Instance() {
    // The log does not replace the result: null is still returned, so a caller has to check it.
    if (m_instance == nullptr) {
        ZkDebug::Log(EZkDebugFilter::MANAGER_INSTANCE_IS_NULL,
                     "--- SpecificAudioManager instance is null - and someone is trying to "
                     "access it ---");
    }
    return m_instance.Get();
}

void SpecificAudioManager::OnActivated() {
    // A manager activated later takes the instance over (Duplicate::Replace) instead of being
    // refused.
    kiln::ClaimInstance(m_instance, this, kiln::Duplicate::Replace);
}

void SpecificAudioManager::OnDeactivated() {
    kiln::ReleaseInstance(m_instance, this);
}

void SpecificAudioManager::Tick() {
    // This is scaled game time, unlike the unscaled time of the fades in AudioManager, so the two
    // guards stand still while the game's time is stopped. They may end slightly below zero, which
    // is why they are compared with > 0.
    const float dt = kiln::Time::deltaTime();
    if (m_fYelviCharmOnTimer > 0.0f) m_fYelviCharmOnTimer -= dt;
    if (m_fYelviCharmOffTimer > 0.0f) m_fYelviCharmOffTimer -= dt;
    // Held sounds that ended by themselves are let go here as well, so the
    // dump shows what really plays.
    RefreshHeld(m_idSoundEatPellet, heldPlays_.eatPellet);
    RefreshHeld(m_iScoreAdd, heldPlays_.scoreAdd);
    RefreshHeld(m_iScoreLoop, heldPlays_.scoreLoop);
    RefreshHeld(m_iFireDragonBreath, heldPlays_.fireDragonBreath);
    RefreshHeld(m_idSoundNomzoOnSpeedBumpTile, heldPlays_.speedBump);
    RefreshHeld(m_idSoundNomzoOnSpeedHighTile, heldPlays_.speedHigh);
    RefreshHeld(m_idLunettaTickLoop, heldPlays_.lunettaTick);
}

AudioManager* SpecificAudioManager::GetAudioManager() {
    // Looked up on first use and again as long as nothing is found. The result can still be null,
    // hence the checks at the callers.
    if (!m_pAudioManager) m_pAudioManager = gameObject().GetComponent<AudioManager>();
    return m_pAudioManager.Get();
}

void SpecificAudioManager::OnToggleSounds(bool bKeepOldValue) {
    Record("OnToggleSounds");
    PlayerSettingsAccess& settings = Settings();
    // With bKeepOldValue true the stored setting is only applied, as OnInit does; with false it is
    // flipped first. Switching effects back on starts nothing here, as the next event brings the
    // next sound.
    if (!bKeepOldValue) settings.SetAllSoundsAreOff(!settings.GetAllSoundsAreOff());
    if (settings.GetAllSoundsAreOff()) {
        if (AudioManager* audio = GetAudioManager()) audio->TurnOffAllSounds();
    }
}

void SpecificAudioManager::OnToggleMusic(bool bKeepOldValue) {
    Record("OnToggleMusic");
    PlayerSettingsAccess& settings = Settings();
    if (!bKeepOldValue) settings.SetBackgroundMusicIsOff(!settings.GetBackgroundMusicIsOff());
    if (settings.GetBackgroundMusicIsOff()) {
        if (AudioManager* audio = GetAudioManager()) audio->TurnOffBackgroundMusic();
    } else {
        // Music switched on by this toggle is the menu clip, whatever was playing before it was
        // switched off.
        PlayMenuBackgroundMusic();
    }
}

void SpecificAudioManager::OnToggleAllSounds(bool bKeepOldValue) {
    Record("OnToggleAllSounds");
    PlayerSettingsAccess& settings = Settings();
    if (!bKeepOldValue) settings.SetSoundIsOn(!settings.GetSoundIsOn());
    if (settings.GetSoundIsOn()) {
        // The two separate switches are cleared before the music is started:
        // PlayMenuBackgroundMusic reads the music switch and would stop the channel if it were
        // still set.
        settings.SetAllSoundsAreOff(false);
        settings.SetBackgroundMusicIsOff(false);
        PlayMenuBackgroundMusic();
    } else if (AudioManager* audio = GetAudioManager()) {
        audio->TurnOffAllSounds();
        audio->TurnOffBackgroundMusic();
    }
}

void SpecificAudioManager::OnInit() {
    Record("OnInit");
    // Opens the two handlers for moving between menu and gameplay, which until then only count
    // their event. The two toggles below apply the saved settings without changing them, and the
    // second one starts the menu music if music is on.
    m_bInitialized = true;
    OnToggleSounds(true);
    OnToggleMusic(true);
}

// Music ----------------------------------------------------------------------

void SpecificAudioManager::StartMusic(const ClipRef& clip) {
    AudioManager* audio = GetAudioManager();
    if (audio == nullptr || !clip) return;
    // Before the first frame the music channel may not exist, and the next lines dereference it.
    audio->EnsureChannels();
    const CustomAudioSource* music = audio->GetBackgroundMusicChannel();
    // This has to be read before the start below; afterwards the channel would hold this clip in
    // either case. It keeps the list short: ten pellet events that choose the same running clip
    // give one "music:" entry, not ten.
    const bool alreadyPlaying = music->GetClip() == clip && music->IsPlaying();
    audio->StartBackgroundMusic(clip, true, 1.0f, 0.0f);
    if (!alreadyPlaying && clipsStarted_.size() < kMaxClipsListed) {
        clipsStarted_.push_back("music:" + clip->name());
    }
}

void SpecificAudioManager::PlayMenuBackgroundMusic() {
    Record("PlayMenuBackgroundMusic");
    // StartBackgroundMusic does not read the music switch, so it is checked here. If music is off,
    // a tune still running is stopped as well.
    if (Settings().GetBackgroundMusicIsOff()) {
        if (AudioManager* audio = GetAudioManager()) audio->TurnOffBackgroundMusic();
        return;
    }
    StartMusic(audioBackgroundMenu);
}

int SpecificAudioManager::GetNormalMusicIndex(int eaten, int total, int clips) {
    if (clips <= 0) return -1;
    // Before the first pellet the opening clip plays. The test also keeps a total of 0 out of the
    // division below.
    if (total < 1 || eaten < 1) return 0;
    // floor(E / (T / n)) in integers, as floor(E * n / T), widened so that no
    // count can overflow.
    const long long index = static_cast<long long>(eaten) * clips / total;
    // With 4 clips and 240 pellets a new clip comes every 60: 59 eaten gives 236 / 240 = 0, 60
    // gives 1 and 100 gives 400 / 240 = 1. All 240 eaten would give 4, one past the end, so the
    // last index caps it at 3.
    return static_cast<int>(std::min<long long>(index, clips - 1));
}

// Picks music by rank: coffee break, then a dead ghost, then blue time, then the share of pellets
// eaten. It may be called on each event, because StartMusic leaves a clip that is already playing
// alone. Without a live round it returns and the current music stays as it is.
void SpecificAudioManager::PlayGameBackgroundMusic() {
    Record("PlayGameBackgroundMusic");
    if (Settings().GetAllSoundsAreOff()) return;
    RoundAudioAccess* round = LiveRound();
    if (round == nullptr) return;
    if (round->IsInCoffeebreak()) {
        StartMusic(audiosBackgroundCoffeeBreak);
        return;
    }
    // Nothing is chosen while Nomzo is dying or the round has ended, so a late pellet or ghost
    // event cannot bring back the music that OnNomzoDied or OnRoundEnded stopped.
    if (round->IsNomzoDyingOrEnded()) return;
    // Tested before blue time, so with both true the dead-ghost clip plays. When OnGhostRevived
    // asks again and no ghost is dead any more, the blue-time clip returns if that time is still
    // running.
    if (round->IsAnyGhostDead()) {
        StartMusic(audioBackgroundDeadGhost);
        return;
    }
    if (round->IsBlueTimeOn()) {
        StartMusic(audioBackgroundBlueTime);
        return;
    }
    const int index =
        GetNormalMusicIndex(round->GetCrtNumOfPelletsEaten(), round->GetTotalNumOfPelletsToEat(),
                            static_cast<int>(audiosBackgroundNormal.size()));
    if (index < 0) return;  // no in-round music clip: no music
    StartMusic(audiosBackgroundNormal[static_cast<std::size_t>(index)]);
}

void SpecificAudioManager::StopBackgroundMusic() {
    Record("StopBackgroundMusic");
    if (AudioManager* audio = GetAudioManager()) audio->StopBackgroundMusic(0.0f);
}

void SpecificAudioManager::OnFromMenuToGameplay() {
    // The event is counted even before OnInit, so the counts show what was sent, not what was
    // acted on.
    Record("OnFromMenuToGameplay");
    if (!m_bInitialized) return;
    if (AudioManager* audio = GetAudioManager()) audio->StopBackgroundMusic(0.0f);
}

void SpecificAudioManager::OnFromGameplayToMenu() {
    Record("OnFromGameplayToMenu");
    if (!m_bInitialized) return;
    // Lets go of the tile loops' ids, but a speed bump may still be playing its last pass;
    // StopAllSounds below cuts that off too.
    StopTileLoops();
    if (AudioManager* audio = GetAudioManager()) audio->StopAllSounds();
    PlayMenuBackgroundMusic();
}

void SpecificAudioManager::OnStartAftertextReady() {
    Record("OnStartAftertextReady");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnPelletEaten() {
    Record("OnPelletEaten");
    // The count of eaten pellets may have passed into the next clip's share, so the choice is made
    // again for each pellet.
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnBlueTimeStarted() {
    Record("OnBlueTimeStarted");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnBlueTimeEnded() {
    Record("OnBlueTimeEnded");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnGhostKilled() {
    Record("OnGhostKilled");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnGhostRevived() {
    Record("OnGhostRevived");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnCoffeeBreakStart() {
    Record("OnCoffeeBreakStart");
    PlayGameBackgroundMusic();
}

void SpecificAudioManager::OnCoffeeBreakEnd() {
    Record("OnCoffeeBreakEnd");
    // Only stops the coffee-break tune. In-round music comes back with the next event that calls
    // PlayGameBackgroundMusic.
    if (AudioManager* audio = GetAudioManager()) audio->StopBackgroundMusic(0.0f);
}

void SpecificAudioManager::OnRoundEnded() {
    Record("OnRoundEnded");
    // Music and tile loops end here, while one-shot effects already started play to their end.
    if (AudioManager* audio = GetAudioManager()) audio->StopBackgroundMusic(0.0f);
    StopTileLoops();
}

void SpecificAudioManager::OnNomzoDied() {
    Record("OnNomzoDied");
    if (AudioManager* audio = GetAudioManager()) audio->StopBackgroundMusic(0.0f);
    StopTileLoops();
}

// Held sounds --------------------------------------------------------------------

void SpecificAudioManager::RefreshHeld(int& soundId, std::uint32_t play) {
    if (soundId == AudioManager::kNoSound) return;
    AudioManager* audio = GetAudioManager();
    // Channels are reused, so the id alone is not enough. Say the pellet loop held channel 0 as
    // play 3, was stopped from elsewhere, and another effect now runs there as play 4: the numbers
    // differ, the id is dropped, and StopHeld cannot cut off the other effect.
    if (audio == nullptr || !audio->IsSoundPlaying(soundId, play)) soundId = AudioManager::kNoSound;
}

void SpecificAudioManager::StartHeld(int& soundId, std::uint32_t& play, const ClipRef& clip,
                                     bool loop, float fadeInTime) {
    // Clears an id whose sound has already ended; a stale one would make the next line refuse the
    // new start.
    RefreshHeld(soundId, play);
    // A sound still running is left alone, so an event that repeats from tile to tile does not
    // restart its loop.
    if (soundId != AudioManager::kNoSound) return;
    AudioManager* audio = GetAudioManager();
    if (audio == nullptr) return;
    soundId = audio->PlaySound(clip, loop, 1.0f, fadeInTime);
    if (soundId == AudioManager::kNoSound) return;
    // The id was returned just now, so the channel exists. Its number has to be read straight
    // after the start, before another sound can take the channel.
    play = audio->GetSoundChannel(soundId)->GetPlayCount();
    if (clipsStarted_.size() < kMaxClipsListed) clipsStarted_.push_back(clip->name());
}

void SpecificAudioManager::StopHeld(int& soundId, std::uint32_t play, float fadeOutTime) {
    RefreshHeld(soundId, play);
    if (soundId == AudioManager::kNoSound) return;
    if (AudioManager* audio = GetAudioManager()) audio->StopSound(soundId, fadeOutTime);
    // The id is dropped at once, even if a fade is still running. The channel finishes that fade
    // alone and stays busy, so a new StartHeld in the meantime takes another channel and the two
    // overlap.
    soundId = AudioManager::kNoSound;
}

void SpecificAudioManager::StopTileLoops() {
    // Goes through the event methods, so each of these stops also shows up in the event counts.
    StopSoundEatPellet();
    StopSoundNomzoOnSpeedHighTile();
    StopSoundNomzoOnSpeedBumpTile();
}

void SpecificAudioManager::PlaySoundEatPellet() {
    Record("PlaySoundEatPellet");
    StartHeld(m_idSoundEatPellet, heldPlays_.eatPellet, soundEatPelet, true, 0.0f);
}

void SpecificAudioManager::StopSoundEatPellet() {
    Record("StopSoundEatPellet");
    StopHeld(m_idSoundEatPellet, heldPlays_.eatPellet, 0.0f);
}

void SpecificAudioManager::PlaySoundNomzoOnSpeedHighTile() {
    Record("PlaySoundNomzoOnSpeedHighTile");
    StartHeld(m_idSoundNomzoOnSpeedHighTile, heldPlays_.speedHigh, audioBackgroundSpeedArea, true,
              0.0f);
}

void SpecificAudioManager::StopSoundNomzoOnSpeedHighTile() {
    Record("StopSoundNomzoOnSpeedHighTile");
    StopHeld(m_idSoundNomzoOnSpeedHighTile, heldPlays_.speedHigh, 0.0f);
}

void SpecificAudioManager::PlaySoundNomzoOnSpeedBumpTile() {
    Record("PlaySoundNomzoOnSpeedBumpTile");
    StartHeld(m_idSoundNomzoOnSpeedBumpTile, heldPlays_.speedBump, audioBackgroundSpeedBump, true,
              0.0f);
}

void SpecificAudioManager::StopSoundNomzoOnSpeedBumpTile() {
    Record("StopSoundNomzoOnSpeedBumpTile");
    // LoopSound takes only an id and checks no play number, so a stale id is dropped first;
    // otherwise another sound's loop could be switched off.
    RefreshHeld(m_idSoundNomzoOnSpeedBumpTile, heldPlays_.speedBump);
    if (m_idSoundNomzoOnSpeedBumpTile == AudioManager::kNoSound) return;
    // The bump plays its current pass to the end.
    if (AudioManager* audio = GetAudioManager()) {
        audio->LoopSound(m_idSoundNomzoOnSpeedBumpTile, false);
    }
    // From here on nobody holds the bump. Stepping onto the next bump tile starts a fresh loop on
    // another channel, even while this last pass is still heard.
    m_idSoundNomzoOnSpeedBumpTile = AudioManager::kNoSound;
}

void SpecificAudioManager::PlayScoreAdd() {
    Record("PlayScoreAdd");
    // Not a loop; it is held so that StopScoreAdd can fade it out early. If it has already ended
    // by itself, that stop does nothing.
    StartHeld(m_iScoreAdd, heldPlays_.scoreAdd, soundScoreAdd, false, 0.0f);
}

void SpecificAudioManager::StopScoreAdd() {
    Record("StopScoreAdd");
    StopHeld(m_iScoreAdd, heldPlays_.scoreAdd, fadeoutScoreAdd);
}

void SpecificAudioManager::PlayScoreLoop() {
    Record("PlayScoreLoop");
    // This one loops and has no end of its own: StopScoreLoop, or a call that stops the whole
    // pool, has to end it.
    StartHeld(m_iScoreLoop, heldPlays_.scoreLoop, soundScoreLoop, true, 0.0f);
}

void SpecificAudioManager::StopScoreLoop() {
    Record("StopScoreLoop");
    StopHeld(m_iScoreLoop, heldPlays_.scoreLoop, 0.0f);
}

void SpecificAudioManager::PlayFireDragonBreath() {
    Record("PlayFireDragonBreath");
    // The same fade is used on the way in and out, so a breath stopped and started again quickly
    // crossfades on two channels.
    StartHeld(m_iFireDragonBreath, heldPlays_.fireDragonBreath, soundFireDragonBreath, true,
              kFireDragonBreathFade);
}

void SpecificAudioManager::StopFireDragonBreath() {
    Record("StopFireDragonBreath");
    StopHeld(m_iFireDragonBreath, heldPlays_.fireDragonBreath, kFireDragonBreathFade);
}

void SpecificAudioManager::PlayLunettaTimeTick() {
    Record("PlayLunettaTimeTick");
    // The two ticks share one id. The running one is stopped first, because StartHeld would
    // otherwise refuse the new clip; each call therefore restarts the tick, and the running-out
    // tick replaces the normal one. The count of OnLunettaTimeTickEnd includes these calls.
    OnLunettaTimeTickEnd();
    StartHeld(m_idLunettaTickLoop, heldPlays_.lunettaTick, soundQuilloLunettaTick, false, 0.0f);
}

void SpecificAudioManager::PlayLunettaTimeTickRunningOut() {
    Record("PlayLunettaTimeTickRunningOut");
    OnLunettaTimeTickEnd();
    StartHeld(m_idLunettaTickLoop, heldPlays_.lunettaTick, soundQuilloLunettaTickRunningOut, false,
              0.0f);
}

void SpecificAudioManager::OnLunettaTimeTickEnd() {
    Record("OnLunettaTimeTickEnd");
    StopHeld(m_idLunettaTickLoop, heldPlays_.lunettaTick, 0.0f);
}

// Per-event sounds -----------------------------------------------------------------

void SpecificAudioManager::OnNomzoChangedCell(int cellId) {
    Record("OnNomzoChangedCell");
    RoundAudioAccess* round = LiveRound();
    // False without a live round, for a negative id or for an unknown tile. The tests below all
    // depend on it: canEat and canMeet are then false, each && stops there, and holds never
    // dereferences a null round.
    const bool tile = round != nullptr && cellId >= 0 && round->HasTile(cellId);
    const auto holds = [&](int type) { return round->TileHasContentOfType(cellId, type); };

    // Passing true leaves the teleport state out of the question, so it does not decide on the
    // pellet loop and the fruit sound; the speed tiles below ask with false and do heed it.
    const bool canEat = tile && round->NomzoCanEatGhosts(true);
    if (canEat &&
        (holds(PELLET) || holds(POWER_PELLET) || holds(FAT_PELLET) || holds(FAST_PELLET))) {
        // Moving from one pellet tile to the next calls this again and the loop just runs on. The
        // first cell without such a pellet goes to the other branch and ends it, and so does a
        // call without a tile.
        PlaySoundEatPellet();
    } else {
        StopSoundEatPellet();
    }

    const bool canMeet = tile && round->NomzoCanEatGhosts(false);
    if (canMeet && holds(SPEED_BUMP)) {
        PlaySoundNomzoOnSpeedBumpTile();
    } else {
        StopSoundNomzoOnSpeedBumpTile();
    }
    // Tested apart from the bump, so a tile that holds both kinds plays both loops at once.
    if (canMeet && holds(SPEED_HIGH)) {
        PlaySoundNomzoOnSpeedHighTile();
    } else {
        StopSoundNomzoOnSpeedHighTile();
    }

    // A bonus fruit gets a one-shot sound instead of a loop, so entering its tile plays it once
    // per call.
    if (canEat && holds(BONUS_FRUIT_PELLET)) OnFruitEaten(BONUS_FRUIT_PELLET);
}

void SpecificAudioManager::OnNomzoStoppedMoving() {
    Record("OnNomzoStoppedMoving");
    StopTileLoops();
}

void SpecificAudioManager::OnGhostDied() {
    Record("OnGhostDied");
    // Music follows IsAnyGhostDead, so the round must already report the ghost as dead when this
    // is called. OnGhostKilled makes the same choice without the eating sound.
    PlayGameBackgroundMusic();
    PlayOnce(soundEatGhost);
}

void SpecificAudioManager::OnFruitEaten(int eInteractiveObjectType) {
    Record("OnFruitEaten");
    switch (eInteractiveObjectType) {
        case MOVING_FRUIT:
        case GOLDENFISH:
            PlayOnce(soundEatMovingFruit);
            break;
        case MOVING_BAD_FRUIT:
            PlayOnce(soundEatBadFruit);
            break;
        case VOLTRIK_CAN:
            PlayOnce(soundVoltrikEat);
            break;
        // Any other kind, including the bonus fruit sent by OnNomzoChangedCell, gets the plain
        // fruit sound. OnFruitSpawned differs here: its default is silent.
        default:
            PlayOnce(soundEatFruit);
            break;
    }
}

void SpecificAudioManager::OnFruitSpawned(int eInteractiveObjectType) {
    Record("OnFruitSpawned");
    switch (eInteractiveObjectType) {
        case MOVING_FRUIT:
        case GOLDENFISH:
            PlayOnce(soundMovingFruitSpawn);
            break;
        case MOVING_BAD_FRUIT:
            PlayOnce(soundBadFruitSpawn);
            break;
        case VOLTRIK_CAN:
            PlayOnce(soundVoltrikAppear);
            break;
        default:
            break;
    }
}

void SpecificAudioManager::OnFruitSound(int eInteractiveObjectType) {
    Record("OnFruitSound");
    // Only the Voltrik can has a sound of its own while it moves about; other kinds are just
    // counted.
    if (eInteractiveObjectType == VOLTRIK_CAN) PlayOnce(soundVoltrikBounce);
}

void SpecificAudioManager::OnInteractiveObjectAutodestroy(int /*eInteractiveObjectType*/) {
    // Makes no sound; the event is still counted for the dump.
    Record("OnInteractiveObjectAutodestroy");
}

void SpecificAudioManager::OnAlienHatMineKillBadFruit() {
    Record("OnAlienHatMineKillBadFruit");
    // Shares the ghost kill's sound by calling its handler, so one killed bad fruit raises both
    // event counts.
    OnAlienHatMineKillGhost();
}

void SpecificAudioManager::OnYelviEffect(bool enter) {
    Record("OnYelviEffect");
    // A reference, so the assignment at the end reaches the right member. Entering and leaving
    // have separate guards: leaving right after entering is still heard.
    float& guard = enter ? m_fYelviCharmOnTimer : m_fYelviCharmOffTimer;
    // An ignored call does not extend the guard. Entering at 0.0 s plays, again at 0.3 s is
    // dropped, and at 0.6 s it plays once more.
    if (guard > 0.0f) return;
    PlayOnce(enter ? soundQuilloYelviOn : soundQuilloYelviOff);
    guard = kYelviRepeatGuard;
}

float SpecificAudioManager::GetFruitSoundLength() const {
    // In seconds, and 0 when no clip is set, so a caller that waits for the sound then waits for
    // nothing.
    return soundEatFruit ? static_cast<float>(soundEatFruit->length()) : 0.0f;
}

// One-shot events -------------------------------------------------------------------

void SpecificAudioManager::PlayOnce(const ClipRef& clip) {
    AudioManager* audio = GetAudioManager();
    if (audio == nullptr) return;
    // A clip is listed only if it really started. With effects switched off the event count still
    // rises while this list stays the same. An id other than kNoSound also means that the clip is
    // not null, so its name can be read below.
    if (audio->PlaySound(clip, false, 1.0f, 0.0f) != AudioManager::kNoSound &&
        clipsStarted_.size() < kMaxClipsListed) {
        clipsStarted_.push_back(clip->name());
    }
}

// The one-shot handlers from here on share one form: count first, then play. The name given to
// Record is typed by hand, and GetEventCount and the dump find the event by exactly that text, so
// a renamed handler needs its string and its KILN_METHOD line changed too.
void SpecificAudioManager::OnButtonPress() {
    Record("OnButtonPress");
    PlayOnce(soundButtonPress);
}
void SpecificAudioManager::OnSwitchOption() {
    Record("OnSwitchOption");
    PlayOnce(soundSwitchOption);
}
void SpecificAudioManager::OnNewGameStart() {
    Record("OnNewGameStart");
    PlayOnce(soundStartNewGame);
}
void SpecificAudioManager::OnNomzoStartDeathAnim() {
    Record("OnNomzoStartDeathAnim");
    PlayOnce(soundNomzoDeath);
}
void SpecificAudioManager::OnExtraLife() {
    Record("OnExtraLife");
    PlayOnce(soundExtraLife);
}
void SpecificAudioManager::OnTimedLevelsTimeWarning() {
    Record("OnTimedLevelsTimeWarning");
    // Goes to an effect channel in spite of the field's name, so it plays once over the running
    // music instead of replacing it.
    PlayOnce(audioBackgroundTimedLevelsTimeWarning);
}
void SpecificAudioManager::OnNomzoEnterPortal() {
    Record("OnNomzoEnterPortal");
    PlayOnce(soundEnterPortal);
}
void SpecificAudioManager::OnNomzoExitPortal() {
    Record("OnNomzoExitPortal");
    PlayOnce(soundExitPortal);
}
void SpecificAudioManager::OnGhostEnterVortex() {
    Record("OnGhostEnterVortex");
    PlayOnce(soundGhostEnterVortex);
}
void SpecificAudioManager::OnGhostExitVortex() {
    Record("OnGhostExitVortex");
    PlayOnce(soundGhostExitVortex);
}
void SpecificAudioManager::OnNomzoBadFruitEffectOver() {
    Record("OnNomzoBadFruitEffectOver");
    PlayOnce(soundNomzoBadFruitEffectOver);
}
void SpecificAudioManager::OnFireMakesGhostBlue() {
    Record("OnFireMakesGhostBlue");
    PlayOnce(soundFireMakesGhostBlue);
}
void SpecificAudioManager::OnFireKillsGhost() {
    Record("OnFireKillsGhost");
    PlayOnce(soundFireKillsGhost);
}
void SpecificAudioManager::OnFireDragonReady() {
    Record("OnFireDragonReady");
    PlayOnce(soundFireDragonReady);
}
void SpecificAudioManager::OnPirateHatDropParrot() {
    Record("OnPirateHatDropParrot");
    PlayOnce(soundParrotDropped);
}
void SpecificAudioManager::OnPirateHatParrotCatchGhost() {
    Record("OnPirateHatParrotCatchGhost");
    PlayOnce(soundParrotCatchesGhost);
}
void SpecificAudioManager::OnZeusStunIsTriggered() {
    Record("OnZeusStunIsTriggered");
    PlayOnce(soundZeusHatTriggerStun);
}
void SpecificAudioManager::OnMagicianSpellIsCharged() {
    Record("OnMagicianSpellIsCharged");
    PlayOnce(soundMagicHatCharged);
}
void SpecificAudioManager::OnMagicianSpellIsCasted() {
    Record("OnMagicianSpellIsCasted");
    PlayOnce(soundMagicHatSpellCast);
}
void SpecificAudioManager::OnMagicianSpellHit() {
    Record("OnMagicianSpellHit");
    PlayOnce(soundMagicHatHitGhostOrBadFruit);
}
void SpecificAudioManager::OnAlienHatDropMine() {
    Record("OnAlienHatDropMine");
    PlayOnce(soundAlienHatMineDrop);
}
void SpecificAudioManager::OnAlienHatMineKillGhost() {
    Record("OnAlienHatMineKillGhost");
    // Bad fruits killed by a mine arrive here as well, through OnAlienHatMineKillBadFruit.
    PlayOnce(soundAlienMineKillGhost);
}
void SpecificAudioManager::OnLightningHit() {
    Record("OnLightningHit");
    PlayOnce(soundVoltrikZap);
}
void SpecificAudioManager::OnGenericDrop() {
    Record("OnGenericDrop");
    PlayOnce(soundGenericDrop);
}
void SpecificAudioManager::OnHatPickup() {
    Record("OnHatPickup");
    PlayOnce(soundHatPickup);
}
void SpecificAudioManager::OnChestClicked() {
    Record("OnChestClicked");
    PlayOnce(soundChestClick);
}
void SpecificAudioManager::OnChestOpen() {
    Record("OnChestOpen");
    PlayOnce(soundChestOpen);
}
void SpecificAudioManager::OnRewardRetrieve() {
    Record("OnRewardRetrieve");
    PlayOnce(soundChestRewardRetreive);
}
void SpecificAudioManager::OnChestLoading() {
    Record("OnChestLoading");
    PlayOnce(soundChestLoading);
}
void SpecificAudioManager::OnEpicChestUnlocked() {
    Record("OnEpicChestUnlocked");
    PlayOnce(soundEpicChestUnlock);
}
void SpecificAudioManager::OnChapterUnlocked() {
    Record("OnChapterUnlocked");
    PlayOnce(soundChapterUnlocking);
}
void SpecificAudioManager::OnGoalCompleted() {
    Record("OnGoalCompleted");
    PlayOnce(soundGoalCompleted);
}
void SpecificAudioManager::OnLevelCompleted() {
    Record("OnLevelCompleted");
    PlayOnce(soundLevelComplete);
}
void SpecificAudioManager::OnLevelCompletedWithGoals() {
    Record("OnLevelCompletedWithGoals");
    PlayOnce(soundLevelCompleteReward);
}
void SpecificAudioManager::OnScoreAnimation() {
    Record("OnScoreAnimation");
    PlayOnce(soundScoreWhoosh);
}
void SpecificAudioManager::OnNivraBlast() {
    Record("OnNivraBlast");
    PlayOnce(soundQuilloNivraBlast);
}
void SpecificAudioManager::OnBrutoBreak() {
    Record("OnBrutoBreak");
    PlayOnce(soundQuilloBrutoBreak);
}
void SpecificAudioManager::OnJomoFix() {
    Record("OnJomoFix");
    PlayOnce(soundQuilloJomoFix);
}
void SpecificAudioManager::OnGorvikTarget() {
    Record("OnGorvikTarget");
    PlayOnce(soundQuilloGorvikTarget);
}
void SpecificAudioManager::OnGorvikFire() {
    Record("OnGorvikFire");
    PlayOnce(soundQuilloGorvikFire);
}
void SpecificAudioManager::OnKrilloSpawn() {
    Record("OnKrilloSpawn");
    PlayOnce(soundQuilloKrilloAppear);
}
void SpecificAudioManager::OnKrilloEat() {
    Record("OnKrilloEat");
    PlayOnce(soundQuilloKrilloEatGhost);
}
void SpecificAudioManager::OnGlimraGlitchIn() {
    Record("OnGlimraGlitchIn");
    PlayOnce(soundQuilloGlimraGlitchIn);
}
void SpecificAudioManager::OnLunettaTransformIn() {
    Record("OnLunettaTransformIn");
    PlayOnce(soundQuilloLunettaIntoPrincess);
}
void SpecificAudioManager::OnLunettaTransformOut() {
    Record("OnLunettaTransformOut");
    PlayOnce(soundQuilloLunettaOutOfPrincess);
}
void SpecificAudioManager::OnLunettaShoeSpawn() {
    Record("OnLunettaShoeSpawn");
    PlayOnce(soundQuilloLunettaShoeSpawn);
}
void SpecificAudioManager::OnQuilloSkarnDigOut() {
    Record("OnQuilloSkarnDigOut");
    PlayOnce(soundQuilloSkarnDigOut);
}
void SpecificAudioManager::OnQuilloGemDrop() {
    Record("OnQuilloGemDrop");
    PlayOnce(soundQuilloGemDrop);
}
void SpecificAudioManager::OnQuilloSkarnDigIn() {
    Record("OnQuilloSkarnDigIn");
    PlayOnce(soundQuilloSkarnDigIn);
}
void SpecificAudioManager::OnTressaHit() {
    Record("OnTressaHit");
    PlayOnce(soundQuilloTressaSkilletHit);
}
void SpecificAudioManager::OnRenziFireworks() {
    Record("OnRenziFireworks");
    // There is no guard as in OnYelviEffect: calls close together each take a free channel, so
    // their sounds overlap and none cuts another off.
    PlayOnce(soundQuilloRenziFireworks);
}
void SpecificAudioManager::OnFanyaTrapTrigger() {
    Record("OnFanyaTrapTrigger");
    PlayOnce(soundQuilloFanyaTrap);
}
void SpecificAudioManager::OnFanyaShot() {
    Record("OnFanyaShot");
    PlayOnce(soundQuilloFanyaShot);
}
void SpecificAudioManager::OnQuilloHubboTakeOff() {
    Record("OnQuilloHubboTakeOff");
    PlayOnce(soundQuilloHubboTakeOff);
}
void SpecificAudioManager::OnQuilloHubboLand() {
    Record("OnQuilloHubboLand");
    PlayOnce(soundQuilloHubboLand);
}
void SpecificAudioManager::OnQuilloHubboReaction() {
    Record("OnQuilloHubboReaction");
    PlayOnce(soundQuilloHubboReaction);
}
void SpecificAudioManager::OnQuilloIvoraStartToSing() {
    Record("OnQuilloIvoraStartToSing");
    PlayOnce(soundQuilloIvoraStartToSing);
}
void SpecificAudioManager::OnQuilloIvoraBirds() {
    Record("OnQuilloIvoraBirds");
    PlayOnce(soundQuilloIvoraBirds);
}
void SpecificAudioManager::OnQuilloQuizzetStartReading() {
    Record("OnQuilloQuizzetStartReading");
    PlayOnce(soundQuilloQuizzetStartReading);
}
void SpecificAudioManager::OnTaluWaveSpawn() {
    Record("OnTaluWaveSpawn");
    PlayOnce(soundQuilloTaluWaveSpawn);
}
void SpecificAudioManager::OnLirelFrogKiss() {
    Record("OnLirelFrogKiss");
    PlayOnce(soundQuilloLirelFrogKiss);
}
void SpecificAudioManager::OnKragManholeReveal() {
    Record("OnKragManholeReveal");
    // Event and clip field have different names here; the pairing is made only by this line. The
    // same holds for several handlers near this one, such as the ghost that escapes Orlena's lamp.
    PlayOnce(soundQuilloKragSpawnManhole);
}
void SpecificAudioManager::OnKragSharkAttack() {
    Record("OnKragSharkAttack");
    PlayOnce(soundQuilloKragSharkAttack);
}
void SpecificAudioManager::OnMorloGlitchSpawn() {
    Record("OnMorloGlitchSpawn");
    PlayOnce(soundQuilloMorloGlitchSpawn);
}
void SpecificAudioManager::OnOrlenaLampDrop() {
    Record("OnOrlenaLampDrop");
    PlayOnce(soundQuilloOrlenaLampSpawn);
}
void SpecificAudioManager::OnOrlenaLampEatsGhost() {
    Record("OnOrlenaLampEatsGhost");
    PlayOnce(soundQuilloOrlenaLampEatGhost);
}
void SpecificAudioManager::OnOrlenaGhostEscapesLamp() {
    Record("OnOrlenaGhostEscapesLamp");
    PlayOnce(soundQuilloOrlenaGhostTransforms);
}
void SpecificAudioManager::OnOrlenaLampWithGhostEaten() {
    Record("OnOrlenaLampWithGhostEaten");
    PlayOnce(soundQuilloOrlenaLampEaten);
}
void SpecificAudioManager::OnWiyanaLeafTeleport() {
    Record("OnWiyanaLeafTeleport");
    PlayOnce(soundQuilloWiyanaLeafTeleport);
}
void SpecificAudioManager::OnMirruSpawnBubble() {
    Record("OnMirruSpawnBubble");
    PlayOnce(soundQuilloMirruSpawnBubble);
}
void SpecificAudioManager::OnMirruBubbleBurst() {
    Record("OnMirruBubbleBurst");
    PlayOnce(soundQuilloMirruBubbleBurst);
}
void SpecificAudioManager::OnBerritBookStartReading() {
    Record("OnBerritBookStartReading");
    PlayOnce(soundQuilloBerritBookStartReading);
}
void SpecificAudioManager::OnSelkaGhostPetrified() {
    Record("OnSelkaGhostPetrified");
    PlayOnce(soundQuilloSelkaGhostPetrify);
}
void SpecificAudioManager::OnSelkaPetrifiedGhostShaking() {
    Record("OnSelkaPetrifiedGhostShaking");
    // The clip is named for the revival, but it is the shaking that starts it.
    PlayOnce(soundQuilloSelkaGhostRevive);
}

// Records for the dump ----------------------------------------------------------------

void SpecificAudioManager::Record(std::string_view operation) {
    // The lookup works on the view itself, so a string is built only the first time an event is
    // seen; chomps and cell changes arrive far too often to build one each time.
    auto it = eventCounts_.find(operation);
    if (it == eventCounts_.end()) it = eventCounts_.emplace(std::string(operation), 0).first;
    ++it->second;
}

int SpecificAudioManager::GetEventCount(std::string_view operation) const {
    const auto it = eventCounts_.find(operation);
    // An unknown name gives 0 and is not added, so asking does not change the dump.
    return it == eventCounts_.end() ? 0 : it->second;
}

void SpecificAudioManager::DumpState(nlohmann::json& state) const {
    // An explicit object, so that a run without events writes {} and not null.
    nlohmann::json events = nlohmann::json::object();
    for (const auto& [name, count] : eventCounts_) events[name] = count;
    state["soundEvents"] = std::move(events);
    state["clipsStarted"] = clipsStarted_;
    state["initialized"] = m_bInitialized;
    // The music heard at the end: its clip's name, empty for none.
    const AudioManager* audio = m_pAudioManager.Get();
    // This method is const and reads the handle as it stands, without the lookup of
    // GetAudioManager. If no manager has been looked up yet, or its channels are not made, the
    // music is reported as empty.
    const CustomAudioSource* music =
        audio != nullptr ? audio->GetBackgroundMusicChannel() : nullptr;
    // Music that is fading out or held by an app pause still counts as playing and is named here.
    state["music"] = music != nullptr && music->IsPlaying() && music->GetClip()
                         ? music->GetClip()->name()
                         : std::string();
    // An id of -1 means that nothing is held. Ids are refreshed in Tick, so a sound that ended
    // since the last frame can still show its old channel.
    state["heldSounds"] = {{"eatPellet", m_idSoundEatPellet},
                           {"scoreAdd", m_iScoreAdd},
                           {"scoreLoop", m_iScoreLoop},
                           {"fireDragonBreath", m_iFireDragonBreath},
                           {"speedBump", m_idSoundNomzoOnSpeedBumpTile},
                           {"speedHigh", m_idSoundNomzoOnSpeedHighTile},
                           {"lunettaTick", m_idLunettaTickLoop}};
}

}  // namespace nomzo
