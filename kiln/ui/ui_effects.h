#pragma once
// Mesh effects for the graphic on the same object: copies of its mesh in
// `effectColor`, drawn behind it. The component's enabled flag switches the
// effect; a disabled one leaves the mesh alone.
//
//  - Shadow: one copy moved by effectDistance (local units; x right, y up,
//    so the default falls to the lower right).
//  - Outline: four copies, moved by (+-x, +-y).
//
// With useGraphicAlpha the copies' alpha is the effect's times each vertex's
// own, so an outline fades with its text.
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/graphic.h"

namespace kiln {

class Shadow : public Component, public IUiMeshModifier {
    KILN_COMPONENT(Shadow);

public:
    Color effectColor{0.0f, 0.0f, 0.0f, 0.5f};
    Vec2 effectDistance{1.0f, -1.0f};
    bool useGraphicAlpha = true;

    void ModifyMesh(UiMeshBuilder& mesh) override;
    bool ModifierChanged() const override;

protected:
    // Appends a copy of the vertices [0, count) moved by `offset`, with the
    // last `indexCount` indices (the graphic's own triangles) as its
    // triangles, put first.
    void AddCopy(UiMeshBuilder& mesh, int count, int indexCount, Vec2 offset);
    void Remember();

private:
    Color lastColor_{};
    Vec2 lastDistance_{};
    bool lastUseAlpha_ = false;
    bool applied_ = false;
};

class Outline : public Shadow {
    KILN_COMPONENT(Outline);

public:
    void ModifyMesh(UiMeshBuilder& mesh) override;
};

}  // namespace kiln
