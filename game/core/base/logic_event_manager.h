#pragma once
// The logic event bus: game code and the round tell widgets and screens that
// something changed without knowing who listens. Events are keyed by text
// name: the names of ELogicEventType values, or names the progress code builds
// from a currency ("<currency>_AMOUNT", or the bare currency name), which
// reach the listeners of the enumerated event of the same text.
//
// A listener is bound to the object that registered it. Once that object is
// destroyed the listener is skipped and dropped, so screens and widgets that
// never unregister cost nothing after they are gone. Main thread only.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "kiln/core/object.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(ELogicEventType, int, NONE = 0, INPUT_DONE = 1, UI_LIVES = 2, STAMINA_SAGA_AMOUNT = 3,
          STAMINA_TOURNAMENT_AMOUNT = 4, TOKEN_AMOUNT = 5, QUARTERS_AMOUNT = 6,
          REWARDED_AD_TOURNAMENT_AMOUNT = 7, MAGIC_DUST_PIRATE = 8, MAGIC_DUST_ZEUS = 9,
          MAGIC_DUST_MAGICIAN = 10, MAGIC_DUST_ALIEN = 11, FREE_CHEST_UPDATE = 12,
          OPEN_CHEST_STATE = 13, SAGA_WIN_MENU_STATE = 14, SCREEN_SIZE_CHANGED = 15,
          BUTTON_HAT_INTRO_SELECTED = 16, REFRESH_SHOP_OFFERS = 17, AGE_GATE_BUTTON_TOGGLE = 18,
          COUNT = 19);

// The payload of an event: four bytes passed by value, in which the three
// fields overlay the same storage. A publisher fills one and the listener
// reads that one; every payload in use is an int in valueInt.
struct EventData {
    union {
        std::int32_t valueInt = 0;
        float valueFloat;
        bool valueBool;
    };

    // All bytes zero.
    static const EventData EmptyEventData;
};
static_assert(sizeof(EventData) == 4);

inline const EventData EventData::EmptyEventData{};

// One registration: a call bound to its owner. Two listeners are the same
// listener (for StopListening) when they have the same owner and the same
// operation: the same member function, or copies of one callable listener.
class LogicEventListener {
public:
    using Call = std::function<void(EventData)>;

    // A member function of an engine object: the usual listener of screens,
    // widgets and round managers.
    template <typename T>
    LogicEventListener(T* owner, void (T::*method)(EventData))
        : call_([owner, method](EventData d) { (owner->*method)(d); }),
          methodType_(typeid(method)) {
        static_assert(std::is_base_of_v<kiln::Object, T>, "a listener's owner is an engine object");
        static_assert(sizeof(method) <= sizeof(methodKey_));
        std::memcpy(methodKey_.data(), &method, sizeof(method));
        Bind(owner);
    }
    // A callable owned by `owner`; null for a listener that lives for the
    // whole run (static code).
    LogicEventListener(const kiln::Object* owner, Call call);

    // False once the owner has been destroyed.
    bool Alive() const { return !hasOwner_ || !owner_.expired(); }
    bool SameAs(const LogicEventListener& other) const;
    void Invoke(EventData data) const { call_(data); }

private:
    void Bind(const kiln::Object* owner);

    Call call_;
    std::weak_ptr<const void> owner_;
    const void* ownerKey_ = nullptr;
    bool hasOwner_ = false;
    // The operation's identity: a member function pointer's bytes and type,
    // or the serial number shared by copies of one callable listener.
    std::type_index methodType_ = typeid(void);
    std::array<unsigned char, 2 * sizeof(void*)> methodKey_{};
    std::uint64_t serial_ = 0;
};

// One named event: its listeners in registration order.
struct LogicEvent {
    std::vector<LogicEventListener> listeners;
};

class LogicEventManager {
public:
    LogicEventManager() = delete;

    // Builds the names of the events, NONE to AGE_GATE_BUTTON_TOGGLE; once
    // only. The data registry calls it when the main scene comes up.
    static void InitEventNames();
    // The name of `ev`: "" before InitEventNames, and no name at all (nullopt)
    // afterwards for a value that is not an event, such as COUNT.
    static std::optional<std::string> GetEventName(ELogicEventType ev);

    // Appends the listener to the event's list, making the event on its
    // first listener. A listener registered twice is called twice.
    static void StartListening(std::string_view eventName, LogicEventListener listener);
    // Removes every registration of the listener; an event left without
    // listeners is removed.
    static void StopListening(std::string_view eventName, const LogicEventListener& listener);
    // Calls the event's listeners synchronously, in registration order, each
    // with a copy of the payload. The listeners are those registered when the
    // trigger begins; one added meanwhile is first called by the next trigger.
    static void TriggerEvent(std::string_view eventName);
    static void TriggerEvent(std::string_view eventName, const EventData& eventData);

    // The same by enumerated event, through its name. A value without a
    // usable name (COUNT, or any value before InitEventNames) is refused with
    // a warning rather than filed under a name every other such call shares.
    static void StartListening(ELogicEventType ev, LogicEventListener listener);
    static void StopListening(ELogicEventType ev, const LogicEventListener& listener);
    static void TriggerEvent(ELogicEventType ev);
    static void TriggerEvent(ELogicEventType ev, const EventData& eventData);

    // Listeners of live owners registered under the name.
    static std::size_t ListenerCount(std::string_view eventName);
    static bool HasEvent(std::string_view eventName);
    // Forgets every event and the names; for tests.
    static void ResetForTests();

private:
    using EventDictionary = std::map<std::string, LogicEvent, std::less<>>;
    static EventDictionary& pEventDictionary();
    static std::unique_ptr<std::map<ELogicEventType, std::string>>& pEventNamesDictionary();
    static std::optional<std::string> UsableName(ELogicEventType ev);
};

}  // namespace nomzo
