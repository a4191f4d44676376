/*
 * Decides whether the rating popup may open and keeps the counts behind that decision. Updates and
 * decision fetch the record anew on each call; without one nothing is counted and the popup is
 * refused. The session start is held by the manager, not the record.
 */
#include "game/online/account/rate_me_manager.h"

#include "game/core/base/time_manager.h"
#include "game/core/base/zk_debug.h"
#include "game/core/device/app_info.h"

namespace nomzo {

namespace {

// Lives apart from the manager instance, so a source can be installed before Instance() is first
// called.
RateMeManager::RecordSource& Source() {
    static RateMeManager::RecordSource source;
    return source;
}

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * kSecondsPerMinute;

}  // namespace

void RateMeSettings::Copy(const RateMeSettings& p) {
    minGameSessions = p.minGameSessions;
    currentSessionLength = p.currentSessionLength;
    frequency = p.frequency;
    maxDisplays = p.maxDisplays;
}

std::optional<RateMeSettings> ReadRateMeSettings(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    // Read into a local, so a failure halfway returns no rules at all and not a mix of received
    // values and defaults.
    RateMeSettings rules;
    try {
        kiln::FromJson(json, rules);
    } catch (const kiln::JsonError&) {
        return std::nullopt;
    }
    return rules;
}

RateMeManager& RateMeManager::Instance() {
    if (!s_instance_) s_instance_.reset(new RateMeManager());
    return *s_instance_;
}

void RateMeManager::SetRecordSource(RecordSource source) {
    Source() = std::move(source);
}

void RateMeManager::ResetForTests() {
    s_instance_.reset();
    Source() = nullptr;
}

RateMeInfoRMSData* RateMeManager::Record() {
    return Source() ? Source()() : nullptr;
}

void RateMeManager::AddOrRefreshRateMeSettings(const RateMeSettings* pSettings) {
    RateMeInfoRMSData* data = Record();
    if (pSettings == nullptr || data == nullptr) return;
    // Done before the rated test: a rated record without rules still gets the defaults, though the
    // received values are ignored.
    if (!data->m_pRateMeSettings) data->m_pRateMeSettings = RateMeSettings{};
    if (data->m_bRated) return;
    data->m_pRateMeSettings->Copy(*pSettings);
}

void RateMeManager::IncreaseRateMeSessionNb() {
    RateMeInfoRMSData* data = Record();
    if (data != nullptr && data->m_pRateMeSettings && !data->m_bRated &&
        data->m_nSessionNb < data->m_pRateMeSettings->minGameSessions) {
        ++data->m_nSessionNb;
    }
    // Runs even without a record or after a rating, so the session length is measured either way.
    m_nCurrentSessionStartTimestamp = TimeManager::EpochTime();
}

void RateMeManager::IncreaseRateMeShowTime() {
    RateMeInfoRMSData* data = Record();
    if (data == nullptr) return;
    ++data->m_nShownTimes;
    data->m_nLastShownTimestamp = TimeManager::EpochTime();
}

void RateMeManager::SetIsAppRated() {
    if (RateMeInfoRMSData* data = Record()) data->m_bRated = true;
}

bool RateMeManager::Refuse(std::string_view line) const {
    // Stores a view and not a copy, so the text must outlive the manager; the callers pass string
    // literals.
    lastRefusal_ = line;
    ZkDebug::Log(EZkDebugFilter::RATE_ME, line);
    return false;
}

bool RateMeManager::ShouldShowRateMePopup() const {
    const RateMeInfoRMSData* data = Record();
    if (data == nullptr) return Refuse("RATE_ME err m_pRateMeData == null ");
    if (!data->m_pRateMeSettings) {
        return Refuse("RATE_ME err m_pRateMeData.m_pRateMeSettings == null ");
    }
    const RateMeSettings& rules = *data->m_pRateMeSettings;
    if (!AppInfo::IsConnectedToNetwork(EInternetPopupType::NONE)) {
        return Refuse("RATE_ME err no connectivity ");
    }
    if (data->m_bRated) return Refuse("RATE_ME err rated true ");
    if (data->m_nShownTimes >= rules.maxDisplays) return Refuse("RATE_ME err shown max times ");
    if (data->m_nSessionNb < rules.minGameSessions) {
        return Refuse("RATE_ME err sessions nb not reached ");
    }
    const std::int64_t now = TimeManager::EpochTime();
    // The division drops part days: with a frequency of 4, a popup shown 3 days and 23 hours ago
    // gives 3 and refuses. A timestamp of 0 skips the test.
    if (data->m_nLastShownTimestamp > 0 &&
        (now - data->m_nLastShownTimestamp) / kSecondsPerDay < rules.frequency) {
        return Refuse("RATE_ME err days cond not met ");
    }
    // A start of 0 means no session was begun in this run, and the length is then not tested.
    if (m_nCurrentSessionStartTimestamp > 0 &&
        (now - m_nCurrentSessionStartTimestamp) / kSecondsPerMinute < rules.currentSessionLength) {
        return Refuse("RATE_ME err currentSessionLength cond not met ");
    }
    lastRefusal_ = {};
    return true;
}

}  // namespace nomzo
