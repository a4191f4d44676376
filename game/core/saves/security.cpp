/*
 * Enciphers and deciphers save text with AES-CBC under keys derived from GameSettings, and hashes
 * text with MD5. Both cipher calls take their slot from SettingsFor, which derives the keys of all
 * types together and keeps them in static state until the settings generation moves. Encryption
 * pads, enciphers and encodes; decryption undoes those steps in reverse, and a failed step comes
 * back as an Unexpected value.
 */
#include "game/core/saves/security.h"

#include <utility>

#include "kiln/services/crypto.h"

namespace nomzo {

namespace crypto = kiln::crypto;

std::array<Security::AESSettings, GameSettings::kCipherTypeCount> Security::m_arrAESSettings;
bool Security::m_bInitAESSettings = false;
std::uint64_t Security::s_nSettingsGeneration = 0;

const Security::AESSettings* Security::SettingsFor(ESecurityType type) {
    // Read before Get, so that a settings change between the two calls leaves an old number stored
    // below and the next call derives the keys again.
    const std::uint64_t generation = GameSettings::Generation();
    if (!m_bInitAESSettings || s_nSettingsGeneration != generation) {
        const GameSettings& settings = GameSettings::Get();
        for (std::size_t i = 0; i < m_arrAESSettings.size(); ++i) {
            const auto slotType = static_cast<ESecurityType>(i);
            const CipherSetting& cipher = settings.Cipher(slotType);
            AESSettings slot;
            slot.m_nKeyLength = GameSettings::KeyLengthBits(slotType);
            slot.m_sSaltKey = cipher.salt;
            slot.m_sVIKey = cipher.vector;
            slot.m_sPassword = cipher.password;
            // The derivation works in bytes: 256 bits ask for 32, the 128 of DEFAULT for 16. A
            // slot enters the array only once its key exists.
            auto key = crypto::Pbkdf2HmacSha1(slot.m_sPassword, crypto::ToBytes(slot.m_sSaltKey),
                                              kKeyIterations,
                                              static_cast<std::size_t>(slot.m_nKeyLength / 8));
            // Only reachable with settings that skipped GameSettings' checks.
            if (!key) return nullptr;
            slot.key = std::move(*key);
            m_arrAESSettings[i] = std::move(slot);
        }
        // Set only after the whole loop, so a failed derivation is tried again on the next call.
        m_bInitAESSettings = true;
        s_nSettingsGeneration = generation;
    }
    const int index = static_cast<int>(type);
    // The range is tested before the array is indexed; out-of-range types share the DEFAULT slot.
    if (index < 0 || index >= static_cast<int>(m_arrAESSettings.size()) ||
        m_arrAESSettings[static_cast<std::size_t>(index)].key.empty()) {
        return &m_arrAESSettings[static_cast<std::size_t>(ESecurityType::DEFAULT)];
    }
    return &m_arrAESSettings[static_cast<std::size_t>(index)];
}

namespace {

constexpr std::string_view kWhere = "Security";

}  // namespace

kiln::Expected<std::string> Security::AES_Encrypt(ESecurityType type,
                                                  std::string_view sValueToEncrypt) {
    const AESSettings* settings = SettingsFor(type);
    if (!settings) return kiln::Unexpected{std::string(kWhere), "cipher key cannot be derived"};
    const crypto::Bytes plain = crypto::ZeroPad(crypto::ToBytes(sValueToEncrypt));
    const auto cipher =
        crypto::AesCbcEncrypt(settings->key, crypto::ToBytes(settings->m_sVIKey), plain);
    if (!cipher) return kiln::Unexpected{std::string(kWhere), "text cannot be enciphered"};
    return crypto::Base64Encode(*cipher);
}

kiln::Expected<std::string> Security::AES_Decrypt(ESecurityType type,
                                                  std::string_view sValueToDecrypt) {
    const auto cipher = crypto::Base64Decode(sValueToDecrypt);
    if (!cipher) return kiln::Unexpected{std::string(kWhere), "enciphered text is not Base64"};
    // CBC works on whole blocks, so 20 bytes, for example, are refused here, before the settings
    // are consulted.
    if (cipher->size() % crypto::kAesBlockSize != 0) {
        return kiln::Unexpected{std::string(kWhere),
                                "enciphered text is not a whole number of blocks"};
    }
    const AESSettings* settings = SettingsFor(type);
    if (!settings) return kiln::Unexpected{std::string(kWhere), "cipher key cannot be derived"};
    const auto plain =
        crypto::AesCbcDecrypt(settings->key, crypto::ToBytes(settings->m_sVIKey), *cipher);
    if (!plain) return kiln::Unexpected{std::string(kWhere), "text cannot be deciphered"};
    return crypto::ToText(crypto::StripTrailingZeros(*plain));
}

std::string Security::MD5(std::string_view sInputString) {
    return crypto::Md5Hex(sInputString, crypto::HexCase::Upper);
}

}  // namespace nomzo
