#include "game/core/saves/rms_base.h"

namespace nomzo::RMSEnvelope {

std::string Encode(std::string_view json, bool encipher, ESecurityType type) {
    std::string content;
    if (!encipher || type == ESecurityType::NONE) {
        content.reserve(json.size() + 1);
        content += kPlainMarker;
        content += json;
    } else {
        content += kCipherMarker;
        content += Security::AES_Encrypt(type, json);
    }
    return content;
}

std::optional<std::string> Decode(std::string_view content, ESecurityType type) {
    if (content.size() < 2) return std::nullopt;
    const char marker = content.front();
    std::string payload(content.substr(1));
    if (marker == kCipherMarker && type != ESecurityType::NONE) {
        payload = Security::AES_Decrypt(type, payload);
    }
    if (payload.empty()) return std::nullopt;
    return payload;
}

kiln::FileResult SetAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += kSetAsideSuffix;
    const kiln::FileResult removed = kiln::Files::DeleteFile(aside);
    if (!removed && !removed.NotFound()) return removed;
    return kiln::Files::MoveFile(path, aside);
}

}  // namespace nomzo::RMSEnvelope
