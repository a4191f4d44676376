/*
 * Checks a frame from the registered renderers to the device: which items Render puts in its draw
 * list, in what order, at which pixels, and how they are joined into batches. The fixture's small
 * screen and camera make expected positions easy to work out by hand. A test changes a component,
 * calls Render, then reads the draw list, the frame's counters or a recording device. Tests of
 * kept geometry draw once to fill what is kept, change one thing, and compare the next frame with
 * known values or with a first drawing of the same state.
 */
#include "kiln/render/render_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/mesh_renderer.h"
#include "kiln/render/screen.h"
#include "kiln/render/sprite_renderer.h"

namespace kiln {
namespace {

// Keeps what each batch handed to it held.
class RecordingDevice final : public RenderDevice {
public:
    // positions repeats part of vertices, for checks that care only about places; vertices holds
    // all of each vertex, for comparison byte by byte.
    struct Batch {
        const Texture* texture;
        std::vector<Vec2> positions;
        std::vector<int> indices;
        std::vector<DrawVertex> vertices;
    };
    const char* name() const override { return "recording"; }
    // Only the latest frame is held, so a test that needs an earlier one must copy batches before
    // it renders again.
    void BeginFrame(const FrameSetup&) override { batches.clear(); }
    void SetMasks(std::span<const MaskShape>) override {}
    void Draw(const DrawBatch& b) override {
        // The indices and vertices are copied so that the record outlives the call. Indices become
        // int, which lets them compare directly with the expected lists.
        Batch out{b.texture, {}, {b.indices.begin(), b.indices.end()}, {}};
        for (const DrawVertex& v : b.vertices) out.positions.push_back(v.position);
        out.vertices.assign(b.vertices.begin(), b.vertices.end());
        batches.push_back(std::move(out));
    }
    void EndFrame() override {}
    std::vector<Batch> batches;
};

// Three vertices through a Writer, with an index that names none of them.
class StrayIndexRenderable final : public Renderable {
public:
    // A bare Renderable has no activation to register it as Renderer does, so it registers here.
    // Its place among equal sorting orders is therefore set by where it is constructed.
    StrayIndexRenderable(const Texture* texture, int order) : texture_(texture), order_(order) {
        RegisterRenderable();
    }
    void Submit(DrawList& list, const RenderContext&) override {
        DrawList::Writer w = list.Add(texture_, order_, 3, 3);
        // Submit writes target pixels directly, with no camera involved. An x of 1000 and up lies
        // far from any sprite, so these three are easy to find in a batch.
        for (int i = 0; i < 3; ++i) w.vertices[i] = {{1000.0f + static_cast<float>(i), 0}, {}, {}};
        // Indices count from the item's own first vertex, so 0 to 2 are valid here. The 2 must
        // survive, while 7 lies past the end and -1 before the start.
        w.indices[0] = 2;
        w.indices[1] = 7;
        w.indices[2] = -1;
    }

private:
    const Texture* texture_;
    int order_;
};

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : engine_(std::make_unique<ManualFrameClock>()), system_(device_) {
        // Screen is one state for the whole process, so each test starts by setting it afresh
        // rather than relying on what the last one left.
        Screen::SetRenderScale(1.0f);
        Screen::Set(200, 100, 0.0f);
        camera_ = GameObject::Create("Camera")->AddComponent<Camera>();
        camera_->orthographicSize = 5.0f;  // 10 units high, 20 wide: 10 pixels per unit
        // 4 by 4 texels at 4 texels per unit make a sprite one unit wide and high, which is 10 by
        // 10 pixels on this screen.
        texture_ = Texture::Create(4, 4);
        sprite_ = Sprite::Create(texture_, {0.5f, 0.5f}, 4.0f);
    }

    // A one-unit sprite whose tint's red channel names it.
    SpriteRenderer* Add(std::uint8_t id, int order, Vec3 at = {}) {
        // Renderers register when they are activated, so the order of Add calls is the order in
        // which equal sorting orders are drawn.
        auto* r = GameObject::Create("s" + std::to_string(id))->AddComponent<SpriteRenderer>();
        r->sprite = sprite_;
        r->sortingOrder = order;
        r->color = Color::FromRgba8(id, 0, 0);
        r->transform().SetPosition(at);
        return r;
    }

    // A one-unit square from the origin.
    static std::shared_ptr<Mesh> UnitQuadMesh() {
        auto mesh = Mesh::Create("quad");
        mesh->SetVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        return mesh;
    }

    // The ids of the drawn items, back to front.
    std::vector<int> Drawn() {
        system_.Render();
        std::vector<int> out;
        const DrawList& list = system_.drawList();
        for (std::uint32_t i : list.order()) {
            // The tint reaches the vertices, so the red byte of an item's first vertex is its id.
            // This reads the list's own vertices, so it does not work for items drawn from a kept
            // block, for which that array can be empty.
            out.push_back(list.vertices()[list.items()[i].firstVertex].color.r);
        }
        return out;
    }

    // The order of these members matters: the engine must exist before objects are created and
    // must outlive them, and system_ is constructed from device_.
    Engine engine_;
    NullRenderDevice device_;
    RenderSystem system_;
    // Owned by its GameObject within the engine, so the fixture does not free it.
    Camera* camera_ = nullptr;
    std::shared_ptr<Texture> texture_;
    std::shared_ptr<Sprite> sprite_;
};

TEST_F(RenderSystemTest, DrawsBySortingOrderAndTiesInActivationOrder) {
    Add(1, 5);
    Add(2, -3);
    Add(3, 5);
    Add(4, 0);
    SpriteRenderer* five = Add(5, -3);
    // Order -3 holds 2 and 5, order 0 holds 4, and order 5 holds 1 and 3; within a pair the one
    // added first is drawn first.
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 5, 4, 1, 3}));

    // Position and z do not sort; reactivation moves a renderer behind its peers.
    five->transform().SetPosition({0, 0, -100});
    five->gameObject().SetActive(false);
    five->gameObject().SetActive(true);
    Add(6, -3);
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 5, 6, 4, 1, 3}));

    five->SetEnabled(false);
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 6, 4, 1, 3}));
}

// The extremes catch a comparison by subtraction, since INT_MAX - INT_MIN overflows. The pair -1
// and 1 catches a comparison as unsigned numbers, which would draw -1 last.
TEST_F(RenderSystemTest, ExtremeSortingOrdersStayInOrder) {
    Add(1, INT_MAX);
    Add(2, INT_MIN);
    Add(3, -1);
    Add(4, 1);
    EXPECT_EQ(Drawn(), (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(RenderSystemTest, CameraMapsWorldUnitsToPixelsWithYUp) {
    struct Case {
        Vec3 cameraAt;
        Vec3 world;
        Vec3 pixels;
    };
    // The camera's position is the screen's centre, (100, 50), and y grows upwards in pixels too.
    // With the camera at (3, -1), the world origin is 3 units left and 1 up, so it lands at 100 -
    // 30 = 70 and 50 + 10 = 60.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {100, 50}},   {{0, 0}, {-10, -5}, {0, 0}},
        {{0, 0}, {10, 5}, {200, 100}}, {{0, 0}, {1.5f, -2}, {115, 30}},
        {{3, -1}, {3, -1}, {100, 50}}, {{3, -1}, {0, 0}, {70, 60}},
    };
    for (const Case& c : cases) {
        camera_->transform().SetPosition(c.cameraAt);
        const Vec3 p = camera_->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.x, c.pixels.x, 1e-4f);
        EXPECT_NEAR(p.y, c.pixels.y, 1e-4f);
        // Mapping the pixels back must give the world point again, so the two functions are
        // checked as inverses of each other.
        const Vec3 back = camera_->ScreenToWorldPoint(c.pixels);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
    camera_->transform().SetPosition({0, 0});
    // The height is twice the orthographic size, 10, and the width follows from the 200 by 100
    // screen: 10 * 2 = 20. The camera sits in the middle of that rectangle.
    EXPECT_EQ(camera_->viewRect(), (Rect{-10, -5, 20, 10}));
    EXPECT_FLOAT_EQ(camera_->aspect(), 2.0f);
}

TEST_F(RenderSystemTest, SpriteCornersLandWhereTheCameraPutsThem) {
    SpriteRenderer* r = Add(1, 0, {2, 1});
    r->transform().SetLocalScale(2.0f);
    r->flipX = true;
    sprite_ = Sprite::Create(texture_, {0.0f, 0.0f}, 4.0f);  // pivot at the bottom-left
    r->sprite = sprite_;
    system_.Render();
    const auto v = system_.drawList().vertices();
    ASSERT_EQ(v.size(), 4u);
    // Two units wide from the pivot, mirrored to the left of it.
    EXPECT_EQ(v[0].position, (Vec2{120, 60}));
    // Vertex 0 is the pivot at world (2, 1), hence 100 + 20 and 50 + 10. Vertex 2 is the opposite
    // corner: the flip puts it at x = 2 - 2 = 0 and the scale at y = 1 + 2 = 3, hence (100, 80).
    EXPECT_EQ(v[2].position, (Vec2{100, 80}));
    // The flip moves the left edge to 0, but the width stays positive.
    EXPECT_EQ(r->bounds(), (Rect{0, 1, 2, 2}));

    // Vertices are in pixels of the scaled target, not of the window. At half scale the target is
    // 100 wide, is still presented at 200, and (120, 60) becomes (60, 30).
    Screen::SetRenderScale(0.5f);
    system_.Render();
    EXPECT_EQ(device_.lastFrame().width, 100);
    EXPECT_EQ(device_.lastFrame().presentWidth, 200);
    EXPECT_EQ(system_.drawList().vertices()[0].position, (Vec2{60, 30}));
    Screen::SetRenderScale(1.0f);
}

TEST_F(RenderSystemTest, NullDeviceCountsBatchesOfSharedTexturesAndSkipsWhatIsOffScreen) {
    for (int i = 0; i < 10; ++i) Add(static_cast<std::uint8_t>(i), i % 2);
    Add(99, 0, {50, 0});  // far outside the view
    auto other = Sprite::Create(Texture::Create(2, 2), {0.5f, 0.5f}, 2.0f);
    Add(100, 0)->sprite = other;  // another texture, between the two orders
    system_.Render();
    // Ten sprites plus the one with the other texture. The sprite at x = 50 is not counted, since
    // the view ends at x = 10.
    EXPECT_EQ(system_.lastFrame().items, 11);
    // Order 0: five sprites, then the other texture; order 1: five more.
    EXPECT_EQ(system_.lastFrame().batches, 3);
    EXPECT_EQ(device_.stats().frames, 1);
    EXPECT_EQ(device_.stats().batches, 3);
    // Each of the 11 items is a quad of two triangles and four vertices, so 22 and 44.
    EXPECT_EQ(device_.stats().triangles, 22);
    EXPECT_EQ(device_.stats().vertices, 44);

    camera_->SetEnabled(false);  // no camera: nothing in world space
    system_.Render();
    EXPECT_EQ(system_.lastFrame().items, 0);
    EXPECT_EQ(device_.lastFrame().clearColor, RenderSystem::kDefaultClear);
}

TEST_F(RenderSystemTest, BatchesHoldTheirItemsInDrawingOrderWhetherOneRunOrSeveral) {
    RecordingDevice recording;
    // The recording device takes the place of the null device for this test, so that whole batches
    // can be examined.
    system_.SetDevice(recording);
    // Sprites one unit wide at x (10 pixels per unit, centred at 100).
    auto at = [](float x) { return Vec3{x, 0, 0}; };
    Add(1, 0, at(-3));
    Add(2, 0, at(-2));
    StrayIndexRenderable stray(texture_.get(), 0);  // joins the two before it
    SpriteRenderer* later = Add(3, 1, at(1));       // the same texture one order up
    auto other = Sprite::Create(Texture::Create(2, 2), {0.5f, 0.5f}, 2.0f);
    Add(4, 2, at(4))->sprite = other;
    SpriteRenderer* first = Add(5, -1, at(-5));  // drawn first, though added after the run
    const std::vector<int> quad = {0, 1, 2, 0, 2, 3};
    // The indices of a quad whose first vertex has the number base within its batch.
    auto quadAt = [&](int base) {
        std::vector<int> q;
        for (int i : quad) q.push_back(base + i);
        return q;
    };
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    system_.Render();
    // A change of sorting order alone does not end a batch. The five items of texture_ are
    // neighbours in drawing order and form one batch; the other texture comes last and forms the
    // second.
    ASSERT_EQ(recording.batches.size(), 2u);
    const auto& all = recording.batches[0];
    EXPECT_EQ(all.texture, texture_.get());
    ASSERT_EQ(all.positions.size(), 4u + 4u + 4u + 3u + 4u);
    // Vertex 0 is a sprite's left edge, half a unit or 5 pixels from its centre: x = -5 gives 50 -
    // 5 = 45, x = -3 gives 65 and x = 1 gives 105.
    EXPECT_EQ(all.positions[0].x, 45.0f);  // 5, then 1, 2, the stray three, 3
    EXPECT_EQ(all.positions[4].x, 65.0f);
    EXPECT_EQ(all.positions[12].x, 1000.0f);
    EXPECT_EQ(all.positions[15].x, 105.0f);
    // The stray index falls back to its item's first vertex.
    EXPECT_EQ(all.indices, join({quadAt(0), quadAt(4), quadAt(8), {14, 12, 12}, quadAt(15)}));
    // Indices count from the start of their own batch, so the second one begins again at 0.
    EXPECT_EQ(recording.batches[1].indices, quad);

    // Alone in its batch, the run is handed over as it lies in the list.
    later->SetEnabled(false);
    first->SetEnabled(false);
    system_.Render();
    ASSERT_EQ(recording.batches.size(), 2u);
    // With the sprite in front gone, sprites 1 and 2 fill vertices 0 to 7 and the stray three
    // begin at 8. Their indices 2, 7 and -1 become 10, 8 and 8.
    EXPECT_EQ(recording.batches[0].indices, join({quadAt(0), quadAt(4), {10, 8, 8}}));
    ASSERT_EQ(recording.batches[0].positions.size(), 11u);
    EXPECT_EQ(recording.batches[0].positions[0].x, 65.0f);
    // recording ends with this test body while system_ lives on in the fixture, so the system must
    // be given back a device that outlives it.
    system_.SetDevice(device_);
}

TEST_F(RenderSystemTest, AMeshKeepsItsVerticesUntilItsObjectTintOrMeshChanges) {
    auto mesh = UnitQuadMesh();
    auto* r = GameObject::Create("m")->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    // Every call renders a new frame, then reads the third vertex of the first item. For the unit
    // quad that is the corner (1, 1), which lands at (110, 60).
    auto first = [&] {
        system_.Render();
        const DrawList& list = system_.drawList();
        return list.vertices(list.items()[0])[2];
    };
    EXPECT_EQ(first().position, (Vec2{110, 60}));
    EXPECT_EQ(first().position, (Vec2{110, 60}));  // drawn again from what it kept
    r->transform().SetPosition({1, 0, 0});
    EXPECT_EQ(first().position, (Vec2{120, 60}));
    r->material()->color = Color{1, 0, 0, 1};
    EXPECT_EQ(first().color, (Color32{255, 0, 0, 255}));
    // The object still stands at x = 1, so the new corner (2, 2) lands at 100 + 3 * 10 = 130 and
    // 50 + 2 * 10 = 70.
    mesh->SetVertices({{0, 0}, {1, 0}, {2, 2}, {0, 1}});
    EXPECT_EQ(first().position, (Vec2{130, 70}));
    // The second mesh has the name, vertex count and triangles of the first, so none of these can
    // tell that the mesh was swapped. Only its corner (3, 1) differs, which gives (140, 60) from x
    // = 1.
    auto other = Mesh::Create("quad");
    other->SetVertices({{0, 0}, {1, 0}, {3, 1}, {0, 1}});
    other->SetTriangles({0, 1, 2, 0, 2, 3});
    r->mesh = other;
    EXPECT_EQ(first().position, (Vec2{140, 60}));
}

TEST_F(RenderSystemTest, AKeptSpriteQuadFollowsEveryChangeItIsMadeFrom) {
    // After each change the kept quad must be what a renderer drawing the
    // same state for the first time makes, bit for bit.
    auto* parent = GameObject::Create("parent");
    struct Case {
        const char* what;
        std::function<void(SpriteRenderer&)> change;
    };
    // It uses the same texture as the default sprite, so the swap shows only in region, size and
    // pivot: 2 by 4 texels are half a unit by one.
    auto narrow = Sprite::Create(texture_, {1, 0, 2, 4}, {0.25f, 0.5f}, 4.0f);
    const Case cases[] = {
        {"unchanged", [](SpriteRenderer&) {}},
        {"moved",
         [](SpriteRenderer& r) {
             r.transform().SetPosition({1.5f, -2, 0});
         }},
        {"rotated", [](SpriteRenderer& r) { r.transform().SetLocalRotation(30.0f); }},
        {"parent moved",
         [&](SpriteRenderer&) {
             parent->transform().SetPosition({0.5f, 1, 0});
         }},
        {"re-tinted",
         [](SpriteRenderer& r) {
             r.color = Color{0.2f, 0.4f, 0.6f, 0.8f};
         }},
        {"sprite changed", [&](SpriteRenderer& r) { r.sprite = narrow; }},
        {"flipped", [](SpriteRenderer& r) { r.flipY = true; }},
        {"camera moved",
         [&](SpriteRenderer&) {
             // Moving the camera touches nothing on the renderer itself, yet its vertices are
             // target pixels and must be made again. The zoom and render scale cases below work
             // the same way.
             camera_->transform().SetPosition({-1, 2, 0});
         }},
        {"camera zoomed", [&](SpriteRenderer&) { camera_->orthographicSize = 2.5f; }},
        {"render scale", [](SpriteRenderer&) { Screen::SetRenderScale(0.5f); }},
        {"texture resized", [&](SpriteRenderer&) { texture_->Resize(8, 4); }},
    };
    // The quad of the one item of that sorting order.
    auto quadOf = [&](int order) {
        system_.Render();
        const DrawList& list = system_.drawList();
        // The kept renderer uses order 0 and the fresh one order 1, so the sorting order is enough
        // to pick the item. An empty result means that nothing of that order was drawn.
        for (const DrawList::Item& item : list.items()) {
            const auto v = list.vertices(item);
            if (item.sortingOrder == order) return std::vector<DrawVertex>(v.begin(), v.end());
        }
        return std::vector<DrawVertex>{};
    };
    auto same = [](const std::vector<DrawVertex>& a, const std::vector<DrawVertex>& b) {
        // Comparing bytes is stricter than comparing floats: it tells 0 from -0 and shows a
        // difference in the last bit.
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
    };
    for (const Case& c : cases) {
        SpriteRenderer* kept = Add(1, 0, {0.5f, 0.25f});
        kept->gameObject().SetParent(parent);
        // This frame fills what the renderer keeps. Without it the change would meet a renderer
        // that had never been drawn, and a stale quad could not show up.
        ASSERT_FALSE(quadOf(0).empty()) << c.what;
        c.change(*kept);
        const std::vector<DrawVertex> drawn = quadOf(0);
        // A fresh renderer in the same state, hence the same place.
        SpriteRenderer* fresh = Add(2, 1);
        fresh->gameObject().SetParent(parent, false);
        // Only what a case may change on the renderer is copied. The camera, screen, texture and
        // parent are shared by both, so their changes apply to the fresh one already.
        fresh->transform().SetLocalPosition(kept->transform().localPosition());
        fresh->transform().SetLocalRotation(kept->transform().localRotation());
        fresh->sprite = kept->sprite;
        fresh->color = kept->color;
        fresh->flipY = kept->flipY;
        const std::vector<DrawVertex> made = quadOf(1);
        ASSERT_EQ(made.size(), 4u) << c.what;
        EXPECT_TRUE(same(drawn, made)) << c.what;
        // Both go before the next case, which uses sorting orders 0 and 1 again.
        Engine::Get().DestroyImmediate(&kept->gameObject());
        Engine::Get().DestroyImmediate(&fresh->gameObject());
        // The parent, camera, screen and texture outlast the case, so each is put back; otherwise
        // later cases would start from a mixture of earlier changes.
        parent->transform().SetPosition({});
        camera_->transform().SetPosition({});
        camera_->orthographicSize = 5.0f;
        Screen::SetRenderScale(1.0f);
        texture_->Resize(4, 4);
    }
}

TEST_F(RenderSystemTest, AStretchOfUnchangedSpritesIsDrawnFromOneKeptBlockUntilAnyOfItChanges) {
    RecordingDevice recording;
    system_.SetDevice(recording);
    auto* parent = GameObject::Create("parent");
    auto* otherParent = GameObject::Create("other parent");
    // Away from the origin, so that a sprite placed under this parent with an unchanged local
    // position lands somewhere else.
    otherParent->transform().SetPosition({1, 1, 0});
    auto narrow = Sprite::Create(texture_, {1, 0, 2, 4}, {0.25f, 0.5f}, 4.0f);
    using Sprites = std::vector<SpriteRenderer*>;
    struct Case {
        const char* what;
        std::function<void(Sprites&)> change;
    };
    const Case cases[] = {
        {"unchanged", [](Sprites&) {}},
        {"moved",
         [](Sprites& s) {
             s[3]->transform().SetPosition({-4, 1, 0});
         }},
        {"parent moved",
         [&](Sprites&) {
             parent->transform().SetPosition({0.5f, -1, 0});
         }},
        {"re-parented", [&](Sprites& s) { s[5]->gameObject().SetParent(otherParent, false); }},
        {"re-tinted",
         [](Sprites& s) {
             s[7]->color = Color{0.2f, 0.4f, 0.6f, 0.8f};
         }},
        {"sprite swapped", [&](Sprites& s) { s[2]->sprite = narrow; }},
        {"flipped", [](Sprites& s) { s[8]->flipX = true; }},
        {"disabled", [](Sprites& s) { s[4]->SetEnabled(false); }},
        {"deactivated", [](Sprites& s) { s[6]->gameObject().SetActive(false); }},
        {"destroyed", [](Sprites& s) { Engine::Get().DestroyImmediate(&s[0]->gameObject()); }},
        {"layer changed", [](Sprites& s) { s[9]->sortingOrder = 3; }},
        {"all layers changed",
         [](Sprites& s) {
             for (SpriteRenderer* r : s) r->sortingOrder = -2;
         }},
        {"camera moved",
         [&](Sprites&) {
             // No sprite changes here, but a block holds target pixels, so it must not be drawn
             // again once the camera has moved.
             camera_->transform().SetPosition({-1, 2, 0});
         }},
    };
    const auto same = [](const std::vector<RecordingDevice::Batch>& a,
                         const std::vector<RecordingDevice::Batch>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Textures compare by address. The positions need no check of their own, since they
            // are part of the vertices.
            if (a[i].texture != b[i].texture || a[i].indices != b[i].indices ||
                a[i].vertices.size() != b[i].vertices.size() ||
                std::memcmp(a[i].vertices.data(), b[i].vertices.data(),
                            a[i].vertices.size() * sizeof(DrawVertex)) != 0) {
                return false;
            }
        }
        return true;
    };
    // Four more than the shortest stretch that is kept. The cases reach as far as s[9], so this
    // must be at least 10.
    const int n = static_cast<int>(DrawList::kMinKeptStretch) + 4;
    for (const Case& c : cases) {
        Sprites sprites;
        for (int i = 0; i < n; ++i) {
            // The row starts at x = -4 and steps by 0.25. All of it must stay within the view,
            // which ends at x = 10, or the count of n drawn items below would not hold.
            SpriteRenderer* r = Add(static_cast<std::uint8_t>(i + 1), 0, {0.25f * i - 4, 0, 0});
            r->gameObject().SetParent(parent);
            sprites.push_back(r);
        }
        system_.Render();
        // Remembered only to compare addresses: the second frame must refer to this very block,
        // not to an equal one.
        const DrawGeometry* block = system_.drawList().items()[0].geometry;
        system_.Render();
        // Nothing is written again: the one item is the last frame's block.
        ASSERT_EQ(system_.drawList().items().size(), 1u) << c.what;
        EXPECT_EQ(system_.drawList().items()[0].geometry, block) << c.what;
        EXPECT_TRUE(system_.drawList().vertices().empty()) << c.what;
        // This counter counts sprites, not entries in the list: it stays n although the list holds
        // a single item.
        EXPECT_EQ(system_.lastFrame().items, n) << c.what;

        c.change(sprites);
        system_.Render();
        // A copy is needed because the next frame clears the device's record.
        const auto drawn = recording.batches;
        system_.Render();
        // The frame after the change may draw from newly kept geometry, and its output must still
        // be the same bytes.
        EXPECT_TRUE(same(recording.batches, drawn)) << c.what << ": the frame after";
        // What a list that keeps nothing draws from renderers that keep
        // nothing either: copies in the same state, in the same order.
        if (c.what == std::string("destroyed")) sprites.erase(sprites.begin());
        // In the destroyed case the first pointer no longer refers to a live renderer. It has been
        // dropped by now, since the loop below reads every sprite.
        Sprites copies;
        for (SpriteRenderer* r : sprites) {
            // Copies are made in the order of the sprites, so equal sorting orders resolve the
            // same way in both drawings.
            auto* copy = GameObject::Create("copy")->AddComponent<SpriteRenderer>();
            copy->gameObject().SetParent(r->gameObject().parent(), false);
            copy->transform().SetLocalPosition(r->transform().localPosition());
            copy->sprite = r->sprite;
            copy->color = r->color;
            copy->flipX = r->flipX;
            copy->sortingOrder = r->sortingOrder;
            // A disabled sprite and one on an inactive object both become a disabled copy. The
            // state has to be read here, before the originals are switched off below.
            copy->SetEnabled(r->IsActiveAndEnabled());
            copies.push_back(copy);
        }
        // Registered renderers are drawn by any system, as the new one below shows, so the
        // originals must be off or they would appear beside their copies.
        for (SpriteRenderer* r : sprites) r->SetEnabled(false);
        RecordingDevice reference;
        // A new system has no earlier frame to reuse. It is declared after its device and so is
        // destroyed before it.
        RenderSystem fresh(reference);
        fresh.Render();
        EXPECT_TRUE(same(drawn, reference.batches)) << c.what;

        for (SpriteRenderer* r : sprites) Engine::Get().DestroyImmediate(&r->gameObject());
        for (SpriteRenderer* r : copies) Engine::Get().DestroyImmediate(&r->gameObject());
        // The parent and the camera serve all cases, so they return to the origin. The other
        // parent never moves.
        parent->transform().SetPosition({});
        camera_->transform().SetPosition({});
    }
    system_.SetDevice(device_);
}

TEST_F(RenderSystemTest, AKeptSpriteLeftOffScreenComesBackWhenItMoves) {
    SpriteRenderer* r = Add(1, 0, {50, 0});
    system_.Render();
    // The second frame meets a sprite already known to be out of view. That knowledge must not
    // outlast the move to the origin.
    system_.Render();
    EXPECT_EQ(system_.lastFrame().items, 0);
    r->transform().SetPosition({});
    system_.Render();
    EXPECT_EQ(system_.lastFrame().items, 1);
    r->SetEnabled(false);
    system_.Render();
    EXPECT_EQ(system_.lastFrame().items, 0);
}

TEST_F(RenderSystemTest, AMeshBlockIsSharedWithTheListAndNeverChangedUnderIt) {
    auto mesh = UnitQuadMesh();
    auto* r = GameObject::Create("m")->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = Material::Create(texture_, Color::White());
    // Goes through the item, since vertices of a shared block are not in the list's own array, as
    // the empty vertices() below shows.
    auto block = [](const RenderSystem& system) {
        return system.drawList().vertices(system.drawList().items()[0]);
    };
    system_.Render();
    const DrawVertex* shared = block(system_).data();
    system_.Render();
    EXPECT_EQ(block(system_).data(), shared);  // nothing copied, nothing made again
    EXPECT_TRUE(system_.drawList().vertices().empty());

    // Another list still holds the block: the mesh's change makes a new one.
    NullRenderDevice otherDevice;
    RenderSystem other(otherDevice);
    // From here two lists refer to the same block, so rewriting it in place would alter a frame
    // that the other system has already drawn.
    other.Render();
    r->transform().SetPosition({1, 0, 0});
    system_.Render();
    // The other list has not rendered since the move, so it still shows the corner (1, 1) at 110,
    // while the new block has it at 120.
    EXPECT_EQ(block(other)[2].position, (Vec2{110, 60}));
    EXPECT_EQ(block(system_)[2].position, (Vec2{120, 60}));

    // The last frame's list keeps what it drew after the renderer is gone.
    Engine::Get().DestroyImmediate(&r->gameObject());
    EXPECT_EQ(block(system_)[2].position, (Vec2{120, 60}));
    system_.Render();
    EXPECT_TRUE(system_.drawList().items().empty());
}

TEST_F(RenderSystemTest, ASharedMeshBlockJoinsTheSpritesOfItsTextureInOneBatch) {
    RecordingDevice recording;
    system_.SetDevice(recording);
    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0}, {1, 0}, {0, 1}});
    // The order 0, 2, 1 is deliberate input for the index check: simply numbering the vertices in
    // sequence would give a different result.
    mesh->SetTriangles({0, 2, 1});
    Add(1, 0, {-3, 0});
    auto* m = GameObject::Create("m")->AddComponent<MeshRenderer>();
    m->mesh = mesh;
    m->sharedMaterial = Material::Create(texture_, Color::White());
    // Order 1 puts the mesh between the sprites of orders 0 and 2, so the single batch has to take
    // up the shared block in the middle.
    m->sortingOrder = 1;
    Add(2, 2, {3, 0});
    Add(3, 2, {4, 0});
    system_.Render();
    ASSERT_EQ(recording.batches.size(), 1u);
    const auto& b = recording.batches[0];
    // A sprite, the triangle and two sprites follow each other, so their first vertices are 0, 4,
    // 7 and 11.
    ASSERT_EQ(b.positions.size(), 4u + 3u + 8u);
    EXPECT_EQ(b.positions[0].x, 65.0f);
    EXPECT_EQ(b.positions[4], (Vec2{100, 50}));
    EXPECT_EQ(b.positions[5], (Vec2{110, 50}));
    EXPECT_EQ(b.positions[6], (Vec2{100, 60}));
    EXPECT_EQ(b.positions[7].x, 125.0f);
    // The first sprite takes six indices. The mesh's 0, 2, 1 come next, moved up by the four
    // vertices before it: 4, 6, 5.
    EXPECT_EQ(std::vector<int>(b.indices.begin() + 6, b.indices.begin() + 9),
              (std::vector<int>{4, 6, 5}));
    EXPECT_EQ(std::vector<int>(b.indices.begin() + 9, b.indices.end()),
              (std::vector<int>{7, 8, 9, 7, 9, 10, 11, 12, 13, 11, 13, 14}));
    system_.SetDevice(device_);
}

TEST_F(RenderSystemTest, APaintedTextureIsPaintedWhenFirstDrawnEvenByTheNullDevice) {
    auto paint = [](std::span<Color32> pixels, int) {
        std::fill(pixels.begin(), pixels.end(), Color32{255, 255, 255, 255});
    };
    auto shown = Texture::CreatePainted(4, 4, "shown", paint);
    auto hidden = Texture::CreatePainted(4, 4, "hidden", paint);
    Add(1, 0)->sprite = Sprite::Create(shown, {0.5f, 0.5f}, 4.0f);
    SpriteRenderer* off = Add(2, 0);
    off->sprite = Sprite::Create(hidden, {0.5f, 0.5f}, 4.0f);
    // Creating the texture and giving it to a sprite is not enough to paint it; a disabled
    // renderer draws nothing, so this one stays unpainted.
    off->SetEnabled(false);
    system_.Render();
    EXPECT_TRUE(shown->painted());
    EXPECT_FALSE(hidden->painted());
}

TEST_F(RenderSystemTest, OnlyTheSpritesDrawnOfAnAtlasArePainted) {
    // Four 4x4 sprites in a row, 8 texels apart; the first and the last are
    // drawn, joined in one batch, and the two between stay unpainted.
    auto makeAtlas = [](std::vector<int>& painted) {
        // Each part's callback refers to this vector and counts its own calls in it, so the vector
        // must live for as long as the atlas may still be painted.
        painted.assign(4, 0);
        std::vector<Texture::PaintedPart> parts;
        for (int i = 0; i < 4; ++i) {
            parts.push_back(
                {{i * 8, 0, 4, 4}, [&painted, i](std::span<Color32> pixels, int width) {
                     ++painted[static_cast<std::size_t>(i)];
                     for (int y = 0; y < 4; ++y) {
                         // Writing starts at the beginning of the span, and width is the step from
                         // one row to the next, so only the part's own four texels per row are
                         // filled.
                         std::fill_n(pixels.begin() + y * width, 4, Color32{255, 255, 255, 255});
                     }
                 }});
        }
        return Texture::CreatePainted(28, 4, "atlas", std::move(parts));
    };
    std::vector<int> painted;
    auto atlas = makeAtlas(painted);
    SpriteRenderer* first = Add(1, 0);
    first->sprite = Sprite::Create(atlas, Rect{0, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    SpriteRenderer* last = Add(2, 0);
    last->sprite = Sprite::Create(atlas, Rect{24, 0, 4, 4}, {0.5f, 0.5f}, 4.0f);
    system_.Render();
    // Both sprites land in one batch, yet painting goes by part: the two in between are left alone
    // although they lie between the drawn ones.
    EXPECT_EQ(painted, (std::vector<int>{1, 0, 0, 1}));
    EXPECT_EQ(device_.stats().batches, 1);
    // The atlas as a whole counts as painted only when no part is left, and two still are.
    EXPECT_FALSE(atlas->painted());
    system_.Render();
    // Drawing again must not paint again, so the counts stay at 1.
    EXPECT_EQ(painted, (std::vector<int>{1, 0, 0, 1}));
    first->SetEnabled(false);
    last->SetEnabled(false);

    // The same from one mesh whose two quads sample the first and the last
    // sprite: the drawing finds them from the texture coordinates.
    std::vector<int> meshPainted;
    auto meshAtlas = makeAtlas(meshPainted);
    auto mesh = Mesh::Create("two");
    mesh->SetVertices({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {3, 0}, {3, 1}, {2, 1}});
    // a is the right edge of the first sprite, texel 4 of 28, and b the left edge of the last,
    // texel 24. One box around all the mesh's coordinates would span 0 to 28 and paint the middle
    // two as well.
    const float a = 4.0f / 28.0f, b = 24.0f / 28.0f;
    mesh->SetUV({{0, 0}, {a, 0}, {a, 1}, {0, 1}, {b, 0}, {1, 0}, {1, 1}, {b, 1}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    auto* m = GameObject::Create("m")->AddComponent<MeshRenderer>();
    m->mesh = mesh;
    m->sharedMaterial = Material::Create(meshAtlas, Color::White());
    system_.Render();
    EXPECT_EQ(meshPainted, (std::vector<int>{1, 0, 0, 1}));
}

TEST_F(RenderSystemTest, MasksApplyByRangeAndInsideOnlyRenderersHideWithoutOne) {
    auto* mask = GameObject::Create("mask")->AddComponent<SpriteMask>();
    mask->sprite = sprite_;
    // The range includes its lower end: the case of order 2 below is masked, while 5 and 9 lie
    // beyond the upper end.
    mask->backSortingOrder = 2;
    mask->frontSortingOrder = 4;
    struct Case {
        int order;
        MaskInteraction interaction;
        bool drawn;
        MaskRef ref;
    };
    // Outside the range no mask applies. A renderer that shows only inside a mask is then not
    // drawn at all, while one that shows outside is drawn with an empty reference, just like one
    // that ignores masks.
    const Case cases[] = {
        {3, MaskInteraction::VisibleInsideMask, true, {1u, MaskInteraction::VisibleInsideMask}},
        {5, MaskInteraction::VisibleInsideMask, false, {}},
        {2, MaskInteraction::VisibleOutsideMask, true, {1u, MaskInteraction::VisibleOutsideMask}},
        {9, MaskInteraction::VisibleOutsideMask, true, {}},
        {3, MaskInteraction::None, true, {}},
    };
    for (const Case& c : cases) {
        SpriteRenderer* r = Add(1, c.order);
        r->maskInteraction = c.interaction;
        system_.Render();
        const DrawList& list = system_.drawList();
        // The mask is listed in every case, whether or not the renderer refers to it.
        ASSERT_EQ(list.masks().size(), 1u);
        ASSERT_EQ(list.order().size(), c.drawn ? 1u : 0u) << c.order;
        if (c.drawn) {
            EXPECT_EQ(list.items()[list.order()[0]].mask, c.ref) << c.order;
        }
        Engine::Get().DestroyImmediate(&r->gameObject());
    }
    // The mask's texels map onto the sprite's place in the target.
    const MaskShape& shape = system_.drawList().masks()[0].shape;
    EXPECT_EQ(shape.region, (IntRect{0, 0, 4, 4}));
    // The sprite is 10 pixels wide and centred at (100, 50), so it spans 95 to 105 and 45 to 55.
    // Each texel covers 2.5 pixels, and texel corner (4, 4) is the upper right one.
    const Vec3 corner = shape.texelToTarget.TransformPoint({4, 4});
    EXPECT_NEAR(corner.x, 105.0f, 1e-4f);
    EXPECT_NEAR(corner.y, 55.0f, 1e-4f);
}

TEST_F(RenderSystemTest, CameraMainIsTheFirstActiveOneInActivationOrder) {
    auto* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera_);
    camera_->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), second);
    camera_->gameObject().SetActive(true);
    // Reactivation puts the first camera behind the second, so being created first does not win
    // the place back.
    EXPECT_EQ(Camera::main(), second);
}

TEST_F(RenderSystemTest, MeshesDrawWithTheirMaterialAndInvalidOnesNot) {
    auto mesh = Mesh::Create("tri");
    mesh->SetVertices({{0, 0}, {1, 0}, {0, 1}});
    mesh->SetColors({Color::White(), Color::White(), Color{1, 0, 0, 1}});
    mesh->SetTriangles({0, 1, 2});
    auto* r = GameObject::Create("m")->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = Material::Create(texture_, Color{0.5f, 0.5f, 0.5f, 1.0f});
    r->material()->color = Color{1, 1, 1, 0.5f};  // this renderer's own copy
    // Changing the colour through material() must leave the shared material as it was, since other
    // renderers may use it.
    EXPECT_EQ(r->sharedMaterial->color.a, 1.0f);
    system_.Render();
    ASSERT_EQ(system_.drawList().order().size(), 1u);
    EXPECT_EQ(system_.drawList().items()[0].texture, texture_.get());
    // The vertex colour is multiplied by the material's: red stays 255, and an alpha of 1 * 0.5
    // gives 127.5, rounded to 128.
    EXPECT_EQ(system_.drawList().vertices(system_.drawList().items()[0])[2].color,
              (Color32{255, 0, 0, 128}));

    struct Bad {
        std::vector<int> triangles;
        std::vector<Vec2> uv;
    };
    // In turn: a count that is no multiple of three, an index equal to the vertex count, a
    // negative index, and one texture coordinate for three vertices.
    const Bad bad[] = {{{0, 1}, {}}, {{0, 1, 3}, {}}, {{0, 1, -1}, {}}, {{0, 1, 2}, {{0, 0}}}};
    for (const Bad& b : bad) {
        // Triangles and coordinates are both set each time, so the defect of one case does not
        // carry over into the next.
        mesh->SetTriangles(b.triangles);
        mesh->SetUV(b.uv);
        EXPECT_FALSE(mesh->valid());
        EXPECT_FALSE(mesh->problem().empty());
        system_.Render();
        EXPECT_EQ(system_.drawList().order().size(), 0u);
    }
}

}  // namespace
}  // namespace kiln
