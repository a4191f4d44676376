/*
 * Fills a text once from the text table and, for a link, lays a second text of underscores over
 * it. LocalizedText finds its kiln::Text when it is created, and HyperlinkedText adds a click that
 * opens the address kept under its second key. The underline is built from Tick and not at
 * creation, so it measures the text after it was filled. It is built once per m_bNeedsRefresh:
 * code that changes the text later has to set that flag again.
 */
#include "game/menus/text_localized.h"

#include <cmath>

#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/text_hyper.h"
#include "kiln/core/game_object.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LocalizedText, kiln::Component) {
    KILN_FIELD(key);
}

KILN_REGISTER_COMPONENT(HyperlinkedText, LocalizedText) {
    KILN_FIELD(hyperlink_key);
    KILN_FIELD(m_bUnderlineText);
    KILN_FIELD(m_pUnderlineText);
}

void LocalizedText::OnCreated() {
    m_pTxtComponent = gameObject().GetComponent<kiln::Text>();
    kiln::Text* text = m_pTxtComponent.Get();
    // Without a text, a key or a GlobalDataManager the text keeps what it already shows, and
    // nothing here tries again later.
    if (text == nullptr || key.empty() || GlobalDataManager::Instance() == nullptr) return;
    text->SetText(GlobalTextsManager::TXT().GetString(key));
}

void HyperlinkedText::OnPointerClick(kiln::PointerEventData& /*data*/) {
    if (hyperlink_key.empty()) return;
    (void)OpenExternalLink(GlobalTextsManager::TXT().GetString(hyperlink_key));
}

void HyperlinkedText::Tick() {
    if (!m_bNeedsRefresh) return;
    BuildUnderline();
    m_bNeedsRefresh = false;
}

std::string HyperlinkedText::UnderscoreRuns(const std::vector<float>& lineWidths,
                                            float underscoreWidth) {
    std::string out;
    if (underscoreWidth <= 0.0f) return out;
    for (std::size_t i = 0; i < lineWidths.size(); ++i) {
        if (i > 0) out += ' ';
        // Line widths 100 and 45 with an underscore of 10 give 10 and 4.5, which rounds to the
        // even 4: ten underscores, a space, four underscores.
        const auto n = static_cast<long>(std::nearbyint(lineWidths[i] / underscoreWidth));
        out.append(static_cast<std::size_t>(std::max(0L, n)), '_');
    }
    return out;
}

void HyperlinkedText::BuildUnderline() {
    kiln::Text* text = m_pTxtComponent.Get();
    if (!m_bUnderlineText || text == nullptr) return;
    kiln::Text* underline = m_pUnderlineText.Get();
    // An underline made earlier or assigned through the registered field is reused; a new one is
    // created only while the handle is empty.
    if (underline == nullptr) {
        kiln::RectTransform* rt = kiln::RectTransform::Create("Underline", &transform());
        underline = rt->gameObject().AddComponent<kiln::Text>();
        m_pUnderlineText = underline;
    }
    const kiln::Rect r = text->rectTransform().rect();
    // A text without height is laid out as if it were 9999 high so that its lines are still found;
    // the underline gets the real height below.
    const kiln::Vec2 extents{r.width, r.height == 0.0f ? 9999.0f : r.height};
    kiln::TextGenerationSettings settings = text->GetGenerationSettings(extents);
    kiln::TextGenerator measure;
    measure.Populate(text->text, settings);
    const float underscore = measure.GetPreferredWidth("_", settings);
    std::vector<float> widths;
    const auto& lines = measure.lines();
    if (lines.size() <= 1) {
        widths.push_back(measure.GetPreferredWidth(text->text, settings));
    } else {
        // Each line's own width, measured with the same settings.
        const std::string& s = text->text;
        std::vector<std::size_t> starts;
        // Byte offsets of the lines' first characters.
        std::size_t cp = 0;
        std::size_t line = 0;
        for (std::size_t b = 0; b <= s.size(); ++b) {
            // startCharIdx counts code points, so a UTF-8 continuation byte must not advance cp.
            // Letting b reach s.size() also catches a line that starts after the last character,
            // as one after a closing line break does.
            if (b < s.size() && (s[b] & 0xC0) == 0x80) continue;
            while (line < lines.size() &&
                   static_cast<std::size_t>(lines[line].startCharIdx) == cp) {
                starts.push_back(b);
                ++line;
            }
            ++cp;
        }
        // The extra entry gives the last line its end. For "ab\ncd" with lines starting at 0 and
        // 3, starts is 0, 3, 5 and the measured parts are "ab", its line break trimmed, and "cd".
        starts.push_back(s.size());
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            std::string part = s.substr(starts[i], starts[i + 1] - starts[i]);
            while (!part.empty() && (part.back() == ' ' || part.back() == '\n')) part.pop_back();
            widths.push_back(measure.GetPreferredWidth(part, settings));
        }
    }
    underline->SetText(UnderscoreRuns(widths, underscore));
    underline->font = text->font;
    underline->SetFontSize(text->fontSize);
    underline->color = text->color;
    underline->alignment = text->alignment;
    underline->raycastTarget = false;
    underline->resizeTextForBestFit = text->resizeTextForBestFit;
    underline->resizeTextMaxSize = text->resizeTextMaxSize;
    underline->resizeTextMinSize = text->resizeTextMinSize;
    underline->supportRichText = false;
    kiln::RectTransform& urt = underline->rectTransform();
    urt.SetLocalScale({1.0f, 1.0f, 1.0f});
    urt.SetPosition(text->transform().position());
    urt.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Horizontal, r.width);
    urt.SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, r.height);
}

}  // namespace nomzo
