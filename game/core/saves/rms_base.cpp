#include "game/core/saves/rms_base.h"

namespace nomzo::RMSEnvelope {

kiln::Expected<std::string> Encode(std::string_view json, bool encipher, ESecurityType type) {
    std::string content;
    if (!encipher || type == ESecurityType::NONE) {
        content.reserve(json.size() + 1);
        content += kPlainMarker;
        content += json;
    } else {
        const auto cipher = Security::AES_Encrypt(type, json);
        if (!cipher) return kiln::Unexpected{cipher.error()};
        content += kCipherMarker;
        content += *cipher;
    }
    return content;
}

kiln::Expected<std::optional<std::string>> Decode(std::string_view content, ESecurityType type) {
    if (content.size() < 2) return std::optional<std::string>();
    const char marker = content.front();
    std::string payload(content.substr(1));
    if (marker == kCipherMarker && type != ESecurityType::NONE) {
        auto plain = Security::AES_Decrypt(type, payload);
        if (!plain) return kiln::Unexpected{plain.error()};
        payload = std::move(*plain);
    }
    if (payload.empty()) return std::optional<std::string>();
    return std::optional<std::string>(std::move(payload));
}

kiln::FileResult SetAside(const std::filesystem::path& path) {
    std::filesystem::path aside = path;
    aside += kSetAsideSuffix;
    const kiln::FileResult removed = kiln::Files::DeleteFile(aside);
    if (!removed && !removed.NotFound()) return removed;
    return kiln::Files::MoveFile(path, aside);
}

}  // namespace nomzo::RMSEnvelope
