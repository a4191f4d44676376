#pragma once
// An on/off option and the group that makes its options exclusive. A click
// on an interactable toggle flips it; a toggle of a group is switched on by
// a click and switches the group's other toggles off, and, unless the group
// allows it, a click cannot switch the one toggle that is on off. The
// toggle's graphic shows while it is on; each change of its state invokes
// onValueChanged.
#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/core/handle.h"
#include "kiln/data/binding.h"
#include "kiln/ui/selectable.h"

namespace kiln {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    KILN_COMPONENT(Toggle);

public:
    Binding onValueChanged;
    // Shown while the toggle is on.
    Handle<GameObject> graphic;

    bool isOn() const { return isOn_; }
    // Sets the state; a change invokes onValueChanged, and switching a
    // grouped toggle on switches its group's others off.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    // Joins `group` (null: none), leaving the previous one.
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& data) override;
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Apply(bool value, bool notify);

    bool isOn_ = false;
    Handle<ToggleGroup> group_;
};

class ToggleGroup : public Component {
    KILN_COMPONENT(ToggleGroup);

public:
    bool allowSwitchOff = false;

    // The group's toggles that are on and active, in joining order.
    std::vector<Toggle*> ActiveToggles() const;
    bool AnyTogglesOn() const;

    // For Toggle: membership and the switch-off of the others.
    void Add(Toggle* toggle);
    void Remove(Toggle* toggle);
    void NotifyToggleOn(Toggle* toggle);

private:
    std::vector<Handle<Toggle>> toggles_;
};

}  // namespace kiln
