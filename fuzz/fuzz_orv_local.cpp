// The previous version's profile file, "local.orv": its framing (two parts
// with their lengths), the hex of the cipher text, the CBC decryption and
// padding, the digest, then the account record. Byte 0 bit 0 clear: the rest
// is the file. Set: the rest is the plain text, which the target frames,
// enciphers and signs as a good file is, so the fuzzer reaches the record.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_game_settings_support.h"
#include "fuzz/fuzz_records.h"
#include "game/core/settings/game_settings.h"
#include "game/online/account/legacy_orv_local.h"
#include "kiln/services/crypto.h"

namespace {

constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr const char* kIv = "0f0e0d0c0b0a09080706050403020100";

std::vector<std::uint8_t> FromHex(const std::string& hex) {
    return nomzo::LegacyAESCrypt::HexToByte(std::vector<std::uint8_t>(hex.begin(), hex.end()),
                                            hex.size() / 2);
}

void AppendPart(std::vector<std::uint8_t>& out, const std::string& part) {
    const auto length = static_cast<std::uint32_t>(part.size());
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    out.insert(out.end(), part.begin(), part.end());
}

std::vector<std::uint8_t> GoodFile(const std::string& text) {
    std::vector<std::uint8_t> plain(text.begin(), text.end());
    const std::size_t fill = 16 - plain.size() % 16;
    plain.insert(plain.end(), fill, static_cast<std::uint8_t>(fill));
    const auto cipher = kiln::crypto::AesCbcEncrypt(FromHex(kKey), FromHex(kIv), plain);
    kiln::fuzz::Check(cipher.has_value(), "a whole number of blocks does not encipher");
    std::vector<std::uint8_t> file;
    AppendPart(file, kiln::crypto::Md5Hex(text));
    AppendPart(file, kiln::crypto::ToHex(*cipher, kiln::crypto::HexCase::Upper));
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kiln::fuzz::QuietLog();
    kiln::fuzz::InstallDevelopmentSettings();
    // A key of the test's own: the decryption is the loader's, whichever key.
    nomzo::GameSettings settings = nomzo::GameSettings::Get();
    settings.legacyProfileKey = kKey;
    settings.legacyProfileIv = kIv;
    nomzo::GameSettings::Install(std::move(settings));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(kiln::fuzz::AsText(data + 1, size - 1));
    const bool framed = (data[0] & 1) != 0;
    const std::vector<std::uint8_t> file =
        framed ? GoodFile(rest) : std::vector<std::uint8_t>(rest.begin(), rest.end());
    const auto text = nomzo::LegacyOrvLocal::DecodeFile(file);
    if (!text) {
        kiln::fuzz::Check(!framed, "a well-made profile file does not decode");
        return kiln::fuzz::Refused("the file does not decode");
    }
    if (framed) kiln::fuzz::Check(*text == rest, "a profile decodes to another text");
    const auto profile = kiln::fuzz::ReadAndRoundTrip<nomzo::cOrvLocal>(*text);
    if (!profile) return 0;
    if (profile->cOrvProfileSecuredManager) {
        if (const nomzo::LegacyAccount* account =
                profile->cOrvProfileSecuredManager->GetValidProfileAccount()) {
            kiln::fuzz::Check(account->HasValidPid(), "an account without an id was taken");
        }
    }
    return kiln::fuzz::Accepted();
}
