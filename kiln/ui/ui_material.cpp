#include "kiln/ui/ui_material.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "kiln/core/engine.h"

namespace kiln {

KILN_REGISTER_COMPONENT(UiGreyGroup, Component) {
    KILN_FIELD(grey);
}

namespace {

// Grey copies by original texture id, for the main thread (drawing). Ids are
// never reused, so a copy can never stand for another texture; copies not
// asked for in kUnusedFrames frames are dropped, which also takes those of
// destroyed textures. (A texture observer would free them sooner, but would
// tie the cache to the order in which statics are destroyed at exit.)
class GreyCache {
public:
    static constexpr std::int64_t kUnusedFrames = 120;

    static GreyCache& Get() {
        static GreyCache* cache = new GreyCache();  // never destroyed: textures outlive statics
        return *cache;
    }

    const Texture* Find(const Texture& original) {
        Engine* engine = Engine::Current();
        const std::int64_t frame = engine ? engine->time().frameCount : 0;
        // Frame counts start again with a new engine: then everything is old.
        if (frame - lastPrune_ >= kUnusedFrames || frame < lastPrune_) {
            lastPrune_ = frame;
            std::erase_if(entries_, [&](const auto& e) {
                return frame - e.second.lastUsed > kUnusedFrames || e.second.lastUsed > frame;
            });
        }
        Entry& e = entries_[original.id()];
        e.lastUsed = frame;
        if (!e.grey) e.grey = Texture::Create(original.width(), original.height());
        Texture& grey = *e.grey;
        // Refreshed in place, so a pointer handed out earlier this frame
        // stays valid.
        if (e.version != original.version() || grey.width() != original.width() ||
            grey.height() != original.height()) {
            e.version = original.version();
            if (grey.width() != original.width() || grey.height() != original.height()) {
                grey.Resize(original.width(), original.height());
            }
            grey.filterMode = original.filterMode;
            grey.wrapMode = original.wrapMode;
            const auto src = original.GetPixels32();
            auto dst = grey.pixels();
            for (std::size_t i = 0; i < src.size() && i < dst.size(); ++i)
                dst[i] = GreyColor(src[i]);
            grey.Apply();
        }
        return &grey;
    }

    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::shared_ptr<Texture> grey;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;
    std::int64_t lastPrune_ = 0;
};

}  // namespace

void SetUiMaterialInChildren(GameObject& root, UiMaterial material) {
    if (material == UiMaterial::Grey) InstallUiGreyTextures();
    for (Graphic* g : root.GetComponentsInChildren<Graphic>(true)) g->material = material;
}

void InstallUiGreyTextures() {
    if (!GetUiGreyTextureSource()) SetUiGreyTextureSource(&UiGreyTexture);
}

const Texture* UiGreyTexture(const Texture* original) {
    return original ? GreyCache::Get().Find(*original) : nullptr;
}

std::size_t UiGreyTextureCount() {
    return GreyCache::Get().size();
}

void UiGreyGroup::SetGrey(bool value) {
    grey = value;
    if (IsActiveAndEnabled()) LateTick();
}

void UiGreyGroup::OnActivated() {
    if (grey) LateTick();
}

void UiGreyGroup::OnDeactivated() {
    if (applied_) SetUiMaterialInChildren(gameObject(), UiMaterial::Default);
    applied_ = false;
}

void UiGreyGroup::LateTick() {
    // While grey, every frame, so that graphics added below turn grey too.
    if (grey) {
        SetUiMaterialInChildren(gameObject(), UiMaterial::Grey);
        applied_ = true;
    } else if (applied_) {
        SetUiMaterialInChildren(gameObject(), UiMaterial::Default);
        applied_ = false;
    }
}

}  // namespace kiln
