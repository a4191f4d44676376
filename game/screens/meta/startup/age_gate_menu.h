#pragma once
// The age gate (MENU_SCREEN_AGE_GATE): six age brackets, one of which may be
// switched on at a time, and a confirm button that looks selectable once one
// is. A bracket that may play moves the title on to its legal step; a child
// bracket shows the refusal panel, also at every later opening. Nothing in
// the game asks for it (the account never wants an age gate), so it works
// only when a caller opens it.
//
// The connection popup (MENU_POPUP_FORCE_CONNECT) asks the player to get
// online; its button asks the backend for the player, and it tries again by
// itself once the device is online when asked to. Nothing opens it either.
#include <string>
#include <vector>

#include "game/core/base/logic_event_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/info_popup.h"
#include "game/menus/menu_screen.h"
#include "kiln/anim/animator.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/ui/text.h"
#include "kiln/ui/toggle.h"

namespace nomzo {

class AgeGateToggleButton : public kiln::Component {
    KILN_COMPONENT(AgeGateToggleButton);

public:
    bool m_bConditionOkIfSelected = false;
    kiln::Handle<kiln::Text> m_bLabel;
    kiln::Handle<kiln::Toggle> m_Toggle;
    std::string m_sLabel;
    kiln::Handle<kiln::ToggleGroup> m_TG;

    void Init(const std::string& str, bool isConditionOkIfSelected, kiln::ToggleGroup* tg);
    void RefreshUI();
    // Bound to the toggle's change: raises AGE_GATE_BUTTON_TOGGLE.
    void OnToggleValueChanged();
    void OnActivated() override { RefreshUI(); }
};

// Marks the object that holds the brackets.
class AgeGateToggleGroup : public kiln::Component {
    KILN_COMPONENT(AgeGateToggleGroup);
};

class AgeGateMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(AgeGateMenu);

public:
    struct Bracket {
        const char* label;
        bool mayPlay;
    };
    static constexpr Bracket kBrackets[] = {{"2-12", false}, {"13-15", false}, {"16-25", true},
                                            {"26-35", true}, {"36-45", true},  {"45+", true}};

    AgeGateMenu() {
        m_eType = EMenuScreenType::MENU_SCREEN_AGE_GATE;
        m_bIsPopup = true;
    }

    // Editor data.
    kiln::AssetRef<kiln::Template> m_PrefAgeGateToggleButton;
    kiln::Handle<kiln::ToggleGroup> m_ToggleGroup;
    kiln::Handle<PrefabInstance> m_PrefInstanceButtonConfirm;
    kiln::Handle<kiln::GameObject> m_ErrorPopup;
    kiln::Handle<PrefabInstance> m_PrefInstanceGhosts;
    kiln::Handle<kiln::Animator> m_pAgeGateSelectAnimator;

    // State.
    std::vector<kiln::Handle<AgeGateToggleButton>> m_arrButtons;
    Properties_ButtonSelectionInPopup m_PropBtnConfirmUnselectable;
    Properties_ButtonSelectionInPopup m_PropBtnConfirmSelectable;
    kiln::Handle<ButtonSelectionInPopup> m_ButtonConfirm;
    kiln::Handle<kiln::GameObject> m_Ghosts;

    void OnConfirmButtonSelectable();
    void OnConfirmButtonUnselectable();
    void OnToggleValueChanged(EventData ev);
    void OnBrutoButtonClicked();

    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void DumpState(nlohmann::json& state) const override;

    bool ConfirmSelectable() const { return confirmSelectable_; }

private:
    void RefreshConfirmButton();
    AgeGateToggleButton* ChosenBracket() const;

    bool confirmSelectable_ = false;
};

class ForceConnectPopupMenu : public MenuScreen {
    KILN_COMPONENT(ForceConnectPopupMenu);

public:
    ForceConnectPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_FORCE_CONNECT;
        m_bIsPopup = true;
    }

    kiln::AssetRef<kiln::Template> m_pPrefInfoPopup;
    kiln::Handle<InfoPopup> m_pInfoPopup;
    // Retry by itself once online.
    bool m_bNoInternet = false;
    // The button retries (else it only closes).
    bool m_bTryAgain = true;

    void OnTryAgain();
    void OnDismiss() override { OnTryAgain(); }
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;
};

void RegisterAgeGateTypes();

}  // namespace nomzo
