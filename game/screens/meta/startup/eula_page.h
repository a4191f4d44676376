#pragma once
// The legal page screen (MENU_SCREEN_EULA): one legal page at a time, with
// its consent text (the two legal links put in), an optional check box and
// its label, an acknowledgement, the play button and an optional refusal
// note. The legal manager fills it; the play button accepts the page. The
// back key does nothing: a page can only be accepted.
//
// A page with a check box keeps its play button grey until the box is
// ticked: consent is given by ticking, so a page is never accepted unticked.
// A tap on the grey button points the arrow at the box.
#include <optional>

#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/online/legal_settings_data.h"
#include "kiln/data/dump.h"
#include "kiln/ui/text.h"

namespace nomzo {

class EulaPage : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(EulaPage);

public:
    kiln::Handle<ButtonRelease> m_pCheckBtn;
    kiln::Handle<kiln::GameObject> m_pCheckMark;
    kiln::Handle<kiln::Text> m_pConsentTxt;
    kiln::Handle<kiln::Text> m_pAgreeTxt;
    kiln::Handle<kiln::Text> m_pAgreementTxt;
    kiln::Handle<ButtonRelease> m_pPlayButton;
    kiln::Handle<kiln::Text> m_pPlayTxt;
    kiln::Handle<kiln::Text> m_pDoNotAgreeTxt;
    kiln::Handle<kiln::GameObject> m_pArrowPointer;
    kiln::Handle<kiln::GameObject> m_pPanelConsentTxt;
    kiln::Handle<kiln::GameObject> m_pPanelAgreeTxt;
    kiln::Handle<kiln::GameObject> m_pPanelAgreementTxt;
    kiln::Handle<kiln::GameObject> m_pPanelPlayTxt;
    kiln::Handle<kiln::GameObject> m_pPanelDoNotAgreeTxt;

    bool m_bAcceptedEula = false;
    bool m_bRefreshUI = false;
    bool m_bInitialized = false;

    void Init(const EulaElement_ReceivedData* pData);
    void OnPLayButtonClick();
    void OnDisabledPLayButtonClick();
    void OnCheckButtonClick();
    bool CheckAcceptedEula() const { return m_bAcceptedEula; }
    void OnDismiss() override {}

    void OnActivated() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void Rebuild();
    bool HasCheckBox() const;
    void RefreshPlayButton();

    std::optional<EulaElement_ReceivedData> m_pData;
};

}  // namespace nomzo
