#pragma once
// Ciphers and digests for save files and backend requests. OpenSSL stays
// behind this header: nothing here names one of its types, so game code never
// needs its headers.
//
// Error style: every call that can fail returns std::optional and gives
// std::nullopt on bad arguments or a library failure; nothing here throws
// except std::bad_alloc. Calls that cannot fail return their value directly.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kiln::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::size_t kAesBlockSize = 16;
// Md5HexOfFile reads a file this many bytes at a time, so a file of any size
// costs one buffer.
inline constexpr std::size_t kFileChunkSize = std::size_t{64} * 1024;

enum class HexCase { Lower, Upper };

// The bytes of a text as they are, and back; no encoding is applied.
Bytes ToBytes(std::string_view text);
std::string ToText(ByteView bytes);

// Two hexadecimal digits per byte.
std::string ToHex(ByteView bytes, HexCase hexCase = HexCase::Lower);

// PBKDF2 with HMAC-SHA1. Fails when iterations < 1 or length is 0 or larger
// than the library accepts.
std::optional<Bytes> Pbkdf2HmacSha1(ByteView password, ByteView salt, int iterations,
                                    std::size_t length);
std::optional<Bytes> Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations,
                                    std::size_t length);

// AES in CBC mode with no padding of its own: the caller pads (see ZeroPad).
// A 16-byte key selects AES-128 and a 32-byte key AES-256. Fails when the key
// is another length, the IV is not 16 bytes, or the data is not a whole
// number of blocks. Empty data is zero blocks and gives empty output.
std::optional<Bytes> AesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
std::optional<Bytes> AesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);

// Appends zero bytes up to the next multiple of the AES block size. Data that
// is already a whole number of blocks (empty data included) gets nothing, so a
// 16-byte text is exactly one block. Data that itself ends in zero bytes does
// not survive ZeroPad then StripTrailingZeros unchanged: the format accepts that.
Bytes ZeroPad(ByteView data);
// Drops every trailing zero byte, as left by ZeroPad after decryption.
Bytes StripTrailingZeros(ByteView data);

// MD5 as 32 hexadecimal digits.
std::string Md5Hex(ByteView bytes, HexCase hexCase = HexCase::Lower);
std::string Md5Hex(std::string_view text, HexCase hexCase = HexCase::Lower);
// Fails when the file cannot be opened or read (a missing file, a folder).
std::optional<std::string> Md5HexOfFile(const std::filesystem::path& path,
                                        HexCase hexCase = HexCase::Lower);

// Base64 with the standard alphabet and '=' padding, no line breaks.
std::string Base64Encode(ByteView bytes);
// Accepts only the canonical form that Base64Encode writes: a length that is a
// multiple of 4, alphabet characters only (no whitespace, no URL-safe '-' or
// '_'), '=' only as the last one or two characters, and zero bits in the
// unused low bits of the last character ("Zg==" decodes, "Zh==" does not).
// Anything else gives std::nullopt.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace kiln::crypto
