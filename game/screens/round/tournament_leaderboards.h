#pragma once
// A tournament's leaderboard entries (MENU_TOURNAMENT_LEADERBOARD_ENTRIES):
// the board's rows sorted by rank, one dotted line where the ranks stop
// following each other, the player's row highlighted and scrolled to, the
// did-not-play panel when the player has no row, and the edge shades while
// the list scrolls. The leaderboard manager opens it once the board arrived.
#include <cstdint>
#include <string>
#include <vector>

#include "game/menus/menu_screen.h"
#include "game/progression/leaderboard_manager.h"
#include "game/screens/round/leaderboard_rows.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/image.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/text.h"

namespace nomzo {

class TournamentLeaderboardEntries : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentLeaderboardEntries);

public:
    static constexpr float kRowHeight = 96.0f;
    static constexpr float kDottedLineHeight = 48.0f;

    TournamentLeaderboardEntries() {
        m_eType = EMenuScreenType::MENU_TOURNAMENT_LEADERBOARD_ENTRIES;
        // Opened over the screen that asked for the board.
        m_bIsPopup = true;
    }

    kiln::AssetRef<kiln::Template> m_pPrefabLeaderboardEntry;
    kiln::Handle<kiln::RectTransform> m_pPanelEntries;
    kiln::Handle<kiln::ScrollRect> m_pScrollRect;
    kiln::Handle<kiln::GameObject> m_pGradientTop;
    kiln::Handle<kiln::GameObject> m_pGradientBottom;
    kiln::Handle<kiln::RectTransform> m_pDottedLine;
    kiln::Handle<kiln::GameObject> m_pPanelUserDidNotPlay;
    kiln::Handle<kiln::Text> m_pPageTitle;
    bool m_bUseAutoScroll = false;
    bool m_bDisableScroll = false;
    kiln::Handle<LeaderboardEntry> m_pCurrentURserEntry;
    Leaderboard* m_pLeaderboard = nullptr;

    void Prepare(EGameType eGameType, int nGameId);
    void OnBackButton();

    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override { OnBackButton(); }
    void DumpState(nlohmann::json& state) const override;

private:
    void CheckScroll();
    void AutoScroll();
    void UpdateShades();
    std::vector<kiln::Handle<LeaderboardEntry>> rows_;
    // The rank after which the dotted line stands; 0 without one.
    std::int64_t dottedAfterRank_ = 0;
    int framesSinceBuild_ = -1;
};

void RegisterTournamentLeaderboardsTypes();

}  // namespace nomzo
