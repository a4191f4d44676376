#pragma once
// The blocking one-button popup (MENU_POPUP_MANDATORY): a title, a
// description, an optional extra line (an error code), one button and a
// back-key action, all given by its caller (the forced update, the mandatory
// server settings check). It keeps its last content until the next Init.
#include <functional>
#include <string>

#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "kiln/data/dump.h"
#include "kiln/ui/text.h"

namespace nomzo {

class MandatoryPopup : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MandatoryPopup);

public:
    kiln::Handle<kiln::Text> m_pTitleText;
    kiln::Handle<kiln::Text> m_pDescText;
    kiln::Handle<ButtonSelectionInPopup> m_pRetryButton;
    kiln::Color m_pButtonColor{0.44f, 0.62f, 0.06f, 1.0f};
    kiln::Handle<kiln::GameObject> m_pExtraInfo;
    kiln::Handle<kiln::Text> m_pExtraInfoTxt;

    // Texts as shown (already looked up).
    void Init(const std::string* sTitle, const std::string* sDesc,
              std::function<void()> evOnDismiss, const std::string* sBtnTxt,
              std::function<void()> evBtn, std::string sErrorCode);
    void OnActionButton();
    void OnDismiss() override;

    void OnCreated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void Refresh();

    std::string m_sTitleText;
    std::string m_sDescText;
    std::function<void()> m_OnDismiss;
    std::string m_sBtnText;
    std::function<void()> m_ActionButton;
    std::string m_sExtraInfo;
    bool m_bNeedsRefresh = false;
};

}  // namespace nomzo
