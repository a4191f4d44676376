#pragma once
// A real engine on a manual clock, a temporary save folder, a fixed wall
// clock and the local currency rules of a test, for the progress, economy
// and settings tests. The static state of those managers is cleared before
// and after each test.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>

#include "game/core/base/logic_event_manager.h"
#include "game/core/testing/core_test_fixture.h"
#include "game/core/testing/save_test_support.h"
#include "game/progression/economy_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/player_settings_manager.h"
#include "kiln/core/game_object.h"
#include "kiln/services/clock.h"
#include "kiln/services/files.h"
#include "kiln/testing/temp_folder.h"

namespace nomzo::testing_support {

class ProgressTest : public nomzo::testing::CoreTest {
protected:
    static constexpr std::int64_t kStartEpochSeconds = 1'800'000'000;

    ProgressTest() : clock_(kStartEpochSeconds * 1000) {
        folder_.emplace("nomzo-progress");
        files_.SetDataFolder(folder_->path() / "data");
        files_.SetContentFolder(folder_->path() / "content");
        scope_.emplace(files_);
        settings_.emplace(TestSettings());
        RegisterProgressionTypes();
        LogicEventManager::InitEventNames();
        ResetManagers();
        EconomyManager::SetItemsSettingsDataLocalUsed(&local_);
    }
    ~ProgressTest() override {
        ResetManagers();
        settings_.reset();
        scope_.reset();
    }

    static void ResetManagers() {
        PlayerProgressManager::ResetForTests();
        EconomyManager::ResetForTests();
        ItemBundleManager::ResetForTests();
        PlayerSettingsManager::ResetForTests();
    }

public:
    // Rules as the local item settings ship them.
    static CurrencySettings Rules(ECurrencyID id, int maxLimit, std::int64_t interval = 0,
                                  int perStep = 0, int initialValue = 0) {
        CurrencySettings c;
        c.type = EItemType::CURRENCY;
        c.id = id;
        c.maxLimit = maxLimit;
        c.autogenerateInterval = interval;
        c.autogenerateAmount = perStep;
        c.initialValue = initialValue;
        return c;
    }

protected:
    // The economy's scene object, as the main scene creates it.
    EconomyManager* StartEconomy() {
        return kiln::GameObject::Create("Economy")->AddComponent<EconomyManager>();
    }

    void AdvanceSeconds(std::int64_t seconds) { clock_.Advance(std::chrono::seconds(seconds)); }
    std::int64_t Now() const { return kiln::UtcClock::NowEpochSeconds(); }

    std::filesystem::path DataFile(std::string_view name) { return files_.DataFolder() / name; }
    bool Exists(std::string_view name) { return kiln::Files::FileExists(DataFile(name)); }

    // Counts the raises of a named event.
    int* CountEvent(const std::string& name) {
        counters_.push_back(0);
        int* counter = &counters_.back();
        LogicEventManager::StartListening(
            name, LogicEventListener(nullptr, [counter](EventData) { ++*counter; }));
        return counter;
    }

    kiln::FakeUtcClock clock_;
    std::optional<kiln::testing::TempFolder> folder_;
    kiln::Files files_;
    std::optional<kiln::Files::ScopedCurrent> scope_;
    std::optional<GameSettings::Scoped> settings_;
    ItemSettingsListData local_;
    std::deque<int> counters_;
};

}  // namespace nomzo::testing_support
