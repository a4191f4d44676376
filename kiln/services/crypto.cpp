/*
 * Wraps OpenSSL's AES-CBC, PBKDF2 and MD5, and adds hex, base64 and zero padding written by hand.
 * Sizes are checked before they reach OpenSSL's int parameters, and contexts and files sit in
 * unique_ptrs so that every early return frees them. To encrypt data of arbitrary length, a caller
 * runs ZeroPad and then AesCbcEncrypt; the way back is AesCbcDecrypt and then StripTrailingZeros.
 */
#include "kiln/services/crypto.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <cstdio>
#include <memory>

namespace kiln::crypto {
namespace {

struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
struct DigestCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
// unique_ptr skips its deleter for a null pointer, so a failed fopen never leads to
// fclose(nullptr).
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter>;
using DigestCtx = std::unique_ptr<EVP_MD_CTX, DigestCtxDeleter>;
using File = std::unique_ptr<std::FILE, FileCloser>;

// OpenSSL sizes everything as int.
bool FitsInt(std::size_t n) {
    return n <= static_cast<std::size_t>(INT_MAX);
}

// OpenSSL may reject a null pointer even with a zero length, and an empty
// span's data() may be null.
const unsigned char* NonNull(ByteView bytes) {
    // Static, so the returned address stays valid after the return. The byte is only a
    // placeholder: callers pass the real length, zero, beside it.
    static constexpr unsigned char kEmpty = 0;
    return bytes.empty() ? &kEmpty : bytes.data();
}

// A null result marks an unsupported key length, 24 bytes included; AesCbc turns it into
// std::nullopt.
const EVP_CIPHER* AesCbcFor(std::size_t keyLength) {
    switch (keyLength) {
        case 16:
            return EVP_aes_128_cbc();
        case 32:
            return EVP_aes_256_cbc();
        default:
            return nullptr;
    }
}

std::optional<Bytes> AesCbc(ByteView key, ByteView iv, ByteView in, bool encrypt) {
    const EVP_CIPHER* cipher = AesCbcFor(key.size());
    if (cipher == nullptr || iv.size() != kAesBlockSize || in.size() % kAesBlockSize != 0 ||
        !FitsInt(in.size())) {
        return std::nullopt;
    }
    // Comes after the checks, so a bad key or IV length fails even when there is no data.
    if (in.empty()) return Bytes{};

    CipherCtx ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    // OpenSSL takes the key and IV as bare pointers and reads as many bytes as the cipher needs,
    // so the length checks above must come first. Padding is on by default and would turn 16 bytes
    // of input into 32 when encrypting, hence the call that switches it off.
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return std::nullopt;
    }
    // Without padding the output is exactly as long as the input; the spare
    // block only keeps the library's worst-case bound satisfied.
    Bytes out(in.size() + kAesBlockSize);
    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) !=
        1) {
        return std::nullopt;
    }
    int tail = 0;
    // With padding off and whole blocks only, there is no padding to verify, so decrypting with
    // the wrong key still succeeds and yields different bytes.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    // For 32 bytes of input the buffer is 48 long and is cut back to the 32 actually written.
    out.resize(static_cast<std::size_t>(written) + static_cast<std::size_t>(tail));
    return out;
}

constexpr std::string_view kBase64Alphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kNotBase64 = 0xFF;

// Inverts the alphabet at compile time: 'A' maps to 0 and '/' to 63. The marker 0xFF can't clash
// with a real value, as those end at 63.
constexpr std::array<std::uint8_t, 256> MakeBase64Values() {
    std::array<std::uint8_t, 256> values{};
    values.fill(kNotBase64);
    for (std::size_t i = 0; i < kBase64Alphabet.size(); ++i) {
        // The cast matters where char is signed: a negative char would otherwise become a huge
        // index. The lookup in Base64Decode casts for the same reason.
        values[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return values;
}
constexpr std::array<std::uint8_t, 256> kBase64Values = MakeBase64Values();

}  // namespace

Bytes ToBytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string ToText(ByteView bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string ToHex(ByteView bytes, HexCase hexCase) {
    const char* digits = hexCase == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        // High half first: 0xAF gives digits 10 and 15, so "af" in lower case.
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 0x0F]);
    }
    return hex;
}

std::optional<Bytes> Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations,
                                    std::size_t length) {
    // An empty password or salt is accepted, which is why both go through NonNull below.
    if (iterations < 1 || length == 0 || !FitsInt(length) || !FitsInt(password.size()) ||
        !FitsInt(salt.size())) {
        return std::nullopt;
    }
    Bytes out(length);
    if (PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(NonNull(password)),
                               static_cast<int>(password.size()), NonNull(salt),
                               static_cast<int>(salt.size()), iterations, static_cast<int>(length),
                               out.data()) != 1) {
        return std::nullopt;
    }
    return out;
}

std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations,
                                    std::size_t length) {
    const ByteView bytes(reinterpret_cast<const std::uint8_t*>(password.data()), password.size());
    return Pbkdf2HmacSha1(bytes, salt, iterations, length);
}

std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) {
    return AesCbc(key, iv, plain, true);
}

std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) {
    return AesCbc(key, iv, cipher, false);
}

Bytes ZeroPad(ByteView data) {
    Bytes out(data.begin(), data.end());
    const std::size_t partial = out.size() % kAesBlockSize;
    // 20 bytes leave a partial block of 4, so 12 zeros are added to reach 32.
    if (partial != 0) out.resize(out.size() + (kAesBlockSize - partial), 0);
    return out;
}

// Stops at the last non-zero byte, so zeros inside the data stay: {5, 0, 7, 0, 0} becomes {5, 0,
// 7}. Data made only of zeros becomes empty.
Bytes StripTrailingZeros(ByteView data) {
    std::size_t end = data.size();
    while (end > 0 && data[end - 1] == 0) --end;
    return Bytes(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(end));
}

std::string Md5Hex(ByteView bytes, HexCase hexCase) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    // MD5 is always in the default provider, so a failure here is a broken
    // installation rather than bad input; an empty digest makes it visible.
    if (EVP_Digest(NonNull(bytes), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1) {
        return {};
    }
    // The buffer has room for the largest digest; size says how much was filled, 16 bytes for MD5,
    // so the tail is left out of the text.
    return ToHex(ByteView(digest.data(), size), hexCase);
}

std::string Md5Hex(std::string_view text, HexCase hexCase) {
    return Md5Hex(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                  hexCase);
}

std::optional<std::string> Md5HexOfFile(const std::filesystem::path& path, HexCase hexCase) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) return std::nullopt;
    DigestCtx ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) return std::nullopt;

    std::vector<unsigned char> chunk(kFileChunkSize);
    for (;;) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (got > 0 && EVP_DigestUpdate(ctx.get(), chunk.data(), got) != 1) return std::nullopt;
        // A short read means end of file or an error, told apart after the loop. A file of exactly
        // one chunk takes a second read that returns 0, and an empty file gets the digest of no
        // bytes.
        if (got < chunk.size()) break;
    }
    // A folder opens on Linux and only fails on reading, so the error flag is
    // what tells a short file from an unreadable one.
    if (std::ferror(file.get()) != 0) return std::nullopt;

    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest.data(), &size) != 1) return std::nullopt;
    return ToHex(ByteView(digest.data(), size), hexCase);
}

std::string Base64Encode(ByteView bytes) {
    std::string text;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Three bytes form 24 bits, cut into four 6-bit indexes from the top: "Man" gives 19, 22, 5
    // and 46, which is "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        text.push_back(kBase64Alphabet[(group >> 18) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 6) & 0x3F]);
        text.push_back(kBase64Alphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills the first character and two bits of the second, the rest being zero: "f"
    // (0x66) gives 25 and 32, so "Zg==".
    if (rest == 1) {
        const std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        text.push_back(kBase64Alphabet[(group >> 18) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        text.append("==");
    } else if (rest == 2) {
        // Two bytes are 16 bits, so the third character ends in two zero bits: "fo" becomes
        // "Zm8=".
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8);
        text.push_back(kBase64Alphabet[(group >> 18) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 12) & 0x3F]);
        text.push_back(kBase64Alphabet[(group >> 6) & 0x3F]);
        text.push_back('=');
    }
    return text;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') ++padding;
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        if (padding == 0) return std::nullopt;  // "xx=x": padding before data
        ++padding;
    }
    // At most two '=' are taken off here; a third stays among the data characters and is refused
    // by the table lookup.
    const std::size_t dataChars = text.size() - padding;

    Bytes out;
    out.reserve(text.size() / 4 * 3);
    std::uint32_t bits = 0;
    int bitCount = 0;
    for (std::size_t i = 0; i < dataChars; ++i) {
        const std::uint8_t value = kBase64Values[static_cast<unsigned char>(text[i])];
        if (value == kNotBase64) return std::nullopt;  // also catches '=' in the middle
        // Fewer than 8 bits are carried between characters, so the accumulator never holds more
        // than 12. For "Zg==" it reaches 25 * 64 + 32 = 1632, gives out 1632 >> 4 = 102 ('f') and
        // keeps 0.
        bits = (bits << 6) | value;
        bitCount += 6;
        if (bitCount >= 8) {
            bitCount -= 8;
            out.push_back(static_cast<std::uint8_t>(bits >> bitCount));
            // Clears the bits already written, so that the check after the loop sees only the
            // leftover ones. "Zh==" ends with 1 here and is refused.
            bits &= (1u << bitCount) - 1;
        }
    }
    // What is left over is the unused low bits of the last character; the
    // canonical form keeps them zero, so one text has one meaning.
    if (bits != 0) return std::nullopt;
    return out;
}

}  // namespace kiln::crypto
