#pragma once
// What Nomzo reads of the live round: its maze, managers, skin and tuning,
// in one place. In a round everything comes from the round object and its
// gameplay data; unit tests install a fixture maze and tuning instead.
#include <optional>

namespace nomzo {

struct GameplayGlobalsData;
class GhostsManager;
class InteractiveManager;
class Nomzo;
struct NomzoSkinData;
class SpecificAudioManager;
class StageMaze;

// The tuning values the character reads, as the round's data gives them.
struct NomzoTuning {
    float corneringOffsetFromCenter = 0.5f;
    float tunnelLength = 2.0f;
    float nomzoSpeedNormal = 1.0f;
    float nomzoSpeedEnergized = 1.0f;
    float negativeDelaySpeedNormalMultiplicator = 1.0f;
    float negativeDelaySpeedEnergizedMultiplicator = 1.0f;
    float speedBumpSpeedMultiplier = 1.0f;
    float speedHighSpeedMultiplier = 1.0f;
    float animFramesTime = 0.5f;
    float usingPortalTotalTime = 1.0f;
    float dyingFreezeTime = 1.0f;
    float tunnelHintDisplayTimer = 0.0f;
};

class RoundRules;

class NomzoRound {
public:
    NomzoRound() = delete;

    static StageMaze* Maze();
    // The round's character; null without one.
    static Nomzo* Character();
    static RoundRules* Level();
    static GhostsManager* Ghosts();
    static InteractiveManager* Objects();
    // Null where a round runs without sound (tests, tools).
    static SpecificAudioManager* Audio();
    // The round's skin; null without one.
    static const NomzoSkinData* Skin();
    // The gameplay globals; a default record when the registry has none.
    static const GameplayGlobalsData& Globals();
    static NomzoTuning Tuning();
    // Whether the round is being resumed from the gameplay save.
    static bool LoadRoundDataFromRMS();
    static bool IsTutorialStage();

    // A fixture in place of the round: the maze, the tuning, the skin and
    // the globals to use; any left null falls back to the round's own.
    struct Fixture {
        StageMaze* maze = nullptr;
        Nomzo* nomzo = nullptr;
        std::optional<NomzoTuning> tuning;
        const NomzoSkinData* skin = nullptr;
        const GameplayGlobalsData* globals = nullptr;
    };
    static void SetFixtureForTests(const Fixture& fixture);
    static void ResetForTests();
};

}  // namespace nomzo
