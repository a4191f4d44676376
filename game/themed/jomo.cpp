/*
 * Supplies the shared wall walker with Jomo's speed, cooldown and sound; the numbers are read from
 * the themed globals at each call and nothing is cached here.
 */
#include "game/themed/jomo.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/themed/themed_family.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Jomo, InteractiveObject) {}

float JomoTraits::Speed() {
    return themed::Globals().m_fQuilloJomoSpeed;
}

float JomoTraits::Cooldown() {
    return themed::Globals().m_fQuilloJomoCooldown;
}

void JomoTraits::PlaySound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnJomoFix();
}

}  // namespace nomzo
