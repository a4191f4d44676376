#pragma once
// The mazes game's results: the maze's crown (its unlock after a first
// win), the score, the best score, the game's statistics, and retry (the
// paid start), next (back to the browser) and the leaderboard button, shown
// only online.
#include <string>
#include <utility>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"
#include "game/screens/round/round_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct RoundStaticRMSData;

class MazeResultsMenu : public RoundScreen, public kiln::StateDumper {
    KILN_COMPONENT(MazeResultsMenu);

public:
    using StatisticRow = std::pair<std::string, std::string>;

    MazeResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MAZES_RESULTS; }

    kiln::Handle<PrefabInstance> m_pCrownPref;
    kiln::Handle<kiln::Animator> m_pCrownAnimator;
    kiln::Handle<kiln::Text> m_pTitleTxt;
    kiln::Handle<kiln::Text> m_pScoreTxt;
    kiln::Handle<kiln::Text> m_pHighscoreTxt;
    kiln::Handle<PrefabInstance> m_pScoreTablePref;
    kiln::Handle<kiln::GameObject> m_pScoreTable;
    kiln::Handle<PrefabInstance> m_pRetryBtnPref;
    kiln::Handle<PrefabInstance> m_pNextBtnPref;
    kiln::Handle<PrefabInstance> m_pLeaderboardBtnPref;
    kiln::Color m_pRetryColor{0.2f, 0.45f, 0.95f, 1.0f};
    kiln::Color m_pNextColor{0.3f, 0.72f, 0.3f, 1.0f};
    kiln::Color m_pLeaderboardColor{0.95f, 0.62f, 0.1f, 1.0f};

    MazeElemReceivedData* m_pMazeProperties = nullptr;

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void OnMainAction() override { OnNextBtnClicked(); }

    void OnRetryBtnClicked();
    void OnNextBtnClicked();
    void OnLeaderboardBtnClicked();
    void OnSubmitScoreCallback(bool bSuccess, const std::vector<std::int64_t>& rewards);
    void OnVisible();

    // The eleven rows of a finished game: label key and value text.
    static std::vector<StatisticRow> StatisticsRows(const MazeElemReceivedData& maze,
                                                    const RoundStaticRMSData& round);
    void DumpState(nlohmann::json& state) const override;

private:
    void RefreshUI();
    void DressButtons();
    bool started_ = false;
    // The maze was just won for the first time when the results opened.
    bool justWon_ = false;
    std::string crownShown_;
    kiln::Handle<ButtonSelectionInPopup> retryBtn_;
    kiln::Handle<ButtonSelectionInPopup> nextBtn_;
    kiln::Handle<ButtonSelectionInPopup> leaderboardBtn_;
};

}  // namespace nomzo
