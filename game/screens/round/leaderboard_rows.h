#pragma once
// The rows the leaderboard pages are made of: one entry of a board (rank,
// holder, score, coloured by where it stands against the player's row, the
// holder's name cut with "..." when it is wider than its box) and one board
// of the boards list (name and a line of the player's standing, coloured by
// whether the board still runs; a tap opens the board's entries).
#include <cstdint>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct Leaderboard;

class LeaderboardEntry : public kiln::Component {
    KILN_COMPONENT(LeaderboardEntry);

public:
    KILN_NESTED_ENUM(EType, int, ABOVE_SELECTED = 0, SELECTED = 1, BELOW_SELECTED = 2);

    kiln::Color m_pDefaultBkgColor = kiln::Color::White();
    kiln::Color m_pSelectedBkgColor = kiln::Color::White();
    kiln::Color m_pDefaultTxtsColor = kiln::Color::White();
    kiln::Color m_pSelectedTxtsColor = kiln::Color::White();
    kiln::Handle<kiln::Image> m_pBkgImg;
    kiln::Handle<kiln::GameObject> m_pAvatarForEntriesAboveSelected;
    kiln::Handle<kiln::GameObject> m_pAvatarForEntriesBellowSelected;
    kiln::Handle<kiln::GameObject> m_pAvatarForSelectedEntry;
    kiln::Handle<kiln::Text> m_pRank;
    kiln::Handle<kiln::Text> m_pName;
    kiln::Handle<kiln::Text> m_pScore;

    void Init(std::int64_t nRank, const std::string& sName, std::int64_t sScore, EType eSelected);
    EType type() const { return type_; }

    // The name as it fits a box `boxWidth` wide, given each character's
    // advance through `advance` and the advance of "." as `dot`: cut before
    // the first character that brings the running width to within three
    // dots of the box, with "..." appended; whole when it fits.
    template <class Advance>
    static std::string ShortenName(const std::string& name, float boxWidth, float dot,
                                   Advance&& advance);

private:
    // Cuts the name text to its box by the font's glyph widths.
    void ComputeNameMaxWidth();

    EType type_ = EType::ABOVE_SELECTED;
};

class LeaderboardElementUI : public kiln::Component {
    KILN_COMPONENT(LeaderboardElementUI);

public:
    kiln::Color m_pOngoingLdbBkgColor = kiln::Color::White();
    kiln::Color m_pOngoingLdbTxtColor = kiln::Color::White();
    kiln::Color m_pClosedLdbBkgColor = kiln::Color::White();
    kiln::Color m_pClosedLdbTxtColor = kiln::Color::White();
    kiln::Handle<kiln::Text> m_pName;
    kiln::Handle<kiln::Text> m_pUserData;
    kiln::Handle<kiln::Image> m_pBkgImage;
    std::int32_t m_nGameData = 0;

    // Nothing without a board.
    void Init(const Leaderboard* pLeaderboard, const std::string& sUserData);
    // Bound to the element's button: the tournament board's entries.
    void OnButtonClick();
};

// Where each character of UTF-8 text begins: byte offsets, one per code
// point, then the text's length.
std::vector<std::size_t> Utf8CharacterStarts(const std::string& text);

template <class Advance>
std::string LeaderboardEntry::ShortenName(const std::string& name, float boxWidth, float dot,
                                          Advance&& advance) {
    const std::vector<std::size_t> starts = Utf8CharacterStarts(name);
    float sum = 0.0f;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
        sum += advance(name.substr(starts[i], starts[i + 1] - starts[i]));
        if (boxWidth <= 3.0f * dot + sum) return name.substr(0, starts[i]) + "...";
    }
    return name;
}

void RegisterLeaderboardRowsTypes();

}  // namespace nomzo
