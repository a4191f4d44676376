/*
 * Registers Bruto as a component and answers WallWalker's questions about him: speed and cooldown
 * come from the themed globals on each call, and the sound is skipped without an audio manager.
 */
#include "game/themed/bruto.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/round_model/data/gameplay_globals_themed_data.h"
#include "game/themed/themed_family.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Bruto, InteractiveObject) {}

float BrutoTraits::Speed() {
    return themed::Globals().m_fQuilloBrutoSpeed;
}

float BrutoTraits::Cooldown() {
    return themed::Globals().m_fQuilloBrutoCooldown;
}

void BrutoTraits::PlaySound() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) audio->OnBrutoBreak();
}

}  // namespace nomzo
