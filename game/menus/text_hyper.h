#pragma once
// Texts with inline links. A link is written
//     <a href="TARGET">LABEL</a>
// (TARGET: one or more characters without '>', line breaks or white space;
// LABEL: anything up to the first "</a>"). The text is shown without the
// anchor markup, each label in the link colour and underlined, and a press
// on a label raises the tap event with its target.
//
// The text comes from outside (a server's consent page, say), so it is
// shown literally: rich-text tags in it are not interpreted, and the labels
// are coloured by their characters' quads instead of by colour tags.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/core/routine.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/texture.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// Marks the underline objects a HyperText makes, so it can find them again.
class UnderlineHelper : public kiln::Component {
    KILN_COMPONENT(UnderlineHelper);
};

// One link found by the scanner, in the raw text's bytes.
struct LinkMatch {
    std::size_t begin = 0;  // the '<' of "<a href="
    std::size_t end = 0;    // one past "</a>"
    std::string target;
    std::string label;
};
// The links of a raw text, in order; a hand-written scanner that runs in
// one pass over the text and never backtracks further than one anchor.
std::vector<LinkMatch> ScanLinks(std::string_view raw);

// Opens a link target in the browser when it is an absolute https address;
// anything else is logged and ignored. False when nothing was opened.
bool OpenExternalLink(std::string_view target);

class HyperText : public kiln::Text, public kiln::IPointerDownHandler {
    KILN_COMPONENT(HyperText);

public:
    struct HyperlinkData {
        int startIndex = 0;             // first vertex of the label's characters
        int endIndex = 0;               // last vertex
        std::string name;               // the target
        std::vector<kiln::Rect> boxes;  // one per line of the label, local units
    };
    // The tap event: its listeners get the link's target.
    class HrefClickEvent {
    public:
        using Listener = std::function<void(const std::string&)>;
        int AddListener(Listener l);
        void RemoveListener(int id);
        void Invoke(const std::string& target) const;

    private:
        std::vector<std::pair<int, Listener>> listeners_;
        int nextId_ = 1;
    };

    kiln::Color hyperlinkColor{0.0f, 0.0f, 1.0f, 1.0f};
    float underlineThickness = 2.0f;
    float underlineOffset = 2.0f;
    std::string previousText;
    std::vector<HyperlinkData> m_hyperlinksData;
    std::string fixedString;
    HrefClickEvent hyperlinkTapEvent;
    std::vector<kiln::Handle<kiln::Image>> imageList;

    // Sets the raw text (with anchors); the component then shows it formatted.
    void SetHyperText(std::string_view raw);
    // The raw text without the anchor markup; refreshes the link list.
    std::string FormatOutputText();
    void ResetHyperlinksData() { previousText = text; }
    void ClearSprites();
    kiln::RectTransform* AddBox(kiln::Rect box);
    void RefreshUnderlineList();

    void OnCreated() override;
    void OnFirstTick() override;
    void OnPointerDown(kiln::PointerEventData& data) override;
    // The underlines of the last geometry are made at the next frame.
    void Tick() override;

protected:
    bool DetectChanges() override;
    void ModifyQuads(std::vector<kiln::TextQuad>& quads) override;

private:
    void CreateBoxes();
    bool boxesDirty_ = false;
    // The raw text came in through the `text` field (a document, or code
    // that wrote the field): take it as the new raw text.
    void AdoptFieldText();
};

}  // namespace nomzo
