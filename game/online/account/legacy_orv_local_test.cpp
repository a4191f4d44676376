// The previous version's profile: fixture files written here with the test
// key and IV, read back the way the login reads them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/settings/game_settings.h"
#include "game/core/testing/save_test_support.h"
#include "game/online/account/legacy_orv_local.h"
#include "game/online/account/player_requests.h"
#include "kiln/services/crypto.h"
#include "kiln/services/files.h"

namespace nomzo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Test values of 32 hex digits each, which fill the 16 bytes of KEYLEN exactly, so no zero filling
// takes part in the tests.
constexpr const char* kKey = "00112233445566778899aabbccddeeff";
constexpr const char* kIv = "0f0e0d0c0b0a09080706050403020100";

Bytes FromHex(const std::string& hex) {
    // Half the text's length as output size decodes every pair.
    return LegacyAESCrypt::HexToByte(Bytes(hex.begin(), hex.end()), hex.size() / 2);
}

// Mirrors the reader's layout: four length bytes, lowest first, then the part. A length of 32 is
// written as 20 00 00 00 in hex.
void AppendPart(Bytes& out, const Bytes& part, std::int32_t length) {
    const auto raw = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
    out.insert(out.end(), part.begin(), part.end());
}

// A profile file: the digest, then the hex of the cipher text of the JSON
// padded with `padding` bytes of that value (16: a whole block).
Bytes ProfileFile(const std::string& json, int padding, std::string digest = "") {
    Bytes plain(json.begin(), json.end());
    // A negative `padding` asks for the usual fill up to the next block, from 1 to 16 bytes: 30
    // bytes of JSON get 2, and 32 get a whole block of 16.
    const int fill = padding >= 0 ? padding : static_cast<int>(16 - plain.size() % 16);
    for (int i = 0; i < fill; ++i) plain.push_back(static_cast<std::uint8_t>(fill));
    while (plain.size() % 16 != 0) plain.push_back(0);
    // The optional is dereferenced unchecked, which relies on the loops above having made whole
    // blocks and on a key and IV of 16 bytes.
    const Bytes cipher = *kiln::crypto::AesCbcEncrypt(FromHex(kKey), FromHex(kIv), plain);
    const std::string hex = kiln::crypto::ToHex(cipher, kiln::crypto::HexCase::Upper);
    // Taken over the JSON before padding, as the reader compares it after removing the padding. A
    // digest passed in replaces it, which lets a test sign a file wrongly.
    if (digest.empty()) digest = kiln::crypto::Md5Hex(json);
    Bytes file;
    AppendPart(file, Bytes(digest.begin(), digest.end()), static_cast<std::int32_t>(digest.size()));
    // The length counts hex characters, two for each cipher byte.
    AppendPart(file, Bytes(hex.begin(), hex.end()), static_cast<std::int32_t>(hex.size()));
    return file;
}

// The current account has an id, but its token "0" counts as unset, so the previous account is the
// one to be chosen.
constexpr const char* kBoth = R"({"cOrvProfileSecuredManager": {
    "currentProfile": {"pid": "cur-1", "jwt": "0", "nickname": "Now", "accTypes": 1},
    "previousProfile": {"pid": "old-7", "jwt": "tok", "nickname": "Then", "accTypes": 2}}})";

class LegacyProfileTest : public testing_support::SaveFolderTest {
protected:
    void SetUp() override {
        SaveFolderTest::SetUp();
        GameSettings settings = GameSettings::Get();
        settings.legacyProfileKey = kKey;
        settings.legacyProfileIv = kIv;
        // Decrypt reads the key and IV from GameSettings at each call, so the changed copy has to
        // stay installed for the whole test.
        scoped_ = std::make_unique<GameSettings::Scoped>(settings);
        LegacyOrvLocal::ResetForTests();
    }
    // Undoes SetUp in reverse: the held profile, then the settings, then the folder.
    void TearDown() override {
        LegacyOrvLocal::ResetForTests();
        scoped_.reset();
        SaveFolderTest::TearDown();
    }
    void Write(const Bytes& file) {
        ASSERT_TRUE(kiln::Files::WriteBytes(LegacyOrvLocal::GetRmsName(), file));
    }
    // Takes the login's path: the file is loaded into the static profile first, and the request
    // body's Init then finds the account there. Without a usable account `legacy` stays empty.
    std::optional<LegacyAccount> Sent() {
        PlayerSent_AccountsWithOldGxtUser body;
        LegacyOrvLocal::LoadLocal();
        body.Init();
        return body.legacy;
    }

    std::unique_ptr<GameSettings::Scoped> scoped_;
};

TEST_F(LegacyProfileTest, TheCurrentAccountGoesWhenValidElseThePreviousElseNone) {
    struct Case {
        const char* json;
        const char* pid;
    };
    // In turn: both accounts valid, so the current one wins; the current one without a token; and
    // a lone account whose id "0" is unset, with no previous one to fall back on.
    const Case cases[] = {
        {R"({"cOrvProfileSecuredManager": {"currentProfile": {"pid": "cur-1", "jwt": "t"},
             "previousProfile": {"pid": "old-7", "jwt": "tok"}}})",
         "cur-1"},
        {kBoth, "old-7"},
        {R"({"cOrvProfileSecuredManager": {"currentProfile": {"pid": "0", "jwt": "t"}}})", nullptr},
    };
    for (const Case& c : cases) {
        // The held profile is static and would otherwise carry over from one case to the next.
        LegacyOrvLocal::ResetForTests();
        Write(ProfileFile(c.json, -1));
        const std::optional<LegacyAccount> sent = Sent();
        if (c.pid == nullptr) {
            EXPECT_FALSE(sent.has_value()) << c.json;
        } else {
            ASSERT_TRUE(sent.has_value()) << c.json;
            EXPECT_EQ(sent->pid, c.pid);
        }
    }
}

TEST_F(LegacyProfileTest, NoFileOrAWrongDigestGivesNoProfile) {
    EXPECT_FALSE(Sent().has_value());
    // The file decrypts correctly here; only the digest of 32 'A' characters is wrong. Nothing was
    // held before, so Loaded stays null.
    Write(ProfileFile(kBoth, -1, std::string(32, 'A')));
    EXPECT_FALSE(Sent().has_value());
    EXPECT_EQ(LegacyOrvLocal::Loaded(), nullptr);
    // The digest's case does not matter.
    Write(ProfileFile(kBoth, -1,
                      kiln::crypto::Md5Hex(std::string(kBoth), kiln::crypto::HexCase::Lower)));
    EXPECT_TRUE(Sent().has_value());
}

// A file of raw plain bytes (a whole number of blocks) signed with `digest`.
Bytes RawFile(const Bytes& plain, const std::string& digest) {
    // `plain` gets no padding here, so its own last byte is what the reader takes as the padding
    // count.
    const std::string hex =
        kiln::crypto::ToHex(*kiln::crypto::AesCbcEncrypt(FromHex(kKey), FromHex(kIv), plain));
    Bytes file;
    AppendPart(file, Bytes(digest.begin(), digest.end()), static_cast<std::int32_t>(digest.size()));
    AppendPart(file, Bytes(hex.begin(), hex.end()), static_cast<std::int32_t>(hex.size()));
    return file;
}

TEST_F(LegacyProfileTest, PaddingOfZeroKeepsAllSixteenDropsABlockAndMoreFails) {
    // 31 letters and a NUL make two whole blocks whose last byte, 0, is the padding count. The
    // digest includes the NUL because it stays in the text.
    std::string kept(31, 'x');
    kept.push_back('\0');
    const std::optional<std::string> zero = LegacyOrvLocal::DecodeFile(
        RawFile(Bytes(kept.begin(), kept.end()), kiln::crypto::Md5Hex(kept)));
    ASSERT_TRUE(zero.has_value());
    EXPECT_EQ(zero->size(), 32u) << "a last byte of 0 drops nothing";

    // These 32 characters plus 16 padding bytes make 48, and dropping 16 gives the text back
    // unchanged.
    const std::string exact = R"({"cOrvProfileSecuredManager":{}})";
    ASSERT_EQ(exact.size() % 16, 0u);
    EXPECT_EQ(*LegacyOrvLocal::DecodeFile(ProfileFile(exact, 16)), exact) << "a whole block goes";

    // A count of 200 exceeds the 16 bytes present. The file is refused before its digest is looked
    // at, so any digest serves.
    Bytes past(16, 0);
    past.back() = 200;
    EXPECT_FALSE(LegacyOrvLocal::DecodeFile(RawFile(past, std::string(32, 'A'))).has_value());
}

TEST_F(LegacyProfileTest, LengthsPastTheEndOrNegativeMakeTheFileUnreadable) {
    const Bytes good = ProfileFile(kBoth, -1);
    Bytes longDigest = good;
    // The digest length 32 is stored as 20 00 00 00 in hex. With its two low bytes set to ff it
    // reads as 65535, far more than the file holds.
    longDigest[0] = 0xff;  // 255 + ... bytes announced for a 32-byte digest
    longDigest[1] = 0xff;
    EXPECT_FALSE(LegacyOrvLocal::DecodeFile(longDigest).has_value());
    Bytes negative = good;
    // The fourth byte is the highest, so 0x80 sets the sign bit and the length reads as negative.
    negative[3] = 0x80;
    EXPECT_FALSE(LegacyOrvLocal::DecodeFile(negative).has_value());
    // The digest part is still whole; the cut falls in the hex part, whose length now runs 10
    // bytes past the end.
    Bytes cut(good.begin(), good.end() - 10);
    EXPECT_FALSE(LegacyOrvLocal::DecodeFile(cut).has_value());
    // Two bytes are too few even for a length.
    EXPECT_FALSE(LegacyOrvLocal::DecodeFile(Bytes{1, 0}).has_value());
}

TEST_F(LegacyProfileTest, HexDecodingStopsAtTheOutputSizeOrANul) {
    // 33 / 2 is 16, so the last 'f' has no partner and is dropped.
    const std::string odd(33, 'f');
    EXPECT_EQ(LegacyAESCrypt::HexToByte(Bytes(odd.begin(), odd.end()), odd.size() / 2),
              Bytes(16, 0xff));
    // The first pair gives 0xab. The second starts with the NUL and ends the decoding, so the '2'
    // and '3' are never read and the last two bytes stay 0.
    const Bytes withNul = {'a', 'B', 0, '1', '2', '3'};
    EXPECT_EQ(LegacyAESCrypt::HexToByte(withNul, 3), (Bytes{0xab, 0, 0}));
    EXPECT_EQ(LegacyAESCrypt::HexToByte(Bytes{'z', 'z'}, 1), Bytes{0});
}

TEST_F(LegacyProfileTest, DeletingRemovesTheFileAndAMissingOneIsNoError) {
    // No file has been written yet, so this call must simply return.
    LegacyOrvLocal::Delete();
    Write(ProfileFile(kBoth, -1));
    LegacyOrvLocal::Delete();
    EXPECT_FALSE(kiln::Files::FileExists(LegacyOrvLocal::GetRmsName()));
}

}  // namespace
}  // namespace nomzo
