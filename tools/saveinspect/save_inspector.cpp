#include "tools/saveinspect/save_inspector.h"

#include <nlohmann/json.hpp>

#include "game/core/device/app_info.h"
#include "game/core/saves/security.h"

namespace nomzo::saveinspect {

namespace {

nlohmann::ordered_json ParseObject(std::string_view json) {
    nlohmann::ordered_json parsed;
    try {
        parsed = nlohmann::ordered_json::parse(json);
    } catch (const nlohmann::json::exception& error) {
        throw InspectError(std::string("not JSON: ") + error.what());
    }
    if (!parsed.is_object()) throw InspectError("not a JSON object");
    return parsed;
}

}  // namespace

const RMSFileInfo& KindOf(const std::filesystem::path& file, std::string_view kind) {
    std::string name = kind.empty() ? file.filename().string() : std::string(kind);
    constexpr std::string_view kBad = RMSEnvelope::kSetAsideSuffix;
    if (kind.empty() && name.ends_with(kBad)) name.resize(name.size() - kBad.size());
    const RMSFileInfo* info = FindRMSFile(name);
    if (info == nullptr) {
        throw InspectError("'" + name + "' is not a save file of the game (see the kinds command)");
    }
    return *info;
}

Decoded DecodeSave(std::string_view content, const RMSFileInfo& kind) {
    const auto payload = RMSEnvelope::Decode(content, kind.securityType);
    if (!payload) throw InspectError("cannot decipher: " + payload.error().what);
    const std::optional<std::string>& json = *payload;
    if (!json) throw InspectError("empty: the game treats this file as missing");
    Decoded decoded;
    decoded.enciphered = content.front() == RMSEnvelope::kCipherMarker;
    decoded.json = ParseObject(*json).dump(4);
    return decoded;
}

std::string EncodeSave(std::string_view json, const RMSFileInfo& kind, bool enciphered) {
    auto content = RMSEnvelope::Encode(ParseObject(json).dump(), enciphered, kind.securityType);
    if (!content) throw InspectError("cannot encipher: " + content.error().what);
    return std::move(*content);
}

std::string CheckRecord(std::string_view json, const RMSFileInfo& kind) {
    const nlohmann::ordered_json parsed = ParseObject(json);
    const auto ver = parsed.find("VER");
    if (ver == parsed.end() || !ver->is_number_integer()) {
        return "no integer VER: the game takes the record as version " +
               std::to_string(kind.version);
    }
    const auto value = ver->get<long long>();
    if (value != kind.version && value != RMSBaseData::VER_NULL) {
        return "VER " + std::to_string(value) + " is not the current version " +
               std::to_string(kind.version) + ": the game drops this record";
    }
    return {};
}

std::string DecodeCodeVersion(std::string_view content) {
    // The game's own reader, so that what it refuses is refused here too.
    auto version = AppInfo::DecodeCodeVersion(content);
    if (!version) throw InspectError(version.error().Describe());
    return std::move(*version);
}

std::string EncodeCodeVersion(std::string_view version) {
    if (version.empty()) throw InspectError("empty version");
    auto cipher = Security::AES_Encrypt(ESecurityType::VERSION_CODE_SAVE, version);
    if (!cipher) throw InspectError("cannot encipher: " + cipher.error().what);
    return std::move(*cipher);
}

}  // namespace nomzo::saveinspect
