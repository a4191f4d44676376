/*
 * Runs stored calls by looking up their component type and method by name at the time of each
 * Invoke. A call passes through four steps, target handle, registered method, component on the
 * target and argument check, and a failure at one of them logs a warning and moves on to the next
 * call. Listeners run after all the calls, whether or not those succeeded.
 */
#include "kiln/data/binding.h"

#include "kiln/core/game_object.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/log.h"

namespace kiln {

std::string ArgumentKindName(ArgumentKind kind) {
    std::string name = EnumNameLower(kind);
    return name.empty() ? "?" : name;
}

ArgumentKind KindOf(const MethodArgument& argument) {
    // The case numbers are positions in MethodArgument, with monostate at 0 falling to the
    // default. Reordering that variant means changing them here too.
    switch (argument.index()) {
        case 1:
            return ArgumentKind::Int;
        case 2:
            return ArgumentKind::Float;
        case 3:
            return ArgumentKind::String;
        case 4:
            return ArgumentKind::Bool;
        default:
            return ArgumentKind::None;
    }
}

std::string_view Binding::FirstMethodName() const {
    // The view points into the first call's string, so it must not be kept across a change to the
    // calls.
    return calls_.empty() ? std::string_view() : std::string_view(calls_.front().method);
}

int Binding::AddListener(Listener listener) {
    const int id = nextListenerId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void Binding::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
}

void Binding::Invoke() const {
    // Copies: a call may destroy the object that holds this binding.
    const std::vector<BoundCall> calls = calls_;
    std::vector<Listener> listeners;
    listeners.reserve(listeners_.size());
    for (const auto& l : listeners_) listeners.push_back(l.second);

    const TypeRegistry& registry = TypeRegistry::Get();
    for (const BoundCall& call : calls) {
        GameObject* target = call.target.Get();
        if (!target) {
            Log::Warning("binding: the target of {}.{} is gone", call.component, call.method);
            continue;
        }
        const TypeInfo* type = registry.Find(call.component);
        const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
        if (!method) {
            Log::Warning("binding: no bindable method {}.{}", call.component, call.method);
            continue;
        }
        Component* component = type->FindOn(*target);
        if (!component) {
            Log::Warning("binding: no {} on '{}' for {}", call.component, target->Path(),
                         call.method);
            continue;
        }
        // The method refuses an argument of the wrong kind: one that takes an int, bound to a
        // string, logs "takes int, not string".
        if (!method->Invoke(*component, call.argument)) {
            Log::Warning("binding: {}.{} takes {}, not {}", call.component, call.method,
                         ArgumentKindName(method->argument),
                         ArgumentKindName(KindOf(call.argument)));
        }
    }
    for (const Listener& l : listeners) l();
}

}  // namespace kiln
