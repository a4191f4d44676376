/*
 * Makes the widget components known to the type registry in one call and gives animation three
 * named properties on them, each a getter paired with a setter. The setters go through the
 * widgets' own methods instead of writing fields.
 */
#include "kiln/ui/widget_types.h"

#include "kiln/anim/animatable.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/button.h"
#include "kiln/ui/image.h"
#include "kiln/ui/input_field.h"
#include "kiln/ui/rect_mask.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/scrollbar.h"
#include "kiln/ui/slider.h"
#include "kiln/ui/text.h"
#include "kiln/ui/toggle.h"
#include "kiln/ui/ui_effects.h"
#include "kiln/ui/ui_material.h"

namespace kiln {

void RegisterUiWidgetTypes() {
    RegisterComponents<Image, Text, Shadow, Outline, RectMask2D, UiGreyGroup, Selectable, Button,
                       Slider, Scrollbar, ScrollRect, InputField, Toggle, ToggleGroup>();
    using P = AnimatableProperties;
    P::AddFloat<Image>(
        "Image", "fillAmount", [](const Image& i) { return i.fillAmount; },
        [](Image& i, float v) { i.SetFillAmount(v); });
    // Set without notifying, so an animation that moves the slider does not run the onValueChanged
    // calls at each step.
    P::AddFloat<Slider>(
        "Slider", "value", [](const Slider& s) { return s.value(); },
        [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    P::AddBool<Selectable>(
        "Selectable", "interactable", [](const Selectable& s) { return s.interactable; },
        [](Selectable& s, bool v) { s.SetInteractable(v); });
}

}  // namespace kiln
