#include "kiln/render/render_system.h"

#include "kiln/core/engine.h"
#include "kiln/render/camera.h"
#include "kiln/render/screen.h"

namespace kiln {

RenderSystem::RenderSystem(RenderDevice& device) : device_(&device) {
    batchVertices_.reserve(4096);
    batchIndices_.reserve(6144);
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
    const DrawVertex* vertices = list_.vertices().data();
    const int* indices = list_.indices().data();
    auto vertexSpan = [&](const DrawList::Run& r) {
        return std::span<const DrawVertex>(vertices + r.firstVertex, r.vertexCount);
    };
    auto indexSpan = [&](const DrawList::Run& r) {
        return std::span<const int>(indices + r.firstIndex, r.indexCount);
    };
    if (pendingRuns_.size() == 1) {
        // One run is a batch as it lies in the list.
        const DrawList::Run& r = runs[pendingRuns_.front()];
        pending_.vertices = vertexSpan(r);
        pending_.indices = indexSpan(r);
    } else {
        batchVertices_.clear();
        batchIndices_.clear();
        for (std::uint32_t i : pendingRuns_) {
            const DrawList::Run& r = runs[i];
            const int base = static_cast<int>(batchVertices_.size());
            const auto v = vertexSpan(r);
            batchVertices_.insert(batchVertices_.end(), v.begin(), v.end());
            for (int k : indexSpan(r)) batchIndices_.push_back(base + k);
        }
        pending_.vertices = batchVertices_;
        pending_.indices = batchIndices_;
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
