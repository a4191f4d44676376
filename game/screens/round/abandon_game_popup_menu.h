#pragma once
// The yes/no confirmation every pause screen asks before a round is left or
// restarted (MENU_POPUP_ABANDON_GAME), and the continue offer's screen
// (MENU_POPUP_CONTINUE), which no flow opens today and which closes itself
// whenever it is shown.
#include <functional>
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/info_popup.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class AbandonGamePopupMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(AbandonGamePopupMenu);

public:
    using ButtonAction = std::function<void()>;

    AbandonGamePopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_ABANDON_GAME;
        m_bIsPopup = true;
    }

    // Editor data: the holder of the information popup's panel.
    kiln::Handle<PrefabInstance> m_pPrefInfoPopup;
    kiln::Handle<InfoPopup> m_pInfoPopup;

    // What YES does (none: the standard abandon) and the question asked
    // (none: the abandon question with its own labels).
    ButtonAction m_ConfirmAction;
    std::optional<std::string> m_Description;

    // Callers configure, then queue the popup over the pause screen.
    void Configure(ButtonAction confirmAction, std::optional<std::string> description);
    // Configure and queue in one step on `menus`, as every caller does.
    static void Open(MenuManager* menus, ButtonAction confirmAction,
                     std::optional<std::string> description);

    void OnCreated() override;
    void OnDismiss() override { OnNoButton(); }
    void OnYesButton();
    void OnNoButton();
    // Statistics, round save reset, round object destroyed, back to the
    // screen the game was started from.
    void NormalAbandon();
    // Where the standard abandon goes for a game started from `from`.
    static EMenuScreenType AbandonDestination(EMenuScreenType from, bool sagaGame);
    // The keys of the question and of the YES and NO labels: a caller's own
    // question is asked with plain YES and NO, the abandon question with its
    // own labels.
    struct TextKeys {
        std::string description;  // a key, or "" when the caller's text is used
        std::string yes;
        std::string no;
    };
    static TextKeys ChooseTextKeys(const std::optional<std::string>& description);
    void DumpState(nlohmann::json& state) const override;

private:
    void Init();
};

class ContinuePopupMenu : public MenuScreen {
    KILN_COMPONENT(ContinuePopupMenu);

public:
    ContinuePopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_CONTINUE;
        m_bIsPopup = true;
    }

    // Set when the continue rules changed.
    static inline bool m_bRefreshUI = false;

    void OnActivated() override;
    void Tick() override;
    void OnDismiss() override { OnCloseButton(); }
    void RefreshUI();
    // Asks for the results interstitial; when it reports back the game ends
    // as lost.
    void OnCloseButton();
    void OnBuyContinueButton();
    void OnRewardedContinueButton();
    void OnTransactionAnimFinished(int eEntity) override;

private:
    bool closing_ = false;
};

}  // namespace nomzo
