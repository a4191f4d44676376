/*
 * Turns board data into what one row shows: Init on either component writes the texts and then
 * picks one of two colour sets, skipping widgets that are not bound. An entry also runs its name
 * through ComputeNameMaxWidth, which takes glyph widths from the font and lets ShortenName decide
 * the cut, with Utf8CharacterStarts keeping that cut between characters. A board element keeps the
 * board's key, so that a later tap can open the entries without the Leaderboard object.
 */
#include "game/screens/round/leaderboard_rows.h"

#include "game/progression/leaderboard_manager.h"
#include "kiln/render/font.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/text_generator.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(LeaderboardEntry, kiln::Component) {
    KILN_FIELD(m_pDefaultBkgColor);
    KILN_FIELD(m_pSelectedBkgColor);
    KILN_FIELD(m_pDefaultTxtsColor);
    KILN_FIELD(m_pSelectedTxtsColor);
    KILN_FIELD(m_pBkgImg);
    KILN_FIELD(m_pAvatarForEntriesAboveSelected);
    KILN_FIELD(m_pAvatarForEntriesBellowSelected);
    KILN_FIELD(m_pAvatarForSelectedEntry);
    KILN_FIELD(m_pRank);
    KILN_FIELD(m_pName);
    KILN_FIELD(m_pScore);
}
KILN_REGISTER_COMPONENT(LeaderboardElementUI, kiln::Component) {
    KILN_FIELD(m_pOngoingLdbBkgColor);
    KILN_FIELD(m_pOngoingLdbTxtColor);
    KILN_FIELD(m_pClosedLdbBkgColor);
    KILN_FIELD(m_pClosedLdbTxtColor);
    KILN_FIELD(m_pName);
    KILN_FIELD(m_pUserData);
    KILN_FIELD(m_pBkgImage);
    KILN_METHOD(OnButtonClick);
}

void RegisterLeaderboardRowsTypes() {
    kiln::RegisterComponents<LeaderboardEntry, LeaderboardElementUI>();
}

std::vector<std::size_t> Utf8CharacterStarts(const std::string& text) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    // The closing length lets a caller take character i as the bytes from starts[i] up to starts[i
    // + 1], the last one included. Empty text gives just {0}, so ShortenName's loop does not run.
    starts.push_back(text.size());
    return starts;
}

namespace {

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

void Tint(kiln::Text* text, kiln::Color color) {
    if (text == nullptr) return;
    text->color = color;
    text->SetAllDirty();
}

}  // namespace

void LeaderboardEntry::Init(std::int64_t nRank, const std::string& sName, std::int64_t sScore,
                            EType eSelected) {
    type_ = eSelected;
    const bool selected = eSelected == EType::SELECTED;
    if (kiln::Text* t = m_pRank.Get()) t->SetText(std::to_string(nRank));
    if (kiln::Text* t = m_pScore.Get()) t->SetText(std::to_string(sScore));
    if (kiln::Text* t = m_pName.Get()) {
        // The whole name has to be set first: ComputeNameMaxWidth reads it back from the widget. A
        // reused row is thus measured from its new name, not from an earlier cut.
        t->SetText(sName);
        ComputeNameMaxWidth();
    }
    if (kiln::Image* bg = m_pBkgImg.Get()) {
        bg->color = selected ? m_pSelectedBkgColor : m_pDefaultBkgColor;
        bg->SetAllDirty();
    }
    const kiln::Color textColor = selected ? m_pSelectedTxtsColor : m_pDefaultTxtsColor;
    // Walks the child texts instead of the three handles, so any further label the search returns
    // takes the row's colour too.
    for (kiln::Text* text : gameObject().GetComponentsInChildren<kiln::Text>(false)) {
        Tint(text, textColor);
    }
    SetActive(m_pAvatarForEntriesAboveSelected.Get(), eSelected == EType::ABOVE_SELECTED);
    SetActive(m_pAvatarForEntriesBellowSelected.Get(), eSelected == EType::BELOW_SELECTED);
    SetActive(m_pAvatarForSelectedEntry.Get(), selected);
}

void LeaderboardEntry::ComputeNameMaxWidth() {
    kiln::Text* text = m_pName.Get();
    auto* box = text ? text->gameObject().GetComponent<kiln::RectTransform>() : nullptr;
    if (box == nullptr) return;
    const std::string name = text->text;
    const std::shared_ptr<kiln::Font>& font = text->font.shared();
    const int size = text->fontSize;
    // The dot is requested along with the name because its width is needed even when the name has
    // none. If the request fails, the name stays whole.
    if (!kiln::FontMetrics::RequestCharacters(font, name + ".", size, text->fontStyle)) return;
    const auto advanceOf = [&](char32_t codepoint) {
        kiln::FontMetrics::CharacterInfo info;
        kiln::FontMetrics::GetCharacterInfo(font, codepoint, size, text->fontStyle, info);
        return info.advance;
    };
    const float dot = advanceOf(U'.');
    std::vector<char32_t> codepoint;
    const std::string shown =
        ShortenName(name, box->rect().width, dot, [&](const std::string& character) {
            // ShortenName passes the bytes of one character at a time; the decode buffer is shared
            // between calls, and bytes that decode to nothing count as zero wide.
            kiln::DecodeUtf8(character, codepoint);
            return codepoint.empty() ? 0.0f : advanceOf(codepoint.front());
        });
    if (shown != name) text->SetText(shown);
}

void LeaderboardElementUI::Init(const Leaderboard* pLeaderboard, const std::string& sUserData) {
    // A null board leaves the earlier texts, colours and key as they were.
    if (pLeaderboard == nullptr) return;
    m_nGameData = pLeaderboard->GameData;
    const bool ongoing = pLeaderboard->IsOngoing;
    const kiln::Color textColor = ongoing ? m_pOngoingLdbTxtColor : m_pClosedLdbTxtColor;
    if (kiln::Text* name = m_pName.Get()) {
        name->SetText(pLeaderboard->Name);
        Tint(name, textColor);
    }
    if (kiln::Text* data = m_pUserData.Get()) {
        data->SetText(sUserData);
        Tint(data, textColor);
    }
    if (kiln::Image* bg = m_pBkgImage.Get()) {
        bg->color = ongoing ? m_pOngoingLdbBkgColor : m_pClosedLdbBkgColor;
        bg->SetAllDirty();
    }
}

void LeaderboardElementUI::OnButtonClick() {
    LeaderboardManager::Instance().TryToOpenLeaderboardEntriesPage(EGameType::GAME_TYPE_TOURNAMENT,
                                                                   m_nGameData);
}

}  // namespace nomzo
