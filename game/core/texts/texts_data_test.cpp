/*
 * Checks the text tables from the key list up to the formatted timer texts. Tables come from the
 * shipped English file, from short JSON strings or from default construction, and many cases make
 * one active through GlobalTextsManager and read it back with TXT(). The active table is static
 * state, so a case that needs a fresh start within its own body calls ResetForTests().
 */
#include "game/core/texts/texts_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/core/base/utils.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/texts/global_texts_manager.h"
#include "kiln/services/files.h"

namespace nomzo {
namespace {

const std::filesystem::path kEnglishTable =
    std::filesystem::path(NOMZO_SOURCE_DIR) / "content" / "texts" / "TextsData_EN.json";

// Null when the file cannot be loaded, with the reason already reported as a test failure; a
// caller that dereferences the result has to check it first.
std::shared_ptr<TextsData> EnglishTable() {
    auto table = TextsData::Load(kEnglishTable);
    EXPECT_TRUE(table) << table.error().Describe();
    return table.value_or(nullptr);
}

class TextsTest : public testing::CoreTest {};

TEST_F(TextsTest, TableHasEveryKeyInFieldOrder) {
    const auto keys = TextsData::Keys();
    // The count, the first and last keys and the "#656" below are pinned to the key list, so
    // adding or removing a key means changing them here as well.
    ASSERT_EQ(keys.size(), 657u);
    EXPECT_EQ(keys.front(), "TIMER_H_M");
    EXPECT_EQ(keys[1], "TIMER_M_S");
    EXPECT_EQ(keys[2], "TIMER_D_H");
    EXPECT_EQ(keys.back(), "HELP_QUILLO_SELKA_DESC");

    // The English file lists the keys in the same order, so it reads like
    // the table; each key maps back to its own field.
    std::string error;
    auto text = kiln::Files::ReadText(kEnglishTable);
    ASSERT_TRUE(text.Ok()) << text.error;
    // ordered_json keeps the order of the file; the plain json type would sort the keys and make
    // the comparison below meaningless.
    const auto doc = nlohmann::ordered_json::parse(text.value);
    std::vector<std::string> fileKeys;
    for (const auto& item : doc.items()) fileKeys.push_back(item.key());
    // Stops the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(fileKeys.size(), keys.size());
    TextsData table;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(fileKeys[i], keys[i]);
        // Every entry gets a different text, so a key mapped to the wrong field shows up when the
        // fields are read directly: index 0 gives "#0" and the last of 657 gives "#656".
        table.FindEntry(keys[i])->m_sValue = "#" + std::to_string(i);
    }
    EXPECT_EQ(table.TIMER_H_M.str(), "#0");
    // Written through the shared key map, read once by field and once through the table's own
    // dictionary; all of these must reach the same entry.
    EXPECT_EQ(table.OK.str(), table.GetString("OK"));
    EXPECT_EQ(table.HELP_QUILLO_SELKA_DESC.str(), "#656");
}

TEST_F(TextsTest, UnsetEntriesReadToDoAndUnknownKeysReadEmpty) {
    TextsData table;
    EXPECT_EQ(table.READY.str(), "TO DO");
    EXPECT_EQ(table.GetString("READY"), "TO DO");
    // A key without a field reads as empty, which sets it apart from a known key that was never
    // filled and reads "TO DO".
    EXPECT_EQ(table.GetString("WORLD_9_ITEM_NAME"), "");
    EXPECT_EQ(table.GetString(""), "");
}

TEST_F(TextsTest, EnglishTableHasTheTextsTheGameShows) {
    auto table = EnglishTable();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->name(), "TextsData_EN");
    for (const char* key :
         {"TIMER_M_S", "TIMER_H_M", "YOU_ARE_OFFLINE", "CONNECTION_ERROR_TITLE",
          "CONNECTION_ERROR_DESCRIPTION", "OK", "ERROR_UNEXPECTED", "LOCKED", "HAT_NONE",
          "HAT_PIRATE", "HAT_ZEUS", "HAT_MAGICIAN", "HAT_ALIEN", "READY"}) {
        const std::string& text = table->GetString(key);
        EXPECT_FALSE(text.empty()) << key;
        // A key left out of the file would still read "TO DO", so testing for an empty text alone
        // would not notice it.
        EXPECT_NE(text, "TO DO") << key;
    }
    EXPECT_EQ(table->OK.str(), "OK");
}

TEST_F(TextsTest, TablesThatAreNotTablesAreRefused) {
    struct Case {
        const char* text;
        const char* problem;
    };
    for (const Case& c : std::vector<Case>{
             {"not json", "not JSON"},
             {"[1, 2]", "JSON object"},
             {R"({"OK": {"m_sValue": "OK"}, "OKK": {"m_sValue": "typo"}})", "'OKK'"},
             {R"({"OK": "OK"})", "an entry is an object"},
             {R"({"OK": {"m_sValue": 5}})", "OK"},
         }) {
        auto table = TextsData::Parse("t", c.text, "t.json");
        ASSERT_FALSE(table) << c.text;
        EXPECT_NE(table.error().Describe().find(c.problem), std::string::npos)
            << table.error().Describe();
    }
}

TEST_F(TextsTest, TxtActivatesTheDefaultTableOnFirstRead) {
    // Without a manager, the built-in table answers.
    EXPECT_EQ(GlobalTextsManager::TXT().OK.str(), "TO DO");
    // The read above went through SetText(), which built the dictionary although nothing was
    // looked up by key.
    EXPECT_TRUE(GlobalTextsManager::TXT().dictionaryBuilt());

    // The built-in table is active by now, and TXT() asks the manager for its default only while
    // no table is active.
    GlobalTextsManager::ResetForTests();
    kiln::GameObject* go = kiln::GameObject::Create("texts");
    auto* manager = go->AddComponent<GlobalTextsManager>();
    manager->pDefaultTextData = EnglishTable();
    ASSERT_EQ(GlobalTextsManager::Instance(), manager);
    EXPECT_EQ(GlobalTextsManager::TXT().OK.str(), "OK");
    // The same object is shared, not a copy of it.
    EXPECT_EQ(GlobalTextsManager::pToUseTextData, manager->pDefaultTextData.shared());

    // An empty table falls back to the default on the next read.
    GlobalTextsManager::SetText(nullptr);
    EXPECT_EQ(GlobalTextsManager::TXT().OK.str(), "OK");
}

TEST_F(TextsTest, ActivatingATableTwiceBuildsItsDictionaryOnce) {
    auto table = EnglishTable();
    GlobalTextsManager::SetText(table);
    const std::string* first = &table->GetString("OK");
    GlobalTextsManager::SetText(table);
    EXPECT_EQ(&table->GetString("OK"), first);
}

TEST_F(TextsTest, SecondManagerRemovesItselfAndFirstSurvivesSceneLoads) {
    kiln::GameObject* a = kiln::GameObject::Create("a");
    auto* first = a->AddComponent<GlobalTextsManager>();
    kiln::GameObject* b = kiln::GameObject::Create("b");
    // Held by handle because the component is about to be destroyed: the handle then tests false,
    // where a raw pointer would dangle.
    kiln::Handle<GlobalTextsManager> second = b->AddComponent<GlobalTextsManager>();
    EXPECT_EQ(GlobalTextsManager::Instance(), first);
    // The duplicate is removed at the end of the frame, so one frame has to pass before the handle
    // is tested.
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(GlobalTextsManager::Instance(), first);
}

TEST_F(TextsTest, LoadsTheTableOfTheCurrentLanguage) {
    EXPECT_EQ(GlobalTextsManager::GetTextsDataName(), "TextsData_EN");
    EXPECT_EQ(GlobalTextsManager::GetTextsAssetBundlesName(), "mandatory_texts");

    kiln::AssetDatabase assets;
    // With no provider the lookup finds nothing, and the failed load leaves no table active, so
    // the next read falls back to "TO DO".
    EXPECT_FALSE(GlobalTextsManager::LoadTextsDataForCurrentLanguage(assets));
    EXPECT_EQ(GlobalTextsManager::TXT().READY.str(), "TO DO");

    AddTextsFolderProvider(assets, kEnglishTable.parent_path());
    // Replaces the fallback table that the read above made active.
    EXPECT_TRUE(GlobalTextsManager::LoadTextsDataForCurrentLanguage(assets));
    EXPECT_EQ(GlobalTextsManager::TXT().READY.str(), "READY!");
}

TEST_F(TextsTest, TimeTextsFillTheTimerPlaceholders) {
    auto table = std::make_shared<TextsData>();
    table->TIMER_M_S.m_sValue = "$H$|$M$|$S$";
    table->TIMER_H_M.m_sValue = "$H$:$M$ ($S$)";
    GlobalTextsManager::SetText(table);
    struct Case {
        int seconds;
        const char* text;
    };
    // Below 3600 seconds TIMER_M_S is used, from 3600 on TIMER_H_M. 35999 is 9 * 3600 + 59 * 60 +
    // 59 and gives "09:59 (59)"; 360000 gives 100 hours, so two digits are a minimum and not a
    // limit. A negative time reads as zero.
    for (const Case& c : std::vector<Case>{
             {0, "00|00|00"},
             {59, "00|00|59"},
             {61, "00|01|01"},
             {3599, "00|59|59"},
             {3600, "01:00 (00)"},
             {3661, "01:01 (01)"},
             {35999, "09:59 (59)"},
             {36000, "10:00 (00)"},
             {360000, "100:00 (00)"},
             {-5, "00|00|00"},
         }) {
        EXPECT_EQ(Utils::FormatTime_HMS_Text(c.seconds), c.text) << c.seconds;
    }

    // A placeholder the text lacks is simply not filled; others stay as they are.
    table->TIMER_M_S.m_sValue = "$S$ s, $X$";
    EXPECT_EQ(Utils::FormatTime_HMS_Text(7), "07 s, $X$");

    GlobalTextsManager::SetText(EnglishTable());
    // 299 is 4 * 60 + 59, which takes the minute text; 7260 is 2 * 3600 + 60, which takes the hour
    // text.
    EXPECT_EQ(Utils::FormatTime_HMS_Text(299), "04m 59s");
    EXPECT_EQ(Utils::FormatTime_HMS_Text(7260), "02h 01m");
}

}  // namespace
}  // namespace nomzo
