#pragma once
// Runs the game binary headless, as CI and maintainers do, and reads what it
// leaves behind: exit status, messages, the scene dump.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "kiln/net/testing/loopback_http_server.h"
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

// The error texts the running test means the game to log (see ExpectErrors).
inline std::vector<std::string>& ExpectedErrorTexts() {
    static std::vector<std::string> texts;
    return texts;
}

// While it lives, a headless run's "[error]" lines that contain one of
// `texts` are expected. Any other "[error]" line fails the test: a fault the
// game logs must not pass unseen because the run went on.
class ExpectErrors {
public:
    explicit ExpectErrors(std::vector<std::string> texts) : count_(texts.size()) {
        auto& all = ExpectedErrorTexts();
        all.insert(all.end(), std::make_move_iterator(texts.begin()),
                   std::make_move_iterator(texts.end()));
    }
    ExpectErrors(const ExpectErrors&) = delete;
    ExpectErrors& operator=(const ExpectErrors&) = delete;
    ~ExpectErrors() {
        auto& all = ExpectedErrorTexts();
        all.resize(all.size() - count_);
    }

private:
    std::size_t count_;
};

// The "[error]" lines of `output` that no ExpectErrors names.
inline std::vector<std::string> UnexpectedErrorLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.find("[error]") == std::string::npos) continue;
        bool expected = false;
        for (const std::string& text : ExpectedErrorTexts()) {
            expected = expected || line.find(text) != std::string::npos;
        }
        if (!expected) lines.push_back(line);
    }
    return lines;
}

// The game built by this build, headless. An "[error]" line the test did not
// expect fails the test (the run's result is still returned).
inline HeadlessRun RunHeadless(const std::string& args, const std::string& environment = "") {
    HeadlessRun run = RunProgram(NOMZO_BINARY, "--headless " + args, environment);
    for (const std::string& line : UnexpectedErrorLines(run.output)) {
        ADD_FAILURE() << "the game logged an unexpected error: " << line << "\n  run: " << args;
    }
    return run;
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

// What a run may change beyond the defaults (the shipped content and
// settings, a data folder "data_<tag>" of its own, stepped time).
struct SceneRunOptions {
    // Prefixed to the command (DevSettingsEnvironment, OnlineSettingsEnvironment).
    std::string environment{};
    // A content copy (CopyContent) in place of the shipped content.
    std::filesystem::path contentDir{};
    // The data folder's name under the run's folder, to share it between runs.
    std::string dataFolder{};
    // Frames at the wall clock's pace, for runs that wait on a backend.
    bool realTime = false;
};

inline ScenePlay PlayScene(const std::filesystem::path& dir, const std::string& tag,
                           const std::string& scene, int frames, const std::string& script,
                           const SceneRunOptions& options = {}) {
    const auto dump = dir / (tag + ".json");
    const auto shot = dir / (tag + ".png");
    const auto input = dir / (tag + ".txt");
    std::ofstream(input) << script;
    const auto data = dir / (options.dataFolder.empty() ? "data_" + tag : options.dataFolder);
    std::string args = "--seed 1 --scene " + scene + " --frames " + std::to_string(frames) +
                       " --data-dir " + data.string() + " --dump " + dump.string() +
                       " --screenshot " + shot.string() + " --input " + input.string();
    if (options.realTime) args += " --real-time";
    if (!options.contentDir.empty()) args += " --content-dir " + options.contentDir.string();
    ScenePlay out;
    out.run = RunHeadless(args, options.environment);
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

// The dumped state of the first component of that type anywhere in the
// dump's scenes, or an empty object.
inline nlohmann::json ComponentState(const nlohmann::json& dump, const std::string& type) {
    const nlohmann::json* component = FindComponentInDump(dump, type);
    return component != nullptr && component->contains("state") ? (*component)["state"]
                                                                : nlohmann::json::object();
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

// ---- fixture content ------------------------------------------------------------------------
// A test that needs mazes of its own plays a copy of the shipped content with
// its documents added: CopyContent, then WriteCorridorGame and the catalogue
// or world list entries that name it, AddGameBundle when the game must be in
// the bundle list, and PackContent last. The game then runs with
// --content-dir <copy>, and finds the copy's packed bundles in its
// AssetBundles/ folder.

// A copy of the shipped content at dir/"content"; its path.
inline std::filesystem::path CopyContent(const std::filesystem::path& dir) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::remove_all(content);
    std::filesystem::copy(NOMZO_CONTENT, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove_all(content / "AssetBundles");
    return content;
}

inline bool WriteJsonFile(const std::filesystem::path& path, const nlohmann::json& doc) {
    std::ofstream out(path);
    out << doc.dump(1);
    return static_cast<bool>(out);
}

// A one-stage game "GameMazeData_<name>" (with "ProgressInfo_<name>" and
// "StageMaze_<name>") in the copy's data/ folder: a shipped classic layout
// with every pickup removed except `pellets` small pellets in the straight
// run left of Nomzo's start, and the ghosts kept in the nest. Holding Left
// from the end of READY clears it in well under a second. False when the
// shipped documents it starts from cannot be read.
inline bool WriteCorridorGame(const std::filesystem::path& content, const std::string& name,
                              int pellets) {
    const std::filesystem::path data = content / "data";
    nlohmann::json maze = ReadJsonFile(data / "StageMaze_Comet.json");
    nlohmann::json progress = ReadJsonFile(data / "ProgressInfo_Classic_Original.json");
    if (!maze.is_object() || !progress.is_object()) return false;
    const int width = maze["m_nWidth"].get<int>();
    const int row = maze["m_pNomzo"]["m_nRowPosition"].get<int>();
    const int column = maze["m_pNomzo"]["m_nColumnPosition"].get<int>();
    nlohmann::json& tiles = maze["m_arrTilesData"];
    for (auto& tile : tiles) tile["m_arrInteractiveObjects"] = nlohmann::json::array();
    for (int c = column - 1; c >= column - pellets && c >= 0; --c) {
        nlohmann::json& tile = tiles[static_cast<std::size_t>(row * width + c)];
        if (tile["m_eTileType"].get<int>() != 0) return false;  // a wall: no straight run
        tile["m_arrInteractiveObjects"] = nlohmann::json::array({0});
    }
    std::string stageName = name;
    for (char& ch : stageName) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    maze["m_szName"] = stageName;

    progress["m_szName"] = stageName + "_original";
    progress["m_nNumberOfStages"] = 1;
    progress["m_nMazePerStageLoopFromID"] = 0;
    nlohmann::json stage = progress["m_arrMazePerStage"][0];
    stage["m_szInfoName"] = "0: " + stageName;
    stage["m_szStageMazeName"] = stageName;
    stage["m_arrGhostsNestExitGlobalValues"] = {1000, 1000, 1000, 1000};
    progress["m_arrMazePerStage"] = nlohmann::json::array({stage});
    progress["m_arrSpecialStagesMazes"] = nlohmann::json::array();

    const nlohmann::json game = {
        {"m_szName", stageName},
        {"m_preview", "fruit_cherries"},
        {"m_arrGameProgressInfoDatas",
         {{{"Name", "original"},
           {"m_pProgressInfoData", "ProgressInfo_" + name},
           {"m_eSpeedDifficulty", 2}}}},
        {"m_arrGameStageMazes",
         {{{"Name", stageName}, {"m_pStageMazeData", "StageMaze_" + name}}}}};
    return WriteJsonFile(data / ("StageMaze_" + name + ".json"), maze) &&
           WriteJsonFile(data / ("ProgressInfo_" + name + ".json"), progress) &&
           WriteJsonFile(data / ("GameMazeData_" + name + ".json"), game);
}

// Adds a bundle of the GAME group (created when missing) to the copy's
// bundles.json, holding the named documents of its data/ folder.
inline bool AddGameBundle(const std::filesystem::path& content, const std::string& bundle,
                          const std::vector<std::string>& dataDocs) {
    nlohmann::json description = ReadJsonFile(content / "bundles.json");
    if (!description.is_object()) return false;
    nlohmann::json* group = nullptr;
    for (auto& g : description["groups"]) {
        if (g.value("type", 0) == 2) group = &g;
    }
    if (group == nullptr) {
        description["groups"].push_back(
            {{"name", "GAME"}, {"type", 2}, {"bundles", nlohmann::json::array()}});
        group = &description["groups"].back();
    }
    nlohmann::json assets = nlohmann::json::array();
    for (const std::string& doc : dataDocs) {
        assets.push_back({{"type", "data"}, {"file", "data/" + doc + ".json"}});
    }
    (*group)["bundles"].push_back({{"name", bundle}, {"assets", assets}});
    return WriteJsonFile(content / "bundles.json", description);
}

// Packs the copy's bundles into its AssetBundles/ folder.
inline bool PackContent(const std::filesystem::path& content) {
    const std::string cmd = std::string(NOMZO_BUNDLEPACK) + " " +
                            (content / "bundles.json").string() + " --out " + content.string() +
                            " --content " + content.string() + " --quiet";
    return std::system(cmd.c_str()) == 0;
}

// A tap of the object at `path` (its path in the dump, "MenuCanvas/MainMenu/
// HelpButton") in `frame`: the runner presses the centre of its rect as it is
// then and releases it in the next frame, and fails the run naming the path
// when no such object is on screen.
inline std::string TapScript(int frame, const std::string& path) {
    return std::to_string(frame) + " tap " + path + "\n";
}

// The same under the short name the screen tests write their scripts with.
inline std::string Tap(int frame, const std::string& path) {
    return TapScript(frame, path);
}

// The same at a point of the object's rect: `u` and `v` from 0 to 1 across
// and up it from its lower left.
inline std::string TapAtScript(int frame, float u, float v, const std::string& path) {
    return std::to_string(frame) + " tap_at " + std::to_string(u) + " " + std::to_string(v) + " " +
           path + "\n";
}

// One point of a swipe: the frame and the window position (pixels, y up).
struct SwipePoint {
    int frame = 0;
    int x = 0;
    int y = 0;
};

// A swipe of the pointer: pressed at the first point, moved through the
// others, lifted at the last one in `liftFrame`. A swipe is a gesture over an
// area (a round's input zone, a list), not a tap of a button, so it keeps
// window positions; this is the one place tests write a press by position.
inline std::string SwipeScript(const std::vector<SwipePoint>& points, int liftFrame) {
    if (points.empty()) return {};
    const auto at = [](const SwipePoint& p) {
        return " " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
    };
    std::string text = std::to_string(points.front().frame) + " touch_down" + at(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) {
        text += std::to_string(points[i].frame) + " touch_move" + at(points[i]);
    }
    return text + std::to_string(liftFrame) + " touch_up" + at(points.back());
}

// Left held from `fromFrame` to `toFrame`.
inline std::string LeftScript(int fromFrame, int toFrame) {
    return std::to_string(fromFrame) + " key_down left\n" + std::to_string(toFrame) +
           " key_up left\n";
}

// Nomzo steered round the maze from frame 200 to `untilFrame`: a short press
// every 45 frames, turning through the four directions, so that he roams,
// eats and lives long enough to meet the maze's characters.
inline std::string RoamingScript(int untilFrame) {
    static const char* const kTurns[] = {"left", "up",   "right", "down",
                                         "up",   "left", "down",  "right"};
    std::string text;
    int turn = 0;
    for (int frame = 200; frame < untilFrame; frame += 45, ++turn) {
        const char* key = kTurns[turn % 8];
        text += std::to_string(frame) + " key_down " + key + "\n";
        text += std::to_string(frame + 6) + " key_up " + key + "\n";
    }
    return text;
}

// Nomzo walked in a loop from frame 200 to `untilFrame`: each of the four
// directions in turn held for 140 of every 150 frames, so he eats steadily.
inline std::string HeldTurnsScript(int untilFrame) {
    static const char* const kTurns[] = {"left", "up", "right", "down"};
    std::string text;
    for (int frame = 200, turn = 0; frame < untilFrame; frame += 150, ++turn) {
        const char* key = kTurns[turn % 4];
        text += std::to_string(frame) + " key_down " + key + "\n";
        text += std::to_string(frame + 140) + " key_up " + key + "\n";
    }
    return text;
}

// Writes a save file from its record's JSON with the save inspector (the
// development settings' ciphers). False when the inspector refuses it.
inline bool WriteSave(const std::filesystem::path& save, const nlohmann::json& record,
                      const std::filesystem::path& scratch) {
    if (!WriteJsonFile(scratch, record)) return false;
    std::filesystem::create_directories(save.parent_path());
    const std::string cmd = DevSettingsEnvironment() + " " + std::string(NOMZO_SAVEINSPECT) +
                            " --content-dir " + NOMZO_CONTENT + " write " + save.string() +
                            " --from " + scratch.string() + " > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

// Marks saga levels 1 and 2 of a progress record won (level 1 with its
// objective), so the map opens at level 3.
inline void MarkFirstTwoSagaLevelsWon(nlohmann::json& progress) {
    nlohmann::json& levels =
        progress["m_pSagaManagerRMSData"]["m_WorldRMSDataList"][0]["m_SagaMazeRMSDataList"];
    levels[0]["m_bIsMazeCompleted"] = true;
    levels[0]["m_arrGameObjectivesCompleted"] = {1};
    levels[1]["m_bIsMazeCompleted"] = true;
}

// A first start's settings save in the data folder `data` for a player of
// the hats segment (segment A with the hats flag on), which no play can
// turn on. False when the save inspector refuses it.
inline bool WriteHatsSegmentSettings(const std::filesystem::path& data,
                                     const std::filesystem::path& scratch) {
    return WriteSave(data / "settings.qzh", {{"VER", 1}, {"m_eSegment", 0}, {"m_bIsHats", true}},
                     scratch);
}

// The introductions a maze object or a themed character gives the first time
// it is in play (ETutorialType values), with the sponsor can's (1301), whose
// first can heads for Nomzo.
inline std::vector<int> VariationIntroductionTypes() {
    std::vector<int> types = {101, 102, 103, 104, 105, 106, 107, 108,
                              109, 110, 111, 120, 121, 122, 1301};
    for (int type = 1402; type <= 1429; ++type) types.push_back(type);
    return types;
}

// A first start's progress save in the data folder `data`, except that every
// variation's introduction has been shown already: a play that is about the
// variation itself then goes on without its popup. A progress save already
// there is kept. False when the save inspector refuses it.
inline bool WriteIntroductionsShownSave(const std::filesystem::path& data,
                                        const std::filesystem::path& scratch) {
    if (std::filesystem::exists(data / "playerProgress.qzh")) return true;
    nlohmann::json shown = nlohmann::json::array();
    for (int type : VariationIntroductionTypes()) {
        shown.push_back({{"m_eType", type}, {"m_nCount", 1}});
    }
    return WriteSave(data / "playerProgress.qzh",
                     {{"VER", 3}, {"m_arrTutorialEntityProgress", shown}}, scratch);
}

// The saves that make the mazes game type start catalogue maze `mazeId` in
// the data folder `data`, its introductions already shown (see
// WriteIntroductionsShownSave); `scratch` is a folder for the records' text.
inline bool WriteMazeStartSaves(const std::filesystem::path& data, int mazeId,
                                const std::filesystem::path& scratch) {
    const nlohmann::json mazes = {{"VER", 1},
                                  {"mazes", nlohmann::json::array()},
                                  {"lastPlayedMazeID", mazeId},
                                  {"mazeRecentlyCompleted", false}};
    return WriteSave(data / "mazes.qzh", mazes, scratch / "mazes.json") &&
           WriteIntroductionsShownSave(data, scratch / "progress.json");
}

// The test backend's JSON answer to `method` on `path`.
inline void ServeJson(kiln::LoopbackHttpServer& server, const std::string& method,
                      const std::string& path, const nlohmann::json& body, int status = 200,
                      std::vector<kiln::HttpHeader> headers = {}) {
    headers.push_back({"Content-Type", "application/json"});
    server.SetAnswer(method, path,
                     {.status = status, .headers = std::move(headers), .body = body.dump()});
}

// A canned answer of tests/fixtures/backend, on its method and path, as the
// development backend serves it; the answer file (null when it does not read).
inline nlohmann::json ServeFixture(kiln::LoopbackHttpServer& server, const std::string& file) {
    const nlohmann::json answer =
        ReadJsonFile(std::filesystem::path(NOMZO_FIXTURES) / "backend" / file);
    if (!answer.is_object()) return nullptr;
    ServeJson(server, answer.value("method", "GET"), answer.value("path", ""),
              answer.value("body", nlohmann::json::object()), answer.value("status", 200));
    return answer;
}

// The environment of a run against a test backend: the development settings
// with `origin` (a loopback server's) as the backend's address, written to
// `settingsFile`. A run given it is online.
inline std::string OnlineSettingsEnvironment(const std::filesystem::path& settingsFile,
                                             const std::string& origin) {
    nlohmann::json settings =
        ReadJsonFile(std::filesystem::path(NOMZO_CONTENT) / "settings/dev_settings.json");
    settings["serverAddress"] = origin;
    WriteJsonFile(settingsFile, settings);
    return "NOMZO_SETTINGS=" + settingsFile.string();
}

// The statistics queue of a data folder's "leaderboards.qzh" (stats and
// currentIdx), deciphered; null without the file.
inline nlohmann::json StatisticsQueue(const std::filesystem::path& dataDir,
                                      const std::filesystem::path& scratch) {
    const nlohmann::json file = DecipheredSave(dataDir / "leaderboards.qzh", scratch);
    if (!file.is_object() || !file.contains("m_pGameStatsRMSData")) return nullptr;
    return file["m_pGameStatsRMSData"];
}

// Removes the folders FreshTestFolder made once their test has ended: gtest
// reports the end after the fixture is gone, so nothing still writes there.
class FreshFolderSweeper : public ::testing::EmptyTestEventListener {
public:
    static void Track(const std::filesystem::path& dir) {
        // gtest owns and deletes the listener.
        static FreshFolderSweeper* const sweeper = [] {
            auto* made = new FreshFolderSweeper;
            ::testing::UnitTest::GetInstance()->listeners().Append(made);
            return made;
        }();
        sweeper->folders_.push_back(dir);
    }
    void OnTestEnd(const ::testing::TestInfo& /*test*/) override {
        for (const std::filesystem::path& dir : folders_) {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
        folders_.clear();
    }

private:
    std::vector<std::filesystem::path> folders_;
};

// An empty folder of the running test's own under the temporary folder:
// <prefix>_<process id>_<test name>, removed with all in it when the test ends.
inline std::filesystem::path FreshTestFolder(const std::string& prefix) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (prefix + "_" + std::to_string(::getpid()) + "_" +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    FreshFolderSweeper::Track(dir);
    return dir;
}

// The JSON body of the last request a test backend (a loopback server) got
// with that method and path; null when none came or it is not JSON.
template <typename Server>
nlohmann::json LastRequestBody(const Server& server, const std::string& method,
                               const std::string& path) {
    nlohmann::json body;
    for (const auto& request : server.Requests()) {
        if (request.method == method && request.path == path) {
            body = nlohmann::json::parse(request.body, nullptr, false);
        }
    }
    return body.is_discarded() ? nlohmann::json() : body;
}

// The saved records of the maze objects a dump shows that are not marked for
// removal, by unique id; empty for a dump that did not read.
inline std::map<int, nlohmann::json> MazeObjectRecordsInDump(const nlohmann::json& dump) {
    std::map<int, nlohmann::json> out;
    const auto collect = [&out](const nlohmann::json& objects, const auto& self) -> void {
        for (const auto& o : objects) {
            for (const auto& c : o.value("components", nlohmann::json::array())) {
                if (!c.contains("fields") || !c["fields"].contains("m_pInteractiveObjectRMSData")) {
                    continue;
                }
                const nlohmann::json& r = c["fields"]["m_pInteractiveObjectRMSData"];
                if (!r.value("m_bMarkedToDestroy", false)) out[r.value("m_nUniqueID", -1)] = r;
            }
            self(o.value("children", nlohmann::json::array()), self);
        }
    };
    if (dump.is_object()) {
        for (const auto& s : dump.value("scenes", nlohmann::json::array())) {
            collect(s.value("objects", nlohmann::json::array()), collect);
        }
    }
    return out;
}

// One headless play of catalogue maze `mazeId` through the mazes game type,
// from a fresh data folder in `dir` (its introductions already shown), with
// the input script `script` for `frames` frames; the dump and a screenshot
// are <dir>/<name>.json and .png.
struct ShowcasePlay {
    HeadlessRun run;
    bool saved = false;  // the mazes save could be written
    nlohmann::json dump;
};
inline ShowcasePlay PlayShowcaseMaze(const std::filesystem::path& dir, int mazeId,
                                     const std::string& name, int seed, int frames,
                                     const std::string& script) {
    ShowcasePlay play;
    const std::filesystem::path data = dir / "data";
    play.saved = WriteMazeStartSaves(data, mazeId, dir);
    if (!play.saved) return play;
    const std::filesystem::path input = dir / (name + ".txt");
    std::ofstream(input) << script;
    const std::filesystem::path dump = dir / (name + ".json");
    play.run = RunHeadless("--seed " + std::to_string(seed) + " --scene sc_Mazes --data-dir " +
                               data.string() + " --frames " + std::to_string(frames) + " --input " +
                               input.string() + " --dump " + dump.string() + " --screenshot " +
                               (dir / (name + ".png")).string(),
                           DevSettingsEnvironment());
    if (play.run.status == 0) play.dump = ReadJsonFile(dump);
    return play;
}
// The same with Nomzo roaming (RoamingScript).
inline ShowcasePlay PlayShowcaseMaze(const std::filesystem::path& dir, int mazeId,
                                     const std::string& name, int seed, int frames) {
    return PlayShowcaseMaze(dir, mazeId, name, seed, frames, RoamingScript(frames));
}

// The sound events the round's audio manager counted, by name.
inline nlohmann::json SoundEventsOf(const nlohmann::json& dump) {
    return StateOf(dump, "SpecificAudioManager").value("soundEvents", nlohmann::json::object());
}

}  // namespace nomzo::testing
