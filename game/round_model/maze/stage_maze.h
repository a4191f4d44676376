#pragma once
// The maze of the live round: the run-time grid built from the round's maze
// data, the questions moving actors ask of it (which tile holds a position,
// whether a tile may be entered, tunnels, meeting Nomzo), the round's own
// tile types, the blink of a cleared maze, and its drawing (two meshes over
// a recoloured tile sheet, decorations, the camera fitted to the screen).
//
// The round object reaches it as Logics::pStageMaze and steps it last in
// each fixed step. It is ready (isReady) once the grid and the meshes exist;
// until then nothing may ask it anything.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/base/direction_vector2.h"
#include "game/round_model/maze/stage_maze_data.h"
#include "game/round_model/maze/stage_maze_tile.h"
#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/signal.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/material.h"
#include "kiln/render/sprite_renderer.h"
#include "kiln/render/texture.h"
#include "kiln/services/expected.h"

namespace kiln {
class Animator;
class Transform;
}  // namespace kiln

namespace nomzo {

class StageMaze : public kiln::Component {
    KILN_COMPONENT(StageMaze);

public:
    // Material of the maze meshes; its "_MainTex" is set to the maze texture.
    kiln::AssetRef<kiln::Material> materialMap;
    std::vector<StageMazeTile> m_arrStageMazeTiles;

    // The texture cache shared by every stage maze for the life of the app,
    // keyed by the maze asset's name (a stable identity, never an address).
    static inline std::string m_pStageMazeDataOld;
    static inline std::shared_ptr<kiln::Texture> m_pTilesNormalTexture;
    static inline std::shared_ptr<kiln::Texture> m_pTilesBlinkTexture;

    kiln::Handle<kiln::GameObject> m_mapNormalMesh;
    kiln::Handle<kiln::GameObject> m_mapNormalPattern;
    std::vector<kiln::Handle<kiln::SpriteRenderer>> quilloQuizzetSprites;
    std::vector<kiln::Color> quilloQuizzetDefaultColors;
    kiln::Handle<kiln::GameObject> m_mapBlinkMesh;
    kiln::Handle<kiln::GameObject> m_mapBlinkPattern;
    kiln::Rect m_pStageMazeRect;
    float m_blinkTimer = -1.0f;
    std::int32_t m_blinkCount = -1;
    bool m_blinkVisibilityToggle = false;
    bool roundEndSavePending_ = false;
    bool m_bIsInCoffeebreak = false;
    kiln::Handle<kiln::GameObject> m_CoffeebreakObject;
    kiln::Handle<kiln::Animator> m_CoffeebreakAnimator;
    bool m_bIsReady = false;
    bool m_bIsTilesNormalTextureCreated = false;
    // Emitted once, when the maze becomes ready (before isReady turns true);
    // a listener keeps the connection.
    kiln::Signal<> OnStageMazeReady;
    bool loadOnSeparateThread = false;
    std::vector<kiln::Color32> arrOriginalPixels32;
    std::vector<kiln::Color32> arrNormalPixels32;
    std::vector<kiln::Color32> arrBlinkPixels32;
    std::vector<StageMazeColorData> arrNormalColorsList;
    std::vector<StageMazeColorData> arrBlinkColorsList;

    // The stage maze as round_access::Maze() answers (a test's link, else the
    // live round's); before the round object has wired it, or without one,
    // the maze the scene created last; null without either.
    static StageMaze* Current();

    // Lifecycle ---------------------------------------------------------------
    // Called by the round object's first initialisation step. Starts the
    // texture preparation, which builds the grid.
    void MyStart(bool bLoadOnSeparateThread);
    bool isReady() const { return m_bIsReady; }
    // The reason the preparation failed (the maze then never becomes ready);
    // empty while it has not failed.
    const std::string& preparationError() const { return preparationError_; }
    const kiln::Rect& getStageMazeRect() const { return m_pStageMazeRect; }
    void StepUpdate(float fStepDeltaTime, float fRealStepDeltaTime);
    // The round ended (last pellet or bonus time over): blink, and save at
    // this step's maze turn, once the step that ended the round has finished
    // (the last pellet marked eaten and its points counted).
    void OnRoundEnded();
    void StartBlinking();
    kiln::Vec3 GetMapCenterPos() const;

    // Coffee breaks (defined in game/round/hud/stage_maze_coffee_break.cpp).
    // Starts the cinematic over the maze; nothing without a template.
    void OnExecuteCoffeeBreak(const kiln::Template* pCinematicObject);
    bool IsInCoffeeBreak() const { return m_bIsInCoffeebreak; }
    // Ends the break (destroys the cinematic, stops its music) and starts
    // the next round.
    void CloseCoffeeBreak();
    // The per-step check StepUpdate makes while IsInCoffeeBreak() (and
    // nothing else then): closes the break once its animation is over.
    void StepCoffeeBreak();

    // The maze this stage maze was built from (the round's maze data).
    const StageMazeData* mazeData() const { return maze_.get(); }

    // Cells and positions -----------------------------------------------------
    std::int32_t GetCellAtPosition(float x, float y) const;
    std::int32_t GetCellAtPosition(kiln::Vec2 pos) const { return GetCellAtPosition(pos.x, pos.y); }
    std::int32_t GetCellAtPosition(kiln::Vec3 pos) const { return GetCellAtPosition(pos.x, pos.y); }
    // A tile's centre for a tile id; for -1, the centre of the virtual cell
    // (the grid continued beyond the edges) that holds `pos`.
    kiln::Vec2 GetAnyCellCenterPos(std::int32_t cellId, kiln::Vec2 pos) const;
    void GetAnyCellRowCol(kiln::Vec2 pos, std::int32_t& row, std::int32_t& col) const;
    void CalculateRowCol(std::int32_t cellId, kiln::Vec2 pos, std::int32_t& row,
                         std::int32_t& col) const;
    static bool AreCellsEqual(std::int32_t row1, std::int32_t col1, std::int32_t row2,
                              std::int32_t col2) {
        return row1 == row2 && col1 == col2;
    }
    // Whether the tile's type in this round is WALKABLE; false for an id
    // outside the grid.
    bool CanMoveToTile(std::int32_t nTileId) const;
    // Whether an actor meets Nomzo in this step, given Nomzo's cells and
    // positions: in the same cell, or the two swapped cells (passed through
    // each other). MeetsLiveNomzo (actors/nomzo/nomzo.h) asks it for the
    // live round's Nomzo.
    bool CheckCollision(std::int32_t nNomzoCrtCellId, std::int32_t nNomzoPreviousCellId,
                        kiln::Vec2 nomzoCrtPos, kiln::Vec2 nomzoPreviousPos,
                        std::int32_t nObjCrtCellId, std::int32_t nObjPreviousCellId,
                        kiln::Vec2 pObjCrtPos, kiln::Vec2 pObjPreviousPos) const;

    // The round's tile types ----------------------------------------------------
    // The maze asset stays as loaded; walls, perches, dragons and petrified
    // ghosts change the round's copy, which CanMoveToTile reads.
    ETileType GetTileType(std::int32_t nTileId) const;
    void SetTileType(std::int32_t nTileId, ETileType eTileType);

    // The tile of that id; null for an id outside the grid.
    StageMazeTile* GetTile(std::int32_t nTileId);
    const StageMazeTile* GetTile(std::int32_t nTileId) const;

    // Tunnels (each reads the transform's position) ----------------------------
    kiln::Vec3 TunnerTeleport(const kiln::Transform& pTransform) const;
    kiln::Vec2 TunnerTeleport(kiln::Vec2 pos) const;
    bool IsDirectionTowardsMap(DirectionVector2 direction, const kiln::Transform& pTransform) const;
    bool IsDirectionTowardsMap(DirectionVector2 direction, kiln::Vec2 pos) const;
    bool IsDirectionAwayFromMap(DirectionVector2 direction,
                                const kiln::Transform& pTransform) const;
    bool IsDirectionAwayFromMap(DirectionVector2 direction, kiln::Vec2 pos) const;
    // `finalePos` is left unchanged.
    ECanMoveToDirectionInTunnel CanMoveToDirection_InTunnel(
        DirectionVector2 dir, kiln::Vec3& finalePos, const kiln::Transform& pTransform) const;
    ECanMoveToDirectionInTunnel CanMoveToDirection_InTunnel(DirectionVector2 dir,
                                                            kiln::Vec2 pos) const;
    kiln::Vec3 CalculatePosInMapFromTunel(const kiln::Transform& pTransform) const;
    kiln::Vec2 CalculatePosInMapFromTunel(kiln::Vec2 pos) const;

    // Drawing ---------------------------------------------------------------------
    void StartCreateTextures();
    // Builds the grid and recolours the sheet into the two pixel arrays; on
    // the worker when loadOnSeparateThread is set.
    void ComputeTilesTextures();
    void CreateTexture();
    kiln::GameObject* CreateMesh(std::int32_t nNbOfRows, std::int32_t nNbOfColumns,
                                 std::shared_ptr<kiln::Texture> pTexture,
                                 const std::string& szMezhName);
    static void SetVerticesForCell(std::int32_t row, std::int32_t col, std::int32_t numRow,
                                   std::int32_t numCol, std::vector<kiln::Vec3>& vertices);
    static void SetTriangleForCell(std::int32_t row, std::int32_t col, std::int32_t numCol,
                                   std::vector<int>& triangles);
    void SetTextureForTile(std::int32_t nTileIdx, std::vector<kiln::Vec2>& uv) const;
    // Fits the camera between the in-game screen's top panel and the strip
    // of lives and fruit, and sizes the screen's panels to match.
    void SetCameraToViewMap();
    void OnScreenChangedOrientation() { SetCameraToViewMap(); }
    static bool AreColorsEqual(kiln::Color32 c1, kiln::Color32 c2) {
        return c1.r == c2.r && c1.g == c2.g && c1.b == c2.b;
    }
    // Whether the blink look is shown now.
    bool IsBlinkLookShown() const { return m_blinkVisibilityToggle; }

    // The recolouring of one sheet: every pixel whose red, green and blue
    // match a key takes the colour of the key's role from `colors`, any other
    // pixel the no-colour pixel (transparent white).
    static void RecolorPixels(const std::vector<kiln::Color32>& original,
                              const std::vector<StageMazeColorData>& keys,
                              const std::vector<StageMazeColorData>& normalColors,
                              const std::vector<StageMazeColorData>& blinkColors,
                              std::vector<kiln::Color32>& normalOut,
                              std::vector<kiln::Color32>& blinkOut);
    static constexpr kiln::Color32 kNoColor{255, 255, 255, 0};

    // Forgets the texture cache (tests, and a content reload).
    static void ResetTextureCache();

    // What the camera fit needs of the screens around the maze, in canvas
    // units unless named: the canvas scale factor c, the top panel's height,
    // the bottom height, and the strip of lives and fruit below the maze (the
    // larger of the two rows' heights, in world units).
    struct ViewLayout {
        float canvasScale = 1.0f;
        float topHeight = 0.0f;
        float bottomHeight = 300.0f;
        float stripHeight = 0.0f;
    };
    // The panel sizes the fit hands back to the in-game screen.
    struct ViewPanels {
        float stageXBorders = 0.0f;
        float topWidth = 0.0f;
        float bottomHeight = 0.0f;
        float screenWidth = 0.0f;
        float screenHeight = 0.0f;
        float stripHeight = 0.0f;
        float shift = 0.0f;
    };
    // The in-game screen installs both while it exists; without them the
    // layout is the defaults above scaled to the screen and nobody is told.
    static inline std::function<ViewLayout()> s_viewLayoutSource;
    static inline std::function<void(const ViewPanels&)> s_viewPanelsSink;
    // Told when the last maze of a game starts blinking (the in-game
    // screen's win).
    static inline std::function<void()> s_onGameWin;
    // The camera fit as numbers, for tests: pixels per world unit, the
    // orthographic size, the camera position and the panels.
    struct ViewFit {
        float k = 0.0f;
        float orthographicSize = 0.0f;
        kiln::Vec2 cameraPosition;
        ViewPanels panels;
    };
    static ViewFit ComputeViewFit(const kiln::Rect& safeArea, int screenHeight,
                                  const ViewLayout& layout, float mazeWidth, float mazeHeight);

    // Inputs for a stage maze outside a round (tests and the maze-check
    // tool): the maze to build and the tile looks. A round leaves both unset
    // and the maze takes them from the round's data registry.
    void SetMazeSourceForTest(std::shared_ptr<const StageMazeData> maze,
                              std::shared_ptr<const GlobalTilesAssociationsData> tiles,
                              float tunnelLength = 2.0f);

    void OnDestroyed() override;
    // Fits the camera again when the window's size changed, so the maze
    // fills any window; drawing only, so it runs outside the fixed steps.
    void LateTick() override;

private:
    void BuildGrid();
    void FinishPreparation(bool ok, const std::string& error);
    void ApplyBlinkLook();
    float TunnelLength() const;
    const StageMazeData& Maze() const { return *maze_; }

    struct Preparation;
    std::shared_ptr<Preparation> TakePreparationInputs() const;
    void AdoptPreparation(Preparation& job);

    std::shared_ptr<const StageMazeData> maze_;
    std::shared_ptr<const GlobalTilesAssociationsData> tiles_;
    std::vector<ETileType> arrTileTypes_;
    std::string preparationError_;
    float testTunnelLength_ = -1.0f;
    int fittedScreenWidth_ = 0;
    int fittedScreenHeight_ = 0;
    // Shared with the worker, so that a completion arriving after this
    // component is gone does nothing.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
};

}  // namespace nomzo
