// The leaderboard rows: the name cut to its box, the looks of the player's
// row against the others, and a board element's colours and key.
#include "game/screens/round/leaderboard_rows.h"

#include <gtest/gtest.h>

#include "game/menus/testing/menu_test_fixture.h"
#include "game/progression/leaderboard_manager.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/ui_test_font.h"

namespace nomzo {
namespace {

// Calls the static ShortenName with made-up widths, so it needs no font, component or scene.
TEST(LeaderboardEntryTest, ANameIsCutBeforeTheCharacterThatReachesThreeDotsOfTheBox) {
    // Every character 10 wide, a dot 5: a 100-wide box cuts once the sum
    // reaches 85 (the ninth character), keeping eight.
    const auto ten = [](const std::string&) { return 10.0f; };
    struct Case {
        std::string name;
        float box;
        std::string shown;
    };
    // Three dots take 15. In the 30-wide box "a" makes 25 and stays, "b" makes 35 and is cut. In
    // the 10-wide box the first character already makes 25, so only the dots remain, while an
    // empty name has no character to test and comes back empty.
    for (const Case& c :
         {Case{"abcdefgh", 100.0f, "abcdefgh"}, Case{"abcdefghi", 100.0f, "abcdefgh..."},
          Case{"abcdefghijklmnop", 100.0f, "abcdefgh..."}, Case{"abc", 30.0f, "a..."},
          Case{"abc", 10.0f, "..."}, Case{"", 10.0f, ""},
          // Characters, not bytes: each "é" is one.
          Case{"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 100.0f,
               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9..."}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LeaderboardEntry::ShortenName(c.name, c.box, 5.0f, ten), c.shown);
    }
}

// Builds rows in code with their fields bound by hand, and gives each text the same test font, so
// the widths that decide a cut are known numbers.
class LeaderboardRowsTest : public testing::MenuTest {
protected:
    // Registers the row types before a test body adds them as components. GoogleTest makes a new
    // fixture for each test, so this runs once per test.
    LeaderboardRowsTest() { RegisterLeaderboardRowsTypes(); }

    kiln::testing::BoxFontScope fonts_;

    // The width becomes the box a name is measured against, and the font size sets the glyph
    // advance; changing either moves the cut expected in the name test.
    kiln::Text* AddText(kiln::GameObject* parent, const char* name, float width) {
        kiln::GameObject* o = kiln::GameObject::Create(name, &parent->transform());
        auto* rt = o->AddComponent<kiln::RectTransform>();
        rt->SetSizeDelta({width, 60.0f});
        auto* text = o->AddComponent<kiln::Text>();
        text->font = fonts_.font();
        text->fontSize = 38;
        return text;
    }

    // Default and selected colours differ for both background and texts, so a row that takes the
    // wrong set fails the comparison.
    LeaderboardEntry* MakeEntry() {
        kiln::GameObject* root = kiln::GameObject::Create("Entry");
        root->AddComponent<kiln::RectTransform>();
        auto* entry = root->AddComponent<LeaderboardEntry>();
        entry->m_pBkgImg = root->AddComponent<kiln::Image>();
        entry->m_pDefaultBkgColor = {0.2f, 0.3f, 0.6f, 1.0f};
        entry->m_pSelectedBkgColor = {0.9f, 0.7f, 0.1f, 1.0f};
        entry->m_pDefaultTxtsColor = kiln::Color::White();
        entry->m_pSelectedTxtsColor = kiln::Color::Black();
        entry->m_pRank = AddText(root, "Rank", 100.0f);
        entry->m_pName = AddText(root, "Name", 240.0f);
        entry->m_pScore = AddText(root, "Score", 160.0f);
        entry->m_pAvatarForEntriesAboveSelected =
            kiln::GameObject::Create("Above", &root->transform());
        entry->m_pAvatarForEntriesBellowSelected =
            kiln::GameObject::Create("Below", &root->transform());
        entry->m_pAvatarForSelectedEntry = kiln::GameObject::Create("Mine", &root->transform());
        Frame();
        return entry;
    }
};

TEST_F(LeaderboardRowsTest, ThePlayersRowAloneTakesTheSelectedLooks) {
    using E = LeaderboardEntry::EType;
    struct Case {
        E type;
        bool above, below, mine;
    };
    // Each case makes a new row, so the avatars' states come from a single Init and not from the
    // case before.
    for (const Case& c :
         {Case{E::ABOVE_SELECTED, true, false, false}, Case{E::SELECTED, false, false, true},
          Case{E::BELOW_SELECTED, false, true, false}}) {
        SCOPED_TRACE(kiln::EnumName(c.type));
        LeaderboardEntry* row = MakeEntry();
        // The score is larger than 32 bits can hold, so narrowing it anywhere on the way to the
        // text would show.
        row->Init(12, "Ana", 9876543210LL, c.type);
        EXPECT_EQ(row->m_pRank->text, "12");
        EXPECT_EQ(row->m_pName->text, "Ana");
        EXPECT_EQ(row->m_pScore->text, "9876543210");
        EXPECT_EQ(row->m_pAvatarForEntriesAboveSelected->activeSelf(), c.above);
        EXPECT_EQ(row->m_pAvatarForEntriesBellowSelected->activeSelf(), c.below);
        EXPECT_EQ(row->m_pAvatarForSelectedEntry->activeSelf(), c.mine);
        const bool selected = c.type == E::SELECTED;
        EXPECT_EQ(row->m_pBkgImg->color,
                  selected ? row->m_pSelectedBkgColor : row->m_pDefaultBkgColor);
        for (kiln::Text* t : {row->m_pRank.Get(), row->m_pName.Get(), row->m_pScore.Get()}) {
            EXPECT_EQ(t->color, selected ? kiln::Color::Black() : kiln::Color::White());
        }
    }
}

TEST_F(LeaderboardRowsTest, ANameWiderThanItsBoxIsCutByTheFontsGlyphs) {
    LeaderboardEntry* row = MakeEntry();
    const std::string longName = "Bartholomew the Magnificent of the Eastern Mazes";
    // Seven characters and three dots take 166.25 + 71.25 = 237.5, still under 240. The eighth
    // brings this to 261.25, so the cut falls before it.
    row->Init(1, longName, 10, LeaderboardEntry::EType::BELOW_SELECTED);
    // Glyphs of the test font advance 23.75 at size 38, the dot too: a
    // 240-wide box is within three dots once seven characters are summed.
    EXPECT_EQ(row->m_pName->text, "Barthol...");
    // The same row is filled again: the short name must replace the cut one, and at 95 + 71.25 =
    // 166.25 it stays whole.
    row->Init(1, "Bart", 10, LeaderboardEntry::EType::BELOW_SELECTED);
    EXPECT_EQ(row->m_pName->text, "Bart");
}

TEST_F(LeaderboardRowsTest, ABoardElementKeepsItsKeyAndColoursByWhetherItRuns) {
    kiln::GameObject* root = kiln::GameObject::Create("Element");
    root->AddComponent<kiln::RectTransform>();
    auto* element = root->AddComponent<LeaderboardElementUI>();
    element->m_pBkgImage = root->AddComponent<kiln::Image>();
    element->m_pName = AddText(root, "Name", 300.0f);
    element->m_pUserData = AddText(root, "Data", 300.0f);
    // The four colours are all different, so swapping ongoing with closed, or text with
    // background, cannot pass unnoticed.
    element->m_pOngoingLdbBkgColor = {0.1f, 0.5f, 0.9f, 1.0f};
    element->m_pOngoingLdbTxtColor = kiln::Color::White();
    element->m_pClosedLdbBkgColor = {0.3f, 0.3f, 0.3f, 1.0f};
    element->m_pClosedLdbTxtColor = {0.7f, 0.7f, 0.7f, 1.0f};
    Frame();

    // Without a board Init returns before it touches anything: the key keeps its initial 0 and the
    // text given here is not written.
    element->Init(nullptr, "ignored");
    EXPECT_EQ(element->m_nGameData, 0);
    EXPECT_EQ(element->m_pUserData->text, "");

    Leaderboard board;
    board.GameData = 42;
    board.Name = "Night Run";
    // Both passes use one element, so the second has to overwrite the colours left by the first,
    // while name, line and key stay the same.
    for (bool ongoing : {true, false}) {
        board.IsOngoing = ongoing;
        element->Init(&board, "Rank 3");
        EXPECT_EQ(element->m_nGameData, 42);
        EXPECT_EQ(element->m_pName->text, "Night Run");
        EXPECT_EQ(element->m_pUserData->text, "Rank 3");
        const kiln::Color text =
            ongoing ? element->m_pOngoingLdbTxtColor : element->m_pClosedLdbTxtColor;
        EXPECT_EQ(element->m_pName->color, text);
        EXPECT_EQ(element->m_pUserData->color, text);
        EXPECT_EQ(element->m_pBkgImage->color,
                  ongoing ? element->m_pOngoingLdbBkgColor : element->m_pClosedLdbBkgColor);
    }
}

}  // namespace
}  // namespace nomzo
