/*
 * Shows what a tournament pays out, lets the player start it from there, and hands over a prize
 * already won. The rewards screen reads the manager's selected tournament anew at each refresh and
 * asks to close when it is gone or expired. Its play button only records a request; Tick watches
 * the manager until it reaches ON_PLAY for this screen, clears the request, then pays and starts.
 * The claim popup gets its values through Init, draws them from Tick when its refresh flag is up,
 * and passes on the player event id when claimed.
 */
#include "game/screens/round/tournament_rewards.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/tournament_manager.h"
#include "game/screens/round/tournament_menu.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(TournamentRankRewardsWidget, kiln::Component) {
    KILN_FIELD(m_pMedalOutline);
    KILN_FIELD(m_pMedal);
    KILN_FIELD(m_pRankTxt);
    KILN_FIELD(m_pSafeImg);
}
KILN_REGISTER_COMPONENT(TournamentRewardsPopupMenu, MenuScreen) {
    KILN_FIELD(m_pHighRankRewards);
    KILN_FIELD(m_pMediumRankRewards);
    KILN_FIELD(m_pLowRankRewards);
    KILN_FIELD(m_pTitleTxt);
    KILN_FIELD(m_pDifficultyTxt);
    KILN_FIELD(m_pRibbonImg);
    KILN_FIELD(m_pGoalImg);
    KILN_FIELD(m_pGoalTxt);
    KILN_FIELD(m_pRankTxt);
    KILN_FIELD(m_pBestScoreTxt);
    KILN_FIELD(m_pMedalImg);
    KILN_FIELD(m_pMedalOutlineImg);
    KILN_FIELD(m_pTextsPanel);
    KILN_FIELD(m_fMedalOffset);
    KILN_FIELD(m_pCompletionPanel);
    KILN_FIELD(m_pCompletionTxt);
    KILN_FIELD(m_pCompletionCurrencyImg);
    KILN_FIELD(m_pDurationTxt);
    KILN_FIELD(m_pPlayLabelTxt);
    KILN_FIELD(m_pPlayLabelImg);
    KILN_METHOD(OnPlayButton);
    KILN_METHOD(OnCloseBtnClicked);
}
// The safe and the collect button are registered as prefab references; the handles the code works
// with, m_pSafe and m_pCollectButton, are filled from them in PreInitAllPrefabInstances.
KILN_REGISTER_COMPONENT(TournamentClaimRewardsPopup, MenuScreen) {
    KILN_FIELD(m_pMedalImg);
    KILN_FIELD(m_pMedalOutlineImg);
    KILN_FIELD(m_pRewardsTxt);
    KILN_FIELD(m_pSafePref);
    KILN_FIELD(m_pCollectButtonPref);
    KILN_FIELD(m_pCollectButtonColor);
    KILN_METHOD(Claim);
}

void RegisterTournamentRewardsTypes() {
    kiln::RegisterComponents<TournamentRankRewardsWidget, TournamentRewardsPopupMenu,
                             TournamentClaimRewardsPopup>();
}

using R = ETournamentRewardType;

namespace {

void SetText(kiln::Text* text, const std::string& value) {
    if (text != nullptr) text->SetText(value);
}

// The first reward of the type wins, null when there is none. The result points into the
// tournament's own list, so it must not be kept past a change of that list.
const TournamentReward* FindReward(const TournamentData& data, R type) {
    for (const TournamentReward& reward : data.RewardList) {
        if (reward.m_eRewardType == type) return &reward;
    }
    return nullptr;
}

// A type without a row in the sprite table gives a null sprite, which callers pass straight to
// SetSprite.
std::shared_ptr<kiln::Sprite> MedalSprite(R type, bool outline) {
    const TournamentMedalSpriteAssoc* row = tournament_ui::MedalRow(type);
    return row ? tournament_ui::Sprite(outline ? row->m_SpriteOutline : row->m_SpriteMedal)
               : nullptr;
}

}  // namespace

// Rank band --------------------------------------------------------------------------

void TournamentRankRewardsWidget::Init(std::shared_ptr<kiln::Sprite> medalOutline,
                                       std::shared_ptr<kiln::Sprite> medal, int safeType,
                                       int rankMin, int rankMax, float prizeScale) {
    if (kiln::Image* img = m_pMedalOutline.Get()) img->SetSprite(std::move(medalOutline));
    if (kiln::Image* img = m_pMedal.Get()) img->SetSprite(std::move(medal));
    SetText(m_pRankTxt.Get(), std::to_string(rankMin) + "-" + std::to_string(rankMax));
    kiln::Image* safe = m_pSafeImg.Get();
    if (safe == nullptr) return;
    // Init runs again at each refresh, so the prefab's scale is taken once and each later scale is
    // computed from it. Scaling the current value instead would shrink the safe every time: 0.9,
    // then 0.81, and so on.
    if (!m_bBaseScaleTaken) {
        m_pBaseSafeScale = safe->transform().localScale();
        m_bBaseScaleTaken = true;
    }
    safe->transform().SetLocalScale(m_pBaseSafeScale * prizeScale);
    safe->SetSprite(tournament_ui::SafeSprite(static_cast<ESafeType>(safeType)));
}

// Rewards screen ---------------------------------------------------------------------

void TournamentRewardsPopupMenu::OnCreated() {
    MenuScreen::OnCreated();
    // Leads to OnVisible, which repeats a play that was refused for lack of currency once the
    // player is back on this screen.
    OnPageVisible.Connect([this] { OnVisible(); }).Release();
}

void TournamentRewardsPopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    Refresh();
}

void TournamentRewardsPopupMenu::ResetPlayRequest() {
    TournamentManager::Instance().ResetOnPlay();
}

void TournamentRewardsPopupMenu::Refresh() {
    // Lowered before anything else, so that the early exit below does not leave Tick refreshing on
    // every frame.
    m_bRefreshUI = false;
    Tournament* t = TournamentManager::Instance().GetSelectedTournament();
    TournamentData* data = t ? t->GetTournamentData() : nullptr;
    // Everything below reads `data` without further checks, so a missing or expired tournament has
    // to leave here.
    if (data == nullptr || t->Expired) {
        OnCloseBtnClicked();
        return;
    }
    const TextsData& txt = GlobalTextsManager::TXT();
    NavigationButtonProperties prop;
    tournament_ui::SetPriceLabel(prop, data->Price);
    SetText(m_pPlayLabelTxt.Get(), tournament_ui::PriceText(prop));
    if (kiln::Image* img = m_pPlayLabelImg.Get()) {
        // A price label without a currency sprite hides its picture, and a later refresh with one
        // shows it again.
        img->gameObject().SetActive(prop.m_pSpriteLabelItem != nullptr);
        img->SetSprite(prop.m_pSpriteLabelItem);
    }

    // Each band shows the one reward of its medal: its range, its medal and
    // its safe; a band whose reward is missing is hidden.
    const std::pair<TournamentRankRewardsWidget*, R> bands[] = {
        {m_pHighRankRewards.Get(), R::TOURNAMENT_REWARD_TYPE__GOLD},
        {m_pMediumRankRewards.Get(), R::TOURNAMENT_REWARD_TYPE__SILVER},
        {m_pLowRankRewards.Get(), R::TOURNAMENT_REWARD_TYPE__BRONZE}};
    // Same order as the bands above: gold's safe is the largest and bronze's the smallest. With a
    // prefab scale of 2 they come out at 1.8, 1.5 and 1.3.
    const float scales[] = {0.9f, 0.75f, 0.65f};
    for (int i = 0; i < 3; ++i) {
        auto [widget, type] = bands[i];
        const TournamentReward* reward = FindReward(*data, type);
        // Filled before the widget check, so the state dump reports the ranges even when a band
        // has no widget. A reward for ranks 1 to 10 is stored as "1-10", a missing one as an empty
        // string.
        bands_[i] =
            reward ? std::to_string(reward->m_nRangeMin) + "-" + std::to_string(reward->m_nRangeMax)
                   : "";
        if (widget == nullptr) continue;
        widget->gameObject().SetActive(reward != nullptr);
        if (reward == nullptr) continue;
        widget->Init(MedalSprite(type, true), MedalSprite(type, false),
                     static_cast<int>(reward->m_pSafe.m_eType), reward->m_nRangeMin,
                     reward->m_nRangeMax, scales[i]);
    }

    SetText(m_pTitleTxt.Get(), data->Name);
    switch (data->DifficultyType) {
        case EDifficultyUIType::DIFFICULTY_RELAXED:
            SetText(m_pDifficultyTxt.Get(), txt.TOURNAMENTS_DIFFICULTY_RELAXED.str());
            break;
        case EDifficultyUIType::DIFFICULTY_CHALLENGING:
            SetText(m_pDifficultyTxt.Get(), txt.TOURNAMENTS_DIFFICULTY_CHALLENGING.str());
            break;
        case EDifficultyUIType::DIFFICULTY_ELITE:
            SetText(m_pDifficultyTxt.Get(), txt.TOURNAMENTS_DIFFICULTY_ELITE.str());
            break;
        // Any other difficulty keeps the text the label already has.
        default:
            break;
    }
    if (kiln::Image* ribbon = m_pRibbonImg.Get())
        ribbon->color = tournament_ui::DifficultyColor(data->DifficultyType);
    if (kiln::Image* goal = m_pGoalImg.Get()) goal->SetSprite(tournament_ui::ObjectiveSprite(data));
    SetText(m_pGoalTxt.Get(), TournamentManager::GetTournamentObjectiveTxt(data));
    SetText(m_pRankTxt.Get(), tournament_ui::RankText(m_nRank));
    const LeaderboardScore* stored = tournament_ui::StoredScore(data->Tid);
    // Without a stored leaderboard entry the best score reads 0.
    SetText(m_pBestScoreTxt.Get(), std::to_string(stored ? stored->Score : 0));

    // The medal follows from the rank this screen holds, not from the stored score read above.
    const R medal = data->GetCurrentRewardTypeByRank(m_nRank);
    kiln::RectTransform* panel = m_pTextsPanel.Get();
    if (medal != R::TOURNAMENT_REWARD_TYPE__NONE) {
        if (kiln::Image* img = m_pMedalImg.Get()) img->SetSprite(MedalSprite(medal, false));
        if (kiln::Image* img = m_pMedalOutlineImg.Get()) img->SetSprite(MedalSprite(medal, true));
        // The sprites are renewed at each refresh, but the objects are switched and the text panel
        // moved only when the medal appears or goes away. SetOffsetMin works on the current
        // offset, so moving it each time would push the texts further with every refresh.
        if (!medalShown_) {
            medalShown_ = true;
            if (m_pMedalImg) m_pMedalImg->gameObject().SetActive(true);
            if (m_pMedalOutlineImg) m_pMedalOutlineImg->gameObject().SetActive(true);
            if (panel != nullptr)
                panel->SetOffsetMin({panel->offsetMin().x + m_fMedalOffset, panel->offsetMin().y});
        }
    } else if (medalShown_) {
        medalShown_ = false;
        if (m_pMedalImg) m_pMedalImg->gameObject().SetActive(false);
        if (m_pMedalOutlineImg) m_pMedalOutlineImg->gameObject().SetActive(false);
        m_fMedalOffset = 50.0f;
        if (panel != nullptr)
            panel->SetOffsetMin({panel->offsetMin().x - 50.0f, panel->offsetMin().y});
    }

    // Hidden first and shown again only when each condition below holds, so a refresh after the
    // first completion leaves it hidden.
    if (kiln::GameObject* completion = m_pCompletionPanel.Get()) completion->SetActive(false);
    if (!data->IsCompleted) {
        const TournamentReward* reward = FindReward(*data, R::TOURNAMENT_REWARD_TYPE__COMPLETION);
        // The two branches of the conditional give a temporary vector, which the reference keeps
        // alive to the end of this block; `item` below points into it.
        const auto& items = reward ? reward->m_pSafe.GetRewardList() : std::vector<ItemRandom>{};
        // Only the first item is shown, and a 0 at either end of its range counts as no reward.
        if (!items.empty() && items.front().min != 0 && items.front().max != 0) {
            const ItemRandom& item = items.front();
            // A fixed amount is written once and a range with both ends: 4 and 4 give "4", 3 and 5
            // give "3 - 5".
            const std::string amount =
                item.min == item.max ? std::to_string(item.min)
                                     : std::to_string(item.min) + " - " + std::to_string(item.max);
            SetText(m_pCompletionTxt.Get(),
                    tournament_ui::ReplaceAll(txt.TOURNAMENTS_FIRSTCOMPLETE_UNCLAIMED.str(),
                                              "$REWARD$", amount));
            if (kiln::Image* img = m_pCompletionCurrencyImg.Get()) {
                img->SetSprite(tournament_ui::CurrencySprite(static_cast<int>(ECurrencyID::TOKEN)));
            }
            if (kiln::GameObject* completion = m_pCompletionPanel.Get())
                completion->SetActive(true);
        }
    }
    SetText(m_pDurationTxt.Get(), data->GetTimeLeftText().value_or(""));
}

void TournamentRewardsPopupMenu::Tick() {
    MenuScreen::Tick();
    if (m_bRefreshUI) Refresh();
    TournamentManager& manager = TournamentManager::Instance();
    Tournament* t = manager.GetSelectedTournament();
    // The selection can vanish while the screen is open. The pending play is dropped with it, and
    // since the close may be turned down while a panel is on top, this runs each tick until it
    // succeeds.
    if (t == nullptr) {
        ResetPlayRequest();
        OnCloseBtnClicked();
        return;
    }
    if (TournamentData* data = t->GetTournamentData()) {
        // Renews the countdown every frame without a full refresh. When no time text is available
        // the last one stays.
        if (auto left = data->GetTimeLeftText()) SetText(m_pDurationTxt.Get(), *left);
    }
    // The origin is compared because the tournament slots request plays from the same manager;
    // without it this screen would also answer a play asked for elsewhere.
    if (manager.GetState() == TournamentManagerState::ON_PLAY &&
        manager.GetTournamentPlayFrom() == TournamentPlayFrom::TOURNAMENT_REWARDS_POPUP) {
        // Cleared before paying: the manager would otherwise still report ON_PLAY for this screen
        // on the next tick, and the price could be taken twice.
        ResetPlayRequest();
        OnPlay();
    }
}

// Nothing is paid or started here. The request makes the manager prepare the tournament, and Tick
// calls OnPlay when that is done.
void TournamentRewardsPopupMenu::OnPlayButton() {
    TournamentManager::Instance().SetTournamentPlayFrom(
        TournamentPlayFrom::TOURNAMENT_REWARDS_POPUP);
}

void TournamentRewardsPopupMenu::OnPlay() {
    Tournament* t = TournamentManager::Instance().GetSelectedTournament();
    const TournamentData* data = t ? t->GetTournamentData() : nullptr;
    if (data == nullptr) {
        OnCloseBtnClicked();
        return;
    }
    // m_bPlayOnVisible goes in by reference: a refusal raises it, OnVisible then repeats the
    // request, and a second refusal lowers it, so the stamina popup does not reopen in a loop.
    tournament_ui::PayAndPlay(*this, data->Price, m_bPlayOnVisible,
                              [] { TournamentManager::Instance().StartPlay(); });
}

void TournamentRewardsPopupMenu::OnVisible() {
    // Goes through the full request again rather than calling OnPlay, so the manager confirms the
    // tournament before another payment is tried.
    if (m_bPlayOnVisible) OnPlayButton();
}

void TournamentRewardsPopupMenu::OnCloseBtnClicked() {
    MenuManager* menus = Menus();
    // Also called from Tick and Refresh, not just from the button, so it must hold back while a
    // simple panel is open or another screen is the current one; dismissing then would act on the
    // wrong screen.
    if (menus == nullptr || menus->IsSimplePanelActive()) return;
    if (menus->GetCurrentScreenType() == m_eType) OnDismiss();
}

void TournamentRewardsPopupMenu::DumpState(nlohmann::json& state) const {
    // Reports what is on screen: a label that is missing or inactive, itself or through a parent,
    // gives an empty string even if it still holds text.
    const auto text = [](const kiln::Handle<kiln::Text>& t) {
        return t && t->gameObject().activeInHierarchy() ? t->text : std::string();
    };
    state["title"] = text(m_pTitleTxt);
    state["rank"] = text(m_pRankTxt);
    state["bands"] = {bands_[0], bands_[1], bands_[2]};
    state["completion"] = text(m_pCompletionTxt);
    state["price"] = text(m_pPlayLabelTxt);
}

// Claim popup ------------------------------------------------------------------------

void TournamentClaimRewardsPopup::Init(std::int64_t playerEventId, std::int64_t nRank,
                                       std::string sTournamentName, R eTournamentMedalType,
                                       std::shared_ptr<const ItemBundleAggregator> pPrize) {
    // Only stores the values and raises the flag. No widget is touched, so it can be called before
    // the popup's prefab instances exist.
    m_nPlayerEventId = playerEventId;
    m_nRank = nRank;
    m_sTournamentName = std::move(sTournamentName);
    m_eTournamentMedalType = eTournamentMedalType;
    m_pPrize = std::move(pPrize);
    // Raised here as well as on creation and activation, so new values are drawn whichever of
    // these comes last.
    m_bRefreshUI = true;
}

void TournamentClaimRewardsPopup::OnCreated() {
    MenuScreen::OnCreated();
    // Needs the handle that PreInitAllPrefabInstances fills. If it is still null the button gets
    // neither its label nor its link to Claim.
    if (ButtonSelectionInPopup* button = m_pCollectButton.Get()) {
        button->Init(m_pCollectButtonColor, GlobalTextsManager::TXT().CLAIM.str(),
                     [this] { Claim(); });
    }
    m_bRefreshUI = true;
}

// Turns the two prefab references into the component handles used by OnCreated and Refresh, so it
// has to run before either of them.
void TournamentClaimRewardsPopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_pSafePref.Get(), m_pSafe);
    PreInitPrefabInstanceGetComponent(m_pCollectButtonPref.Get(), m_pCollectButton);
}

void TournamentClaimRewardsPopup::OnActivated() {
    MenuScreen::OnActivated();
    m_bRefreshUI = true;
}

void TournamentClaimRewardsPopup::Tick() {
    MenuScreen::Tick();
    // Several raises of the flag within one frame cost a single redraw.
    if (m_bRefreshUI) Refresh();
}

void TournamentClaimRewardsPopup::Refresh() {
    m_bRefreshUI = false;
    if (kiln::Image* img = m_pMedalImg.Get())
        img->SetSprite(MedalSprite(m_eTournamentMedalType, false));
    if (kiln::Image* img = m_pMedalOutlineImg.Get())
        img->SetSprite(MedalSprite(m_eTournamentMedalType, true));
    const TextsData& txt = GlobalTextsManager::TXT();
    // Stays empty for any type other than the three medals, and the medal placeholder is then
    // replaced by nothing.
    std::string medal;
    if (m_eTournamentMedalType == R::TOURNAMENT_REWARD_TYPE__BRONZE) medal = txt.MEDAL_BRONZE.str();
    if (m_eTournamentMedalType == R::TOURNAMENT_REWARD_TYPE__SILVER) medal = txt.MEDAL_SILVER.str();
    if (m_eTournamentMedalType == R::TOURNAMENT_REWARD_TYPE__GOLD) medal = txt.MEDAL_GOLD.str();
    // The placeholders are filled one after another on the same string: $X$ with the tournament's
    // name, $Y$ with the rank and $Z$ with the medal. A rank of 7 turns each "$Y$" into "7".
    std::string text =
        tournament_ui::ReplaceAll(txt.TOURNAMENTS_REWARDS_GAINED.str(), "$X$", m_sTournamentName);
    text = tournament_ui::ReplaceAll(std::move(text), "$Y$", std::to_string(m_nRank));
    SetText(m_pRewardsTxt.Get(), tournament_ui::ReplaceAll(std::move(text), "$Z$", medal));
    // The safe is given the prize's token amount alone; without a prize it is set up with 0.
    const int tokens =
        m_pPrize ? m_pPrize->GetAmount(EItemType::CURRENCY, static_cast<int>(ECurrencyID::TOKEN))
                 : 0;
    if (SafeReward* safe = m_pSafe.Get()) safe->Init(tokens);
}

void TournamentClaimRewardsPopup::Claim() {
    // The claim request is the received-rewards screen's, installed by the
    // online layer.
    if (SafeRewardsReceivedMenu::s_claimPlayerEvent_) {
        SafeRewardsReceivedMenu::s_claimPlayerEvent_(m_nPlayerEventId);
    } else {
        kiln::Log::Warning("tournament reward: no claim request for player event {}",
                           m_nPlayerEventId);
    }
    // The popup leaves the stack right away and does not wait for the outcome of the claim.
    if (MenuManager* menus = Menus()) menus->RemoveScreenFromStack(m_eType);
}

}  // namespace nomzo
