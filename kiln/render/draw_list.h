#pragma once
// The one sorting space. Every frame each registered Renderable adds its
// draw items (and masks) to a DrawList; the list is sorted by sorting order
// and drawn back to front. Items of equal order keep the order in which
// they were added, and Renderables are asked in registration order, which
// for components is activation order (a component that is deactivated and
// activated again moves behind the others of its order). Position and z do
// not sort.
//
// Sprites, meshes and world texts are Renderables; the UI adds its canvases
// the same way: derive from Renderable, register, and in Submit write
// vertices in target pixels, using the context's worldToTarget for world
// space or screenToTarget for screen-space (pixel) canvases.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "kiln/core/math.h"
#include "kiln/render/render_device.h"

namespace kiln {

class Camera;

struct RenderContext {
    const Camera* camera = nullptr;  // null: nothing is drawn in world space
    Affine2D worldToTarget;          // world units to target pixels
    Affine2D screenToTarget;         // screen pixels to target pixels (the render scale)
    int targetWidth = 1;
    int targetHeight = 1;
    int screenWidth = 1;
    int screenHeight = 1;

    // Whether target-pixel bounds touch the target at all.
    bool Visible(float x0, float y0, float x1, float y1) const {
        return x1 > 0.0f && y1 > 0.0f && x0 < static_cast<float>(targetWidth) &&
               y0 < static_cast<float>(targetHeight);
    }
};

// Vertices (in target pixels) and indices, relative to the first vertex,
// that a renderer keeps from frame to frame while nothing they come from
// changes. The list shares them for the frame instead of copying them, so a
// keeper must not change a block while another still holds it: it makes a
// new one instead (see MutableGeometry).
struct DrawGeometry {
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;  // each names one of `vertices`
};

// The block `kept` to rewrite: itself when no list shares it any more, else
// a new one in its place, so that what a list holds never changes under it.
DrawGeometry& MutableGeometry(std::shared_ptr<DrawGeometry>& kept);

class DrawList {
public:
    struct Item {
        const Texture* texture;
        int sortingOrder;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        bool clipped;
        MaskInteraction maskInteraction;
        IntRect clipRect;
        MaskRef mask;       // resolved by Finish
        std::uint32_t run;  // into runs()
        // A shared block the item's vertices and indices are in (then the
        // first vertex and index count from its start), else the list's own.
        const DrawGeometry* geometry;
        // What it draws counts as this many items (a kept block of quads).
        std::uint32_t drawn;
    };
    // Items added one after another with the same texture, order, mask
    // interaction and clip always end up side by side in drawing order and in
    // one batch, so their vertices are drawn as one block: a run. Its indices
    // are relative to its own first vertex, which lets the renderer hand a
    // batch of one run to the device as it lies.
    // A shared block is always a run of its own.
    struct Run {
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
        const DrawGeometry* geometry;
        // Every item's texels are painted already (see AddQuad).
        bool texelsPainted;
    };
    struct Mask {
        MaskShape shape;
        int backSortingOrder;
        int frontSortingOrder;
    };
    // Where to write one item: vertices, then indices relative to the item's
    // first vertex. Valid until the next Add.
    struct Writer {
        DrawVertex* vertices;
        int* indices;
    };

    DrawList();

    // Starts an item of `vertexCount` vertices and `indexCount` indices;
    // `texelsPainted` when the caller paints what they sample before the
    // frame is drawn (PaintSampled), so the renderer need not look.
    Writer Add(const Texture* texture, int sortingOrder, int vertexCount, int indexCount,
               MaskInteraction maskInteraction = MaskInteraction::None,
               const IntRect* clip = nullptr, bool texelsPainted = false);
    // A quad with corners counter-clockwise from the one at uv.min().
    void AddQuad(const Texture* texture, int sortingOrder, const Vec2 (&corners)[4], Rect uv,
                 Color32 color, MaskInteraction maskInteraction = MaskInteraction::None,
                 const IntRect* clip = nullptr);
    // The same quad with its four vertices made already; `texelsPainted`
    // when the caller painted what the quad samples (Sprite::EnsurePainted),
    // so the renderer need not look.
    void AddQuad(const Texture* texture, int sortingOrder, const DrawVertex (&quad)[4],
                 MaskInteraction maskInteraction = MaskInteraction::None,
                 const IntRect* clip = nullptr, bool texelsPainted = false);
    // A quad that its renderer keeps from frame to frame, painted already
    // (as with texelsPainted), which stays where it is until Finish. `stamp`
    // names these very vertices: a keeper takes a new one (NewQuadStamp)
    // whenever it makes them again. A long stretch of such quads that follow
    // one another with one texture and order, and that was the same stretch
    // last frame, is drawn from one block the list keeps, and nothing of it
    // is written again; any other is added quad by quad as AddQuad adds it.
    void AddKeptQuad(std::uint64_t stamp, const Texture* texture, int sortingOrder,
                     const DrawVertex (&quad)[4],
                     MaskInteraction maskInteraction = MaskInteraction::None);
    // Never the same twice in the process (never 0).
    static std::uint64_t NewQuadStamp() { return ++s_quadStamps; }
    // An item drawn from a block the caller keeps: the list holds it until
    // Clear and copies nothing. An empty block is left out.
    void AddShared(const Texture* texture, int sortingOrder,
                   std::shared_ptr<const DrawGeometry> geometry,
                   MaskInteraction maskInteraction = MaskInteraction::None);

    // The shortest stretch of kept quads drawn from a kept block: shorter
    // ones cost less written out than a block costs to keep.
    static constexpr std::size_t kMinKeptStretch = 16;
    // A mask for the items whose sorting order lies in [back, front].
    // False when the frame already holds kMaxMasksPerFrame masks.
    bool AddMask(const MaskShape& shape, int backSortingOrder, int frontSortingOrder);

    // Sorts and resolves which masks apply to which items.
    void Finish();
    void Clear();

    // After Finish: the items back to front (indices into items()).
    std::span<const std::uint32_t> order() const { return sorted_; }
    std::span<const Item> items() const { return items_; }
    std::span<const Run> runs() const { return runs_; }
    // The vertices and indices the list holds itself (not those of shared
    // blocks). After Finish, indices are relative to the first vertex of
    // their run.
    std::span<const DrawVertex> vertices() const { return {vertices_.data(), vertexCount_}; }
    std::span<const int> indices() const { return {indices_.data(), indexCount_}; }
    // Wherever they are: an item's vertices, a run's vertices and indices.
    std::span<const DrawVertex> vertices(const Item& item) const {
        return {VertexBase(item.geometry) + item.firstVertex, item.vertexCount};
    }
    std::span<const DrawVertex> vertices(const Run& run) const {
        return {VertexBase(run.geometry) + run.firstVertex, run.vertexCount};
    }
    std::span<const int> indices(const Run& run) const {
        return {(run.geometry ? run.geometry->indices.data() : indices_.data()) + run.firstIndex,
                run.indexCount};
    }
    std::span<const Mask> masks() const { return masks_; }
    // Items left out because they show only inside a mask and none applies.
    int hiddenByMask() const { return hiddenByMask_; }

private:
    // A stretch of kept quads (see AddKeptQuad) and its block.
    struct KeptStretch {
        const Texture* texture = nullptr;
        int sortingOrder = 0;
        std::vector<std::uint64_t> stamps;
        std::shared_ptr<DrawGeometry> block;
    };
    struct PendingQuad {
        std::uint64_t stamp;
        const DrawVertex (*quad)[4];
    };
    static inline std::uint64_t s_quadStamps = 0;
    // Adds the kept quads gathered so far: from a block when they are a
    // kept stretch, else one by one. Called before anything else is added.
    void CloseStretch();
    // AddQuad without closing the stretch.
    void PlaceQuad(const Texture* texture, int sortingOrder, const DrawVertex (&quad)[4],
                   MaskInteraction maskInteraction, const IntRect* clip, bool texelsPainted);
    void AddBlock(const Texture* texture, int sortingOrder,
                  std::shared_ptr<const DrawGeometry> geometry, MaskInteraction maskInteraction,
                  bool texelsPainted, std::uint32_t drawn);
    // Reserves room for an item and files it in a run.
    Item& Start(const Texture* texture, int sortingOrder, std::uint32_t vertexCount,
                std::uint32_t indexCount, MaskInteraction maskInteraction, const IntRect* clip,
                bool texelsPainted);
    const DrawVertex* VertexBase(const DrawGeometry* geometry) const {
        return geometry ? geometry->vertices.data() : vertices_.data();
    }

    std::vector<Item> items_;
    std::vector<Run> runs_;
    // Sized to the largest frame so far; the counts say what this frame uses,
    // so a frame writes its vertices without clearing them first.
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    // Items whose indices the caller wrote through a Writer: Finish checks
    // them and makes them relative to their run.
    std::vector<std::uint32_t> written_;
    // The shared blocks of this frame's items, held until Clear.
    std::vector<std::shared_ptr<const DrawGeometry>> shared_;
    bool runOpen_ = false;  // the last item may be joined by the next
    std::vector<Mask> masks_;
    // The kept quads of the stretch being gathered, and its texture and order.
    std::vector<PendingQuad> pending_;
    const Texture* pendingTexture_ = nullptr;
    int pendingOrder_ = 0;
    // The stretches drawn from blocks this frame, and those of the last
    // frame (dropped at Clear unless this frame drew them again).
    std::vector<KeptStretch> stretches_;
    std::vector<KeptStretch> lastStretches_;
    std::size_t lastStretchHint_ = 0;  // where to look first
    std::vector<std::uint64_t> keys_;
    std::vector<std::uint32_t> sorted_;
    int hiddenByMask_ = 0;
};

// Anything that draws. Registered Renderables are asked for their items
// every frame, in registration order.
class Renderable {
public:
    Renderable() = default;
    Renderable(const Renderable&) = delete;
    Renderable& operator=(const Renderable&) = delete;
    virtual ~Renderable();

    virtual void Submit(DrawList& list, const RenderContext& context) = 0;
    bool registered() const { return slot_ >= 0; }

protected:
    // A second registration is ignored; unregistering an unregistered one too.
    void RegisterRenderable();
    void UnregisterRenderable();

private:
    friend class RenderWorld;
    int slot_ = -1;
};

// The registered Renderables of the process.
class RenderWorld {
public:
    static RenderWorld& Get();

    void Add(Renderable* r);
    void Remove(Renderable* r);
    std::size_t size() const { return entries_.size() - holes_; }
    // Renderables registered or removed during the visit are not skipped
    // wrongly: removals leave holes, additions join after the visit's end.
    template <typename F>
    void ForEach(F&& f) {
        Compact();
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n; ++i) {
            if (Renderable* r = entries_[i]) f(r);
        }
    }

private:
    void Compact();
    std::vector<Renderable*> entries_;
    std::size_t holes_ = 0;
};

}  // namespace kiln
