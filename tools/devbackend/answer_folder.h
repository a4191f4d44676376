#pragma once
// The answer folder of the development backend: one JSON file per method and
// path, read strictly, so a typing slip in a hand-edited answer stops the
// program with the file's name instead of serving something half-read.
//
//   {"method": "GET", "path": "/api/v1.0/tournament/*",
//    "status": 200,                 optional, 200 by default
//    "xMod": 1, "xCode": 16,        optional, together, only with a status of 400 or more
//    "body": {...}}                 optional, a JSON object or array, {} by default
//
// A path ending in "/*" answers that path and every path below it (the
// tournament and resource lists carry the bundle-list version and platform
// as further segments). The promotion-code answer carries a table "codes"
// (code to promotion group) in place of a body.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace nomzo::devbackend {

struct Answer {
    int status = 200;
    // The error headers X-Mod and X-Code, sent when set.
    std::optional<int> xMod;
    std::optional<int> xCode;
    nlohmann::json body = nlohmann::json::object();
    // Lines the program logs after the request's own; never from a file.
    std::vector<std::string> notes;
};

struct AnswerFile {
    std::string method;
    // Without the trailing "/*" of a path that answers what lies below it.
    std::string path;
    bool below = false;
    Answer answer;
    // Only on the promotion-code path: code to promotion group record.
    nlohmann::json codes;
    std::filesystem::path source;

    bool Matches(const std::string& requestMethod, const std::string& requestPath) const;
};

// A file that does not follow the format above, named with its reason.
class AnswerFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every *.json file of `folder` and its sub-folders, in path order. Throws
// AnswerFolderError for a missing or empty folder, a malformed file, or two
// files answering the same method and path.
std::vector<AnswerFile> ReadAnswerFolder(const std::filesystem::path& folder);

// One file's text read as an answer; `source` names it in errors.
AnswerFile ParseAnswerFile(const std::string& text, const std::filesystem::path& source);

}  // namespace nomzo::devbackend
