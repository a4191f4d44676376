/*
 * Tests the grid arithmetic of StageMazeData directly, and the behaviour of StageMaze on top of a
 * running engine. Maze() makes the layout, Build() hands it to a new StageMaze and prepares it at
 * once, and the tests then query the result. The tests of worker preparation start the component
 * themselves, wait for the pool and run a frame, because the result is adopted in a frame.
 * Textures are held in static members of StageMaze, so the fixture resets that cache around each
 * test to keep one test from seeing another's.
 */
#include "game/round_model/maze/stage_maze.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/core/base/thread_manager.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/core/worker_pool.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

// A maze of the given size, all road but for '#' in the rows given.
std::shared_ptr<StageMazeData> Maze(int width, int height,
                                    const std::vector<std::string>& rows = {}) {
    // The rows given may be fewer or shorter than the grid; tiles they don't reach keep the
    // default WALKABLE type. They must not be larger, because the write below is not
    // bounds-checked and a row that is too long would spill into the next one.
    auto maze = std::make_shared<StageMazeData>();
    maze->m_szName = "fixture";
    maze->m_nWidth = width;
    maze->m_nHeight = height;
    maze->m_arrTilesData.resize(static_cast<std::size_t>(width * height));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            if (rows[r][c] == '#') {
                maze->m_arrTilesData[r * static_cast<std::size_t>(width) + c].m_eTileType =
                    ETileType::BLOCKER;
            }
        }
    }
    return maze;
}

TEST(StageMazeDataTest, IndexArithmetic) {
    // The two sides differ, so a mix-up of rows and columns shows up in the results. The ids run
    // from 0 to 867, since 30 * 28 + 27 = 867.
    const auto maze = Maze(28, 31);
    struct Case {
        const char* what;
        std::int32_t got;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"first tile", maze->GetTileIdx(0, 0), 0},
        {"last tile", maze->GetTileIdx(30, 27), 867},
        {"row -1", maze->GetTileIdx(-1, 3), -1},
        {"column -1", maze->GetTileIdx(3, -1), -1},
        {"row = height", maze->GetTileIdx(31, 0), -1},
        {"column = width", maze->GetTileIdx(0, 28), -1},
        {"up from the last row", maze->GetTileUpIdx(30, 4), -1},
        {"down from the first row", maze->GetTileDownIdx(0, 4), -1},
        {"up is one row lower", maze->GetTileUpIdx(0, 4), maze->GetTileIdx(1, 4)},
        {"down is one row higher", maze->GetTileDownIdx(5, 4), maze->GetTileIdx(4, 4)},
        {"left of column 0", maze->GetTileLeftIdx(3, 0), -1},
        {"right of the last column", maze->GetTileRightIdx(3, 27), -1},
        {"no wrap to the previous row",
         maze->GetTileIdx_AddRowColumn(maze->GetTileIdx(1, 0), 0, -1), -1},
        {"a step down the screen", maze->GetTileIdx_AddRowColumn(maze->GetTileIdx(1, 0), 1, 0),
         maze->GetTileIdx(2, 0)},
        {"from outside the grid", maze->GetTileIdx_AddRowColumn(868, 0, 0), -1},
        {"from a negative id", maze->GetTileIdx_AddRowColumn(-1, 0, 1), -1},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the label tells which case it was.
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

    std::int32_t row = 0;
    std::int32_t col = 0;
    maze->GetTileRowColumn(867, row, col);
    EXPECT_EQ(row, 30);
    EXPECT_EQ(col, 27);
    maze->GetTileRowColumn(900, row, col);
    EXPECT_EQ(row, -1) << "an id outside the grid has no row";
    EXPECT_EQ(maze->GetTileCenter(0, 0).x, 0.5f);
    EXPECT_EQ(maze->GetTileCenter(0, 0).y, 30.5f);
    EXPECT_EQ(maze->GetTileCenter(30, 27).x, 27.5f);
    EXPECT_EQ(maze->GetTileCenter(30, 27).y, 0.5f);

    // The door's left half is at row 12, column 13. Offsets (-1, 1) lead to row 11, column 14,
    // which is id 322; a row offset of -13 leads to row -1 and so to no tile.
    maze->m_pNestDoorLeft = {"door", 12, 13};
    EXPECT_EQ(maze->GetTileIdxRelativeToNestLeftDoor(-1, 1), maze->GetTileIdx(11, 14));
    EXPECT_EQ(maze->GetTileIdxRelativeToNestLeftDoor(-13, 0), -1);
}

TEST(StageMazeDataTest, NeighboursShareAnEdge) {
    const auto maze = Maze(28, 31);
    EXPECT_TRUE(maze->AreTilesNeighbours(maze->GetTileIdx(2, 3), maze->GetTileIdx(3, 3)));
    EXPECT_TRUE(maze->AreTilesNeighbours(maze->GetTileIdx(2, 3), maze->GetTileIdx(2, 4)));
    // One row apart but six columns away: a test that looked at the rows alone would accept this
    // pair.
    EXPECT_FALSE(maze->AreTilesNeighbours(maze->GetTileIdx(2, 3), maze->GetTileIdx(3, 9)));
    EXPECT_FALSE(maze->AreTilesNeighbours(maze->GetTileIdx(2, 3), maze->GetTileIdx(3, 4)))
        << "diagonal";
    // A tile is not its own neighbour, because both distances are 0 and one of them has to be 1.
    EXPECT_FALSE(maze->AreTilesNeighbours(5, 5));
    EXPECT_FALSE(maze->AreTilesNeighbours(-1, 0));
}

TEST(StageMazeDataTest, SubpositionsOutsideTheNineAreTheCentre) {
    EXPECT_EQ(GetSubpositionOffset(ETileSubpositionType::TOP_LEFT).x, -0.5f);
    EXPECT_EQ(GetSubpositionOffset(ETileSubpositionType::TOP_LEFT).y, 0.5f);
    EXPECT_EQ(GetSubpositionOffset(ETileSubpositionType::CENTER_RIGHT).x, 0.5f);
    for (int v : {9, -1}) {
        const kiln::Vec2 o = GetSubpositionOffset(static_cast<ETileSubpositionType>(v));
        EXPECT_EQ(o.x, 0.0f);
        EXPECT_EQ(o.y, 0.0f);
    }
}

// Gives each test a fresh engine whose time moves only when the test advances it. The member
// engine_ is constructed before the constructor body registers types and destroyed after the
// destructor body, so both cache resets happen while the engine exists.
class StageMazeTest : public ::testing::Test {
protected:
    StageMazeTest() : engine_(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::RegisterEngineTypes();
        kiln::RegisterComponents<StageMaze>();
        StageMaze::ResetTextureCache();
    }
    ~StageMazeTest() override { StageMaze::ResetTextureCache(); }

    // A built stage maze over `maze`, with a one-pixel-per-piece sheet.
    StageMaze* Build(std::shared_ptr<StageMazeData> maze) {
        // The sheet object is created here rather than looked up by its asset name, so the tests
        // need no asset files.
        auto tiles = std::make_shared<GlobalTilesAssociationsData>();
        tiles->pTilesOriginalTexture_ = kiln::Texture::Create(2, 1, "sheet");
        auto* stage = kiln::GameObject::Create("round")->AddComponent<StageMaze>();
        // The source has to be set before MyStart, which prepares the maze from it. The last
        // argument is the tunnel length that the wrap distances in the tunnel test rest on.
        stage->SetMazeSourceForTest(std::move(maze), std::move(tiles), 2.0f);
        // With false the preparation runs within this call, so callers can check isReady() right
        // after Build(). Build() itself doesn't check it.
        stage->MyStart(false);
        return stage;
    }

    void Frame() {
        // The cast holds because the fixture's constructor gave the engine a ManualFrameClock.
        // Time is advanced before the frame runs, so the frame sees a step of 1/60 s.
        static_cast<kiln::ManualFrameClock&>(engine_.clock()).Advance(1.0 / 60.0);
        engine_.RunFrame();
    }

    kiln::Engine engine_;
};

TEST_F(StageMazeTest, CellsAndVirtualCells) {
    StageMaze* stage = Build(Maze(28, 31));
    ASSERT_TRUE(stage->isReady()) << stage->preparationError();
    // The row is height - floor(y) - 1, here 31 - 30 - 1 = 0.
    EXPECT_EQ(stage->GetCellAtPosition(0.5f, 30.5f), 0);
    EXPECT_EQ(stage->GetCellAtPosition(-0.2f, 5.0f), -1);
    // The right bound is exclusive: x = 28 would be column 28, one past the last, while 27.9 below
    // is still column 27.
    EXPECT_EQ(stage->GetCellAtPosition(28.0f, 5.0f), -1);
    EXPECT_EQ(stage->GetCellAtPosition(27.9f, 0.1f), 867);
    // Negative zero lies on the maze (the bottom-left cell); the top bound
    // and anything below zero do not.
    EXPECT_EQ(stage->GetCellAtPosition(-0.0f, -0.0f), 840);
    EXPECT_EQ(stage->GetCellAtPosition(5.0f, 31.0f), -1);
    // Rounding has to go down, not towards zero. Truncating -1e-6 would give 0 and wrongly name a
    // tile in the bottom row.
    EXPECT_EQ(stage->GetCellAtPosition(5.0f, -1e-6f), -1);
    // Positions from a file may be any float: none beyond the integer range
    // or not a number names a tile.
    const float inf = std::numeric_limits<float>::infinity();
    // Converting a float that is out of range or not a number to an integer is undefined in C++,
    // so such values must be rejected before any conversion.
    for (const kiln::Vec2 far :
         {kiln::Vec2{1e30f, 5.0f}, kiln::Vec2{5.0f, -1e30f}, kiln::Vec2{-3e9f, 3e9f},
          kiln::Vec2{inf, 1.0f}, kiln::Vec2{std::nanf(""), 1.0f}, kiln::Vec2{1.0f, -inf}}) {
        EXPECT_EQ(stage->GetCellAtPosition(far), -1) << far.x << ", " << far.y;
    }
    struct Case {
        kiln::Vec2 pos;
        std::int32_t row;
        std::int32_t col;
    };
    // Outside the maze the same formulas go on without a limit. For (-2.5, 32.5) the column is
    // floor(-2.5) = -3 and the row is 31 - 32 - 1 = -2.
    const Case cases[] = {
        {{-0.3f, 30.5f}, 0, -1},  {{29.5f, -0.5f}, 31, 29}, {{2.5f, 31.2f}, -1, 2},
        {{-2.5f, 32.5f}, -2, -3}, {{5.5f, 20.5f}, 10, 5},
    };
    for (const Case& c : cases) {
        std::int32_t row = 0;
        std::int32_t col = 0;
        stage->GetAnyCellRowCol(c.pos, row, col);
        EXPECT_EQ(row, c.row) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(col, c.col) << c.pos.x << "," << c.pos.y;
    }
    // With id -1 the centre comes from the position: (-1.2, 14.7) lies in column -2 and row 16,
    // whose centre is (-1.5, 14.5).
    const kiln::Vec2 left = stage->GetAnyCellCenterPos(-1, {-1.2f, 14.7f});
    EXPECT_EQ(left.x, -1.5f);
    EXPECT_EQ(left.y, 14.5f);
    // With a valid id the position is ignored, which is why a far-off one is passed.
    const kiln::Vec2 inside = stage->GetAnyCellCenterPos(0, {99.0f, 99.0f});
    EXPECT_EQ(inside.x, 0.5f);
    EXPECT_EQ(inside.y, 30.5f);
}

TEST_F(StageMazeTest, TunnelsWrapByTheMazeAndTwoTunnelLengths) {
    StageMaze* stage = Build(Maze(28, 31));
    ASSERT_TRUE(stage->isReady());
    struct Case {
        kiln::Vec2 in;
        kiln::Vec2 out;
    };
    // The wrap distance is the maze's size plus a tunnel of length 2 at both ends: 28 + 4 = 32
    // across and 31 + 4 = 35 up. So 30.5 - 32 = -1.5 and 32 - 35 = -3. The last case lies inside
    // the maze and must stay unchanged.
    const Case cases[] = {
        {{30.5f, 14.5f}, {-1.5f, 14.5f}}, {{-1.5f, 14.5f}, {30.5f, 14.5f}},
        {{14.0f, 32.0f}, {14.0f, -3.0f}}, {{14.0f, -1.0f}, {14.0f, 34.0f}},
        {{14.0f, 14.5f}, {14.0f, 14.5f}},
    };
    for (const Case& c : cases) {
        const kiln::Vec2 got = stage->TunnerTeleport(c.in);
        EXPECT_EQ(got.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_EQ(got.y, c.out.y) << c.in.x << "," << c.in.y;
    }
    // A place in the left tunnel maps to the edge tile of the same row: x becomes the centre of
    // column 0 and y is kept.
    const kiln::Vec2 back = stage->CalculatePosInMapFromTunel({-1.5f, 14.5f});
    EXPECT_EQ(back.x, 0.5f) << "row 16, column 0";
    EXPECT_EQ(back.y, 14.5f);
    // The answer depends on the side as well as the direction. Left of the maze, right leads back
    // in and left leads further out; up does neither, as this tunnel runs sideways.
    EXPECT_EQ(stage->CanMoveToDirection_InTunnel(DirectionVector2::right, {-1.5f, 14.5f}),
              ECanMoveToDirectionInTunnel::TowardsMap);
    EXPECT_EQ(stage->CanMoveToDirection_InTunnel(DirectionVector2::left, {-1.5f, 14.5f}),
              ECanMoveToDirectionInTunnel::AwayFromMap);
    EXPECT_EQ(stage->CanMoveToDirection_InTunnel(DirectionVector2::up, {-1.5f, 14.5f}),
              ECanMoveToDirectionInTunnel::FALSE_);
    EXPECT_TRUE(stage->IsDirectionAwayFromMap(DirectionVector2::right, {29.0f, 14.5f}));
}

TEST_F(StageMazeTest, MeetingNomzoIncludesPassingThroughEachOther) {
    StageMaze* stage = Build(Maze(28, 31));
    // The first three cases use ids inside the grid, so the ids alone decide them and one shared
    // position will do.
    const kiln::Vec2 any{0.0f, 0.0f};
    EXPECT_TRUE(stage->CheckCollision(100, 101, any, any, 101, 100, any, any)) << "swapped tiles";
    EXPECT_TRUE(stage->CheckCollision(100, 99, any, any, 100, 101, any, any)) << "same tile";
    EXPECT_FALSE(stage->CheckCollision(100, 99, any, any, 101, 102, any, any));
    // Outside the grid, cells are compared by their virtual row and column.
    EXPECT_TRUE(stage->CheckCollision(-1, 392, {-0.5f, 16.5f}, {0.5f, 16.5f}, -1, -1,
                                      {-0.7f, 16.2f}, {-1.5f, 16.5f}));
    EXPECT_FALSE(stage->CheckCollision(-1, 392, {-0.5f, 16.5f}, {0.5f, 16.5f}, -1, -1,
                                       {-1.7f, 16.2f}, {-2.5f, 16.5f}));
}

TEST_F(StageMazeTest, TileTypesChangeOnlyTheRoundsCopy) {
    // The blockers are tile 0 and tile 11, and valid ids end at 11, so 12 is the first one past
    // the end. The test keeps its own pointer to the layout in order to inspect it after the
    // round's copy has changed.
    auto maze = Maze(4, 3, {"#...", "....", "...#"});
    StageMaze* stage = Build(maze);
    EXPECT_FALSE(stage->CanMoveToTile(0));
    EXPECT_TRUE(stage->CanMoveToTile(1));
    EXPECT_FALSE(stage->CanMoveToTile(-1));
    EXPECT_FALSE(stage->CanMoveToTile(12));
    stage->SetTileType(1, ETileType::RUNTIME_BLOCKER);
    EXPECT_FALSE(stage->CanMoveToTile(1));
    EXPECT_EQ(maze->m_arrTilesData[1].m_eTileType, ETileType::WALKABLE)
        << "the asset stays as loaded";
    // This builds from the same layout object, so a change that had leaked into it would block
    // tile 1 here as well.
    StageMaze* next = Build(maze);
    EXPECT_TRUE(next->CanMoveToTile(1)) << "a new round starts from the asset";
}

TEST_F(StageMazeTest, BlinkSequenceShowsBothLooksAndEnds) {
    StageMaze* stage = Build(Maze(4, 3));
    ASSERT_TRUE(stage->isReady());
    stage->StartBlinking();
    // Defaults without a registry: 1 s freeze, then 2 blinks of 1 s on and 1 s off.
    std::vector<bool> looks;
    // Ten steps of 0.5 s cover the whole 5 s sequence: 1 s of freeze and two blinks of 2 s. The
    // look is read after each step, and a step that lands on a boundary already shows the next
    // phase, so the second entry, at 1.0 s, is true. Sums of 0.5 are exact in floating point, so
    // rounding can't shift a boundary.
    for (int i = 0; i < 10; ++i) {
        stage->StepUpdate(0.5f, 0.5f);
        looks.push_back(stage->IsBlinkLookShown());
    }
    const std::vector<bool> expected = {false, true, true,  false, false,
                                        true,  true, false, false, false};
    EXPECT_EQ(looks, expected);
    EXPECT_LE(stage->m_blinkTimer, 0.0f) << "the sequence ended";
    // The two looks are separate mesh objects, and after the sequence the normal one has to be the
    // one left active.
    EXPECT_TRUE(stage->m_mapNormalMesh->activeSelf());
    EXPECT_FALSE(stage->m_mapBlinkMesh->activeSelf());
}

TEST_F(StageMazeTest, MeshCoversTheMazeRowZeroOnTop) {
    StageMaze* stage = Build(Maze(3, 2));
    ASSERT_TRUE(stage->isReady());
    // Each cell has four vertices of its own, and 3 * 2 cells make six.
    std::vector<kiln::Vec3> vertices(4 * 6);
    // The arguments are row, column, height and width. Vertex 0 is the cell's top left corner and
    // vertex 3 its bottom right, so for row 0 of a maze 2 high they lie at y = 2 and y = 1.
    StageMaze::SetVerticesForCell(0, 0, 2, 3, vertices);
    EXPECT_EQ(vertices[0].y, 2.0f) << "top left of row 0 is the maze's top";
    EXPECT_EQ(vertices[3].x, 1.0f);
    EXPECT_EQ(vertices[3].y, 1.0f);
    std::vector<int> triangles(6 * 6);
    // Row 1, column 2 is cell 1 * 3 + 2 = 5. Its six indices start at 5 * 6 = 30 and its vertices
    // at 5 * 4 = 20, so the indices used run from 20 to 23.
    StageMaze::SetTriangleForCell(1, 2, 3, triangles);
    EXPECT_EQ(triangles[30], 20);
    EXPECT_EQ(triangles[34], 23);
}

TEST(StageMazeRecolorTest, KeysTakeTheirRolesColours) {
    const kiln::Color32 roadKey{1, 2, 3, 255};
    const kiln::Color32 edgeKey{9, 9, 9, 255};
    // Differs from edgeKey in alpha only, and stands after it in the key list under another role,
    // so the result shows which of the two keys is matched.
    const kiln::Color32 edgeKeyAlpha{9, 9, 9, 10};
    const std::vector<StageMazeColorData> keys = {{EVisualTileColorType::ROAD, roadKey},
                                                  {EVisualTileColorType::EDGE, edgeKey},
                                                  {EVisualTileColorType::NEST_DOOR, edgeKeyAlpha}};
    const std::vector<StageMazeColorData> normal = {
        {EVisualTileColorType::ROAD, {0, 0, 0, 255}},
        {EVisualTileColorType::EDGE, {0, 0, 255, 255}},
        {EVisualTileColorType::NEST_DOOR, {255, 0, 0, 255}}};
    // Only ROAD has a blink colour, so an edge pixel gets a colour in the normal output and
    // kNoColor in the blink output.
    const std::vector<StageMazeColorData> blink = {{EVisualTileColorType::ROAD, {0, 0, 0, 255}}};
    const std::vector<kiln::Color32> sheet = {roadKey, {7, 7, 7, 255}, edgeKey, edgeKeyAlpha};
    std::vector<kiln::Color32> outNormal;
    std::vector<kiln::Color32> outBlink;
    StageMaze::RecolorPixels(sheet, keys, normal, blink, outNormal, outBlink);
    ASSERT_EQ(outNormal.size(), 4u);
    EXPECT_EQ(outNormal[0], (kiln::Color32{0, 0, 0, 255}));
    EXPECT_EQ(outNormal[1], StageMaze::kNoColor) << "not a key";
    EXPECT_EQ(outBlink[1], StageMaze::kNoColor);
    EXPECT_EQ(outNormal[2], (kiln::Color32{0, 0, 255, 255}));
    EXPECT_EQ(outBlink[2], StageMaze::kNoColor) << "a role without a blink colour";
    // Matching by alpha too would have given NEST_DOOR's red; the expected blue is EDGE's colour.
    EXPECT_EQ(outNormal[3], (kiln::Color32{0, 0, 255, 255}))
        << "alpha is ignored: the first key wins";
}

TEST_F(StageMazeTest, TexturesAreMadeOnlyWhenTheMazeChanges) {
    auto first = Maze(4, 3);
    // The returned component isn't needed: the textures are static, so they are compared across
    // rounds through the class.
    Build(first);
    const auto made = StageMaze::m_pTilesNormalTexture;
    ASSERT_TRUE(made);
    Build(first);
    EXPECT_EQ(StageMaze::m_pTilesNormalTexture, made) << "the same maze reuses them";
    // Same size and tiles as the first maze but a separate object with another name, so an equal
    // grid is not enough for reuse.
    auto other = Maze(4, 3);
    other->m_szName = "other";
    Build(other);
    EXPECT_NE(StageMaze::m_pTilesNormalTexture, made);
    const auto second = StageMaze::m_pTilesNormalTexture;
    // Returning to the first maze must replace the textures made for the other one, or this round
    // would be drawn in the wrong colours.
    Build(first);
    EXPECT_NE(StageMaze::m_pTilesNormalTexture, second) << "back to the first maze: made anew";
}

TEST_F(StageMazeTest, APreparationWithoutAMazeFailsAndIsNeverReady) {
    kiln::Log::Capture capture;
    // Made by hand because Build() would supply a maze, and the missing source is the point here.
    auto* stage = kiln::GameObject::Create("round")->AddComponent<StageMaze>();
    bool raised = false;
    // Connected before MyStart so that a ready signal raised during the call would be noticed.
    const kiln::Connection listening =
        stage->OnStageMazeReady.Connect([&raised] { raised = true; });
    stage->MyStart(false);
    EXPECT_FALSE(stage->isReady());
    EXPECT_FALSE(raised);
    EXPECT_FALSE(stage->preparationError().empty());
    EXPECT_TRUE(capture.Sink().Contains("the round has no maze", kiln::LogLevel::Error));
}

TEST_F(StageMazeTest, WorkerPreparationIsAdoptedInALaterFrame) {
    kiln::RegisterComponents<ThreadManager>();
    // The thread manager is in place before MyStart(true), which hands the preparation to a
    // worker.
    kiln::GameObject::Create("threads")->AddComponent<ThreadManager>();
    auto tiles = std::make_shared<GlobalTilesAssociationsData>();
    tiles->pTilesOriginalTexture_ = kiln::Texture::Create(2, 1, "sheet");
    auto* stage = kiln::GameObject::Create("round")->AddComponent<StageMaze>();
    stage->SetMazeSourceForTest(Maze(4, 3), tiles);
    stage->MyStart(true);
    // This holds even if the worker has already finished, because its result is taken over in a
    // frame and none has run yet.
    EXPECT_FALSE(stage->isReady());
    // Waiting for the pool before running the frame makes the test independent of thread timing:
    // the result is complete by the time the frame can adopt it.
    kiln::WorkerPool::Shared().WaitIdle();
    Frame();
    EXPECT_TRUE(stage->isReady()) << stage->preparationError();
    EXPECT_EQ(stage->m_arrStageMazeTiles.size(), 12u);

    // A worker that fails leaves the maze not ready, with the reason.
    kiln::Log::Capture capture;
    auto broken = Maze(4, 3);
    // Width and height still promise 12 tiles while the list is empty, so the preparation has to
    // notice the mismatch.
    broken->m_arrTilesData.clear();
    auto* failing = kiln::GameObject::Create("round")->AddComponent<StageMaze>();
    failing->SetMazeSourceForTest(broken, tiles);
    failing->MyStart(true);
    kiln::WorkerPool::Shared().WaitIdle();
    Frame();
    EXPECT_FALSE(failing->isReady());
    EXPECT_NE(failing->preparationError().find("tiles"), std::string::npos)
        << failing->preparationError();
    EXPECT_TRUE(capture.Sink().Contains("tiles", kiln::LogLevel::Error));
}

TEST_F(StageMazeTest, ACompletionAfterTheRoundIsGoneDoesNothing) {
    kiln::RegisterComponents<ThreadManager>();
    kiln::GameObject::Create("threads")->AddComponent<ThreadManager>();
    auto tiles = std::make_shared<GlobalTilesAssociationsData>();
    tiles->pTilesOriginalTexture_ = kiln::Texture::Create(2, 1, "sheet");
    auto maze = Maze(4, 3);
    // A weak pointer watches the layout without keeping it alive. The test's own pointer is moved
    // away below, so whatever still holds the layout after the round is destroyed is not the test.
    std::weak_ptr<StageMazeData> held = maze;
    kiln::GameObject* round = kiln::GameObject::Create("round");
    auto* stage = round->AddComponent<StageMaze>();
    stage->SetMazeSourceForTest(std::move(maze), tiles);
    stage->MyStart(true);
    // The round is destroyed straight after the start, before any frame could adopt the result, so
    // the completion has no component left to deliver to.
    kiln::DestroyImmediate(round);
    EXPECT_FALSE(held.expired()) << "the worker holds the maze until it is done";
    kiln::WorkerPool::Shared().WaitIdle();
    // Frames run after the worker is done so that a completion still waiting gets its chance to
    // run. It must neither touch the destroyed component nor bring back a current maze.
    Frame();
    Frame();
    EXPECT_EQ(StageMaze::Current(), nullptr);
}

}  // namespace
}  // namespace nomzo
