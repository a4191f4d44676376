/*
 * Delivers events synchronously to listeners held in one process-wide map from text name to
 * listener list. The enum overloads turn the value into its name through UsableName and then call
 * the text overloads, so they have no effect until InitEventNames has run. Destroying an owner
 * does not touch the map: its entries stay until a later registration, removal or trigger of the
 * same event purges them.
 */
#include "game/core/base/logic_event_manager.h"

#include <algorithm>

#include "kiln/services/log.h"

namespace nomzo {

namespace {

// The first serial is 1. Zero stays reserved for member function listeners, which never call this
// and keep the default serial_.
std::uint64_t NextListenerSerial() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace

// The serial is drawn once per construction and travels with copies, so a second listener built
// from an identical lambda is still a different listener.
LogicEventListener::LogicEventListener(const kiln::Object* owner, Call call)
    : call_(std::move(call)), serial_(NextListenerSerial()) {
    Bind(owner);
}

void LogicEventListener::Bind(const kiln::Object* owner) {
    // Without an owner hasOwner_ stays false and Alive is always true.
    if (!owner) return;
    // An expired token and one that was never set look alike, so this flag tells a dead owner from
    // no owner.
    hasOwner_ = true;
    // The address serves only for comparison in SameAs and is never dereferenced.
    ownerKey_ = owner;
    owner_ = owner->LivenessToken();
}

// Member function listeners all have serial 0 and differ by method type and bytes. Callable
// listeners share the void type and zeroed key and differ by serial.
bool LogicEventListener::SameAs(const LogicEventListener& other) const {
    return hasOwner_ == other.hasOwner_ && ownerKey_ == other.ownerKey_ &&
           methodType_ == other.methodType_ && methodKey_ == other.methodKey_ &&
           serial_ == other.serial_;
}

LogicEventManager::EventDictionary& LogicEventManager::pEventDictionary() {
    static EventDictionary dictionary;
    return dictionary;
}

// A null pointer means that the names are not built yet, which GetEventName and UsableName tell
// apart from a value missing in the map.
std::unique_ptr<std::map<ELogicEventType, std::string>>&
LogicEventManager::pEventNamesDictionary() {
    static std::unique_ptr<std::map<ELogicEventType, std::string>> names;
    return names;
}

void LogicEventManager::InitEventNames() {
    auto& names = pEventNamesDictionary();
    if (names) return;
    names = std::make_unique<std::map<ELogicEventType, std::string>>();
    for (const ELogicEventType ev : kiln::EnumValues<ELogicEventType>()) {
        if (ev == ELogicEventType::COUNT) continue;
        names->emplace(ev, std::string(kiln::EnumName(ev)));
    }
}

std::optional<std::string> LogicEventManager::GetEventName(ELogicEventType ev) {
    const auto& names = pEventNamesDictionary();
    if (!names) return std::string();
    const auto it = names->find(ev);
    if (it == names->end()) return std::nullopt;
    return it->second;
}

// Treats "" and nullopt alike, so the enum overloads need a single check. The warning still tells
// the two cases apart by whether the map exists.
std::optional<std::string> LogicEventManager::UsableName(ELogicEventType ev) {
    std::optional<std::string> name = GetEventName(ev);
    if (!name || name->empty()) {
        kiln::Log::Warning("logic events: event {} has no name{}; the call is ignored",
                           static_cast<int>(ev),
                           pEventNamesDictionary() ? "" : " before the event names are built");
        return std::nullopt;
    }
    return name;
}

void LogicEventManager::StartListening(std::string_view eventName, LogicEventListener listener) {
    auto& dictionary = pEventDictionary();
    // The map's transparent comparison finds a string_view directly; a std::string is built only
    // for a new event.
    auto it = dictionary.find(eventName);
    if (it == dictionary.end()) it = dictionary.emplace(std::string(eventName), LogicEvent{}).first;
    auto& listeners = it->second.listeners;
    // Events that are registered for often but rarely raised would otherwise
    // collect the listeners of every owner ever made.
    std::erase_if(listeners, [](const LogicEventListener& l) { return !l.Alive(); });
    listeners.push_back(std::move(listener));
}

void LogicEventManager::StopListening(std::string_view eventName,
                                      const LogicEventListener& listener) {
    auto& dictionary = pEventDictionary();
    const auto it = dictionary.find(eventName);
    if (it == dictionary.end()) return;
    std::erase_if(it->second.listeners,
                  [&](const LogicEventListener& l) { return l.SameAs(listener) || !l.Alive(); });
    // A trigger in progress walks its own copy of the list, so erasing the event here does not
    // disturb it.
    if (it->second.listeners.empty()) dictionary.erase(it);
}

void LogicEventManager::TriggerEvent(std::string_view eventName) {
    TriggerEvent(eventName, EventData::EmptyEventData);
}

void LogicEventManager::TriggerEvent(std::string_view eventName, const EventData& eventData) {
    auto& dictionary = pEventDictionary();
    auto it = dictionary.find(eventName);
    if (it == dictionary.end()) return;
    // The list as it is now: listeners may register, unregister or trigger
    // while they are called.
    const std::vector<LogicEventListener> snapshot = it->second.listeners;
    bool sawDead = false;
    // A listener unregistered by an earlier one in this loop is still called this time if its
    // owner lives. The calls run on copies, so state a callable captures by value does not carry
    // over to the next trigger.
    for (const LogicEventListener& listener : snapshot) {
        // A listener can destroy the owner of one further down the list.
        if (!listener.Alive()) {
            sawDead = true;
            continue;
        }
        listener.Invoke(eventData);
    }
    if (!sawDead) return;
    // The lookup is repeated because a listener may have erased the event, for example by
    // unregistering the last entry, which leaves the old iterator invalid.
    it = dictionary.find(eventName);
    if (it == dictionary.end()) return;
    std::erase_if(it->second.listeners, [](const LogicEventListener& l) { return !l.Alive(); });
    if (it->second.listeners.empty()) dictionary.erase(it);
}

void LogicEventManager::StartListening(ELogicEventType ev, LogicEventListener listener) {
    if (auto name = UsableName(ev)) StartListening(*name, std::move(listener));
}

void LogicEventManager::StopListening(ELogicEventType ev, const LogicEventListener& listener) {
    if (auto name = UsableName(ev)) StopListening(*name, listener);
}

void LogicEventManager::TriggerEvent(ELogicEventType ev) {
    TriggerEvent(ev, EventData::EmptyEventData);
}

void LogicEventManager::TriggerEvent(ELogicEventType ev, const EventData& eventData) {
    if (auto name = UsableName(ev)) TriggerEvent(*name, eventData);
}

// Dead entries are left out of the count but not removed, so HasEvent can be true while this
// returns 0.
std::size_t LogicEventManager::ListenerCount(std::string_view eventName) {
    const auto& dictionary = pEventDictionary();
    const auto it = dictionary.find(eventName);
    if (it == dictionary.end()) return 0;
    return static_cast<std::size_t>(
        std::count_if(it->second.listeners.begin(), it->second.listeners.end(),
                      [](const LogicEventListener& l) { return l.Alive(); }));
}

bool LogicEventManager::HasEvent(std::string_view eventName) {
    return pEventDictionary().contains(eventName);
}

void LogicEventManager::ResetForTests() {
    pEventDictionary().clear();
    // Back to null rather than an empty map, so that InitEventNames can build the names again.
    pEventNamesDictionary().reset();
}

}  // namespace nomzo
