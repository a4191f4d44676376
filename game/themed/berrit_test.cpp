/*
 * Tests where Berrit's books and Wiyana's leaves may fall, when Berrit drops a book, and how a
 * book is read, eaten or expires, on small mazes drawn with letters. A test builds its round from
 * a maze, places the actors by hand, advances the objects with Step or StepObjectsUntil, and
 * checks the book, the score or the manager's list. The reading state lives on the ghost, while
 * the book keeps the reader's id and the timer, so the reading tests compare both sides. Object
 * steps leave the ghosts where they stand; Moves steps them separately to show whether a reader is
 * held.
 */
#include "game/themed/berrit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/themed/testing/themed_test_fixture.h"
#include "game/themed/wiyana.h"

namespace nomzo::testing {
namespace {

using enum EInteractiveObjectType;
using BerritState = Berrit::EAnimState;
using BookState = themed::BerritBook::EAnimState;
using Reading = themed::BerritBook::EReadingState;
using GhostState = Ghost::EState;

// 'R' Berrit, 'K' a book, 'L' a leaf, on road tiles.
const ThemedLetters kLetters{
    {'R', {QUILLO_BERRIT}}, {'K', {QUILLO_BERRIT_BOOK}}, {'L', {QUILLO_WIYANA_LEAF}}};

// Long corridors in rows 3, 6 and 12 (the band is rows 2..13, columns
// 2..21); a four-tile corridor in row 5; the nest door in row 13.
const std::vector<std::string> kLibrary{
    "########################",  // 0
    "#                      #",  // 1
    "# #################### #",  // 2
    "#        .   H     K   #",  // 3
    "# #################### #",  // 4
    "#####    ############# #",  // 5
    "#          L           #",  // 6
    "# #################### #",  // 7
    "# #################### #",  // 8
    "# #################### #",  // 9
    "# #################### #",  // 10
    "# #################### #",  // 11
    "#                      #",  // 12
    "# ###dD############### #",  // 13
    "#                      #",  // 14
    "########################",  // 15
};

// One corridor for the walker and the readers.
const std::vector<std::string> kReadingRoom{
    "##################",  // 0
    "#                #",  // 1
    "# ############## #",  // 2
    "#      R         #",  // 3
    "# ############## #",  // 4
    "#                #",  // 5
    "##################",  // 6
};

class BerritTest : public ThemedTest {
protected:
    // These values are set before a test builds its round, because Berrit takes her start cooldown
    // when she is initialised.
    BerritTest() {
        // Speed 0 keeps her on the tile where the maze puts her, (3, 7) in the reading room, so
        // the tile of a drop is known beforehand.
        globals_.m_fQuilloBerritSpeed = 0.0f;
        globals_.m_fQuilloBerritChaseRange = 4.0f;
        // With 100 s before the first drop, she adds no book of her own unless a test sets the
        // cooldown itself. An unread book's 20 s life ends well before that.
        globals_.m_fQuilloBerritCooldownOnStart = 100.0f;
        globals_.m_fQuilloBerritCooldown = 5.0f;
        globals_.m_fQuilloBerritBookDuration = 20.0f;
        globals_.m_fQuilloBerritBookBlinkingDuration = 2.0f;
        globals_.m_fQuilloBerritBookReadingDuration = 1.0f;
        globals_.m_nQuilloBerritBookPoints = 250;
        globals_.m_nQuilloBerritBookMaxCount = 2;
        globals_.m_fQuilloWiyanaLeafDuration = 100.0f;
    }

    Berrit* TheBerrit() const { return First<Berrit>(QUILLO_BERRIT); }

    // Adds a book straight through the manager, past Berrit's cooldown and the corridor test. That
    // lets tests put books in rows 1 and 5 of the reading room, which lie outside its band of rows
    // 2..4. The result is null if no book was added, so callers assert on it first.
    themed::BerritBook* DropBook(int row, int col) {
        return dynamic_cast<themed::BerritBook*>(
            manager_->AddInteractiveObject(QUILLO_BERRIT_BOOK, Tile(row, col)));
    }

    // Destroying only marks the object; the second call clears the marked ones at once, so the
    // pointer must not be used afterwards.
    void Remove(InteractiveObject& o) {
        manager_->DestroyInteractiveObject(o);
        manager_->DestroyMarkedObjects();
    }

    // Whether the ghost moves within a few steps of the ghosts (a ghost on
    // its target point first chooses its way).
    bool Moves(Ghost& ghost) {
        const kiln::Vec2 before = ghost.GetPosition();
        // Five steps of 1/60 s advance the ghosts alone, so a book's timer does not run here. The
        // ghost may end off its tile, and a caller that needs it there again must place it anew.
        for (int i = 0; i < 5; ++i) ghosts_->StepUpdate(1.0f / 60.0f, 1.0f / 60.0f);
        const kiln::Vec2 d = ghost.GetPosition() - before;
        return d.x * d.x + d.y * d.y > 0.0f;
    }

    // Steps the objects (not the ghosts, which stay put) until `done` or a
    // bound of steps, long ones: outside a round an animation frame lasts
    // half a second.
    template <typename Done>
    void StepObjectsUntil(Done done, int bound = 4000) {
        // The condition is tested before each step, so nothing is stepped if it already holds. The
        // default bound allows 4000 * 0.05 = 200 s, after which the loop gives up silently and the
        // caller's own checks have to notice.
        for (int i = 0; i < bound && !done(); ++i) Step(1, 0.05f);
    }
};

// One table for both companions: the drop test is one composition with the
// companion's kind in two places.
TEST_F(BerritTest, BooksAndLeavesFallOnlyOnFreeTilesOfLongCorridorsAwayFromTheNest) {
    UseThemedRound(kLibrary, kLetters);
    struct Case {
        int row;
        int col;
        bool book;
        bool leaf;
        const char* what;
    };
    // A case fails for the reason it names: (5, 6) is road, but two tiles to its left is column 4,
    // a wall. At (3, 18) the book on column 19 is a neighbour, which bars another book but not a
    // leaf.
    const Case cases[] = {
        {3, 5, true, true, "a free tile of a long corridor"},
        {12, 16, true, true, "the bottom corridor far from the nest"},
        {3, 9, false, false, "a pellet on the tile"},
        {3, 13, false, false, "a hiding place on the tile"},
        {5, 6, false, false, "a four-tile corridor"},
        {12, 6, false, false, "near the nest"},
        {1, 10, false, false, "above the band"},
        {14, 10, false, false, "below the band"},
        {3, 1, false, false, "left of the band"},
        {2, 6, false, false, "a wall"},
        {3, 18, false, true, "a book beside: only books are kept apart"},
        {3, 19, false, true, "a book on the tile"},
        {6, 10, true, false, "a leaf beside: only leaves are kept apart"},
        {6, 11, true, false, "a leaf on the tile"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(themed::IsCorridorDropTile(Tile(c.row, c.col), QUILLO_BERRIT_BOOK), c.book)
            << "book: " << c.what;
        EXPECT_EQ(themed::IsCorridorDropTile(Tile(c.row, c.col), QUILLO_WIYANA_LEAF), c.leaf)
            << "leaf: " << c.what;
    }
    // -1 is no tile at all and has to be refused before any neighbour is looked up.
    EXPECT_FALSE(themed::IsCorridorDropTile(-1, QUILLO_BERRIT_BOOK));
    EXPECT_FALSE(themed::IsCorridorDropTile(-1, QUILLO_WIYANA_LEAF));
}

// Each refused case changes one condition of a drop that would otherwise happen, so a failure
// points at that condition.
TEST_F(BerritTest, SheDropsWalkingSidewaysFarFromALivingNomzoBelowTheMaximum) {
    UseThemedRound(kReadingRoom, kLetters);
    Berrit* berrit = TheBerrit();
    ASSERT_NE(berrit, nullptr);
    Nomzo* nomzo = AddNomzo(3, 15);
    struct Case {
        BerritState state;
        int nomzoCol;
        ENomzoStateType nomzoState;
        float cooldown;
        int maxCount;
        bool drops;
        const char* what;
    };
    // Berrit stands on column 7 and the chase range is 4. Nomzo on column 11 is exactly 4 away and
    // still allows a drop, while column 9 is 2 away and does not. A cooldown of -0.1 has already
    // run out, and a maximum of 0 is reached with no book alive.
    const Case cases[] = {
        {BerritState::WALK_LEFT, 15, ENomzoStateType::MOVING, -0.1f, 2, true, "walking left"},
        {BerritState::WALK_RIGHT, 15, ENomzoStateType::WAITING, -0.1f, 2, true, "Nomzo waits"},
        {BerritState::WALK_UP, 15, ENomzoStateType::MOVING, -0.1f, 2, false, "walking up"},
        {BerritState::WALK_DOWN, 15, ENomzoStateType::MOVING, -0.1f, 2, false, "walking down"},
        {BerritState::WALK_LEFT, 9, ENomzoStateType::MOVING, -0.1f, 2, false, "Nomzo near"},
        {BerritState::WALK_LEFT, 11, ENomzoStateType::MOVING, -0.1f, 2, true, "Nomzo at the range"},
        {BerritState::WALK_LEFT, 15, ENomzoStateType::DYING, -0.1f, 2, false, "Nomzo dying"},
        {BerritState::WALK_LEFT, 15, ENomzoStateType::STARTING, -0.1f, 2, false, "starting"},
        {BerritState::WALK_LEFT, 15, ENomzoStateType::MOVING, 1.0f, 2, false, "cooling down"},
        {BerritState::WALK_LEFT, 15, ENomzoStateType::MOVING, -0.1f, 0, false, "the maximum"},
    };
    for (const Case& c : cases) {
        PlaceNomzo(*nomzo, 3, c.nomzoCol);
        nomzo->statesManager().SetCrtStateType(c.nomzoState);
        globals_.m_nQuilloBerritBookMaxCount = c.maxCount;
        berrit->SetCrtAnimState(static_cast<int>(c.state));
        // The next state is set with the current one, so that both name the direction under test
        // when the step runs.
        berrit->record().m_eNextAnimState = static_cast<int>(c.state);
        berrit->SetCooldown(c.cooldown);
        Step();
        themed::BerritBook* book = First<themed::BerritBook>(QUILLO_BERRIT_BOOK);
        EXPECT_EQ(book != nullptr, c.drops) << c.what;
        if (!book) continue;
        EXPECT_EQ(book->parentMapCellId(), Tile(3, 7)) << c.what;
        // The cooldown is counted down before the drop restarts it, so the full 5 s remain after
        // the step.
        EXPECT_FLOAT_EQ(berrit->cooldown(), 5.0f) << c.what;
        // The next case needs an empty tile and no living book, or it would be refused for the
        // wrong reason.
        Remove(*book);
    }
}

TEST_F(BerritTest, NoBookFallsWhileTheMaximumIsAliveAndOneFallsOnceOneIsGone) {
    UseThemedRound(kReadingRoom, kLetters);
    Berrit* berrit = TheBerrit();
    ASSERT_NE(berrit, nullptr);
    Nomzo* nomzo = AddNomzo(3, 15);
    nomzo->statesManager().SetCrtStateType(ENomzoStateType::MOVING);
    // Both books lie in other corridors than Berrit's, so only their number can stop her, not a
    // book on or beside her tile.
    themed::BerritBook* first = DropBook(1, 5);
    themed::BerritBook* second = DropBook(5, 5);
    ASSERT_TRUE(first && second);
    const int walk = static_cast<int>(BerritState::WALK_LEFT);
    // The walking state is set again before every step, since a drop needs her to face left or
    // right at that moment.
    const auto stepWalkingLeft = [&] {
        berrit->SetCrtAnimState(walk);
        berrit->record().m_eNextAnimState = walk;
        Step();
    };
    berrit->SetCooldown(-0.1f);
    stepWalkingLeft();
    EXPECT_EQ(manager_->m_quilloBerritBooksList.size(), 2u) << "two alive, two at most";
    EXPECT_LT(berrit->cooldown(), -0.1f) << "the cooldown runs on below zero";

    Remove(*first);
    EXPECT_EQ(manager_->m_quilloBerritBooksList.size(), 1u) << "a removed book leaves the list";
    // The cooldown is not set again: it stayed below zero while the maximum blocked her, so the
    // first step after the removal drops a book.
    stepWalkingLeft();
    EXPECT_EQ(manager_->m_quilloBerritBooksList.size(), 2u);
    EXPECT_NE(ObjectOn(Tile(3, 7), QUILLO_BERRIT_BOOK), nullptr);
}

TEST_F(BerritTest, OnlyTheFirstNormalGhostAtRestOnTheBookReadsIt) {
    UseThemedRound(kReadingRoom, kLetters);
    struct Case {
        GhostState state;
        float offset;
        bool reads;
        const char* what;
    };
    // The offsets are distances from the tile's centre and bracket the limit for being at rest:
    // 0.05 counts as arrived, 0.2 does not.
    const Case cases[] = {
        {GhostState::NORMAL, 0.0f, true, "a normal ghost at the centre"},
        {GhostState::NORMAL, 0.05f, true, "a little off the centre"},
        {GhostState::NORMAL, 0.2f, false, "still walking in"},
        {GhostState::FRIGHTENED, 0.0f, false, "a frightened ghost walks over"},
        {GhostState::DEAD, 0.0f, false, "eyes walk over"},
    };
    Ghost* ghost = GhostAt(EGhostID::SOLLO, 1, 4);
    ASSERT_NE(ghost, nullptr);
    for (const Case& c : cases) {
        themed::BerritBook* book = DropBook(1, 8);
        ASSERT_NE(book, nullptr) << c.what;
        ghost->ChangeState(c.state, false);
        // The position is set for every case, because Moves may have carried the ghost away in the
        // one before.
        ghost->SetPosition(Centre(1, 8) + kiln::Vec2{c.offset, 0.0f});
        Step();
        EXPECT_EQ(book->linkedGhostID() == EGhostID::SOLLO, c.reads) << c.what;
        EXPECT_EQ(ghost->berritBookReadingState() == Reading::READING_WITH_EYES, c.reads) << c.what;
        // Only a NORMAL ghost is checked for movement: it must stand still exactly when it reads.
        if (c.state == GhostState::NORMAL) {
            EXPECT_EQ(Moves(*ghost), !c.reads) << c.what;
        }
        Remove(*book);
        // The state is kept by the ghost, not the book, so it is cleared here to start the next
        // case without a reading.
        ghost->SetBerritBookReadingState(Reading::NONE);
    }

    // Two arriving together: the first of the ghosts' list reads.
    Ghost* later = GhostAt(EGhostID::DRAVO, 1, 8);
    // SOLLO was added before DRAVO and so comes first in the list, although DRAVO was put on the
    // tile earlier.
    ghost->ChangeState(GhostState::NORMAL, false);
    MoveGhost(*ghost, 1, 8);
    themed::BerritBook* book = DropBook(1, 8);
    Step();
    EXPECT_EQ(book->linkedGhostID(), EGhostID::SOLLO);
    EXPECT_EQ(later->berritBookReadingState(), Reading::NONE);
    EXPECT_TRUE(Moves(*later)) << "the second is not held";
}

TEST_F(BerritTest, AReadingRunsItsCourseThenTheGhostWalksOn) {
    UseThemedRound(kReadingRoom, kLetters);
    themed::BerritBook* book = DropBook(1, 8);
    Ghost* ghost = GhostAt(EGhostID::KEMMO, 1, 8);
    ASSERT_TRUE(book && ghost);
    Step();
    ASSERT_EQ(book->reader(), ghost);
    EXPECT_EQ(book->m_eNormalLayer,
              static_cast<int>(EGamplayZOrderType::ZORDER_QUILLO_BERRIT_BOOK_KEMMO));

    // The eyes go while it reads and come back at the end; the book is
    // neither eaten nor does it expire meanwhile.
    Nomzo* nomzo = AddNomzo(1, 8);
    // Nomzo now stands on the book's own tile for the whole reading, so an unread book there would
    // be eaten and add 250 points.
    const int before = Score();
    std::vector<Reading> seen{ghost->berritBookReadingState()};
    StepObjectsUntil([&] {
        // Only changes are recorded, and they are recorded before the end is tested. The NONE set
        // by the last step is therefore still caught, and the list holds four entries however many
        // steps each state lasts.
        if (seen.back() != ghost->berritBookReadingState())
            seen.push_back(ghost->berritBookReadingState());
        return book->markedToDestroy() || !book->enableMe();
    });
    EXPECT_EQ(Score(), before) << "a book being read cannot be eaten";
    EXPECT_EQ(seen, (std::vector<Reading>{Reading::READING_WITH_EYES, Reading::READING_WITHOUT_EYES,
                                          Reading::READING_WITH_EYES, Reading::NONE}));
    EXPECT_EQ(First<themed::BerritBook>(QUILLO_BERRIT_BOOK), nullptr);
    EXPECT_TRUE(Moves(*ghost));
    (void)nomzo;
}

TEST_F(BerritTest, AReaderLeavingNormalReleasesTheBookAtOnce) {
    UseThemedRound(kReadingRoom, kLetters);
    themed::BerritBook* book = DropBook(1, 8);
    Ghost* ghost = GhostAt(EGhostID::CORLET, 1, 8);
    ASSERT_TRUE(book && ghost);
    // The book is first brought past its intro, so the reader has lost its eyes and the release
    // has a state to undo.
    StepObjectsUntil([&] {
        return book->crtAnimState() == static_cast<int>(BookState::READ_IDLE_GHOST_WITHOUT_EYES);
    });
    ASSERT_EQ(ghost->berritBookReadingState(), Reading::READING_WITHOUT_EYES);

    ghost->ChangeState(GhostState::FRIGHTENED, false);
    // A single step must be enough: the book sees that its reader is no longer NORMAL, clears its
    // reading state and goes, without playing the rest of the reading.
    Step();
    EXPECT_EQ(ghost->berritBookReadingState(), Reading::NONE);
    EXPECT_TRUE(Moves(*ghost)) << "it moves on at once";
    EXPECT_EQ(First<themed::BerritBook>(QUILLO_BERRIT_BOOK), nullptr);
}

TEST_F(BerritTest, AnUnreadBookBlinksNearItsEndThenVanishesAndNomzoEatsOneForPoints) {
    UseThemedRound(kReadingRoom, kLetters);
    themed::BerritBook* book = DropBook(1, 8);
    ASSERT_NE(book, nullptr);
    // The wait ends when the remaining life reaches the blinking duration of 2 s; two more steps
    // let the blinking state show. No Nomzo is in the round yet, so this book can only expire.
    StepObjectsUntil([&] { return book->timer() <= 2.0f; });
    Step(2);
    EXPECT_EQ(book->crtAnimState(), static_cast<int>(BookState::IDLE_BLINK));
    StepObjectsUntil([&] { return book->markedToDestroy() || !book->enableMe(); });
    EXPECT_EQ(First<themed::BerritBook>(QUILLO_BERRIT_BOOK), nullptr);
    // The tile must forget the book too, or it would still count as taken.
    EXPECT_FALSE(stageMaze_->GetTile(Tile(1, 8))->HasContentOfType(QUILLO_BERRIT_BOOK));

    themed::BerritBook* eaten = DropBook(5, 8);
    ASSERT_NE(eaten, nullptr);
    // Nomzo starts one column to the left, which shows that he must share the book's tile and that
    // being beside it is not enough.
    Nomzo* nomzo = AddNomzo(5, 7);
    const int before = Score();
    Step();
    EXPECT_EQ(Score(), before) << "Nomzo on the next tile";
    PlaceNomzo(*nomzo, 5, 8);
    Step();
    EXPECT_EQ(Score(), before + 250);
    EXPECT_EQ(First<themed::BerritBook>(QUILLO_BERRIT_BOOK), nullptr);
}

TEST_F(BerritTest, ARestoredBookFindsItsReaderAgainByItsId) {
    UseThemedRound(kReadingRoom, kLetters);
    themed::BerritBook* book = DropBook(1, 8);
    Ghost* ghost = GhostAt(EGhostID::DRAVO, 1, 8);
    ASSERT_TRUE(book && ghost);
    Step();
    ASSERT_EQ(book->linkedGhostID(), EGhostID::DRAVO);
    // The remaining time is copied now, because the book and ghost pointers belong to the round
    // that is about to be replaced.
    const float left = book->timer();

    SaveAndResume();
    auto* restored = First<themed::BerritBook>(QUILLO_BERRIT_BOOK);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->linkedGhostID(), EGhostID::DRAVO);
    EXPECT_FLOAT_EQ(restored->timer(), left);
    // Only the id is saved, not the cached handle. The book stays linked to DRAVO and waits until
    // a ghost with that id exists.
    EXPECT_EQ(restored->reader(), nullptr) << "no ghost yet in the new round";
    Step();
    EXPECT_FALSE(restored->markedToDestroy()) << "an unknown reader keeps the book read";

    // The ghost's own record brings its reading state back.
    Ghost* again = GhostAt(EGhostID::DRAVO, 1, 8);
    // The state has to be set before the step: a book lets go of a ghost it finds not reading, and
    // would not keep this one as its reader.
    again->SetBerritBookReadingState(Reading::READING_WITH_EYES);
    Step();
    EXPECT_EQ(restored->reader(), again);
}

}  // namespace
}  // namespace nomzo::testing
