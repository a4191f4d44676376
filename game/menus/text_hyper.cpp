/*
 * Shows raw text without its anchor markup and makes the labels coloured, underlined and tappable.
 * FormatOutputText strips fixedString and records each label as a range of vertices in
 * m_hyperlinksData; ModifyQuads later uses those ranges to recolour the characters and measure one
 * box per line. The next Tick turns the boxes into underline images, and OnPointerDown tests
 * presses against the same boxes. The ranges hold only while each code point of the shown text has
 * one quad of four vertices.
 */
#include "game/menus/text_hyper.h"

#include <algorithm>
#include <cmath>

#include "game/menus/text_utf8.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/platform/web_address.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(UnderlineHelper, kiln::Component) {}

KILN_REGISTER_COMPONENT(HyperText, kiln::Text) {
    KILN_FIELD(hyperlinkColor);
    KILN_FIELD(underlineThickness);
    KILN_FIELD(underlineOffset);
}

namespace {

constexpr std::string_view kOpen = "<a href=\"";
constexpr std::string_view kClose = "</a>";

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The link that starts at `at` (which holds "<a href=\""), if one does.
bool MatchAt(std::string_view raw, std::size_t at, LinkMatch& out) {
    std::size_t i = at + kOpen.size();
    const std::size_t targetBegin = i;
    while (i < raw.size() && raw[i] != '>' && !IsSpace(raw[i])) ++i;
    // The run must end at '>' with the closing quote just before it, and
    // leave at least one character for the target.
    if (i >= raw.size() || raw[i] != '>' || i < targetBegin + 2 || raw[i - 1] != '"') return false;
    const std::size_t labelBegin = i + 1;
    const std::size_t close = raw.find(kClose, labelBegin);
    // An anchor that is never closed is no link and stays in the text as written.
    if (close == std::string_view::npos) return false;
    out.begin = at;
    out.end = close + kClose.size();
    // Leaves out the closing quote at i - 1. In <a href="x">Go</a> the target begins at 9 and '>'
    // is at 11, so one character is taken; the label is bytes 12 and 13, and end is 18.
    out.target = std::string(raw.substr(targetBegin, i - 1 - targetBegin));
    out.label = std::string(raw.substr(labelBegin, close - labelBegin));
    return true;
}

}  // namespace

std::vector<LinkMatch> ScanLinks(std::string_view raw) {
    std::vector<LinkMatch> links;
    std::size_t from = 0;
    while (from < raw.size()) {
        const std::size_t at = raw.find(kOpen, from);
        if (at == std::string_view::npos) break;
        LinkMatch m;
        if (MatchAt(raw, at, m)) {
            from = m.end;
            links.push_back(std::move(m));
        } else {
            // Moves on by one byte only, so a well-formed anchor inside the rejected stretch is
            // still found.
            from = at + 1;
        }
    }
    return links;
}

bool OpenExternalLink(std::string_view target) {
    const kiln::Expected<void> opened = kiln::OpenWebAddress(target);
    if (!opened) {
        kiln::Log::Warning("menus: link not opened: {}", opened.error().Describe());
        return false;
    }
    return true;
}

// HrefClickEvent -----------------------------------------------------------------

int HyperText::HrefClickEvent::AddListener(Listener l) {
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // listener.
    listeners_.emplace_back(nextId_, std::move(l));
    return nextId_++;
}

void HyperText::HrefClickEvent::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void HyperText::HrefClickEvent::Invoke(const std::string& target) const {
    // Iterates over a copy so that a listener may add or remove listeners during the call; such
    // changes take effect from the next Invoke.
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy) {
        if (fn) fn(target);
    }
}

// HyperText ------------------------------------------------------------------------

void HyperText::OnCreated() {
    kiln::Text::OnCreated();
    supportRichText = false;
}

void HyperText::OnFirstTick() {
    // Picks up marked underline children that already exist, so that the first ClearSprites
    // destroys them instead of leaving them beside the new ones.
    RefreshUnderlineList();
    AdoptFieldText();
    kiln::Text::OnFirstTick();
}

void HyperText::SetHyperText(std::string_view raw) {
    fixedString = std::string(raw);
    SetText(FormatOutputText());
    // Remembers the formatted result. Otherwise AdoptFieldText would take it for new raw text, and
    // formatting it again would empty the link list.
    previousText = text;
}

void HyperText::AdoptFieldText() {
    if (text == previousText) return;
    fixedString = text;
    SetText(FormatOutputText());
    previousText = text;
}

std::string HyperText::FormatOutputText() {
    m_hyperlinksData.clear();
    std::string out;
    out.reserve(fixedString.size());
    int chars = 0;
    std::size_t from = 0;
    for (LinkMatch& m : ScanLinks(fixedString)) {
        const std::string_view before = std::string_view(fixedString).substr(from, m.begin - from);
        out += before;
        chars += CodePointCount(before);
        HyperlinkData link;
        // Counted in code points, not bytes, to match the quads. For "Hi " followed by the label
        // "you", startIndex is 12 and endIndex 23, which covers quads 3 to 5. An empty label gives
        // an end below its start and so no box.
        link.startIndex = 4 * chars;
        chars += CodePointCount(m.label);
        link.endIndex = 4 * chars - 1;
        link.name = std::move(m.target);
        m_hyperlinksData.push_back(std::move(link));
        out += m.label;
        from = m.end;
    }
    out += std::string_view(fixedString).substr(from);
    return out;
}

bool HyperText::DetectChanges() {
    supportRichText = false;
    // Must come before the base check, so that the base compares formatted text and not raw
    // anchors.
    AdoptFieldText();
    return kiln::Text::DetectChanges();
}

void HyperText::ModifyQuads(std::vector<kiln::TextQuad>& quads) {
    const int vertexCount = 4 * static_cast<int>(quads.size());
    const kiln::Color32 linkColor = kiln::Color32::From(hyperlinkColor);
    for (HyperlinkData& link : m_hyperlinksData) {
        // Old boxes go first, so a label that no longer has quads cannot be tapped where it used
        // to be.
        link.boxes.clear();
        if (link.startIndex >= vertexCount) continue;
        bool open = false;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        auto store = [&] {
            if (open && std::hypot(x1 - x0, y1 - y0) > 0.01f) {
                link.boxes.push_back({x0, y0, x1 - x0, y1 - y0});
            }
        };
        for (int v = link.startIndex; v < link.endIndex && v < vertexCount; v += 4) {
            kiln::TextQuad& q = quads[static_cast<std::size_t>(v / 4)];
            float qx0 = q.v[0].position.x, qy0 = q.v[0].position.y;
            float qx1 = qx0, qy1 = qy0;
            bool below = true;
            for (kiln::DrawVertex& vert : q.v) {
                qx0 = std::min(qx0, vert.position.x);
                qx1 = std::max(qx1, vert.position.x);
                qy0 = std::min(qy0, vert.position.y);
                qy1 = std::max(qy1, vert.position.y);
                // A quad starts a new line only if all its corners lie under the open box's lower
                // edge. With y0 = 10, a quad whose top is at 8 opens a new box, while one whose
                // top is at 12 widens the current one.
                if (open && vert.position.y >= y0) below = false;
                const std::uint8_t a = vert.color.a;
                vert.color = linkColor;
                // Multiplies the character's own alpha by the link's, so faded text keeps faded
                // links: 128 and 128 give 64.
                vert.color.a = static_cast<std::uint8_t>(a * linkColor.a / 255);
            }
            // An open box without extent is replaced, not widened, so it cannot stretch the line's
            // box to its own position.
            const bool empty = !open || std::hypot(x1 - x0, y1 - y0) <= 0.01f;
            if (empty || below) {
                if (!empty) store();
                x0 = qx0, y0 = qy0, x1 = qx1, y1 = qy1;
                open = true;
            } else {
                x0 = std::min(x0, qx0), y0 = std::min(y0, qy0);
                x1 = std::max(x1, qx1), y1 = std::max(y1, qy1);
            }
        }
        // The last line has no following line to trigger its store.
        store();
    }
    // Set even when there are no links, so that underlines of the previous text are removed.
    boxesDirty_ = true;
}

void HyperText::Tick() {
    if (!boxesDirty_) return;
    // Reset before the work, so that a request raised during CreateBoxes would survive to the next
    // frame.
    boxesDirty_ = false;
    CreateBoxes();
}

void HyperText::CreateBoxes() {
    ClearSprites();
    // Holds pointers into the links' boxes, so m_hyperlinksData must not change until this method
    // ends.
    std::vector<std::pair<const kiln::Rect*, kiln::RectTransform*>> made;
    for (const HyperlinkData& link : m_hyperlinksData) {
        for (const kiln::Rect& box : link.boxes) made.emplace_back(&box, AddBox(box));
    }
    std::size_t next = 0;
    for (const auto& [box, rt] : made) {
        // AddBox appends one image per entry to the list just cleared, so imageList and made run
        // in step.
        kiln::Image* image = imageList[next++].Get();
        if (image == nullptr) continue;
        image->color = hyperlinkColor;
        rt->SetPivot({0.5f, 1.0f});
        rt->SetOffsetMin({-box->width / 2.0f, -underlineThickness});
        rt->SetOffsetMax({box->width / 2.0f, 0.0f});
        const kiln::Vec2 centre{box->x + box->width / 2.0f, box->y + box->height / 2.0f};
        // With the pivot at the top centre, this places the underline's upper edge. A box from y =
        // 10 to 30 with an offset of 2 gives 20 - (2 + 10) = 8, which is 2 below the box.
        rt->SetLocalPosition({centre.x, centre.y - (underlineOffset + box->height / 2.0f), 0.0f});
    }
}

void HyperText::ClearSprites() {
    for (const kiln::Handle<kiln::Image>& image : imageList) {
        if (kiln::Image* i = image.Get()) kiln::Destroy(&i->gameObject());
    }
    imageList.clear();
}

kiln::RectTransform* HyperText::AddBox(kiln::Rect /*box*/) {
    kiln::RectTransform* rt = kiln::RectTransform::Create("hyperBox", &transform());
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    auto* image = rt->gameObject().AddComponent<kiln::Image>();
    // Keeps the underline from catching presses meant for the text.
    image->raycastTarget = false;
    rt->gameObject().AddComponent<UnderlineHelper>();
    imageList.emplace_back(image);
    return rt;
}

void HyperText::RefreshUnderlineList() {
    imageList.clear();
    for (int i = 0; i < gameObject().childCount(); ++i) {
        kiln::GameObject* child = gameObject().GetChild(i);
        // Other children must stay off the list, because ClearSprites destroys whatever is on it.
        if (child->GetComponent<UnderlineHelper>() == nullptr) continue;
        if (auto* image = child->GetComponent<kiln::Image>()) imageList.emplace_back(image);
    }
}

void HyperText::OnPointerDown(kiln::PointerEventData& data) {
    const kiln::Canvas* c = canvas();
    kiln::Vec2 local;
    if (!kiln::RectTransformUtility::ScreenPointToLocalPointInRectangle(
            rectTransform(), data.position, c ? c->worldCamera() : nullptr, local)) {
        return;
    }
    for (const HyperlinkData& link : m_hyperlinksData) {
        for (const kiln::Rect& box : link.boxes) {
            // Lower edges count and upper edges do not, so a point on the border between two
            // touching boxes belongs to one of them.
            if (box.xMin() <= local.x && local.x < box.xMax() && box.yMin() <= local.y &&
                local.y < box.yMax()) {
                // Copied because a listener may set new text, which clears m_hyperlinksData and
                // destroys link.name during the call. For the same reason the loops are left right
                // after Invoke.
                const std::string target = link.name;
                hyperlinkTapEvent.Invoke(target);
                return;
            }
        }
    }
}

}  // namespace nomzo
