#pragma once
// Registers the component types of the head-up display and the swipe input,
// so that the round template and the scenes can name them.

namespace nomzo {

void RegisterHudTypes();

}  // namespace nomzo
