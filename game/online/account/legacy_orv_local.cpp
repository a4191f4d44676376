/*
 * Turns the bytes of the old profile file into a held cOrvLocal in stages: two length-prefixed
 * parts, hex to cipher text, decryption, removal of padding, digest check and finally the JSON
 * record. DecodeFile covers everything up to the verified text and touches no held state, while
 * LoadLocal adds the file access and the parsing. The result stays in a static optional that
 * Loaded exposes, and GetValidProfileAccount then picks the account to use from it.
 */
#include "game/online/account/legacy_orv_local.h"

#include <cstring>
#include <exception>
#include <string_view>

#include "game/core/base/zk_debug.h"
#include "game/core/settings/game_settings.h"
#include "kiln/services/crypto.h"
#include "kiln/services/files.h"

namespace nomzo {

namespace {

// "0" is the default of both fields in LegacyAccount, so a field absent from the JSON counts as
// unset, just like an empty one.
bool IsNoId(const std::string& text) {
    return text.empty() || text == "0";
}

// Changes ASCII letters only, whatever the locale, which is enough for hex digests.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

void DebugLine(std::string_view text) {
    ZkDebug::Log(EZkDebugFilter::GDPR_LOGIN, text);
}

// Reads a little-endian signed 32-bit length and the part it announces;
// false when the file ends first or the length is negative.
bool ReadPart(const std::vector<std::uint8_t>& bytes, std::size_t& at,
              std::vector<std::uint8_t>& part) {
    // `at` never exceeds the size, since it only moves past bytes already checked, so this
    // unsigned subtraction cannot wrap.
    if (bytes.size() - at < 4) return false;
    std::uint32_t raw = 0;
    // Goes from the highest byte down: 20 00 00 00 in hex gives 32.
    for (int i = 3; i >= 0; --i) raw = (raw << 8) | bytes[at + static_cast<std::size_t>(i)];
    at += 4;
    // The signed reading turns a length with its top bit set negative, and the check below rejects
    // it.
    const auto length = static_cast<std::int32_t>(raw);
    // The length comes from the file: it must lie inside what is left of it.
    if (length < 0 || static_cast<std::size_t>(length) > bytes.size() - at) return false;
    part.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                bytes.begin() + static_cast<std::ptrdiff_t>(at) + length);
    at += static_cast<std::size_t>(length);
    return true;
}

// The result is 16 bytes long whatever the setting's length; 32 hex characters fill it exactly.
std::vector<std::uint8_t> HexSetting(const std::string& hex) {
    return LegacyAESCrypt::HexToByte(std::vector<std::uint8_t>(hex.begin(), hex.end()),
                                     LegacyAESCrypt::KEYLEN);
}

}  // namespace

bool LegacyAccount::HasValidPid() const {
    return !IsNoId(pid) && !IsNoId(jwt);
}

// The pointer leads into this object, so it must not outlive the profile or be kept across a
// reload.
const LegacyAccount* LegacyOrvProfileSecuredManager::GetValidProfileAccount() const {
    if (currentProfile && currentProfile->HasValidPid()) return &*currentProfile;
    if (previousProfile && previousProfile->HasValidPid()) return &*previousProfile;
    return nullptr;
}

// LegacyAESCrypt -------------------------------------------------------------------------

LegacyAESCrypt& LegacyAESCrypt::Instance() {
    static LegacyAESCrypt instance;
    return instance;
}

std::uint8_t LegacyAESCrypt::CharToInt(char input) {
    if (input >= '0' && input <= '9') return static_cast<std::uint8_t>(input - '0');
    if (input >= 'A' && input <= 'F') return static_cast<std::uint8_t>(input - 'A' + 10);
    if (input >= 'a' && input <= 'f') return static_cast<std::uint8_t>(input - 'a' + 10);
    return 0;
}

std::vector<std::uint8_t> LegacyAESCrypt::HexToByte(const std::vector<std::uint8_t>& hBuffer,
                                                    std::size_t outSize) {
    std::vector<std::uint8_t> out(outSize, 0);
    // The bound needs a full pair, so an odd last character is ignored: 33 characters give at most
    // 16 bytes.
    for (std::size_t i = 0; i < outSize && 2 * i + 1 < hBuffer.size(); ++i) {
        const std::uint8_t high = hBuffer[2 * i];
        const std::uint8_t low = hBuffer[2 * i + 1];
        // Tests the raw bytes, not their values: the character '0' goes on, a NUL ends the
        // decoding.
        if (high == 0 || low == 0) break;
        out[i] = static_cast<std::uint8_t>((CharToInt(static_cast<char>(high)) << 4) |
                                           CharToInt(static_cast<char>(low)));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> LegacyAESCrypt::Decrypt(
    const std::vector<std::uint8_t>& cipher) const {
    const GameSettings& settings = GameSettings::Get();
    // An unset key or IV ends here, before HexToByte could turn the empty text into 16 zero bytes.
    if (settings.legacyProfileKey.empty() || settings.legacyProfileIv.empty()) return std::nullopt;
    const std::vector<std::uint8_t> key = HexSetting(settings.legacyProfileKey);
    const std::vector<std::uint8_t> iv = HexSetting(settings.legacyProfileIv);
    return kiln::crypto::AesCbcDecrypt(key, iv, cipher);
}

// LegacyOrvLocal ---------------------------------------------------------------------------

std::filesystem::path LegacyOrvLocal::GetRmsName() {
    return kiln::Files::Get().DataFolder() / rmsFileName;
}

// The digest part comes first, then the cipher text as hex characters. Both lengths are checked
// before anything is decrypted.
std::optional<std::string> LegacyOrvLocal::DecodeFile(const std::vector<std::uint8_t>& bytes) {
    std::size_t at = 0;
    std::vector<std::uint8_t> digest;
    std::vector<std::uint8_t> hex;
    if (!ReadPart(bytes, at, digest) || !ReadPart(bytes, at, hex)) {
        DebugLine("local.orv: a length runs past the end of the file");
        return std::nullopt;
    }
    const std::vector<std::uint8_t> cipher = LegacyAESCrypt::HexToByte(hex, hex.size() / 2);
    std::optional<std::vector<std::uint8_t>> plain = LegacyAESCrypt::Instance().Decrypt(cipher);
    if (!plain) {
        DebugLine("local.orv: the cipher text does not decrypt");
        return std::nullopt;
    }
    // back() on an empty vector is undefined, so empty plain text skips the padding step.
    if (!plain->empty()) {
        // Only the last byte is read as the count; the other padding bytes are not compared with
        // it. With 48 bytes ending in 16, 32 remain.
        const std::size_t padding = plain->back();
        if (padding > plain->size()) {
            DebugLine("local.orv: the padding is larger than the data");
            return std::nullopt;
        }
        plain->resize(plain->size() - padding);
    }
    const std::string text(plain->begin(), plain->end());
    const std::string expected(digest.begin(), digest.end());
    // The digest covers the text without padding, so this has to follow the resize. Both sides are
    // upper-cased because either hex case is accepted.
    if (Upper(kiln::crypto::Md5Hex(text)) != Upper(expected)) return std::nullopt;
    return text;
}

void LegacyOrvLocal::LoadLocal() {
    const std::filesystem::path path = GetRmsName();
    if (!kiln::Files::FileExists(path)) return;
    const kiln::FileValue<kiln::Bytes> file = kiln::Files::ReadBytes(path);
    if (!file) {
        DebugLine("local.orv: the file cannot be read");
        m_pOrvLocal.reset();
        return;
    }
    const std::optional<std::string> text = DecodeFile(file.value);
    if (!text) {
        // A digest that differs keeps what was held; a file that does not
        // read leaves nothing.
        return;
    }
    try {
        // ReadRecord reports bad JSON by throwing. The catch then clears the profile, so an older
        // one is not taken for the contents of this file.
        m_pOrvLocal = kiln::ReadRecord<cOrvLocal>(*text);
    } catch (const std::exception& error) {
        DebugLine(std::string("local.orv: ") + error.what());
        m_pOrvLocal.reset();
    }
}

// Removes only the file; a profile already loaded stays held.
void LegacyOrvLocal::Delete() {
    const std::filesystem::path path = GetRmsName();
    if (!kiln::Files::FileExists(path)) return;
    const kiln::FileResult result = kiln::Files::DeleteFile(path);
    if (!result) DebugLine("local.orv: not deleted: " + result.error);
}

}  // namespace nomzo
