#pragma once
// Developer switches. The editor flags exist so that a scene can carry them,
// but no code reads them: every query answers false, so a shipped build
// behaves exactly as its rules say.
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class Hacks : public kiln::Component {
    KILN_COMPONENT(Hacks);

public:
    bool remove_Tutorials = false;
    bool unlock_All_Hats = false;
    bool clear_PID_and_JWT_on_Start = false;

    // The registered instance; empty while none is.
    static Hacks* Instance() { return s_instance.Get(); }

    // Tutorials stay active as their own rules say.
    static bool RemoveTutorials() { return false; }
    // A hat counts as unlocked only by progress.
    static bool UnlockAllHats() { return false; }
    // The stored player id and token stay as stored.
    static bool ClearPIDandJWTonStart() { return false; }
    // Save files are enciphered: their useSecurity is the negation of this.
    static bool DisableSecurityForRMS() { return false; }

    // A second copy (the scene that holds the switches loaded again) removes
    // its object; the first registers and survives scene loads.
    void OnCreated() override;
    void OnDestroyed() override;

    // Forgets the registered instance; for tests.
    static void ResetInstance() { s_instance.Reset(); }

#if NOMZO_DEBUG_TOOLS
    // Kept only so a development scene may carry it; a release build has no
    // plain-save switch at all.
    bool disable_Security_For_RMS = false;
#endif

private:
    static inline kiln::Handle<Hacks> s_instance;
};

}  // namespace nomzo
