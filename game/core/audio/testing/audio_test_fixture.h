#pragma once
// The audio object of the main scene on a real engine with the silent audio
// device, for the audio tests. Frames of 1/16 s are 3000 samples at 48 kHz,
// so clip ends fall on whole frames.
#include <memory>
#include <string>
#include <vector>

#include "game/core/audio/audio_manager.h"
#include "game/core/audio/specific_audio_manager.h"
#include "game/core/ports/player_settings_access.h"
#include "game/core/testing/core_test_fixture.h"
#include "kiln/audio/audio_clip.h"
#include "kiln/audio/audio_system.h"
#include "kiln/core/game_object.h"

namespace nomzo::testing {

class AudioTest : public CoreTest {
protected:
    static constexpr double kFrame = 1.0 / 16.0;

    AudioTest() : audio_(std::make_unique<kiln::AudioSystem>(engine_)) {
        previousSettings_ = PlayerSettingsAccess::Install(&settings_);
        object_ = kiln::GameObject::Create("Audio");
        manager_ = object_->AddComponent<AudioManager>();
    }
    ~AudioTest() override {
        PlayerSettingsAccess::Install(previousSettings_);
        audio_.reset();
    }

    void Frames(int count = 1) {
        for (int i = 0; i < count; ++i) Frame(kFrame);
    }

    // A constant clip of `seconds`, named for the dump.
    static std::shared_ptr<kiln::AudioClip> Clip(const std::string& name, double seconds) {
        const auto n = static_cast<std::size_t>(seconds * kiln::AudioClip::kDefaultSampleRate);
        return kiln::AudioClip::Create(name, 1, kiln::AudioClip::kDefaultSampleRate,
                                       std::vector<float>(n, 0.25f));
    }

    InMemoryPlayerSettings settings_;
    PlayerSettingsAccess* previousSettings_ = nullptr;
    std::unique_ptr<kiln::AudioSystem> audio_;
    kiln::GameObject* object_ = nullptr;
    AudioManager* manager_ = nullptr;
};

}  // namespace nomzo::testing
