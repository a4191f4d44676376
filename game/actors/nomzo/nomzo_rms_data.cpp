/*
 * Range-checks the state numbers and counts of a restored round record. The first value out of
 * range ends the check with false, and the record is only read, never corrected.
 */
#include "game/actors/nomzo/nomzo_rms_data.h"

namespace nomzo {

bool IsNomzoRMSDataUsable(const NomzoRMSData& record) {
    const auto& states = record.m_pNomzoStatesManagerRMSData;
    // NULL_ (-1) passes, since both fields of a new record hold it; MAX (5), one past END, does
    // not.
    const auto stateOk = [](ENomzoStateType s) {
        const int v = static_cast<int>(s);
        return v >= static_cast<int>(ENomzoStateType::NULL_) &&
               v < static_cast<int>(ENomzoStateType::MAX);
    };
    if (!stateOk(states.m_crtStateType) || !stateOk(states.m_prevStateType)) return false;
    // Only too many state records fail: a shorter list passes, such as the empty one of a new
    // record.
    if (states.m_arrNomzoStateRMSData.size() > static_cast<std::size_t>(ENomzoStateType::MAX)) {
        return false;
    }
    const auto animOk = [](ENomzoAnimState s) {
        const int v = static_cast<int>(s);
        return v >= static_cast<int>(ENomzoAnimState::IDLE) &&
               v <= static_cast<int>(ENomzoAnimState::DEATH);
    };
    const auto& anim = record.m_pNomzoAnimManagerRMSData;
    if (!animOk(anim.m_eCrtAnimState) || !animOk(anim.m_eNextAnimState)) return false;
    if (anim.m_nAnimFrameCount < 0) return false;
    const int portal = static_cast<int>(record.m_eUsingPortalState);
    return portal >= static_cast<int>(ETeleportState::NONE) &&
           portal <= static_cast<int>(ETeleportState::DONE);
}

}  // namespace nomzo
