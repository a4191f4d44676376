#pragma once
// Which addresses an HTTP exchange may go to: https anywhere, or plain http to
// the one loopback origin a client was told to allow (tests and development
// runs point at a local server). The rule is kept apart from the transfer
// code so that it reads, and is tested, on its own.
//
// Addresses are split with libcurl's own URL parser, so the check sees
// exactly what a transfer would use.
#include <string>
#include <string_view>

namespace kiln {

class UrlPolicy {
public:
    // Also allows plain http to `origin`: "http://" and a loopback host
    // (127.0.0.1 or another 127.x address, localhost, [::1]), an optional port
    // and nothing more. Replaces the one allowed before; an empty text allows
    // none again. False (and nothing changes) when `origin` is not one.
    bool AllowLoopbackOrigin(std::string_view origin);
    // Whether `origin` is one AllowLoopbackOrigin takes.
    static bool IsLoopbackOrigin(std::string_view origin);
    // "scheme://host:port", or "" when none is allowed.
    const std::string& loopbackOrigin() const { return loopbackOrigin_; }
    bool allowsPlainHttp() const { return !loopbackHost_.empty(); }

    // Whether an exchange may go to `url` by the rule above.
    bool IsAllowed(std::string_view url) const;

private:
    std::string loopbackOrigin_;
    std::string loopbackHost_;
    long loopbackPort_ = 0;
};

// Compares without regard to ASCII case, as host and header names compare.
bool EqualsNoCase(std::string_view a, std::string_view b);

// "scheme://host" of an address, for messages: the rest may carry tokens.
std::string DescribeAddress(std::string_view url);

}  // namespace kiln
