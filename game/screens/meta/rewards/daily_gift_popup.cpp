/*
 * Two reward screens whose dismissal also claims. The daily gift popup keeps one grid cell per
 * day: Init stores the days and matches the cells to them, the first Tick after activation shows
 * them, and a routine then sizes the cells and centres an incomplete last row. Its cells follow
 * the same pattern, with Init only marking them and Tick drawing once they are active. The offline
 * rewards screen sums tokens by kind of event and shows a panel for each sum above zero. Both send
 * their claim through the request manager and close without waiting for the answer.
 */
#include "game/screens/meta/rewards/daily_gift_popup.h"

#include <algorithm>
#include <cmath>

#include "game/menus/menu_manager.h"
#include "game/menus/text_sharp.h"
#include "game/menus/top_bar_inventory.h"
#include "game/online/request_manager.h"
#include "game/progression/currency.h"
#include "game/progression/economy_manager.h"
#include "game/screens/common/common_widgets.h"
#include "kiln/core/game_object.h"
#include "kiln/render/screen.h"
#include "kiln/services/log.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/layout_rebuilder.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(DailyGiftUIItem, kiln::Component) {
    KILN_FIELD(m_pValueTxt);
    KILN_FIELD(m_pDayTxt);
}

KILN_REGISTER_COMPONENT(DailyGiftPopup, MenuScreen) {
    KILN_FIELD(m_pDailyGiftUIItemPref);
    KILN_FIELD(m_pGridLayout);
    KILN_FIELD(m_pClaimButtonPref);
    KILN_FIELD(m_pClaimButtonColor);
    KILN_FIELD(m_pPanelPopout);
    KILN_FIELD(m_pPanelContentFitChild);
    KILN_METHOD(Claim);
}

KILN_REGISTER_COMPONENT(OfflineRewardsMenu, MenuScreen) {
    KILN_FIELD(m_arrPanelObjects_);
    KILN_FIELD(m_arrPanelBackgrounds_);
    KILN_FIELD(m_arrPanelAmounts_);
    KILN_FIELD(m_pClaimButtonPref);
    KILN_FIELD(m_pClaimButtonColor_);
    KILN_METHOD(OnButtonClaim);
}

namespace {

void CloseScreen(MenuManager* menus, EMenuScreenType type) {
    if (menus != nullptr) menus->RemoveScreenFromStack(type);
}

void SetShown(kiln::GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

}  // namespace

// DailyGiftUIItem ----------------------------------------------------------------------

void DailyGiftUIItem::OnCreated() {
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

void DailyGiftUIItem::OnActivated() {
    // Cells are filled while still inactive, so drawing waits for this flag; the animator then
    // gets its trigger only after it has been enabled.
    m_bInitialized = true;
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetEnabled(true);
    // A cell shown again plays its day's state from the start.
    if (m_bHasElement_) m_bRefresh = true;
}

// Keeps a copy of the day and draws nothing yet, so it may be called before the cell is active and
// again with another day.
void DailyGiftUIItem::Init(const DailyGiftStep& pElement) {
    m_pElement = pElement;
    m_bHasElement_ = true;
    m_bRefresh = true;
}

void DailyGiftUIItem::Tick() {
    if (m_bInitialized && m_bRefresh) Redraw();
}

void DailyGiftUIItem::Redraw() {
    if (!m_bHasElement_) return;
    if (kiln::Text* value = m_pValueTxt.Get()) {
        value->SetText(
            TextWith("CURRENCY_AMMOUNT", "$AMMOUNT$", std::to_string(m_pElement.Amount)));
    }
    if (kiln::Text* day = m_pDayTxt.Get()) {
        // The current day reads as today; the others show their number, so Day 3 puts "3" in place
        // of $X$.
        day->SetText(m_pElement.UIItemType == EDailyGiftUIItemType::CURRENT
                         ? TextOf("TODAY")
                         : TextWith("DAILY_GIFT_DAY_NB", "$X$", std::to_string(m_pElement.Day)));
    }
    ChooseAnimation();
    m_bRefresh = false;
}

// The triggers are matched by name with the cell's animator, so renaming one here means renaming
// it there as well.
void DailyGiftUIItem::ChooseAnimation() {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    switch (m_pElement.UIItemType) {
        case EDailyGiftUIItemType::CLAIMED:
            animator->SetTrigger("Claimed");
            break;
        case EDailyGiftUIItemType::CURRENT:
            animator->SetTrigger("Current");
            break;
        case EDailyGiftUIItemType::UNCLAIMED_NORMAL:
            animator->SetTrigger("Unclaimed_normal");
            break;
        case EDailyGiftUIItemType::UNCLAIMED_GLITTER:
            animator->SetTrigger("Unclaimed_glitter");
            break;
    }
}

// DailyGiftPopup -----------------------------------------------------------------------

void DailyGiftPopup::OnCreated() {
    MenuScreen::OnCreated();
    if (kiln::GridLayoutGroup* grid = m_pGridLayout.Get()) {
        // Kept because the sizing routine changes the grid's width and measures its rect. Without
        // it that routine stops at once, leaving the grid's own layout.
        m_pGridLayoutRT = grid->gameObject().GetComponent<kiln::RectTransform>();
    }
}

void DailyGiftPopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    // The guard makes and binds the button once, even if this runs again.
    if (!m_pClaimButton &&
        PreInitPrefabInstanceGetComponent(m_pClaimButtonPref.Get(), m_pClaimButton)) {
        if (ButtonSelectionInPopup* button = m_pClaimButton.Get()) {
            // The callback holds the popup itself and not a handle, so the button must not outlive
            // the popup.
            button->Init(m_pClaimButtonColor, TextOf("CLAIM"), [this] { Claim(); });
        }
    }
}

// May be called again with another list: existing cells are reused and given new days. The cells
// are matched first, because the loop below fills only those that exist; it checks both sizes
// since matching can stop early when a template is missing.
void DailyGiftPopup::Init(std::int64_t playerEventId,
                          const std::vector<DailyGiftStep>& arrDailyGiftElems) {
    m_nPlayerEventId = playerEventId;
    m_arrDailyGiftElems = arrDailyGiftElems;
    AdjustCells();
    for (std::size_t i = 0; i < m_arrDailyGiftElems.size() && i < m_arrDailyGiftUIItems.size();
         ++i) {
        if (DailyGiftUIItem* cell = m_arrDailyGiftUIItems[i].Get()) {
            cell->Init(m_arrDailyGiftElems[i]);
        }
    }
    m_bRefresh = true;
}

// Brings the number of cells to the number of days, touching only the difference. Going from 7
// days to 9 makes two cells at the end; going back destroys the last two.
void DailyGiftPopup::AdjustCells() {
    while (m_arrDailyGiftUIItems.size() > m_arrDailyGiftElems.size()) {
        if (DailyGiftUIItem* cell = m_arrDailyGiftUIItems.back().Get()) {
            // Hidden first, so the cell is out of sight whenever the destruction itself takes
            // place.
            cell->gameObject().SetActive(false);
            kiln::Destroy(&cell->gameObject());
        }
        m_arrDailyGiftUIItems.pop_back();
    }
    kiln::GridLayoutGroup* grid = m_pGridLayout.Get();
    const kiln::Template* cellTemplate = m_pDailyGiftUIItemPref.get();
    while (m_arrDailyGiftUIItems.size() < m_arrDailyGiftElems.size()) {
        if (grid == nullptr || cellTemplate == nullptr) {
            kiln::Log::Error("daily gift: no grid or no day cell template");
            return;
        }
        kiln::GameObject* made = kiln::Instantiate(*cellTemplate, &grid->gameObject().transform());
        auto* cell = made != nullptr ? made->GetComponent<DailyGiftUIItem>() : nullptr;
        if (cell == nullptr) {
            kiln::Log::Error("daily gift: the day cell template has no DailyGiftUIItem");
            return;
        }
        // Stays hidden until RefreshMenu shows all the cells together, with the column count
        // already set.
        made->SetActive(false);
        m_arrDailyGiftUIItems.emplace_back(cell);
    }
}

void DailyGiftPopup::OnActivated() {
    MenuScreen::OnActivated();
    m_bInitialized = true;
}

void DailyGiftPopup::Tick() {
    MenuScreen::Tick();
    // Init may come before or after activation; the refresh waits for both and then runs once.
    if (m_bInitialized && m_bRefresh) RefreshMenu();
}

// Sets the columns, shows the cells and hands the sizing to a routine. An empty list or a missing
// grid changes nothing but still clears the flag, so Tick does not try again each frame.
void DailyGiftPopup::RefreshMenu() {
    kiln::GridLayoutGroup* grid = m_pGridLayout.Get();
    if (!m_arrDailyGiftElems.empty() && grid != nullptr) {
        grid->constraint = kiln::GridLayoutGroup::Constraint::FixedColumnCount;
        // The wider grid is used only above the threshold; a list of exactly that many days keeps
        // the normal column count.
        grid->constraintCount =
            static_cast<int>(m_arrDailyGiftElems.size()) > DAILY_GIFT_GRID_THRESHOLD
                ? DAILY_GIFT_GRID_COLUMNS__THRESHOLD_EXCEEDED
                : DAILY_GIFT_GRID_COLUMNS;
        for (auto& cell : m_arrDailyGiftUIItems) {
            DailyGiftUIItem* c = cell.Get();
            if (c == nullptr) continue;
            c->gameObject().SetActive(true);
            // Every cell is the grid's again until the last row is centred.
            if (auto* element = c->gameObject().GetComponent<kiln::LayoutElement>()) {
                element->SetIgnoreLayout(false);
            }
        }
        if (kiln::RectTransform* rt = m_pGridLayoutRT.Get()) {
            kiln::LayoutRebuilder::MarkLayoutForRebuild(*rt);
        }
        StartRoutine(CheckDailyGiftItemsSize(), "DailyGiftPopup.CheckDailyGiftItemsSize");
    }
    m_bRefresh = false;
}

// Left insets that centre an incomplete last row, empty when the last row is full. With 7 cells in
// 4 columns, a usable width of 400, cells of 90, spacing 10 and left padding 5, three cells
// remain: start is (400 - 270 - 20) / 2 + 5 = 60, and the insets are 60, 160 and 260.
std::vector<float> DailyGiftPopup::LastRowLefts(int childCount, int columns, float usableWidth,
                                                float cellWidth, float spacingX, int paddingLeft) {
    std::vector<float> lefts;
    // Guards the remainder below, which is undefined for zero columns.
    if (columns <= 0) return lefts;
    const int lastRow = childCount % columns;
    if (lastRow == 0) return lefts;
    const float start = (usableWidth - static_cast<float>(lastRow) * cellWidth -
                         static_cast<float>(lastRow - 1) * spacingX) *
                            0.5f +
                        static_cast<float>(paddingLeft);
    for (int child = childCount - lastRow; child < childCount; ++child) {
        // Truncated to whole units, so a centred cell may sit up to one unit left of the exact
        // place.
        lefts.push_back(
            std::trunc(start + (cellWidth + spacingX) * static_cast<float>(child % columns)));
    }
    return lefts;
}

// Works in two stages: it first fits the grid, the body and the cell size to the screen, then,
// after the layout has had time to run, places the last row by hand. The order matters, since the
// insets depend on the final cell size and grid width.
kiln::Routine DailyGiftPopup::CheckDailyGiftItemsSize() {
    kiln::GridLayoutGroup* grid = m_pGridLayout.Get();
    kiln::RectTransform* gridRT = m_pGridLayoutRT.Get();
    if (grid == nullptr || gridRT == nullptr) co_return;
    const int n = static_cast<int>(m_arrDailyGiftUIItems.size());
    // At least one, since the column count divides several values below.
    const int c = std::max(1, grid->constraintCount);
    const kiln::RectOffset& pad = grid->padding;
    float scale = 1.0f;
    if (kiln::Canvas* canvas = grid->gameObject().GetComponentInParent<kiln::Canvas>()) {
        // Turns screen pixels into canvas units: 1920 pixels at scale 2 are 960 units, of which 95
        // % is 912. The floor keeps a zero scale from dividing.
        scale = std::max(0.0001f, canvas->scaleFactor());
    }
    kiln::Vec2 cell = grid->cellSize;
    const float neededW = static_cast<float>(pad.horizontal()) + static_cast<float>(c) * cell.x +
                          static_cast<float>(c - 1) * grid->spacing.x;
    const float screenW = static_cast<float>(kiln::Screen::width()) / scale * 0.95f;
    // The body grows to hold a row wider than its grid (five columns from
    // nine days on), up to 95 % of the screen with its margins; the cells
    // shrink for what is still missing.
    kiln::RectTransform* body = m_pPanelPopout.Get();
    // A negative width means not measured yet. The designed widths are read once, before the lines
    // below overwrite both sizes; measured again later, a grown panel would pass for the design.
    if (m_fDesignedGridWidth_ < 0.0f) {
        m_fDesignedGridWidth_ = gridRT->sizeDelta().x;
        m_fDesignedBodyWidth_ = body != nullptr ? body->sizeDelta().x : m_fDesignedGridWidth_;
    }
    const float margin = m_fDesignedBodyWidth_ - m_fDesignedGridWidth_;
    // The room left for the grid once the body's margin is taken off, never below the designed
    // width. With a design of 500 in a body of 560, 700 needed and a screen width of 720, the body
    // may reach 720 and the grid gets 660.
    const float roomW =
        std::max(m_fDesignedGridWidth_, std::min(screenW, neededW + margin) - margin);
    if (roomW < neededW && cell.x > 0.0f) {
        // The shortfall is shared by the columns and both sides shrink by the same factor, which
        // keeps the cell's shape. If 700 is needed, 660 is there and 5 columns are 120 wide, each
        // loses 8: a cell of 120 by 150 becomes 112 by 140.
        cell = cell * ((cell.x - (neededW - roomW) / static_cast<float>(c)) / cell.x);
    }
    const float gridW = std::max(m_fDesignedGridWidth_, std::min(neededW, roomW));
    gridRT->SetSizeDelta({gridW, gridRT->sizeDelta().y});
    // The body follows the grid by the same margin, so the frame around it stays as designed.
    if (body != nullptr) body->SetSizeDelta({gridW + margin, body->sizeDelta().y});
    // Only full rows count: a partial last row is not part of the fit.
    const int rows = n / c;
    // With fewer cells than columns there is no full row, and the height fit is skipped along with
    // its division by rows.
    if (rows > 0 && cell.y > 0.0f) {
        // Uses the height already reduced by the width fit, so the two reductions add up and a
        // cell is not shrunk more than needed.
        const float neededH = static_cast<float>(pad.vertical()) +
                              static_cast<float>(rows) * cell.y +
                              static_cast<float>(rows - 1) * grid->spacing.y;
        const float screenH = static_cast<float>(kiln::Screen::height()) / scale * 0.6f;
        if (screenH < neededH) {
            cell = cell * ((cell.y - (neededH - screenH) / static_cast<float>(rows)) / cell.y);
        }
    }
    grid->cellSize = cell;
    kiln::LayoutRebuilder::MarkLayoutForRebuild(*gridRT);
    // The rebuild marked above has to run before the grid's rect is read below; the two frame ends
    // leave time for it.
    co_await kiln::EndOfFrame();
    co_await kiln::EndOfFrame();
    const float usable = gridRT->rect().width - static_cast<float>(pad.horizontal());
    const std::vector<float> lefts = LastRowLefts(n, c, usable, cell.x, grid->spacing.x, pad.left);
    const int row = n / c;
    // The last row starts below the full ones: with 7 cells in 4 columns, top padding 10, cells
    // 100 high and spacing 10, that is 10 + 1 * 110 = 120.
    const float top =
        static_cast<float>(pad.top) + static_cast<float>(row) * (cell.y + grid->spacing.y);
    for (std::size_t i = 0; i < lefts.size(); ++i) {
        // The insets belong to the last cells in the list: with 7 cells and 3 insets, i from 0 to
        // 2 gives cells 4, 5 and 6.
        const std::size_t child = static_cast<std::size_t>(n) - lefts.size() + i;
        DailyGiftUIItem* item = m_arrDailyGiftUIItems[child].Get();
        auto* rt =
            item != nullptr ? item->gameObject().GetComponent<kiln::RectTransform>() : nullptr;
        if (rt == nullptr) continue;
        // The grid would put the cell back at its next pass: it is placed by
        // hand from now on.
        auto* element = item->gameObject().GetComponent<kiln::LayoutElement>();
        if (element == nullptr) element = item->gameObject().AddComponent<kiln::LayoutElement>();
        element->SetIgnoreLayout(true);
        rt->SetInsetAndSizeFromParentEdge(kiln::RectTransform::Edge::Left, lefts[i], cell.x);
        rt->SetInsetAndSizeFromParentEdge(kiln::RectTransform::Edge::Top, top, cell.y);
    }
}

// The popup closes even when there is no request manager to send the claim.
void DailyGiftPopup::Claim() {
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PlayerEventsClaim_Get(m_nPlayerEventId);
    }
    CloseScreen(Menus(), EMenuScreenType::MENU_SCREEN_DAILY_GIFT_POPUP);
}

void DailyGiftPopup::OnDismiss() {
    // Leaving the popup counts as claiming, and Claim already removes the screen, so the base
    // dismissal is not called.
    Claim();
}

// OfflineRewardsMenu -------------------------------------------------------------------

void OfflineRewardsMenu::OnCreated() {
    MenuScreen::OnCreated();
    // Cleared first, so creating the list again does not double the panels.
    m_arrRewardPanels.clear();
    // The three editor lists are matched by index and the objects set the number of panels. A
    // shorter background or amount list leaves that handle unset, which Redraw allows for.
    for (std::size_t i = 0; i < m_arrPanelObjects_.size(); ++i) {
        OfflineRewardPanel panel;
        panel.m_pPanel = m_arrPanelObjects_[i];
        if (i < m_arrPanelBackgrounds_.size()) panel.m_pImgBackground = m_arrPanelBackgrounds_[i];
        if (i < m_arrPanelAmounts_.size()) panel.m_pTxtAmount = m_arrPanelAmounts_[i];
        m_arrRewardPanels.push_back(panel);
    }
}

void OfflineRewardsMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    if (!m_pClaimButton &&
        PreInitPrefabInstanceGetComponent(m_pClaimButtonPref.Get(), m_pClaimButton)) {
        if (ButtonSelectionInPopup* button = m_pClaimButton.Get()) {
            // The button keeps the colour its background already has.
            const kiln::Image* bg = button->m_pBgColor.Get();
            const kiln::Color colour = m_pClaimButtonColor_ ? *m_pClaimButtonColor_
                                       : bg != nullptr      ? bg->color
                                                            : kiln::Color::White();
            button->Init(colour, TextOf("CLAIM"), [this] { OnButtonClaim(); });
        }
    }
}

int OfflineRewardsMenu::GetTokensAmount(std::int64_t rewardID) {
    const auto& amount = InboxPort::Get().tokenAmount;
    // Without a lookup in the port every reward counts as zero tokens, and the panels stay hidden.
    return amount ? amount(rewardID) : 0;
}

// Sorts the events by their concrete type and adds up their tokens. The sums start from zero, so a
// second call replaces the first. A classic event may carry several bundles, so two worth 5 and 10
// add 15. An event of another type adds nothing but stays in the list and is claimed with the
// rest.
void OfflineRewardsMenu::Init(const std::vector<PlayerEventPtr>& arrEvents) {
    m_nMazesTokens = 0;
    m_nTournamentsTokens = 0;
    m_nClassicTokens = 0;
    m_arrEvents = arrEvents;
    for (const PlayerEventPtr& event : m_arrEvents) {
        if (const auto* t = dynamic_cast<const PlayerEventOfflineTournament*>(event.get())) {
            m_nTournamentsTokens += GetTokensAmount(t->reward);
        } else if (const auto* c = dynamic_cast<const PlayerEventOfflineClassic*>(event.get())) {
            for (int bundle : c->rewards) m_nClassicTokens += GetTokensAmount(bundle);
        } else if (const auto* m = dynamic_cast<const PlayerEventOfflineMaze*>(event.get())) {
            m_nMazesTokens += GetTokensAmount(m->reward);
        }
    }
    Redraw();
}

void OfflineRewardsMenu::OnActivated() {
    MenuScreen::OnActivated();
    Redraw();
}

void OfflineRewardsMenu::Redraw() {
    // The order must match the panels' order in the editor lists: classic, mazes, tournaments.
    const int amounts[] = {m_nClassicTokens, m_nMazesTokens, m_nTournamentsTokens};
    bool withBackground = true;
    for (std::size_t i = 0; i < m_arrRewardPanels.size() && i < std::size(amounts); ++i) {
        OfflineRewardPanel& panel = m_arrRewardPanels[i];
        if (amounts[i] <= 0) {
            SetShown(panel.m_pPanel.Get(), false);
            continue;
        }
        SetShown(panel.m_pPanel.Get(), true);
        if (kiln::Image* bg = panel.m_pImgBackground.Get()) bg->SetEnabled(withBackground);
        // Flipped only for panels that are shown, so the stripes alternate without gaps: with
        // amounts 5, 0 and 8 the first panel has a background and the third has none.
        withBackground = !withBackground;
        kiln::Text* text = panel.m_pTxtAmount.Get();
        if (text == nullptr) continue;
        text->SetText(TextWith("AMOUNT_IMAGE", "$X$", std::to_string(amounts[i])));
        // The token image is an extra: without a sprite lookup the amount stays as plain text.
        if (const auto& sprite = TopBarInventoryPort::Get().menuSprite) {
            TextImage::AddImageInText(text, sprite(static_cast<int>(ECurrencyID::TOKEN)), 1.5f,
                                      panel.m_pImgAmount);
        }
    }
}

// Claims all the events in a single request, including those that showed no tokens. Each entry
// must be non-null, as its id is read through the pointer.
void OfflineRewardsMenu::OnButtonClaim() {
    std::vector<std::int64_t> ids;
    ids.reserve(m_arrEvents.size());
    for (const PlayerEventPtr& event : m_arrEvents) ids.push_back(event->eventId);
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PlayerEventsClaim_Get(ids);
    }
    CloseScreen(Menus(), EMenuScreenType::MENU_SCREEN_OFFLINE_REWARDS);
}

void OfflineRewardsMenu::OnDismiss() {
    // As with the daily gift, dismissing claims, so closing the screen does not leave the rewards
    // unrequested.
    OnButtonClaim();
}

}  // namespace nomzo
