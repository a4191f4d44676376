#pragma once
// A text input without a visible caret: while focused it takes the text
// typed each frame (Input::inputString) and Backspace, and mirrors its text
// into an optional Text (the placeholder shows while the text is empty).
// A press on it focuses it (it becomes the event system's selection); a
// press elsewhere, Enter or keypad Enter, or DeactivateInputField ends the
// edit, which invokes onEndEdit. Focusing from code (ActivateInputField)
// needs no press, so a screen can take keyboard text without showing a field.
//
// onValueChanged is invoked in the frame the text changed by typing; a
// persistent call to a string method without an argument gets the text.
#include <string>
#include <string_view>

#include "kiln/core/handle.h"
#include "kiln/data/binding.h"
#include "kiln/ui/selectable.h"

namespace kiln {

class Text;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
    KILN_COMPONENT(InputField);

public:
    std::string text;
    int characterLimit = 0;  // code points; 0 for none
    Handle<Text> textComponent;
    Handle<GameObject> placeholder;
    Binding onValueChanged;
    Binding onEndEdit;

    // Whether Enter or keypad Enter went down this frame; a focused field
    // also ends its edit on them.
    static bool EnterKeyDown();
    static bool KeypadEnterKeyDown();
    static bool AnyEnterKeyDown() { return EnterKeyDown() || KeypadEnterKeyDown(); }

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    void OnPointerDown(PointerEventData& data) override;
    void OnSelect(PointerEventData& data) override;
    void OnDeselect(PointerEventData& data) override;
    void OnActivated() override;
    void OnDeactivated() override;
    void Tick() override;

private:
    void Show();
    void Assign(std::string value, bool notify);

    bool focused_ = false;
    std::int64_t focusedFrame_ = -1;
    std::string shown_;
    bool shownOnce_ = false;
};

}  // namespace kiln
