#pragma once
// "Tell me when": a signal calls the functions connected to it, in the order
// they were connected. Connecting gives a Connection, which disconnects when
// it goes away, so a listener that keeps it as a member stops being called
// when it is destroyed, with no id to remove by hand. Either side may go first.
//
//   class Hud : public Component {
//       kiln::Connection scoreChanged_;
//       void OnCreated() override {
//           scoreChanged_ = round.ScoreChanged.Connect([this](int s) { Show(s); });
//       }
//   };
//
// A function connected during an emission is first called by the next one;
// one disconnected during an emission is not called after that. Single
// threaded, like the frame. For events queued to a later frame, see the
// game's LogicEventManager.
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kiln {

namespace detail {

struct SignalSlotState {
    bool connected = true;
};

}  // namespace detail

class [[nodiscard]] Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SignalSlotState> slot) : slot_(std::move(slot)) {}
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& other) noexcept : slot_(std::move(other.slot_)) { other.slot_.reset(); }
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
            other.slot_.reset();
        }
        return *this;
    }
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto slot = slot_.lock()) slot->connected = false;
        slot_.reset();
    }
    // False once disconnected, or once the signal is gone.
    bool Connected() const {
        const auto slot = slot_.lock();
        return slot && slot->connected;
    }
    // Lets go without disconnecting: the function stays connected for the
    // signal's whole life (for listeners that live as long as the signal).
    void Release() { slot_.reset(); }

private:
    std::weak_ptr<detail::SignalSlotState> slot_;
};

template <typename... Args>
class Signal {
public:
    using Function = std::function<void(Args...)>;

    Signal() = default;
    // A signal belongs to its owner: copying one would copy its listeners.
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    Connection Connect(Function fn) {
        Prune();
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slots_.push_back(slot);
        return Connection(std::weak_ptr<detail::SignalSlotState>(slot));
    }

    // Calls every function connected when the emission begins and still
    // connected when its turn comes.
    void Emit(Args... args) {
        if (slots_.empty()) return;
        const std::vector<std::shared_ptr<Slot>> snapshot = slots_;
        for (const auto& slot : snapshot) {
            if (slot->connected && slot->fn) slot->fn(args...);
        }
        Prune();
    }

    bool HasConnections() const { return ConnectionCount() > 0; }
    std::size_t ConnectionCount() const {
        std::size_t count = 0;
        for (const auto& slot : slots_) count += slot->connected ? 1 : 0;
        return count;
    }
    void DisconnectAll() {
        for (const auto& slot : slots_) slot->connected = false;
        slots_.clear();
    }
    ~Signal() { DisconnectAll(); }

private:
    struct Slot : detail::SignalSlotState {
        Function fn;
    };
    void Prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }

    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace kiln
