#pragma once
// Where a UI element is on the screen, for whatever acts on it from outside
// the UI: a scripted tap by object path, a test that clicks what it sees.
#include <optional>
#include <string_view>

#include "kiln/core/math.h"

namespace kiln {

class GameObject;

// The first object active in its hierarchy whose path (GameObject::Path) is
// `path`, in any loaded scene: where siblings share a name, the inactive
// ones are passed over. A step "Name[n]" takes the n-th sibling of that name
// (from 0, inactive ones counted), which must be active. Null when there is
// none.
GameObject* FindActiveObjectByPath(std::string_view path);

// The screen rectangle (pixels, y up) that a UI element's rect covers: its
// bounds through its root canvas, and the main camera for a world-space
// tree. Empty when the object is no element of an active canvas's tree.
std::optional<Rect> ScreenRectOf(const GameObject& object);

}  // namespace kiln
