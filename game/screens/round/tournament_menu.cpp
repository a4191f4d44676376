/*
 * Shows the tournament screen with its three slots and starts a tournament from one of them.
 * TournamentsMenu::Refresh gives each slot the manager's tournament for its number, and
 * TournamentButton::Init draws it with the look-ups of tournament_ui. A press on play only selects
 * the tournament and marks the slot; the slot's Tick waits until the manager reaches ON_PLAY and
 * then calls OnPlay, which pays and starts. When the payment is refused, the stamina popup opens
 * and the slot tries once more when the page is visible again. The slots and the menu share the
 * manager's selection, its play-from value and its refresh flag.
 */
#include "game/screens/round/tournament_menu.h"

#include <exception>

#include "game/core/bundles/ab_game.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/statistics.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/common/stamina_popup_menu.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "game/screens/round/score_chest_widgets.h"
#include "game/screens/round/tournament_errors_popup.h"
#include "game/screens/round/tournament_leaderboards.h"
#include "game/screens/round/tournament_rewards.h"
#include "game/screens/round/tournament_round_menus.h"
#include "kiln/bundle/data_asset.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentButton, ZkBehaviour) {
    KILN_FIELD(m_pPanelTournament);
    KILN_FIELD(m_pPanelComingSoon);
    KILN_FIELD(m_pPanelMedal);
    KILN_FIELD(m_pPanelNoMedal);
    KILN_FIELD(m_pCumulativeObj);
    KILN_FIELD(m_pDifficultyImg);
    KILN_FIELD(m_pObjectiveImg);
    KILN_FIELD(m_pPreviewImg);
    KILN_FIELD(m_pMedalOutlineImg);
    KILN_FIELD(m_pMedalImg);
    KILN_FIELD(m_pTitleTxt);
    KILN_FIELD(m_pDurationTxt);
    KILN_FIELD(m_pNbOfStagesTxt);
    KILN_FIELD(m_pRankMedalTxt);
    KILN_FIELD(m_pRankNoMedalTxt);
    KILN_FIELD(m_pSafeImg);
    KILN_FIELD(m_pPlayLabelTxt);
    KILN_FIELD(m_pPlayLabelImg);
    KILN_METHOD(OnPlayButton);
    KILN_METHOD(OnPrizeButton);
    KILN_METHOD(OnMedalsButton);
}
KILN_REGISTER_COMPONENT(TournamentsMenu, MenuScreen) {
    KILN_FIELD(m_pTournBtnRelaxedPref);
    KILN_FIELD(m_pTournBtnChallengingPref);
    KILN_FIELD(m_pTournBtnElitePref);
    KILN_METHOD(OnBackButton);
}
KILN_REGISTER_COMPONENT(TournamentsMenuEntry, kiln::Component) {}

// The one call for this screen and those it opens: it also registers the error popup, round menus,
// rewards and leaderboards.
void RegisterTournamentScreensTypes() {
    kiln::RegisterComponents<TournamentButton, TournamentsMenu, TournamentsMenuEntry>();
    RegisterTournamentErrorsPopupTypes();
    RegisterTournamentRoundMenusTypes();
    RegisterTournamentRewardsTypes();
    RegisterTournamentLeaderboardsTypes();
}

// Look-ups --------------------------------------------------------------------------

namespace tournament_ui {

namespace {

// Takes the manager's field as a member pointer, so one function serves each table. Gives null
// without a manager or a table, and callers treat that as "no row".
template <typename Row>
const std::vector<Row>* Table(kiln::AssetRef<EditorData> GlobalDataManager::*field) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* table = registry ? (registry->*field).get() : nullptr;
    return table ? table->As<std::vector<Row>>() : nullptr;
}

// A data document of a bundle, as the bundles or the content folder give it.
const nlohmann::json* Document(const kiln::Asset* asset) {
    if (const auto* data = dynamic_cast<const kiln::DataAsset*>(asset)) return &data->document();
    if (const auto* data = dynamic_cast<const EditorData*>(asset)) return &data->document();
    return nullptr;
}

// A maze document's field; null when the tournament has no loaded maze.
const nlohmann::json* MazeField(const Tournament* t, const char* key) {
    const nlohmann::json* maze = t ? Document(t->TournamentMaze.get()) : nullptr;
    // The key is checked first because operator[] on a const json object must not be given a
    // missing key.
    if (maze == nullptr || !maze->contains(key)) return nullptr;
    return &(*maze)[key];
}

}  // namespace

std::shared_ptr<kiln::Sprite> Sprite(const std::string& name) {
    // Lets callers pass "" for "no picture", as Init does when a medal has no row.
    if (name.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(name);
}

const TournamentMedalSpriteAssoc* MedalRow(ETournamentRewardType eType) {
    const auto* rows =
        Table<TournamentMedalSpriteAssoc>(&GlobalDataManager::tournamentMedalsSpriteMenuAssocList);
    if (rows == nullptr) return nullptr;
    for (const auto& row : *rows) {
        if (row.m_eType == eType) return &row;
    }
    return nullptr;
}

std::shared_ptr<kiln::Sprite> ObjectiveSprite(const TournamentData* data) {
    return Sprite(TournamentManager::GetTournamentObjectiveSprite(data));
}

std::shared_ptr<kiln::Sprite> DefaultPreview(ETournamentType eType) {
    const auto* rows = Table<TournamentDefaultPreviewSpriteAssoc>(
        &GlobalDataManager::tournamentDefaultPreviewsSpriteMenuAssocList);
    if (rows == nullptr) return nullptr;
    for (const auto& row : *rows) {
        if (row.m_eType == eType) return Sprite(row.m_Sprite);
    }
    return nullptr;
}

// Tries three sources in turn: the picture named by the maze among the main assets, the same name
// in the tournament's own game bundle, and last the default for the tournament's type. Null only
// when none of them gives one.
std::shared_ptr<kiln::Sprite> Preview(const Tournament* t) {
    if (const nlohmann::json* preview = MazeField(t, "m_preview");
        preview && preview->is_string()) {
        const std::string name = preview->get<std::string>();
        if (auto sprite = Sprite(name)) return sprite;
        AssetBundlesManager* bundles = AssetBundlesManager::Instance();
        // t is not null here, since MazeField found a field in its maze.
        if (bundles != nullptr && t->TournamentResources) {
            if (auto sprite = bundles->LoadAsset<kiln::Sprite>(name, t->TournamentResources->game))
                return sprite;
        }
    }
    const TournamentData* data = t ? t->GetTournamentData() : nullptr;
    return data ? DefaultPreview(data->Type) : nullptr;
}

// Follows two documents: the first progress entry of the maze names a second document in the game
// bundle, which holds the count. 0 means unknown, and Init then hides the stage label. A field of
// the wrong JSON type makes value() throw, which Refresh catches for that slot.
int NumberOfStages(const Tournament* t) {
    const nlohmann::json* infos = MazeField(t, "m_arrGameProgressInfoDatas");
    if (infos == nullptr || !infos->is_array() || infos->empty()) return 0;
    const std::string name = (*infos)[0].value("m_pProgressInfoData", std::string());
    AssetBundlesManager* bundles = AssetBundlesManager::Instance();
    if (name.empty() || bundles == nullptr || !t->TournamentResources) return 0;
    // Held in a variable until the return, because doc points into this asset.
    const auto progress = bundles->LoadAsset<kiln::DataAsset>(name, t->TournamentResources->game);
    const nlohmann::json* doc = Document(progress.get());
    return doc ? doc->value("m_nNumberOfStages", 0) : 0;
}

kiln::Color DifficultyColor(EDifficultyUIType eType) {
    const DifficultyUITypeInfoAssoc* row = DifficultyUITypeInfoAssoc::Find(eType);
    return row ? row->m_pDifficultyColor : kiln::Color::White();
}

std::shared_ptr<kiln::Sprite> CurrencySprite(int eCurrency) {
    return CurrencyMenuSprite(eCurrency);
}

void SetPriceLabel(NavigationButtonProperties& prop, const ItemSimple& price) {
    prop.m_bHasLabel = true;
    // An amount of 0 or less counts as free: the label becomes "FREE" and has no currency picture.
    // For an amount of 5 the label is PLAY_BTN_LABEL_PRICE with the currency's picture.
    const bool free = price.amount < 1;
    prop.m_sLabelTxt = free ? "FREE" : "PLAY_BTN_LABEL_PRICE";
    prop.m_pSpriteLabelItem = free ? nullptr : CurrencySprite(price.id);
    prop.m_iPrice = price.amount;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    return ReplaceField(std::move(text), from, to);
}

std::string PriceText(const NavigationButtonProperties& prop) {
    const TextsData& txt = GlobalTextsManager::TXT();
    // Compares with the same literal that SetPriceLabel writes, so the two must change together.
    // For a price of 5, "$PRICE$" in the text becomes "5".
    if (prop.m_sLabelTxt == "FREE") return txt.FREE.str();
    return ReplaceAll(txt.PLAY_BTN_LABEL_PRICE.str(), "$PRICE$", std::to_string(prop.m_iPrice));
}

std::string RankText(std::int64_t rank) {
    // Ranks start at 1; 0 and below mean no rank and read as "N/A".
    return rank <= 0 ? "N/A" : std::to_string(rank);
}

const LeaderboardScore* StoredScore(int tid) {
    return LeaderboardManager::Instance().FindLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT,
                                                               tid);
}

std::shared_ptr<kiln::Sprite> SafeSprite(ESafeType eType) {
    switch (eType) {
        case ESafeType::NONE:
            return nullptr;
        case ESafeType::SMALL:
            return Sprite("trn_safe_small");
        case ESafeType::MEDIUM:
            return Sprite("trn_safe_medium");
        // Each type other than the three above, a later addition included, gets the large safe.
        default:
            return Sprite("trn_safe_large");
    }
}

void OpenStaminaPopup(MenuManager* menus, int amount) {
    if (menus == nullptr) return;
    if (auto* host = menus->GetScreenAs<StaminaTournamentPopupMenu>(
            EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS)) {
        // The amount is handed over before the popup is asked for, so that it is there when the
        // popup opens.
        host->SetAmountToSpendAndPlayAfter(amount);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_STAMINA_TOURNAMENTS, true, false);
}

// Tries to pay and start, and returns true unless the payment was refused. pending belongs to the
// caller and carries one retry between calls: a first refusal sets it and opens the stamina popup,
// and a refusal while it is set clears it and returns without a popup. A later press therefore
// begins anew and may open the popup again.
bool PayAndPlay(MenuScreen& screen, const ItemSimple& price, bool& pending,
                std::function<void()> play) {
    const EGameStart started = screen.StartGame({price.id, price.amount}, [play = std::move(play)] {
        play();
        return true;
    });
    if (started != EGameStart::NOT_PAID) {
        // Paid, so no retry may be left over for the next time the page is visible.
        pending = false;
        return true;
    }
    if (pending) {
        // A second refusal does not reopen the popup.
        pending = false;
        return false;
    }
    Statistics::SetProductType(Statistics::EProductType::UNDEFINED);
    pending = true;
    OpenStaminaPopup(screen.Menus(), price.amount);
    return false;
}

}  // namespace tournament_ui

namespace {

void SetText(kiln::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

void SetActive(kiln::GameObject* object, bool active) {
    if (object != nullptr) object->SetActive(active);
}

}  // namespace

// Slot --------------------------------------------------------------------------------

void TournamentButton::ShowPanels(bool tournament) {
    // One panel is shown and the other hidden. The active state of the coming-soon panel is also
    // the slot's only record of which it is, read back by ShowsComingSoon.
    SetActive(m_pPanelTournament.Get(), tournament);
    SetActive(m_pPanelComingSoon.Get(), !tournament);
}

bool TournamentButton::ShowsComingSoon() const {
    const kiln::GameObject* soon = m_pPanelComingSoon.Get();
    return soon != nullptr && soon->activeSelf();
}

void TournamentButton::Init(Tournament* pTournament) {
    m_pTournament = pTournament;
    TournamentData* data = pTournament ? pTournament->GetTournamentData() : nullptr;
    // An empty slot stops here; the remaining widgets keep their old content inside the hidden
    // panel.
    if (data == nullptr) {
        ShowPanels(false);
        return;
    }
    ShowPanels(true);
    const TextsData& txt = GlobalTextsManager::TXT();
    if (kiln::Image* img = m_pDifficultyImg.Get())
        img->color = tournament_ui::DifficultyColor(data->DifficultyType);
    SetText(m_pTitleTxt.Get(), data->Name);
    if (kiln::Image* img = m_pObjectiveImg.Get())
        img->SetSprite(tournament_ui::ObjectiveSprite(data));
    SetActive(m_pCumulativeObj.Get(), data->IsCumulative);
    data->ResetTimers();
    // Without a time left the text is empty only briefly, as the next Tick switches the slot to
    // coming soon.
    SetText(m_pDurationTxt.Get(), data->GetTimeLeftText().value_or(""));
    if (kiln::Image* img = m_pPreviewImg.Get()) img->SetSprite(tournament_ui::Preview(pTournament));

    const int stages = tournament_ui::NumberOfStages(pTournament);
    if (kiln::Text* text = m_pNbOfStagesTxt.Get()) {
        // Hides the parent of the text, so that whatever stands beside the number goes with it.
        SetActive(text->gameObject().parent(), stages > 0);
        text->SetText(tournament_ui::ReplaceAll(txt.TOURNAMENTS_BTN_NB_STAGES.str(), "$X$",
                                                std::to_string(stages)));
    }

    // Kept in a member because OnPrizeButton passes it on to the rewards popup.
    m_nRank = LeaderboardManager::Instance()
                  .GetLeaderboardScore(EGameType::GAME_TYPE_TOURNAMENT, data->Tid)
                  .Rank;
    const ETournamentRewardType medal = data->GetCurrentRewardTypeByRank(m_nRank);
    const TournamentMedalSpriteAssoc* row = tournament_ui::MedalRow(medal);
    const bool hasMedal = medal != ETournamentRewardType::TOURNAMENT_REWARD_TYPE__NONE;
    SetActive(m_pPanelMedal.Get(), hasMedal);
    SetActive(m_pPanelNoMedal.Get(), !hasMedal);
    if (hasMedal) {
        SetText(m_pRankMedalTxt.Get(),
                tournament_ui::ReplaceAll(txt.TOURNAMENTS_BTN_RANK__MEDAL.str(), "$RANK$",
                                          std::to_string(m_nRank)));
        // A medal without a table row gives an empty name and so no sprite, instead of a null row
        // being read.
        if (kiln::Image* img = m_pMedalOutlineImg.Get())
            img->SetSprite(tournament_ui::Sprite(row ? row->m_SpriteOutline : ""));
        if (kiln::Image* img = m_pMedalImg.Get())
            img->SetSprite(tournament_ui::Sprite(row ? row->m_SpriteMedal : ""));
    } else {
        // Here the rank may be missing, so RankText is used to print "N/A" in place of a 0.
        SetText(m_pRankNoMedalTxt.Get(),
                tournament_ui::ReplaceAll(txt.TOURNAMENTS_BTN_RANK__NO_MEDAL.str(), "$RANK$",
                                          tournament_ui::RankText(m_nRank)));
    }

    const TournamentReward* gold = nullptr;
    for (const TournamentReward& reward : data->RewardList) {
        // There is no break: with several gold rewards the last one decides the safe.
        if (reward.m_eRewardType == ETournamentRewardType::TOURNAMENT_REWARD_TYPE__GOLD)
            gold = &reward;
    }
    if (kiln::Image* safe = m_pSafeImg.Get()) {
        safe->gameObject().SetActive(gold != nullptr);
        if (gold != nullptr) safe->SetSprite(tournament_ui::SafeSprite(gold->m_pSafe.m_eType));
    }

    // Fills m_pPlayBtnProp first, as the price text and the label picture below are both read from
    // it.
    tournament_ui::SetPriceLabel(m_pPlayBtnProp, data->Price);
    SetText(m_pPlayLabelTxt.Get(), tournament_ui::PriceText(m_pPlayBtnProp));
    if (kiln::Image* img = m_pPlayLabelImg.Get()) {
        img->gameObject().SetActive(m_pPlayBtnProp.m_pSpriteLabelItem != nullptr);
        img->SetSprite(m_pPlayBtnProp.m_pSpriteLabelItem);
    }
}

void TournamentButton::Tick() {
    if (!ShowsComingSoon() && m_pTournament != nullptr) {
        TournamentData* data = m_pTournament->GetTournamentData();
        const std::optional<std::string> left = data ? data->GetTimeLeftText() : std::nullopt;
        // No time left ends the slot's display. After that ShowsComingSoon is true and this block
        // is skipped until Init shows a tournament again.
        if (!left) {
            ShowPanels(false);
        } else {
            SetText(m_pDurationTxt.Get(), *left);
        }
    }
    TournamentManager& manager = TournamentManager::Instance();
    // A play started from another place cancels this slot's mark, so that the slot does not react
    // to a later ON_PLAY that is not its own.
    if (manager.GetTournamentPlayFrom() != TournamentPlayFrom::TOURNAMENT_BUTTON) {
        m_bPlayFromThisButton = false;
    } else if (m_bPlayFromThisButton && manager.GetState() == TournamentManagerState::ON_PLAY) {
        // Cleared before the call, so that one press leads to one OnPlay even though the manager
        // may stay in ON_PLAY for many frames.
        m_bPlayFromThisButton = false;
        OnPlay();
    }
}

void TournamentButton::OnDeactivated() {
    ZkBehaviour::OnDeactivated();
    // A retry waiting for the page to be visible is dropped with the slot.
    m_bPlayOnVisible = false;
}

// Only prepares the play: it marks this slot, selects its tournament and stops touch. The payment
// waits for Tick to see ON_PLAY.
void TournamentButton::OnPlayButton() {
    TournamentManager& manager = TournamentManager::Instance();
    Tournament* t = m_pTournament;
    if (t == nullptr) return;
    m_bPlayFromThisButton = true;
    // The slot holds a plain pointer, while the manager is given its own list entry, so the entry
    // is found by address. If the tournament is no longer listed, the selection stays as it was,
    // and OnPlay compares the ids.
    for (const auto& listed : manager.GetTournaments()) {
        if (listed.get() == t) manager.SelectTournament(listed);
    }
    // Set in the same call as the mark above; a Tick that saw the mark with another play-from
    // value would clear it.
    manager.SetTournamentPlayFrom(TournamentPlayFrom::TOURNAMENT_BUTTON);
    if (MenuManager* menus = ContextOf(*this).menus) menus->StopTouch();
}

void TournamentButton::OnPlay() {
    MenuScreen* screen = gameObject().GetComponentInParent<MenuScreen>();
    MenuManager* menus = ContextOf(*this).menus;
    // Undoes the StopTouch of OnPlayButton before the early returns, so that each way out of this
    // method leaves touch allowed.
    if (menus != nullptr) menus->AllowTouch();
    TournamentManager& manager = TournamentManager::Instance();
    Tournament* selected = manager.GetSelectedTournament();
    const TournamentData* mine = m_pTournament ? m_pTournament->GetTournamentData() : nullptr;
    const TournamentData* data = selected ? selected->GetTournamentData() : nullptr;
    // Compares ids and not pointers, because the manager may have replaced the object since the
    // slot was drawn. Another tournament, or none, means there is nothing to pay for here.
    if (mine == nullptr || data == nullptr || mine->Tid != data->Tid) return;
    // Takes over the manager's current object; the price below is read from it as well.
    m_pTournament = selected;
    if (screen == nullptr) {
        kiln::Log::Error("tournaments: the slot of tournament {} is on no screen", data->Tid);
        return;
    }
    // m_bPlayOnVisible is the retry mark: a first refusal sets it, and OnPageVisible acts on it.
    tournament_ui::PayAndPlay(*screen, data->Price, m_bPlayOnVisible,
                              [] { TournamentManager::Instance().StartPlay(); });
}

void TournamentButton::OnPrizeButton() {
    TournamentManager& manager = TournamentManager::Instance();
    // Selects this slot's tournament before the rewards popup is opened, as that popup is given
    // only the rank here.
    for (const auto& listed : manager.GetTournaments()) {
        if (listed.get() == m_pTournament) manager.SelectTournament(listed);
    }
    MenuManager* menus = ContextOf(*this).menus;
    if (menus == nullptr) return;
    if (auto* rewards = menus->GetScreenAs<TournamentRewardsPopupMenu>(
            EMenuScreenType::MENU_SCREEN_TOURNAMENT_REWARDS)) {
        rewards->Init(m_nRank);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_TOURNAMENT_REWARDS, true, false);
}

void TournamentButton::OnMedalsButton() {
    const TournamentData* data = m_pTournament ? m_pTournament->GetTournamentData() : nullptr;
    if (data == nullptr) return;
    // Opens no screen itself; the leaderboard manager is asked for this tournament's board by its
    // id.
    LeaderboardManager::Instance().TryToOpenLeaderboardEntriesPage(EGameType::GAME_TYPE_TOURNAMENT,
                                                                   data->Tid);
}

// Runs when the menu's page becomes visible, for instance after a popup over it. A waiting retry
// goes ahead only while the manager is still at ON_PLAY for a slot; otherwise it is forgotten.
void TournamentButton::OnPageVisible() {
    TournamentManager& manager = TournamentManager::Instance();
    if (manager.GetState() != TournamentManagerState::ON_PLAY ||
        manager.GetTournamentPlayFrom() != TournamentPlayFrom::TOURNAMENT_BUTTON) {
        m_bPlayOnVisible = false;
    } else if (m_bPlayOnVisible) {
        // Goes through the whole press again, so the next Tick reaches OnPlay and the payment is
        // tried a second time.
        OnPlayButton();
    }
}

void TournamentButton::DumpTo(nlohmann::json& out) const {
    const auto text = [](const kiln::Handle<kiln::Text>& t) {
        // Reports only text that can be seen: a label under a hidden panel gives an empty string.
        return t && t->gameObject().activeInHierarchy() ? t->text : std::string();
    };
    const TournamentData* data = m_pTournament ? m_pTournament->GetTournamentData() : nullptr;
    out["comingSoon"] = ShowsComingSoon();
    out["tid"] = data ? data->Tid : 0;
    out["title"] = text(m_pTitleTxt);
    out["duration"] = text(m_pDurationTxt);
    out["stages"] = text(m_pNbOfStagesTxt);
    // Takes the rank from the panel that is on, since Init writes just one of the two texts.
    out["rank"] = m_pPanelMedal && m_pPanelMedal->activeSelf() ? text(m_pRankMedalTxt)
                                                               : text(m_pRankNoMedalTxt);
    out["medal"] = m_pMedalImg && m_pMedalImg->sprite ? m_pMedalImg->sprite->name() : "";
    out["price"] = text(m_pPlayLabelTxt);
    out["priceSprite"] =
        m_pPlayBtnProp.m_pSpriteLabelItem ? m_pPlayBtnProp.m_pSpriteLabelItem->name() : "";
    out["playOnVisible"] = m_bPlayOnVisible;
}

// Screen ------------------------------------------------------------------------------

TournamentButton* TournamentsMenu::Slot(int n) const {
    // Slots count from 1, the same numbers that Refresh passes to GetTournamentBySlot.
    switch (n) {
        case 1:
            return m_pTournBtnRelaxedPref.Get();
        case 2:
            return m_pTournBtnChallengingPref.Get();
        case 3:
            return m_pTournBtnElitePref.Get();
        default:
            return nullptr;
    }
}

void TournamentsMenu::OnCreated() {
    MenuScreen::OnCreated();
    Refresh();
    for (int n = 1; n <= 3; ++n) {
        if (TournamentButton* slot = Slot(n)) {
            // The callback holds a handle and checks it on each call, because the slot may be gone
            // while the menu still sends its signal.
            kiln::Handle<TournamentButton> handle(slot);
            slot->menuVisible_ = OnPageVisible.Connect([handle] {
                if (TournamentButton* s = handle.Get()) s->OnPageVisible();
            });
        }
    }
}

void TournamentsMenu::OnActivated() {
    MenuScreen::OnActivated();
    Refresh();
}

void TournamentsMenu::Refresh() {
    // Both flags are cleared before the work, so that a request raised during the refresh is kept
    // for the next Tick.
    m_bRefreshUI = false;
    TournamentManager::s_bRefreshUI = false;
    TournamentManager& manager = TournamentManager::Instance();
    for (int n = 1; n <= 3; ++n) {
        // The try stands inside the loop: a slot that is missing or whose data throws is logged,
        // and the others are still drawn.
        try {
            TournamentButton* slot = Slot(n);
            if (slot == nullptr) throw std::runtime_error("the slot has no button");
            slot->Init(manager.GetTournamentBySlot(n));
        } catch (const std::exception& e) {
            kiln::Log::Error("Missing slot {} tournament {}", n, e.what());
        }
    }
}

void TournamentsMenu::Tick() {
    MenuScreen::Tick();
    if (m_bRefreshUI || TournamentManager::s_bRefreshUI) Refresh();
    // Runs on every frame, after the refresh, so a refresh asked for by this check is drawn on the
    // next frame.
    TournamentManager::Instance().CheckTournaments(TransitionFromPage::NONE);
}

void TournamentsMenu::OnBackButton() {
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAIN, false, true);
    }
}

void TournamentsMenu::OnTransactionAnimFinished(int eEntity) {
    // The spend of a popup over this screen (the rewards popup's play) plays
    // on this screen's bar: the popup hears of its end.
    MenuManager* menus = Menus();
    // Passes the event on only when another screen is current. Without this test the menu would
    // find itself here and call itself without end.
    if (menus != nullptr && menus->GetCurrentScreenType() != m_eType) {
        if (MenuScreen* current = menus->GetScreen(menus->GetCurrentScreenType(), false)) {
            current->OnTransactionAnimFinished(eEntity);
        }
    }
}

void TournamentsMenu::DumpState(nlohmann::json& state) const {
    nlohmann::json slots = nlohmann::json::array();
    for (int n = 1; n <= 3; ++n) {
        // A slot without a button stays a null entry, so the array has three entries and their
        // positions match the slot numbers.
        nlohmann::json slot;
        if (const TournamentButton* button = Slot(n)) button->DumpTo(slot);
        slots.push_back(std::move(slot));
    }
    state["slots"] = std::move(slots);
    state["playOnVisible"] = m_bPlayOnVisible;
}

// Development entry --------------------------------------------------------------------

void TournamentsMenuEntry::Tick() {
    // Asks once in the life of this component; until the conditions below are met it tries again
    // on each frame.
    if (asked_) return;
    TournamentManager& manager = TournamentManager::Instance();
    // Once the manager has read its save and settled.
    if (manager.GetState() != TournamentManagerState::IDLE || ContextOf(*this).menus == nullptr)
        return;
    // Marked only after the wait is over, or the request would be lost on a first frame that comes
    // too early.
    asked_ = true;
    manager.CheckTournaments(TransitionFromPage::MAIN_MENU);
}

}  // namespace nomzo
