/*
 * Runs the maze browser around one flow: StartTab launches OnTabButton, which works out the grid,
 * resizes the tile pool, repaints the tabs and then starts PrepareObjects to fill tiles over
 * several frames. ListedMazes supplies the list for the rows, the height, the crown totals and the
 * fill, so a position in one means the same maze in the others. m_bButtonsPrepared drops when a
 * tab change begins and rises when its fill ends, and Wait keeps the loading entry up in between.
 * Finished downloads come in separately through RefreshElem, whose routines take turns through
 * bRefresh.
 */
#include "game/screens/meta/home/mazes_menu.h"

#include <algorithm>
#include <utility>

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/screens/meta/home/maze_button.h"
#include "game/screens/meta/home/mazes_grid.h"
#include "game/screens/meta/shop/promotion_code_popup.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "kiln/core/engine.h"
#include "kiln/services/log.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(MazesTabButton, kiln::Component) {
    KILN_FIELD(m_aBaseColorImage);
    KILN_FIELD(m_aHighlightColorImage);
    KILN_FIELD(m_pTabNameTxt);
    KILN_FIELD(m_pCrownsCountTxt);
    KILN_FIELD(m_pLeftArrow);
    KILN_FIELD(m_pRightArrow);
    KILN_FIELD(m_pButton);
    KILN_FIELD(m_pCrownPref);
    KILN_FIELD(m_pCrownAnimator);
}
// The fields registered here are the editor data. Runtime state such as the tile pool, the tab
// handles and the grid shape is rebuilt by the menu itself.
KILN_REGISTER_COMPONENT(MazesMenu, MenuScreen) {
    KILN_FIELD(m_ButtonTemplate);
    KILN_FIELD(m_Content);
    KILN_FIELD(m_pScrollBar);
    KILN_FIELD(m_pBigTabButtonPref);
    KILN_FIELD(m_pSmallTabButtonLeftPref);
    KILN_FIELD(m_pSmallTabButtonRightPref);
    KILN_FIELD(m_pMazeListGroup);
    KILN_FIELD(m_pInputCodeButtonPref);
    KILN_FIELD(m_pInputCodeBtnColor);
    KILN_METHOD(OnScroll);
    KILN_METHOD(OnRelaxedTabButton);
    KILN_METHOD(OnChallengingTabButton);
    KILN_METHOD(OnEliteTabButton);
    KILN_METHOD(OnBackButton);
    KILN_METHOD(OnSettingsButton);
    KILN_METHOD(OnPromotionInputCodeButton);
}

// --- MazesTabButton -----------------------------------------------------------------

void MazesTabButton::OnCreated() {
    // An animator assigned in the editor is kept. Otherwise it is taken from the crown prefab, and
    // the unlocked flag is set at once on the one found.
    if (!m_pCrownAnimator) {
        m_pCrownAnimator = CrownAnimatorOf(m_pCrownPref.Get());
        if (kiln::Animator* crown = m_pCrownAnimator.Get()) {
            crown->SetBool(kCrownAlreadyUnlocked, true);
        }
    }
}

// Has to run before SetType, which hands these actions to the buttons. A later Init does not
// rewire buttons that are already set up.
void MazesTabButton::Init(Action pRelaxedAction, Action pChallengingAction, Action pEliteAction) {
    m_pRelaxedAction = std::move(pRelaxedAction);
    m_pChallengingAction = std::move(pChallengingAction);
    m_pEliteAction = std::move(pEliteAction);
}

const MazesTabButton::Action& MazesTabButton::ActionOf(EDifficultyUIType type) const {
    switch (type) {
        case EDifficultyUIType::DIFFICULTY_CHALLENGING:
            return m_pChallengingAction;
        case EDifficultyUIType::DIFFICULTY_ELITE:
            return m_pEliteAction;
        // Covers relaxed and also values outside the three tabs, so the returned reference is
        // valid for any input. It refers to a member and lives as long as the tab.
        default:
            return m_pRelaxedAction;
    }
}

namespace {

const char* TabNameKey(EDifficultyUIType type) {
    switch (type) {
        case EDifficultyUIType::DIFFICULTY_CHALLENGING:
            return "TOURNAMENTS_DIFFICULTY_CHALLENGING";
        case EDifficultyUIType::DIFFICULTY_ELITE:
            return "TOURNAMENTS_DIFFICULTY_ELITE";
        default:
            return "TOURNAMENTS_DIFFICULTY_RELAXED";
    }
}

void SetClick(ButtonRelease* button, const MazesTabButton::Action& action) {
    if (button == nullptr) return;
    // SetType runs again at each tab change, so the old binding is dropped first. Without this the
    // listeners would pile up and one click would run several actions. An empty action leaves the
    // button with no listener.
    button->m_pOnClick = kiln::Binding();
    if (action) button->m_pOnClick.AddListener(action);
}

}  // namespace

// Paints the tab for one difficulty and points its arrows at the neighbours in the order relaxed,
// challenging, elite. For challenging, left leads to relaxed and right to elite; for elite, left
// leads to challenging and right is hidden.
void MazesTabButton::SetType(EDifficultyUIType tabType, int nCrownsCount, int nCrownsMax) {
    shownType_ = tabType;
    // A difficulty without a colour row leaves the images in the colours they had.
    if (const DifficultyUITypeInfoAssoc* row = FindDifficultyColors(tabType)) {
        if (kiln::Image* base = m_aBaseColorImage.Get()) base->color = row->m_pDifficultyColor;
        if (kiln::Image* hi = m_aHighlightColorImage.Get()) {
            hi->color = row->m_pDifficultyColorHighlight;
        }
    }
    if (kiln::Text* name = m_pTabNameTxt.Get()) {
        name->SetText(GlobalTextsManager::TXT().GetString(TabNameKey(tabType)));
    }
    SetClick(m_pButton.Get(), ActionOf(tabType));
    using D = EDifficultyUIType;
    if (ButtonRelease* left = m_pLeftArrow.Get()) {
        // Relaxed is the first difficulty, so nothing lies to its left. The action is replaced
        // only for a visible arrow; a hidden one is rewired when it is next shown.
        const bool shown = tabType != D::DIFFICULTY_RELAXED;
        if (shown) {
            SetClick(left, ActionOf(tabType == D::DIFFICULTY_ELITE ? D::DIFFICULTY_CHALLENGING
                                                                   : D::DIFFICULTY_RELAXED));
        }
        left->gameObject().SetActive(shown);
    }
    if (ButtonRelease* right = m_pRightArrow.Get()) {
        const bool shown = tabType != D::DIFFICULTY_ELITE;
        if (shown) {
            SetClick(right, ActionOf(tabType == D::DIFFICULTY_RELAXED ? D::DIFFICULTY_CHALLENGING
                                                                      : D::DIFFICULTY_ELITE));
        }
        right->gameObject().SetActive(shown);
    }
    // With 3 of 12 mazes won this reads 3/12. The small tabs are passed 0 and 0, so a count text
    // wired on one of them reads 0/0.
    if (kiln::Text* crowns = m_pCrownsCountTxt.Get()) {
        crowns->SetText(std::to_string(nCrownsCount) + "/" + std::to_string(nCrownsMax));
    }
    // Repeated here because OnCreated sets the flag only on an animator it looked up itself, not
    // on one assigned in the editor.
    if (kiln::Animator* crown = m_pCrownAnimator.Get()) crown->SetBool(kCrownAlreadyUnlocked, true);
}

// --- MazesMenu: set-up --------------------------------------------------------------

std::vector<MazeElemReceivedData*> MazesMenu::ListedMazes(EDifficultyUIType difficulty) {
    std::vector<MazeElemReceivedData*> out;
    MazesManager& mazes = MazesManager::Instance();
    const std::vector<MazeElemReceivedData>* list = mazes.GetMazesList();
    if (list == nullptr) return out;
    for (const MazeElemReceivedData& m : *list) {
        if (m.difficulty != difficulty || m.starting != 0) continue;
        // The list is read-only, so the writable record is looked up by id. An id that cannot be
        // resolved is dropped, which can make the result shorter than the number of matches.
        if (MazeElemReceivedData* live = mazes.TryGetMazeInfo(m.id)) out.push_back(live);
    }
    return out;
}

void MazesMenu::OnCreated() {
    MenuScreen::OnCreated();
    if (kiln::GridLayoutGroup* grid = m_pMazeListGroup.Get()) {
        // Both the grid shape and the height need this transform; if it stays null, those two
        // steps return early and the layout is left alone.
        m_pMazeListGroupRT = grid->gameObject().GetComponent<kiln::RectTransform>();
    }
    PoolMazeButtons(MazesManager::Instance().MaxMazesForAnyDifficulty());
}

void MazesMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    kiln::Handle<MazesMenu> me(this);
    // Builds the click action for a difficulty. It holds a handle instead of this and resolves it
    // on each click, so a click that finds no menu does nothing.
    const auto action = [me](EDifficultyUIType d) {
        return [me, d] {
            if (MazesMenu* s = me.Get()) s->StartTab(d);
        };
    };
    // Each tab receives the actions for all three difficulties, because any of them may show any
    // difficulty later and picks the right action in SetType.
    for (auto [holder, tab] : {std::pair{&m_pBigTabButtonPref, &m_pBigTabButton},
                               std::pair{&m_pSmallTabButtonLeftPref, &m_pSmallTabButtonLeft},
                               std::pair{&m_pSmallTabButtonRightPref, &m_pSmallTabButtonRight}}) {
        if (PreInitPrefabInstanceGetComponent(holder->Get(), *tab) && *tab) {
            (*tab)->Init(action(EDifficultyUIType::DIFFICULTY_RELAXED),
                         action(EDifficultyUIType::DIFFICULTY_CHALLENGING),
                         action(EDifficultyUIType::DIFFICULTY_ELITE));
        }
    }
    if (PreInitPrefabInstanceGetComponent(m_pInputCodeButtonPref.Get(), m_pInputCodeButton) &&
        m_pInputCodeButton) {
        m_pInputCodeButton->Init(m_pInputCodeBtnColor,
                                 GlobalTextsManager::TXT().GetString("INPUT_CODE"), [me] {
                                     if (MazesMenu* s = me.Get()) s->OnPromotionInputCodeButton();
                                 });
    }
}

// Sizes the pool for the largest difficulty rather than the current one, so that changing tabs
// mostly just toggles tiles. The argument decides how many are active: with a maximum of 12 and a
// tab of 7, tiles 0 to 6 are on and 7 to 11 off. If the maximum drops to 10, the last two are
// destroyed.
void MazesMenu::PoolMazeButtons(int noOfVisibleMazes) {
    // The lower bound of 0 matters: with a negative n the loop below would still run on an empty
    // pool and call back() on it.
    const int n = std::max(MazesManager::Instance().MaxMazesForAnyDifficulty(), 0);
    while (static_cast<int>(m_arrButtons.size()) > n) {
        if (MazeButton* last = m_arrButtons.back().Get()) {
            last->gameObject().SetActive(false);
            kiln::Engine::Get().Destroy(&last->gameObject());
        }
        m_arrButtons.pop_back();
    }
    kiln::GameObject* content = m_Content.Get();
    const kiln::Template* tile = m_ButtonTemplate.get();
    while (static_cast<int>(m_arrButtons.size()) < n && content != nullptr && tile != nullptr) {
        kiln::GameObject* copy = kiln::Instantiate(*tile, &content->transform());
        MazeButton* button = copy ? copy->GetComponent<MazeButton>() : nullptr;
        // Leaving the loop is required, since the pool does not grow on this path and the loop
        // would repeat without end. Tiles made earlier stay in use.
        if (button == nullptr) {
            kiln::Log::Error("mazes browser: the tile template has no MazeButton");
            break;
        }
        m_arrButtons.emplace_back(button);
    }
    for (int i = 0; i < static_cast<int>(m_arrButtons.size()); ++i) {
        // An empty handle is skipped but keeps its slot, so tile i still belongs to list position
        // i.
        if (MazeButton* b = m_arrButtons[static_cast<std::size_t>(i)].Get()) {
            b->gameObject().SetActive(i < noOfVisibleMazes);
        }
    }
}

// --- MazesMenu: activation and tabs ----------------------------------------------------

void MazesMenu::OnActivated() {
    MenuScreen::OnActivated();
    MazesManager& mazes = MazesManager::Instance();
    kiln::Handle<MazesMenu> me(this);
    // The callback is a single static slot, so it must be cleared again when the menu is
    // deactivated, as OnDeactivated does.
    MazesManager::pDownloadCallback = [me](const std::vector<int>& ids) {
        if (MazesMenu* s = me.Get()) s->RefreshElem(ids);
    };
    mazes.m_eMazesAllowToProcessType = EMazesAllowToProcessType::ALL;
    const int last = mazes.LastPlayedMazeID();
    entryMaze_ = last;
    entryJustWon_ = mazes.MazeRecentlyCompleted();
    // Opens on the difficulty of the last played maze. With no such maze, or one the catalogue
    // cannot find, the tab from the previous visit stays, or relaxed on the first.
    if (last >= 0) {
        if (const MazeElemReceivedData* maze = mazes.TryGetMazeInfo(last)) {
            m_eCurrentTab = maze->difficulty;
        }
    }
    // OnTabButton lowers this too, but doing it here means a true left from an earlier visit is
    // gone whenever the routine takes its first step.
    m_bButtonsPrepared = false;
    StartTab(m_eCurrentTab);
}

void MazesMenu::StartTab(EDifficultyUIType difficulty) {
    // Drops a tab change that is still pending, so after several quick clicks the last one wins. A
    // fill already under way is stopped later, in OnTabButton.
    if (tabRoutine_.Running()) StopRoutine(tabRoutine_);
    tabRoutine_ = StartRoutine(OnTabButton(difficulty), "MazesMenu.OnTabButton");
}

void MazesMenu::OnRelaxedTabButton() {
    StartTab(EDifficultyUIType::DIFFICULTY_RELAXED);
}
void MazesMenu::OnChallengingTabButton() {
    StartTab(EDifficultyUIType::DIFFICULTY_CHALLENGING);
}
void MazesMenu::OnEliteTabButton() {
    StartTab(EDifficultyUIType::DIFFICULTY_ELITE);
}

// The order of steps matters. The current tab is set before the layout, the tab buttons and the
// fill, which read it, and the old fill is stopped only after the wait.
kiln::Routine MazesMenu::OnTabButton(EDifficultyUIType difficulty) {
    m_bButtonsPrepared = false;
    co_await kiln::EndOfFrame();
    m_eCurrentTab = difficulty;
    MazesManager& mazes = MazesManager::Instance();
    mazes.m_eMazesMenuCurrentTab_ = difficulty;
    mazes.PrioritizeMazesToProcess(difficulty);
    // RefreshMazeTabButtons only adds to these two, so without the reset the crowns of the
    // previous tab would be counted in.
    m_nCrownsCount = 0;
    m_nCrownsMax = 0;
    // Must come before CalculateHeight, which uses the row count stored here.
    ComputeCurrentMazesGridProperties();
    CalculateHeight();
    PoolMazeButtons(static_cast<int>(ListedMazes(difficulty).size()));
    RefreshMazeTabButtons();
    // A fill left running would go on writing into the same pooled tiles as the new one.
    if (m_pPrepareBtnsRoutine.Running()) StopRoutine(m_pPrepareBtnsRoutine);
    m_pPrepareBtnsRoutine = StartRoutine(PrepareObjects(), "MazesMenu.PrepareObjects");
}

void MazesMenu::ComputeCurrentMazesGridProperties() {
    // -1 stands for an unknown shape and remains when the grid or its transform is missing, or
    // when the grid is not flexible. CalculateHeight and CenterButton pass it on as it is.
    m_nCurrentMazesGridColumns = -1;
    m_nCurrentMazesGridRows = -1;
    kiln::GridLayoutGroup* grid = m_pMazeListGroup.Get();
    kiln::RectTransform* rect = m_pMazeListGroupRT.Get();
    if (grid == nullptr || rect == nullptr ||
        grid->constraint != kiln::GridLayoutGroup::Constraint::Flexible) {
        return;
    }
    // Padding is not available to the tiles: a rect 1000 wide with 20 on each side leaves 960 to
    // divide into columns.
    const float width = rect->rect().width - static_cast<float>(grid->padding.horizontal());
    const MazesGridShape shape =
        ComputeMazesGridShape(width, grid->cellSize.x, grid->spacing.x,
                              static_cast<int>(ListedMazes(m_eCurrentTab).size()));
    m_nCurrentMazesGridColumns = shape.columns;
    m_nCurrentMazesGridRows = shape.rows;
}

void MazesMenu::CalculateHeight() {
    kiln::GridLayoutGroup* grid = m_pMazeListGroup.Get();
    kiln::RectTransform* rect = m_pMazeListGroupRT.Get();
    if (grid == nullptr || rect == nullptr) return;
    const int n = static_cast<int>(ListedMazes(m_eCurrentTab).size());
    // Stays 0 when there is no navigation bar or it has no rect transform, and is then passed to
    // the height calculation as 0.
    float navBar = 0.0f;
    if (kiln::GameObject* bar = m_pNavigationBar.Get()) {
        if (auto* r = bar->GetComponent<kiln::RectTransform>()) navBar = r->rect().height;
    }
    const float height = MazesListHeight(
        n, m_nCurrentMazesGridRows, navBar, static_cast<float>(grid->padding.top),
        static_cast<float>(grid->padding.bottom), grid->cellSize.y, grid->spacing.y);
    rect->SetSizeWithCurrentAnchors(kiln::RectTransform::Axis::Vertical, height);
    if (n <= 0) {
        if (kiln::Scrollbar* bar = m_pScrollBar.Get()) bar->SetValue(1.0f);
    }
}

// Counts mazes, not victories: a maze won five times adds one crown. The totals are updated before
// the check for missing tabs, so DumpState reports them even if nothing can be painted.
void MazesMenu::RefreshMazeTabButtons() {
    for (const MazeElemReceivedData* m : ListedMazes(m_eCurrentTab)) {
        ++m_nCrownsMax;
        if (m->wins > 0) ++m_nCrownsCount;
    }
    MazesTabButton* big = m_pBigTabButton.Get();
    MazesTabButton* left = m_pSmallTabButtonLeft.Get();
    MazesTabButton* right = m_pSmallTabButtonRight.Get();
    if (big == nullptr || left == nullptr || right == nullptr || !m_pBigTabButtonPref) return;
    using D = EDifficultyUIType;
    big->SetType(m_eCurrentTab, m_nCrownsCount, m_nCrownsMax);
    // Collects the two other difficulties in fixed order: on elite, left shows relaxed and right
    // challenging. If the current tab were none of the three, all three would be collected and the
    // small tabs left unchanged.
    std::vector<D> others;
    for (D d : {D::DIFFICULTY_RELAXED, D::DIFFICULTY_CHALLENGING, D::DIFFICULTY_ELITE}) {
        if (d != m_eCurrentTab) others.push_back(d);
    }
    if (others.size() == 2) {
        left->SetType(others[0], 0, 0);
        right->SetType(others[1], 0, 0);
    }
    // The enum value minus one serves as the position among the siblings, so a value of 2 puts the
    // big tab at index 1. Renumbering the enum would move the tab.
    m_pBigTabButtonPref->gameObject().SetSiblingIndex(static_cast<int>(m_eCurrentTab) - 1);
}

// --- MazesMenu: filling, centring, visibility ------------------------------------------

kiln::Routine MazesMenu::PrepareObjects() {
    // After the first wait only the size of this list is used. The records are looked up again by
    // the stored ids, because the catalogue may change between frames.
    const std::vector<MazeElemReceivedData*> list = ListedMazes(m_eCurrentTab);
    listedIds_.clear();
    for (const MazeElemReceivedData* m : list) listedIds_.push_back(m->id);
    co_await kiln::EndOfFrame();
    MazesManager& mazes = MazesManager::Instance();
    if (kiln::Scrollbar* bar = m_pScrollBar.Get()) bar->SetValue(1.0f);
    // The live id wins; the one saved on activation steps in when the catalogue reports a negative
    // id.
    const int last = mazes.LastPlayedMazeID() >= 0 ? mazes.LastPlayedMazeID() : entryMaze_;
    const bool justWon = mazes.MazeRecentlyCompleted() || entryJustWon_;
    // Used up here, so a later tab change does not present the same win again on the strength of
    // the saved flag.
    entryJustWon_ = false;
    // Needs the ids stored above and the grid shape from OnTabButton, and replaces the scroll
    // value of 1 set a moment ago.
    CenterButton(last);
    const auto at = std::find(listedIds_.begin(), listedIds_.end(), last);
    // For listed ids 4, 9 and 15 with 9 played last, filling starts at position 1. A maze from
    // another tab is not found, and filling starts at 0.
    const int start = at != listedIds_.end() ? static_cast<int>(at - listedIds_.begin()) : 0;
    for (int p : MazesFillOrder(static_cast<int>(list.size()), start)) {
        // The pool can be shorter than the list, for instance when creating tiles stopped early,
        // so positions beyond it are passed over.
        if (p >= static_cast<int>(m_arrButtons.size())) continue;
        MazeButton* tile = m_arrButtons[static_cast<std::size_t>(p)].Get();
        MazeElemReceivedData* record =
            mazes.TryGetMazeInfo(listedIds_[static_cast<std::size_t>(p)]);
        if (tile == nullptr || record == nullptr) continue;
        tile->gameObject().SetActive(true);
        // The win is flagged only on the tile of the last played maze.
        tile->SetProperties(record, record->id == last && justWon);
        tile->setNeedsRefresh(true);
        // Spreads the set-up over frames. Skipped positions above do not cost a frame.
        co_await kiln::EndOfFrame();
    }
    for (std::size_t i = list.size(); i < m_arrButtons.size(); ++i) {
        if (MazeButton* b = m_arrButtons[i].Get()) b->gameObject().SetActive(false);
    }
    // Reached only when the fill runs to its end. A stopped fill leaves the flag down, so Wait
    // goes on until the replacement fill is done.
    m_bButtonsPrepared = true;
    HideObjectsOutsideScreen();
}

float MazesMenu::GridHeight() const {
    kiln::RectTransform* rect = m_pMazeListGroupRT.Get();
    return rect ? rect->rect().height : 0.0f;
}

// Works from listedIds_, so the id must belong to the latest fill; otherwise the index is -1 and
// the scroll calculation is given that.
void MazesMenu::CenterButton(int nMazeId) {
    const auto at = std::find(listedIds_.begin(), listedIds_.end(), nMazeId);
    const int index = at != listedIds_.end() ? static_cast<int>(at - listedIds_.begin()) : -1;
    const kiln::GridLayoutGroup* grid = m_pMazeListGroup.Get();
    const float value =
        MazesCenterScrollValue(nMazeId, index, m_nCurrentMazesGridColumns, m_nCurrentMazesGridRows,
                               grid ? grid->cellSize.y : 0.0f, GridHeight());
    if (kiln::Scrollbar* bar = m_pScrollBar.Get()) bar->SetValue(value);
}

void MazesMenu::OnScroll() {
    HideObjectsOutsideScreen();
}

void MazesMenu::HideObjectsOutsideScreen() {
    for (const auto& handle : m_arrButtons) {
        MazeButton* tile = handle.Get();
        if (tile == nullptr || !tile->gameObject().activeSelf()) continue;
        // The earlier state is read before the new check, so the animators are reset when a tile
        // comes into view and not on each scroll event while it stays there.
        const bool was = tile->IsInScreen();
        if (tile->CheckInScreen() && !was) tile->ResetAnimators();
    }
}

// --- MazesMenu: downloads ------------------------------------------------------------

void MazesMenu::RefreshElem(const std::vector<int>& arrMazes) {
    // The catalogue empties its list right after this call: the routine
    // copies it in its first step.
    m_arrRefreshRoutines.push_back(StartRoutine(StartRefresh(arrMazes), "MazesMenu.StartRefresh"));
}

// A tile with no record accepts any maze, and a tile showing another id is left alone. For the
// same id, a different record object with a changed name, difficulty or price calls for a redraw;
// otherwise it depends on whether the catalogue's game entity differs from the one the tile holds.
bool MazesMenu::ShouldRefreshMazeButton(const MazeButton& pBtn, const MazeElemReceivedData& pMaze) {
    const MazeElemReceivedData* shown = pBtn.GetMazeProperties();
    if (shown == nullptr) return true;
    if (shown->id != pMaze.id) return false;
    if (shown != &pMaze) {
        if (shown->name != pMaze.name || shown->difficulty != pMaze.difficulty ||
            shown->price.type != pMaze.price.type || shown->price.amount != pMaze.price.amount) {
            return true;
        }
    }
    return MazesManager::Instance().TryGetGameMazeEntity(pMaze.id).get() != pBtn.GetMazeEntity();
}

kiln::Routine MazesMenu::StartRefresh(std::vector<int> arrMazes) {
    // One batch redraws at a time. Later batches wait here until the flag falls, at the end of the
    // running batch or in OnDeactivated.
    co_await kiln::WaitWhile([this] { return bRefresh; });
    bRefresh = true;
    MazesManager& mazes = MazesManager::Instance();
    for (int id : arrMazes) {
        MazeElemReceivedData* record = mazes.TryGetMazeInfo(id);
        if (record == nullptr) continue;
        for (const auto& handle : m_arrButtons) {
            MazeButton* tile = handle.Get();
            if (tile == nullptr || !tile->gameObject().activeSelf() ||
                !ShouldRefreshMazeButton(*tile, *record)) {
                continue;
            }
            // Passing false keeps a redraw after a download from presenting the maze as just won.
            tile->SetProperties(record, false);
            tile->setNeedsRefresh(true);
            co_await kiln::EndOfFrame();
            // One tile per record: without the break, a second tile that shows nothing yet would
            // accept the same maze.
            break;
        }
    }
    bRefresh = false;
}

// --- MazesMenu: frame, exit and buttons ------------------------------------------------

void MazesMenu::Tick() {
    MenuScreen::Tick();
    if (!m_bForceRefresh) return;
    // Cleared before the restart, so one request rebuilds the current tab once and not on each
    // frame.
    m_bForceRefresh = false;
    StartTab(m_eCurrentTab);
}

void MazesMenu::OnDeactivated() {
    MenuScreen::OnDeactivated();
    // Cleared first, so no new refresh can start while the running ones are being stopped.
    MazesManager::pDownloadCallback = nullptr;
    for (const kiln::RoutineHandle& routine : m_arrRefreshRoutines) {
        if (routine.Running()) StopRoutine(routine);
    }
    m_arrRefreshRoutines.clear();
    // A routine stopped in the middle of a batch never reaches its own reset. Left true, the flag
    // would make the refreshes of the next visit wait forever.
    bRefresh = false;
}

kiln::Task<> MazesMenu::Wait() {
    Loading().AddLoading(ELoadingObjType::PREPARE_MAZES_BUTTONS);
    // A tab change during the wait lowers the flag again, so the loading entry then also covers
    // the new fill.
    co_await kiln::WaitWhile([this] { return !m_bButtonsPrepared; });
    Loading().RemoveLoading(ELoadingObjType::PREPARE_MAZES_BUTTONS);
}

// Dismissing the root screen does not close it but brings up the quit question, where yes ends the
// game.
void MazesMenu::OnDismiss() {
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_QUIT_CONFIRM, true, false,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

void MazesMenu::OnBackButton() {
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void MazesMenu::OnSettingsButton() {
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_SETTINGS, true, true,
                             EMenuScreenType::MENU_SCREEN_NONE);
    }
}

void MazesMenu::OnPromotionInputCodeButton() {
    PromotionCodePopupMenu::OpenWithDefaultCode(Menus());
}

// The listed ids come from the latest fill, so they can differ from the tab while a change is in
// progress. Columns and rows read -1 when the shape is unknown.
void MazesMenu::DumpState(nlohmann::json& state) const {
    state["tab"] = static_cast<int>(m_eCurrentTab);
    state["prepared"] = m_bButtonsPrepared;
    state["crowns"] = m_nCrownsCount;
    state["crownsMax"] = m_nCrownsMax;
    state["columns"] = m_nCurrentMazesGridColumns;
    state["rows"] = m_nCurrentMazesGridRows;
    state["listed"] = listedIds_;
    state["pool"] = m_arrButtons.size();
    state["scroll"] = m_pScrollBar ? m_pScrollBar->value() : 1.0f;
}

}  // namespace nomzo
