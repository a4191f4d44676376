#pragma once
// The previous version's local profile, "local.orv" in the data folder: that
// version's account (player id, token, nickname, linked account kinds),
// enciphered with AES-128-CBC and signed with the MD5 of its plain text. A
// login of a player without an id reads it once and sends the account it
// finds, so the backend can carry the old player over; erasing the local
// player deletes it. The file is never written.
//
// The key and IV are those of the previous version's files: settings
// (legacyProfileKey, legacyProfileIv), never part of the code or the log.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kiln/data/record.h"

namespace nomzo {

struct LegacyAccount {
    std::string pid = "0";
    std::string jwt = "0";
    std::string nickname;
    // Bits of EOrvAccountType.
    std::int32_t accTypes = 0;

    bool HasValidPid() const;
};
KILN_RECORD(LegacyAccount, pid, jwt, nickname, accTypes)

struct LegacyOrvProfileSecuredManager {
    std::optional<LegacyAccount> currentProfile;
    std::optional<LegacyAccount> previousProfile;

    // The current account when it is valid, else the previous one when it
    // is, else none.
    const LegacyAccount* GetValidProfileAccount() const;
};
KILN_RECORD(LegacyOrvProfileSecuredManager, currentProfile, previousProfile)

struct cOrvLocal {
    std::optional<LegacyOrvProfileSecuredManager> cOrvProfileSecuredManager;
};
KILN_RECORD(cOrvLocal, cOrvProfileSecuredManager)

// The decryptor of the profile, over the engine's AES.
class LegacyAESCrypt {
public:
    static constexpr std::size_t KEYLEN = 16;

    static LegacyAESCrypt& Instance();

    // Pairs of hexadecimal characters to bytes, the first the high half; any
    // other character counts 0; stops at a NUL or when `outSize` bytes are
    // made, the rest staying 0.
    static std::vector<std::uint8_t> HexToByte(const std::vector<std::uint8_t>& hBuffer,
                                               std::size_t outSize);
    static std::uint8_t CharToInt(char input);

    // CBC decryption of whole blocks with the settings' key and IV; none when
    // they are not set or the length is not a whole number of blocks.
    std::optional<std::vector<std::uint8_t>> Decrypt(const std::vector<std::uint8_t>& cipher) const;
};

class LegacyOrvLocal {
public:
    static constexpr const char* rmsFileName = "local.orv";

    // The folder the previous version kept its profile in: the data folder.
    static std::filesystem::path GetRmsName();
    // Reads the file into the held profile; a missing file reads nothing,
    // silently, and so does a digest that does not match.
    static void LoadLocal();
    static void Delete();

    static const cOrvLocal* Loaded() { return m_pOrvLocal ? &*m_pOrvLocal : nullptr; }
    static void ResetForTests() { m_pOrvLocal.reset(); }

    // The plain text of a profile file's bytes; none for a file that does not
    // read (a length past the end or negative, a partial block, a padding
    // larger than the data) or whose digest differs.
    static std::optional<std::string> DecodeFile(const std::vector<std::uint8_t>& bytes);

private:
    static inline std::optional<cOrvLocal> m_pOrvLocal;
};

}  // namespace nomzo
