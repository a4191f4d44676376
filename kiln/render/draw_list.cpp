#include "kiln/render/draw_list.h"

#include <algorithm>

namespace kiln {

DrawList::DrawList() {
    items_.reserve(1024);
    vertices_.reserve(4096);
    indices_.reserve(6144);
    masks_.reserve(kMaxMasksPerFrame);
}

DrawList::Writer DrawList::Add(const Texture* texture, int sortingOrder, int vertexCount,
                               int indexCount, MaskInteraction maskInteraction,
                               const IntRect* clip) {
    vertexCount = std::max(vertexCount, 0);
    indexCount = std::max(indexCount, 0);
    Item item{};
    item.texture = texture;
    item.sortingOrder = sortingOrder;
    item.firstVertex = static_cast<std::uint32_t>(vertices_.size());
    item.vertexCount = static_cast<std::uint32_t>(vertexCount);
    item.firstIndex = static_cast<std::uint32_t>(indices_.size());
    item.indexCount = static_cast<std::uint32_t>(indexCount);
    item.clipped = clip != nullptr;
    item.maskInteraction = maskInteraction;
    if (clip) item.clipRect = *clip;
    items_.push_back(item);
    vertices_.resize(vertices_.size() + static_cast<std::size_t>(vertexCount));
    indices_.resize(indices_.size() + static_cast<std::size_t>(indexCount));
    return {vertices_.data() + item.firstVertex, indices_.data() + item.firstIndex};
}

void DrawList::AddQuad(const Texture* texture, int sortingOrder, const Vec2 (&corners)[4], Rect uv,
                       Color32 color, MaskInteraction maskInteraction, const IntRect* clip) {
    Writer w = Add(texture, sortingOrder, 4, 6, maskInteraction, clip);
    w.vertices[0] = {corners[0], color, {uv.xMin(), uv.yMin()}};
    w.vertices[1] = {corners[1], color, {uv.xMax(), uv.yMin()}};
    w.vertices[2] = {corners[2], color, {uv.xMax(), uv.yMax()}};
    w.vertices[3] = {corners[3], color, {uv.xMin(), uv.yMax()}};
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    std::copy(std::begin(kQuad), std::end(kQuad), w.indices);
}

bool DrawList::AddMask(const MaskShape& shape, int backSortingOrder, int frontSortingOrder) {
    if (masks_.size() >= static_cast<std::size_t>(kMaxMasksPerFrame)) return false;
    masks_.push_back({shape, std::min(backSortingOrder, frontSortingOrder),
                      std::max(backSortingOrder, frontSortingOrder)});
    return true;
}

void DrawList::Finish() {
    keys_.clear();
    sorted_.clear();
    hiddenByMask_ = 0;
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        Item& item = items_[i];
        item.mask = {};
        if (item.maskInteraction != MaskInteraction::None) {
            std::uint32_t bits = 0;
            for (std::size_t m = 0; m < masks_.size(); ++m) {
                if (item.sortingOrder >= masks_[m].backSortingOrder &&
                    item.sortingOrder <= masks_[m].frontSortingOrder) {
                    bits |= 1u << m;
                }
            }
            if (bits == 0 && item.maskInteraction == MaskInteraction::VisibleInsideMask) {
                ++hiddenByMask_;
                continue;
            }
            if (bits != 0) item.mask = {bits, item.maskInteraction};
        }
        if (item.indexCount == 0) continue;
        // Order in the high half (offset so negatives sort first), the item's
        // place in the list in the low half: ties keep submission order.
        const auto order = static_cast<std::uint32_t>(item.sortingOrder) ^ 0x80000000u;
        keys_.push_back((static_cast<std::uint64_t>(order) << 32) | i);
    }
    std::sort(keys_.begin(), keys_.end());
    sorted_.reserve(keys_.size());
    for (std::uint64_t k : keys_) sorted_.push_back(static_cast<std::uint32_t>(k & 0xffffffffu));
}

void DrawList::Clear() {
    items_.clear();
    vertices_.clear();
    indices_.clear();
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
