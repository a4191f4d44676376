#include "kiln/render/draw_list.h"

#include <algorithm>

namespace kiln {

DrawList::DrawList() {
    items_.reserve(1024);
    runs_.reserve(1024);
    vertices_.resize(4096);
    indices_.resize(6144);
    written_.reserve(256);
    masks_.reserve(kMaxMasksPerFrame);
}

DrawGeometry& MutableGeometry(std::shared_ptr<DrawGeometry>& kept) {
    if (!kept || kept.use_count() > 1) kept = std::make_shared<DrawGeometry>();
    return *kept;
}

DrawList::Item& DrawList::Start(const Texture* texture, int sortingOrder, std::uint32_t vertexCount,
                                std::uint32_t indexCount, MaskInteraction maskInteraction,
                                const IntRect* clip, bool texelsPainted) {
    const auto firstVertex = static_cast<std::uint32_t>(vertexCount_);
    const auto firstIndex = static_cast<std::uint32_t>(indexCount_);
    const bool clipped = clip != nullptr;
    // An empty item is left out of the drawing, so it neither joins a run
    // nor lets the next item join one across its vertices.
    const bool joins = runOpen_ && indexCount > 0 && items_.back().texture == texture &&
                       items_.back().sortingOrder == sortingOrder &&
                       items_.back().maskInteraction == maskInteraction &&
                       items_.back().clipped == clipped &&
                       (!clipped || items_.back().clipRect == *clip);
    if (joins) {
        Run& run = runs_.back();
        run.vertexCount += vertexCount;
        run.indexCount += indexCount;
        // A run stays painted while every item in it is.
        run.texelsPainted = run.texelsPainted && texelsPainted;
    } else {
        runs_.push_back({firstVertex, vertexCount, firstIndex, indexCount, nullptr, texelsPainted});
    }
    runOpen_ = indexCount > 0;
    vertexCount_ += vertexCount;
    indexCount_ += indexCount;
    // Grown, never shrunk: a frame as large as one before writes in place.
    if (vertexCount_ > vertices_.size())
        vertices_.resize(std::max(vertexCount_, 2 * vertices_.size()));
    if (indexCount_ > indices_.size()) indices_.resize(std::max(indexCount_, 2 * indices_.size()));
    // Filled in place: a copy of an item put together on the stack stalls on
    // reading back what was just written to it. (Field by field, since clang
    // does not take parenthesised aggregate initialisation.)
    Item& item = items_.emplace_back();
    item.texture = texture;
    item.sortingOrder = sortingOrder;
    item.firstVertex = firstVertex;
    item.vertexCount = vertexCount;
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
    item.clipped = clipped;
    item.maskInteraction = maskInteraction;
    item.clipRect = clipped ? *clip : IntRect{};
    item.mask = MaskRef{};
    item.run = static_cast<std::uint32_t>(runs_.size() - 1);
    item.geometry = nullptr;
    item.drawn = 1;
    return item;
}

DrawList::Writer DrawList::Add(const Texture* texture, int sortingOrder, int vertexCount,
                               int indexCount, MaskInteraction maskInteraction, const IntRect* clip,
                               bool texelsPainted) {
    CloseStretch();
    const Item& item = Start(
        texture, sortingOrder, static_cast<std::uint32_t>(std::max(vertexCount, 0)),
        static_cast<std::uint32_t>(std::max(indexCount, 0)), maskInteraction, clip, texelsPainted);
    if (item.indexCount > 0) written_.push_back(static_cast<std::uint32_t>(items_.size() - 1));
    return {vertices_.data() + item.firstVertex, indices_.data() + item.firstIndex};
}

void DrawList::AddQuad(const Texture* texture, int sortingOrder, const Vec2 (&corners)[4], Rect uv,
                       Color32 color, MaskInteraction maskInteraction, const IntRect* clip) {
    const DrawVertex quad[4] = {{corners[0], color, {uv.xMin(), uv.yMin()}},
                                {corners[1], color, {uv.xMax(), uv.yMin()}},
                                {corners[2], color, {uv.xMax(), uv.yMax()}},
                                {corners[3], color, {uv.xMin(), uv.yMax()}}};
    AddQuad(texture, sortingOrder, quad, maskInteraction, clip);
}

void DrawList::AddQuad(const Texture* texture, int sortingOrder, const DrawVertex (&quad)[4],
                       MaskInteraction maskInteraction, const IntRect* clip, bool texelsPainted) {
    CloseStretch();
    PlaceQuad(texture, sortingOrder, quad, maskInteraction, clip, texelsPainted);
}

void DrawList::PlaceQuad(const Texture* texture, int sortingOrder, const DrawVertex (&quad)[4],
                         MaskInteraction maskInteraction, const IntRect* clip, bool texelsPainted) {
    const Item& item = Start(texture, sortingOrder, 4, 6, maskInteraction, clip, texelsPainted);
    DrawVertex* v = vertices_.data() + item.firstVertex;
    for (int i = 0; i < 4; ++i) v[i] = quad[i];
    // Its own indices are known valid: written relative to the run at once.
    const int base = static_cast<int>(item.firstVertex - runs_[item.run].firstVertex);
    int* idx = indices_.data() + item.firstIndex;
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) idx[i] = base + kQuad[i];
}

void DrawList::AddKeptQuad(std::uint64_t stamp, const Texture* texture, int sortingOrder,
                           const DrawVertex (&quad)[4], MaskInteraction maskInteraction) {
    // What masks hide is counted per item: such quads stay items of their own.
    if (maskInteraction != MaskInteraction::None) {
        AddQuad(texture, sortingOrder, quad, maskInteraction, nullptr, true);
        return;
    }
    if (!pending_.empty() && (pendingTexture_ != texture || pendingOrder_ != sortingOrder)) {
        CloseStretch();
    }
    pendingTexture_ = texture;
    pendingOrder_ = sortingOrder;
    pending_.push_back({stamp, &quad});
}

void DrawList::CloseStretch() {
    if (pending_.empty()) return;
    const auto sameStretch = [this](const KeptStretch& k) {
        return k.texture == pendingTexture_ && k.sortingOrder == pendingOrder_ &&
               k.stamps.size() == pending_.size() &&
               std::equal(
                   pending_.begin(), pending_.end(), k.stamps.begin(),
                   [](const PendingQuad& q, std::uint64_t stamp) { return q.stamp == stamp; });
    };
    if (pending_.size() < kMinKeptStretch) {
        for (const PendingQuad& q : pending_) {
            PlaceQuad(pendingTexture_, pendingOrder_, *q.quad, MaskInteraction::None, nullptr,
                      true);
        }
        pending_.clear();
        return;
    }
    // The stretches come in the same order every frame: the next one after
    // the last found is the likely one.
    KeptStretch* found = nullptr;
    const std::size_t n = lastStretches_.size();
    for (std::size_t k = 0; k < n && !found; ++k) {
        KeptStretch& candidate = lastStretches_[(lastStretchHint_ + k) % n];
        if (candidate.block && sameStretch(candidate)) {
            found = &candidate;
            lastStretchHint_ = (lastStretchHint_ + k + 1) % n;
        }
    }
    if (!found) {
        KeptStretch& made = lastStretches_.emplace_back();
        made.texture = pendingTexture_;
        made.sortingOrder = pendingOrder_;
        made.stamps.reserve(pending_.size());
        made.block = std::make_shared<DrawGeometry>();
        DrawGeometry& g = *made.block;
        g.vertices.resize(pending_.size() * 4);
        g.indices.resize(pending_.size() * 6);
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            made.stamps.push_back(pending_[i].stamp);
            std::copy_n(*pending_[i].quad, 4, g.vertices.data() + 4 * i);
            for (int k = 0; k < 6; ++k) g.indices[6 * i + k] = static_cast<int>(4 * i) + kQuad[k];
        }
        found = &made;
    }
    stretches_.push_back(std::move(*found));
    found->block.reset();  // drawn: not found again this frame
    const KeptStretch& kept = stretches_.back();
    AddBlock(kept.texture, kept.sortingOrder, kept.block, MaskInteraction::None, true,
             static_cast<std::uint32_t>(pending_.size()));
    pending_.clear();
}

void DrawList::AddShared(const Texture* texture, int sortingOrder,
                         std::shared_ptr<const DrawGeometry> geometry,
                         MaskInteraction maskInteraction) {
    CloseStretch();
    AddBlock(texture, sortingOrder, std::move(geometry), maskInteraction, false, 1);
}

void DrawList::AddBlock(const Texture* texture, int sortingOrder,
                        std::shared_ptr<const DrawGeometry> geometry,
                        MaskInteraction maskInteraction, bool texelsPainted, std::uint32_t drawn) {
    if (!geometry || geometry->indices.empty()) return;
    // A run of its own, which the next item does not join either.
    runOpen_ = false;
    const std::size_t item = items_.size();
    items_.push_back(
        {texture, sortingOrder, 0, static_cast<std::uint32_t>(geometry->vertices.size()), 0,
         static_cast<std::uint32_t>(geometry->indices.size()), false, maskInteraction, IntRect{},
         MaskRef{}, static_cast<std::uint32_t>(runs_.size()), geometry.get(), drawn});
    runs_.push_back(
        {0, items_[item].vertexCount, 0, items_[item].indexCount, geometry.get(), texelsPainted});
    shared_.push_back(std::move(geometry));
}

bool DrawList::AddMask(const MaskShape& shape, int backSortingOrder, int frontSortingOrder) {
    if (masks_.size() >= static_cast<std::size_t>(kMaxMasksPerFrame)) return false;
    masks_.push_back({shape, std::min(backSortingOrder, frontSortingOrder),
                      std::max(backSortingOrder, frontSortingOrder)});
    return true;
}

void DrawList::Finish() {
    CloseStretch();
    // An index outside its item would read another item's vertices: it
    // falls back to the item's first vertex.
    for (std::uint32_t i : written_) {
        const Item& item = items_[i];
        const int base = static_cast<int>(item.firstVertex - runs_[item.run].firstVertex);
        const int count = static_cast<int>(item.vertexCount);
        int* idx = indices_.data() + item.firstIndex;
        for (std::uint32_t k = 0; k < item.indexCount; ++k) {
            const int v = idx[k];
            idx[k] = base + (v >= 0 && v < count ? v : 0);
        }
    }
    written_.clear();
    keys_.clear();
    sorted_.clear();
    hiddenByMask_ = 0;
    // The items of a run share their order and follow one another, so the
    // runs are sorted (far fewer than items) and each brings its items in
    // the order they came: the same order as sorting the items.
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        const bool startsRun = i == 0 || items_[i - 1].run != item.run;
        item.mask = {};
        bool hidden = false;
        if (item.maskInteraction != MaskInteraction::None) {
            std::uint32_t bits = 0;
            for (std::size_t m = 0; m < masks_.size(); ++m) {
                if (item.sortingOrder >= masks_[m].backSortingOrder &&
                    item.sortingOrder <= masks_[m].frontSortingOrder) {
                    bits |= 1u << m;
                }
            }
            hidden = bits == 0 && item.maskInteraction == MaskInteraction::VisibleInsideMask;
            if (hidden) ++hiddenByMask_;
            if (bits != 0) item.mask = {bits, item.maskInteraction};
        }
        if (!startsRun) continue;
        // What hides one item of a run hides all of it, and an item without
        // indices is a run of its own.
        if (hidden || item.indexCount == 0) continue;
        // Order in the high half (offset so negatives sort first), the item's
        // place in the list in the low half: ties keep submission order.
        const auto order = static_cast<std::uint32_t>(item.sortingOrder) ^ 0x80000000u;
        keys_.push_back((static_cast<std::uint64_t>(order) << 32) | i);
    }
    std::sort(keys_.begin(), keys_.end());
    sorted_.reserve(items_.size());
    for (std::uint64_t k : keys_) {
        auto i = static_cast<std::uint32_t>(k & 0xffffffffu);
        const std::uint32_t run = items_[i].run;
        for (; i < items_.size() && items_[i].run == run; ++i) sorted_.push_back(i);
    }
}

void DrawList::Clear() {
    pending_.clear();
    // This frame's stretches are matched against the last frame's; those
    // of the frame before that were not drawn again and go.
    std::swap(stretches_, lastStretches_);
    stretches_.clear();
    lastStretchHint_ = 0;
    items_.clear();
    runs_.clear();
    vertexCount_ = 0;
    indexCount_ = 0;
    written_.clear();
    shared_.clear();
    runOpen_ = false;
    masks_.clear();
    keys_.clear();
    sorted_.clear();
    hiddenByMask_ = 0;
}

// Renderable / RenderWorld -----------------------------------------------------

Renderable::~Renderable() {
    UnregisterRenderable();
}

void Renderable::RegisterRenderable() {
    RenderWorld::Get().Add(this);
}
void Renderable::UnregisterRenderable() {
    RenderWorld::Get().Remove(this);
}

RenderWorld& RenderWorld::Get() {
    static RenderWorld world;
    return world;
}

void RenderWorld::Add(Renderable* r) {
    if (r->slot_ >= 0) return;
    r->slot_ = static_cast<int>(entries_.size());
    entries_.push_back(r);
}

void RenderWorld::Remove(Renderable* r) {
    if (r->slot_ < 0) return;
    entries_[static_cast<std::size_t>(r->slot_)] = nullptr;
    r->slot_ = -1;
    ++holes_;
}

void RenderWorld::Compact() {
    if (holes_ == 0) return;
    std::size_t w = 0;
    for (Renderable* r : entries_) {
        if (!r) continue;
        r->slot_ = static_cast<int>(w);
        entries_[w++] = r;
    }
    entries_.resize(w);
    holes_ = 0;
}

}  // namespace kiln
