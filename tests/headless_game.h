#pragma once
// Runs the game binary headless, as CI and maintainers do, and reads what it
// leaves behind: exit status, messages, the scene dump.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "kiln/render/texture.h"

namespace nomzo::testing {

struct HeadlessRun {
    int status = -1;     // the exit status, -1 when the program did not exit
    std::string output;  // stdout and stderr together
};

// Runs `program` with `args`; `environment` is prefixed to the command
// ("NOMZO_SETTINGS=/path").
inline HeadlessRun RunProgram(const std::string& program, const std::string& args,
                              const std::string& environment = "") {
    const std::string cmd = environment + " " + program + " " + args + " 2>&1";
    HeadlessRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The game built by this build, headless.
inline HeadlessRun RunHeadless(const std::string& args, const std::string& environment = "") {
    return RunProgram(NOMZO_BINARY, "--headless " + args, environment);
}

// The environment that gives a fixture content folder, which carries no
// settings of its own, the development settings of the shipped content.
inline std::string DevSettingsEnvironment() {
    return std::string("NOMZO_SETTINGS=") + NOMZO_CONTENT + "/settings/dev_settings.json";
}

inline std::string ReadFileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A dump or other JSON file the run wrote; discarded (not an exception) when
// it is missing or broken, so the test's own checks report it.
inline nlohmann::json ReadJsonFile(const std::filesystem::path& path) {
    return nlohmann::json::parse(ReadFileText(path), nullptr, false);
}

// The dumped scene of that name, or null.
inline const nlohmann::json* FindScene(const nlohmann::json& dump, const std::string& name) {
    if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
    for (const auto& scene : dump["scenes"]) {
        if (scene.value("name", "") == name) return &scene;
    }
    return nullptr;
}

// The dumped object at `path` ("World/Hidden/Deep") among `objects` and their
// children, or null.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& path) {
    if (!objects.is_array()) return nullptr;
    for (const auto& object : objects) {
        if (object.value("path", "") == path) return &object;
        if (object.contains("children")) {
            if (const auto* hit = FindObject(object["children"], path)) return hit;
        }
    }
    return nullptr;
}

// The dumped state of the first component of that type that has one, or an
// empty object.
inline nlohmann::json StateOf(const nlohmann::json& dump, const std::string& type) {
    if (!dump.is_object()) return nlohmann::json::object();
    for (const auto& scene : dump.value("scenes", nlohmann::json::array())) {
        for (const auto& object : scene.value("objects", nlohmann::json::array())) {
            for (const auto& c : object.value("components", nlohmann::json::array())) {
                if (c.value("type", "") == type && c.contains("state")) return c["state"];
            }
        }
    }
    return nlohmann::json::object();
}

// The first dumped component of that type among `objects` and their children,
// depth first, or null. The result points into `objects`.
inline const nlohmann::json* FindComponent(const nlohmann::json& objects, const std::string& type) {
    if (!objects.is_array()) return nullptr;
    for (const auto& object : objects) {
        if (object.contains("components") && object["components"].is_array()) {
            for (const auto& c : object["components"]) {
                if (c.value("type", "") == type) return &c;
            }
        }
        if (object.contains("children")) {
            if (const auto* hit = FindComponent(object["children"], type)) return hit;
        }
    }
    return nullptr;
}

// The same over every scene of a dump; the result points into `dump`.
inline const nlohmann::json* FindComponentInDump(const nlohmann::json& dump,
                                                 const std::string& type) {
    if (!dump.is_object() || !dump.contains("scenes")) return nullptr;
    for (const auto& scene : dump["scenes"]) {
        if (scene.contains("objects")) {
            if (const auto* hit = FindComponent(scene["objects"], type)) return hit;
        }
    }
    return nullptr;
}

// One headless run of a scene with an input script, in a folder of the
// caller's: its result, the menu manager's dumped state (empty without one)
// and the last frame. `tag` names the run's files; NOMZO_KEEP_SHOTS in the
// environment keeps a copy of the picture in the temporary folder as
// <tag>.png, to look at.
struct ScenePlay {
    HeadlessRun run;
    nlohmann::json dump;
    nlohmann::json menus;
    std::shared_ptr<kiln::Texture> picture;
};

inline ScenePlay PlayScene(const std::filesystem::path& dir, const std::string& tag,
                           const std::string& scene, int frames, const std::string& script) {
    const auto dump = dir / (tag + ".json");
    const auto shot = dir / (tag + ".png");
    const auto input = dir / (tag + ".txt");
    std::ofstream(input) << script;
    ScenePlay out;
    out.run =
        RunHeadless("--seed 1 --scene " + scene + " --frames " + std::to_string(frames) +
                    " --data-dir " + (dir / ("data_" + tag)).string() + " --dump " + dump.string() +
                    " --screenshot " + shot.string() + " --input " + input.string());
    out.dump = ReadJsonFile(dump);
    if (const auto* menus = FindComponentInDump(out.dump, "MenuManager")) {
        out.menus = (*menus)["state"];
    }
    if (auto picture = kiln::Texture::LoadPng(shot)) out.picture = *picture;
    if (out.picture && std::getenv("NOMZO_KEEP_SHOTS")) {
        std::filesystem::copy_file(shot, std::filesystem::temp_directory_path() / (tag + ".png"),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    return out;
}

// A save file's record as the save inspector deciphers it (with the
// development settings); null when there is none or it cannot be read.
// `scratch` is a file the inspector's output may be written to.
inline nlohmann::json DecipheredSave(const std::filesystem::path& save,
                                     const std::filesystem::path& scratch) {
    if (!std::filesystem::exists(save)) return nullptr;
    const std::string cmd = DevSettingsEnvironment() + " " + std::string(NOMZO_SAVEINSPECT) +
                            " --content-dir " + NOMZO_CONTENT + " show " + save.string() + " > " +
                            scratch.string() + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) return nullptr;
    const std::string text = ReadFileText(scratch);
    const std::size_t open = text.find('{'), close = text.rfind('}');
    if (open == std::string::npos || close == std::string::npos) return nullptr;
    return nlohmann::json::parse(text.substr(open, close - open + 1), nullptr, false);
}

// The wallet of a deciphered progress record: amount by currency id.
inline std::map<int, int> WalletOf(const nlohmann::json& progress) {
    std::map<int, int> wallet;
    for (const auto& c : progress["m_pPlayerInfoRMSData"]["currencies"]) {
        wallet[c["id"].get<int>()] = c["amount"].get<int>();
    }
    return wallet;
}

}  // namespace nomzo::testing
