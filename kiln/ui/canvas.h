#pragma once
// Canvases draw the UI under them into the one sorting space (draw_list.h).
//
//  - A root canvas is a Canvas with no active and enabled canvas above it.
//    In ScreenSpace mode its world space is screen pixels (y up, origin at the
//    bottom left): each frame its rect is set to the screen size divided by
//    the scale factor, its local scale to the scale factor and its pivot to
//    the screen point its pivot names, so children are laid out in canvas
//    units. A screen-space canvas is meant to be a root object. In WorldSpace
//    mode the canvas's rect transform is placed like any object, in world
//    units, and drawn through the main camera.
//  - Everything of a root canvas's tree is drawn at its sortingOrder, in
//    depth-first sibling order. A nested canvas with overrideSorting draws its
//    subtree at its own sortingOrder instead (it still takes its parent's
//    mode and scale); without it, it draws inline as part of its parent.
//    Equal sorting orders keep the order the root canvases were activated in.
//    Hits follow the same order reversed (see EventSystem::RaycastAll).
//  - Touches: a canvas takes them through a GraphicRaycaster on its object;
//    a nested canvas without one uses the nearest one above it, and a tree
//    without any takes no touches. Disabling the raycaster switches touches
//    off for its canvas.
//  - Updates: in the engine's Layout phase, every root canvas applies its
//    scaler, the layout pass settles (layout_rebuilder.h), and the meshes of
//    stale graphics are rebuilt, so end-of-frame routines see final rects.
//    Canvas::ForceUpdateCanvases() does the same at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/draw_list.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/rect_transform.h"

namespace kiln {

class Camera;
class Graphic;
class Engine;
class EventSystem;
struct RaycastResult;

enum class CanvasRenderMode : std::uint8_t { ScreenSpace, WorldSpace };

class Canvas : public Component, public Renderable {
    KILN_COMPONENT(Canvas);

public:
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    bool overrideSorting = false;
    int sortingOrder = 0;

    // Canvas units to screen pixels of a root screen-space canvas; a
    // CanvasScaler on the object sets it every frame. Nested canvases read
    // their root's.
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas above this one, or null.
    Canvas* parentCanvas() const;
    // The sorting order its subtree draws at (its own, or its parent's
    // when it does not override sorting).
    int renderOrder() const;
    // The camera of a world-space tree (the main camera), or null.
    const Camera* worldCamera() const;
    RectTransform& rectTransform() const;

    // Scalers, layout and meshes of every canvas now.
    static void ForceUpdateCanvases();

    void Submit(DrawList& list, const RenderContext& context) override;
    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class UiSystem;
    // Sets a root screen-space canvas's rect from the screen: the whole
    // screen, or a centred column of `columnWidth` pixels.
    void UpdateRootRect(int screenWidth, int screenHeight, int columnWidth);
    float scaleFactor_ = 1.0f;
    std::uint64_t activation_ = 0;  // the order root canvases draw and hit in
    mutable StructureKept<Canvas*> root_;
    mutable StructureKept<Canvas*> parent_;
    mutable StructureKept<RectTransform*> rect_;
    std::vector<Vec2> positions_;  // a graphic's vertices in target pixels, kept for reuse
};

// Fits the canvas units of a root screen-space canvas to the window.
//  - ConstantPixelSize: the scale factor is `scaleFactor`.
//  - ScaleWithScreenSize: from the screen and the reference resolution:
//      MatchWidthOrHeight  blends (in log space) between fitting the width
//                          (matchWidthOrHeight 0) and the height (1);
//      Expand              the smaller of the two fits (all of the reference
//                          rect shows);
//      Shrink              the larger one.
// The default, 1152 reference units across matched on width, makes the
// canvas 1152 units wide in any window.
class CanvasScaler : public Component {
    KILN_COMPONENT(CanvasScaler);

public:
    enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode : std::uint8_t { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{1152.0f, 2048.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0.0f;
    float referencePixelsPerUnit = 100.0f;
    // Width over height beyond which the canvas does not widen: a screen
    // wider than that gets a centred column of this aspect, so a portrait
    // layout keeps its shape in a landscape window. 0: always the whole
    // screen.
    float maxAspect = 0.0f;

    // The factor for a screen of this size.
    float ComputeScaleFactor(int screenWidth, int screenHeight) const;
    // The width in pixels the canvas takes on a screen of this size.
    int ColumnWidth(int screenWidth, int screenHeight) const;
};

// The touch receiver of a canvas (see above).
class GraphicRaycaster : public Component {
    KILN_COMPONENT(GraphicRaycaster);
};

// The UI of one engine: its canvases and its frame hooks (PointerEvents and
// Layout). Made on first use and owned by the engine's hooks.
class UiSystem {
public:
    static UiSystem* current();
    static UiSystem& For(Engine& engine);

    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Scalers, layout and meshes (the Layout phase).
    void UpdateCanvases();
    // Active and enabled canvases in activation order, and the root ones.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    std::vector<Canvas*> RootCanvases() const;
    // Every graphic under a screen point, top first (EventSystem::RaycastAll).
    void Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results) const;
    EventSystem& eventSystem() { return *events_; }

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);

private:
    // What the frame's pass acts on in one root canvas's tree, kept while
    // the tree holds the same elements (GameObject::structureVersion()), so a
    // frame in which nothing was switched on, off or moved walks no tree.
    struct Tree {
        const Canvas* root = nullptr;
        std::uint64_t version = GameObject::kNoStructureVersion;
        const CanvasScaler* scaler = nullptr;  // on the root's object
        LayoutRebuilder::Plan layout;
        std::vector<Graphic*> graphics;  // in drawing order
    };
    Tree& TreeOf(Canvas& root);

    Engine* engine_;
    std::vector<Canvas*> canvases_;
    std::uint64_t nextActivation_ = 1;
    std::unique_ptr<EventSystem> events_;
    std::vector<Tree> trees_;
    std::vector<Handle<Canvas>> rootsStorage_;
};

// Registers the component types and animatable properties of the files
// here (rect transform, canvas, scaler, raycaster, canvas group, graphic,
// layout); the widgets register theirs beside them.
void RegisterUiTypes();

}  // namespace kiln
