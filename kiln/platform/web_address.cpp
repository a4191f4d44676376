/*
 * Checks a web address and hands it to a launcher. OpenWebAddress tests the address first, then
 * copies it into a string and calls the installed launcher, or starts xdg-open as a child process
 * when none is set. The installed launcher is a single static shared by the setter and the opener,
 * so setting it affects every later call in the process.
 */
#include "kiln/platform/web_address.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace kiln {

namespace {

bool HostChar(char c) {
    // isalnum is undefined for negative values, which a plain char can hold; hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

Expected<void> LaunchWithXdgOpen(const std::string& address) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as missing.
    if ((x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0')) {
        return Unexpected{"OpenWebAddress", "no desktop session to open " + address + " in"};
    }
    // argv takes pointers to writable characters, so both strings are local copies that live
    // through the spawn call.
    std::string program = "xdg-open";
    std::string argument = address;
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns its error number instead of setting errno. Success means only that the
    // process started; its exit status is not reported.
    if (rc != 0) {
        return Unexpected{"OpenWebAddress",
                          "cannot start xdg-open: " + std::string(std::strerror(rc))};
    }
    // The launcher hands the address to the browser and ends; reap it
    // without holding up the caller.
    std::thread([pid] {
        int status = 0;
        // A wait interrupted by a signal is started again; any other failure ends the loop.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return {};
}

WebAddressLauncher& Launcher() {
    static WebAddressLauncher launcher;
    return launcher;
}

}  // namespace

bool IsSafeWebAddress(std::string_view address) {
    constexpr std::string_view kScheme = "https://";
    // The bare scheme is refused here, and the loop below can index without a bounds check.
    if (address.size() <= kScheme.size()) return false;
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(address[i])) != kScheme[i]) return false;
    }
    const std::string_view rest = address.substr(kScheme.size());
    // Without a path, query or fragment this is npos, and the authority is all of the rest.
    const std::size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    const std::size_t colon = authority.find(':');
    const std::string_view host = authority.substr(0, colon);
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
        if (!HostChar(c)) return false;
    }
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port) {
            if (std::isdigit(static_cast<unsigned char>(c)) == 0) return false;
        }
    }
    for (char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control characters, the space, DEL and all bytes beyond ASCII, which must come
        // percent-encoded.
        if (u <= 0x20 || u >= 0x7f) return false;
    }
    return true;
}

void SetWebAddressLauncher(WebAddressLauncher launcher) {
    Launcher() = std::move(launcher);
}

Expected<void> OpenWebAddress(std::string_view address) {
    if (!IsSafeWebAddress(address)) {
        // At most 200 characters are quoted, which bounds the message for a huge input.
        return Unexpected{"OpenWebAddress", "not an absolute https address: \"" +
                                                std::string(address.substr(0, 200)) + "\""};
    }
    const std::string checked(address);
    // An empty std::function tests false, which selects the default.
    if (const WebAddressLauncher& launcher = Launcher()) return launcher(checked);
    return LaunchWithXdgOpen(checked);
}

}  // namespace kiln
