#include "kiln/render/render_system.h"

#include <algorithm>
#include <cmath>

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/screen.h"

namespace kiln {

namespace {

// The texels that triangles with these vertices can sample: the bounds of
// their texture coordinates (SampledTexels); all of the texture when the
// coordinates are not finite or wrap past an edge.
IntRect TexelsReached(const Texture& texture, std::span<const DrawVertex> vertices) {
    const IntRect whole{0, 0, texture.width(), texture.height()};
    if (vertices.empty()) return {};
    double u0 = vertices[0].uv.x, u1 = u0, v0 = vertices[0].uv.y, v1 = v0;
    for (const DrawVertex& v : vertices) {
        if (!std::isfinite(v.uv.x) || !std::isfinite(v.uv.y)) return whole;
        u0 = std::min(u0, static_cast<double>(v.uv.x));
        u1 = std::max(u1, static_cast<double>(v.uv.x));
        v0 = std::min(v0, static_cast<double>(v.uv.y));
        v1 = std::max(v1, static_cast<double>(v.uv.y));
    }
    if (texture.wrapMode == WrapMode::Repeat && (u0 < 0 || v0 < 0 || u1 > 1 || v1 > 1)) {
        return whole;
    }
    const auto at = [](double c, int size) { return std::clamp(c, 0.0, 1.0) * size; };
    return SampledTexels(texture, at(u0, texture.width()), at(v0, texture.height()),
                         at(u1, texture.width()), at(v1, texture.height()));
}

IntRect Bounds(const IntRect& a, const IntRect& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

}  // namespace

// A group of touching triangles (a quad's two) at a time: the sprites a run
// joins lie apart in their atlas, and the parts between them are not sampled.
void PaintSampled(const Texture& texture, std::span<const DrawVertex> vertices,
                  std::span<const int> indices) {
    IntRect group;
    for (std::size_t i = 0; i + 3 <= indices.size(); i += 3) {
        DrawVertex triangle[3];
        bool named = true;
        for (std::size_t k = 0; k < 3 && named; ++k) {
            const int v = indices[i + k];
            named = v >= 0 && static_cast<std::size_t>(v) < vertices.size();
            if (named) triangle[k] = vertices[static_cast<std::size_t>(v)];
        }
        if (!named) continue;  // the device draws nothing for it either
        const IntRect reached = TexelsReached(texture, triangle);
        if (group.empty()) {
            group = reached;
        } else if (!group.Intersect(reached).empty()) {
            group = Bounds(group, reached);
        } else {
            texture.EnsurePainted(group);
            group = reached;
        }
    }
    if (!group.empty()) texture.EnsurePainted(group);
}

RenderSystem::RenderSystem(RenderDevice& device) : device_(&device) {
    batchVertices_.resize(4096);
    batchIndices_.resize(6144);
    masks_.reserve(kMaxMasksPerFrame);
    pendingRuns_.reserve(256);
}

RenderSystem::~RenderSystem() {
    Uninstall();
}

void RenderSystem::Install(Engine& engine) {
    Uninstall();
    engine_ = &engine;
    hookId_ = engine.AddPhaseHook(FramePhase::Render, [this] { Render(); });
}

void RenderSystem::Uninstall() {
    if (engine_ && Engine::Current() == engine_) engine_->RemovePhaseHook(hookId_);
    engine_ = nullptr;
    hookId_ = 0;
}

void RenderSystem::Render() {
    RenderContext ctx;
    ctx.screenWidth = Screen::width();
    ctx.screenHeight = Screen::height();
    ctx.targetWidth = Screen::renderWidth();
    ctx.targetHeight = Screen::renderHeight();
    ctx.screenToTarget.a =
        static_cast<float>(ctx.targetWidth) / static_cast<float>(ctx.screenWidth);
    ctx.screenToTarget.d =
        static_cast<float>(ctx.targetHeight) / static_cast<float>(ctx.screenHeight);
    ctx.camera = Camera::main();
    FrameSetup frame;
    frame.width = ctx.targetWidth;
    frame.height = ctx.targetHeight;
    frame.presentWidth = ctx.screenWidth;
    frame.presentHeight = ctx.screenHeight;
    frame.clearColor = kDefaultClear;
    if (ctx.camera) {
        ctx.worldToTarget = ctx.screenToTarget * ctx.camera->WorldToScreenMatrix();
        frame.clearColor = ctx.camera->backgroundColor;
    }

    list_.Clear();
    RenderWorld::Get().ForEach([&](Renderable* r) { r->Submit(list_, ctx); });
    list_.Finish();

    stats_ = {};
    stats_.masks = static_cast<int>(list_.masks().size());
    stats_.hiddenByMask = list_.hiddenByMask();
    masks_.clear();
    for (const DrawList::Mask& m : list_.masks()) {
        // Painted here like the batches' art (see Flush).
        if (m.shape.texture) m.shape.texture->EnsurePainted(m.shape.region);
        masks_.push_back(m.shape);
    }

    device_->BeginFrame(frame);
    device_->SetMasks(masks_);
    DrawSorted();
    device_->EndFrame();
}

void RenderSystem::DrawSorted() {
    const auto items = list_.items();
    hasPending_ = false;
    pendingRuns_.clear();
    std::uint32_t lastRun = ~0u;
    for (std::uint32_t index : list_.order()) {
        const DrawList::Item& item = items[index];
        stats_.items += static_cast<int>(item.drawn);
        // A run's items follow one another in drawing order and share a
        // batch: the run's first item brings all of it.
        if (item.run == lastRun) continue;
        lastRun = item.run;
        const bool same = hasPending_ && pending_.texture == item.texture &&
                          pending_.mask == item.mask && pending_.clipped == item.clipped &&
                          (!item.clipped || pending_.clipRect == item.clipRect);
        if (!same) {
            Flush();
            pending_ = {};
            pending_.texture = item.texture;
            pending_.mask = item.mask;
            pending_.clipped = item.clipped;
            pending_.clipRect = item.clipRect;
            hasPending_ = true;
        }
        pendingRuns_.push_back(item.run);
    }
    Flush();
}

void RenderSystem::Flush() {
    const auto runs = list_.runs();
    // Art painted on first use is painted here, on the drawing thread,
    // before any device reads it.
    if (pending_.texture && !pending_.texture->painted()) {
        for (std::uint32_t i : pendingRuns_) {
            if (runs[i].texelsPainted) continue;
            ++stats_.runsWalked;
            PaintSampled(*pending_.texture, list_.vertices(runs[i]), list_.indices(runs[i]));
        }
    }
    if (pendingRuns_.size() == 1) {
        // One run is a batch as it lies, in the list or in its shared block.
        const DrawList::Run& r = runs[pendingRuns_.front()];
        pending_.vertices = list_.vertices(r);
        pending_.indices = list_.indices(r);
    } else {
        std::size_t vertexCount = 0;
        std::size_t indexCount = 0;
        for (std::uint32_t i : pendingRuns_) {
            vertexCount += runs[i].vertexCount;
            indexCount += runs[i].indexCount;
        }
        // Grown, never shrunk, like the list's own storage.
        if (batchVertices_.size() < vertexCount) batchVertices_.resize(vertexCount);
        if (batchIndices_.size() < indexCount) batchIndices_.resize(indexCount);
        DrawVertex* v = batchVertices_.data();
        int* idx = batchIndices_.data();
        int base = 0;
        for (std::uint32_t i : pendingRuns_) {
            const DrawList::Run& r = runs[i];
            v = std::copy_n(list_.vertices(r).data(), r.vertexCount, v);
            for (int k : list_.indices(r)) *idx++ = base + k;
            base += static_cast<int>(r.vertexCount);
        }
        pending_.vertices = {batchVertices_.data(), vertexCount};
        pending_.indices = {batchIndices_.data(), indexCount};
    }
    pendingRuns_.clear();
    if (!hasPending_ || pending_.indices.empty()) {
        hasPending_ = false;
        return;
    }
    device_->Draw(pending_);
    ++stats_.batches;
    hasPending_ = false;
}

}  // namespace kiln
