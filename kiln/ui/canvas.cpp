/*
 * Updates the active canvases once a frame, and draws and hit-tests their trees through one shared
 * walk. A canvas joins UiSystem when activated and leaves it when deactivated or destroyed.
 * UiSystem hangs on two engine phases, one for pointer events and one for UpdateCanvases, which
 * sets scales and root rects, then runs layout, then builds meshes, each step relying on the one
 * before. Submit and Raycast both use Walker, so they agree on order, clipping and inherited
 * settings. What a tree holds is collected again only when GameObject::structureVersion() changes.
 */
#include "kiln/ui/canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "kiln/anim/animatable.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/render/camera.h"
#include "kiln/render/render_system.h"
#include "kiln/render/screen.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas_group.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_fitter.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/layout_rebuilder.h"
#include "kiln/ui/widget_types.h"

namespace kiln {

KILN_REGISTER_COMPONENT(Canvas, Component) {
    KILN_FIELD(renderMode);
    KILN_FIELD(overrideSorting);
    KILN_FIELD(sortingOrder);
    // Goes through the setter, so a value set by name gets the kMinScale floor too.
    KILN_PROPERTY(scaleFactor, scaleFactor, SetScaleFactor);
}

KILN_REGISTER_COMPONENT(CanvasScaler, Component) {
    KILN_FIELD(uiScaleMode);
    KILN_FIELD(scaleFactor);
    KILN_FIELD(referenceResolution);
    KILN_FIELD(screenMatchMode);
    KILN_FIELD(matchWidthOrHeight);
    KILN_FIELD(referencePixelsPerUnit);
    KILN_FIELD(maxAspect);
}

// Has no fields: the walk looks only at whether one is present and enabled.
KILN_REGISTER_COMPONENT(GraphicRaycaster, Component) {}

namespace {

// Floor for scale factors. UpdateRootRect divides the screen size by the factor, so zero must not
// reach it.
constexpr float kMinScale = 1e-4f;

// Returns the first active and enabled T in component order, or null. Types with a role in UiKinds
// are matched by role, others by dynamic_cast; the choice is made at compile time.
template <typename T>
T* ActiveComponent(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->IsActiveAndEnabled()) continue;
        if constexpr (UiKinds::kRoleOf<T> >= 0) {
            if (T* t = UiKinds::As<T>(c.get())) return t;
        } else if (auto* t = dynamic_cast<T*>(c.get())) {
            return t;
        }
    }
    return nullptr;
}

// What holds at an object of a canvas tree while it is walked in drawing order.
struct WalkState {
    Affine2D world;  // the object's local space to the canvas's world space
    int sortingOrder = 0;
    Canvas* canvas = nullptr;  // the nearest canvas
    bool takesTouches = false;
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    // While this is false, clip has no meaning and must not be read.
    bool clipped = false;
    Rect clip;  // world space, axis-aligned
};

// Rects that do not overlap give a zero size, not a negative one: x spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Visits the graphics of a root canvas's tree in drawing order:
// visit(Graphic&, const WalkState&, int depth).
template <typename Visit>
class Walker {
public:
    explicit Walker(Visit& visit) : visit_(visit) {}

    void Run(Canvas& root) {
        auto& rt = root.rectTransform();
        rt.Sync();
        WalkState s;
        const GameObject& object = root.gameObject();
        // Object() multiplies in the root's own matrix as well, so the walk starts in the space of
        // the root's parent, or at identity without one.
        s.world = object.parent() ? object.parent()->transform().LocalToWorld() : Affine2D{};
        s.sortingOrder = root.sortingOrder;
        s.canvas = &root;
        root_ = &root;
        Object(root.gameObject(), s);
    }

private:
    // The state is taken by value: what an object changes reaches its own graphics and its
    // children, but not its siblings.
    void Object(GameObject& object, WalkState s) {
        if (!object.activeInHierarchy()) return;
        // An object without a RectTransform ends the walk for its whole branch, even if objects
        // below it have one.
        if (!UiKinds::Is(object.transform(), UiKinds::kRectTransform)) return;
        auto* rt = static_cast<RectTransform*>(&object.transform());
        rt->Sync();
        s.world = s.world * rt->LocalMatrix();
        bool clips = false;
        bool hasGraphics = false;
        // This first pass only gathers settings; graphics are visited in a second one, once the
        // state is complete.
        for (const auto& c : object.components()) {
            Component* comp = c.get();
            if (!comp->IsActiveAndEnabled()) continue;
            const std::uint32_t kinds = UiKinds::Of(*comp);
            if (kinds & UiKinds::kGraphic) hasGraphics = true;
            if (!(kinds & (UiKinds::kCanvas | UiKinds::kCanvasGroup | UiKinds::kClipper))) continue;
            if (kinds & UiKinds::kCanvas) {
                auto* canvas = static_cast<Canvas*>(comp);
                // A canvas's own raycaster decides its touches; a nested
                // canvas without one keeps its parent's.
                const bool root = canvas == root_;
                // The root's order was set in Run() and counts whether or not it has
                // overrideSorting.
                if (!root && canvas->overrideSorting) s.sortingOrder = canvas->sortingOrder;
                s.canvas = canvas;
                bool hasRaycaster = false;
                bool raycasterOn = false;
                // A disabled raycaster still counts as present, so it turns touches off instead of
                // letting the parent's setting through. With several, one that is on is enough.
                for (const auto& r : object.components()) {
                    if (r->Alive() && UiKinds::Is(*r, UiKinds::kRaycaster)) {
                        hasRaycaster = true;
                        raycasterOn = raycasterOn || r->IsActiveAndEnabled();
                    }
                }
                if (hasRaycaster || root) s.takesTouches = raycasterOn;
            } else if (kinds & UiKinds::kCanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(comp);
                // Nested groups multiply: 0.5 inside 0.5 shows at 0.25. A group that ignores its
                // parents starts afresh with its own values, and groups below it build on those.
                if (group->ignoreParentGroups) {
                    s.alpha = group->alpha;
                    s.blocksRaycasts = group->blocksRaycasts;
                } else {
                    s.alpha *= group->alpha;
                    s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
                }
            } else if (auto* clipper = UiKinds::As<IUiClipper>(comp)) {
                clips = clips || clipper->ClipsChildren();
            }
        }
        // The object's settings apply to its own graphics, whatever the
        // order of its components.
        if (hasGraphics) {
            for (const auto& c : object.components()) {
                if (!c->IsActiveAndEnabled() || !UiKinds::Is(*c, UiKinds::kGraphic)) continue;
                // The depth runs through the whole tree and is never reset, so within one tree a
                // higher number means drawn later.
                visit_(*static_cast<Graphic*>(c.get()), s, depth_++);
            }
        }
        // Done after the object's own graphics were visited, so a clipper cuts its children and
        // not itself. A clip inside another can only shrink the visible area.
        if (clips) {
            const Rect mine = TransformRect(s.world, rt->rect());
            s.clip = s.clipped ? Intersect(s.clip, mine) : mine;
            s.clipped = true;
        }
        // Children come after their parent's graphics, and later siblings after earlier ones, so
        // they are drawn on top at equal sorting order.
        for (int i = 0; i < object.childCount(); ++i) Object(*object.GetChild(i), s);
    }

    // Held by reference: the visitor must outlive the walker, as it does in Walk().
    Visit& visit_;
    const Canvas* root_ = nullptr;
    int depth_ = 0;
};

template <typename Visit>
void Walk(Canvas& root, Visit&& visit) {
    Walker<std::remove_reference_t<Visit>> walker(visit);
    walker.Run(root);
}

// Weak, so this static does not keep a system alive after the engine whose hooks own it has gone.
std::weak_ptr<UiSystem>& CurrentSystem() {
    static std::weak_ptr<UiSystem> current;
    return current;
}

}  // namespace

// Canvas --------------------------------------------------------------------------

Canvas::~Canvas() {
    // Uses current() and not For(), so destroying a canvas never creates a system. If deactivation
    // has already removed it, this finds nothing to erase.
    if (UiSystem* system = UiSystem::current()) system->Remove(this);
}

RectTransform& Canvas::rectTransform() const {
    return RequiredRectTransform(*this, "canvas", rect_);
}

Canvas* Canvas::parentCanvas() const {
    // Asked of every canvas at every frame (which are roots).
    if (parent_.fresh()) return parent_.value();
    // Starts at the parent object and passes over inactive or disabled canvases, so switching a
    // canvas off can make those under it roots.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (Canvas* c = ActiveComponent<Canvas>(*o)) return parent_.Keep(c);
    }
    // Null is stored as well: fresh(), not the value, tells whether the kept answer can be used.
    return parent_.Keep(nullptr);
}

bool Canvas::isRootCanvas() const {
    return parentCanvas() == nullptr;
}

Canvas* Canvas::rootCanvas() const {
    // Asked for every text at every frame's check; it moves only with the tree.
    if (root_.fresh()) return root_.value();
    // Ends at the canvas that has no parent, at the latest this one itself, so the result is not
    // null.
    const Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) c = p;
    return root_.Keep(const_cast<Canvas*>(c));
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root->scaleFactor_;
}

// Stores the factor on this canvas. On a nested canvas scaleFactor() still returns the root's.
void Canvas::SetScaleFactor(float factor) {
    scaleFactor_ = std::max(factor, kMinScale);
}

// Climbs to the first canvas that overrides sorting, or to the root, whose order counts either
// way. A nested canvas with order 5 and no override under a root with order 2 gives 2, as in the
// walk.
int Canvas::renderOrder() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return c->sortingOrder;
}

const Camera* Canvas::worldCamera() const {
    // The root's mode decides; a nested canvas's own renderMode is not looked at.
    return rootCanvas()->renderMode == CanvasRenderMode::WorldSpace ? Camera::main() : nullptr;
}

void Canvas::OnActivated() {
    // Leaving before both registrations keeps such a canvas out of the update and the drawing,
    // which need its RectTransform.
    if (!dynamic_cast<RectTransform*>(&transform())) {
        Log::Error("the canvas on '{}' has no RectTransform and draws nothing",
                   gameObject().Path());
        return;
    }
    UiSystem::For(Engine::Get()).Add(this);
    RegisterRenderable();
}

void Canvas::OnDeactivated() {
    if (UiSystem* system = UiSystem::current()) system->Remove(this);
    UnregisterRenderable();
}

// Each setter is called only when its value differs. For a 1080 by 1920 screen at scale 0.9375 the
// rect becomes 1152 by 2048 canvas units, which the local scale turns back into the screen's
// pixels.
void Canvas::UpdateRootRect(int screenWidth, int screenHeight, int columnWidth) {
    if (renderMode != CanvasRenderMode::ScreenSpace) return;
    RectTransform& rt = rectTransform();
    const float s = scaleFactor_;
    // std::clamp needs its lower bound not to exceed the upper, so screenWidth must not be
    // negative.
    const float w = static_cast<float>(std::clamp(columnWidth, 0, screenWidth));
    const float h = static_cast<float>(screenHeight);
    const float left = (static_cast<float>(screenWidth) - w) * 0.5f;
    if (rt.localScale() != Vec3{s, s, 1.0f}) rt.SetLocalScale({s, s, 1.0f});
    if (rt.anchorMin() != Vec2{} || rt.anchorMax() != Vec2{}) rt.SetAnchors({}, {});
    const Vec2 size{w / s, h / s};
    if (rt.sizeDelta() != size) rt.SetSizeDelta(size);
    const Vec2 pivot = rt.pivot();
    // With both anchors at zero the position counts from the bottom left. A 1000 pixel column on a
    // 2000 pixel screen has left = 500, so a pivot of 0.5 lands at x = 1000.
    const Vec2 at{left + w * pivot.x, h * pivot.y};
    if (rt.anchoredPosition() != at) rt.SetAnchoredPosition(at);
    if (rt.localRotation() != 0.0f) rt.SetLocalRotation(0.0f);
}

void Canvas::Submit(DrawList& list, const RenderContext& context) {
    if (!isRootCanvas()) return;  // drawn as part of its root's tree
    const bool world = renderMode == CanvasRenderMode::WorldSpace;
    if (world && !context.camera) return;
    const Affine2D toTarget = world ? context.worldToTarget : context.screenToTarget;
    const UiGreyTextureSource grey = GetUiGreyTextureSource();
    std::vector<Vec2>& positions = positions_;
    Walk(*this, [&](Graphic& g, const WalkState& s, int) {
        // Comes before mesh(), so drawing does not ask for the mesh of a fully faded graphic.
        if (s.alpha <= 0.0f) return;
        const UiMeshBuilder& mesh = g.mesh();
        if (mesh.indexCount() == 0) return;
        const Affine2D m = toTarget * s.world;
        const auto& vs = mesh.vertices();
        positions.resize(vs.size());
        // The bounds start inside out, so the first vertex sets all four.
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::size_t i = 0; i < vs.size(); ++i) {
            const Vec2 p = m.TransformPoint(vs[i].position).xy();
            positions[i] = p;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        if (!context.Visible(x0, y0, x1, y1)) return;
        IntRect clip;
        if (s.clipped) {
            const Rect c = TransformRect(toTarget, s.clip);
            // Edges are rounded, and the width is taken from the rounded edges, so clips that
            // share an edge leave no gap. Edges at 10.4 and 20.6 become 10 and 21, width 11, where
            // rounding the width itself would give 10.
            const int cx0 = static_cast<int>(std::lround(c.xMin()));
            const int cy0 = static_cast<int>(std::lround(c.yMin()));
            clip = {cx0, cy0, static_cast<int>(std::lround(c.xMax())) - cx0,
                    static_cast<int>(std::lround(c.yMax())) - cy0};
            // Drops graphics wholly outside the clip; merely touching its edge counts as outside.
            if (clip.empty() || static_cast<float>(clip.xMax()) <= x0 ||
                static_cast<float>(clip.x) >= x1 || static_cast<float>(clip.yMax()) <= y0 ||
                static_cast<float>(clip.y) >= y1) {
                return;
            }
        }
        const bool greyed = g.material == UiMaterial::Grey;
        const Texture* texture = g.mainTexture();
        // Without a grey source the texture stays as it is, and only the vertex colours below turn
        // grey.
        if (greyed && texture && grey) texture = grey(texture);
        const auto& is = mesh.indices();
        // Painted here, once a mesh, rather than looked for by the drawing
        // every frame.
        DrawList::Writer w = list.Add(texture, s.sortingOrder, static_cast<int>(vs.size()),
                                      static_cast<int>(is.size()), MaskInteraction::None,
                                      s.clipped ? &clip : nullptr, true);
        const bool fade = s.alpha < 1.0f;
        for (std::size_t i = 0; i < vs.size(); ++i) {
            // Grey is applied before the fade, and the fade changes only the vertex's alpha: 200
            // at a group alpha of 0.5 becomes 100.
            Color32 c = greyed ? GreyColor(vs[i].color) : vs[i].color;
            if (fade)
                c.a = static_cast<std::uint8_t>(
                    std::lround(static_cast<float>(c.a) * std::min(s.alpha, 1.0f)));
            w.vertices[i] = {positions[i], c, vs[i].uv};
        }
        std::copy(is.begin(), is.end(), w.indices);
        // Must follow the writes above, since it reads the finished vertices and indices. It looks
        // at the texture after the grey swap, so the one marked is the one drawn.
        if (texture && !texture->painted() && !g.TexelsPainted(*texture)) {
            PaintSampled(*texture, {w.vertices, vs.size()}, {w.indices, is.size()});
            g.MarkTexelsPainted(*texture);
        }
    });
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* system = UiSystem::current()) system->UpdateCanvases();
}

// CanvasScaler ---------------------------------------------------------------------

float CanvasScaler::ComputeScaleFactor(int screenWidth, int screenHeight) const {
    // In this mode neither the screen nor the reference resolution has any effect.
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, kMinScale);
    // Sizes are raised to at least 1, which keeps the ratios positive for the logarithms and the
    // divisors away from zero, even for a window of no size.
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    const float rw = std::max(referenceResolution.x, 1.0f);
    const float rh = std::max(referenceResolution.y, 1.0f);
    float s = 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // In log space, so that halving one side and doubling the other
            // at 0.5 gives 1.
            const float lw = std::log2(w / rw);
            const float lh = std::log2(h / rh);
            s = std::exp2(Lerp(lw, lh, Clamp01(matchWidthOrHeight)));
            break;
        }
        // For a 2304 by 2048 screen against 1152 by 2048 the ratios are 2 and 1. Expand takes 1
        // and gives a canvas of 2304 by 2048 units; Shrink takes 2 and gives 1152 by 1024.
        case ScreenMatchMode::Expand:
            s = std::min(w / rw, h / rh);
            break;
        case ScreenMatchMode::Shrink:
            s = std::max(w / rw, h / rh);
            break;
    }
    return std::max(s, kMinScale);
}

int CanvasScaler::ColumnWidth(int screenWidth, int screenHeight) const {
    // Written as a negation so that NaN also means the whole screen.
    if (!(maxAspect > 0.0f)) return screenWidth;
    const float widest = static_cast<float>(std::max(screenHeight, 0)) * maxAspect;
    if (static_cast<float>(screenWidth) <= widest) return screenWidth;
    // A 1920 by 1080 screen with maxAspect 0.5625 gives 607.5, rounded to 608 pixels. The floor of
    // 1 covers a screen of zero height.
    return std::max(static_cast<int>(std::lround(widest)), 1);
}

// UiSystem -------------------------------------------------------------------------

UiSystem* UiSystem::current() {
    std::shared_ptr<UiSystem> s = CurrentSystem().lock();
    // A system of an engine other than the current one counts as none, so callers must be ready
    // for null.
    if (!s || s->engine_ != Engine::Current()) return nullptr;
    return s.get();  // the engine's hooks keep it alive
}

UiSystem& UiSystem::For(Engine& engine) {
    std::shared_ptr<UiSystem> s = CurrentSystem().lock();
    // Asked for a different engine, this makes a new system and current() no longer finds the old
    // one.
    if (s && s->engine_ == &engine) return *s;
    s = std::make_shared<UiSystem>(engine);
    // The hooks own the system, so it goes with its engine and a later
    // engine gets a fresh one.
    engine.AddPhaseHook(FramePhase::PointerEvents, [s] { s->events_->Process(); });
    engine.AddPhaseHook(FramePhase::Layout, [s] { s->UpdateCanvases(); });
    // The two hooks hold copies of s by now, so the system lives on when this local pointer goes.
    CurrentSystem() = s;
    return *s;
}

UiSystem::UiSystem(Engine& engine)
    : engine_(&engine), events_(std::make_unique<EventSystem>(engine)) {}

// Defined here and not in the header because unique_ptr needs the complete EventSystem to delete
// it.
UiSystem::~UiSystem() = default;

void UiSystem::Add(Canvas* canvas) {
    // Adding a canvas twice changes nothing and keeps its number. One that was removed and comes
    // back gets a new, higher number, and so is hit before older roots of equal sorting order.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    canvas->activation_ = nextActivation_++;
    canvases_.push_back(canvas);
}

void UiSystem::Remove(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (c->isRootCanvas()) roots.push_back(c);
    }
    return roots;
}

void UiSystem::UpdateCanvases() {
    const int w = Screen::width();
    const int h = Screen::height();
    // Handles: a dimensions-changed listener may deactivate or destroy canvases.
    // The list's storage is kept from frame to frame (an update run from
    // inside this one starts a list of its own).
    std::vector<Handle<Canvas>> roots = std::move(rootsStorage_);
    roots.clear();
    for (Canvas* c : canvases_) {
        if (c->isRootCanvas()) roots.emplace_back(c);
    }
    // Checked again in each loop below, because work done for one root can switch off or destroy
    // another.
    auto live = [](const Handle<Canvas>& handle) -> Canvas* {
        Canvas* c = handle.Get();
        return c && c->IsActiveAndEnabled() ? c : nullptr;
    };
    // All roots get their scale and rect before any layout runs, since layout reads those sizes.
    for (const Handle<Canvas>& root : roots) {
        Canvas* c = live(root);
        if (!c) continue;
        int column = w;
        if (c->renderMode == CanvasRenderMode::ScreenSpace) {
            if (const CanvasScaler* scaler = TreeOf(*c).scaler) {
                // The scale is worked out from the column, not the screen: 608 of 1920 pixels
                // matched on width against 1152 gives about 0.53 instead of 1.67. It must be set
                // before UpdateRootRect, which divides by it.
                column = scaler->ColumnWidth(w, h);
                c->SetScaleFactor(scaler->ComputeScaleFactor(column, h));
            }
        }
        c->UpdateRootRect(w, h, column);
    }
    for (const Handle<Canvas>& root : roots) {
        if (Canvas* c = live(root)) TreeOf(*c).layout.Run();
    }
    LayoutRebuilder::ClearPending();
    for (const Handle<Canvas>& root : roots) {
        Canvas* c = live(root);
        if (!c) continue;
        const Tree& tree = TreeOf(*c);
        for (Graphic* g : tree.graphics) {
            // A mesh maker that switches things on or off would leave the
            // list behind; the rest are made when they are drawn.
            if (GameObject::structureVersion() != tree.version) break;
            g->mesh();
        }
    }
    // Forgets trees whose canvas is gone, disabled or no longer a root. Their root pointer is only
    // compared, never followed, as it may dangle.
    std::erase_if(trees_, [&roots, &live](const Tree& tree) {
        return std::none_of(roots.begin(), roots.end(),
                            [&](const Handle<Canvas>& r) { return live(r) == tree.root; });
    });
    roots.clear();
    // Hands the emptied vector back so that its capacity serves the next frame.
    rootsStorage_ = std::move(roots);
}

// Finds or makes the root's entry and refills it when the structure version has moved on. The
// reference holds only until trees_ next gains or loses an entry.
UiSystem::Tree& UiSystem::TreeOf(Canvas& root) {
    auto it = std::find_if(trees_.begin(), trees_.end(),
                           [&root](const Tree& t) { return t.root == &root; });
    if (it == trees_.end()) {
        it = trees_.emplace(trees_.end());
        it->root = &root;
    }
    Tree& tree = *it;
    const std::uint64_t version = GameObject::structureVersion();
    if (tree.version == version) return tree;
    // The version is the one read before collecting, so a change made during collection shows up
    // as a mismatch at the next call.
    tree.version = version;
    tree.scaler = ActiveComponent<CanvasScaler>(root.gameObject());
    tree.layout.Collect(root.rectTransform());
    tree.graphics.clear();
    Walk(root, [&tree](Graphic& g, const WalkState&, int) { tree.graphics.push_back(&g); });
    return tree;
}

void UiSystem::Raycast(Vec2 screenPosition, std::vector<RaycastResult>& results) const {
    results.clear();
    struct Hit {
        RaycastResult result;
        std::uint64_t activation;
    };
    std::vector<Hit> hits;
    for (Canvas* root : RootCanvases()) {
        const bool world = root->renderMode == CanvasRenderMode::WorldSpace;
        const Camera* camera = world ? Camera::main() : nullptr;
        // Without a main camera a world-space tree cannot be hit, just as Submit() draws none
        // without a camera.
        if (world && !camera) continue;
        const Vec3 point =
            camera ? camera->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f})
                   : Vec3{screenPosition.x, screenPosition.y, 0.0f};
        const std::uint64_t activation = root->activation_;
        Walk(*root, [&](Graphic& g, const WalkState& s, int depth) {
            // Group alpha is not tested here: a graphic faded to zero can still take touches
            // unless its group stops blocking raycasts.
            if (!g.raycastTarget || !s.takesTouches || !s.blocksRaycasts) return;
            if (s.clipped && !s.clip.Contains(point.xy())) return;
            const Affine2D& m = s.world;
            // A matrix flattened to no area, such as one with a zero scale on an axis, has no
            // inverse and cannot be hit.
            if (m.a * m.d - m.b * m.c == 0.0f) return;
            // Testing in the graphic's own space keeps the hit area exact when it is rotated or
            // scaled.
            const Vec2 local = m.Inverse().TransformPoint(point).xy();
            if (!g.rectTransform().rect().Contains(local) || !g.IsRaycastLocationValid(local))
                return;
            Hit h;
            h.result.gameObject = &g.gameObject();
            h.result.graphic = &g;
            h.result.canvas = s.canvas;
            h.result.sortingOrder = s.sortingOrder;
            h.result.depth = depth;
            h.result.screenPosition = screenPosition;
            h.result.worldPosition = {point.x, point.y, m.tz};
            h.activation = activation;
            hits.push_back(std::move(h));
        });
    }
    // Top first: the reverse of drawing order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        // Activation is compared before depth because depth starts from zero in each root's tree
        // and means nothing between two trees. With equal orders, the root activated last wins
        // even if its graphic has the lower depth.
        if (a.result.sortingOrder != b.result.sortingOrder)
            return a.result.sortingOrder > b.result.sortingOrder;
        if (a.activation != b.activation) return a.activation > b.activation;
        return a.result.depth > b.result.depth;
    });
    results.reserve(hits.size());
    for (Hit& h : hits) results.push_back(std::move(h.result));
}

// Registration ----------------------------------------------------------------------

namespace {

void RegisterUiAnimatables() {
    using P = AnimatableProperties;
    auto color = [](const char* name, float Color::*member) {
        P::AddFloat<Graphic>(
            "Graphic", std::string("color.") + name,
            [member](const Graphic& g) { return g.color.*member; },
            [member](Graphic& g, float v) { g.color.*member = v; });
    };
    color("r", &Color::r);
    color("g", &Color::g);
    color("b", &Color::b);
    color("a", &Color::a);
    P::AddFloat<CanvasGroup>(
        "CanvasGroup", "alpha", [](const CanvasGroup& g) { return g.alpha; },
        [](CanvasGroup& g, float v) { g.alpha = v; });
    auto vec2 = [](const char* name, Vec2 (RectTransform::*get)() const,
                   void (RectTransform::*set)(Vec2)) {
        // The registered callbacks copy get, set and member, because they outlive these lambdas
        // and their locals.
        auto axis = [&](const char* a, float Vec2::*member) {
            P::AddFloat<RectTransform>(
                "RectTransform", std::string(name) + "." + a,
                [get, member](const RectTransform& r) { return (r.*get)().*member; },
                [get, set, member](RectTransform& r, float v) {
                    // Reads the whole vector and replaces one axis, so animating x leaves y as it
                    // is, and the change still goes through the setter.
                    Vec2 value = (r.*get)();
                    value.*member = v;
                    (r.*set)(value);
                });
        };
        axis("x", &Vec2::x);
        axis("y", &Vec2::y);
    };
    vec2("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    vec2("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
    vec2("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
}

}  // namespace

void RegisterUiTypes() {
    RegisterComponents<RectTransform, Canvas, CanvasScaler, GraphicRaycaster, CanvasGroup, Graphic,
                       LayoutElement, HorizontalLayoutGroup, VerticalLayoutGroup, GridLayoutGroup,
                       ContentSizeFitter>();
    RegisterUiAnimatables();
    RegisterUiWidgetTypes();
}

}  // namespace kiln
