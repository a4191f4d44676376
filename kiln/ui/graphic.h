#pragma once
// The base of everything the UI draws (images, texts, ...). A graphic lives on
// an object with a RectTransform under a Canvas, and is drawn by that canvas:
//
//  - Order: the canvas walks its tree depth first in sibling order, so a later
//    sibling (and a child after its parent) is drawn on top, and is hit first.
//    A nested canvas with overrideSorting moves its subtree to its own
//    sortingOrder in the one sorting space (see canvas.h).
//  - Mesh: OnPopulateMesh fills a UiMeshBuilder in the graphic's local units
//    (the space of rectTransform().rect(), y up, origin at the pivot), with
//    the colour baked into the vertices. The canvas keeps the mesh and asks
//    for a new one only when it is stale: SetVerticesDirty() was called, the
//    rect, colour or mesh modifiers changed, or DetectChanges() says so. Then
//    every enabled IUiMeshModifier on the object reworks it, in component order.
//  - Drawing: vertices go through the element's world matrix and the canvas's
//    world-to-target matrix; alpha is multiplied by the canvas groups above;
//    the Grey material draws the colours (and, when a grey texture source is
//    installed, the texture) desaturated; IUiClipper components above clip it.
//  - Hits: a graphic is hit when raycastTarget is on, the point lies in its
//    rect and inside every clipper above it, IsRaycastLocationValid agrees,
//    no canvas group above has blocksRaycasts off, and its canvas takes touches.
//    Alpha does not matter: a fully transparent graphic is still hit.
#include <cstdint>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/texture.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

class Canvas;

struct UiVertex {
    Vec2 position;  // local units
    Color32 color;
    Vec2 uv;
};

// The mesh a graphic fills: vertices and triangles (three indices each, into
// the vertices).
class UiMeshBuilder {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    // The new vertex's index.
    int AddVertex(const UiVertex& v) {
        vertices_.push_back(v);
        return static_cast<int>(vertices_.size()) - 1;
    }
    int AddVertex(Vec2 position, Color32 color, Vec2 uv = {}) {
        return AddVertex({position, color, uv});
    }
    void AddTriangle(int a, int b, int c) { indices_.insert(indices_.end(), {a, b, c}); }
    // Four corners counter-clockwise from the bottom-left, as two triangles.
    void AddQuad(const UiVertex (&corners)[4]);
    // An axis-aligned rect with the uv rect spread over it.
    void AddRect(Rect rect, Color32 color, Rect uv = {0.0f, 0.0f, 1.0f, 1.0f});

    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int indexCount() const { return static_cast<int>(indices_.size()); }
    std::vector<UiVertex>& vertices() { return vertices_; }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    std::vector<int>& indices() { return indices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<int> indices_;
};

enum class UiMaterial : std::uint8_t { Default, Grey };

// Implemented by components that rework the mesh of the graphic on their
// object after OnPopulateMesh (shadows, outlines). Modifiers whose component
// is disabled are skipped.
class IUiMeshModifier {
public:
    virtual ~IUiMeshModifier() = default;
    virtual void ModifyMesh(UiMeshBuilder& mesh) = 0;
    // Whether its settings differ from those of its last ModifyMesh; asked
    // once per frame, so plain public fields can be edited freely.
    virtual bool ModifierChanged() const { return false; }
};

// Implemented by components that clip everything below their object (not
// the object's own graphics) to their rect (RectMask2D). Drawing is clipped to
// the whole target pixels the rect covers; hits are tested against the rect.
class IUiClipper {
public:
    virtual ~IUiClipper() = default;
    // Whether it clips now (an enabled, active clipper).
    virtual bool ClipsChildren() const = 0;
};

class Graphic : public Component, public IRectDimensionsListener {
    KILN_COMPONENT(Graphic);

public:
    ~Graphic() override;

    Color color = Color::White();
    bool raycastTarget = true;
    UiMaterial material = UiMaterial::Default;

    // The object's transform, which must be a RectTransform (give the object
    // one with UseTransform before adding components, or "type":
    // "RectTransform" in documents); throws std::logic_error otherwise.
    // Canvases skip objects without one.
    RectTransform& rectTransform() const;
    // The nearest active and enabled canvas at or above the object, or null.
    Canvas* canvas() const;

    // The texture the mesh samples; null draws the vertex colours alone.
    virtual const Texture* mainTexture() const { return nullptr; }

    // The mesh needs rebuilding before the next draw.
    void SetVerticesDirty() { verticesDirty_ = true; }
    // The sizes it reports to layout changed (see layout_element.h).
    void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }

    // Brings the mesh up to date and returns it (local units, colours baked,
    // before canvas-group alpha and the Grey material).
    const UiMeshBuilder& mesh();
    // Whether the point (local units) counts as a hit, given that it lies in
    // the rect; for shapes that are not their whole rect.
    virtual bool IsRaycastLocationValid(Vec2 localPoint) const {
        (void)localPoint;
        return true;
    }

    void OnRectTransformDimensionsChange() override { SetAllDirty(); }
    void OnActivated() override;
    void OnDeactivated() override;

    // Whether the cached mesh is stale; used by the canvas.
    bool MeshStale();
    // Whether the art the current mesh samples of `texture` was painted
    // (see Texture::CreatePainted): the canvas paints it once a mesh and
    // texture, and a rebuilt mesh forgets it.
    bool TexelsPainted(const Texture& texture) const {
        return paintedTexture_ == texture.id() && paintedWrap_ == texture.wrapMode;
    }
    void MarkTexelsPainted(const Texture& texture) {
        paintedTexture_ = texture.id();
        paintedWrap_ = texture.wrapMode;
    }

protected:
    // Fills the mesh in local units. The default is the rect in `color`.
    virtual void OnPopulateMesh(UiMeshBuilder& mesh);
    // Asked once per frame before drawing: true when something the mesh is
    // built from changed in a way the graphic noticed itself (a public field
    // edited since the last build, say).
    virtual bool DetectChanges() { return false; }

private:
    void Rebuild();
    void CollectModifiers(std::vector<IUiMeshModifier*>& out) const;

    UiMeshBuilder mesh_;
    bool verticesDirty_ = true;
    Color builtColor_{};
    Rect builtRect_{};
    std::vector<const IUiMeshModifier*> builtModifiers_;
    std::uint64_t paintedTexture_ = 0;  // an id; none is 0
    WrapMode paintedWrap_ = WrapMode::Clamp;
    // The structure version at which builtModifiers_ were last the ones on.
    std::uint64_t modifiersCheckedAt_ = GameObject::kNoStructureVersion;
    mutable StructureKept<Canvas*> canvas_;
    mutable StructureKept<RectTransform*> rect_;
};

// Installs how the Grey material finds the grey version of a texture; null
// (the default) greys the vertex colours only. The returned texture must live
// at least until the end of the frame.
using UiGreyTextureSource = const Texture* (*)(const Texture* original);
void SetUiGreyTextureSource(UiGreyTextureSource source);
UiGreyTextureSource GetUiGreyTextureSource();

// The colour drawn by the Grey material for a colour: its luminance.
Color32 GreyColor(Color32 c);

}  // namespace kiln
