#pragma once
// The cipher of the save files and the code-version file: AES in CBC mode,
// keyed per ESecurityType by PBKDF2-HMAC-SHA1 (1000 iterations) over the
// type's password and salt, with the type's fixed initialisation vector and
// zero padding, written as Base64. The fixed vector makes the cipher
// deterministic: the same text always gives the same Base64, so an unchanged
// record saves to the same bytes.
//
// The password, salt and vector texts come from GameSettings. The derived keys
// are kept until the settings change.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/settings/game_settings.h"
#include "kiln/services/expected.h"

namespace nomzo {

class Security {
public:
    Security() = delete;

    struct AESSettings {
        int m_nKeyLength = 0;  // bits
        std::string m_sSaltKey;
        std::string m_sVIKey;
        std::string m_sPassword;
        // PBKDF2 of the password and salt, m_nKeyLength / 8 bytes.
        std::vector<std::uint8_t> key;
    };

    static constexpr int m_nVIKeyLength = 16;
    static constexpr int kKeyIterations = 1000;

    // Base64 of the enciphered bytes of the text. Types without a slot of
    // their own (NONE, and values from ESecurityTypes_COUNT up) use DEFAULT.
    // Fails only for settings whose key cannot be derived.
    static kiln::Expected<std::string> AES_Encrypt(ESecurityType type,
                                                   std::string_view sValueToEncrypt);
    // The inverse, with every trailing NUL removed (a text that itself ends in
    // NULs loses them). Fails for text that is not strict Base64 or whose
    // bytes are not whole blocks.
    static kiln::Expected<std::string> AES_Decrypt(ESecurityType type,
                                                   std::string_view sValueToDecrypt);
    // 32 upper-case hexadecimal digits.
    static std::string MD5(std::string_view sInputString);

private:
    // Null when the key of the settings in force cannot be derived.
    static const AESSettings* SettingsFor(ESecurityType type);

    // Built on the first cipher call, and again after the settings change.
    static std::array<AESSettings, GameSettings::kCipherTypeCount> m_arrAESSettings;
    static bool m_bInitAESSettings;
    static std::uint64_t s_nSettingsGeneration;
};

}  // namespace nomzo
