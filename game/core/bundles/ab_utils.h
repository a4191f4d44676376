#pragma once
// The bundle library's file, device and hash services, and the envelope of
// the bundle-list texts.
//
// Envelope: a marker character, then the text. "0" marks plain text; any
// other first character marks the scrambled form, the Base64 of the text's
// bytes XORed with the scramble key (the writer draws a letter from 'a' to
// 'y', which carries no meaning). The shipped list, the state file and a list
// fetched directly from the download server come in the envelope; the
// backend's answers are plain JSON and are not unwrapped.
//
// Files: the folder and file helpers report what they did with a bool and
// never throw; nothing here logs the text of a list.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kiln/services/crypto.h"
#include "kiln/services/expected.h"

namespace nomzo {

class AssetBundlesUtilsAbstract {
public:
    using Path = std::filesystem::path;
    using Bytes = kiln::crypto::Bytes;

    virtual ~AssetBundlesUtilsAbstract() = default;

    // Scramble.
    virtual std::string GetEncriptionKey() const = 0;
    // XORs byte i with key byte (i mod key length), in place; an empty key
    // leaves the bytes as they are. Decode is the same operation.
    static Bytes& Encode(Bytes& bytes, kiln::crypto::ByteView key);
    static Bytes& Decode(Bytes& bytes, kiln::crypto::ByteView key) { return Encode(bytes, key); }
    // Empty stays empty, without a marker; otherwise "0" + the text, or the
    // scrambled form.
    virtual std::string StringEncrypt(bool enableEncryption, std::string_view inputString) const;
    // The text inside the envelope; empty stays empty and "0" alone gives "".
    // An error when the scrambled part is not canonical Base64 or does not
    // unscramble to UTF-8: a damaged text. A text scrambled with another key
    // unscrambles to noise that is no list.
    virtual kiln::Expected<std::string> StringDecrypt(std::string_view inputString) const;

    // Hashes: 32 lower-case hexadecimal digits of MD5.
    static std::string GetStringMD5(std::string_view inputString);
    // None when the file cannot be opened or read.
    static std::optional<std::string> GetFileMD5(const Path& filename);

    // Folders and files.
    // False when the folder exists already or cannot be made; true when it
    // was created (with its parents).
    static bool CreateDirectory(const Path& path);
    // True when the file existed and was deleted.
    static bool DeleteFile(const Path& fileCompleteName);
    // True when the folder existed and was deleted with everything in it.
    // With deleteMetaFile, a file of the same path plus ".meta" goes too,
    // whether or not the folder was there.
    static bool DeleteDirectory(const Path& path, bool deleteMetaFile);
    // True when the folder existed and was moved (the target must not exist).
    static bool MoveDirectory(const Path& sourceDirName, const Path& destDirName,
                              bool deleteMetaFile);
    // Creates fileLocation when missing and replaces fileLocation/fileName
    // atomically with the text in its envelope. False when that failed (the
    // old file is then untouched) or fileName is not a plain file name.
    bool SaveStringToFile(bool enableEncryption, const Path& fileLocation,
                          std::string_view fileName, std::string_view stringToSave) const;
    // The text of fileLocation/fileName taken out of its envelope. A missing
    // file gives "". A shipped file (bAtRuntimeFromEmbedded) that cannot be
    // read gives "" as well, since the app carries on without it. An error
    // for a persistent file that exists but cannot be read and for a damaged
    // envelope of either kind (a shipped list scrambled with another key
    // included), so that the caller can rebuild or report it.
    kiln::Expected<std::string> LoadStringFromFile(const Path& fileLocation,
                                                   std::string_view fileName,
                                                   bool bAtRuntimeFromEmbedded) const;
    // Lists are small; anything larger than this is not one.
    static constexpr std::size_t kMaxListFileBytes = std::size_t{16} << 20;

    // Device.
    // Free bytes of the volume of the persistent data folder. When the system
    // cannot tell, kUnknownAvailableSpace: no limit is known, and a full disk
    // shows as the transfer's own write error instead of refusing every
    // download for good.
    static constexpr std::uint64_t kUnknownAvailableSpace = UINT64_MAX;
    static std::uint64_t GetAvailableSpace();
    // The Android API level; a desktop has none and answers 0. Nothing
    // depends on it here: free space is always measured in 64 bits.
    static int GetSDKLevel() { return 0; }
    // From the settings' reachability (GameSettings::Reachability).
    static bool InternetReachability();
    static bool InternetReachabilityViaMobileData();
    static constexpr int NoInternetReachabilityErrorCode() { return -666; }
    // Only statuses 200 to 299 are success: 0 (no answer), negative codes and
    // 1xx are errors.
    static constexpr bool IsResponseCodeOK(std::int64_t responseCode) {
        return responseCode >= 200 && responseCode <= 299;
    }
    // Whole seconds since 1970-01-01 UTC.
    static std::int64_t GetCurrentTime();
    static std::string GetUniqueID();

    // Sizes from outside can be anything: sums are checked rather than
    // wrapped, none meaning the total does not fit in 64 bits.
    static constexpr std::optional<std::uint64_t> CheckedAdd(std::uint64_t a, std::uint64_t b) {
        if (a > UINT64_MAX - b) return std::nullopt;
        return a + b;
    }
    static std::optional<std::uint64_t> CheckedSizeSum(std::span<const std::uint64_t> sizes);
};

// The game's utilities: the scramble key is the release setting
// GameSettings::bundleScrambleKey.
class AssetBundlesUtils : public AssetBundlesUtilsAbstract {
public:
    std::string GetEncriptionKey() const override;
};

}  // namespace nomzo
