#include "kiln/render/render_system.h"

#include <algorithm>

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/screen.h"

namespace kiln {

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
        // Art painted on first use is painted here, on the drawing thread,
        // before any device reads it.
        if (m.shape.texture) m.shape.texture->EnsurePainted();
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
        ++stats_.items;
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
    if (pending_.texture) pending_.texture->EnsurePainted();
    device_->Draw(pending_);
    ++stats_.batches;
    hasPending_ = false;
}

}  // namespace kiln
