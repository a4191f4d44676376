#pragma once
// An event without arguments, raised only when someone listens. Listeners are
// called in the order they were added; one removed during a call is skipped.
#include <functional>
#include <utility>
#include <vector>

namespace nomzo {

class StaticEvent {
public:
    using Listener = std::function<void()>;

    // Returns the id to remove the listener with.
    int Add(Listener listener) {
        listeners_.push_back({nextId_, std::move(listener)});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& entry : listeners_) {
            if (entry.id == id) entry.fn = nullptr;
        }
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    bool HasListeners() const { return !listeners_.empty(); }
    void Raise() {
        if (listeners_.empty()) return;
        // A snapshot, so a listener that adds or removes listeners is safe.
        const std::vector<Entry> snapshot = listeners_;
        for (const auto& entry : snapshot) {
            if (entry.fn && IsListening(entry.id)) entry.fn();
        }
    }
    void Clear() { listeners_.clear(); }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    bool IsListening(int id) const {
        for (const auto& e : listeners_) {
            if (e.id == id) return true;
        }
        return false;
    }
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace nomzo
