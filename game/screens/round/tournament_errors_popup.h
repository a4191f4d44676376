#pragma once
// The one popup that reports tournament failures (MENU_POPUP_TOURNAMENTS_ERRORS):
// no connection, a failed tournament list, missing maze resources, and an
// expired tournament. Code without a reference to it (the tournament
// manager, the pause and results screens) records a state and opens it; the
// open popup shows the state on its next frame and closes itself once the
// state is CLOSE. The recorded state is the tournament manager's
// s_eErrorsPopupState, so the manager below this layer sets it too.
#include <functional>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/info_popup.h"
#include "game/menus/menu_screen.h"
#include "game/progression/tournament_manager.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

// The expired popup's own content: a picture, its wording and one button.
class TournamentExpiredPopup : public ZkBehaviour {
    KILN_COMPONENT(TournamentExpiredPopup);

public:
    kiln::Handle<PrefabInstance> m_pButtonPref;
    kiln::Handle<ButtonSelectionInPopup> m_pButton;
    kiln::Color m_pButtonColor = InfoPopup::RIGHT_BUTTON_COLOR;
    std::function<void()> m_pButtonAction;

    void PreInitAllPrefabInstances() override;
    void Init(std::function<void()> pButtonAction);
};

class TournamentsErrorsPopupMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(TournamentsErrorsPopupMenu);

public:
    TournamentsErrorsPopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_TOURNAMENTS_ERRORS;
        m_bIsPopup = true;
    }

    // Editor data.
    kiln::Handle<kiln::GameObject> GrayPanel;
    kiln::AssetRef<kiln::Template> m_pPrefInfoPopup;
    kiln::AssetRef<kiln::Template> m_pPrefExpiredPopup;

    // The inner popup shown, at most one of the two.
    kiln::Handle<InfoPopup> m_pInfoPopup;
    kiln::Handle<TournamentExpiredPopup> m_pExpiredPopup;

    // The state last applied to the open popup; OLD_NONE forces a rebuild.
    static inline TournamentsErrorsPopupState old_state = TournamentsErrorsPopupState::OLD_NONE;

    // Records the state; with a popup given, that popup applies it at once.
    static void SetState(TournamentsErrorsPopupState newState,
                         TournamentsErrorsPopupMenu* pTournamentsErrorsPopupMenu);
    static TournamentsErrorsPopupState GetState() { return TournamentManager::s_eErrorsPopupState; }
    // What every setter does: records the state and opens the popup over
    // the current screen.
    static void Open(MenuManager* menus, TournamentsErrorsPopupState newState);
    static void ResetForTests();

    void Prepare(bool bShowLoading, std::optional<std::string> sTitle,
                 std::optional<std::string> sDescription, std::function<void()> pBtnLeftEvent,
                 std::string sBtnLeftTxt, std::function<void()> pBtnRightEvent,
                 std::string sBtnRightTxt);

    void OnActivated() override;
    void Tick() override;
    void OnDeactivated() override;
    // The OK button and the back key.
    void OnDismiss() override;
    void DumpState(nlohmann::json& state) const override;

private:
    void DestroyInnerPopups();
};

void RegisterTournamentErrorsPopupTypes();

}  // namespace nomzo
