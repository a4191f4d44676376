/*
 * Checks the crypto helpers from the caller's side: PBKDF2 key derivation, AES-CBC, zero padding,
 * MD5 and Base64. Most tests walk a table of cases and wrap each in SCOPED_TRACE, so a failure
 * names its row. Fixed answers come first, then refused input, then round trips that chain the
 * helpers, since deriving, padding, enciphering and stripping must work in that order. Calls that
 * can fail return a wrapped result, which is asserted to hold a value before it is dereferenced.
 * Only the file digest tests touch the disk, through a fixture that owns a temporary folder.
 */
#include "kiln/services/crypto.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>

namespace kiln::crypto {
namespace {

// Turns pairs of digits into bytes, so "2b7e" gives {0x2b, 0x7e}. Meant for well-formed literals:
// a final odd digit is dropped, and std::stoi throws on a pair that does not start with a number.
Bytes FromHex(std::string_view hex) {
    Bytes out;
    // Comparing i + 1 rather than size() - 1 keeps an empty string from wrapping the unsigned
    // size.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

// ---- PBKDF2-HMAC-SHA1 (RFC 6070; the 16777216-iteration case is left out) ----

struct Pbkdf2Case {
    std::string_view password;
    std::string_view salt;
    int iterations;
    // Counted in bytes, so expectedHex has twice as many digits. The 25-byte case exceeds one
    // 20-byte SHA-1 output and needs a second, truncated block.
    std::size_t length;
    std::string_view expectedHex;
};

TEST(CryptoPbkdf2, MatchesKnownAnswers) {
    using namespace std::string_view_literals;
    // The sv suffix keeps the literal's full length: "pass\0word"sv is 9 bytes, while a conversion
    // from a plain char pointer would end after 4.
    const Pbkdf2Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        // Embedded NULs: the text overload must not stop at the first one.
        {"pass\0word"sv, "sa\0lt"sv, 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.password.size() << "-byte password, " << c.iterations << " iterations");
        const auto fromText = Pbkdf2HmacSha1(c.password, ToBytes(c.salt), c.iterations, c.length);
        // ASSERT leaves the whole test at once, because the next line dereferences the result.
        ASSERT_TRUE(fromText.has_value());
        EXPECT_EQ(ToHex(*fromText), c.expectedHex);
        // The overload taking the password as bytes must derive the same key as the one taking
        // text.
        EXPECT_EQ(Pbkdf2HmacSha1(ToBytes(c.password), ToBytes(c.salt), c.iterations, c.length),
                  fromText);
    }
}

// Each call spoils one parameter and keeps the others valid, so a refusal can only come from that
// one.
TEST(CryptoPbkdf2, RejectsBadParameters) {
    const Bytes salt = ToBytes("salt");
    EXPECT_FALSE(Pbkdf2HmacSha1("password", salt, 0, 20).has_value());
    EXPECT_FALSE(Pbkdf2HmacSha1("password", salt, -1, 20).has_value());
    EXPECT_FALSE(Pbkdf2HmacSha1("password", salt, 1, 0).has_value());
}

// Empty input is legal, unlike a zero count or length. Only the size is checked; 32 bytes again
// takes two SHA-1 blocks.
TEST(CryptoPbkdf2, AcceptsEmptyPasswordAndSalt) {
    const auto key = Pbkdf2HmacSha1("", Bytes{}, 1, 32);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->size(), 32u);
}

// ---- AES-CBC (NIST SP 800-38A, CBC examples) ----

constexpr std::string_view kNistIv = "000102030405060708090a0b0c0d0e0f";
// Four 16-byte blocks, so the vectors also cover chaining: each block after the first depends on
// the ciphertext before it.
constexpr std::string_view kNistPlain =
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710";

struct AesCase {
    const char* name;
    // The key's length selects the variant: 32 digits are 16 bytes for AES-128, 64 digits are 32
    // bytes for AES-256.
    std::string_view keyHex;
    std::string_view cipherHex;
};

TEST(CryptoAes, MatchesKnownAnswersBothWays) {
    const AesCase cases[] = {
        {"AES-128", "2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d"
         "5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e22229516"
         "3ff1caa1681fac09120eca307586e1a7"},
        {"AES-256", "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd6"
         "9cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461"
         "b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    const Bytes iv = FromHex(kNistIv);
    const Bytes plain = FromHex(kNistPlain);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes key = FromHex(c.keyHex);
        const auto cipher = AesCbcEncrypt(key, iv, plain);
        ASSERT_TRUE(cipher.has_value());
        EXPECT_EQ(ToHex(*cipher), c.cipherHex);  // no padding block appended
        // Deciphers the published text rather than the result above, so matching mistakes in the
        // two directions cannot cancel out.
        EXPECT_EQ(AesCbcDecrypt(key, iv, FromHex(c.cipherHex)), plain);
    }
}

TEST(CryptoAes, RejectsBadLengths) {
    struct Case {
        const char* what;
        std::size_t keySize;
        std::size_t ivSize;
        std::size_t dataSize;
    };
    // Sizes are key, IV and data in bytes. Every row but the last breaks a single length. A
    // 24-byte key is valid AES in general, but these functions are expected to refuse it.
    const Case cases[] = {
        {"empty key", 0, 16, 16},        {"15-byte key", 15, 16, 16},
        {"AES-192 key", 24, 16, 16},     {"33-byte key", 33, 16, 16},
        {"short IV", 16, 15, 16},        {"long IV", 32, 17, 16},
        {"one byte of data", 16, 16, 1}, {"block less one", 16, 16, 15},
        {"block and one", 32, 16, 17},   {"bad key and data", 20, 16, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes key(c.keySize, 0x11);
        const Bytes iv(c.ivSize, 0x22);
        const Bytes data(c.dataSize, 0x33);
        EXPECT_FALSE(AesCbcEncrypt(key, iv, data).has_value());
        EXPECT_FALSE(AesCbcDecrypt(key, iv, data).has_value());
    }
}

// Zero is a multiple of the block size, so this must succeed with an empty result, which is
// different from the failure in the test above.
TEST(CryptoAes, EmptyDataIsZeroBlocks) {
    // Parentheses give sixteen bytes of value 1; braces would give the two bytes 16 and 1.
    const Bytes key(16, 1);
    const Bytes iv(16, 2);
    EXPECT_EQ(AesCbcEncrypt(key, iv, Bytes{}), Bytes{});
    EXPECT_EQ(AesCbcDecrypt(key, iv, Bytes{}), Bytes{});
}

// The save-file path: derive a key, zero-pad the text, encipher, and back.
TEST(CryptoAes, ZeroPaddedTextRoundTrips) {
    const Bytes salt = ToBytes("nomzo-save-salt");
    const Bytes iv = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
    // 39, 16 and 1 bytes, which pad to 48, 16 and 16: several blocks, an exact fit and a nearly
    // empty block. None ends in a zero byte, which stripping would remove.
    const std::string texts[] = {
        "{\"level\":7,\"score\":1200,\"name\":\"Nomzo\"}",
        "exactly16bytes!!",
        "x",
    };
    for (std::size_t keySize : {16u, 32u}) {
        const auto key = Pbkdf2HmacSha1("secret", salt, 1000, keySize);
        ASSERT_TRUE(key.has_value());
        for (const auto& text : texts) {
            SCOPED_TRACE(::testing::Message() << keySize << "-byte key, \"" << text << "\"");
            // Padding has to come first, as the cipher refuses data that is not whole blocks.
            const Bytes padded = ZeroPad(ToBytes(text));
            const auto cipher = AesCbcEncrypt(*key, iv, padded);
            ASSERT_TRUE(cipher.has_value());
            EXPECT_EQ(cipher->size(), padded.size());
            // Catches a cipher that hands its input back, which the round trip alone would not
            // notice.
            EXPECT_NE(*cipher, padded);
            const auto plain = AesCbcDecrypt(*key, iv, *cipher);
            ASSERT_TRUE(plain.has_value());
            EXPECT_EQ(ToText(StripTrailingZeros(*plain)), text);
        }
    }
}

// ---- Zero padding ----

TEST(CryptoPadding, PadsToWholeBlocksOnly) {
    // Sizes round up to the next multiple of 16, so 17 gives 32. Empty and exact sizes gain
    // nothing, where PKCS#7 would add a full block.
    const std::pair<std::size_t, std::size_t> cases[] = {
        {0, 0}, {1, 16}, {15, 16}, {16, 16}, {17, 32}, {31, 32}, {32, 32}, {33, 48},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(::testing::Message() << in << " bytes");
        // A non-zero fill, so data and padding can be told apart.
        const Bytes data(in, 0xAB);
        const Bytes padded = ZeroPad(data);
        // Must stop here on a mismatch: the iterators below would run past the end of a result
        // that is too short.
        ASSERT_EQ(padded.size(), out);
        EXPECT_TRUE(std::equal(data.begin(), data.end(), padded.begin()));
        EXPECT_TRUE(std::all_of(padded.begin() + static_cast<std::ptrdiff_t>(in), padded.end(),
                                [](std::uint8_t b) { return b == 0; }));
    }
}

// Stripping cannot tell padding from data that itself ends in zeros, so only inner and leading
// zeros survive, and a buffer of nothing but zeros becomes empty.
TEST(CryptoPadding, StripsOnlyTrailingZeros) {
    EXPECT_EQ(StripTrailingZeros(Bytes{1, 0, 2, 0, 0}), (Bytes{1, 0, 2}));
    EXPECT_EQ(StripTrailingZeros(Bytes{0, 0, 0}), Bytes{});
    EXPECT_EQ(StripTrailingZeros(Bytes{}), Bytes{});
    EXPECT_EQ(StripTrailingZeros(Bytes{0, 7}), (Bytes{0, 7}));
}

// ---- MD5 (RFC 1321 test suite) ----

TEST(CryptoMd5, MatchesKnownAnswers) {
    // The 62-character text fits one 64-byte block, but MD5's nine or more bytes of padding and
    // length spill into a second; the 80-digit text crosses the boundary by itself.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"1234567890123456789012345678901234567890123456789012345678901234567890123456789"
         "0",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Md5Hex(text), hex);
        EXPECT_EQ(Md5Hex(ToBytes(text)), hex);
    }
}

TEST(CryptoMd5, UpperCaseOnRequest) {
    EXPECT_EQ(Md5Hex("abc", HexCase::Upper), "900150983CD24FB0D6963F7D28E17F72");
    // 0x0a must keep its leading zero and become "0A".
    EXPECT_EQ(ToHex(Bytes{0x0a, 0xbc, 0xff}, HexCase::Upper), "0ABCFF");
}

// Gives each test a folder of its own and removes it afterwards, also when the test fails.
class CryptoMd5File : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device seed;
        // The random suffix keeps test runs that share the temporary directory out of each other's
        // files.
        dir_ = std::filesystem::temp_directory_path() /
               ("kiln_crypto_test_" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail a test.
        std::filesystem::remove_all(dir_, ignored);
    }
    std::filesystem::path Write(const std::string& name, const Bytes& bytes) {
        auto path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a late write error shows up in fail() below and the file
        // is complete before it is read back.
        out.close();
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function
        // returns a path.
        EXPECT_FALSE(out.fail()) << "could not write " << path;
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(CryptoMd5File, MatchesDigestOfItsBytes) {
    // Sizes around the read chunk, where a reading loop goes wrong.
    const std::size_t sizes[] = {
        0, 1, kFileChunkSize - 1, kFileChunkSize, kFileChunkSize + 1, 2 * kFileChunkSize + 123};
    // A fixed seed yields the same bytes on every run, so a failure can be repeated.
    std::mt19937 rng(12345);
    for (std::size_t size : sizes) {
        SCOPED_TRACE(::testing::Message() << size << " bytes");
        Bytes bytes(size);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
        const auto path = Write("file" + std::to_string(size), bytes);
        // The in-memory digest serves as the reference; the known answers above vouch for it.
        EXPECT_EQ(Md5HexOfFile(path), Md5Hex(bytes));
        EXPECT_EQ(Md5HexOfFile(path, HexCase::Upper), Md5Hex(bytes, HexCase::Upper));
    }
}

TEST_F(CryptoMd5File, UnreadableFileIsAnError) {
    EXPECT_FALSE(Md5HexOfFile(dir_ / "missing").has_value());
    // Some platforms let a folder be opened and fail only at the first read, so checking the open
    // alone is not enough.
    EXPECT_FALSE(Md5HexOfFile(dir_).has_value());  // a folder
}

// ---- Base64 (RFC 4648 vectors) ----

TEST(CryptoBase64, MatchesKnownAnswersBothWays) {
    // Lengths 0 to 6 cover each remainder mod 3: one byte left over gives "==", two give "=", none
    // gives no padding.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64Encode(ToBytes(plain)), encoded);
        EXPECT_EQ(Base64Decode(encoded), ToBytes(plain));
    }
}

TEST(CryptoBase64, EveryByteValueRoundTrips) {
    Bytes all(256);
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i);
    // The bits regroup as 62, 63 and 60, with the last filled up by two zero bits.
    EXPECT_EQ(Base64Encode(Bytes{0xFB, 0xFF}), "+/8=");  // the last two alphabet characters
    for (std::size_t n = 0; n <= all.size(); n += 85) {  // three remainders mod 3
        const Bytes part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(Base64Decode(Base64Encode(part)), part) << n << " bytes";
    }
}

TEST(CryptoBase64, RejectsMalformedText) {
    using namespace std::string_view_literals;
    // "Zh==" would decode to the same "f" as "Zg==" if its spare low bits were ignored; refusing
    // it leaves one accepted spelling per value. The sv on the NUL row keeps its length at 4, so
    // the character itself is what gets refused.
    const std::pair<const char*, std::string_view> cases[] = {
        {"length not a multiple of 4", "Zg="},
        {"unpadded", "Zg"},
        {"single character", "Z"},
        {"too much padding", "Z==="},
        {"only padding", "===="},
        {"padding before data", "Zg=a"},
        {"padding at the start", "=Zg="},
        {"padding in the middle", "Zg==Zg=="},
        {"line break", "Zm9v\nYmFy"},
        {"trailing newline", "Zm9vYmE=\n"},
        {"space", "Zm9v Ym="},
        {"URL-safe alphabet", "Zm9-"},
        {"URL-safe alphabet", "Zm9_"},
        {"non-ASCII", "Zm9\xff"},
        {"NUL character", "Zm9\0"sv},
        {"non-zero trailing bits after ==", "Zh=="},
        {"non-zero trailing bits after =", "Zm9="},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(Base64Decode(text).has_value());
    }
}

}  // namespace
}  // namespace kiln::crypto
