#pragma once
// Draws a mesh with a material at its object. The shared material may serve
// many renderers; material() makes this renderer its own copy on first use,
// so changing it changes this renderer alone.
#include <memory>
#include <vector>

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
    // The last drawn vertices in target pixels, and what they were made from:
    // a mesh that stays where it is (the maze) is not transformed again, and
    // the draw list shares the block rather than copying it.
    struct Kept {
        // Held, so that a new mesh never takes the address of the kept one.
        std::shared_ptr<const Mesh> mesh;
        std::uint32_t version = 0;
        Affine2D toTarget;
        Color tint;
        std::shared_ptr<DrawGeometry> geometry;
    };
    void Keep(const std::shared_ptr<Mesh>& mesh, const Affine2D& toTarget, Color tint);

    std::shared_ptr<Material> own_;
    Kept kept_;
    const Mesh* warnedMesh_ = nullptr;
    std::uint32_t warnedVersion_ = 0;
};

}  // namespace kiln
