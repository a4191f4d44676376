/*
 * Draws the engine's batches with an SDL_Renderer and keeps an SDL copy of each texture they use.
 * BeginFrame chooses the surface, either the window or a target texture of another size, Draw
 * sends the batches to it, and EndFrame stretches the target over the window and, if asked, reads
 * the pixels back. The engine counts rows from the bottom and SDL from the top, so positions, clip
 * rectangles, texture rows and the saved frame are all flipped here. Copies whose texture has died
 * are released at the start of the next frame.
 */
#include "kiln/backend/sdl_render_device.h"

#include <SDL.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "kiln/render/mask_geometry.h"
#include "kiln/services/log.h"

namespace kiln::backend {

// The renderer is borrowed and must outlive this object, whose destructor still destroys textures
// made with it.
class SdlRenderDevice final : public RenderDevice, public Texture::Observer {
public:
    explicit SdlRenderDevice(SDL_Renderer* r) : renderer_(r) { Texture::AddObserver(this); }
    ~SdlRenderDevice() override {
        // Done first, so that no report of a destroyed texture reaches this object while it is
        // being taken apart. The member last_ is itself a Texture and goes after dead_.
        Texture::RemoveObserver(this);
        for (auto& [id, e] : textures_) SDL_DestroyTexture(e.texture);
        if (target_) SDL_DestroyTexture(target_);
    }

    const char* name() const override { return "sdl"; }

    void BeginFrame(const FrameSetup& frame) override {
        DropDeadTextures();
        frame_ = frame;
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        // A frame of 288 x 512 for an output of 576 x 1024 is drawn into a target of that size and
        // doubled in EndFrame. With equal sizes the batches go straight to the window.
        useTarget_ = frame.width != ow || frame.height != oh;
        // The target is kept from frame to frame and made anew when the size changes, or when the
        // last attempt failed and left it null.
        if (useTarget_ && (!target_ || targetW_ != frame.width || targetH_ != frame.height)) {
            if (target_) SDL_DestroyTexture(target_);
            target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                        frame.width, frame.height);
            targetW_ = frame.width;
            targetH_ = frame.height;
            if (!target_) {
                Log::Warning("render scale: no target texture ({}); drawing at full size",
                             SDL_GetError());
            }
        }
        if (!target_) useTarget_ = false;
        // Draw flips y with this height, so it must be that of the surface really drawn to, also
        // after falling back to the window.
        height_ = useTarget_ ? frame.height : oh;
        SDL_SetRenderTarget(renderer_, useTarget_ ? target_ : nullptr);
        SDL_RenderSetClipRect(renderer_, nullptr);
        const Color32 c = Color32::From(frame.clearColor);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
        // Untextured geometry takes the renderer's draw blend mode: it must
        // blend like textured batches do, or a transparent panel would punch
        // a hole through everything drawn before it.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        drawn_ = true;
    }

    void SetMasks(std::span<const MaskShape> masks) override {
        clipper_.SetMasks(masks);
        stats_.masks += static_cast<std::int64_t>(masks.size());
    }

    void Draw(const DrawBatch& batch) override {
        // Counted before any masking, so a batch that its mask hides completely is in the
        // statistics too.
        Count(batch);
        std::span<const DrawVertex> vertices = batch.vertices;
        std::span<const int> indices = batch.indices;
        if (batch.mask.mode != MaskInteraction::None) {
            // Masks are applied to the geometry itself: the clipper writes the remaining triangles
            // into the two buffers, and the batch is left as it was.
            clipper_.Clip(batch, clippedVertices_, clippedIndices_);
            vertices = clippedVertices_;
            indices = clippedIndices_;
        }
        // Nothing is left when the mask cuts everything away.
        if (indices.empty()) return;
        const float h = static_cast<float>(height_);
        sdlVertices_.resize(vertices.size());
        // With a height of 1024, a vertex at y 100 goes to row 924, and a v of 0.25 becomes 0.75.
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const DrawVertex& v = vertices[i];
            // SDL counts rows from the top, and our textures go up flipped.
            sdlVertices_[i] = {{v.position.x, h - v.position.y},
                               {v.color.r, v.color.g, v.color.b, v.color.a},
                               {v.uv.x, 1.0f - v.uv.y}};
        }
        if (batch.clipped) {
            // SDL wants the top edge, which is yMax here: a rectangle from y 100 to 150 on a
            // height of 1024 starts at row 874.
            const SDL_Rect r{batch.clipRect.x, height_ - batch.clipRect.yMax(),
                             batch.clipRect.width, batch.clipRect.height};
            SDL_RenderSetClipRect(renderer_, &r);
        } else {
            // The clip rectangle stays set in the renderer, so one left by an earlier batch has to
            // be removed.
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_Texture* t = batch.texture ? Upload(*batch.texture) : nullptr;
        if (SDL_RenderGeometry(renderer_, t, sdlVertices_.data(),
                               static_cast<int>(sdlVertices_.size()), indices.data(),
                               static_cast<int>(indices.size())) != 0 &&
            !warnedGeometry_) {
            // Reported once per device; a failure that comes back with each batch would flood the
            // log.
            warnedGeometry_ = true;
            Log::Warning("SDL_RenderGeometry failed: {}", SDL_GetError());
        }
    }

    void EndFrame() override {
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (useTarget_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
        }
        // Reads after the target has been copied to the window and before Present, since SDL does
        // not promise the contents of the back buffer after presenting.
        if (keep_) {
            int w = 1, hh = 1;
            SDL_GetRendererOutputSize(renderer_, &w, &hh);
            last_.Resize(w, hh);
            staging_.resize(static_cast<std::size_t>(w) * hh);
            if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, staging_.data(),
                                     w * 4) == 0) {
                for (int y = 0; y < hh; ++y) {
                    // Turns the image over: for 1024 rows, row 0 of last_ is taken from SDL's row
                    // 1023.
                    std::copy_n(staging_.data() + static_cast<std::size_t>(hh - 1 - y) * w, w,
                                last_.row(y));
                }
                haveLast_ = true;
            }
        }
        ++stats_.frames;
    }

    bool ReadPixels(Texture& out) override {
        // False until a frame has ended with keeping switched on and was read successfully.
        if (!haveLast_) return false;
        out.Resize(last_.width(), last_.height());
        out.SetPixels32(last_.GetPixels32());
        out.Apply();
        return true;
    }

    // Takes a lock and notes the id, no more. That way a texture may die on another thread, while
    // the SDL calls wait for DropDeadTextures in BeginFrame.
    void OnTextureDestroyed(std::uint64_t id) override {
        std::lock_guard lock(deadMutex_);
        dead_.push_back(id);
    }

    bool TakeDrawn() { return std::exchange(drawn_, false); }
    void SetKeep(bool keep) { keep_ = keep; }

private:
    // The SDL copy of one engine texture, with the version, painted parts, size and filter it was
    // last given, so that Upload can tell what has changed.
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        std::uint32_t partsPainted = 0;
        int width = 0;
        int height = 0;
        FilterMode filter = FilterMode::Bilinear;
    };

    void DropDeadTextures() {
        std::vector<std::uint64_t> dead;
        {
            std::lock_guard lock(deadMutex_);
            // The list is swapped out under the lock and worked through after it, so a thread
            // destroying a texture does not wait for SDL.
            dead.swap(dead_);
        }
        for (std::uint64_t id : dead) {
            auto it = textures_.find(id);
            // A texture that was never drawn has no copy.
            if (it == textures_.end()) continue;
            SDL_DestroyTexture(it->second.texture);
            textures_.erase(it);
        }
    }

    // Returns the SDL copy of t, brought up to date first. A change of size makes a new copy, a
    // change of filter sets the scale mode, and new pixels are sent again in full. Null means that
    // SDL could not create the texture.
    SDL_Texture* Upload(const Texture& t) {
        Entry& e = textures_[t.id()];
        if (!e.texture || e.width != t.width() || e.height != t.height()) {
            if (e.texture) SDL_DestroyTexture(e.texture);
            e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
            if (!e.texture) {
                // Without this an entry with a null texture would stay in the map; now the next
                // draw starts afresh.
                textures_.erase(t.id());
                return nullptr;
            }
            e.width = t.width();
            e.height = t.height();
            e.version = 0;
            SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
            // Deliberately the filter that t does not have, so that the test below finds a
            // difference and sets the scale mode on the new texture. For Point this stores
            // Bilinear, and SDL then gets nearest.
            e.filter = t.filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;
        }
        if (e.filter != t.filterMode) {
            e.filter = t.filterMode;
            SDL_SetTextureScaleMode(e.texture, t.filterMode == FilterMode::Point
                                                   ? SDL_ScaleModeNearest
                                                   : SDL_ScaleModeLinear);
        }
        // A texture painted a part at a time goes up again as parts are
        // painted; the parts not painted yet go up transparent.
        if (e.version != t.version() || e.partsPainted != t.partsPainted()) {
            e.version = t.version();
            staging_.resize(static_cast<std::size_t>(t.width()) * t.height());
            {
                // Held while the count and the rows are read, so that partsPainted matches the
                // pixels copied. The block ends the hold before the slower upload.
                const auto painting = t.HoldPainting();
                e.partsPainted = t.partsPainted();
                for (int y = 0; y < t.height(); ++y) {
                    // The last row goes up first, which is why Draw sends 1 - v.
                    std::copy_n(t.PaintedRow(t.height() - 1 - y), t.width(),
                                staging_.data() + static_cast<std::size_t>(y) * t.width());
                }
            }
            SDL_UpdateTexture(e.texture, nullptr, staging_.data(), t.width() * 4);
        }
        return e.texture;
    }

    SDL_Renderer* renderer_;
    FrameSetup frame_;
    SDL_Texture* target_ = nullptr;
    int targetW_ = 0;
    int targetH_ = 0;
    bool useTarget_ = false;
    int height_ = 1;
    bool drawn_ = false;
    bool keep_ = false;
    bool haveLast_ = false;
    bool warnedGeometry_ = false;
    Texture last_{1, 1};
    MaskClipper clipper_;
    // These buffers, like sdlVertices_ and staging_, are refilled at each use and are members to
    // keep their memory between batches. Upload and EndFrame share staging_, so its contents last
    // no longer than the call.
    std::vector<DrawVertex> clippedVertices_;
    std::vector<int> clippedIndices_;
    std::vector<SDL_Vertex> sdlVertices_;
    std::vector<Color32> staging_;
    std::unordered_map<std::uint64_t, Entry> textures_;
    std::mutex deadMutex_;
    std::vector<std::uint64_t> dead_;
};

std::unique_ptr<RenderDevice> CreateSdlRenderDevice(SDL_Renderer* renderer) {
    return std::make_unique<SdlRenderDevice>(renderer);
}
bool TakeFrameDrawn(RenderDevice& device) {
    // The cast is unchecked: device must come from CreateSdlRenderDevice. The same holds for
    // KeepLastFrame.
    return static_cast<SdlRenderDevice&>(device).TakeDrawn();
}
void KeepLastFrame(RenderDevice& device, bool keep) {
    static_cast<SdlRenderDevice&>(device).SetKeep(keep);
}

}  // namespace kiln::backend
