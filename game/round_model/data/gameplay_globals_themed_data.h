/*
 * Gives the round one flat block of tuning numbers, flags and colours, with no methods and no
 * checks of its own. Nearly all members start at zero, false or empty, so a value that no data
 * sets reads as zero and not as garbage. The record list after the struct names the same members
 * again in the order of their declaration, and the two are edited together. The types carry no
 * units: a float may be a time, a speed or a distance, and a whole number a count or a score, so
 * the code that reads a value settles its meaning.
 */
#pragma once
// The themed characters' tuning: the first part of the gameplay globals
// (GameplayGlobalsData in gameplay_globals_data.h derives from it), in a
// header of its own so that a character reads its values without the rest
// of the round's tuning. Editor data, never written by the game.
#include <cstdint>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/data/math_json.h"
#include "kiln/data/record.h"

namespace nomzo {

// A plain aggregate: a default-built one is complete, which matters because the globals derived
// from it are also built on the spot as fallback values, for example for the blink times in
// StageMaze when there is no data manager. One member is a vector, so copying the struct may
// allocate; prefer to pass it by const reference.
struct GameplayGlobalsThemedData {
    // 0 is both the default and a value the data may hold, so a reader cannot tell a speed that
    // was never set from one set to 0 on purpose. The same goes for the other numbers below.
    float m_fQuilloNivraSpeed = 0.0f;
    // A whole number, while the other cooldowns in this struct are floats: it cannot hold 2.5, and
    // mixing it with a float timer converts it first.
    std::int32_t m_nQuilloNivraExplosionCooldown = 0;
    // Whole as well, in contrast to m_fQuilloRenziFireworkRadius, which is a float; code that
    // serves both has to convert.
    std::int32_t m_nQuilloNivraExplosionRadius = 0;
    float m_fQuilloNivraFreezeDuration = 0.0f;
    std::int32_t m_nQuilloNivraGhostPoints = 0;
    // Start and end are two separate values, and nothing in the struct orders them. With a start
    // of 0.4 and an end of 0.2, a test such as start <= t && t < end is true for no t, so the data
    // has to keep the end above the start. The other start and end pairs below follow the same
    // rule.
    float m_fQuilloNivraFreezeTimingStart = 0.0f;
    float m_fQuilloNivraFreezeTimingEnd = 0.0f;
    float m_fQuilloNivraChaseRange = 0.0f;
    // This member and the next are named for walls and not for a character, so a search for the
    // common Quillo prefix misses them.
    float m_fWallFixBecomesBlockerTiming = 0.0f;
    float m_fWallBrakeBecomesWalkableTiming = 0.0f;
    float m_fQuilloBrutoSpeed = 0.0f;
    float m_fQuilloBrutoCooldown = 0.0f;
    float m_fQuilloJomoSpeed = 0.0f;
    float m_fQuilloJomoCooldown = 0.0f;
    // Despite the b in their prefix, this member and the next are 32-bit numbers and not flags: 30
    // stays 30, where a bool would turn it into 1. The prefix is part of the name the record list
    // uses, so a rename has to be made in both places.
    std::int32_t m_bQuilloKrilloSpawnPelletCountFirst = 0;
    std::int32_t m_bQuilloKrilloSpawnPelletCount = 0;
    // At the default of 0 a test of the form count < maximum passes for no count at all, so a
    // limit has to come from the data before it lets anything through.
    std::int32_t m_nQuilloKrilloMaxCount = 0;
    float m_fQuilloKrilloGhostMoveSpeed = 0.0f;
    float m_fQuilloKrilloBugMoveSpeed = 0.0f;
    std::int32_t m_nQuilloKrilloBugPoints = 0;
    std::int32_t m_nQuilloKrilloGhostPoints = 0;
    std::int32_t m_nQuilloGorvikChargePelletCount = 0;
    std::int32_t m_nQuilloGorvikMaxCharges = 0;
    // Two full speeds and not a speed with a factor: raising this one leaves the chargeless one
    // where it was, so both are tuned by hand.
    float m_fQuilloGorvikSpeedNormal = 0.0f;
    float m_fQuilloGorvikSpeedChargeless = 0.0f;
    // Ranges come in both kinds in this struct: whole numbers here, floats for the chase ranges
    // such as m_fQuilloNivraChaseRange. Comparing this one with a float distance converts it.
    std::int32_t m_nQuilloGorvikScareRange = 0;
    std::int32_t m_nQuilloGorvikShotRange = 0;
    float m_fQuilloGorvikShotBlueTime = 0.0f;
    float m_fQuilloGorvikCooldown = 0.0f;
    std::int32_t m_nQuilloGorvikGhostPoints = 0;
    float m_fQuilloGorvikShotTiming = 0.0f;
    float m_fQuilloGlimraSpeed = 0.0f;
    float m_fQuilloGlimraTeleportCooldown = 0.0f;
    float m_fQuilloGlimraVortexLiveTime = 0.0f;
    float m_fQuilloGlimraVortexBlinkingTime = 0.0f;
    // Lower and upper bound are kept exactly as given. Equal bounds leave a single possible value;
    // a standard uniform distribution requires the lower one not to exceed the upper one.
    float m_fQuilloGlimraGlitchMinCooldown = 0.0f;
    float m_fQuilloGlimraGlitchMaxCooldown = 0.0f;
    std::int32_t m_nQuilloSkarnSpawnPelletCount = 0;
    // The same trio of duration, blinking duration and blue time returns for the pancake and the
    // milkshake below. Each has its own numbers, so a change here leaves the other two alone, and
    // the data does not say whether the blinking lies inside the duration or follows it.
    float m_fQuilloSkarnGemDuration = 0.0f;
    float m_fQuilloSkarnGemBlinkingDuration = 0.0f;
    float m_fQuilloSkarnGemEffectBlueTime = 0.0f;
    float m_fQuilloHubboFlyCooldown = 0.0f;
    float m_fQuilloHubboFlyingSpeed = 0.0f;
    // Signed, so the data can hold a negative value; a test such as distance >= minimum then
    // passes for every distance from zero up.
    std::int32_t m_nQuilloHubboMinDistanceToCharactersOnLanding = 0;
    std::int32_t m_nQuilloHubboIdleAnimPelletCount = 0;
    float m_fQuilloLunettaMovementSpeed = 0.0f;
    std::int32_t m_nQuilloLunettaPelletCount = 0;
    std::int32_t m_nQuilloLunettaShoePoints = 0;
    float m_fQuilloLunettaPrincessTime = 0.0f;
    float m_fQuilloLunettaGhostCharmSpeed = 0.0f;
    float m_fQuilloSucraMovementSpeed = 0.0f;
    std::int32_t m_nQuilloSucraWaypointsIgnored = 0;
    float m_fQuilloTressaSpeed = 0.0f;
    float m_fQuilloTressaChaseRange = 0.0f;
    std::int32_t m_nQuilloTressaGhostPoints = 0;
    float m_fQuilloTressaSmackBlueTime = 0.0f;
    float m_fQuilloTressaSmackTiming = 0.0f;
    float m_fQuilloFanyaTargetSpawnCooldown = 0.0f;
    float m_fQuilloFanyaTargetDuration = 0.0f;
    float m_fQuilloFanyaSpeed = 0.0f;
    float m_fQuilloFanyaChaseSpeed = 0.0f;
    std::int32_t m_nQuilloFanyaShotRange = 0;
    float m_fQuilloFanyaArrowSpeed = 0.0f;
    float m_fQuilloFanyaShotTiming = 0.0f;
    float m_fQuilloRenziMovementSpeed = 0.0f;
    float m_fQuilloRenziFireworkCooldown = 0.0f;
    float m_fQuilloRenziFireworkExplosionTimer = 0.0f;
    float m_fQuilloRenziFireworkRadius = 0.0f;
    float m_fQuilloRenziExplosionTimingStart = 0.0f;
    float m_fQuilloRenziExplosionTimingEnd = 0.0f;
    float m_fQuilloRenziChaseRange = 0.0f;
    float m_fQuilloIvoraMovementSpeed = 0.0f;
    float m_fQuilloIvoraStartToSingCooldown = 0.0f;
    float m_fQuilloIvoraMusicalNoteTime = 0.0f;
    float m_fQuilloIvoraBirdsLiftOffTiming = 0.0f;
    float m_fQuilloIvoraGhostFlyingSpeed = 0.0f;
    // A real bool, as are the two Lirel flags further down, unlike the whole numbers with the same
    // prefix above.
    bool m_bQuilloMirrorNomzoDie = false;
    float m_fQuilloTaluMovementSpeed = 0.0f;
    float m_fQuilloTaluCooldown = 0.0f;
    std::int32_t m_nQuilloTaluMinTileDistance = 0;
    float m_fQuilloTaluWaveCollisionStart = 0.0f;
    // Kept as two scalars with the vertical one first, the reverse of the usual x, y order: take
    // care when filling a vector from them.
    float m_fQuilloTaluWaveVertNomzoOffset = 0.0f;
    float m_fQuilloTaluWaveHorrNomzoOffset = 0.0f;
    float m_fQuilloTaluWaveSpeed = 0.0f;
    float m_fQuilloTaluWaveDespawnCollisionTiming = 0.0f;
    float m_fQuilloTaluWaveDespawnCollisionEndTiming = 0.0f;
    float m_fQuilloBunnySpeed = 0.0f;
    float m_fQuilloBunnyCooldown = 0.0f;
    float m_fQuilloBunnyPancakeDuration = 0.0f;
    float m_fQuilloBunnyPancakeBlinkingDuration = 0.0f;
    float m_fQuilloBunnyPancakeEffectBlueTime = 0.0f;
    float m_fQuilloBunnyNomzoResizeTime = 0.0f;
    // As a factor, 1 keeps a size and 0 collapses it, so the default of 0 is no neutral value here
    // as it is for a delay or a bonus. The data has to set it before anything is scaled by it; the
    // cat's scale below is alike.
    float m_fQuilloBunnyNomzoMaxScale = 0.0f;
    float m_fQuilloCatSpeed = 0.0f;
    float m_fQuilloCatCooldown = 0.0f;
    float m_fQuilloCatMilkshakeDuration = 0.0f;
    float m_fQuilloCatMilkshakeBlinkingDuration = 0.0f;
    float m_fQuilloCatMilkshakeEffectBlueTime = 0.0f;
    float m_fQuilloCatNomzoResizeTime = 0.0f;
    float m_fQuilloCatNomzoMaxScale = 0.0f;
    float m_fQuilloQuizzetSpeed = 0.0f;
    float m_fQuilloQuizzetCooldown = 0.0f;
    // One of the two members whose default is neither zero nor empty: the first component is 0 and
    // the other three are 1.
    kiln::Color m_QuilloQuizzetGhostStrokeColor = {0.0f, 1.0f, 1.0f, 1.0f};
    float m_fQuilloQuizzetReadingDuration = 0.0f;
    // With the default of 0, code that divides by this value or subtracts it from a timer in a
    // loop has to test for more than 0 first, since subtracting 0 never ends the loop. The
    // blinking counterpart below needs the same care.
    float m_fQuilloQuizzetReadingEffectColorDT = 0.0f;
    // Empty by default and of any length. An index taken modulo the size divides by zero on an
    // empty list, so test for that first; with 3 colours, step 4 picks index 4 % 3 = 1.
    std::vector<kiln::Color> m_QuilloQuizzetReadingEffectColors;
    float m_fQuilloQuizzetReadingBlinkingDuration = 0.0f;
    float m_fQuilloQuizzetReadingBlinkingDT = 0.0f;
    kiln::Color m_QuilloQuizzetReadingBlinkingColor = kiln::Color::White();
    float m_fQuilloLirelMovementSpeed = 0.0f;
    float m_fQuilloLirelFrogMovementSpeed = 0.0f;
    float m_fQuilloLirelFrogDuration = 0.0f;
    std::int32_t m_nQuilloLirelFrogPoints = 0;
    // This flag and the next are independent, so all four combinations can come from the data.
    bool m_bQuilloLirelStopOnKiss = false;
    bool m_bQuilloLirelMultipleTransformations = false;
    float m_fQuilloLirelFrogDetransformShowGhostTiming = 0.0f;
    float m_fQuilloYelviMovementSpeed = 0.0f;
    float m_fQuilloYelviRange = 0.0f;
    float m_fQuilloYelviGhostCharmMovespeed = 0.0f;
    float m_fQuilloKragMovementSpeed = 0.0f;
    float m_fQuilloKragCooldown = 0.0f;
    float m_fQuilloKragDuration = 0.0f;
    float m_fQuilloKragManholeRevealTiming = 0.0f;
    float m_fQuilloKragSharkKillTiming = 0.0f;
    float m_fQuilloKragSmokeDelay = 0.0f;
    std::int32_t m_nQuilloKragNestRange = 0;
    std::int32_t m_nQuilloKragManholeSpacing = 0;
    float m_fQuilloMorloMovementSpeed = 0.0f;
    float m_fQuilloMorloGlitchCooldown = 0.0f;
    float m_fQuilloMorloGlitchDuration = 0.0f;
    // Whole bounds of a range, and whether the upper one counts is up to the reader: from 3 to 6,
    // an inclusive pick has four outcomes and a half-open one has three.
    std::int32_t m_nQuilloMorloGlitchMinTiles = 0;
    std::int32_t m_nQuilloMorloGlitchMaxTiles = 0;
    float m_fQuilloMorloNomzoGlitchDuration = 0.0f;
    float m_fQuilloMorloGhostGlitchDuration = 0.0f;
    std::int32_t m_nQuilloMorloGhostGlitchPoints = 0;
    // A float although the tile bounds above are whole, so it can hold a fraction such as 1.5.
    float m_fQuilloMorloGlitchDistanceFromMorlo = 0.0f;
    float m_fQuilloOrlenaSpeed = 0.0f;
    float m_fQuilloOrlenaChaseRange = 0.0f;
    // Stored apart from the cooldown that follows, so the first wait can differ from the later
    // ones. Wiyana and Berrit have a similar pair under the name CooldownOnStart.
    float m_fQuilloOrlenaLampInitialTimer = 0.0f;
    float m_fQuilloOrlenaLampCooldown = 0.0f;
    float m_fQuilloOrlenaLampShakeDuration = 0.0f;
    float m_fQuilloOrlenaLampBlueTime = 0.0f;
    std::int32_t m_nQuilloOrlenaGhostPoints = 0;
    std::int32_t m_nQuilloOrlenaLampPoints = 0;
    float m_fQuilloOrlenaGhostLampExitTiming = 0.0f;
    float m_fQuilloWiyanaSpeed = 0.0f;
    float m_fQuilloWiyanaChaseRange = 0.0f;
    float m_fQuilloWiyanaCooldownOnStart = 0.0f;
    float m_fQuilloWiyanaCooldown = 0.0f;
    float m_fQuilloWiyanaLeafDuration = 0.0f;
    float m_fQuilloMirruSpeed = 0.0f;
    float m_fQuilloMirruCooldown = 0.0f;
    float m_fQuilloMirruInitialTimer = 0.0f;
    float m_fQuilloMirruBubbleSpeed = 0.0f;
    float m_fQuilloMirruBubbleDuration = 0.0f;
    float m_fQuilloMirruBubbleBlinkTime = 0.0f;
    // This score and the next are separate numbers; nothing in the struct adds one to the other.
    std::int32_t m_nQuilloMirruBubblePoints = 0;
    std::int32_t m_nQuilloMirruBubbleWithGhostPoints = 0;
    float m_fQuilloMirruBubbleSpawnTiming = 0.0f;
    float m_fQuilloMirruBubbleBurstFreeGhostTime = 0.0f;
    float m_fQuilloBerritSpeed = 0.0f;
    float m_fQuilloBerritChaseRange = 0.0f;
    float m_fQuilloBerritCooldownOnStart = 0.0f;
    float m_fQuilloBerritCooldown = 0.0f;
    float m_fQuilloBerritBookDuration = 0.0f;
    float m_fQuilloBerritBookBlinkingDuration = 0.0f;
    float m_fQuilloBerritBookReadingDuration = 0.0f;
    std::int32_t m_nQuilloBerritBookPoints = 0;
    std::int32_t m_nQuilloBerritBookMaxCount = 0;
    float m_fQuilloSelkaSpeed = 0.0f;
    float m_fQuilloSelkaFairySpeed = 0.0f;
    float m_fQuilloSelkaCooldown = 0.0f;
    float m_fQuilloSelkaFairyCooldown = 0.0f;
    std::int32_t m_nQuilloSelkaFairyRange = 0;
    float m_fQuilloSelkaPetrificationDuration = 0.0f;
    float m_fQuilloSelkaPetrificationShakeDuration = 0.0f;
    // A member added after this one also needs its name at the end of the record list, before the
    // closing parenthesis.
    float m_fQuilloSelkaPetrificationWallTiming = 0.0f;
};
// Repeats every member of the struct once, in declaration order. The list is separate from the
// struct, so a member that is left out still compiles and simply is not part of the record.
KILN_RECORD(
    GameplayGlobalsThemedData, m_fQuilloNivraSpeed, m_nQuilloNivraExplosionCooldown,
    m_nQuilloNivraExplosionRadius, m_fQuilloNivraFreezeDuration, m_nQuilloNivraGhostPoints,
    m_fQuilloNivraFreezeTimingStart, m_fQuilloNivraFreezeTimingEnd, m_fQuilloNivraChaseRange,
    m_fWallFixBecomesBlockerTiming, m_fWallBrakeBecomesWalkableTiming, m_fQuilloBrutoSpeed,
    m_fQuilloBrutoCooldown, m_fQuilloJomoSpeed, m_fQuilloJomoCooldown,
    m_bQuilloKrilloSpawnPelletCountFirst, m_bQuilloKrilloSpawnPelletCount, m_nQuilloKrilloMaxCount,
    m_fQuilloKrilloGhostMoveSpeed, m_fQuilloKrilloBugMoveSpeed, m_nQuilloKrilloBugPoints,
    m_nQuilloKrilloGhostPoints, m_nQuilloGorvikChargePelletCount, m_nQuilloGorvikMaxCharges,
    m_fQuilloGorvikSpeedNormal, m_fQuilloGorvikSpeedChargeless, m_nQuilloGorvikScareRange,
    m_nQuilloGorvikShotRange, m_fQuilloGorvikShotBlueTime, m_fQuilloGorvikCooldown,
    m_nQuilloGorvikGhostPoints, m_fQuilloGorvikShotTiming, m_fQuilloGlimraSpeed,
    m_fQuilloGlimraTeleportCooldown, m_fQuilloGlimraVortexLiveTime,
    m_fQuilloGlimraVortexBlinkingTime, m_fQuilloGlimraGlitchMinCooldown,
    m_fQuilloGlimraGlitchMaxCooldown, m_nQuilloSkarnSpawnPelletCount, m_fQuilloSkarnGemDuration,
    m_fQuilloSkarnGemBlinkingDuration, m_fQuilloSkarnGemEffectBlueTime, m_fQuilloHubboFlyCooldown,
    m_fQuilloHubboFlyingSpeed, m_nQuilloHubboMinDistanceToCharactersOnLanding,
    m_nQuilloHubboIdleAnimPelletCount, m_fQuilloLunettaMovementSpeed, m_nQuilloLunettaPelletCount,
    m_nQuilloLunettaShoePoints, m_fQuilloLunettaPrincessTime, m_fQuilloLunettaGhostCharmSpeed,
    m_fQuilloSucraMovementSpeed, m_nQuilloSucraWaypointsIgnored, m_fQuilloTressaSpeed,
    m_fQuilloTressaChaseRange, m_nQuilloTressaGhostPoints, m_fQuilloTressaSmackBlueTime,
    m_fQuilloTressaSmackTiming, m_fQuilloFanyaTargetSpawnCooldown, m_fQuilloFanyaTargetDuration,
    m_fQuilloFanyaSpeed, m_fQuilloFanyaChaseSpeed, m_nQuilloFanyaShotRange,
    m_fQuilloFanyaArrowSpeed, m_fQuilloFanyaShotTiming, m_fQuilloRenziMovementSpeed,
    m_fQuilloRenziFireworkCooldown, m_fQuilloRenziFireworkExplosionTimer,
    m_fQuilloRenziFireworkRadius, m_fQuilloRenziExplosionTimingStart,
    m_fQuilloRenziExplosionTimingEnd, m_fQuilloRenziChaseRange, m_fQuilloIvoraMovementSpeed,
    m_fQuilloIvoraStartToSingCooldown, m_fQuilloIvoraMusicalNoteTime,
    m_fQuilloIvoraBirdsLiftOffTiming, m_fQuilloIvoraGhostFlyingSpeed, m_bQuilloMirrorNomzoDie,
    m_fQuilloTaluMovementSpeed, m_fQuilloTaluCooldown, m_nQuilloTaluMinTileDistance,
    m_fQuilloTaluWaveCollisionStart, m_fQuilloTaluWaveVertNomzoOffset,
    m_fQuilloTaluWaveHorrNomzoOffset, m_fQuilloTaluWaveSpeed,
    m_fQuilloTaluWaveDespawnCollisionTiming, m_fQuilloTaluWaveDespawnCollisionEndTiming,
    m_fQuilloBunnySpeed, m_fQuilloBunnyCooldown, m_fQuilloBunnyPancakeDuration,
    m_fQuilloBunnyPancakeBlinkingDuration, m_fQuilloBunnyPancakeEffectBlueTime,
    m_fQuilloBunnyNomzoResizeTime, m_fQuilloBunnyNomzoMaxScale, m_fQuilloCatSpeed,
    m_fQuilloCatCooldown, m_fQuilloCatMilkshakeDuration, m_fQuilloCatMilkshakeBlinkingDuration,
    m_fQuilloCatMilkshakeEffectBlueTime, m_fQuilloCatNomzoResizeTime, m_fQuilloCatNomzoMaxScale,
    m_fQuilloQuizzetSpeed, m_fQuilloQuizzetCooldown, m_QuilloQuizzetGhostStrokeColor,
    m_fQuilloQuizzetReadingDuration, m_fQuilloQuizzetReadingEffectColorDT,
    m_QuilloQuizzetReadingEffectColors, m_fQuilloQuizzetReadingBlinkingDuration,
    m_fQuilloQuizzetReadingBlinkingDT, m_QuilloQuizzetReadingBlinkingColor,
    m_fQuilloLirelMovementSpeed, m_fQuilloLirelFrogMovementSpeed, m_fQuilloLirelFrogDuration,
    m_nQuilloLirelFrogPoints, m_bQuilloLirelStopOnKiss, m_bQuilloLirelMultipleTransformations,
    m_fQuilloLirelFrogDetransformShowGhostTiming, m_fQuilloYelviMovementSpeed, m_fQuilloYelviRange,
    m_fQuilloYelviGhostCharmMovespeed, m_fQuilloKragMovementSpeed, m_fQuilloKragCooldown,
    m_fQuilloKragDuration, m_fQuilloKragManholeRevealTiming, m_fQuilloKragSharkKillTiming,
    m_fQuilloKragSmokeDelay, m_nQuilloKragNestRange, m_nQuilloKragManholeSpacing,
    m_fQuilloMorloMovementSpeed, m_fQuilloMorloGlitchCooldown, m_fQuilloMorloGlitchDuration,
    m_nQuilloMorloGlitchMinTiles, m_nQuilloMorloGlitchMaxTiles, m_fQuilloMorloNomzoGlitchDuration,
    m_fQuilloMorloGhostGlitchDuration, m_nQuilloMorloGhostGlitchPoints,
    m_fQuilloMorloGlitchDistanceFromMorlo, m_fQuilloOrlenaSpeed, m_fQuilloOrlenaChaseRange,
    m_fQuilloOrlenaLampInitialTimer, m_fQuilloOrlenaLampCooldown, m_fQuilloOrlenaLampShakeDuration,
    m_fQuilloOrlenaLampBlueTime, m_nQuilloOrlenaGhostPoints, m_nQuilloOrlenaLampPoints,
    m_fQuilloOrlenaGhostLampExitTiming, m_fQuilloWiyanaSpeed, m_fQuilloWiyanaChaseRange,
    m_fQuilloWiyanaCooldownOnStart, m_fQuilloWiyanaCooldown, m_fQuilloWiyanaLeafDuration,
    m_fQuilloMirruSpeed, m_fQuilloMirruCooldown, m_fQuilloMirruInitialTimer,
    m_fQuilloMirruBubbleSpeed, m_fQuilloMirruBubbleDuration, m_fQuilloMirruBubbleBlinkTime,
    m_nQuilloMirruBubblePoints, m_nQuilloMirruBubbleWithGhostPoints,
    m_fQuilloMirruBubbleSpawnTiming, m_fQuilloMirruBubbleBurstFreeGhostTime, m_fQuilloBerritSpeed,
    m_fQuilloBerritChaseRange, m_fQuilloBerritCooldownOnStart, m_fQuilloBerritCooldown,
    m_fQuilloBerritBookDuration, m_fQuilloBerritBookBlinkingDuration,
    m_fQuilloBerritBookReadingDuration, m_nQuilloBerritBookPoints, m_nQuilloBerritBookMaxCount,
    m_fQuilloSelkaSpeed, m_fQuilloSelkaFairySpeed, m_fQuilloSelkaCooldown,
    m_fQuilloSelkaFairyCooldown, m_nQuilloSelkaFairyRange, m_fQuilloSelkaPetrificationDuration,
    m_fQuilloSelkaPetrificationShakeDuration, m_fQuilloSelkaPetrificationWallTiming)

}  // namespace nomzo
