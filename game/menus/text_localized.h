#pragma once
// A text filled once, at creation, from the text table by its key; and the
// whole-text link, which opens a web address kept in the text table under a
// second key and is underlined by a second text of underscores.
#include <string>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/text.h"

namespace nomzo {

class LocalizedText : public kiln::Component {
    KILN_COMPONENT(LocalizedText);

public:
    std::string key;
    kiln::Handle<kiln::Text> m_pTxtComponent;

    void OnCreated() override;
};

class HyperlinkedText : public LocalizedText, public kiln::IPointerClickHandler {
    KILN_COMPONENT(HyperlinkedText);

public:
    std::string hyperlink_key;
    bool m_bUnderlineText = true;
    kiln::Handle<kiln::Text> m_pUnderlineText;
    bool m_bNeedsRefresh = true;

    void OnCreated() override { LocalizedText::OnCreated(); }
    void Tick() override;
    // Opens the address only when it is an absolute https one.
    void OnPointerClick(kiln::PointerEventData& data) override;

    // The underline text for a text laid out in these lines: underscores as
    // wide as each line (width / underscore width, rounded half to even),
    // the runs of successive lines parted by one space so that the
    // underline text wraps the way the text does.
    static std::string UnderscoreRuns(const std::vector<float>& lineWidths, float underscoreWidth);

private:
    void BuildUnderline();
};

}  // namespace nomzo
