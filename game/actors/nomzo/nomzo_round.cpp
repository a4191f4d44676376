/*
 * Answers each question about the running round from one of two sources: the installed test
 * fixture or the live round and its managers. Fixture and installed flag are static state shared
 * by all callers, so a test that installs a fixture has to reset it before other code relies on
 * the live round. A fixture is consulted field by field, and a field left unset falls through to
 * the round.
 */
#include "game/actors/nomzo/nomzo_round.h"

#include "game/actors/ghosts/ghosts_manager.h"
#include "game/actors/nomzo/nomzo.h"
#include "game/actors/nomzo/nomzo_skin_data.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/data/editor_data.h"
#include "game/maze_objects/interactive_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/maze/stage_maze.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"

namespace nomzo {

namespace {

NomzoRound::Fixture& TestFixture() {
    static NomzoRound::Fixture fixture;
    return fixture;
}

bool& FixtureInstalled() {
    static bool installed = false;
    return installed;
}

}  // namespace

StageMaze* NomzoRound::Maze() {
    if (FixtureInstalled() && TestFixture().maze) return TestFixture().maze;
    return StageMaze::Current();
}

Nomzo* NomzoRound::Character() {
    if (FixtureInstalled() && TestFixture().nomzo) return TestFixture().nomzo;
    return round_access::GetNomzo();
}

// The rules, ghosts, objects and audio have no field in the fixture, so these getters go to the
// live round even while one is installed.
RoundRules* NomzoRound::Level() {
    return round_access::Rules();
}

GhostsManager* NomzoRound::Ghosts() {
    return GhostsManager::Instance();
}

InteractiveManager* NomzoRound::Objects() {
    return InteractiveManager::Instance();
}

SpecificAudioManager* NomzoRound::Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

const NomzoSkinData* NomzoRound::Skin() {
    if (FixtureInstalled() && TestFixture().skin) return TestFixture().skin;
    const GameplayDataManager* data = round_access::Data();
    return data ? data->GetNomzoData<NomzoSkinData>() : nullptr;
}

// Looks in order at the fixture, the round's data and the registry. With a fixture installed but
// no globals from either of the first two, it stops at the defaults and leaves the registry alone.
const GameplayGlobalsData& NomzoRound::Globals() {
    if (FixtureInstalled() && TestFixture().globals) return *TestFixture().globals;
    if (const GameplayDataManager* data = round_access::Data()) return data->Globals();
    static const GameplayGlobalsData kDefaults;
    if (FixtureInstalled()) return kDefaults;
    // Held here so the reference outlives a change of the registry's copy.
    static std::shared_ptr<const GameplayGlobalsData> held;
    // Each call that gets here replaces the held record, so use the returned reference at once
    // rather than keep it across calls.
    held = GameplayDataManager::GetGameplayGlobals();
    return held ? *held : kDefaults;
}

// Built anew at each call and returned by value, so changed data shows at the next call. A
// fixture's tuning replaces the whole set, not single values; without round data the struct's
// defaults are returned.
NomzoTuning NomzoRound::Tuning() {
    if (FixtureInstalled() && TestFixture().tuning) return *TestFixture().tuning;
    NomzoTuning tuning;
    const GameplayDataManager* data = round_access::Data();
    if (!data) return tuning;
    tuning.corneringOffsetFromCenter = data->GetCorneringOffsetFromCenter();
    tuning.tunnelLength = data->GetTunnelLength();
    tuning.nomzoSpeedNormal = data->GetNomzoSpeedNormal();
    tuning.nomzoSpeedEnergized = data->GetNomzoSpeedEnergized();
    tuning.negativeDelaySpeedNormalMultiplicator =
        data->GetNegativeMovementDelayNomzoSpeedNormalMultiplicator();
    tuning.negativeDelaySpeedEnergizedMultiplicator =
        data->GetNegativeMovementDelayNomzoSpeedEnergizedMultiplicator();
    tuning.speedBumpSpeedMultiplier = data->GetNomzoSpeedBumpSpeedMultiplier();
    tuning.speedHighSpeedMultiplier = data->GetNomzoSpeedHighSpeedMultiplier();
    tuning.animFramesTime = data->GetNomzoAnimFramesTime();
    tuning.usingPortalTotalTime = data->GetNomzoUsingPortalTotalTime();
    tuning.dyingFreezeTime = data->GetNomzoDyingFreezeTime();
    tuning.tunnelHintDisplayTimer = data->GetTunnelHintDisplayTimer();
    return tuning;
}

bool NomzoRound::LoadRoundDataFromRMS() {
    // The installed flag alone decides here, whatever the fixture's fields hold: a test round is
    // never a resumed one.
    if (FixtureInstalled()) return false;
    return round_access::LoadRoundDataFromRMS();
}

bool NomzoRound::IsTutorialStage() {
    if (FixtureInstalled()) return false;
    return round_access::IsTutorialStage();
}

void NomzoRound::SetFixtureForTests(const Fixture& fixture) {
    // Copies the pointers, not what they point to: the test keeps ownership and must keep the
    // objects alive until ResetForTests.
    TestFixture() = fixture;
    FixtureInstalled() = true;
}

void NomzoRound::ResetForTests() {
    TestFixture() = Fixture{};
    FixtureInstalled() = false;
}

}  // namespace nomzo
