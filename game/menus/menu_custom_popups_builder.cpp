#include "game/menus/menu_custom_popups_builder.h"

#include "game/core/texts/global_texts_manager.h"
#include "kiln/services/log.h"

namespace nomzo {

void MenuCustomPopupsBuilder::ShowYouAreOfflinePopup() {
    const TextsData& texts = GlobalTextsManager::TXT();
    m_pErrorPopupProperties.emplace(texts.CONNECTION_ERROR_TITLE.str(),
                                    texts.CONNECTION_ERROR_DESCRIPTION.str(), &CloseErrorPopup,
                                    nullptr, "", &CloseErrorPopup, texts.OK.str(), "");
    kiln::Log::Info("menus: offline popup");
}

}  // namespace nomzo
