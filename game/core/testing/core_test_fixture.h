#pragma once
// A real engine on a manual clock for the core tests, with the game's types
// registered and the static state of the core services cleared before and
// after each test.
#include <gtest/gtest.h>

#include <memory>

#include "game/core/base/logic_event_manager.h"
#include "game/core/base/thread_manager.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/game_types.h"
#include "game/core/settings/hacks.h"
#include "game/core/texts/global_texts_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/service_slot.h"
#include "kiln/core/time.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/kiln_types.h"

namespace nomzo::testing {

inline void ResetCoreStatics() {
    LogicEventManager::ResetForTests();
    GlobalTextsManager::ResetForTests();
    GlobalDataManager::ResetInstance();
    GlobalDataManager::SetLegalDataResolver(nullptr);
    ThreadManager::ResetInstance();
    Hacks::ResetInstance();
    kiln::ResetAllServiceSlots();
}

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : engine_(std::make_unique<kiln::ManualFrameClock>()) {
        kiln::RegisterEngineTypes();
        RegisterGameTypes();
        ResetCoreStatics();
    }
    ~CoreTest() override { ResetCoreStatics(); }

    void Frame(double dt = 1.0 / 60.0) {
        static_cast<kiln::ManualFrameClock&>(engine_.clock()).Advance(dt);
        engine_.RunFrame();
    }

    // A template from document text; fails the test when it does not parse.
    static std::shared_ptr<kiln::Template> MakeTemplate(const std::string& name,
                                                        const std::string& text) {
        auto t = kiln::Template::Parse(name, text, name);
        EXPECT_TRUE(t) << t.error().Describe();
        return t ? *t : nullptr;
    }

    kiln::Engine engine_;
};

}  // namespace nomzo::testing
