/*
 * Turns record text into marked file content and back, moves a damaged file out of the way and
 * counts finished writes. Cipher errors go back to the caller, while content without a payload
 * comes back as nullopt.
 */
#include "game/core/saves/rms_base.h"

#include <atomic>
#include <charconv>
#include <cstdlib>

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
    // A lone "1" ends here as missing, before it could count as a failed decipher.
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
    kiln::FileResult removed = kiln::Files::DeleteFile(aside);
    // Having no older set-aside file is normal. Any other failure returns before the move, so the
    // damaged file stays where it is.
    if (!removed && !removed.NotFound()) return removed;
    return kiln::Files::MoveFile(path, aside);
}

void Written([[maybe_unused]] std::string_view fileName) {
#if NOMZO_DEBUG_TOOLS
    static const int stopAt = [] {
        const char* text = std::getenv("NOMZO_STOP_AT_SAVE");
        int n = 0;
        if (text == nullptr) return 0;
        const char* end = text + std::char_traits<char>::length(text);
        // The whole text must be a number: "3x" leaves ptr before end and gives 0, which turns the
        // stop off.
        const auto [ptr, ec] = std::from_chars(text, end, n);
        return ec == std::errc() && ptr == end && n > 0 ? n : 0;
    }();
    if (stopAt == 0) return;
    static std::atomic<int> written{0};
    // The atomic increment gives each write its own number, even across threads.
    const int count = ++written;
    kiln::Log::Info("save write {}: {}", count, fileName);
    // No destructor, no further save: as if the process were killed here.
    if (count == stopAt) std::_Exit(kStoppedAtSaveStatus);
#endif
}

}  // namespace nomzo::RMSEnvelope
