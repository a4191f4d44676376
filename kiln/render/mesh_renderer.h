#pragma once
// Draws a mesh with a material at its object. The shared material may serve
// many renderers; material() makes this renderer its own copy on first use,
// so changing it changes this renderer alone.
#include <memory>

#include "kiln/data/asset.h"
#include "kiln/render/material.h"
#include "kiln/render/mesh.h"
#include "kiln/render/renderer.h"

namespace kiln {

class MeshRenderer final : public Renderer {
    KILN_COMPONENT(MeshRenderer);

public:
    AssetRef<Mesh> mesh;
    AssetRef<Material> sharedMaterial;

    // This renderer's own material, copied from the shared one (or a plain
    // white one) the first time it is asked for.
    Material* material();
    void SetMaterial(std::shared_ptr<Material> own) { own_ = std::move(own); }
    // The material drawn with: the renderer's own if it has one, else the shared.
    const Material* activeMaterial() const { return own_ ? own_.get() : sharedMaterial.get(); }

    Rect bounds() const override;
    void Submit(DrawList& list, const RenderContext& context) override;

private:
    std::shared_ptr<Material> own_;
    const Mesh* warnedMesh_ = nullptr;
    std::uint32_t warnedVersion_ = 0;
};

}  // namespace kiln
