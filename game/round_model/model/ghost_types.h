#pragma once
// Identities and small enumerations the ghosts share with the rest of the
// round: which ghost, what stunned it, the phase of a teleport passage, and
// the phases of the themed characters' holds that a ghost's record keeps.
//
// `NULL` is a macro in C++, so the "none" value of an enumeration is spelled
// NULL_ throughout the game.
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EGhostID, int, NULL_ = -1, DRAVO = 0, SOLLO = 1, KEMMO = 2, CORLET = 3, EGhostIDMAX = 4);

// What stunned a maze object or a ghost.
KILN_ENUM(EStunnedBy, int, NONE = 0, HAT_ZEUS = 1, QUILLO_QUIZZET = 2, UNDEFINED = 1024);

// The phase of a passage through a portal (Nomzo) or a vortex (a ghost).
KILN_ENUM(ETeleportState, int, NONE = 0, ENTER = 1, EXIT = 2, DONE = 3);

// The ghost's state: its look, what touching Nomzo does, its speed and how
// it ends. Ghost::EState is this type.
KILN_ENUM(EGhostState, int, NORMAL = 0, FRIGHTENED = 1, FRIGHTENED_PARROT = 2, FRIGHTENED_FIRE = 3,
          FRIGHTENED_FIRE_KILL = 4, FRIGHTENED_KILLED_BY_SPELL = 5,
          FRIGHTENED_KILLED_BY_LIGHTNING = 6, FRIGHTENED_KILLED_BY_MINE = 7, FRIGHTENED_NIVRA = 8,
          FRIGHTENED_GORVIK = 9, FRIGHTENED_KRILLO_KILL = 10, FRIGHTENED_SUCRA_KILL = 11,
          FRIGHTENED_TALU_WAVE_KILL = 12, FRIGHTENED_KRAG_SHARK_KILL = 13,
          FRIGHTENED_FANYA_KILL = 14, FRIGHTENED_RENZI_KILL = 15, FRIGHTENED_TRESSA = 16,
          FRIGHTENED_LIREL = 17, FRIGHTENED_MORLO = 18, FRIGHTENED_ORLENA = 19,
          FRIGHTENED_ORLENA_LAMP = 20, FRIGHTENED_MIRRU = 21, FRIGHTENED_MIRRU_BURSTING = 22,
          PETRIFIED_SELKA = 23, DEAD = 24);

// Ghost::EFrightenedColor: the blink colour of a frightened ghost.
KILN_ENUM(EGhostFrightenedColor, int, BLUE = 0, WHITE = 1);

// Ghost::EGhostDirection: which way the ghost's sprites face.
KILN_ENUM(EGhostSpriteDirection, int, GHOST_DOWN = 0, GHOST_LEFT = 1, GHOST_RIGHT = 2,
          GHOST_UP = 3);

// Ghost::EMovingStateTypes: the movement state, also the index of the
// ghost's four movement state objects.
KILN_ENUM(EGhostMovingStateTypes, int, NULL_ = -1, IN_MAZE = 0, WAIT_IN_NEST = 1, EXIT_NEST = 2,
          ENTER_NEST = 3, MAX = 4);

// The kinds of sprite and animator effects attached to a ghost.
KILN_ENUM(EGhostEffectType, int, GOAL_EAT = 0, GOAL_NOT_EAT = 1, HIGHLIGHT = 2, FREEZE = 3,
          DANCE = 4);

// The phases of the themed characters' holds on a ghost, as the ghost's
// record stores them. The characters themselves live with the themed sets;
// the ghost only needs to know the values.
struct IvoraCharm {
    KILN_NESTED_ENUM(EIvoraCharmState, int, NULL_ = 0, MUSICAL_NOTE = 1, BIRDS_INTRO = 2,
                     BIRDS_FLY_RIGHT = 3, BIRDS_FLY_LEFT = 4, BIRDS_OUTRO = 5);
};

struct BerritBook {
    KILN_NESTED_ENUM(EReadingState, int, NONE = 0, READING_WITH_EYES = 1, READING_WITHOUT_EYES = 2);
};

struct MirruBubble {
    KILN_NESTED_ENUM(EMirruBubbleInteractionType, int, ENGULF = 0, BURST_START = 1, BURST = 2,
                     EAT = 3);
};

struct NivraFreeze {
    KILN_NESTED_ENUM(ENivraFreezeState, int, GHOST_FREEZE = 0, GHOST_FROZEN_LOOPED = 1,
                     GHOST_FROZEN_TREMBLE = 2, GHOST_MELT = 3);
};

struct TressaStun {
    KILN_NESTED_ENUM(ETressaStunState, int, STUN_VFX_INTRO = 0, STUN_VFX_LOOP = 1);
};

struct FanyaCrosshair {
    KILN_NESTED_ENUM(EFanyaCrosshairState, int, CROSSHAIR_PENDING = 0, CROSSHAIR_INTRO = 1,
                     CROSSHAIR_IDLE = 2);
};

struct OrlenaGhostEffect {
    KILN_NESTED_ENUM(EOrlenaGhostEffectState, int, IDLE = 0, DRAVO_COMES_IN_RIGHT = 1,
                     DRAVO_COMES_IN_LEFT = 2, SOLLO_COMES_IN_RIGHT = 3, SOLLO_COMES_IN_LEFT = 4,
                     KEMMO_COMES_IN_RIGHT = 5, KEMMO_COMES_IN_LEFT = 6, CORLET_COMES_IN_RIGHT = 7,
                     CORLET_COMES_IN_LEFT = 8);
};

struct MorloGlitchEffect {
    KILN_NESTED_ENUM(EMorloGlitchEffectState, int, VFX_LEFT = 0, VFX_RIGHT = 1, VFX_UP = 2,
                     VFX_DOWN = 3);
};

}  // namespace nomzo
