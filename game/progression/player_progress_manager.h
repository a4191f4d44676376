#pragma once
// The progress facade: the one place that holds the player's local progress
// and its save file, "playerProgress.qzh". Its state and operations are
// static, so callers need no instance; the component placed in a scene only
// gives it its frame calls.
//
// What is here so far is the save and the player's account record inside it
// (the backend id the online flows test). The wallet, hats, chests, tutorial
// counters and stage records join the record with their own work.
#include <memory>
#include <string>

#include "game/core/saves/rms_files.h"
#include "game/online/request_resource.h"
#include "kiln/core/component.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

struct RMSPlayerProgressData : RMSBaseData {
    // The version text of the forced-update check.
    std::string m_sRMSForceUpdate;
    // The player's backend identity.
    PlayerInfoRMSData m_pPlayerInfoRMSData;
};
KILN_RECORD_DERIVED(RMSPlayerProgressData, RMSBaseData, m_sRMSForceUpdate, m_pPlayerInfoRMSData)

class RMSPlayerProgress : public RMSTableFile<RMSPlayerProgressData, kRMSPlayerProgressFile> {
public:
    // A record of another version starts afresh but keeps the player id, so
    // an update never costs the player their account.
    void CheckRMSVersion() override;
};

class PlayerProgressManager : public kiln::Component {
    KILN_COMPONENT(PlayerProgressManager);

public:
    // Loads the save once: a missing or unreadable file gives a new record,
    // saved at once. A second call does nothing. The account record is then
    // handed to the online services.
    static void LoadRMS();
    // Writes the save when it is loaded.
    static void SaveRMS();

    // The loaded save file; null until LoadRMS.
    static RMSPlayerProgress* RMSFile() { return m_pRMSPlayerProgress.get(); }
    // The player's account record inside the loaded save; null without one.
    static PlayerInfoRMSData* pPlayerInfoRMSData();

    // Drops the loaded save (and the online services' view of it); for tests.
    static void ResetForTests();

private:
    static inline std::unique_ptr<RMSPlayerProgress> m_pRMSPlayerProgress;
};

// Registers the progression component types.
void RegisterProgressionTypes();

}  // namespace nomzo
