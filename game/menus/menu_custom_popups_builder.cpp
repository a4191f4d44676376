#include "game/menus/menu_custom_popups_builder.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

void MenuCustomPopupsBuilder::ShowYouAreOfflinePopup() {
    const TextsData& texts = GlobalTextsManager::TXT();
    m_pErrorPopupProperties.emplace(texts.CONNECTION_ERROR_TITLE.str(),
                                    texts.CONNECTION_ERROR_DESCRIPTION.str(), &CloseErrorPopup,
                                    nullptr, "", &CloseErrorPopup, texts.OK.str(), "");
    kiln::Log::Info("menus: offline popup");
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_ERROR, true, false);
    }
}

void MenuCustomPopupsBuilder::ShowInformativePopup(const std::string& strTitle,
                                                   const std::string& strDesc, int errorCode,
                                                   std::function<void()> actionButtonOk) {
    const TextsData& texts = GlobalTextsManager::TXT();
    InfoPopupProperties::Action ok = [action = std::move(actionButtonOk)] {
        if (action) {
            action();
        } else {
            CloseErrorPopup();
        }
    };
    const std::string extra = errorCode != 0 ? std::to_string(errorCode) : std::string();
    m_pErrorPopupProperties.emplace(strTitle, strDesc, &CloseErrorPopup, nullptr, "", ok,
                                    texts.OK.str(), extra);
    kiln::Log::Info("menus: popup '{}': {}", strTitle, strDesc);
    if (MenuManager* menus = MenuManager::Instance()) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_ERROR, true, false);
    }
}

}  // namespace nomzo
