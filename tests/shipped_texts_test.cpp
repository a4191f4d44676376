// The English words of every text the shipped game shows. A text key counts
// as shown when shipped content names it ("KEY" in a scene, template or data
// document) or the game's code reads it (a quoted "KEY", or the table's member
// `.KEY`); texts still reading "TO DO" are listed, and any of them that is
// shown fails the test. Keys built at run time from parts (a world's number)
// are out of reach of this scan; the table's own tests cover those.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/headless_game.h"

namespace {

namespace fs = std::filesystem;

bool IsKeyChar(char c) {
    return std::isupper(static_cast<unsigned char>(c)) != 0 ||
           std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// Every upper-case word that stands quoted or after a '.' in `text`.
void CollectKeyWords(const std::string& text, std::set<std::string>& out) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!IsKeyChar(text[i]) ||
            (i > 0 && (IsKeyChar(text[i - 1]) ||
                       std::isalnum(static_cast<unsigned char>(text[i - 1])) != 0))) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsKeyChar(text[end])) ++end;
        const char before = i > 0 ? text[i - 1] : '\0';
        const char after = end < text.size() ? text[end] : '\0';
        const bool alnumAfter =
            after != '\0' && std::isalnum(static_cast<unsigned char>(after)) != 0;
        if (!alnumAfter && ((before == '"' && after == '"') || before == '.')) {
            out.insert(text.substr(i, end - i));
        }
        i = end;
    }
}

bool IsTestSource(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.find("_test") != std::string::npos ||
           p.string().find("/testing/") != std::string::npos;
}

std::set<std::string> ShownKeyWords(const fs::path& content, const fs::path& game) {
    std::set<std::string> words;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".json" && ext != ".kiln")) continue;
        if (entry.path().filename().string().rfind("TextsData_", 0) == 0) continue;
        CollectKeyWords(nomzo::testing::ReadFileText(entry.path()), words);
    }
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        if (IsTestSource(entry.path()) || entry.path().filename() == "texts_keys.h") continue;
        CollectKeyWords(nomzo::testing::ReadFileText(entry.path()), words);
    }
    return words;
}

TEST(ShippedTexts, NoTextTheGameShowsStillReadsToDo) {
    const fs::path content = NOMZO_CONTENT;
    const nlohmann::json english =
        nomzo::testing::ReadJsonFile(content / "texts" / "TextsData_EN.json");
    ASSERT_TRUE(english.is_object()) << "the English table does not read";
    const std::set<std::string> shown = ShownKeyWords(content, content.parent_path() / "game");

    // The scan sees keys named by content only and keys read by code only.
    for (const char* key : {"TAP_TO_CONTINUE", "NOMZO_COPYRIGHT", "YOU_ARE_OFFLINE"}) {
        EXPECT_TRUE(shown.count(key) == 1) << key << " should count as shown";
    }

    std::vector<std::string> toDo;
    std::vector<std::string> shownToDo;
    for (const auto& [key, text] : english.items()) {
        if (!text.is_string() || text.get<std::string>() != "TO DO") continue;
        toDo.push_back(key);
        if (shown.count(key) == 1) shownToDo.push_back(key);
    }
    if (!toDo.empty()) {
        std::string list;
        for (const std::string& key : toDo) list += " " + key;
        std::printf("texts still without English words:%s\n", list.c_str());
    }
    EXPECT_TRUE(shownToDo.empty()) << [&] {
        std::string list;
        for (const std::string& key : shownToDo) list += " " + key;
        return "shown texts reading \"TO DO\":" + list;
    }();
}

}  // namespace
