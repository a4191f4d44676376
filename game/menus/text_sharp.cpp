/*
 * Fits a text into its parent over several frames, and swaps a placeholder in a text for an image.
 * SharpText only raises flags in Init and OnActivated; the next Tick hides the text and starts the
 * Layout routine, which resets the old fit, waits, measures, applies the result of ComputeFit and
 * ends the hiding. ComputeFit is plain arithmetic apart from the line counter passed to it, so it
 * can be run without any objects. TextImage works at once: it finds the placeholder's quad, puts
 * the image there and only then rewrites the text.
 */
#include "game/menus/text_sharp.h"

#include <algorithm>
#include <cmath>

#include "game/menus/text_utf8.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/layout_group.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(SharpText, kiln::Component) {
    KILN_FIELD(m_pText);
    KILN_FIELD(m_eAlignment);
    KILN_FIELD(m_bCanOverrideDefaultMaxScale);
}

namespace {

float ColumnOf(kiln::TextAnchor a) {
    switch (a) {
        case kiln::TextAnchor::UpperLeft:
        case kiln::TextAnchor::MiddleLeft:
        case kiln::TextAnchor::LowerLeft:
            return 0.0f;
        case kiln::TextAnchor::UpperRight:
        case kiln::TextAnchor::MiddleRight:
        case kiln::TextAnchor::LowerRight:
            return 1.0f;
        default:
            return 0.5f;
    }
}

}  // namespace

// SharpText ---------------------------------------------------------------------------

SharpText::Fit SharpText::ComputeFit(float w, float h, float W, float H,
                                     const std::function<int(kiln::Vec2)>& linesIn,
                                     bool canOverride) {
    Fit fit;
    const float aspect = H / W;
    // Bounded: a text far wider than tall never needs more lines than this.
    constexpr int kMaxLines = 1000;
    // Broken into n lines, a text w wide and h high is about w / n wide and n * h high, an aspect
    // of n * n * h / w; the loop stops at the first n that reaches the parent's. For 800 x 40 in
    // 400 x 200 the goal is 0.5: three lines give 0.45 and four give 0.8, so it takes 4.
    while (fit.lines < kMaxLines && static_cast<float>(fit.lines * fit.lines) * h / w < aspect) {
        ++fit.lines;
    }
    const float lineHeight = h * 1.05f;
    fit.preferredHeight = static_cast<float>(fit.lines) * lineHeight;
    fit.preferredWidth = fit.preferredHeight / aspect;
    // Words rarely break into exactly the estimated lines, so the real layout is asked. The
    // doubled height leaves room to count lines beyond the estimate; without linesIn the estimate
    // stands.
    const int k = linesIn ? linesIn({fit.preferredWidth, 2.0f * fit.preferredHeight}) : fit.lines;
    // More lines than estimated enlarge the block both ways to keep the aspect, while fewer only
    // lower it, since that width is what gave the fewer lines. The example above starts at 336 x
    // 168; a count of 5 makes it 420 x 210 and a count of 3 makes it 336 x 126. A count of 0
    // changes nothing.
    if (k > fit.lines) {
        fit.preferredHeight = static_cast<float>(k) * lineHeight;
        fit.preferredWidth = fit.preferredHeight / aspect;
    } else if (k < fit.lines && k > 0) {
        fit.preferredHeight = static_cast<float>(k) * lineHeight;
    }
    float s = std::min(W / fit.preferredWidth, H / fit.preferredHeight);
    // For 336 x 126 in 400 x 200 the smaller ratio is about 1.19, which becomes 0.6, or 1 with
    // canOverride. A ratio below 0.6 is kept in both cases.
    if (s > MAX_SCALE && !canOverride) {
        s = MAX_SCALE;
    } else {
        s = std::min(s, 1.0f);
    }
    fit.scale = s;
    return fit;
}

void SharpText::OnCreated() {
    m_pRT = dynamic_cast<kiln::RectTransform*>(&transform());
    m_pLayout = gameObject().GetComponent<kiln::LayoutElement>();
    kiln::GameObject* parent = gameObject().parent();
    if (parent == nullptr) {
        kiln::Log::Error("ScalableTxt error ---- parent is null");
        // With these handles empty RefreshUI refuses to start, so a text without a parent never
        // reaches the fit.
        m_pRT.Reset();
        m_pLayout.Reset();
        return;
    }
    m_pParentRT = dynamic_cast<kiln::RectTransform*>(&parent->transform());
}

void SharpText::Init(const std::string& text, kiln::TextAnchor alignment,
                     bool canOverrideMaxScale) {
    kiln::Text* t = m_pText.Get();
    if (t == nullptr) {
        kiln::Log::Error("ScalableTxt error ---- no text component");
        return;
    }
    t->SetText(text);
    m_pTextColor = t->color;
    t->color = m_pTextColor;
    m_eAlignment = alignment;
    m_bCanOverrideDefaultMaxScale = canOverrideMaxScale;
    m_bNeedsRefresh = true;
    m_bHideText = true;
}

void SharpText::OnActivated() {
    ResetProperties();
    m_bNeedsRefresh = true;
    m_bHideText = true;
}

void SharpText::Tick() {
    if (m_bNeedsRefresh) {
        // Cleared before the call, so a RefreshUI that can't start logs once and not on every
        // tick; the text then stays hidden.
        m_bNeedsRefresh = false;
        RefreshUI();
    }
    if (m_bHideText) {
        if (kiln::Text* t = m_pText.Get()) {
            // Hiding goes through alpha and leaves the object active, so the layout can still
            // measure it. The other channels are read back on each tick, which keeps a colour set
            // while the text is hidden.
            kiln::Color c = t->color;
            c.a = 0.0f;
            t->color = c;
            m_pTextColor = {c.r, c.g, c.b, m_pTextColor.a};
        }
    }
}

void SharpText::RefreshUI() {
    if (!m_pParentRT || !m_pRT || !m_pText || !m_pLayout) {
        kiln::Log::Error("ScalableTxt error ---- can't refresh");
        return;
    }
    StartRoutine(Layout(), "sharp text layout");
}

kiln::Routine SharpText::Layout() {
    // The last fit's sizes and scale are taken back first, and two frame ends pass so that the
    // layout can work with the reset sizes before the rects are read.
    ResetProperties();
    co_await kiln::EndOfFrame();
    co_await kiln::EndOfFrame();
    ComputeSizeAndPosition();
    m_bHideText = false;
}

void SharpText::ResetProperties() {
    if (kiln::LayoutElement* layout = m_pLayout.Get()) {
        layout->SetPreferredWidth(-1.0f);
        layout->SetPreferredHeight(-1.0f);
    }
    if (kiln::Text* t = m_pText.Get()) t->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void SharpText::ComputeSizeAndPosition() {
    kiln::RectTransform* own = m_pRT.Get();
    kiln::RectTransform* parent = m_pParentRT.Get();
    kiln::Text* text = m_pText.Get();
    kiln::LayoutElement* layout = m_pLayout.Get();
    if (own == nullptr || parent == nullptr || text == nullptr || layout == nullptr) return;
    const kiln::Rect r = own->rect();
    const kiln::Rect p = parent->rect();
    // ComputeFit divides by these sizes, so an empty rect leaves the text and its layout element
    // as they are.
    if (r.width == 0.0f || r.height == 0.0f || p.width == 0.0f || p.height == 0.0f) return;
    kiln::TextGenerator generator;
    auto linesIn = [&](kiln::Vec2 extents) {
        generator.Populate(text->text, text->GetGenerationSettings(extents));
        return static_cast<int>(generator.lines().size());
    };
    const Fit fit =
        ComputeFit(r.width, r.height, p.width, p.height, linesIn, m_bCanOverrideDefaultMaxScale);
    layout->SetPreferredHeight(fit.preferredHeight);
    layout->SetPreferredWidth(fit.preferredWidth);
    // Alpha is set to 1 and not taken from m_pTextColor, because Init may have read the colour
    // while the text was hidden with alpha 0.
    text->color = {m_pTextColor.r, m_pTextColor.g, m_pTextColor.b, 1.0f};
    text->transform().SetLocalScale({fit.scale, fit.scale, 1.0f});
    if (auto* group = gameObject().GetComponent<kiln::LayoutGroup>()) {
        group->childAlignment = m_eAlignment;
    }
    text->alignment = m_eAlignment;
    // Scaling leaves the pivot in place, so a left-aligned text shrinks towards its left edge.
    // UpperRight, for example, gives pivot and anchors of (1, 0.5): the column moves them, the row
    // does not.
    const float x = ColumnOf(m_eAlignment);
    text->rectTransform().SetPivot({x, 0.5f});
    own->SetPivot({x, 0.5f});
    own->SetAnchors({x, 0.5f}, {x, 0.5f});
}

// TextImage ---------------------------------------------------------------------------

kiln::Vec3 TextImage::GetAverageCharacterPos(kiln::Text* text, int characterIndex,
                                             std::unique_ptr<kiln::TextGenerator>& generator) {
    if (text == nullptr || characterIndex < 0 || characterIndex >= CodePointCount(text->text)) {
        return {};
    }
    if (!generator) generator = std::make_unique<kiln::TextGenerator>();
    const kiln::Rect r = text->rectTransform().rect();
    const kiln::Vec2 extents{r.width, r.height == 0.0f ? 9999.0f : r.height};
    generator->Populate(text->text, text->GetGenerationSettings(extents));
    // One quad per character, line breaks included, so the character's own
    // index is its quad.
    const auto& quads = generator->quads();
    // The layout can hold fewer quads than the text has characters, so the index is checked a
    // second time.
    if (static_cast<std::size_t>(characterIndex) >= quads.size()) {
        kiln::Log::Warning("Out of text bound");
        return {};
    }
    const kiln::TextQuad& q = quads[static_cast<std::size_t>(characterIndex)];
    kiln::Vec2 sum{0.0f, 0.0f};
    for (const kiln::DrawVertex& v : q.v) sum = sum + v.position;
    return {sum.x / 4.0f, sum.y / 4.0f, 0.0f};
}

kiln::Image* TextImage::AddImageInText(kiln::Text* text, std::shared_ptr<kiln::Sprite> sprite,
                                       float imageScale) {
    if (text == nullptr || !sprite) return nullptr;
    kiln::Handle<kiln::Image> image;
    kiln::Image* placed = AddImageInText(text, std::move(sprite), imageScale, image);
    if (placed == nullptr && image) kiln::Destroy(&image->gameObject());
    return placed;
}

kiln::Image* TextImage::AddImageInText(kiln::Text* text, std::shared_ptr<kiln::Sprite> sprite,
                                       float imageScale, kiln::Handle<kiln::Image>& image) {
    if (text == nullptr || !sprite) return nullptr;
    const std::size_t at = text->text.find(PLACEHOLDER);
    if (at == std::string::npos) return nullptr;
    // The search gives a byte offset but quads go by code point: in "Got é $I$" the placeholder
    // starts at byte 7 and at character 6.
    const int c = CodePointCount(std::string_view(text->text).substr(0, at));
    std::unique_ptr<kiln::TextGenerator> generator;
    const kiln::Vec3 p = GetAverageCharacterPos(text, c, generator);
    // Zero is the failure value of GetAverageCharacterPos. Up to here nothing has been created or
    // changed, so a null result leaves the text and the caller's handle untouched.
    if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f) return nullptr;
    const kiln::Vec3 pos{p.x + static_cast<float>(text->fontSize / 2), p.y, p.z};
    if (pos.x == 0.0f && pos.y == 0.0f && pos.z == 0.0f) return nullptr;
    kiln::Image* img = image.Get();
    if (img == nullptr) {
        kiln::RectTransform* rt = kiln::RectTransform::Create("Image", &text->transform());
        img = rt->gameObject().AddComponent<kiln::Image>();
        image = img;
    } else if (img->gameObject().parent() != &text->gameObject()) {
        img->gameObject().SetParent(&text->gameObject(), false);
    }
    kiln::RectTransform& rt = img->rectTransform();
    rt.SetLocalPosition(pos);
    rt.SetLocalScale({imageScale, imageScale, imageScale});
    img->SetSprite(std::move(sprite));
    img->preserveAspect = true;
    img->raycastTarget = false;
    const auto size = static_cast<float>(text->fontSize);
    rt.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, size);
    rt.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, size);
    // Room for the image: as many no-break spaces as the placeholder is wide.
    const kiln::TextGenerationSettings settings = text->GetGenerationSettings({0.0f, 0.0f});
    kiln::TextGenerator measure;
    const float m = measure.GetPreferredWidth(PLACEHOLDER, settings);
    const float v = measure.GetPreferredWidth("\u00a0", settings);
    // Rounded up so that the gap is never narrower than the placeholder: a width of 31 with spaces
    // of 8 gives 4. If the space has no measurable width, one is used.
    const int spaces = v > 0.0f ? static_cast<int>(std::ceil(m / v)) : 1;
    std::string room;
    for (int i = 0; i < spaces; ++i) room += "\u00a0";
    std::string s = text->text;
    // Every placeholder is replaced, though the image stands at the first. This has to follow the
    // measuring above, which needs the placeholder in the text; a later call returns null unless
    // the text is set with a placeholder again.
    for (std::size_t i = s.find(PLACEHOLDER); i != std::string::npos;
         i = s.find(PLACEHOLDER, i + room.size())) {
        s.replace(i, PLACEHOLDER.size(), room);
    }
    text->SetText(s);
    return img;
}

}  // namespace nomzo
