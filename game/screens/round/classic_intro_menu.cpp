/*
 * Lets the player choose a speed and an unlocked start stage for a classic game, pay and start it,
 * and lists the safes tied to the checkpoints. Both screens draw from the shared
 * ClassicCheckpoints and the speed kept by PlayerProgressManager. Each remembers the refresh count
 * it last drew, so Tick can spot newer data and redraw once the screen is current and not loading.
 * The stage arrows move an index through the list built by RefreshUI, and PlayFrom hands the
 * chosen round to the launcher from the payment callback. In the popup, InitInfos must build the
 * rows before RefreshUI fills their texts.
 */
#include "game/screens/round/classic_intro_menu.h"

#include <algorithm>

#include "game/menus/button_release.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/round/hud/classic_checkpoints.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/classic_screens.h"
#include "game/screens/round/round_screen_helpers.h"
#include "kiln/core/engine.h"
#include "kiln/core/transform.h"
#include "kiln/data/template.h"
#include "kiln/input/input.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(ClassicIntroSafeInfo, kiln::Component) {
    KILN_FIELD(m_pSafePref);
}
KILN_REGISTER_COMPONENT(ClassicIntroMenu, MenuScreen) {
    KILN_FIELD(m_pTxtStageNo);
    KILN_FIELD(m_pTxtCheckPoint);
    KILN_FIELD(m_pTxtDiffilculty);
    KILN_FIELD(m_pPanelNextChest);
    KILN_FIELD(m_pPanelNoMmoreChests);
    KILN_FIELD(m_pNextChestBtnPrefabInstance);
    KILN_FIELD(m_pBtnPlay);
    KILN_FIELD(m_pBtnStageLeft_);
    KILN_FIELD(m_pBtnStageRight_);
    KILN_METHOD(OnPlayBtnClicked);
    KILN_METHOD(OnBackBtnClicked);
    KILN_METHOD(OnClassicChestInfoBtnClicked);
    KILN_METHOD(OnStageLeftArrowBtnClicked);
    KILN_METHOD(OnStageRightArrowBtnClicked);
    KILN_METHOD(OnDifficultyLeftArrowBtnClicked);
    KILN_METHOD(OnDifficultyRightArrowBtnClicked);
}
KILN_REGISTER_COMPONENT(ClassicChestsInfoPopup, MenuScreen) {
    KILN_FIELD(m_pTxtDifficulty);
    KILN_FIELD(m_pEditChestInfo);
    KILN_FIELD(m_pChestInfoRef);
    KILN_FIELD(m_pScrollRect);
    KILN_FIELD(m_pContent);
    KILN_METHOD(OnCloseButton);
}

namespace {

// False without a menu manager and while loading runs. Both Tick methods use it to hold back a
// redraw, which stays pending and is tried again on the next frame.
bool IsCurrentScreen(const MenuScreen& screen) {
    const MenuManager* menus = screen.Menus();
    return menus != nullptr && menus->GetCurrentScreenType() == screen.m_eType &&
           !screen.Loading().IsLoading();
}

// Looks at direct children and returns the first exact match. A null parent gives null, so lookups
// can be nested without a check at each level, as InitInfos does for the row texts.
kiln::GameObject* ChildNamed(kiln::GameObject* parent, std::string_view name) {
    if (parent == nullptr) return nullptr;
    kiln::Transform& t = parent->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        if (t.GetChild(i)->gameObject().name() == name) return &t.GetChild(i)->gameObject();
    }
    return nullptr;
}

}  // namespace

// An id outside the three speeds gives an empty string, which RefreshDifficultyText takes as a
// sign to leave its label as it is.
std::string ClassicSpeedText(int eClassicGameID) {
    switch (static_cast<EClassicGameID>(eClassicGameID)) {
        case EClassicGameID::EASY:
            return Txt("CLASSIC_OPTION_DIFFICULTY_EASY");
        case EClassicGameID::NORMAL:
            return Txt("CLASSIC_OPTION_DIFFICULTY_NORMAL");
        case EClassicGameID::ORIGINAL:
            return Txt("CLASSIC_OPTION_DIFFICULTY_ORIGINAL");
        default:
            return {};
    }
}

// --- Next safe ------------------------------------------------------------------

void ClassicIntroSafeInfo::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    // Handles already resolved are skipped, so calling this again, as Init does, repeats just the
    // lookups that found nothing before.
    if (!m_pSafe) {
        if (PrefabInstance* holder = m_pSafePref.Get()) m_pSafe = holder->GetObject(false);
    }
    if (!m_pButton) {
        if (kiln::GameObject* info = ChildNamed(&gameObject(), "bt_chest_info")) {
            m_pButton = info->GetComponent<ButtonRelease>();
        }
    }
}

// Resolves the button first, so it does not depend on an earlier pre-init. Each call adds another
// listener, so it must be called once per instance; otherwise one click would run several
// callbacks.
void ClassicIntroSafeInfo::Init(std::function<void()> callback) {
    PreInitAllPrefabInstances();
    if (ButtonRelease* button = m_pButton.Get())
        button->m_pOnClick.AddListener(std::move(callback));
}

void ClassicIntroSafeInfo::SetSafeOpened(bool open) {
    // The safe's picture: its "Open" child shows an opened safe.
    if (kiln::GameObject* opened = ChildNamed(m_pSafe.Get(), "Open")) opened->SetActive(open);
}

// --- Intro ----------------------------------------------------------------------

void ClassicIntroMenu::OnCreated() {
    MenuScreen::OnCreated();
    OnPageVisible
        .Connect([this] {
            // Lets the screen start a game as soon as it is visible, through the same payment path
            // as a click.
            if (m_bPlayOnVisible) OnPlayBtnClicked();
        })
        .Release();
}

void ClassicIntroMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    // Once m_pClassicSafeInfo is filled this block is skipped, so the click callback is attached
    // one time however often pre-init runs.
    if (!m_pClassicSafeInfo && PreInitPrefabInstanceGetComponent(
                                   m_pNextChestBtnPrefabInstance.Get(), m_pClassicSafeInfo)) {
        // The callback holds a handle and not the bare pointer, so a click after the menu is gone
        // finds null and does nothing.
        kiln::Handle<ClassicIntroMenu> me(this);
        m_pClassicSafeInfo->Init([me] {
            if (ClassicIntroMenu* intro = me.Get()) intro->OnClassicChestInfoBtnClicked();
        });
    }
}

void ClassicIntroMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Old hints are hidden first and the play hint is decided last, so that hiding does not undo
    // what TryShowHints activates.
    HideAllTutorialHints();
    ShowClassicPrice(m_pBtnPlay.Get());
    RefreshUI();
    TryShowHints();
}

// Two signals ask for a redraw: the flag, and a refresh count that differs from the one last
// drawn. RefreshUI settles both.
bool ClassicIntroMenu::NeedsRefresh() const {
    return m_bRefreshUI || seenRefreshes_ != ClassicCheckpoints::refreshCount();
}

void ClassicIntroMenu::Tick() {
    MenuScreen::Tick();
    if (NeedsRefresh() && IsCurrentScreen(*this)) RefreshUI();
    MenuManager* menus = Menus();
    // Enter acts like the play button, but not during a page transition, when a key press could
    // pay for a game while the screens are still changing.
    if (menus != nullptr && menus->GetCurrentScreenType() == m_eType &&
        !menus->IsPageTransitionInProgress() && kiln::Input::Get().GetKeyDown(kiln::Key::Enter)) {
        OnPlayBtnClicked();
    }
}

void ClassicIntroMenu::RefreshUI() {
    m_bRefreshUI = false;
    // The count is stored before the data is read, so a refresh that comes later still differs
    // from it and leads to another redraw.
    seenRefreshes_ = ClassicCheckpoints::refreshCount();
    m_arrStagesToStartFromUnlockedCheckpoints.clear();
    ClassicCheckpoints& checkpoints = ClassicCheckpoints::Instance();
    const int a = checkpoints.GetNextStageToComplete();
    const int b = checkpoints.LastCompletedStage();
    // Having no next stage (a is 0) means that all is collected only if some stage was completed:
    // a = 0 with b = 40 makes next false, while a = 0 with b = 0 keeps it true.
    const bool next = a != 0 || b <= 0;
    // Without checkpoints (the backend never sent any, as offline) there is
    // no next safe to name, nor one collected: neither panel shows.
    const bool any = !checkpoints.checkpoints().empty();
    if (kiln::GameObject* panel = m_pPanelNextChest.Get()) panel->SetActive(any && next);
    if (kiln::GameObject* panel = m_pPanelNoMmoreChests.Get()) panel->SetActive(any && !next);
    if (next) {
        if (kiln::Text* t = m_pTxtStageNo.Get()) {
            t->SetText(ReplaceToken(Txt("STAGE_NO"), "$X$", std::to_string(a)));
        }
    }
    m_arrStagesToStartFromUnlockedCheckpoints =
        checkpoints.GetStagesToStartFromUnlockedCheckpoints();
    // Selects the last start stage in the list. With stages 1, 11 and 21 the index is 2; an empty
    // list gives -1, which the readers of the index handle. Each refresh chooses anew, so an
    // earlier arrow selection is not kept.
    m_nCurrentIdxStagesToStartFromUnlockedCheckpoints =
        static_cast<int>(m_arrStagesToStartFromUnlockedCheckpoints.size()) - 1;
    RefreshDifficultyText();
    RefreshCheckPointText();
    // With one stage or none the arrows have nothing to step to, so they get the
    // DISABLED_INTERACTABLE state.
    const auto look = m_arrStagesToStartFromUnlockedCheckpoints.size() > 1
                          ? ButtonRelease::EState::ENABLED
                          : ButtonRelease::EState::DISABLED_INTERACTABLE;
    for (const auto& arrow : {m_pBtnStageLeft_, m_pBtnStageRight_}) {
        if (ButtonRelease* button = arrow.Get()) button->SetInteractable(look);
    }
}

void ClassicIntroMenu::RefreshDifficultyText() {
    const std::string name =
        ClassicSpeedText(static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()));
    if (kiln::Text* t = m_pTxtDiffilculty.Get(); t != nullptr && !name.empty()) t->SetText(name);
}

void ClassicIntroMenu::RefreshCheckPointText() {
    // An index outside the list, such as -1 for an empty one, shows stage 1. This matches the
    // round 0 that ChosenRound returns in the same case.
    const int i = m_nCurrentIdxStagesToStartFromUnlockedCheckpoints;
    const int stage =
        i >= 0 && i < static_cast<int>(m_arrStagesToStartFromUnlockedCheckpoints.size())
            ? m_arrStagesToStartFromUnlockedCheckpoints[static_cast<std::size_t>(i)]
            : 1;
    if (kiln::Text* t = m_pTxtCheckPoint.Get()) t->SetText(std::to_string(stage));
}

void ClassicIntroMenu::OnStageLeftArrowBtnClicked() {
    ButtonSound();
    const int n = static_cast<int>(m_arrStagesToStartFromUnlockedCheckpoints.size());
    if (n == 0) return;
    int& i = m_nCurrentIdxStagesToStartFromUnlockedCheckpoints;
    // Wraps from the first entry to the last: with n = 3, index 0 becomes 2 and index 2 becomes 1.
    // The empty list was turned away above, so n - 1 is a valid index.
    i = i <= 0 ? n - 1 : i - 1;
    RefreshCheckPointText();
}

void ClassicIntroMenu::OnStageRightArrowBtnClicked() {
    ButtonSound();
    const int n = static_cast<int>(m_arrStagesToStartFromUnlockedCheckpoints.size());
    if (n == 0) return;
    int& i = m_nCurrentIdxStagesToStartFromUnlockedCheckpoints;
    // Wraps from the last entry to the first: with n = 3, index 2 becomes 0.
    i = i >= n - 1 ? 0 : i + 1;
    RefreshCheckPointText();
}

int ClassicIntroMenu::NextSpeed(int eClassicGameID, int direction) {
    // EASY 1, NORMAL 2, ORIGINAL 3, round in both directions.
    const int speed = eClassicGameID >= 1 && eClassicGameID <= 3 ? eClassicGameID : 3;
    // Adding 2 modulo 3 is one step back without a negative operand: speed 1 to the left gives (0
    // + 2) % 3 + 1 = 3, and speed 3 to the right gives (2 + 1) % 3 + 1 = 1. A direction of 0 steps
    // forward.
    return (speed - 1 + (direction < 0 ? 2 : 1)) % 3 + 1;
}

// The new speed is stored before the checkpoints are refreshed, so whatever reads it from then on
// sees the new choice. The label is not set here; it follows when RefreshUI next runs.
void ClassicIntroMenu::OnDifficultyLeftArrowBtnClicked() {
    ButtonSound();
    PlayerProgressManager::SetLastSelectedClassicGameID(static_cast<EClassicGameID>(
        NextSpeed(static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()), -1)));
    ClassicCheckpoints::Refresh();
}

void ClassicIntroMenu::OnDifficultyRightArrowBtnClicked() {
    ButtonSound();
    PlayerProgressManager::SetLastSelectedClassicGameID(static_cast<EClassicGameID>(
        NextSpeed(static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()), 1)));
    ClassicCheckpoints::Refresh();
}

void ClassicIntroMenu::OnClassicChestInfoBtnClicked() {
    HideAllTutorialHints();
    ButtonSound();
    if (MenuManager* menus = Menus()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_CLASSIC_CHESTS_INFO, true, false);
    }
}

void ClassicIntroMenu::OnBackBtnClicked() {
    if (MenuManager* menus = Menus()) menus->OnBack(false);
}

// The screen current at this moment is passed on as the one the game was started from; without a
// menu manager the intro itself is named.
void ClassicIntroMenu::OnPlayBtnClicked() {
    MenuManager* menus = Menus();
    PlayFrom(menus ? menus->GetCurrentScreenType() : EMenuScreenType::MENU_SCREEN_CLASSIC_INTRO);
}

void ClassicIntroMenu::PlayFrom(EMenuScreenType returnScreen) {
    returnScreen_ = returnScreen;
    kiln::Handle<ClassicIntroMenu> me(this);
    // The start sits in a callback, so PayForClassicGame decides when it runs. Menu and launcher
    // are looked up at that time, and false is returned when either is missing and no game was
    // started. Speed and start round are also read then, not at the click.
    PayForClassicGame(*this, [me] {
        ClassicIntroMenu* intro = me.Get();
        LogicsManager* launcher = intro ? intro->Launcher() : nullptr;
        if (launcher == nullptr) return false;
        launcher->SetAndStartGame(
            intro->returnScreen_, EGameType::GAME_TYPE_CLASSIC, -1,
            static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID()),
            static_cast<ESpeedDifficultyID>(PlayerProgressManager::GetClassicSpeedDifficultyID()),
            0, intro->ChosenRound());
        return true;
    });
}

// Turns the chosen stage, counted from 1, into a round counted from 0: stage 21 gives round 20. An
// index outside the list gives 0, and std::max keeps a stage of 0 from giving -1.
int ClassicIntroMenu::ChosenRound() const {
    const int i = m_nCurrentIdxStagesToStartFromUnlockedCheckpoints;
    if (i < 0 || i >= static_cast<int>(m_arrStagesToStartFromUnlockedCheckpoints.size())) return 0;
    return std::max(0, m_arrStagesToStartFromUnlockedCheckpoints[static_cast<std::size_t>(i)] - 1);
}

void ClassicIntroMenu::TryShowHints() {
    const auto hint = ETutorialType::CLASSIC_INTRO_MENU_PLAY_HINT;
    if (!PlayerProgressManager::IsTutorialEntityActive(hint, false)) return;
    ActivateHint(static_cast<int>(hint), false);
    m_eCurrentTutorialType = static_cast<int>(hint);
}

void ClassicIntroMenu::DumpState(nlohmann::json& state) const {
    state["speed"] = static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID());
    state["startStages"] = m_arrStagesToStartFromUnlockedCheckpoints;
    state["stageIndex"] = m_nCurrentIdxStagesToStartFromUnlockedCheckpoints;
    // The texts come from the labels themselves, so the state reports what is displayed, even
    // where an unknown speed left the old label in place.
    if (const kiln::Text* t = m_pTxtDiffilculty.Get()) state["speedText"] = t->text;
    if (const kiln::Text* t = m_pTxtCheckPoint.Get()) state["startStage"] = t->text;
    const kiln::GameObject* next = m_pPanelNextChest.Get();
    state["nextSafeShown"] = next != nullptr && next->activeSelf();
    const kiln::GameObject* none = m_pPanelNoMmoreChests.Get();
    state["noMoreSafesShown"] = none != nullptr && none->activeSelf();
}

// --- Safes list -----------------------------------------------------------------

void ClassicChestsInfoPopup::OnActivated() {
    MenuScreen::OnActivated();
    RefreshUI();
}

void ClassicChestsInfoPopup::Tick() {
    MenuScreen::Tick();
    // A different count marks the rows as out of date. The mark stays until the popup is current
    // and loading is over, and InitInfos then lays the rows out again.
    if (seenRefreshes_ != ClassicCheckpoints::refreshCount()) m_bInitialized = false;
    if (!m_bInitialized && IsCurrentScreen(*this)) RefreshUI();
}

void ClassicChestsInfoPopup::RefreshUI() {
    const int speed = static_cast<int>(PlayerProgressManager::eLastSelectedClassicGameID());
    if (speed >= 1 && speed <= 3) {
        if (kiln::Text* t = m_pTxtDifficulty.Get()) {
            t->SetText(ReplaceToken(Txt("MAZE_INTRO_DIFFICULTY"), "$X$", ClassicSpeedText(speed)));
        }
    }
    // Comes before the loop because it makes the rows, sets each m_nCheckpoint and finds the
    // panels and labels used there. It returns at once when the rows are up to date, so a plain
    // reopening redoes just the texts and panel states.
    InitInfos();
    if (kiln::ScrollRect* scroll = m_pScrollRect.Get()) scroll->SetVerticalNormalizedPosition(1.0f);
    auto& checkpoints = ClassicCheckpoints::Instance().checkpoints();
    for (ClassicSafeInfo& row : m_arrClassicSafes) {
        // Rows can be left from an earlier checkpoint list when InitInfos returns early, so each
        // index is checked before use.
        if (row.m_nCheckpoint < 0 || row.m_nCheckpoint >= static_cast<int>(checkpoints.size()))
            continue;
        const ClassicCheckpointSettings& c =
            checkpoints[static_cast<std::size_t>(row.m_nCheckpoint)];
        const bool unlocked = c.IsUnlocked();
        if (kiln::GameObject* p = row.m_pPanelCompleted.Get()) p->SetActive(unlocked);
        if (kiln::GameObject* p = row.m_pPanelComplete.Get()) p->SetActive(!unlocked);
        const std::string stage = std::to_string(c.stage);
        // A row has one label in each of its two panels; just the label of the panel being shown
        // is written.
        if (kiln::Text* t = unlocked ? row.m_pTextCompleted.Get() : row.m_pTextComplete.Get()) {
            t->SetText(ReplaceToken(
                Txt(unlocked ? "CLASSIC_CHEST_COMPLETED_INFO" : "CLASSIC_CHEST_COMPLETE_INFO"),
                "$X$", stage));
        }
    }
}

void ClassicChestsInfoPopup::InitInfos() {
    if (m_bInitialized) return;
    // Set before the early returns below, so a missing content or row template is not retried by
    // Tick on every frame but waits for the next refresh.
    m_bInitialized = true;
    seenRefreshes_ = ClassicCheckpoints::refreshCount();
    if (kiln::GameObject* example = m_pEditChestInfo.Get()) example->SetActive(false);
    kiln::RectTransform* content = m_pContent.Get();
    kiln::GameObject* rowTemplate = m_pChestInfoRef.Get();
    if (content == nullptr || rowTemplate == nullptr) return;
    content->SetSizeDelta({0.0f, 0.0f});
    const int n = static_cast<int>(ClassicCheckpoints::Instance().checkpoints().size());
    // Existing rows are reused, and the list is trimmed or extended to n. A surplus row's object
    // is destroyed before pop_back, which drops the handle needed to reach it.
    while (static_cast<int>(m_arrClassicSafes.size()) > n) {
        if (kiln::RectTransform* rt = m_arrClassicSafes.back().m_pRectTransform.Get()) {
            kiln::DestroyImmediate(&rt->gameObject());
        }
        m_arrClassicSafes.pop_back();
    }
    while (static_cast<int>(m_arrClassicSafes.size()) < n) {
        kiln::GameObject* copy = kiln::Instantiate(rowTemplate, content);
        if (copy == nullptr) return;
        ClassicSafeInfo row;
        row.m_pRectTransform = dynamic_cast<kiln::RectTransform*>(&copy->transform());
        m_arrClassicSafes.push_back(row);
    }
    float sum = 0.0f;
    for (int r = 0; r < n; ++r) {
        ClassicSafeInfo& row = m_arrClassicSafes[static_cast<std::size_t>(r)];
        // Reverses the order, so the last checkpoint takes the first row: with n = 4, rows 0 to 3
        // get checkpoints 3, 2, 1 and 0.
        row.m_nCheckpoint = n - 1 - r;
        kiln::RectTransform* rt = row.m_pRectTransform.Get();
        if (rt == nullptr) continue;
        rt->gameObject().SetActive(true);
        kiln::GameObject* done = ChildNamed(&rt->gameObject(), "Completed");
        kiln::GameObject* todo = ChildNamed(&rt->gameObject(), "Complete");
        auto textOf = [](kiln::GameObject* panel) -> kiln::Text* {
            kiln::GameObject* text = ChildNamed(ChildNamed(panel, "Panel_Text"), "Text");
            return text ? text->GetComponent<kiln::Text>() : nullptr;
        };
        row.m_pPanelCompleted = done;
        row.m_pTextCompleted = textOf(done);
        row.m_pPanelComplete = todo;
        row.m_pTextComplete = textOf(todo);
        sum += rt->rect().height;
    }
    const kiln::ScrollRect* scroll = m_pScrollRect.Get();
    const kiln::RectTransform* viewport = scroll ? scroll->viewport.Get() : nullptr;
    // Without a viewport the height of the content's parent is used. The content is then made at
    // least as high as this view, even for a short or empty list.
    const float view = viewport ? viewport->rect().height : content->parentRect().height;
    content->SetSizeDelta({0.0f, std::max(sum, view)});
    // Rows fill the content from its top; a short list is pushed down by the
    // height it does not use.
    float h = sum < view ? view - sum : 0.0f;
    // h is the running offset. Three rows of height 100 in a view of 500 start at 200 and sit at
    // 200, 300 and 400; when the rows are higher than the view, the first sits at 0.
    for (ClassicSafeInfo& row : m_arrClassicSafes) {
        kiln::RectTransform* rt = row.m_pRectTransform.Get();
        if (rt == nullptr) continue;
        const kiln::Vec3 at = rt->localPosition();
        rt->SetLocalPosition({at.x, h, at.z});
        h += rt->rect().height;
    }
}

void ClassicChestsInfoPopup::OnCloseButton() {
    ButtonSound();
    if (MenuManager* menus = Menus()) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_CLASSIC_CHESTS_INFO);
    }
}

}  // namespace nomzo
