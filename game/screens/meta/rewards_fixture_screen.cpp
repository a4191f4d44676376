/*
 * Provides a screen that exercises the quarters, hat, chest and safe popups against a small
 * economy it sets up itself. Its main path is PaidStart: it either takes the price and waits for
 * the transaction report, or opens the quarters popup and retries once m_bPlayOnVisible is raised.
 * The flags pending_ and waitingForReport_ carry that attempt between calls, and OnActivated and
 * Tick both look for the retry. The status text and DumpState expose the resulting counters and
 * balances.
 */
#include "game/screens/meta/rewards_fixture_screen.h"

#include <string>
#include <vector>

#include "game/menus/loading_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/economy_manager.h"
#include "game/progression/offers_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/screens/common/chests_screens.h"
#include "game/screens/common/common_widgets.h"
#include "game/screens/common/hats_screens.h"
#include "game/screens/common/rewards_screens.h"
#include "game/screens/common/stamina_popup_menu.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(RewardsFixtureScreen, MenuScreen) {
    KILN_FIELD(m_pTxtStatus_);
    KILN_FIELD(m_arrHelpHats_);
    KILN_FIELD(m_pChestListOverlay_);
    KILN_FIELD(m_pChestList_);
    KILN_METHOD(PaidStart);
    KILN_METHOD(ShowHatPopup);
    KILN_METHOD(OpenFreeChest);
    KILN_METHOD(ShowSafe);
    KILN_METHOD(ShowChestList);
}

void RegisterRewardsFixtureTypes() {
    kiln::RegisterComponents<RewardsFixtureScreen>();
}

namespace {

ItemAggregator CurrencyItem(ECurrencyID id, int amount) {
    ItemAggregator item;
    item.type = EItemType::CURRENCY;
    item.id = static_cast<int>(id);
    item.amount = amount;
    // The minimum is set to the amount too, so an item made for 10 has 10 in both fields.
    item.min = amount;
    return item;
}

ItemSimple Gift(ECurrencyID id, int amount) {
    ItemSimple g;
    g.type = EItemType::CURRENCY;
    g.id = static_cast<int>(id);
    g.amount = amount;
    return g;
}

}  // namespace

void RewardsFixtureScreen::SetUpEconomy() {
    EconomyManager* economy = EconomyManager::Instance();
    if (economy == nullptr) return;
    // A paid quarters refill (10 for 2 tokens): offers come from the
    // backend, so the fixture brings its own.
    ItemBundleAggregator receive;
    receive.itemBundleId = 9101;
    receive.generationType = EItemBundleGenerationType::SIMPLE;
    receive.items = {CurrencyItem(ECurrencyID::QUARTERS, 10)};
    // The price starts as a copy to keep the same generation type; its id and items must then be
    // replaced, or both bundles would be 9101.
    ItemBundleAggregator price = receive;
    price.itemBundleId = 9102;
    price.items = {CurrencyItem(ECurrencyID::TOKEN, 2)};
    const std::vector<ItemBundleAggregator> bundles{receive, price};
    // The bundles go in before the offer, which refers to them only by id: 9101 is what the player
    // receives and 9102 is what it costs.
    economy->AddOrRefreshItemBundles(&bundles);
    OffersConfiguration conf;
    conf.offerConfigType = EOffersConfigurationType::INGAME;
    Offer refill;
    refill.id = static_cast<int>(EOfferIds::QUARTERS_REFILL);
    refill.itemBundleIdReceive = 9101;
    refill.itemBundleIdPrice = 9102;
    conf.offers = {refill};
    const std::vector<OffersConfiguration> confs{conf};
    economy->AddOrRefreshOffersConfigurations(&confs);
    // Starting at 0 quarters makes the first paid start fail and lead to the refill popup. The 50
    // tokens cover the refill price of 2 twenty-five times.
    PlayerProgressManager::GetCurrencyInventory(ECurrencyID::QUARTERS)->SetAmount(0);
    PlayerProgressManager::GetCurrencyInventory(ECurrencyID::TOKEN)->SetAmount(50);
}

void RewardsFixtureScreen::OnCreated() {
    MenuScreen::OnCreated();
    SetUpEconomy();
    InitHelpHats();
}

void RewardsFixtureScreen::InitHelpHats() {
    for (std::size_t i = 0; i < m_arrHelpHats_.size(); ++i) {
        PrefabInstance* holder = m_arrHelpHats_[i].Get();
        kiln::GameObject* tile = holder != nullptr ? holder->GetObject(false) : nullptr;
        if (auto* help = tile != nullptr ? tile->GetComponent<ButtonHelpHat>() : nullptr) {
            // The hat type comes from the position in the list, counted from 1: index 0 gives type
            // 1 and index 2 gives type 3. An empty slot is skipped but still uses up its number,
            // so reordering the list changes the hats.
            help->Init(static_cast<EHatType>(static_cast<int>(i) + 1));
        }
    }
}

void RewardsFixtureScreen::OnActivated() {
    MenuScreen::OnActivated();
    // Back from the quarters host after a refill: the start is tried again.
    if (m_bPlayOnVisible && pending_) {
        // Cleared before the retry, so the check in Tick does not start the same attempt a second
        // time.
        m_bPlayOnVisible = false;
        PaidStart();
    }
    RefreshStatus();
}

void RewardsFixtureScreen::Tick() {
    MenuScreen::Tick();
    // Covers a flag that is raised without a new activation. The retry waits until this screen is
    // the current one and no page transition is running, because PaidStart may itself open another
    // screen.
    if (m_bPlayOnVisible && pending_ && Menus() != nullptr &&
        Menus()->GetCurrentScreenType() == m_eType && !Menus()->IsPageTransitionInProgress()) {
        m_bPlayOnVisible = false;
        PaidStart();
    }
    TickChestList();
    RefreshStatus();
}

void RewardsFixtureScreen::PaidStart() {
    // One start at a time: until the report arrives, further presses are ignored and cost nothing.
    if (waitingForReport_) return;
    // A result of 0 is taken to mean that the price could not be paid.
    if (PlayerProgressManager::AddAmountPlayerCurrency(ECurrencyID::QUARTERS, -kPrice, false) ==
        0) {
        // A first failure sets pending_ and opens the popup; a failure while pending_ is set
        // clears it and opens nothing. A player who comes back without enough quarters is
        // therefore not sent round in a loop, and the next press counts as a first failure again.
        if (pending_) {
            // The second failure drops the attempt.
            pending_ = false;
            return;
        }
        pending_ = true;
        ++hostOpenings_;
        OpenCurrencyPopupToPlay(Menus(), EMenuScreenType::MENU_POPUP_QUARTERS, kPrice);
        return;
    }
    pending_ = false;
    // This loading entry stays until OnTransactionAnimFinished removes it, so the two calls must
    // remain paired.
    Loading().AddLoading(ELoadingObjType::INVENTORY_TRANSACTION);
    waitingForReport_ = true;
}

// Ignores reports that no paid start is waiting for; otherwise a loading entry would be removed
// that was not added here. The start is counted at this point and not when the price is taken, so
// "Games" rises only once the report is in.
void RewardsFixtureScreen::OnTransactionAnimFinished(int) {
    if (!waitingForReport_) return;
    waitingForReport_ = false;
    Loading().RemoveLoading(ELoadingObjType::INVENTORY_TRANSACTION);
    ++starts_;
}

void RewardsFixtureScreen::ShowHatPopup() {
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    // The popup is given its hat and its INFO type before it is opened, so it comes up with its
    // content in place.
    if (auto* popup = menus->GetScreenAs<HatPopupMenu>(EMenuScreenType::MENU_POPUP_HAT_INTRO)) {
        popup->SelectHatPopup(EHatType::HAT_PIRATE, EHatPopupType::INFO, nullptr,
                              FloatingText::EVerticalAlign::NONE);
    }
    OpenHatPopupScreen(menus);
}

void RewardsFixtureScreen::OpenFreeChest() {
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    // Credited first, the amounts just added kept, as the progression's draw does.
    ChestBaseResult res;
    res.m_arrTotalByTypeGiftsList = {Gift(ECurrencyID::TOKEN, 25), Gift(ECurrencyID::QUARTERS, 3)};
    // This switch belongs to the player progress as a whole and not to one call. It must be turned
    // off again right after the gifts, or later credits would be kept in the same way.
    PlayerProgressManager::SetKeepAmountUpdate(true);
    for (const ItemSimple& g : res.m_arrTotalByTypeGiftsList) {
        PlayerProgressManager::AddItemToPlayerInventory(g, true);
    }
    PlayerProgressManager::SetKeepAmountUpdate(false);
    if (auto* popup =
            menus->GetScreenAs<FreeChestPopupMenu>(EMenuScreenType::MENU_POPUP_FREE_CHEST)) {
        // The popup receives the very result that was credited, so the 25 tokens and 3 quarters it
        // presents match what was added to the inventory.
        popup->SetChestResult(res);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_FREE_CHEST, true, true);
}

void RewardsFixtureScreen::ShowSafe() {
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    if (auto* safe = menus->GetScreenAs<SafeRewardsReceivedMenu>(
            EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS)) {
        // Two gifts of the same currency, 10 and 15 tokens, are passed as separate entries. Unlike
        // OpenFreeChest, this method adds nothing to the inventory itself.
        safe->InitClassicOpenChest({Gift(ECurrencyID::TOKEN, 10), Gift(ECurrencyID::TOKEN, 15)});
    }
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_RECEIVE_REWARDS, true, false);
}

// The list-style chest shows three gifts, then all of them; the tap after
// that closes it.
void RewardsFixtureScreen::ShowChestList() {
    PrefabInstance* holder = m_pChestList_.Get();
    kiln::GameObject* widget = holder != nullptr ? holder->GetObject(false) : nullptr;
    auto* list = widget != nullptr ? widget->GetComponent<ChestRewardsUI>() : nullptr;
    if (list == nullptr) return;
    if (kiln::GameObject* overlay = m_pChestListOverlay_.Get()) overlay->SetActive(true);
    // The chest picture is a nested template of the widget's.
    for (PrefabInstance* nested : widget->GetComponentsInChildren<PrefabInstance>(true)) {
        nested->GetObject(false);
    }
    // Looked up only after the loop above, since the chest may not be found before its nested
    // holder has been asked for its object.
    if (auto* chest = widget->GetComponentInChildren<ChestUI>(true))
        chest->Init(EChestType::FREE, 0);
    list->SetChestGiftListAndTitle({Gift(ECurrencyID::TOKEN, 25), Gift(ECurrencyID::QUARTERS, 3),
                                    Gift(ECurrencyID::MAGIC_DUST_PIRATE, 40)},
                                   TextOf("FREE_CHEST_TITLE"), EChestType::FREE);
}

// Called from every Tick and acts only when the list has reached WAIT_ALL_REWARDS. Moving it on to
// DESTROY_ALL_REWARDS also takes it out of that state, so the following ticks return early. A
// widget or list that is missing is skipped quietly.
void RewardsFixtureScreen::TickChestList() {
    PrefabInstance* holder = m_pChestList_.Get();
    kiln::GameObject* widget = holder != nullptr ? holder->GetObject(false) : nullptr;
    auto* list = widget != nullptr ? widget->GetComponent<ChestRewardsUI>() : nullptr;
    if (list == nullptr || list->State() != ChestRewardsUI::EChestRewardsUIState::WAIT_ALL_REWARDS)
        return;
    list->SetState(ChestRewardsUI::EChestRewardsUIState::DESTROY_ALL_REWARDS);
    if (kiln::GameObject* overlay = m_pChestListOverlay_.Get()) overlay->SetActive(false);
}

void RewardsFixtureScreen::RefreshStatus() {
    if (kiln::Text* text = m_pTxtStatus_.Get()) {
        // Right after the set-up this reads "Quarters 0   Tokens 50   Games 0". Tick rewrites it,
        // so changes made by the popups appear without a notification.
        text->SetText(
            "Quarters " +
            std::to_string(
                PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::QUARTERS)) +
            "   Tokens " +
            std::to_string(PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::TOKEN)) +
            "   Games " + std::to_string(starts_));
    }
}

void RewardsFixtureScreen::DumpState(nlohmann::json& state) const {
    state["starts"] = starts_;
    state["hostOpenings"] = hostOpenings_;
    state["pending"] = pending_;
    state["quarters"] = PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::QUARTERS);
    state["tokens"] = PlayerProgressManager::GetCurrencyInventoryAmount(ECurrencyID::TOKEN);
    if (MenuManager* menus = Menus()) {
        state["currentScreen"] = static_cast<int>(menus->GetCurrentScreenType());
        // The cast gives null for a missing screen or one of another class, and the key is then
        // left out of the dump. A reader has to treat these keys as optional.
        if (auto* host = dynamic_cast<StaminaPopupMenu*>(
                menus->GetScreen(EMenuScreenType::MENU_POPUP_QUARTERS, false))) {
            state["quartersPanel"] = static_cast<int>(host->GetCurrentPopupType());
        }
        if (auto* chest = dynamic_cast<FreeChestPopupMenu*>(
                menus->GetScreen(EMenuScreenType::MENU_POPUP_FREE_CHEST, false))) {
            if (const OpenChest* open = chest->m_pOpenChest.Get()) {
                state["chestState"] = static_cast<int>(open->GetState());
                state["chestGift"] = open->m_nGiftIndex;
            }
        }
    }
    if (const PrefabInstance* holder = m_pChestList_.Get()) {
        // Takes the object the holder already has and does not call GetObject as the other methods
        // do, so dumping the state does not ask for a widget to be made.
        if (const kiln::GameObject* widget = holder->m_pPrefabGameObject.Get()) {
            if (const auto* list = widget->GetComponent<ChestRewardsUI>()) {
                state["chestListState"] = static_cast<int>(list->State());
                state["chestListCells"] = list->m_arrRewards.size();
            }
        }
    }
    // Kept apart from "tokens" above: this is the part still waiting to be updated, not the
    // balance.
    state["tokensPending"] = PlayerProgressManager::GetAmountToUpdate(ECurrencyID::TOKEN);
}

}  // namespace nomzo
