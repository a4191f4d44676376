#pragma once
// Registers the drawn UI elements and widgets (texts, images, effects,
// masks, buttons, sliders, scroll views, input fields) with the type
// registry and their animatable properties; RegisterUiTypes() calls it.
namespace kiln {

void RegisterUiWidgetTypes();

}  // namespace kiln
