#pragma once
// The tournaments screen (MENU_SCREEN_TOURNAMENTS): the tournament manager's
// three slots (relaxed, challenging, elite), each a TournamentButton that
// shows its tournament (title, objective, time left, stages, rank and
// medal, gold safe, price) or a coming-soon panel, and leads to play, to the
// rewards screen and to the tournament's leaderboard.
//
// A play goes through the manager: the slot selects its tournament and asks
// for a play; the manager makes its maze loadable and enters ON_PLAY; the
// slot then pays the price in the price's own currency and the round starts
// when the top bar's spending animation of that currency ends.
#include <cstdint>
#include <memory>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "game/menus/navigation_bar.h"
#include "game/progression/leaderboard_manager.h"
#include "game/progression/tournament_data.h"
#include "game/progression/tournament_manager.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// Rows of the registry's sprite tables (the first matching row wins).
struct TournamentMedalSpriteAssoc {
    ETournamentRewardType m_eType = ETournamentRewardType::TOURNAMENT_REWARD_TYPE__NONE;
    std::string m_SpriteOutline;
    std::string m_SpriteMedal;
};
KILN_RECORD(TournamentMedalSpriteAssoc, m_eType, m_SpriteOutline, m_SpriteMedal)

struct TournamentDefaultPreviewSpriteAssoc {
    ETournamentType m_eType = ETournamentType::TOURNAMENT_TYPE__NONE;
    std::string m_Sprite;
};
KILN_RECORD(TournamentDefaultPreviewSpriteAssoc, m_eType, m_Sprite)

// Look-ups shared by the tournament screens; null or empty without a row.
namespace tournament_ui {
std::shared_ptr<kiln::Sprite> Sprite(const std::string& name);
const TournamentMedalSpriteAssoc* MedalRow(ETournamentRewardType eType);
std::shared_ptr<kiln::Sprite> ObjectiveSprite(const TournamentData* data);
std::shared_ptr<kiln::Sprite> DefaultPreview(ETournamentType eType);
// The maze's own preview, else the objective's default preview.
std::shared_ptr<kiln::Sprite> Preview(const Tournament* t);
// The stages of the maze's first progress data; 0 without them.
int NumberOfStages(const Tournament* t);
kiln::Color DifficultyColor(EDifficultyUIType eType);
// The currency's menu sprite; null without settings.
std::shared_ptr<kiln::Sprite> CurrencySprite(int eCurrency);
// "FREE" below 1, else the priced label with the currency's sprite.
void SetPriceLabel(NavigationButtonProperties& prop, const ItemSimple& price);
// The play or retry label's text for those properties.
std::string PriceText(const NavigationButtonProperties& prop);
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// "N/A" for an unknown rank (0 or less), else the number.
std::string RankText(std::int64_t rank);
// The player's stored entry of a tournament's board.
const LeaderboardScore* StoredScore(int tid);
// The safe picture of a safe type.
std::shared_ptr<kiln::Sprite> SafeSprite(ESafeType eType);
// Opens the tournament-stamina popup for a price the wallet cannot pay.
void OpenStaminaPopup(MenuManager* menus, int amount);
// A play or retry of a tournament from `screen`: `play` runs once the price is
// paid and its spend shown (at once when free; ScreenContext::StartGame).
// Refused: the tournament-stamina popup opens and `pending` is set, so the
// attempt repeats once the screen is visible again; a refusal while
// `pending` is set only clears it. True when the price was taken or the play
// started.
bool PayAndPlay(MenuScreen& screen, const ItemSimple& price, bool& pending,
                std::function<void()> play);
}  // namespace tournament_ui

class TournamentButton : public ZkBehaviour {
    KILN_COMPONENT(TournamentButton);

public:
    // Editor references.
    kiln::Handle<kiln::GameObject> m_pPanelTournament;
    kiln::Handle<kiln::GameObject> m_pPanelComingSoon;
    kiln::Handle<kiln::GameObject> m_pPanelMedal;
    kiln::Handle<kiln::GameObject> m_pPanelNoMedal;
    kiln::Handle<kiln::GameObject> m_pCumulativeObj;
    kiln::Handle<kiln::Image> m_pDifficultyImg;
    kiln::Handle<kiln::Image> m_pObjectiveImg;
    kiln::Handle<kiln::Image> m_pPreviewImg;
    kiln::Handle<kiln::Image> m_pMedalOutlineImg;
    kiln::Handle<kiln::Image> m_pMedalImg;
    kiln::Handle<kiln::Text> m_pTitleTxt;
    kiln::Handle<kiln::Text> m_pDurationTxt;
    kiln::Handle<kiln::Text> m_pNbOfStagesTxt;
    kiln::Handle<kiln::Text> m_pRankMedalTxt;
    kiln::Handle<kiln::Text> m_pRankNoMedalTxt;
    // The gold reward's safe, closed. The safe widget belongs to the safes
    // screens; until it is shared, the slot shows the safe's picture.
    kiln::Handle<kiln::Image> m_pSafeImg;
    // The play button's price label: text and currency picture.
    kiln::Handle<kiln::Text> m_pPlayLabelTxt;
    kiln::Handle<kiln::Image> m_pPlayLabelImg;
    NavigationButtonProperties m_pPlayBtnProp;

    // State.
    Tournament* m_pTournament = nullptr;
    std::int64_t m_nRank = 0;
    bool m_bPlayOnVisible = false;
    bool m_bPlayFromThisButton = false;
    // The menu's page-visible signal, heard while this slot lives.
    kiln::Connection menuVisible_;

    void Init(Tournament* pTournament);
    void Tick() override;
    void OnDeactivated() override;
    void OnPlayButton();
    void OnPlay();
    void OnPrizeButton();
    void OnMedalsButton();
    void OnPageVisible();

    bool ShowsComingSoon() const;
    void DumpTo(nlohmann::json& out) const;

private:
    void ShowPanels(bool tournament);
};

class TournamentsMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentsMenu);

public:
    TournamentsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_TOURNAMENTS; }

    static inline bool m_bRefreshUI = false;
    // The slots of slots 1, 2 and 3 (editor references to their buttons).
    kiln::Handle<TournamentButton> m_pTournBtnRelaxedPref;
    kiln::Handle<TournamentButton> m_pTournBtnChallengingPref;
    kiln::Handle<TournamentButton> m_pTournBtnElitePref;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override { OnBackButton(); }
    void OnTransactionAnimFinished(int eEntity) override;
    void OnBackButton();
    void DumpState(nlohmann::json& state) const override;

private:
    void Refresh();
    TournamentButton* Slot(int n) const;
};

// Development entry: asks for the tournaments as the main menu's button
// does, so a fixture scene opens the tournaments screen.
class TournamentsMenuEntry : public kiln::Component {
    KILN_COMPONENT(TournamentsMenuEntry);

public:
    void Tick() override;

private:
    bool asked_ = false;
};

// Every class of the tournament screens.
void RegisterTournamentScreensTypes();

}  // namespace nomzo
