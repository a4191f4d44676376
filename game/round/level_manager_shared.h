#pragma once
// What the three files of LevelManager (level_manager.cpp, _pickups.cpp and
// _round_end.cpp) share: the round record, the sound and Nomzo's state
// test. Only those files include it.
#include <algorithm>
#include <initializer_list>

#include "game/actors/nomzo/nomzo.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_static_rms_data.h"

namespace nomzo::level_manager_shared {

inline RoundStaticRMSData& Round() {
    return round_access::RoundRecord();
}

inline SpecificAudioManager* Audio() {
    return SpecificAudioManager::InstanceOrNull();
}

inline bool IsNomzoIn(const Nomzo* nomzo, std::initializer_list<ENomzoStateType> states) {
    if (nomzo == nullptr) return false;
    const ENomzoStateType s = nomzo->GetCurrentStateType();
    return std::find(states.begin(), states.end(), s) != states.end();
}

}  // namespace nomzo::level_manager_shared
