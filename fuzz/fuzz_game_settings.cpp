// The release settings file (nomzo::GameSettings::Parse). Settings that
// parse hold a whole cipher set of the right shape for every save type.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "game/core/settings/game_settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nomzo::GameSettings;
    const auto parsed = GameSettings::Parse(kiln::fuzz::AsText(data, size));
    if (!parsed) return kiln::fuzz::Refused(parsed.error().Describe());
    {
        const GameSettings& settings = *parsed;
        // The index is cast straight to the enum, so the loop reaches every save type only while
        // their values run from 0 to kCipherTypeCount - 1 without gaps.
        for (std::size_t i = 0; i < GameSettings::kCipherTypeCount; ++i) {
            const auto type = static_cast<nomzo::ESecurityType>(i);
            const nomzo::CipherSetting& cipher = settings.Cipher(type);
            // The password length depends on the save type, while salt and vector have one length
            // for all. The sizes must match exactly, so a longer value fails just as a shorter one
            // does.
            kiln::fuzz::Check(cipher.password.size() == GameSettings::PasswordLength(type) &&
                                  cipher.salt.size() == GameSettings::kSaltLength &&
                                  cipher.vector.size() == GameSettings::kVectorLength,
                              "parsed settings hold a cipher set of the wrong shape");
        }
    }
    return kiln::fuzz::Accepted();
}
