#pragma once
// The base of the pause and results screens of the four modes. It holds what
// they share: resume (back to the in-game screen, the round resumed through
// the screen's context), retry and exit through the abandon question, the
// sound and music toggles, and the desktop's keys: Enter presses the screen's
// main button and the back key takes its back step, each only while the
// screen is the current one with no navigation step running and touch free
// (so a question or popup over it keeps them). Each mode gives what differs:
// whether retry may be asked, what a confirmed retry starts (with its price),
// what a confirmed exit does and where the screen leads next.
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class TogglesPanel;

class RoundScreen : public MenuScreen {
    KILN_COMPONENT(RoundScreen);

public:
    // Editor data: the holder of the sound and music toggles' panel.
    kiln::Handle<PrefabInstance> m_pPrefParentToggles;
    kiln::Handle<TogglesPanel> m_pTogglesPanel;

    void OnCreated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    // The back key: a pause resumes; a results screen takes its main step.
    void OnDismiss() override { OnMainAction(); }

    // The buttons every pause has.
    void OnResumeButtonClicked();
    void OnRetryButtonClicked();
    void OnExitButtonClicked();
    // The sound and music buttons: each toggles its setting.
    void OnSoundButtonClicked();
    void OnMusicButtonClicked();

    // The screen's main button, which Enter presses: resume on a pause, the
    // mode's next step on a results screen.
    virtual void OnMainAction() { OnResumeButtonClicked(); }
    // Keys act on this screen now: it is the current screen, no navigation
    // step runs or waits and no loading blocks touch.
    bool TakesKeys() const;

protected:
    // Whether the retry question may be asked now; a mode that cannot retry
    // (offline, expired) says why itself and answers false.
    virtual bool MayAskRetry() { return true; }
    // The retry question's text (the abandon popup's own when empty).
    virtual std::optional<std::string> RetryQuestion() const;
    // A confirmed retry: the mode pays its price and starts its game again.
    virtual void OnRetryConfirmed() {}
    // Whether a confirmed exit needs the mode's own step, and that step; the
    // abandon popup's own leave otherwise.
    virtual bool HasOwnExit() const { return false; }
    virtual void OnExitConfirmed() {}
    // The retry and exit buttons play the button sound.
    bool clickSounds_ = false;
};

}  // namespace nomzo
