/*
 * Draws a mesh by handing the draw list a shared block of vertices already in target pixels.
 * Submit rejects what cannot be drawn or seen, then Keep refreshes the block if its inputs
 * changed, and only then is the block added to the list.
 */
#include "kiln/render/mesh_renderer.h"

#include <algorithm>

#include "kiln/core/game_object.h"
#include "kiln/core/transform.h"
#include "kiln/render/bit_equal.h"
#include "kiln/services/log.h"

namespace kiln {

KILN_REGISTER_COMPONENT(MeshRenderer, kiln::Renderer) {
    KILN_FIELD(mesh);
    KILN_FIELD(sharedMaterial);
}

// Once the copy exists, later changes to the shared material no longer reach this renderer.
// Passing null to SetMaterial drops the copy, and the next call here makes a fresh one.
Material* MeshRenderer::material() {
    if (!own_) own_ = sharedMaterial ? sharedMaterial->Clone() : Material::Create();
    return own_.get();
}

Rect MeshRenderer::bounds() const {
    const Affine2D m = transform().LocalToWorld();
    if (!mesh) return {m.tx, m.ty, 0, 0};
    return TransformRect(m, mesh->bounds());
}

void MeshRenderer::Submit(DrawList& list, const RenderContext& ctx) {
    if (!ctx.camera || !mesh) return;
    const Mesh& me = *mesh;
    if (!me.valid()) {
        // Remembers the mesh and version last warned about, so a broken mesh logs once rather than
        // on every submit, and again after it is changed.
        if (warnedMesh_ != &me || warnedVersion_ != me.version()) {
            warnedMesh_ = &me;
            warnedVersion_ = me.version();
            Log::Warning("MeshRenderer on '{}': mesh '{}' is not drawn: {}", gameObject().Path(),
                         me.name(), me.problem());
        }
        return;
    }
    if (me.triangles().empty()) return;
    const Affine2D m = ctx.worldToTarget * transform().LocalToWorld();
    const Rect b = TransformRect(m, me.bounds());
    if (!ctx.Visible(b.xMin(), b.yMin(), b.xMax(), b.yMax())) return;

    const Material* mat = activeMaterial();
    const Color tint = mat ? mat->color : Color::White();
    const Texture* texture = mat ? mat->mainTexture.get() : nullptr;
    Keep(mesh.shared(), m, tint);
    list.AddShared(texture, sortingOrder, kept_.geometry, maskInteraction);
}

// Rebuilds the block when the mesh, its version, the transform or the tint differs from the last
// build. Texture, sorting order and mask mode are not compared, since Submit passes them to the
// list each time and the block does not hold them.
void MeshRenderer::Keep(const std::shared_ptr<Mesh>& shared, const Affine2D& m, Color tint) {
    const Mesh& me = *shared;
    if (kept_.geometry && kept_.mesh == shared && kept_.version == me.version() &&
        BitEqual(kept_.toTarget, m) && BitEqual(kept_.tint, tint)) {
        return;
    }
    kept_.mesh = shared;
    kept_.version = me.version();
    kept_.toTarget = m;
    kept_.tint = tint;
    const auto& verts = me.vertices();
    const auto& uv = me.uv();
    const auto& colors = me.colors();
    const Color32 flat = Color32::From(tint);
    DrawGeometry& g = MutableGeometry(kept_.geometry);
    g.vertices.resize(verts.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        DrawVertex& v = g.vertices[i];
        v.position = m.TransformPoint(verts[i]).xy();
        // Vertex colours are multiplied by the tint before the conversion to Color32; without them
        // all vertices take the tint converted once.
        v.color = colors.empty() ? flat : Color32::From(colors[i] * tint);
        v.uv = uv.empty() ? Vec2{} : uv[i];
    }
    // A valid mesh names only its own vertices.
    g.indices.assign(me.triangles().begin(), me.triangles().end());
}

}  // namespace kiln
