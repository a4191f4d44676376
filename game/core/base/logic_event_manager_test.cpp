/*
 * Drives the event bus with small components that append what they receive to one shared journal,
 * so call order, payloads and skipped listeners can all be read from a single list. The fixture
 * owns the journal and creates the components, each on its own game object. Most tests use text
 * names, which work without InitEventNames; the first two depend on the names not being built when
 * they start.
 */
#include "game/core/base/logic_event_manager.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "game/core/testing/core_test_fixture.h"
#include "kiln/services/log.h"

namespace nomzo {
namespace {

// Records a call as "tag:value". It keeps a plain pointer to the journal, which must outlive the
// widget's last call.
class Widget : public kiln::Component {
public:
    Widget(std::vector<std::string>* journal, std::string tag)
        : journal_(journal), tag_(std::move(tag)) {}
    void OnEvent(EventData data) {
        journal_->push_back(tag_ + ":" + std::to_string(data.valueInt));
    }
    // Has the same signature as OnEvent, so listeners for the two methods on one widget share
    // owner and method type and differ only in the bytes of the method pointer.
    void OnOther(EventData) { journal_->push_back(tag_ + ":other"); }

private:
    std::vector<std::string>* journal_;
    std::string tag_;
};

class LogicEventTest : public testing::CoreTest {
protected:
    Widget* MakeWidget(const std::string& tag) {
        return kiln::GameObject::Create(tag)->AddComponent<Widget>(&journal_, tag);
    }
    std::vector<std::string> journal_;
};

using Calls = std::vector<std::string>;

TEST_F(LogicEventTest, EventNamesExistOnlyAfterInitAndCountHasNone) {
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::UI_LIVES), "");
    // Before the names are built even COUNT gives "" and not nullopt, because the missing map is
    // checked first.
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::COUNT), "");
    LogicEventManager::InitEventNames();
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::NONE), "NONE");
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::UI_LIVES), "UI_LIVES");
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::AGE_GATE_BUTTON_TOGGLE),
              "AGE_GATE_BUTTON_TOGGLE");
    EXPECT_EQ(LogicEventManager::GetEventName(ELogicEventType::COUNT), std::nullopt);
    EXPECT_EQ(LogicEventManager::GetEventName(static_cast<ELogicEventType>(42)), std::nullopt);
}

TEST_F(LogicEventTest, EventsWithoutAUsableNameAreNeverKeyed) {
    kiln::Log::Capture capture;
    Widget* w = MakeWidget("w");
    // Before the names exist every value would share the key "".
    LogicEventManager::StartListening(ELogicEventType::UI_LIVES, {w, &Widget::OnEvent});
    EXPECT_FALSE(LogicEventManager::HasEvent(""));
    LogicEventManager::InitEventNames();
    // Now the map exists but holds no COUNT, so the refusal comes from nullopt instead of the
    // empty name.
    LogicEventManager::StartListening(ELogicEventType::COUNT, {w, &Widget::OnEvent});
    LogicEventManager::TriggerEvent(ELogicEventType::COUNT);
    EXPECT_FALSE(LogicEventManager::HasEvent(""));
    EXPECT_TRUE(journal_.empty());
    EXPECT_TRUE(capture.Sink().Contains("has no name", kiln::LogLevel::Warning));
}

TEST_F(LogicEventTest, ListenersRunInRegistrationOrderWithThePayload) {
    LogicEventManager::InitEventNames();
    Widget* a = MakeWidget("a");
    Widget* b = MakeWidget("b");
    // Registering b first and again last, through both the enum and the text overload, shows that
    // the two share one list and that order follows registration and not creation.
    LogicEventManager::StartListening(ELogicEventType::SAGA_WIN_MENU_STATE, {b, &Widget::OnEvent});
    LogicEventManager::StartListening("SAGA_WIN_MENU_STATE", {a, &Widget::OnEvent});
    LogicEventManager::StartListening("SAGA_WIN_MENU_STATE", {b, &Widget::OnEvent});
    EventData data;
    data.valueInt = 4;
    LogicEventManager::TriggerEvent(ELogicEventType::SAGA_WIN_MENU_STATE, data);
    EXPECT_EQ(journal_, (Calls{"b:4", "a:4", "b:4"}));

    // A built name reaches the listeners of the enumerated event of the same text.
    journal_.clear();
    // No payload is given, so the listeners get EmptyEventData and record 0.
    LogicEventManager::TriggerEvent(std::string("SAGA_WIN_MENU") + "_STATE");
    EXPECT_EQ(journal_, (Calls{"b:0", "a:0", "b:0"}));

    // Nobody listens: nothing happens.
    journal_.clear();
    LogicEventManager::TriggerEvent("UI_LIVES");
    EXPECT_TRUE(journal_.empty());
}

TEST_F(LogicEventTest, DestroyedOwnersAreSkippedAndDropped) {
    Widget* a = MakeWidget("a");
    Widget* b = MakeWidget("b");
    Widget* c = MakeWidget("c");
    for (Widget* w : {a, b, c})
        LogicEventManager::StartListening("INPUT_DONE", {w, &Widget::OnEvent});
    // Destroying the game object takes its widget along, which expires the token held by b's
    // listener.
    kiln::DestroyImmediate(&b->gameObject());
    LogicEventManager::TriggerEvent("INPUT_DONE");
    EXPECT_EQ(journal_, (Calls{"a:0", "c:0"}));
    EXPECT_EQ(LogicEventManager::ListenerCount("INPUT_DONE"), 2u);

    // A listener that destroys the owner of a later one in the same trigger.
    journal_.clear();
    // The lambda reaches c through a handle, which lets it check that the widget still exists
    // before destroying it.
    const kiln::Handle<Widget> doomed = c;
    LogicEventManager::StartListening("OPEN_CHEST_STATE", LogicEventListener(a, [&](EventData) {
                                          journal_.push_back("destroyer");
                                          if (Widget* w = doomed.Get()) {
                                              kiln::DestroyImmediate(&w->gameObject());
                                          }
                                      }));
    LogicEventManager::StartListening("OPEN_CHEST_STATE", {c, &Widget::OnEvent});
    Widget* d = MakeWidget("d");
    LogicEventManager::StartListening("OPEN_CHEST_STATE", {d, &Widget::OnEvent});
    LogicEventManager::TriggerEvent("OPEN_CHEST_STATE");
    // The trigger copied three listeners: the destroyer, c and d. By c's turn its owner is gone,
    // so it is skipped and the loop goes on to d.
    EXPECT_EQ(journal_, (Calls{"destroyer", "d:0"}));
    EXPECT_EQ(LogicEventManager::ListenerCount("OPEN_CHEST_STATE"), 2u);
    journal_.clear();
    // c was registered for this event too and died during the other trigger, so only a is left to
    // answer.
    LogicEventManager::TriggerEvent("INPUT_DONE");
    EXPECT_EQ(journal_, (Calls{"a:0"}));

    // Once every owner is gone the event itself goes.
    kiln::DestroyImmediate(&a->gameObject());
    kiln::DestroyImmediate(&d->gameObject());
    // These triggers do the cleanup: each finds only dead owners, purges them and erases the event
    // once its list is empty.
    LogicEventManager::TriggerEvent("INPUT_DONE");
    LogicEventManager::TriggerEvent("OPEN_CHEST_STATE");
    EXPECT_FALSE(LogicEventManager::HasEvent("INPUT_DONE"));
    EXPECT_FALSE(LogicEventManager::HasEvent("OPEN_CHEST_STATE"));
}

TEST_F(LogicEventTest, StopListeningRemovesEveryRegistrationOfThatListener) {
    Widget* a = MakeWidget("a");
    Widget* b = MakeWidget("b");
    LogicEventManager::StartListening("UI_LIVES", {a, &Widget::OnEvent});
    LogicEventManager::StartListening("UI_LIVES", {a, &Widget::OnOther});
    LogicEventManager::StartListening("UI_LIVES", {b, &Widget::OnEvent});
    LogicEventManager::StartListening("UI_LIVES", {a, &Widget::OnEvent});
    // A listener built afresh from the same widget and method equals both earlier registrations,
    // so one call removes the first and the fourth, leaving a's OnOther and b.
    LogicEventManager::StopListening("UI_LIVES", {a, &Widget::OnEvent});
    LogicEventManager::TriggerEvent("UI_LIVES");
    EXPECT_EQ(journal_, (Calls{"a:other", "b:0"}));

    // A callable listener is the same listener as its copies only.
    journal_.clear();
    const LogicEventListener lambda(b, [&](EventData) { journal_.push_back("lambda"); });
    LogicEventManager::StartListening("UI_LIVES", lambda);
    // Same owner, but a newly built callable has its own serial, so nothing is removed and
    // "lambda" still runs below.
    LogicEventManager::StopListening(
        "UI_LIVES", LogicEventListener(b, [&](EventData) { journal_.push_back("x"); }));
    LogicEventManager::TriggerEvent("UI_LIVES");
    EXPECT_EQ(journal_, (Calls{"a:other", "b:0", "lambda"}));
    // StartListening stored a copy of this object, and the copy carries its serial, so the
    // original matches it.
    LogicEventManager::StopListening("UI_LIVES", lambda);
    LogicEventManager::StopListening("UI_LIVES", {a, &Widget::OnOther});
    LogicEventManager::StopListening("UI_LIVES", {b, &Widget::OnEvent});
    EXPECT_FALSE(LogicEventManager::HasEvent("UI_LIVES"));
    // Stopping on an unknown name returns quietly.
    LogicEventManager::StopListening("NO_SUCH_EVENT", lambda);
}

TEST_F(LogicEventTest, ListenerAddedDuringATriggerWaitsForTheNext) {
    Widget* a = MakeWidget("a");
    Widget* b = MakeWidget("b");
    bool added = false;
    LogicEventManager::StartListening(
        "FREE_CHEST_UPDATE", LogicEventListener(a, [&](EventData) {
            journal_.push_back("a");
            // The flag keeps the second trigger from registering b again, which would add another
            // "b:0" on later triggers.
            if (!added) {
                added = true;
                // This appends to the stored list while the running trigger walks its copy, so b
                // is not reached in this round.
                LogicEventManager::StartListening("FREE_CHEST_UPDATE", {b, &Widget::OnEvent});
            }
        }));
    LogicEventManager::TriggerEvent("FREE_CHEST_UPDATE");
    EXPECT_EQ(journal_, (Calls{"a"}));
    // The new copy holds both listeners, so a second "a" is followed by b's first call.
    LogicEventManager::TriggerEvent("FREE_CHEST_UPDATE");
    EXPECT_EQ(journal_, (Calls{"a", "a", "b:0"}));
}

TEST_F(LogicEventTest, PayloadIsFourOverlaidBytes) {
    EXPECT_EQ(EventData::EmptyEventData.valueInt, 0);
    EventData data;
    data.valueFloat = 1.0f;
    // The float 1.0 has the bit pattern 0x3f800000, so the overlaid int reads 1065353216.
    EXPECT_EQ(data.valueInt, std::bit_cast<std::int32_t>(1.0f));
    data.valueInt = 4;
    EventData copy = data;
    EXPECT_EQ(copy.valueInt, 4);
}

}  // namespace
}  // namespace nomzo
