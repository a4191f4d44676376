/*
 * Caches each graphic's mesh and rebuilds it only when something it was built from has changed.
 * mesh() asks MeshStale(), which compares the colour, rect, subclass state and modifiers with
 * those of the last build; Rebuild() records them anew, fills the mesh through OnPopulateMesh and
 * then lets the modifiers rework it. Layout is marked separately, so a new colour costs a new mesh
 * but no new layout.
 */
#include "kiln/ui/graphic.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "kiln/core/game_object.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/canvas_kinds.h"
#include "kiln/ui/layout_rebuilder.h"

namespace kiln {

namespace {
UiGreyTextureSource g_greySource = nullptr;
}  // namespace

void SetUiGreyTextureSource(UiGreyTextureSource source) {
    g_greySource = source;
}
UiGreyTextureSource GetUiGreyTextureSource() {
    return g_greySource;
}

Color32 GreyColor(Color32 c) {
    // Rec. 601 luma, the usual weights for a desaturated look.
    const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    // Rounded to the nearest step, with alpha left alone: pure red (255, 0, 0) gives 76.245 and so
    // 76.
    const auto v = static_cast<std::uint8_t>(std::clamp(std::lround(y), 0L, 255L));
    return {v, v, v, c.a};
}

void UiMeshBuilder::AddQuad(const UiVertex (&corners)[4]) {
    // Taken before the corners go in, so the indices count from this quad's first vertex: in a
    // mesh that already has 4 vertices the triangles are (4, 5, 6) and (4, 6, 7).
    const int base = vertexCount();
    for (const UiVertex& v : corners) vertices_.push_back(v);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiMeshBuilder::AddRect(Rect r, Color32 color, Rect uv) {
    const UiVertex corners[4] = {
        {{r.xMin(), r.yMin()}, color, {uv.xMin(), uv.yMin()}},
        {{r.xMax(), r.yMin()}, color, {uv.xMax(), uv.yMin()}},
        {{r.xMax(), r.yMax()}, color, {uv.xMax(), uv.yMax()}},
        {{r.xMin(), r.yMax()}, color, {uv.xMin(), uv.yMax()}},
    };
    AddQuad(corners);
}

KILN_REGISTER_COMPONENT(Graphic, Component) {
    KILN_FIELD(color);
    KILN_FIELD(raycastTarget);
    KILN_FIELD(material);
}

Graphic::~Graphic() = default;

RectTransform& Graphic::rectTransform() const {
    // Asked several times a frame for every graphic (staleness, drawing).
    return RequiredRectTransform(*this, "graphic", rect_);
}

Canvas* Graphic::canvas() const {
    // Texts ask at every frame's check; the answer moves only with the tree.
    if (canvas_.fresh()) return canvas_.value();
    // The search starts at the object itself and passes over a disabled canvas to look further up.
    // A null result is kept as well.
    Canvas* found = nullptr;
    for (GameObject* o = &gameObject(); o && !found; o = o->parent()) {
        for (const auto& c : o->components()) {
            auto* canvas = UiKinds::As<Canvas>(c.get());
            if (canvas && canvas->IsActiveAndEnabled()) {
                found = canvas;
                break;
            }
        }
    }
    return canvas_.Keep(found);
}

void Graphic::SetLayoutDirty() {
    // A cast rather than rectTransform(), which throws without a RectTransform; here such an
    // object just has nothing to mark.
    if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

void Graphic::OnActivated() {
    SetAllDirty();
}
void Graphic::OnDeactivated() {
    // The mesh can stay as it is, since OnActivated marks it stale again.
    SetLayoutDirty();
}

void Graphic::OnPopulateMesh(UiMeshBuilder& mesh) {
    mesh.AddRect(rectTransform().rect(), Color32::From(color));
}

void Graphic::CollectModifiers(std::vector<IUiMeshModifier*>& out) const {
    out.clear();
    for (const auto& c : gameObject().components()) {
        if (!c->IsActiveAndEnabled() || !UiKinds::Is(*c, UiKinds::kMeshModifier)) continue;
        if (auto* m = UiKinds::As<IUiMeshModifier>(c.get())) out.push_back(m);
    }
}

bool Graphic::MeshStale() {
    if (verticesDirty_ || builtColor_ != color) return true;
    if (rectTransform().rect() != builtRect_) return true;
    if (DetectChanges()) {
        // Remembered until Rebuild(), so the next check returns early without asking
        // DetectChanges() again.
        verticesDirty_ = true;
        return true;
    }
    // Modifiers: the same ones, none of which changed. Which ones are on
    // can change only with the objects' structure version.
    const std::uint64_t version = GameObject::structureVersion();
    if (modifiersCheckedAt_ != version) {
        // This loop has to filter and order exactly as CollectModifiers does, or an unchanged set
        // would look different. It only compares the recorded addresses, so a modifier that has
        // gone is noticed here before the loop below would call into it.
        std::size_t n = 0;
        for (const auto& c : gameObject().components()) {
            if (!c->IsActiveAndEnabled() || !UiKinds::Is(*c, UiKinds::kMeshModifier)) continue;
            auto* m = UiKinds::As<IUiMeshModifier>(c.get());
            if (!m) continue;
            if (n >= builtModifiers_.size() || builtModifiers_[n] != m) return true;
            ++n;
        }
        if (n != builtModifiers_.size()) return true;
        modifiersCheckedAt_ = version;
    }
    for (const IUiMeshModifier* m : builtModifiers_) {
        if (m->ModifierChanged()) return true;
    }
    return false;
}

const UiMeshBuilder& Graphic::mesh() {
    if (MeshStale()) Rebuild();
    return mesh_;
}

void Graphic::Rebuild() {
    verticesDirty_ = false;
    paintedTexture_ = 0;
    builtColor_ = color;
    builtRect_ = rectTransform().rect();
    mesh_.Clear();
    OnPopulateMesh(mesh_);
    std::vector<IUiMeshModifier*> modifiers;
    CollectModifiers(modifiers);
    builtModifiers_.assign(modifiers.begin(), modifiers.end());
    modifiersCheckedAt_ = GameObject::structureVersion();
    for (IUiMeshModifier* m : modifiers) m->ModifyMesh(mesh_);
    // An index outside the mesh would draw another graphic's vertices.
    const int n = mesh_.vertexCount();
    auto& idx = mesh_.indices();
    // An incomplete last triangle is dropped: 7 indices become 6.
    if (idx.size() % 3 != 0) idx.resize(idx.size() - idx.size() % 3);
    for (int& i : idx) {
        if (i < 0 || i >= n) i = 0;
    }
    // Without vertices even index 0 is out of range, so no index may remain.
    if (n == 0) idx.clear();
}

}  // namespace kiln
