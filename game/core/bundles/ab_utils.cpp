#include "game/core/bundles/ab_utils.h"

#include <string>

#include "game/core/base/time_manager.h"
#include "game/core/settings/game_settings.h"
#include "kiln/services/files.h"
#include "kiln/services/random.h"

namespace nomzo {

namespace {

using kiln::Files;

constexpr char kPlainMarker = '0';
// The writer's marker letter is drawn from 'a' up to, not including, 'z'.
constexpr int kFirstMarkerLetter = 'a';
constexpr int kEndMarkerLetter = 'z';
constexpr std::string_view kRandomDomain = "asset_bundles";

constexpr std::string_view kEnvelope = "bundle list envelope";

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
// Damaged Base64 that still decodes mostly gives bytes that are not text;
// the wrong (ASCII) key gives ASCII noise instead, which the list reader
// refuses as JSON.
bool IsUtf8(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        std::uint32_t min = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
            cp = c & 0x1Fu;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
            cp = c & 0x0Fu;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
            cp = c & 0x07u;
        } else {
            return false;
        }
        if (n - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3Fu);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace

AssetBundlesUtilsAbstract::Bytes& AssetBundlesUtilsAbstract::Encode(Bytes& bytes,
                                                                    kiln::crypto::ByteView key) {
    if (key.empty()) return bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<std::uint8_t>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

std::string AssetBundlesUtilsAbstract::StringEncrypt(bool enableEncryption,
                                                     std::string_view inputString) const {
    if (inputString.empty()) return {};
    if (!enableEncryption) return kPlainMarker + std::string(inputString);
    Bytes bytes = kiln::crypto::ToBytes(inputString);
    const Bytes key = kiln::crypto::ToBytes(GetEncriptionKey());
    Encode(bytes, key);
    const int letter =
        kiln::Random::Domain(kRandomDomain).Range(kFirstMarkerLetter, kEndMarkerLetter);
    return static_cast<char>(letter) + kiln::crypto::Base64Encode(bytes);
}

kiln::Expected<std::string> AssetBundlesUtilsAbstract::StringDecrypt(
    std::string_view inputString) const {
    if (inputString.empty()) return std::string();
    const char marker = inputString.front();
    const std::string_view rest = inputString.substr(1);
    if (marker == kPlainMarker) return std::string(rest);
    std::optional<Bytes> bytes = kiln::crypto::Base64Decode(rest);
    if (!bytes) {
        return kiln::Unexpected{std::string(kEnvelope), "the scrambled list is not Base64"};
    }
    const Bytes key = kiln::crypto::ToBytes(GetEncriptionKey());
    Decode(*bytes, key);
    std::string text = kiln::crypto::ToText(*bytes);
    if (!IsUtf8(text)) {
        return kiln::Unexpected{
            std::string(kEnvelope),
            "the scrambled list does not unscramble to text (damaged, or another key)"};
    }
    return text;
}

std::string AssetBundlesUtilsAbstract::GetStringMD5(std::string_view inputString) {
    return kiln::crypto::Md5Hex(inputString, kiln::crypto::HexCase::Lower);
}

std::optional<std::string> AssetBundlesUtilsAbstract::GetFileMD5(const Path& filename) {
    return kiln::crypto::Md5HexOfFile(filename, kiln::crypto::HexCase::Lower);
}

bool AssetBundlesUtilsAbstract::CreateDirectory(const Path& path) {
    if (path.empty() || Files::FolderExists(path)) return false;
    return Files::CreateFolder(path).Ok();
}

bool AssetBundlesUtilsAbstract::DeleteFile(const Path& fileCompleteName) {
    if (fileCompleteName.empty() || !Files::FileExists(fileCompleteName)) return false;
    return Files::DeleteFile(fileCompleteName).Ok();
}

namespace {

void DeleteMetaFile(const AssetBundlesUtilsAbstract::Path& path) {
    if (path.empty()) return;
    AssetBundlesUtilsAbstract::Path meta = path;
    meta += ".meta";
    if (Files::FileExists(meta)) Files::DeleteFile(meta);
}

}  // namespace

bool AssetBundlesUtilsAbstract::DeleteDirectory(const Path& path, bool deleteMetaFile) {
    bool deleted = false;
    if (!path.empty() && Files::FolderExists(path)) deleted = Files::DeleteFolder(path).Ok();
    if (deleteMetaFile) DeleteMetaFile(path);
    return deleted;
}

bool AssetBundlesUtilsAbstract::MoveDirectory(const Path& sourceDirName, const Path& destDirName,
                                              bool deleteMetaFile) {
    bool moved = false;
    if (!sourceDirName.empty() && !destDirName.empty() && Files::FolderExists(sourceDirName)) {
        moved = Files::MoveFolder(sourceDirName, destDirName).Ok();
    }
    if (deleteMetaFile) DeleteMetaFile(sourceDirName);
    return moved;
}

bool AssetBundlesUtilsAbstract::SaveStringToFile(bool enableEncryption, const Path& fileLocation,
                                                 std::string_view fileName,
                                                 std::string_view stringToSave) const {
    const auto file = Files::Join(fileLocation, fileName);
    if (!file.Ok() || !Files::IsPlainName(fileName)) return false;
    if (!Files::CreateFolder(fileLocation).Ok()) return false;
    return Files::WriteText(file.value, StringEncrypt(enableEncryption, stringToSave)).Ok();
}

kiln::Expected<std::string> AssetBundlesUtilsAbstract::LoadStringFromFile(
    const Path& fileLocation, std::string_view fileName, bool bAtRuntimeFromEmbedded) const {
    const auto file = Files::Join(fileLocation, fileName);
    if (!file.Ok()) return kiln::Unexpected{std::string(fileName), file.error};
    const auto read = Files::ReadText(file.value, kMaxListFileBytes);
    if (read.NotFound()) return std::string();
    if (!read.Ok()) {
        if (bAtRuntimeFromEmbedded) return std::string();
        return kiln::Unexpected{file.value.string(), read.error};
    }
    kiln::Expected<std::string> text = StringDecrypt(read.value);
    if (!text) return kiln::Unexpected{text.error().Within(file.value.string())};
    return text;
}

std::uint64_t AssetBundlesUtilsAbstract::GetAvailableSpace() {
    const auto free = Files::FreeBytes(Files::Get().DataFolder());
    return free.Ok() ? free.value : kUnknownAvailableSpace;
}

bool AssetBundlesUtilsAbstract::InternetReachability() {
    return GameSettings::Get().Reachability() != ENetworkReachability::NOT_REACHABLE;
}

bool AssetBundlesUtilsAbstract::InternetReachabilityViaMobileData() {
    return GameSettings::Get().Reachability() == ENetworkReachability::MOBILE_DATA;
}

std::int64_t AssetBundlesUtilsAbstract::GetCurrentTime() {
    return TimeManager::EpochTime();
}

std::string AssetBundlesUtilsAbstract::GetUniqueID() {
    return std::to_string(GetCurrentTime());
}

std::optional<std::uint64_t> AssetBundlesUtilsAbstract::CheckedSizeSum(
    std::span<const std::uint64_t> sizes) {
    std::uint64_t total = 0;
    for (const std::uint64_t size : sizes) {
        const auto sum = CheckedAdd(total, size);
        if (!sum) return std::nullopt;
        total = *sum;
    }
    return total;
}

std::string AssetBundlesUtils::GetEncriptionKey() const {
    return GameSettings::Get().bundleScrambleKey;
}

}  // namespace nomzo
