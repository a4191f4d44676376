/*
 * Keeps an on/off state, the graphic that shows it and the exclusivity of a group in step. Clicks
 * and setters all end in Apply, which stores the state, updates the graphic, has the group switch
 * off the others and last invokes the callback. Toggle and group refer to each other by handles,
 * so either may be destroyed first.
 */
#include "kiln/ui/toggle.h"

#include <algorithm>

namespace kiln {

KILN_REGISTER_COMPONENT(Toggle, Selectable) {
    KILN_FIELD(onValueChanged);
    KILN_FIELD(graphic);
    // Bound to the setter without notify, so writing the property does not invoke this toggle's
    // onValueChanged.
    KILN_PROPERTY(isOn, isOn, SetIsOnWithoutNotify);
}

KILN_REGISTER_COMPONENT(ToggleGroup, Component) {
    KILN_FIELD(allowSwitchOff);
}

void Toggle::OnCreated() {
    Selectable::OnCreated();
    // Apply does nothing for an unchanged value, so the graphic's first state has to be set here.
    if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::OnDestroyed() {
    SetGroup(nullptr);
    Selectable::OnDestroyed();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = group;
    if (group != nullptr) {
        group->Add(this);
        // A toggle that joins while on wins over the member that was on.
        if (isOn_) group->NotifyToggleOn(this);
    }
}

void Toggle::SetIsOn(bool value) {
    Apply(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    Apply(value, false);
}

void Toggle::Apply(bool value, bool notify) {
    // Also ends the chain through the group: members already off return here.
    if (isOn_ == value) return;
    isOn_ = value;
    if (GameObject* g = graphic.Get()) g->SetActive(value);
    if (value) {
        // The others go off through SetIsOn, so their callbacks run before this one's, even when
        // this change is made without notify.
        if (ToggleGroup* group = group_.Get()) group->NotifyToggleOn(this);
    }
    if (notify) onValueChanged.Invoke();
}

void Toggle::OnPointerClick(PointerEventData& /*data*/) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    const ToggleGroup* group = group_.Get();
    // The one option of a group that is on stays on.
    if (isOn_ && group != nullptr && !group->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on;
    for (const Handle<Toggle>& t : toggles_) {
        Toggle* toggle = t.Get();
        if (toggle != nullptr && toggle->isOn() && toggle->IsActiveAndEnabled()) {
            on.push_back(toggle);
        }
    }
    return on;
}

bool ToggleGroup::AnyTogglesOn() const {
    return !ActiveToggles().empty();
}

void ToggleGroup::Add(Toggle* toggle) {
    if (std::none_of(toggles_.begin(), toggles_.end(),
                     [toggle](const Handle<Toggle>& t) { return t.Get() == toggle; })) {
        toggles_.emplace_back(toggle);
    }
}

void ToggleGroup::Remove(Toggle* toggle) {
    // Also drops handles whose toggle is gone.
    std::erase_if(toggles_, [toggle](const Handle<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle) {
    // A copy: switching one off may run code that changes the group.
    const std::vector<Handle<Toggle>> all = toggles_;
    for (const Handle<Toggle>& t : all) {
        Toggle* other = t.Get();
        if (other != nullptr && other != toggle) other->SetIsOn(false);
    }
}

}  // namespace kiln
