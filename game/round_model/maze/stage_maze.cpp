/*
 * Builds the maze a round is played in and answers questions about its cells. MyStart gathers the
 * maze and the tile sheet; a Preparation recolours the sheet into a normal and a blink version,
 * inline or on a worker, and CreateTexture then builds both meshes, fits the camera and announces
 * the maze. From then on StepUpdate drives the coffee break and the blinking at the end of a
 * round. Cell and tunnel queries work on the maze rectangle, with y upwards but rows counted from
 * the top, and read tile types from a copy that the round may change.
 */
#include "game/round_model/maze/stage_maze.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/core/base/thread_manager.h"
#include "game/core/base/utils.h"
#include "game/core/data/global_data_manager.h"
#include "game/round_model/data/gameplay_data_manager.h"
#include "game/round_model/data/gameplay_globals_data.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/round_rules.h"
#include "game/round_model/model/round_static_rms_data.h"
#include "kiln/core/service_slot.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/render/camera.h"
#include "kiln/render/mesh.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/screen.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(StageMaze, kiln::Component) {
    KILN_FIELD(materialMap);
}

// Everything the preparation reads and writes, apart from the component, so
// that the worker never touches an object the main thread may destroy: it
// holds the maze asset until it is done, and its results are adopted only by
// a stage maze that still exists.
struct StageMaze::Preparation {
    std::shared_ptr<const StageMazeData> maze;
    std::shared_ptr<const GlobalTilesAssociationsData> tiles;
    // The pixels and colour lists are copies of the component's, so the job reads nothing that a
    // restart of the component could change under it.
    std::vector<kiln::Color32> original;
    std::vector<kiln::Color32> normal;
    std::vector<kiln::Color32> blink;
    std::vector<StageMazeColorData> normalColors;
    std::vector<StageMazeColorData> blinkColors;
    std::vector<StageMazeTile> grid;
    kiln::Rect rect;

    // Touches only the job's own members and reports bad input by throwing. On the inline path
    // ComputeTilesTextures turns the exception into a preparation error; on the worker path the
    // completion callback does so from the result.
    void Run() {
        // Checked again here: a maze that bypassed the loader must not index
        // past its tiles.
        if (!maze || !tiles || maze->TilesCount() <= 0 ||
            maze->m_arrTilesData.size() != static_cast<std::size_t>(maze->TilesCount())) {
            throw std::runtime_error("the maze's tiles do not fill its grid");
        }
        // One tile is one world unit and the lower left corner is the origin: a maze of 28 by 31
        // tiles covers x from 0 to 28 and y from 0 to 31.
        rect = {0.0f, 0.0f, static_cast<float>(maze->m_nWidth),
                static_cast<float>(maze->m_nHeight)};
        grid.assign(static_cast<std::size_t>(maze->TilesCount()), StageMazeTile());
        for (std::size_t i = 0; i < grid.size(); ++i)
            grid[i].Init(static_cast<std::int32_t>(i), maze.get());
        RecolorPixels(original, tiles->m_arrTileColorAssociationsList, normalColors, blinkColors,
                      normal, blink);
    }
};

namespace {

// The fallback for Current() when the live round names no maze. MyStart claims it and OnDestroyed
// gives it back.
kiln::Handle<StageMaze> s_current;

const round_access::LiveRound* LiveRound() {
    return round_access::Live();
}

GameplayDataManager* Registry() {
    return round_access::Data();
}

// The colour of the first entry of the role, or none.
const kiln::Color32* ColorOfRole(const std::vector<StageMazeColorData>& colors,
                                 EVisualTileColorType role) {
    // The returned pointer refers into `colors` and holds only while that list is unchanged.
    for (const StageMazeColorData& c : colors) {
        if (c.m_eVisualTileColorType == role) return &c.m_pColor32;
    }
    return nullptr;
}

// The texture cache's key: the maze's name and the colours it paints with,
// so two mazes of one name but other colours never share textures.
std::string TextureKey(const StageMazeData& maze) {
    std::string key = maze.m_szName;
    for (const auto* list : {&maze.m_arrNormalColorsList, &maze.m_arrBlinkColorsList}) {
        // The separator keeps the two lists apart, so moving a colour from the normal list to the
        // blink list gives another key.
        key += '|';
        for (const StageMazeColorData& c : *list) {
            // Role 3 in opaque red adds "3:ff0000ff,". Alpha is included, so a change in
            // transparency alone also leads to new textures.
            key += fmt::format("{}:{:02x}{:02x}{:02x}{:02x},",
                               static_cast<int>(c.m_eVisualTileColorType), c.m_pColor32.r,
                               c.m_pColor32.g, c.m_pColor32.b, c.m_pColor32.a);
        }
    }
    return key;
}

}  // namespace

StageMaze* StageMaze::Current() {
    if (StageMaze* maze = round_access::Maze()) return maze;
    return s_current.Get();
}

void StageMaze::OnDestroyed() {
    // A preparation may still be running on the worker; its callback reads this flag and drops the
    // result once it is false.
    alive_->store(false);
    kiln::ReleaseInstance(s_current, this);
}

// Call this before MyStart, which fills only empty slots and so keeps what is set here. A negative
// `tunnelLength` leaves the length to the round's data, see TunnelLength.
void StageMaze::SetMazeSourceForTest(std::shared_ptr<const StageMazeData> maze,
                                     std::shared_ptr<const GlobalTilesAssociationsData> tiles,
                                     float tunnelLength) {
    maze_ = std::move(maze);
    tiles_ = std::move(tiles);
    testTunnelLength_ = tunnelLength;
}

void StageMaze::ResetTextureCache() {
    // With an empty key the comparison in CreateTexture fails even for the same maze, so both
    // textures are built anew.
    m_pStageMazeDataOld.clear();
    m_pTilesNormalTexture.reset();
    m_pTilesBlinkTexture.reset();
}

// Lifecycle -------------------------------------------------------------------------------

void StageMaze::MyStart(bool bLoadOnSeparateThread) {
    kiln::ClaimInstance(s_current, this, kiln::Duplicate::Replace);
    // Set again only at the very end of CreateTexture. If the preparation fails, the maze stays
    // not ready and LateTick does nothing.
    m_bIsReady = false;
    m_bIsInCoffeebreak = false;
    preparationError_.clear();
    loadOnSeparateThread = bLoadOnSeparateThread;
    if (GlobalDataManager* registry = GlobalDataManager::Instance()) {
        if (kiln::Camera* camera = registry->MainCamera())
            camera->backgroundColor = kiln::Color::Black();
    }
    // Each slot is filled only when empty, so a maze and sheet that are already set, by a test or
    // by an earlier start, stay in use.
    if (!maze_ || !tiles_) {
        if (GameplayDataManager* data = Registry()) {
            if (!maze_) maze_ = data->GetStageMazeDataShared();
            if (!tiles_) tiles_ = data->GetTilesAssociationsData();
        }
    }
    if (maze_) {
        // The round changes tile types through SetTileType, so they are copied out of the asset.
        // Starting again refills the copy and undoes those changes.
        arrTileTypes_.clear();
        arrTileTypes_.reserve(maze_->m_arrTilesData.size());
        for (const TileData& t : maze_->m_arrTilesData) arrTileTypes_.push_back(t.m_eTileType);
    }
    StartCreateTextures();
}

void StageMaze::FinishPreparation(bool ok, const std::string& error) {
    if (ok) return;
    // The text must not be empty: StartCreateTextures takes an empty preparationError_ as success
    // and would go on to build the textures.
    preparationError_ = error.empty() ? std::string("the maze could not be prepared") : error;
    kiln::Log::Error("stage maze: {}", preparationError_);
}

std::shared_ptr<StageMaze::Preparation> StageMaze::TakePreparationInputs() const {
    auto job = std::make_shared<Preparation>();
    job->maze = maze_;
    job->tiles = tiles_;
    job->original = arrOriginalPixels32;
    job->normalColors = arrNormalColorsList;
    job->blinkColors = arrBlinkColorsList;
    return job;
}

void StageMaze::AdoptPreparation(Preparation& job) {
    // The results are moved out, so a job can be adopted only once.
    arrNormalPixels32 = std::move(job.normal);
    arrBlinkPixels32 = std::move(job.blink);
    m_arrStageMazeTiles = std::move(job.grid);
    m_pStageMazeRect = job.rect;
}

void StageMaze::StartCreateTextures() {
    if (!maze_ || !tiles_ || !tiles_->pTilesOriginalTexture_) {
        FinishPreparation(false, !maze_ ? "the round has no maze" : "the round has no tile sheet");
        return;
    }
    arrNormalColorsList = maze_->m_arrNormalColorsList;
    arrBlinkColorsList = maze_->m_arrBlinkColorsList;
    const auto pixels = tiles_->pTilesOriginalTexture_->GetPixels32();
    arrOriginalPixels32.assign(pixels.begin(), pixels.end());
    arrNormalPixels32.assign(arrOriginalPixels32.size(), kNoColor);
    arrBlinkPixels32.assign(arrOriginalPixels32.size(), kNoColor);
    ThreadManager* threads = ThreadManager::InstanceExists() ? ThreadManager::Instance() : nullptr;
    // Without a thread manager the work is done inline even if a thread was asked for, and the
    // maze is then finished, or has failed, before MyStart returns.
    if (!loadOnSeparateThread || !threads) {
        ComputeTilesTextures();
        if (preparationError_.empty()) CreateTexture();
        return;
    }
    std::shared_ptr<Preparation> job = TakePreparationInputs();
    std::weak_ptr<std::atomic<bool>> alive = alive_;
    // The callback captures no raw pointer to the component: `job` keeps the data alive, `alive`
    // tells without owning anything whether the component was destroyed, and `self` finds it
    // again.
    kiln::Handle<StageMaze> self(this);
    threads->StartThreadedFunction(
        [job] { job->Run(); },
        [job, alive, self](const kiln::WorkResult& result) {
            const auto flag = alive.lock();
            StageMaze* maze = self.Get();
            // The round object went while the worker ran: nothing to adopt.
            if (!flag || !flag->load() || !maze) return;
            if (!result.succeeded) {
                maze->FinishPreparation(false, "the maze preparation failed: " + result.error);
                return;
            }
            maze->AdoptPreparation(*job);
            maze->CreateTexture();
        },
        this);
}

void StageMaze::ComputeTilesTextures() {
    // Uses the same job as the worker path, so both give the same pixels and grid.
    std::shared_ptr<Preparation> job = TakePreparationInputs();
    try {
        job->Run();
    } catch (const std::exception& e) {
        FinishPreparation(false, e.what());
        return;
    }
    AdoptPreparation(*job);
}

// Goes from a sheet colour to its role through `keys`, and from the role to the maze's own colour
// in each list. A pixel without a key, or whose role has no colour in a list, becomes kNoColor in
// that output.
void StageMaze::RecolorPixels(const std::vector<kiln::Color32>& original,
                              const std::vector<StageMazeColorData>& keys,
                              const std::vector<StageMazeColorData>& normalColors,
                              const std::vector<StageMazeColorData>& blinkColors,
                              std::vector<kiln::Color32>& normalOut,
                              std::vector<kiln::Color32>& blinkOut) {
    // The outputs are overwritten before the input is read, so neither may be the same vector as
    // `original`.
    normalOut.assign(original.size(), kNoColor);
    blinkOut.assign(original.size(), kNoColor);
    // The sheet holds few colours, so the answer for the previous pixel is
    // usually the answer for this one.
    kiln::Color32 last{0, 0, 0, 0};
    kiln::Color32 lastNormal = kNoColor;
    kiln::Color32 lastBlink = kNoColor;
    bool haveLast = false;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const kiln::Color32 pixel = original[i];
        // `last` starts as all zeros, so without haveLast a first pixel of that very colour would
        // skip its lookup.
        if (!haveLast || !AreColorsEqual(pixel, last)) {
            // Reset before each search; otherwise a colour without a key would take over the
            // result of the colour before it.
            lastNormal = kNoColor;
            lastBlink = kNoColor;
            for (const StageMazeColorData& key : keys) {
                if (!AreColorsEqual(key.m_pColor32, pixel)) continue;
                if (const auto* c = ColorOfRole(normalColors, key.m_eVisualTileColorType))
                    lastNormal = *c;
                if (const auto* c = ColorOfRole(blinkColors, key.m_eVisualTileColorType))
                    lastBlink = *c;
                // The first key of that colour decides, even when its role has no colour in the
                // maze's lists.
                break;
            }
            last = pixel;
            haveLast = true;
        }
        normalOut[i] = lastNormal;
        blinkOut[i] = lastBlink;
    }
}

void StageMaze::CreateTexture() {
    if (!maze_ || !tiles_ || !tiles_->pTilesOriginalTexture_) {
        FinishPreparation(false, "the maze textures have no maze or sheet");
        return;
    }
    const kiln::Texture& sheet = *tiles_->pTilesOriginalTexture_;
    const std::size_t expected =
        static_cast<std::size_t>(sheet.width()) * static_cast<std::size_t>(sheet.height());
    // Each output needs one entry per sheet pixel: a sheet of 256 by 128 needs 32768. The check
    // comes before any texture is made or replaced.
    if (arrNormalPixels32.size() != expected || arrBlinkPixels32.size() != expected) {
        FinishPreparation(false, "the recoloured sheet does not match the tile sheet");
        return;
    }
    const std::string key = TextureKey(*maze_);
    // With the same key the two textures are reused, while the meshes and patterns below are built
    // on every call.
    if (key != m_pStageMazeDataOld || !m_pTilesNormalTexture) {
        m_pStageMazeDataOld = key;
        const auto make = [&sheet](const std::vector<kiln::Color32>& pixels, const char* name) {
            auto texture = kiln::Texture::Create(sheet.width(), sheet.height(), name);
            // Point filtering takes the nearest pixel, so a tile does not blend with its neighbour
            // on the sheet at the edges.
            texture->filterMode = kiln::FilterMode::Point;
            texture->SetPixels32(pixels);
            texture->Apply();
            return texture;
        };
        m_pTilesNormalTexture = make(arrNormalPixels32, "MapTilesNormal");
        m_bIsTilesNormalTextureCreated = true;
        m_pTilesBlinkTexture = make(arrBlinkPixels32, "MapTilesBlink");
        Utils::UnloadUnusedAssets();
    }
    kiln::GameObject* normal =
        CreateMesh(maze_->m_nHeight, maze_->m_nWidth, m_pTilesNormalTexture, "MapMeshNormal");
    m_mapNormalMesh = normal;
    // Gets the normal texture too, on purpose: CreateMesh writes its texture into the shared
    // materialMap, so passing the blink texture here would recolour the normal mesh as well.
    kiln::GameObject* blink =
        CreateMesh(maze_->m_nHeight, maze_->m_nWidth, m_pTilesNormalTexture, "MapMeshBlink");
    if (auto* renderer = blink->GetComponent<kiln::MeshRenderer>()) {
        // The blink mesh needs a material of its own before its texture is set, since the one it
        // has now is shared with the normal mesh.
        std::shared_ptr<kiln::Material> own =
            renderer->sharedMaterial ? renderer->sharedMaterial->Clone() : kiln::Material::Create();
        own->SetTexture(kiln::Material::kMainTex, m_pTilesBlinkTexture);
        renderer->SetMaterial(std::move(own));
    }
    blink->SetActive(false);
    m_mapBlinkMesh = blink;
    SetCameraToViewMap();
    quilloQuizzetSprites.clear();
    quilloQuizzetDefaultColors.clear();
    // An empty name or a missing template gives null, and the maze goes on without that pattern.
    // `collect` is true only for the normal pattern, so the two sprite lists hold nothing of the
    // blink one.
    const auto decoration = [this](const std::string& name, bool collect) -> kiln::GameObject* {
        if (name.empty()) return nullptr;
        auto pattern = kiln::AssetDatabase::Main().Find<kiln::Template>(name);
        if (!pattern) {
            kiln::Log::Warning("stage maze: no decoration template '{}'", name);
            return nullptr;
        }
        kiln::GameObject* copy = kiln::Instantiate(*pattern, &transform());
        if (!copy) return nullptr;
        for (kiln::SpriteRenderer* sprite :
             copy->GetComponentsInChildren<kiln::SpriteRenderer>(true)) {
            sprite->sortingOrder =
                GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_MAP_PATTERN, 0);
            // Sprites are chosen by the name of their object, so renaming one in the template can
            // drop it from the list. The two lists run in parallel: colour i is the starting
            // colour of sprite i.
            if (collect && sprite->gameObject().name().find("quizzet") != std::string::npos) {
                quilloQuizzetSprites.emplace_back(sprite);
                quilloQuizzetDefaultColors.push_back(sprite->color);
            }
        }
        return copy;
    };
    m_mapNormalPattern = decoration(maze_->m_pPatternNormal, true);
    kiln::GameObject* blinkPattern = decoration(maze_->m_pPatternBlink, false);
    if (blinkPattern) blinkPattern->SetActive(false);
    m_mapBlinkPattern = blinkPattern;
    m_bIsInCoffeebreak = false;
    // Listeners run with the meshes, patterns and camera in place but before the flag is set, so
    // one that reads m_bIsReady still finds false.
    OnStageMazeReady.Emit();
    m_bIsReady = true;
}

// Builds one quad per cell. Neighbouring cells share no vertices, because each corner needs the
// texture coordinates of its own tile.
kiln::GameObject* StageMaze::CreateMesh(std::int32_t nNbOfRows, std::int32_t nNbOfColumns,
                                        std::shared_ptr<kiln::Texture> pTexture,
                                        const std::string& szMezhName) {
    kiln::GameObject* object = kiln::GameObject::Create(szMezhName, &transform());
    object->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    object->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    // Negative sizes count as 0 and give an empty mesh. A maze of 28 by 31 has 868 tiles, hence
    // 3472 vertices and 5208 indices.
    const auto tiles = static_cast<std::size_t>(std::max(0, nNbOfRows) * std::max(0, nNbOfColumns));
    std::vector<kiln::Vec3> vertices(4 * tiles);
    std::vector<int> triangles(6 * tiles);
    std::vector<kiln::Vec2> uv(4 * tiles);
    for (std::int32_t r = 0; r < nNbOfRows; ++r) {
        for (std::int32_t c = 0; c < nNbOfColumns; ++c) {
            SetVerticesForCell(r, c, nNbOfRows, nNbOfColumns, vertices);
            SetTriangleForCell(r, c, nNbOfColumns, triangles);
        }
    }
    for (std::size_t i = 0; i < tiles; ++i) SetTextureForTile(static_cast<std::int32_t>(i), uv);
    auto mesh = kiln::Mesh::Create(szMezhName);
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUV(std::move(uv));
    auto* renderer = object->AddComponent<kiln::MeshRenderer>();
    renderer->mesh = mesh;
    if (!materialMap)
        materialMap = kiln::Material::Create(nullptr, kiln::Color::White(), "MapMaterial");
    renderer->sharedMaterial = materialMap;
    materialMap->SetTexture(kiln::Material::kMainTex, std::move(pTexture));
    renderer->sortingOrder = GameplayDataManager::GetDrawOrder(EGamplayZOrderType::ZORDER_MAP, 0);
    return object;
}

// Writes the corners in the order top left, top right, bottom left, bottom right.
// SetTriangleForCell and SetTextureForTile rely on that order, so change all three together.
void StageMaze::SetVerticesForCell(std::int32_t row, std::int32_t col, std::int32_t numRow,
                                   std::int32_t numCol, std::vector<kiln::Vec3>& vertices) {
    const int first = 4 * (col + row * numCol);
    const auto v = static_cast<std::size_t>(first);
    if (v + 3 >= vertices.size()) return;
    const auto x = static_cast<float>(col);
    // Row 0 is at the top while y grows upwards: of 31 rows, row 0 lies between y 30 and 31 and
    // row 30 between 0 and 1.
    const auto top = static_cast<float>(numRow - row);
    vertices[v] = {x, top, 0.0f};
    vertices[v + 1] = {x + 1.0f, top, 0.0f};
    vertices[v + 2] = {x, top - 1.0f, 0.0f};
    vertices[v + 3] = {x + 1.0f, top - 1.0f, 0.0f};
}

// Splits the quad into two triangles that wind the same way, so both face the same side. Cell 2
// owns vertices 8 to 11 and gets 8, 9, 10 and 9, 11, 10.
void StageMaze::SetTriangleForCell(std::int32_t row, std::int32_t col, std::int32_t numCol,
                                   std::vector<int>& triangles) {
    const int i = col + row * numCol;
    const int firstIndex = 6 * i;
    const auto t = static_cast<std::size_t>(firstIndex);
    if (t + 5 >= triangles.size()) return;
    const int v = 4 * i;
    triangles[t] = v;
    triangles[t + 1] = v + 1;
    triangles[t + 2] = v + 2;
    triangles[t + 3] = v + 1;
    triangles[t + 4] = v + 3;
    triangles[t + 5] = v + 2;
}

void StageMaze::SetTextureForTile(std::int32_t nTileIdx, std::vector<kiln::Vec2>& uv) const {
    const int first = 4 * nTileIdx;
    const auto u = static_cast<std::size_t>(first);
    if (!maze_ || !tiles_ || !maze_->IsValidTileIdx(nTileIdx) || u + 3 >= uv.size()) return;
    const EVisualTileType type =
        maze_->m_arrTilesData[static_cast<std::size_t>(nTileIdx)].m_eVisualTileType;
    // The first association for the tile's type wins. A type without one leaves its four
    // coordinates as the vector was created.
    for (const TileAssociationData& a : tiles_->m_arrTileSpriteAssociationsList) {
        if (a.tileType != type) continue;
        uv[u] = a.uvTopLeft;
        uv[u + 1] = a.uvTopRight;
        uv[u + 2] = a.uvBottomLeft;
        uv[u + 3] = a.uvBottomRight;
        return;
    }
}

// Finds k, the screen pixels per tile, as the smaller of what the width and the height allow, so
// that the maze fits both ways with room for the bars and the strip. Layout heights are canvas
// units and become pixels when multiplied by the canvas scale; the strip is measured in tiles. The
// panel sizes are divided by the scale again on the way out.
StageMaze::ViewFit StageMaze::ComputeViewFit(const kiln::Rect& safeArea, int screenHeight,
                                             const ViewLayout& layout, float W, float H) {
    ViewFit fit;
    const float c = layout.canvasScale > 0.0f ? layout.canvasScale : 1.0f;
    const float SW = safeArea.width;
    const float SH = safeArea.height;
    const float safeY = safeArea.y;
    const float T = layout.topHeight * c;
    const float B = layout.bottomHeight * c;
    const float s = layout.stripHeight;
    if (W <= 0.0f || H + s <= 0.0f) return fit;
    const float k = std::min(SW / W, (SH - T - B + safeY / c) / (H + s));
    // Written as a negation so that a NaN is turned away as well as a zero or negative k, which
    // results when the bars leave no height.
    if (!(k > 0.0f)) return fit;
    fit.k = k;
    // Half the height of the view in tiles. For a 1080 by 1920 screen, 28 by 31 tiles, bars of 160
    // and 120, a strip of 1.5 and scale 1, k is min(38.57, 50.46) = 38.57 and the size is 1920 /
    // 38.57 / 2 = 24.89.
    fit.orthographicSize = static_cast<float>(screenHeight) / k * 0.5f;
    fit.cameraPosition = {W * 0.5f, H - SH / (2.0f * k) + T / k + safeY / k};
    // Whatever width the maze leaves over is split between both sides: 1440 pixels with 28 tiles
    // of 40 leave 320, so 160 on each side before the division by the canvas scale.
    fit.panels.stageXBorders = std::max(0.0f, (SW - W * k) * 0.5f) / c;
    fit.panels.topWidth = W * k / c;
    fit.panels.bottomHeight = (SH - T - H * k - s * k) / c - safeY / c;
    fit.panels.screenWidth = SW / c;
    fit.panels.screenHeight = SH / c;
    fit.panels.stripHeight = s * k / c;
    fit.panels.shift = safeY / c;
    return fit;
}

void StageMaze::LateTick() {
    if (!m_bIsReady) return;
    // The screen size is compared on each tick, so a rotation or a resized window refits the view
    // without an event.
    if (kiln::Screen::width() != fittedScreenWidth_ ||
        kiln::Screen::height() != fittedScreenHeight_) {
        SetCameraToViewMap();
    }
}

void StageMaze::SetCameraToViewMap() {
    if (!maze_) return;
    // Recorded before the fit can fail, so a size that gives no usable fit is not tried again on
    // each tick.
    fittedScreenWidth_ = kiln::Screen::width();
    fittedScreenHeight_ = kiln::Screen::height();
    GlobalDataManager* registry = GlobalDataManager::Instance();
    kiln::Camera* camera = registry ? registry->MainCamera() : nullptr;
    ViewLayout layout;
    if (s_viewLayoutSource) {
        layout = s_viewLayoutSource();
    } else {
        // Without an in-game screen: a portrait canvas of 1920 units high,
        // with room above for the score and below for the lives.
        layout.canvasScale = static_cast<float>(kiln::Screen::height()) / 1920.0f;
        layout.topHeight = 160.0f;
        layout.bottomHeight = 120.0f;
        layout.stripHeight = 1.5f;
    }
    const ViewFit fit = ComputeViewFit(kiln::Screen::safeArea(), kiln::Screen::height(), layout,
                                       m_pStageMazeRect.width, m_pStageMazeRect.height);
    if (!(fit.k > 0.0f)) return;
    if (camera) {
        camera->orthographicSize = fit.orthographicSize;
        // Only x and y are moved; the camera keeps its own depth.
        const kiln::Vec3 at = camera->transform().position();
        camera->transform().SetPosition({fit.cameraPosition.x, fit.cameraPosition.y, at.z});
    }
    if (s_viewPanelsSink) s_viewPanelsSink(fit.panels);
}

// Steps and the blink -----------------------------------------------------------------------

void StageMaze::StepUpdate(float /*fStepDeltaTime*/, float fRealStepDeltaTime) {
    // Writes the save that OnRoundEnded asked for, one step later. The flag is cleared first, so
    // each request leads to a single save.
    if (roundEndSavePending_) {
        roundEndSavePending_ = false;
        round_access::SaveRound(true);
    }
    const round_access::LiveRound* live = LiveRound();
    RoundRules* level = live ? live->Rules() : nullptr;
    if (GameplayDataManager* data = Registry(); data && level) {
        // While the clock of a timed level or of the bonus time is above 0, the step goes no
        // further, and neither the coffee break nor the blinking advances. `bonus` can be true
        // only when `timed` is false, so one clock at most decides.
        const bool timed = data->GetTimerForTimedLevel() > 0.0f &&
                           round_access::RoundRecord().eGameType == EGameType::GAME_TYPE_SAGA;
        const bool bonus =
            !timed && data->GetBonusTimeValue() > 0.0f && data->GetBonusTimeBonusPerSecond() > 0;
        const bool timedRuns = timed && level->timedLevelTimer() > 0.0f;
        const bool bonusRuns = bonus && level->bonusTimeTimer() > 0.0f;
        // Either timer at 0 lets the step run on a stage that is both.
        if ((timed || bonus) && (!timed || timedRuns) && (!bonus || bonusRuns)) return;
    }
    if (IsInCoffeeBreak()) {
        StepCoffeeBreak();
        return;
    }
    // A timer at or below 0 means that no blinking is running.
    if (m_blinkTimer <= 0.0f) return;
    m_blinkTimer -= fRealStepDeltaTime;
    if (m_blinkTimer > 0.0f) return;
    --m_blinkCount;
    // The timer stays at or below 0 here, so later steps stop at the test above and the rules are
    // told once per run of blinks.
    if (m_blinkCount <= 0) {
        if (level) level->OnEndBlinkingIsFinished();
        return;
    }
    GameplayDataManager* data = Registry();
    const GameplayGlobalsData defaults;
    const float blinkOn =
        data ? data->GetBlinkTimeOnClearStage() : defaults.m_fBlinkTimeOnClearStage;
    const float blinkOff =
        data ? data->GetBlinkPauseTimeOnClearStage() : defaults.m_fBlinkPauseTimeOnClearStage;
    // The toggle still holds the look that is ending: after a blink the normal look follows and
    // lasts for the pause. The timer is set and not added to, so the overshoot of the last step is
    // dropped.
    m_blinkTimer = m_blinkVisibilityToggle ? blinkOff : blinkOn;
    m_blinkVisibilityToggle = !m_blinkVisibilityToggle;
    ApplyBlinkLook();
}

void StageMaze::ApplyBlinkLook() {
    const bool blink = m_blinkVisibilityToggle;
    // Each handle is tested, since a maze may have no pattern and this may run before the meshes
    // exist.
    if (kiln::GameObject* o = m_mapNormalMesh.Get()) o->SetActive(!blink);
    if (kiln::GameObject* o = m_mapNormalPattern.Get()) o->SetActive(!blink);
    if (kiln::GameObject* o = m_mapBlinkMesh.Get()) o->SetActive(blink);
    if (kiln::GameObject* o = m_mapBlinkPattern.Get()) o->SetActive(blink);
}

void StageMaze::OnRoundEnded() {
    // The round ends inside the step of the eat that cleared it, before the
    // pellet is marked eaten and its points are added: a save now would hold
    // a cleared stage with that pellet still on it.
    roundEndSavePending_ = true;
    StartBlinking();
}

void StageMaze::StartBlinking() {
    if (const round_access::LiveRound* live = LiveRound()) live->HideNestDoor();
    GameplayDataManager* data = Registry();
    const GameplayGlobalsData defaults;
    const std::int32_t blinks =
        data ? data->GetNbOfBlinksOnClearStage() : defaults.m_nNbOfBlinksOnClearStage;
    // Counts phases, not blinks: 3 blinks give 7, the freeze at the start and then three pairs of
    // blink and normal look. With 0 blinks only the freeze remains. The last phase shows the
    // normal look.
    m_blinkCount = 2 * std::max(0, blinks) + 1;
    m_blinkTimer = data ? data->GetFreezeTimeAfterClearStageBeforeBlink()
                        : defaults.m_fFreezeTimeAfterClearStageBeforeBlink;
    m_blinkVisibilityToggle = false;
    ApplyBlinkLook();
    const GameMazeEntity* entity = data ? data->GetGameMazeEntity() : nullptr;
    const GameMazeData* game = entity ? entity->m_pGameMazeData.get() : nullptr;
    // The last stage is recognised by its maze asset and not by an index. The win is announced as
    // the blinking starts, not when it ends.
    if (game && !game->m_arrGameStageMazes.empty() && maze_ &&
        game->m_arrGameStageMazes.back().m_pStageMazeData.get() == maze_.get() && s_onGameWin) {
        s_onGameWin();
    }
}

kiln::Vec3 StageMaze::GetMapCenterPos() const {
    const kiln::Vec2 c = m_pStageMazeRect.center();
    return {c.x, c.y, 0.0f};
}

// Cells -----------------------------------------------------------------------------------------

std::int32_t StageMaze::GetCellAtPosition(float x, float y) const {
    if (!maze_) return -1;
    // Compared as floats before any cast: a position from a file may be any
    // float (NaN fails both tests), and one beyond the integer range cannot be
    // converted. Against whole bounds the floor changes no answer, and on
    // the non-negative side the cast truncates to it, so neither is taken:
    // every actor and effect asks this each step.
    const std::int32_t width = maze_->m_nWidth;
    const std::int32_t height = maze_->m_nHeight;
    if (!(x >= 0.0f && x < static_cast<float>(width))) return -1;
    if (!(y >= 0.0f && y < static_cast<float>(height))) return -1;
    const auto column = static_cast<std::int32_t>(x);
    // Turns the upward y into a row from the top: 31 tiles high, y = 30.4 gives 31 - 30 - 1 = 0
    // and y = 0.2 gives 30.
    const std::int32_t row = height - static_cast<std::int32_t>(y) - 1;
    // Past 2^24 a bound rounds as a float: the index is checked as well.
    if (column >= width || row < 0) return -1;
    return column + row * width;
}

namespace {

// One axis of the virtual grid: the floor of the distance from the edge,
// complemented on the far side of it.
std::int32_t VirtualIndex(float distance, bool beyond) {
    const float d = std::floor(std::fabs(distance));
    // The clamp keeps a huge distance inside the integer range before the cast. Beyond the edge
    // the complement turns 0 into -1 and 1 into -2, so the numbering runs on across the edge
    // without a second 0.
    const auto index = static_cast<std::int32_t>(std::clamp(d, 0.0f, 1.0e6f));
    return beyond ? ~index : index;
}

}  // namespace

// Numbers cells outside the maze as well, so that places in a tunnel can be compared. In a maze 28
// wide, x = 28.5 is column 28 and x = -0.4 is column -1.
void StageMaze::GetAnyCellRowCol(kiln::Vec2 pos, std::int32_t& row, std::int32_t& col) const {
    const float xMin = m_pStageMazeRect.xMin();
    const float yMax = maze_ ? static_cast<float>(maze_->m_nHeight) : m_pStageMazeRect.yMax();
    col = VirtualIndex(xMin - pos.x, pos.x < xMin);
    row = VirtualIndex(yMax - pos.y, pos.y > yMax);
}

// A valid cell id decides alone and `pos` is then ignored; for any other id the centre is worked
// out from `pos`, also off the map. With the left edge at 0, x = -1.3 gives -1.5.
kiln::Vec2 StageMaze::GetAnyCellCenterPos(std::int32_t cellId, kiln::Vec2 pos) const {
    if (cellId >= 0) {
        if (const StageMazeTile* tile = GetTile(cellId)) return tile->tileCenterPosition();
        if (maze_ && maze_->IsValidTileIdx(cellId)) {
            return maze_->GetTileCenter(cellId / maze_->m_nWidth, cellId % maze_->m_nWidth);
        }
    }
    const float xMin = m_pStageMazeRect.xMin();
    const float yMax = maze_ ? static_cast<float>(maze_->m_nHeight) : m_pStageMazeRect.yMax();
    const float col = std::floor(std::fabs(xMin - pos.x));
    const float row = std::floor(std::fabs(yMax - pos.y));
    const float x = pos.x >= xMin ? xMin + col + 0.5f : xMin - col - 0.5f;
    const float y = pos.y <= yMax ? yMax - row - 0.5f : yMax + row + 0.5f;
    return {x, y};
}

void StageMaze::CalculateRowCol(std::int32_t cellId, kiln::Vec2 pos, std::int32_t& row,
                                std::int32_t& col) const {
    // `pos` is read only when the id is no tile of the maze.
    if (cellId >= 0 && maze_ && maze_->IsValidTileIdx(cellId)) {
        row = cellId / maze_->m_nWidth;
        col = cellId % maze_->m_nWidth;
        return;
    }
    GetAnyCellRowCol(pos, row, col);
}

bool StageMaze::CanMoveToTile(std::int32_t nTileId) const {
    // The type comes from the round's copy, so a tile changed by SetTileType counts at once.
    return GetTileType(nTileId) == ETileType::WALKABLE && maze_ && maze_->IsValidTileIdx(nTileId);
}

ETileType StageMaze::GetTileType(std::int32_t nTileId) const {
    // Anything outside the copy blocks, and so does every tile before a maze has been loaded.
    if (nTileId < 0 || static_cast<std::size_t>(nTileId) >= arrTileTypes_.size())
        return ETileType::BLOCKER;
    return arrTileTypes_[static_cast<std::size_t>(nTileId)];
}

void StageMaze::SetTileType(std::int32_t nTileId, ETileType eTileType) {
    if (nTileId < 0 || static_cast<std::size_t>(nTileId) >= arrTileTypes_.size()) return;
    // Only the round's copy changes; the maze asset and the mesh stay as they are.
    arrTileTypes_[static_cast<std::size_t>(nTileId)] = eTileType;
}

StageMazeTile* StageMaze::GetTile(std::int32_t nTileId) {
    // The grid is empty until a preparation is adopted, so early calls get null. Do not keep the
    // pointer: the next adoption replaces the grid.
    if (nTileId < 0 || static_cast<std::size_t>(nTileId) >= m_arrStageMazeTiles.size())
        return nullptr;
    return &m_arrStageMazeTiles[static_cast<std::size_t>(nTileId)];
}

const StageMazeTile* StageMaze::GetTile(std::int32_t nTileId) const {
    if (nTileId < 0 || static_cast<std::size_t>(nTileId) >= m_arrStageMazeTiles.size())
        return nullptr;
    return &m_arrStageMazeTiles[static_cast<std::size_t>(nTileId)];
}

// Two actors meet when they share a cell or have just swapped cells. The swap has to be tested on
// its own: if Nomzo goes from 5 to 6 while the object goes from 6 to 5, they pass each other
// without ever being in the same cell.
bool StageMaze::CheckCollision(std::int32_t nNomzoCrt, std::int32_t nNomzoPrev,
                               kiln::Vec2 nomzoCrtPos, kiln::Vec2 nomzoPrevPos,
                               std::int32_t nObjCrt, std::int32_t nObjPrev, kiln::Vec2 objCrtPos,
                               kiln::Vec2 objPrevPos) const {
    if (nNomzoCrt >= 0 && nNomzoPrev >= 0 && nObjCrt >= 0 && nObjPrev >= 0) {
        return nObjCrt == nNomzoCrt || (nObjPrev == nNomzoCrt && nObjCrt == nNomzoPrev);
    }
    // At least one of the four places is off the grid, where there is no tile id to compare, so
    // all four are turned into rows and columns.
    std::int32_t nr = 0, nc = 0, npr = 0, npc = 0, or_ = 0, oc = 0, opr = 0, opc = 0;
    CalculateRowCol(nNomzoCrt, nomzoCrtPos, nr, nc);
    CalculateRowCol(nObjCrt, objCrtPos, or_, oc);
    CalculateRowCol(nNomzoPrev, nomzoPrevPos, npr, npc);
    CalculateRowCol(nObjPrev, objPrevPos, opr, opc);
    return AreCellsEqual(or_, oc, nr, nc) ||
           (AreCellsEqual(opr, opc, nr, nc) && AreCellsEqual(or_, oc, npr, npc));
}

// Tunnels ---------------------------------------------------------------------------------------

float StageMaze::TunnelLength() const {
    // A value set by a test wins, 0 included; a negative one means that none is set.
    if (testTunnelLength_ >= 0.0f) return testTunnelLength_;
    if (const GameplayDataManager* data = Registry()) return data->GetTunnelLength();
    return GameplayGlobalsData().m_fTunnelLength;
}

// Moves a position off the map to the tunnel on the opposite side. With a width of 28 and a length
// of 2 the jump is 32, so x = 30 becomes -2. The result is off the map again and a second call
// would undo the first, so the caller has to choose the moment. One axis is moved per call, x
// before y.
kiln::Vec2 StageMaze::TunnerTeleport(kiln::Vec2 pos) const {
    const kiln::Rect& r = m_pStageMazeRect;
    const float L = TunnelLength();
    if (pos.x > r.xMax()) {
        pos.x -= r.width + 2.0f * L;
    } else if (pos.x < r.xMin()) {
        pos.x += r.width + 2.0f * L;
    } else if (pos.y > r.yMax()) {
        pos.y -= r.height + 2.0f * L;
    } else if (pos.y < r.yMin()) {
        pos.y += r.height + 2.0f * L;
    }
    return pos;
}

kiln::Vec3 StageMaze::TunnerTeleport(const kiln::Transform& pTransform) const {
    const kiln::Vec3 p = pTransform.position();
    const kiln::Vec2 moved = TunnerTeleport(kiln::Vec2{p.x, p.y});
    return {moved.x, moved.y, p.z};
}

// Looks half a maze ahead and asks whether that point is on the map. In a maze 28 wide, from x =
// -1 a step right looks at 13, which is inside, and a step left at -15, which is not.
bool StageMaze::IsDirectionTowardsMap(DirectionVector2 direction, kiln::Vec2 pos) const {
    const kiln::Rect& r = m_pStageMazeRect;
    const float x = pos.x + static_cast<float>(direction.x) * 0.5f * r.width;
    const float y = pos.y + static_cast<float>(direction.y) * 0.5f * r.height;
    return x >= r.xMin() && x < r.xMax() && y >= r.yMin() && y < r.yMax();
}

bool StageMaze::IsDirectionTowardsMap(DirectionVector2 direction,
                                      const kiln::Transform& pTransform) const {
    const kiln::Vec3 p = pTransform.position();
    return IsDirectionTowardsMap(direction, kiln::Vec2{p.x, p.y});
}

// Not the opposite of IsDirectionTowardsMap: a sideways direction in a tunnel is neither. At x =
// -1 a move up keeps x off the map with either sign, so both answer false.
bool StageMaze::IsDirectionAwayFromMap(DirectionVector2 direction, kiln::Vec2 pos) const {
    return IsDirectionTowardsMap(-direction, pos);
}

bool StageMaze::IsDirectionAwayFromMap(DirectionVector2 direction,
                                       const kiln::Transform& pTransform) const {
    return IsDirectionTowardsMap(-direction, pTransform);
}

ECanMoveToDirectionInTunnel StageMaze::CanMoveToDirection_InTunnel(DirectionVector2 dir,
                                                                   kiln::Vec2 pos) const {
    if (IsDirectionTowardsMap(dir, pos)) return ECanMoveToDirectionInTunnel::TowardsMap;
    // Only a direction along the tunnel gets past these two tests; a sideways one ends in FALSE_.
    if (IsDirectionTowardsMap(-dir, pos)) return ECanMoveToDirectionInTunnel::AwayFromMap;
    return ECanMoveToDirectionInTunnel::FALSE_;
}

ECanMoveToDirectionInTunnel StageMaze::CanMoveToDirection_InTunnel(
    DirectionVector2 dir, kiln::Vec3& /*finalePos*/, const kiln::Transform& pTransform) const {
    const kiln::Vec3 p = pTransform.position();
    return CanMoveToDirection_InTunnel(dir, kiln::Vec2{p.x, p.y});
}

kiln::Vec2 StageMaze::CalculatePosInMapFromTunel(kiln::Vec2 pos) const {
    const kiln::Rect& r = m_pStageMazeRect;
    // The right and top edges themselves belong to no cell, so the position is pulled slightly
    // inside before the lookup. In a maze 28 wide, x = 30 becomes 27.99, which is column 27 with
    // its centre at 27.5.
    constexpr float kInset = 0.01f;
    const float x = std::clamp(pos.x, r.xMin() + kInset, r.xMax() - kInset);
    const float y = std::clamp(pos.y, r.yMin() + kInset, r.yMax() - kInset);
    const std::int32_t cell = GetCellAtPosition(x, y);
    return GetAnyCellCenterPos(cell, {x, y});
}

kiln::Vec3 StageMaze::CalculatePosInMapFromTunel(const kiln::Transform& pTransform) const {
    const kiln::Vec3 p = pTransform.position();
    const kiln::Vec2 at = CalculatePosInMapFromTunel(kiln::Vec2{p.x, p.y});
    return {at.x, at.y, p.z};
}

}  // namespace nomzo
