/*
 * Shows a list of name and value pairs as lines of a table. Lines are kept between calls: surplus
 * ones are destroyed, absent ones are copied from a title template or two alternating templates,
 * and then all of them get their texts.
 */
#include "game/screens/round/statistics_table.h"

#include "kiln/core/engine.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(StatisticsTable, kiln::Component) {
    KILN_FIELD(m_pTitleLine);
    KILN_FIELD(m_pLine1);
    KILN_FIELD(m_pLine2);
}

namespace {

// Gives null when the line has too few children, and the caller then skips that text.
kiln::Text* ChildText(kiln::GameObject& line, int index) {
    kiln::Transform* child =
        line.transform().childCount() > index ? line.transform().GetChild(index) : nullptr;
    return child ? child->gameObject().GetComponent<kiln::Text>() : nullptr;
}

// Searches from the start after each removal, so a token formed by the removal goes too: "$$X$X$"
// ends up empty. The token must not be empty, or the loop would not end.
void RemoveToken(std::string& text, std::string_view token) {
    for (auto at = text.find(token); at != std::string::npos; at = text.find(token)) {
        text.erase(at, token.size());
    }
}

}  // namespace

void StatisticsTable::Init(const std::vector<Details>& aDetails, bool bHasTitle,
                           kiln::Color pCustomTitleColor) {
    if (bHasTitle) {
        if (kiln::GameObject* title = m_pTitleLine.Get()) {
            if (auto* image = title->GetComponent<kiln::Image>()) {
                // Colours the template, so it has to happen before the other Init copies it.
                image->color = pCustomTitleColor;
                image->SetVerticesDirty();
            }
        }
    }
    Init(aDetails, bHasTitle);
}

void StatisticsTable::Init(const std::vector<Details>& aDetails, bool bHasTitle) {
    // Lines destroyed elsewhere are forgotten first.
    std::erase_if(m_pLines, [](const kiln::Handle<kiln::GameObject>& h) { return !h; });
    const std::size_t n = aDetails.size();
    while (m_pLines.size() > n) {
        kiln::DestroyImmediate(m_pLines.back().Get());
        m_pLines.pop_back();
    }
    while (m_pLines.size() < n) {
        const std::size_t p = m_pLines.size();
        kiln::GameObject* style = p == 0 && bHasTitle ? m_pTitleLine.Get()
                                  : p % 2 == 0        ? m_pLine1.Get()
                                                      : m_pLine2.Get();
        // The table then stays shorter than the list, and the remaining entries are not shown.
        if (style == nullptr) break;
        kiln::GameObject* line = kiln::Instantiate(style, &transform());
        if (line == nullptr) break;
        line->SetActive(true);
        m_pLines.emplace_back(line);
    }
    // Runs over the lines, which are never more than the entries here, so the index fits both.
    for (std::size_t i = 0; i < m_pLines.size(); ++i) {
        kiln::GameObject& line = *m_pLines[i].Get();
        const Details& d = aDetails[i];
        if (kiln::Text* name = ChildText(line, 0)) {
            std::string text = d.name;
            RemoveToken(text, "$X$");
            name->alignment =
                d.value.empty() ? kiln::TextAnchor::MiddleCenter : kiln::TextAnchor::MiddleLeft;
            name->SetText(text);
        }
        // An empty value is written too, which clears the old text of a reused line.
        if (kiln::Text* value = ChildText(line, 1)) value->SetText(d.value);
    }
}

}  // namespace nomzo
