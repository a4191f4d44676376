/*
 * Decides which addresses pass by splitting them with libcurl and comparing scheme, host and port.
 * AllowLoopbackOrigin checks an origin and stores its host and port, and IsAllowed compares later
 * plain http addresses with them. An empty stored host means that no plain http is allowed.
 */
#include "kiln/net/url_policy.h"

#include <curl/curl.h>

#include <cstdlib>

#include "kiln/services/log.h"

namespace kiln {

namespace {

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

struct UrlParts {
    std::string scheme;
    std::string host;
    long port = 0;
};

// Splits an absolute address. False for anything libcurl cannot read.
bool ParseUrl(std::string_view url, UrlParts& out, std::string* path = nullptr,
              bool* hasExtras = nullptr) {
    CURLU* handle = curl_url();
    if (!handle) return false;
    const std::string text(url);
    bool ok = curl_url_set(handle, CURLUPART_URL, text.c_str(), 0) == CURLUE_OK;
    // libcurl allocates the value, so it is copied and freed here; on failure the target keeps its
    // old content.
    auto take = [&](CURLUPart part, std::string& into, unsigned flags) {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, flags) != CURLUE_OK) return false;
        into = value;
        curl_free(value);
        return true;
    };
    std::string port;
    // CURLU_DEFAULT_PORT fills in a port the text leaves out, so an https address without one gets
    // 443.
    ok = ok && take(CURLUPART_SCHEME, out.scheme, 0) && take(CURLUPART_HOST, out.host, 0) &&
         take(CURLUPART_PORT, port, CURLU_DEFAULT_PORT);
    if (ok) {
        for (char& c : out.scheme) c = Lower(c);
        out.port = std::strtol(port.c_str(), nullptr, 10);
        ok = !out.host.empty();
    }
    if (ok && path) take(CURLUPART_PATH, *path, 0);
    if (ok && hasExtras) {
        std::string ignored;
        *hasExtras = take(CURLUPART_USER, ignored, 0) || take(CURLUPART_QUERY, ignored, 0) ||
                     take(CURLUPART_FRAGMENT, ignored, 0);
    }
    curl_url_cleanup(handle);
    return ok;
}

bool IsLoopbackHost(std::string_view host) {
    if (EqualsNoCase(host, "localhost") || host == "[::1]") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    // Only digits and dots pass, so a name such as 127.example.com is refused although it starts
    // like a loopback address.
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

bool UrlPolicy::AllowLoopbackOrigin(std::string_view origin) {
    if (origin.empty()) {
        loopbackOrigin_.clear();
        loopbackHost_.clear();
        loopbackPort_ = 0;
        return true;
    }
    if (!IsLoopbackOrigin(origin)) {
        Log::Warning("http: {} is not a loopback http origin; not allowed", origin);
        return false;
    }
    UrlParts parts;
    // The result needs no check, as IsLoopbackOrigin has just parsed the same text. The stored
    // origin spells out the port: localhost without one is kept as localhost:80.
    ParseUrl(origin, parts);
    loopbackHost_ = parts.host;
    loopbackPort_ = parts.port;
    loopbackOrigin_ = "http://" + parts.host + ":" + std::to_string(parts.port);
    return true;
}

bool UrlPolicy::IsLoopbackOrigin(std::string_view origin) {
    UrlParts parts;
    std::string path;
    bool extras = false;
    // An empty query or fragment may not be reported as a part, so a trailing '?' or '#' is looked
    // for in the text itself.
    return !origin.empty() && ParseUrl(origin, parts, &path, &extras) && parts.scheme == "http" &&
           IsLoopbackHost(parts.host) && !extras && (path.empty() || path == "/") &&
           origin.back() != '?' && origin.back() != '#';
}

bool UrlPolicy::IsAllowed(std::string_view url) const {
    UrlParts parts;
    if (!ParseUrl(url, parts)) return false;
    if (parts.scheme == "https") return true;
    return parts.scheme == "http" && allowsPlainHttp() && EqualsNoCase(parts.host, loopbackHost_) &&
           parts.port == loopbackPort_;
}

std::string DescribeAddress(std::string_view url) {
    UrlParts parts;
    if (!ParseUrl(url, parts)) return "an unreadable address";
    return parts.scheme + "://" + parts.host;
}

}  // namespace kiln
