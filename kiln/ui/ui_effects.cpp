/*
 * Draws tinted, shifted copies of a graphic's mesh behind it. ModifyMesh notes the settings in
 * use, then AddCopy appends vertices and puts the copy's triangles first; ModifierChanged compares
 * those notes with the fields to tell when a rebuild is due.
 */
#include "kiln/ui/ui_effects.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Shadow, Component) {
    KILN_FIELD(effectColor);
    KILN_FIELD(effectDistance);
    KILN_FIELD(useGraphicAlpha);
}

KILN_REGISTER_COMPONENT(Outline, Shadow) {}

void Shadow::AddCopy(UiMeshBuilder& mesh, int count, int indexCount, Vec2 offset) {
    auto& vertices = mesh.vertices();
    auto& indices = mesh.indices();
    // Vertices are appended, so the graphic's own indices stay valid.
    const int base = static_cast<int>(vertices.size());
    const Color32 tint = Color32::From(effectColor);
    for (int i = 0; i < count; ++i) {
        UiVertex v = vertices[static_cast<std::size_t>(i)];
        v.position += offset;
        // Multiplies two alphas of 0 to 255, rounding to nearest: 255 and 128 give 128.
        const std::uint8_t alpha =
            useGraphicAlpha ? static_cast<std::uint8_t>((tint.a * v.color.a + 127) / 255) : tint.a;
        v.color = {tint.r, tint.g, tint.b, alpha};
        vertices.push_back(v);
    }
    // Behind the graphic: the copy's triangles go first. The original
    // triangles are always the last `indexCount` indices.
    std::vector<int> copy(indices.end() - indexCount, indices.end());
    // With four vertices, 0, 1, 2 become 4, 5, 6; an outline's second copy starts at 8.
    for (int& i : copy) i += base;
    indices.insert(indices.begin(), copy.begin(), copy.end());
}

void Shadow::Remember() {
    lastColor_ = effectColor;
    lastDistance_ = effectDistance;
    lastUseAlpha_ = useGraphicAlpha;
    applied_ = true;
}

bool Shadow::ModifierChanged() const {
    // True until the first ModifyMesh, when there is nothing to compare with.
    return !applied_ || lastColor_ != effectColor || lastDistance_ != effectDistance ||
           lastUseAlpha_ != useGraphicAlpha;
}

void Shadow::ModifyMesh(UiMeshBuilder& mesh) {
    Remember();
    AddCopy(mesh, mesh.vertexCount(), mesh.indexCount(), effectDistance);
}

void Outline::ModifyMesh(UiMeshBuilder& mesh) {
    Remember();
    // Counted before any copy is added, or later copies would include earlier ones.
    const int n = mesh.vertexCount();
    const int idx = mesh.indexCount();
    const Vec2 d = effectDistance;
    // All four behind the graphic, whose triangles stay last.
    for (const Vec2 offset : {Vec2{d.x, d.y}, Vec2{d.x, -d.y}, Vec2{-d.x, d.y}, Vec2{-d.x, -d.y}}) {
        AddCopy(mesh, n, idx, offset);
    }
}

}  // namespace kiln
