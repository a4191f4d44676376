/*
 * Keeps one process-wide pointer to the round's audio access in a function-local static, null
 * until Install sets it and never deleted here.
 */
#include "game/core/audio/round_audio_access.h"

namespace nomzo {

namespace {

RoundAudioAccess*& Installed() {
    static RoundAudioAccess* installed = nullptr;
    return installed;
}

}  // namespace

RoundAudioAccess* RoundAudioAccess::Current() {
    return Installed();
}

RoundAudioAccess* RoundAudioAccess::Install(RoundAudioAccess* access) {
    RoundAudioAccess* previous = Installed();
    Installed() = access;
    return previous;
}

}  // namespace nomzo
