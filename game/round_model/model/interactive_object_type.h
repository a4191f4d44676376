#pragma once
// Every kind of maze content other than Nomzo and the ghosts. The kind is
// what the maze data lists on a tile, what the manager makes a template copy
// for, and what a saved object is made again from; it is stored as its number
// in records and maze data, so the numbers never change.
//
// "None" is NULL_, since NULL is taken by the C library; the name is written
// NULL_ throughout the game. 0 to 65 are the generic kinds; 500 to 831 the themed characters and
// their companions, in blocks of ten from 520 (the character at the base, its companions above it;
// the Krillo, Sucra and Hubbo blocks have their trigger at the base).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "kiln/services/enum.h"

namespace nomzo {

// clang-format off
KILN_ENUM(EInteractiveObjectType, std::int32_t,
    NULL_ = -1,
    PELLET = 0,
    POWER_PELLET = 1,
    FRUIT = 2,
    BONUS_FRUIT_PELLET = 3,
    GHOST_MOVE__ON_A_SPEED_SLOW_TILE = 4,
    GHOST_MOVE__NO_TURN_STRAIGHT = 5,
    FAT_PELLET = 6,
    FAST_PELLET = 7,
    GHOST_MOVE__ON_A_SPEED_UP_TILE = 8,
    GHOST_MOVE__NO_TURN__RIGHT = 9,
    GHOST_MOVE__NO_TURN__LEFT = 10,
    GHOST_MOVE__NO_TURN__UP = 11,
    GHOST_MOVE__NO_TURN__DOWN = 12,
    NEST_DOOR = 13,
    INTERACTIVE_SCORE_GHOST = 14,
    INTERACTIVE_SCORE_FRUIT = 15,
    INTERACTIVE_SCORE_BONUS_FRUIT = 16,
    MOVING_FRUIT = 17,
    MOVING_BAD_FRUIT = 18,
    INTERACTIVE_SCORE_MOVING_FRUIT = 19,
    INTERACTIVE_SCORE_MOVING_BAD_FRUIT = 20,
    HIDING_PLACE = 21,
    HAT_PIRATE__PARROT = 22,
    FIRE__STATIC_BLUE_GHOSTS = 23,
    FIRE__STATIC_BLUE_GHOSTS_ON_OFF = 24,
    FIRE__STATIC_KILL_GHOSTS_ON_OFF = 25,
    FIRE__MOVING_BLUE_GHOSTS = 26,
    HAT_MAGICIAN__SPELL = 27,
    SPEED_BUMP = 28,
    SPEED_HIGH = 29,
    PORTAL_1 = 30,
    PORTAL_2 = 31,
    PORTAL_3 = 32,
    DROP_REWARD__DIAMOND = 33,
    DROP_REWARD__SAGA_STAMINA = 34,
    DROP_REWARD__TOURNAMENT_STAMINA = 35,
    DROP_REWARD__MAGIC_DUST_PIRATE = 36,
    DROP_REWARD__MAGIC_DUST_ZEUS = 37,
    DROP_REWARD__MAGIC_DUST_MAGICIAN = 38,
    DROP_REWARD__MAGIC_DUST_ALIEN = 39,
    DROP_REWARD__QUARTERS = 40,
    DROP_REWARD__INGAME_LIFE = 41,
    UNLOCK_HAT_TRIGGER = 42,
    UNLOCK_HAT_PIRATE = 43,
    UNLOCK_HAT_ZEUS = 44,
    UNLOCK_HAT_MAGICIAN = 45,
    UNLOCK_HAT_ALIEN = 46,
    HAT_ALIEN__MINE = 47,
    VORTEX = 48,
    TIMER = 49,
    TXT_TUTORIAL_EAT_ALL = 50,
    TUNNELS_HIGHLIGHT_UP = 51,
    TUNNELS_HIGHLIGHT_DOWN = 52,
    TUNNELS_HIGHLIGHT_LEFT = 53,
    TUNNELS_HIGHLIGHT_RIGHT = 54,
    TUNNELS_DISPLAY_TRIGGER = 55,
    FIRE_DRAGON_UP_ON_OFF = 56,
    FIRE_DRAGON_DOWN_ON_OFF = 57,
    FIRE_DRAGON_LEFT_ON_OFF = 58,
    FIRE_DRAGON_RIGHT_ON_OFF = 59,
    FIRE_DRAGON_BREATH_ON_OFF = 60,
    BONUS_TIME = 61,
    GOLDENFISH = 62,
    VOLTRIK_CAN = 63,
    VOLTRIK_LIGHTNING = 64,
    VOLTRIK_CAN_FAKE_FOR_DEMO = 65,
    QUILLO_WALL_FIXED = 500,
    QUILLO_WALL_DESTROYED = 505,
    QUILLO_BRUTO = 510,
    QUILLO_JOMO = 515,
    QUILLO_GLIMRA = 520,
    QUILLO_GLIMRA_VORTEX = 521,
    QUILLO_GORVIK = 530,
    QUILLO_GORVIK_TARGET = 531,
    QUILLO_KRILLO_TRIGGER = 540,
    QUILLO_KRILLO = 541,
    QUILLO_SUCRA_TRIGGER = 550,
    QUILLO_SUCRA = 551,
    QUILLO_HUBBO_TRIGGER = 560,
    QUILLO_HUBBO = 561,
    QUILLO_SKARN = 570,
    QUILLO_SKARN_GEM = 571,
    QUILLO_IVORA = 580,
    QUILLO_IVORA_CHARM = 581,
    QUILLO_NIVRA = 590,
    QUILLO_NIVRA_FREEZE = 591,
    QUILLO_LUNETTA = 600,
    QUILLO_LUNETTA_CHARM = 601,
    QUILLO_LUNETTA_SHOE = 602,
    QUILLO_LUNETTA_CLOCK = 603,
    QUILLO_FANYA = 610,
    QUILLO_FANYA_TARGET = 611,
    QUILLO_FANYA_CROSSHAIR = 612,
    QUILLO_FANYA_ARROW = 613,
    QUILLO_RENZI = 620,
    QUILLO_RENZI_FIREWORK = 621,
    QUILLO_TRESSA = 630,
    QUILLO_TRESSA_STUN = 631,
    QUILLO_CAT = 640,
    QUILLO_CAT_MILKSHAKE = 641,
    QUILLO_BUNNY = 650,
    QUILLO_BUNNY_PANCAKE = 651,
    QUILLO_KRAG_W2 = 660,
    QUILLO_KRAG_MANHOLE = 661,
    QUILLO_MORLO = 670,
    QUILLO_MORLO_GLITCH = 671,
    QUILLO_MORLO_EFFECT = 672,
    QUILLO_QUIZZET = 680,
    QUILLO_NOMZO = 690,
    QUILLO_TALU = 700,
    QUILLO_TALU_TRIGGER = 701,
    QUILLO_TALU_WAVE = 702,
    QUILLO_LIREL = 710,
    QUILLO_LIREL_FROG = 711,
    QUILLO_YELVI = 720,
    QUILLO_YELVI_CHARM = 721,
    QUILLO_MIRRU = 760,
    QUILLO_MIRRU_BUBBLE = 761,
    QUILLO_BERRIT = 770,
    QUILLO_BERRIT_BOOK = 771,
    QUILLO_ORLENA = 780,
    QUILLO_ORLENA_LAMP = 781,
    QUILLO_ORLENA_GHOST_EFFECT = 782,
    QUILLO_SELKA = 820,
    QUILLO_SELKA_FAIRY = 821,
    QUILLO_SELKA_FAIRY_PROJECTILE = 822,
    QUILLO_SELKA_PETRIFIED_GHOST = 823,
    QUILLO_WIYANA = 830,
    QUILLO_WIYANA_LEAF = 831);
// clang-format on

// A named set of kinds. The sets below are the vocabulary the manager, the
// movement code and the tile predicates share, so a rule keyed on "the
// pellets" or "what a round end removes" is written once.
template <std::size_t N>
class KindSet {
public:
    template <typename... K>
    constexpr explicit KindSet(K... kinds) : kinds_{kinds...} {}
    constexpr bool Contains(EInteractiveObjectType kind) const {
        return std::find(kinds_.begin(), kinds_.end(), kind) != kinds_.end();
    }
    constexpr std::span<const EInteractiveObjectType> Kinds() const { return kinds_; }

private:
    std::array<EInteractiveObjectType, N> kinds_;
};
template <typename... K>
KindSet(K...) -> KindSet<sizeof...(K)>;

namespace kinds {

using enum EInteractiveObjectType;

// Counted toward the pellets a round is won by.
inline constexpr KindSet kPelletLike{PELLET,          POWER_PELLET,        BONUS_FRUIT_PELLET,
                                     FAT_PELLET,      FAST_PELLET,         UNLOCK_HAT_PIRATE,
                                     UNLOCK_HAT_ZEUS, UNLOCK_HAT_MAGICIAN, UNLOCK_HAT_ALIEN};

// The four pellet classes (what the eating sound loops on).
inline constexpr KindSet kPellets{PELLET, POWER_PELLET, FAT_PELLET, FAST_PELLET};

// What Nomzo may eat only while it is visible, moving or waiting and free of
// the bad-fruit and glitch effects.
inline constexpr KindSet kEdibleByNomzo{PELLET,
                                        POWER_PELLET,
                                        FRUIT,
                                        BONUS_FRUIT_PELLET,
                                        FAT_PELLET,
                                        FAST_PELLET,
                                        MOVING_FRUIT,
                                        MOVING_BAD_FRUIT,
                                        GOLDENFISH,
                                        QUILLO_SKARN_GEM,
                                        QUILLO_LUNETTA_SHOE,
                                        QUILLO_CAT_MILKSHAKE,
                                        QUILLO_BUNNY_PANCAKE};

// Fruit kinds whose life timer stops while the zeus-hat stun holds them.
inline constexpr KindSet kStunPausesLifeTime{FRUIT, MOVING_FRUIT, GOLDENFISH};

// What a lost life and a round's end do to a kind: hidden (once Nomzo's
// death freeze ran out, or at the round's end), reset (when the round
// restarts after a lost life), removed (at once, at the death and at the
// round's end). Kinds not listed are left alone.
struct RoundEndRule {
    EInteractiveObjectType kind;
    bool hidden;
    bool reset;
    bool removed;
};
// clang-format off
inline constexpr RoundEndRule kRoundEndRules[] = {
    {FRUIT, false, false, true},
    {MOVING_FRUIT, false, false, true},
    {MOVING_BAD_FRUIT, false, false, true},
    {HAT_PIRATE__PARROT, false, false, true},
    {FIRE__STATIC_BLUE_GHOSTS, true, true, false},
    {FIRE__STATIC_BLUE_GHOSTS_ON_OFF, true, true, false},
    {FIRE__STATIC_KILL_GHOSTS_ON_OFF, true, true, false},
    {FIRE__MOVING_BLUE_GHOSTS, true, true, false},
    {HAT_MAGICIAN__SPELL, false, false, true},
    {HAT_ALIEN__MINE, false, false, true},
    {FIRE_DRAGON_UP_ON_OFF, true, true, false},
    {FIRE_DRAGON_DOWN_ON_OFF, true, true, false},
    {FIRE_DRAGON_LEFT_ON_OFF, true, true, false},
    {FIRE_DRAGON_RIGHT_ON_OFF, true, true, false},
    {FIRE_DRAGON_BREATH_ON_OFF, true, true, false},
    {GOLDENFISH, false, false, true},
    {VOLTRIK_CAN, false, false, true},
    {QUILLO_WALL_FIXED, true, true, false},
    {QUILLO_WALL_DESTROYED, true, true, false},
    {QUILLO_BRUTO, true, true, false},
    {QUILLO_JOMO, true, true, false},
    {QUILLO_GLIMRA, true, true, false},
    {QUILLO_GLIMRA_VORTEX, false, false, true},
    {QUILLO_GORVIK, true, true, false},
    {QUILLO_GORVIK_TARGET, true, false, false},
    {QUILLO_KRILLO_TRIGGER, true, true, false},
    {QUILLO_KRILLO, true, false, true},
    {QUILLO_SUCRA, true, true, false},
    {QUILLO_HUBBO, true, true, false},
    {QUILLO_SKARN, true, true, false},
    {QUILLO_SKARN_GEM, false, false, true},
    {QUILLO_IVORA, true, true, false},
    {QUILLO_IVORA_CHARM, true, false, false},
    {QUILLO_NIVRA, true, true, false},
    {QUILLO_LUNETTA, true, true, false},
    {QUILLO_LUNETTA_SHOE, true, false, true},
    {QUILLO_LUNETTA_CLOCK, true, false, true},
    {QUILLO_FANYA, true, true, false},
    {QUILLO_FANYA_TARGET, true, false, true},
    {QUILLO_FANYA_ARROW, true, false, true},
    {QUILLO_RENZI, true, true, false},
    {QUILLO_RENZI_FIREWORK, true, false, true},
    {QUILLO_TRESSA, true, true, false},
    {QUILLO_CAT, true, true, false},
    {QUILLO_CAT_MILKSHAKE, false, false, true},
    {QUILLO_BUNNY, true, true, false},
    {QUILLO_BUNNY_PANCAKE, false, false, true},
    {QUILLO_KRAG_W2, true, true, false},
    {QUILLO_KRAG_MANHOLE, true, false, true},
    {QUILLO_MORLO, true, true, false},
    {QUILLO_MORLO_GLITCH, true, false, true},
    {QUILLO_QUIZZET, true, true, false},
    {QUILLO_NOMZO, false, true, false},
    {QUILLO_TALU, true, true, false},
    {QUILLO_TALU_WAVE, true, false, true},
    {QUILLO_LIREL, true, true, false},
    {QUILLO_LIREL_FROG, true, true, false},
    {QUILLO_YELVI, true, true, false},
    {QUILLO_MIRRU, true, true, false},
    {QUILLO_MIRRU_BUBBLE, false, false, true},
    {QUILLO_BERRIT, true, true, false},
    {QUILLO_BERRIT_BOOK, false, false, true},
    {QUILLO_ORLENA, true, true, false},
    {QUILLO_ORLENA_LAMP, true, false, true},
    {QUILLO_SELKA, true, true, false},
    {QUILLO_SELKA_FAIRY, false, true, true},
    {QUILLO_SELKA_FAIRY_PROJECTILE, false, false, true},
    {QUILLO_SELKA_PETRIFIED_GHOST, false, false, true},
    {QUILLO_WIYANA, true, true, false},
    {QUILLO_WIYANA_LEAF, false, false, true},
};
// clang-format on

constexpr const RoundEndRule* FindRoundEndRule(EInteractiveObjectType kind) {
    for (const RoundEndRule& rule : kRoundEndRules) {
        if (rule.kind == kind) return &rule;
    }
    return nullptr;
}
constexpr bool IsHiddenAtDeathOrRoundEnd(EInteractiveObjectType kind) {
    const RoundEndRule* rule = FindRoundEndRule(kind);
    return rule && rule->hidden;
}
constexpr bool IsResetAfterDeath(EInteractiveObjectType kind) {
    const RoundEndRule* rule = FindRoundEndRule(kind);
    return rule && rule->reset;
}
constexpr bool IsRemovedAtDeathOrRoundEnd(EInteractiveObjectType kind) {
    const RoundEndRule* rule = FindRoundEndRule(kind);
    return rule && rule->removed;
}

// One-way markers: a tile holding one may not be entered moving that way.
inline constexpr KindSet kOneWayMarkers{GHOST_MOVE__NO_TURN__RIGHT, GHOST_MOVE__NO_TURN__LEFT,
                                        GHOST_MOVE__NO_TURN__UP, GHOST_MOVE__NO_TURN__DOWN};

// Markers that only steer movement and never stand for an object.
inline constexpr KindSet kMovementMarkers{
    GHOST_MOVE__ON_A_SPEED_SLOW_TILE, GHOST_MOVE__NO_TURN_STRAIGHT, GHOST_MOVE__ON_A_SPEED_UP_TILE,
    GHOST_MOVE__NO_TURN__RIGHT,       GHOST_MOVE__NO_TURN__LEFT,    GHOST_MOVE__NO_TURN__UP,
    GHOST_MOVE__NO_TURN__DOWN,        TUNNELS_DISPLAY_TRIGGER,      UNLOCK_HAT_TRIGGER};

// Tiles a spawning object keeps away from: the nest, hiding places, speed
// tiles, portals, vortices and anything that already stands there for good.
inline constexpr KindSet kSpawnExclusions{
    NEST_DOOR, HIDING_PLACE, SPEED_BUMP, SPEED_HIGH,        PORTAL_1,
    PORTAL_2,  PORTAL_3,     VORTEX,     QUILLO_WALL_FIXED, QUILLO_WALL_DESTROYED};

// Floating scores.
inline constexpr KindSet kScores{INTERACTIVE_SCORE_GHOST, INTERACTIVE_SCORE_FRUIT,
                                 INTERACTIVE_SCORE_BONUS_FRUIT, INTERACTIVE_SCORE_MOVING_FRUIT,
                                 INTERACTIVE_SCORE_MOVING_BAD_FRUIT};

// Reward drops.
inline constexpr KindSet kDropRewards{
    DROP_REWARD__DIAMOND,           DROP_REWARD__SAGA_STAMINA,    DROP_REWARD__TOURNAMENT_STAMINA,
    DROP_REWARD__MAGIC_DUST_PIRATE, DROP_REWARD__MAGIC_DUST_ZEUS, DROP_REWARD__MAGIC_DUST_MAGICIAN,
    DROP_REWARD__MAGIC_DUST_ALIEN,  DROP_REWARD__QUARTERS,        DROP_REWARD__INGAME_LIFE};

// Tiles that hold portals (the tile entry reacts to them whatever their flags).
inline constexpr KindSet kPortals{PORTAL_1, PORTAL_2, PORTAL_3, QUILLO_GLIMRA_VORTEX};

}  // namespace kinds

// The kind's name as the enumeration writes it ("PORTAL_1"); "NULL" for none
// and empty for a number that names no kind.
std::string_view InteractiveObjectTypeName(EInteractiveObjectType kind);

}  // namespace nomzo
