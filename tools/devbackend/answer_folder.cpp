/*
 * Turns a folder of JSON files into the list of answers that the backend serves, and stops at the
 * first file that breaks a rule. ReadAnswerFolder collects and sorts the files and passes each
 * text to ParseAnswerFile, which checks the keys, then the method and path, then the answer
 * itself. Format errors go through Fail, which puts the file's path in front of the reason.
 * Matches is used later, when a request is compared with the parsed entries.
 */
#include "tools/devbackend/answer_folder.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

namespace nomzo::devbackend {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The one path whose file may hold a "codes" table.
constexpr const char* kPromotionPath = "/api/v1.0/promotion/unlock";

// Marked noreturn because callers carry on after a check as if it had passed.
[[noreturn]] void Fail(const fs::path& source, const std::string& why) {
    throw AnswerFolderError(source.string() + ": " + why);
}

// The key must be present, since at() throws the JSON library's own exception otherwise; callers
// test contains() first. A value of 200.0 is refused, as it parses as a floating-point number.
int ReadInt(const json& file, const char* key, const fs::path& source) {
    const json& value = file.at(key);
    if (!value.is_number_integer()) Fail(source, std::string("\"") + key + "\" is not an integer");
    return value.get<int>();
}

void ReadMethodAndPath(const json& file, AnswerFile& out) {
    static const std::set<std::string> methods = {"GET", "POST", "PUT", "DELETE"};
    if (!file.contains("method") || !file["method"].is_string() ||
        methods.count(file["method"].get<std::string>()) == 0) {
        Fail(out.source, "\"method\" must be one of GET, POST, PUT, DELETE");
    }
    out.method = file["method"].get<std::string>();
    if (!file.contains("path") || !file["path"].is_string()) Fail(out.source, "no \"path\" text");
    std::string path = file["path"].get<std::string>();
    // Matches compares paths character for character, so a query or stray blank is refused here.
    const bool clean = std::none_of(path.begin(), path.end(), [](char c) {
        return c == '?' || c == '#' || c == ' ' || c == '\t' || c == '\\';
    });
    if (path.rfind("/api/", 0) != 0 || !clean) {
        Fail(out.source, "\"path\" must start with /api/ and carry no query or spaces");
    }
    if (path.size() > 2 && path.compare(path.size() - 2, 2, "/*") == 0) {
        out.below = true;
        path.resize(path.size() - 2);
    }
    if (path.find('*') != std::string::npos) Fail(out.source, "\"*\" only as the last segment");
    out.path = std::move(path);
}

void ReadAnswer(const json& file, AnswerFile& out) {
    if (file.contains("status")) out.answer.status = ReadInt(file, "status", out.source);
    // Comes before the error headers are read, because their rule depends on the final status,
    // which stays 200 when the file gives none.
    if (out.answer.status < 100 || out.answer.status > 599)
        Fail(out.source, "\"status\" out of range");
    if (file.contains("xMod") != file.contains("xCode")) {
        Fail(out.source, "\"xMod\" and \"xCode\" go together");
    }
    if (file.contains("xMod")) {
        if (out.answer.status < 400) Fail(out.source, "error headers need a status of 400 or more");
        out.answer.xMod = ReadInt(file, "xMod", out.source);
        out.answer.xCode = ReadInt(file, "xCode", out.source);
    }
    if (file.contains("body")) {
        if (!file["body"].is_object() && !file["body"].is_array()) {
            Fail(out.source, "\"body\" must be a JSON object or array");
        }
        out.answer.body = file["body"];
    }
    // Needs out.path already filled in. Without this key out.codes stays null, which the promotion
    // handler takes as having no table.
    if (file.contains("codes")) {
        if (out.path != kPromotionPath) Fail(out.source, "\"codes\" belongs to the promotion path");
        if (!file["codes"].is_object()) Fail(out.source, "\"codes\" must be an object");
        for (const auto& [code, group] : file["codes"].items()) {
            if (!group.is_object() || !group.contains("id") || !group["id"].is_number_integer()) {
                Fail(out.source, "code \"" + code + "\" needs a group with an integer \"id\"");
            }
        }
        out.codes = file["codes"];
    }
}

}  // namespace

// For a path "/api/resource" with below set, "/api/resource/3" matches but "/api/resources" does
// not: the character right after the prefix must be a slash. The size test comes first so that
// this character exists.
bool AnswerFile::Matches(const std::string& requestMethod, const std::string& requestPath) const {
    if (requestMethod != method) return false;
    if (requestPath == path) return true;
    return below && requestPath.size() > path.size() &&
           requestPath.compare(0, path.size(), path) == 0 && requestPath[path.size()] == '/';
}

// The source is stored before anything is checked, because the helpers take the name for their
// errors from it.
AnswerFile ParseAnswerFile(const std::string& text, const fs::path& source) {
    AnswerFile out;
    out.source = source;
    json file;
    try {
        file = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(source, std::string("not JSON: ") + e.what());
    }
    if (!file.is_object()) Fail(source, "not a JSON object");
    // Refusing unknown keys catches a misspelt "status", which would otherwise quietly leave the
    // default of 200.
    static const std::set<std::string> keys = {"method", "path", "status", "xMod",
                                               "xCode",  "body", "codes"};
    for (const auto& [key, value] : file.items()) {
        if (keys.count(key) == 0) Fail(source, "unknown key \"" + key + "\"");
    }
    ReadMethodAndPath(file, out);
    ReadAnswer(file, out);
    return out;
}

std::vector<AnswerFile> ReadAnswerFolder(const fs::path& folder) {
    // With an error code, a folder that cannot be looked up ends in Fail instead of a filesystem
    // exception.
    std::error_code error;
    if (!fs::is_directory(folder, error)) Fail(folder, "no such folder");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (files.empty()) Fail(folder, "holds no .json answer files");
    // Directory iteration has no set order. Sorting makes the result, and which of two clashing
    // files is blamed, the same on each run.
    std::sort(files.begin(), files.end());

    std::vector<AnswerFile> answers;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that could not be opened is caught here, before its empty text would be reported
        // as bad JSON.
        if (!in && !in.eof()) Fail(path, "cannot be read");
        AnswerFile answer = ParseAnswerFile(text.str(), path);
        for (const auto& other : answers) {
            if (other.method == answer.method && other.path == answer.path &&
                other.below == answer.below) {
                Fail(path, "answers " + answer.method + " " + answer.path + " as " +
                               other.source.string() + " does");
            }
        }
        answers.push_back(std::move(answer));
    }
    return answers;
}

}  // namespace nomzo::devbackend
