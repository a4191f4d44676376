#pragma once
// A bag of callbacks that a layer above fills at start-up for the code below
// it: one instance per T, always there; a caller skips a member left empty.
// Get() keeps the meaning it has on ServiceSlot (a reference that exists);
// ResetAllServiceSlots() brings every port back to its empty members.
//
//   struct MenuAppPort : kiln::Port<MenuAppPort> {
//       std::function<void()> saveAll;
//   };
//   MenuAppPort::Get().saveAll = [] { SavePlayerData(); };
//   if (const auto& save = MenuAppPort::Get().saveAll) save();
#include "kiln/core/slot_resets.h"

namespace kiln {

template <typename T>
class Port {
public:
    static T& Get() {
        static T& port = Make();
        return port;
    }
    static void Reset() { Get() = T{}; }

private:
    static T& Make() {
        static T instance{};
        detail::ServiceSlotResets().push_back(&Port::Reset);
        return instance;
    }
};

}  // namespace kiln
