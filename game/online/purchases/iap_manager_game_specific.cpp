#include "game/online/purchases/iap_manager_game_specific.h"

#include <memory>

#include "game/core/base/time_manager.h"
#include "game/core/device/app_info.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/loading_manager.h"
#include "game/menus/menu_custom_popups_builder.h"
#include "game/menus/menu_manager.h"
#include "game/online/purchases/iap_listener.h"
#include "game/online/purchases/iap_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

namespace {

std::unique_ptr<IAPManagerGameSpecific>& Slot() {
    static std::unique_ptr<IAPManagerGameSpecific> instance;
    return instance;
}

}  // namespace

IAPManagerGameSpecific& IAPManagerGameSpecific::Instance() {
    if (!Slot()) Slot() = std::make_unique<IAPManagerGameSpecific>();
    return *Slot();
}

void IAPManagerGameSpecific::ResetForTests() {
    Slot().reset();
    m_bIsApplicationInSandBox = false;
}

GameSpecificData IAPManagerGameSpecific::Context(std::string offerId) const {
    const auto& validPid = PurchasesPort::Get().validPlayerId;
    return GameSpecificData(validPid ? validPid() : std::string(),
                            static_cast<std::int32_t>(AppInfo::AppId()), AppInfo::AppVersion(),
                            IsApplicationInSandBox() ? "yes" : "no", std::move(offerId));
}

bool IAPManagerGameSpecific::Buy(const Offer* offer, bool restore) {
    const PurchasesPort& port = PurchasesPort::Get();
    if (!port.validPlayerId || port.validPlayerId().empty()) return false;
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return true;
    lastBuyWasRestore = restore;
    if (restore) return Restore("0");
    if (offer == nullptr || !port.offerStoreProductId || !port.offerId) return false;
    const std::string productId = port.offerStoreProductId(*offer);
    if (productId.empty()) return false;
    return StartBuy(productId, Context(std::to_string(port.offerId(*offer))));
}

bool IAPManagerGameSpecific::Buy(EPromotionGroupId promotionGroupId, bool restore) {
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::FLOATING_TEXT)) return true;
    lastBuyWasRestore = restore;
    if (restore) return Restore("");
    if (promotionGroupId == EPromotionGroupId::NONE) return false;
    const std::string productId = ProductIdOfGroup(promotionGroupId);
    if (productId.empty()) return false;
    return StartBuy(productId, Context(""));
}

bool IAPManagerGameSpecific::StartBuy(const std::string& productId, GameSpecificData context) {
    IAPManager* library = IAPManager::Instance();
    // A product the catalogue does not list is refused before the wait is
    // registered: the store could not answer it, and the overlay would stay.
    if (library == nullptr || !library->IsProductListed(productId)) {
        kiln::Log::Error("store: no catalogue entry for the product; the buy is refused");
        return false;
    }
    LoadingManager::Instance().AddLoading(ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
    if (!library->BuyProduct(productId, std::move(context))) {
        LoadingManager::Instance().RemoveLoading(ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
        return false;
    }
    return true;
}

bool IAPManagerGameSpecific::Restore(std::string offerId) {
    const std::int64_t now = TimeManager::EpochTime();
    if (now <= lastTimeWhenRestoreButtonWasPressed + MIN_INTERVAL_FOR_RESTORE_IAP) {
        ShowRestoreLockPopup();
        return true;
    }
    IAPManager* library = IAPManager::Instance();
    if (library == nullptr) {
        kiln::Log::Error("store: no purchase library; the restore is refused");
        return false;
    }
    LoadingManager::Instance().AddLoading(ELoadingObjType::WAITING_FOR_IAP_LIBRARY_CALLBACK);
    library->RestorePurchases(Context(std::move(offerId)));
    MenuManager::SetRestoreCommand();
    return true;
}

void IAPManagerGameSpecific::ShowRestoreLockPopup() const {
    const TextsData& texts = GlobalTextsManager::TXT();
    auto ok = [] {
        if (MenuManager* menus = MenuManager::Instance()) {
            menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_ERROR);
        }
        if (const auto& inventory = PurchasesPort::Get().requestPlayerInventory) inventory();
    };
    std::string title = texts.RESTORE_IAP_DENY_MINUTES_SW.str();
    if (const std::size_t at = title.find("$X$"); at != std::string::npos) {
        title.replace(at, 3, "10");
    }
    MenuCustomPopupsBuilder::Show(
        InfoPopupProperties(title, std::nullopt, ok, ok, texts.OK.str(), nullptr, "", ""));
}

void IAPManagerGameSpecific::OnRestoreDone() {
    if (lastBuyWasRestore) lastTimeWhenRestoreButtonWasPressed = TimeManager::EpochTime();
}

std::string IAPManagerGameSpecific::ProductIdOfGroup(EPromotionGroupId promotionGroupId) {
    const MarketType market = IAPManager::marketType();
    for (const ProductPromotionGroup& group : IAPListener::productPromotionGroupsList()) {
        if (group.promotionGroupId == promotionGroupId) return group.productIds.For(market);
    }
    return "";
}

EPromotionGroupId IAPManagerGameSpecific::GroupOfProduct(const std::string& productId) {
    const MarketType market = IAPManager::marketType();
    for (const ProductPromotionGroup& group : IAPListener::productPromotionGroupsList()) {
        if (group.productIds.For(market) == productId) return group.promotionGroupId;
    }
    return EPromotionGroupId::NONE;
}

std::string IAPManagerGameSpecific::GetProductPrice(EPromotionGroupId promotionGroupId) const {
    const std::string productId = ProductIdOfGroup(promotionGroupId);
    return productId.empty() ? std::string() : IAPManager::GetProductPrice(productId);
}

}  // namespace nomzo
