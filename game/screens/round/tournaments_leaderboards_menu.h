#pragma once
// The leaderboards list (MENU_TOURNAMENTS_LEADERBOARDS_PAGE): the boards of
// a game type the leaderboard manager fetched, the ongoing ones with the
// player's rank, the closed ones with their winner; a board's element opens
// its entries. The edge shades show while the list scrolls.
#include <vector>

#include "game/menus/menu_screen.h"
#include "game/progression/leaderboard_manager.h"
#include "game/screens/round/tournament_leaderboards.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/scroll_rect.h"

namespace nomzo {

class LeaderboardElementUI;

class TournamentsLeaderboardsMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentsLeaderboardsMenu);

public:
    TournamentsLeaderboardsMenu() {
        m_eType = EMenuScreenType::MENU_TOURNAMENTS_LEADERBOARDS_PAGE;
        // Opened over the screen that asked for the list.
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Transform> m_pPanelOngoingLeaderboards;
    kiln::Handle<kiln::Transform> m_pPanelClosedLeaderboards;
    kiln::Handle<kiln::ScrollRect> m_pScrollRect;
    kiln::Handle<kiln::GameObject> m_pGradientTop;
    kiln::Handle<kiln::GameObject> m_pGradientBottom;
    kiln::AssetRef<kiln::Template> m_pPrefabForLeaderboardElement;
    std::vector<Leaderboard> m_arrLeaderboards;
    bool m_bDisableScroll = false;

    void Prepare(EGameType eGameType);
    void OnBackButton();

    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override { OnBackButton(); }
    void DumpState(nlohmann::json& state) const override;

private:
    void Fill(kiln::Transform* panel, bool ongoing);
    void CheckScroll();
    std::vector<kiln::Handle<LeaderboardElementUI>> elements_;
    int framesSinceBuild_ = -1;
};

}  // namespace nomzo
