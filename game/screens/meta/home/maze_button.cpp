/*
 * Draws the maze tiles and the featured mazes button. A MazeButton gets its maze through
 * SetProperties, is shown or hidden by CheckInScreen, and redraws in Tick when it is marked and
 * its panel is active. Its crown may play an unlock clip; MazeCrownAnim holds a loading reason
 * meanwhile, and the tile's Tick watches for its removal. MyMazesButton spreads the featured ids
 * over its panels and hands each to a FeaturedMazeButton, which polls until that maze's data is
 * there.
 */
#include "game/screens/meta/home/maze_button.h"

#include <algorithm>

#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_screen.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "kiln/render/screen.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazeButton, kiln::Component) {
    KILN_FIELD(m_pBackgroundImg);
    KILN_FIELD(m_pCrownPref);
    KILN_FIELD(m_pCrownAnimator);
    KILN_FIELD(m_pPreviewImg);
    KILN_FIELD(m_pBadgeImg);
    KILN_FIELD(m_pButtonTxt);
    KILN_FIELD(m_pCurrency);
    KILN_FIELD(m_pButtonbackground);
    KILN_FIELD(m_pPlayColor);
    KILN_FIELD(m_pBuyColor);
    KILN_FIELD(m_pMazeName);
    KILN_METHOD(OnPlayButton);
}
KILN_REGISTER_COMPONENT(MazeCrownAnim, kiln::Component) {
    KILN_METHOD(OnStartUnlockAnim);
    KILN_METHOD(OnStopUnlockAnim);
}
KILN_REGISTER_COMPONENT(FeaturedMazeButton, ButtonRelease) {
    KILN_FIELD(m_pMazePreview);
    KILN_FIELD(m_pMazeDifficultyColor);
    KILN_METHOD(OnButtonClick);
}
KILN_REGISTER_COMPONENT(MyMazesButton, Button_Rectangle_TopLabelWithBg) {
    KILN_FIELD(m_pBackgroundPref);
    KILN_FIELD(m_arrFeaturedMazesPanels);
    KILN_FIELD(m_arrFeaturedMazesButtonsPref);
}

// --- MazeButton ---------------------------------------------------------------------

void MazeButton::OnCreated() {
    // Gathers the animators that are switched together with the tile's visibility. The main panel,
    // child 0, stays hidden until CheckInScreen finds the tile on screen.
    m_arrAnimators.clear();
    if (kiln::Animator* own = gameObject().GetComponent<kiln::Animator>()) {
        m_arrAnimators.emplace_back(own);
    }
    if (!m_pCrownAnimator) m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
    if (m_pCrownAnimator) m_arrAnimators.push_back(m_pCrownAnimator);
    if (kiln::GameObject* panel = gameObject().GetChild(0)) {
        m_pMainPanel = panel;
        panel->SetActive(false);
    }
    m_pRectTransform = gameObject().GetComponent<kiln::RectTransform>();
}

void MazeButton::OnDestroyed() {
    if (kiln::Image* preview = m_pPreviewImg.Get()) preview->SetSprite(nullptr);
}

// The button keeps the pointer and reads it at each redraw, so the data must stay alive as long as
// the tile shows it. No redraw is marked here; the next CheckInScreen does that.
void MazeButton::SetProperties(MazeElemReceivedData* props, bool animate) {
    m_pProperties = props;
    m_pGameMazeEntity =
        props != nullptr ? MazesManager::Instance().TryGetGameMazeEntity(props->id) : nullptr;
    m_bAnimate = animate;
    m_nLastCrownAnim = -1;
    if (kiln::Animator* crown = m_pCrownAnimator.Get()) crown->Rebind();
    ResetAnimators();
}

// Needs m_pProperties, which RefreshUI has checked. While an unlock is recorded it returns at
// once, so a redraw during the clip does not trigger it again. A maze that is locked or has no
// wins gets the locked crown.
void MazeButton::SetCrown() {
    kiln::Animator* crown = m_pCrownAnimator.Get();
    if (m_nLastCrownAnim != -1) return;  // an unlock is recorded
    MazesManager& mazes = MazesManager::Instance();
    if (m_pProperties->wins <= 0 || m_pProperties->IsLocked()) {
        if (crown) {
            crown->SetBool(kCrownAlreadyUnlocked, false);
            crown->SetTrigger(kCrownLock);
        }
        look_.crownUnlocked = false;
        return;
    }
    if (m_bAnimate && crown != nullptr) {
        crown->SetTrigger(kCrownUnlock);
        // The trigger takes the crown to its unlock clip at the next step;
        // the clip's own state is what its end is told by.
        m_nLastCrownAnim = crown->GetCurrentAnimatorStateInfo(0).shortNameHash;
        // Since -1 is the mark for no unlock, a state hash that happens to equal it is stored as
        // 0.
        if (m_nLastCrownAnim == -1) m_nLastCrownAnim = 0;
        look_.crownAnimating = true;
    } else if (crown != nullptr) {
        crown->SetBool(kCrownAlreadyUnlocked, true);
    }
    look_.crownUnlocked = true;
    mazes.SetMazeRecentlyCompleted(false);
}

// Fills look_ along with the widgets, so DumpState can report the tile even where a handle is
// empty. Without the maze, the global data or the economy's item settings it returns before
// drawing anything.
void MazeButton::RefreshUI() {
    EconomyManager* economy = EconomyManager::Instance();
    if (m_pProperties == nullptr || GlobalDataManager::Instance() == nullptr ||
        economy == nullptr || economy->m_itemsSettingsData_Local() == nullptr) {
        return;
    }
    const MazeElemReceivedData& maze = *m_pProperties;
    look_.background = DifficultyColor(maze.difficulty).value_or(kiln::Color::Black());
    if (kiln::Image* bg = m_pBackgroundImg.Get()) bg->color = look_.background;
    if (!m_pCrownAnimator) m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
    SetCrown();
    look_.locked = maze.IsLocked();
    // The badge marks a locked maze that the player can pay for: at a price of 500, holding 500
    // shows it and 499 does not.
    look_.badge =
        maze.IsLocked() && PlayerProgressManager::GetCurrencyInventoryAmount(
                               static_cast<ECurrencyID>(maze.price.type)) >= maze.price.amount;
    if (kiln::Image* badge = m_pBadgeImg.Get()) badge->gameObject().SetActive(look_.badge);
    look_.label = GlobalTextsManager::TXT().GetString(maze.IsLocked() ? "UNLOCK" : "PLAY");
    if (kiln::Text* label = m_pButtonTxt.Get()) label->SetText(look_.label);
    if (kiln::Image* btn = m_pButtonbackground.Get()) {
        btn->color = maze.IsLocked() ? m_pBuyColor : m_pPlayColor;
    }
    if (kiln::Image* currency = m_pCurrency.Get()) currency->gameObject().SetActive(false);
    if (kiln::Text* name = m_pMazeName.Get()) name->SetText(maze.name);
    auto own = MazeOwnPreview(m_pGameMazeEntity.get());
    look_.defaultPreview = own == nullptr;
    if (kiln::Image* preview = m_pPreviewImg.Get()) {
        preview->SetSprite(own ? own : MazePreviewOrDefault(nullptr));
        preview->color = kiln::Color::White();
    }
}

void MazeButton::Tick() {
    kiln::GameObject* panel = m_pMainPanel.Get();
    if (panel != nullptr && panel->activeSelf() && m_bNeedsRefresh) {
        RefreshUI();
        m_bNeedsRefresh = false;
    }
    kiln::Animator* crown = m_pCrownAnimator.Get();
    // The end needs both a changed state and the loading reason gone. If the crown was in state 7
    // when triggered, the test fails while the hash is still 7, fails again while the clip's
    // events hold the reason, and passes once they have removed it.
    if (m_bAnimate && m_nLastCrownAnim != -1 && crown != nullptr &&
        crown->GetCurrentAnimatorStateInfo(0).shortNameHash != m_nLastCrownAnim &&
        !LoadingOf(*this).HasLoading(ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM)) {
        // The unlock clip has ended: its events hold the crown's own loading
        // reason while it plays. That reason shows no overlay, so the
        // overlay's state cannot tell the clip's end. The next redraw shows
        // the crown as already unlocked.
        m_nLastCrownAnim = -1;
        m_bAnimate = false;
        m_bNeedsRefresh = true;
        look_.crownAnimating = false;
    }
}

void MazeButton::OnPlayButton() {
    if (m_pProperties == nullptr) return;
    MazesManager::Instance().SelectMaze(m_pProperties->id);
}

// Tests the tile's position with half its height to spare above and below, and nothing at the
// sides. On a screen 1920 high, a tile 200 high counts from y -100 to 2020. Each call also marks a
// redraw, through SetElementsVisible, even if the visibility is unchanged.
bool MazeButton::CheckInScreen() {
    m_bInScreen = false;
    kiln::RectTransform* rect = m_pRectTransform.Get();
    if (m_fHeight <= 0.0f && rect != nullptr) m_fHeight = rect->rect().height;
    const float h = std::max(m_fHeight, 0.0f);
    const kiln::Vec3 p = gameObject().transform().position();
    const float w = static_cast<float>(kiln::Screen::width());
    const float top = static_cast<float>(kiln::Screen::height()) + h / 2.0f;
    m_bInScreen = p.x >= 0.0f && p.x <= w && p.y >= -h / 2.0f && p.y <= top;
    SetElementsVisible(m_bInScreen);
    return m_bInScreen;
}

void MazeButton::SetElementsVisible(bool visible) {
    if (kiln::GameObject* panel = m_pMainPanel.Get()) panel->SetActive(visible);
    for (const auto& animator : m_arrAnimators) {
        if (kiln::Animator* a = animator.Get()) a->SetEnabled(visible);
    }
    m_bNeedsRefresh = true;
}

void MazeButton::ResetAnimators() {
    for (const auto& animator : m_arrAnimators) {
        kiln::Animator* a = animator.Get();
        if (a == nullptr) continue;
        a->SetEnabled(false);
        a->SetEnabled(true);
    }
}

void MazeButton::DumpState(nlohmann::json& state) const {
    state["maze"] = m_pProperties ? m_pProperties->id : -1;
    state["inScreen"] = m_bInScreen;
    state["locked"] = look_.locked;
    state["badge"] = look_.badge;
    state["label"] = look_.label;
    state["crownUnlocked"] = look_.crownUnlocked;
    state["crownAnimating"] = look_.crownAnimating;
    state["defaultPreview"] = look_.defaultPreview;
}

// --- MazeCrownAnim --------------------------------------------------------------------

void MazeCrownAnim::OnStartUnlockAnim() {
    // Start and stop must come in pairs: MazeButton::Tick does not take the unlock as ended while
    // this reason is held.
    LoadingOf(*this).AddLoading(ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM);
}

void MazeCrownAnim::OnStopUnlockAnim() {
    LoadingOf(*this).RemoveLoading(ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM);
}

// --- FeaturedMazeButton ---------------------------------------------------------------

void FeaturedMazeButton::Init(int mazeID) {
    // A fresh binding drops the listener of an earlier Init, so repeated refreshes by
    // MyMazesButton do not stack up clicks. The listener holds a handle and does nothing if the
    // button is gone.
    m_pOnClick = kiln::Binding();
    kiln::Handle<FeaturedMazeButton> me(this);
    m_pOnClick.AddListener([me] {
        if (FeaturedMazeButton* b = me.Get()) b->OnButtonClick();
    });
    m_pMID = mazeID;
    // Stops the poll for the former maze so that only one runs. The id is set before the start
    // because the routine reads it from m_pMID.
    if (checkRoutine_.Running()) StopRoutine(checkRoutine_);
    checkRoutine_ = StartRoutine(CheckMazeData(), "FeaturedMazeButton.CheckMazeData");
}

// Asks for the maze once a second until its data is there, with no limit on the tries. The slot is
// fetched again after each wait instead of being carried across it. Without an own preview the
// image keeps its sprite.
kiln::Routine FeaturedMazeButton::CheckMazeData() {
    MazeGameEntitySlot* slot = MazesManager::Instance().LoadMaze(m_pMID);
    while (slot == nullptr || !slot->bHasMazeData) {
        co_await kiln::WaitSeconds(1.0f);
        slot = MazesManager::Instance().LoadMaze(m_pMID);
    }
    if (kiln::Image* preview = m_pMazePreview.Get()) {
        if (auto own = MazeOwnPreview(slot->entity.get())) preview->SetSprite(own);
    }
    const MazeElemReceivedData* maze = MazesManager::Instance().TryGetMazeInfo(m_pMID);
    if (kiln::Image* band = m_pMazeDifficultyColor.Get(); band && maze) {
        if (auto c = DifficultyColor(maze->difficulty)) band->color = *c;
    }
}

// Opens no maze directly: it notes the id as last played, then asks for the same mazes check as
// the main menu's button. The id goes first so that it is in place when the check runs.
void FeaturedMazeButton::OnButtonClick() {
    MazesManager& mazes = MazesManager::Instance();
    mazes.SetLastPlayedMazeID(m_pMID);
    mazes.CheckMazes(true, EMazesAllowReqState::FEEDBACK);
}

// --- MyMazesButton --------------------------------------------------------------------

void MyMazesButton::OnCreated() {
    Button_Rectangle_TopLabelWithBg::OnCreated();
    if (PrefabInstance* bg = m_pBackgroundPref.Get()) m_pBackground = bg->GetObject(false);
    m_arrFeaturedMazesButtons.clear();
    for (const auto& holder : m_arrFeaturedMazesButtonsPref) {
        kiln::GameObject* copy = holder ? holder->GetObject(false) : nullptr;
        // A holder without a button still gets an empty entry, so an index means the same place in
        // the holders, the buttons and the panels.
        m_arrFeaturedMazesButtons.emplace_back(copy ? copy->GetComponent<FeaturedMazeButton>()
                                                    : nullptr);
    }
}

void MyMazesButton::OnActivated() {
    Button_Rectangle_TopLabelWithBg::OnActivated();
    m_bNeedsRefresh = true;
}

void MyMazesButton::Tick() {
    Button_Rectangle_TopLabelWithBg::Tick();
    if (!m_bNeedsRefresh) return;
    RefreshUI();
    m_bNeedsRefresh = false;
}

void MyMazesButton::RefreshUI() {
    kiln::GameObject* bg = m_pBackground.Get();
    kiln::RectTransform* r = gameObject().GetComponent<kiln::RectTransform>();
    kiln::GameObject* bgChild = bg != nullptr ? bg->GetChild(0) : nullptr;
    if (bgChild != nullptr && r != nullptr) {
        if (auto* b = bgChild->GetComponent<kiln::RectTransform>()) {
            const kiln::Rect br = b->rect();
            const kiln::Rect rr = r->rect();
            // The larger ratio wins, so the background covers the button both ways: 100 by 50
            // behind 150 by 100 gives 1.5 for the width and 2 for the height, hence 2. If it is
            // already large enough, scale stays 0 and nothing is set. A side of 0 is kept out of
            // the division.
            float scale = 0.0f;
            if (br.height < rr.height && br.height > 0.0f) scale = rr.height / br.height;
            if (br.width < rr.width && br.width > 0.0f)
                scale = std::max(scale, rr.width / br.width);
            if (scale > 1.0f) bg->transform().SetLocalScale({scale, scale, 1.0f});
        }
    }
    const std::size_t k = m_arrFeaturedMazesButtons.size();
    for (std::size_t i = 0; i < k && i < m_arrFeaturedMazesPanels.size(); ++i) {
        if (kiln::GameObject* panel = m_arrFeaturedMazesPanels[i].Get()) panel->SetActive(false);
    }
    const std::vector<int>& featured = MazesManager::Instance().FeaturedMazesIds();
    // One or two featured mazes use the panels from index 3, any other number those from 0: two
    // ids light panels 3 and 4, three ids panels 0, 1 and 2. Ids that fall past the last panel are
    // not shown.
    const std::size_t offset = featured.size() == 1 || featured.size() == 2 ? 3 : 0;
    for (std::size_t i = 0; i < featured.size(); ++i) {
        const std::size_t at = i + offset;
        if (at >= m_arrFeaturedMazesPanels.size()) continue;
        if (kiln::GameObject* panel = m_arrFeaturedMazesPanels[at].Get()) panel->SetActive(true);
        if (at < k) {
            if (FeaturedMazeButton* b = m_arrFeaturedMazesButtons[at].Get()) b->Init(featured[i]);
        }
    }
}

}  // namespace nomzo
