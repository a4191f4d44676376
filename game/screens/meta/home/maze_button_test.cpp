// A tile's look by its catalogue record, on a progress and an economy of
// their own: the badge against the price held, the label and button colour
// by ownership, the crown by wins, the background by difficulty and the
// preview while the maze is not loaded.
#include "game/screens/meta/home/maze_button.h"

#include <gtest/gtest.h>

#include "game/core/texts/global_texts_manager.h"
#include "game/progression/mazes_rms.h"
#include "game/progression/testing/rewards_test_fixture.h"
#include "kiln/render/texture.h"

namespace nomzo {
namespace {

// Builds one bare tile by hand for each test, with just the images and texts whose result is
// checked. The crown prefab, the crown animator and the currency image are left unset, so the
// crown can be judged only through look(), not through an object.
class MazeTileLooks : public testing::RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        // The asset holds a single row, for type 2, so a record of another difficulty finds no
        // colour to use.
        registry_->difficultyColorAssocList = Asset("DifficultyColorAssocList", R"([
            {"m_eDifficultyUIType": 2, "m_pDifficultyColor": {"r": 1, "g": 0.5, "b": 0, "a": 1}}])");
        // The fixture keeps its own reference to this sprite, so a test can check that the tile
        // shows this very object and not merely a similar picture.
        defaultPreview_ = kiln::Sprite::Create(std::make_shared<kiln::Texture>(8, 8), {0, 0, 8, 8});
        registry_->mazeDefaultPreviewsSprite = kiln::AssetRef<kiln::Sprite>(defaultPreview_);

        kiln::GameObject* root = &kiln::RectTransform::Create("Tile")->gameObject();
        kiln::GameObject* panel =
            &kiln::RectTransform::Create("Content", &root->transform())->gameObject();
        const auto part = [panel](const char* name) {
            return &kiln::RectTransform::Create(name, &panel->transform())->gameObject();
        };
        tile_ = root->AddComponent<MazeButton>();
        tile_->m_pBackgroundImg = part("Frame")->AddComponent<kiln::Image>();
        tile_->m_pPreviewImg = part("Preview")->AddComponent<kiln::Image>();
        tile_->m_pBadgeImg = part("Badge")->AddComponent<kiln::Image>();
        tile_->m_pButtonbackground = part("Play")->AddComponent<kiln::Image>();
        tile_->m_pButtonTxt = part("Label")->AddComponent<kiln::Text>();
        tile_->m_pMazeName = part("Name")->AddComponent<kiln::Text>();
        // OnCreated is called by hand after the handles above are filled, so it already finds them
        // set.
        tile_->OnCreated();
    }

    // The tile keeps the record's address, so maze must stay alive until the next Show or the
    // tile's last use. The returned reference is to the tile's own Look, which the next redraw
    // changes.
    const MazeButton::Look& Show(MazeElemReceivedData& maze) {
        tile_->SetProperties(&maze, false);
        tile_->RefreshUI();
        return tile_->look();
    }

    MazeButton* tile_ = nullptr;
    std::shared_ptr<kiln::Sprite> defaultPreview_;
};

TEST_F(MazeTileLooks, TheRecordChoosesBadgeLabelCrownAndColours) {
    const std::string& unlock = GlobalTextsManager::TXT().GetString("UNLOCK");
    const std::string& play = GlobalTextsManager::TXT().GetString("PLAY");
    // The price is 50 tokens in each row: holding 49 shows no badge and 50 does, so an exact match
    // is enough. The third row has 3 wins yet no crown, because being locked outweighs wins.
    struct Case {
        const char* what;
        EMazeUnlockType origin;
        int wins;
        int held;
        bool badge;
        bool crown;
        bool buyColour;
    } const cases[] = {
        {"locked, 49 of its 50 held", EMazeUnlockType::MAZE_LOCKED, 0, 49, false, false, true},
        {"locked, its 50 held", EMazeUnlockType::MAZE_LOCKED, 0, 50, true, false, true},
        {"locked with wins", EMazeUnlockType::MAZE_LOCKED, 3, 50, true, false, true},
        {"owned, no wins", EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED, 0, 0, false, false,
         false},
        {"owned with wins", EMazeUnlockType::MAZE_UNLOCK_TYPE_IAP_BUY, 2, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each row, since the economy outlives the loop body and would carry over the
        // previous row's amount.
        SetAmount(ECurrencyID::TOKEN, c.held);
        MazeElemReceivedData maze;
        maze.id = 4;
        maze.name = "Bramble";
        maze.origin = c.origin;
        maze.wins = c.wins;
        maze.price = {static_cast<int>(ECurrencyID::TOKEN), 50};
        const MazeButton::Look& look = Show(maze);
        EXPECT_EQ(look.badge, c.badge);
        EXPECT_EQ(tile_->m_pBadgeImg->gameObject().activeSelf(), c.badge);
        EXPECT_EQ(look.label, c.origin == EMazeUnlockType::MAZE_LOCKED ? unlock : play);
        EXPECT_EQ(look.crownUnlocked, c.crown);
        EXPECT_EQ(tile_->m_pButtonbackground->color,
                  c.buyColour ? tile_->m_pBuyColor : tile_->m_pPlayColor);
        EXPECT_EQ(tile_->m_pMazeName->text, "Bramble");
    }
}

TEST_F(MazeTileLooks, DifficultyColourOrBlackAndTheDefaultPreview) {
    MazeElemReceivedData maze;
    maze.id = 9;
    maze.origin = EMazeUnlockType::MAZE_UNLOCK_TYPE_FREE_EMBEDDED;
    maze.difficulty = EDifficultyUIType::DIFFICULTY_CHALLENGING;
    EXPECT_EQ(Show(maze).background, (kiln::Color{1, 0.5f, 0, 1}));
    // Not loaded: the registry's default picture.
    EXPECT_TRUE(tile_->look().defaultPreview);
    EXPECT_EQ(tile_->m_pPreviewImg->sprite.shared(), defaultPreview_);
    // A difficulty without a colour row stays black.
    maze.difficulty = EDifficultyUIType::DIFFICULTY_ELITE;
    // The same record is shown again after an orange redraw, so black here also proves that the
    // earlier colour does not linger.
    EXPECT_EQ(Show(maze).background, kiln::Color::Black());
}

// SetProperties is never called, so the record pointer is still null. RefreshUI has to return
// before it writes the name, and OnPlayButton has to cope with null.
TEST_F(MazeTileLooks, ATileWithoutARecordKeepsItsLookAndPlaysNothing) {
    tile_->m_pMazeName->SetText("before");
    tile_->RefreshUI();
    tile_->OnPlayButton();
    EXPECT_EQ(tile_->m_pMazeName->text, "before");
}

}  // namespace
}  // namespace nomzo
