#pragma once
namespace nomzo {
// Registers the menu widgets (buttons, popups, toasts, texts, layout helpers).
void RegisterWidgetTypes();
}  // namespace nomzo
