#pragma once
// A persistent binding: the calls a click handler or an event makes, stored
// as data. Each call names a target object, a component type on it and a
// bindable method of that type (see type_registry.h), with an optional
// argument. Code may read and replace the calls and add listeners of its own;
// listeners are not part of the data, so copies of an object do not get them.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "kiln/core/handle.h"
#include "kiln/services/enum.h"

namespace kiln {

class GameObject;

KILN_ENUM(ArgumentKind, int, None, Int, Float, String, Bool);
// "none", "int", "float", "string" or "bool".
std::string ArgumentKindName(ArgumentKind kind);

// The argument of a bound call; monostate for a method without one.
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool>;
ArgumentKind KindOf(const MethodArgument& argument);

struct BoundCall {
    Handle<GameObject> target;
    std::string component;  // registered type name
    std::string method;
    MethodArgument argument;
};

class Binding {
public:
    using Listener = std::function<void()>;

    const std::vector<BoundCall>& calls() const { return calls_; }
    std::vector<BoundCall>& calls() { return calls_; }
    void SetCalls(std::vector<BoundCall> calls) { calls_ = std::move(calls); }
    void AddCall(BoundCall call) { calls_.push_back(std::move(call)); }
    void ClearCalls() { calls_.clear(); }
    // The method of the first call, or empty when there is none.
    std::string_view FirstMethodName() const;
    bool empty() const { return calls_.empty() && listeners_.empty(); }

    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Makes the bound calls in order, then calls the listeners. A call whose
    // target is gone, or lacks the component or method, is skipped with a
    // warning. The binding may be changed or destroyed by what it calls: the
    // calls and listeners present at the start are the ones made.
    void Invoke() const;

private:
    std::vector<BoundCall> calls_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace kiln
