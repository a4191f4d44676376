/*
 * Keeps an editable string in step with what is shown of it. While the field is focused, Tick
 * gathers key presses and typed text and hands the result to Assign, which applies the length
 * limit, stores the text and reports the change; Show passes it on to the text component and
 * placeholder. Selecting the object focuses the field and focusing it selects the object, with
 * focused_ ending the mutual calls.
 */
#include "kiln/ui/input_field.h"

#include <vector>

#include "kiln/core/game_object.h"
#include "kiln/core/time.h"
#include "kiln/input/input.h"
#include "kiln/render/font.h"
#include "kiln/ui/text.h"

namespace kiln {

KILN_REGISTER_COMPONENT(InputField, Selectable) {
    KILN_FIELD(text);
    KILN_FIELD(characterLimit);
    KILN_FIELD(textComponent);
    KILN_FIELD(placeholder);
    KILN_FIELD(onValueChanged);
    KILN_FIELD(onEndEdit);
    KILN_METHOD(ActivateInputField);
    KILN_METHOD(DeactivateInputField);
    KILN_METHOD(SetText);
}

namespace {

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so the two bytes C3 A9 of "é"
// count as one.
std::size_t CodePointCount(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

bool InputField::EnterKeyDown() {
    return Input::Get().GetKeyDown(Key::Enter);
}
bool InputField::KeypadEnterKeyDown() {
    return Input::Get().GetKeyDown(Key::KeypadEnter);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
    // Set before the selection call, so that an OnSelect coming back from it returns at the guard
    // above.
    focused_ = true;
    focusedFrame_ = Time::frameCount();
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared first, so that an OnDeselect coming back finds no edit to end and onEndEdit is
    // invoked once. The selection is dropped only while it is still this object; a newly selected
    // one keeps it.
    focused_ = false;
    if (EventSystem* events = EventSystem::current()) {
        if (events->currentSelectedGameObject() == &gameObject())
            events->SetSelectedGameObject(nullptr);
    }
    UiEvents::InvokeWithValue(onEndEdit, text);
}

void InputField::SetText(std::string_view value) {
    Assign(std::string(value), true);
}
void InputField::SetTextWithoutNotify(std::string_view value) {
    Assign(std::string(value), false);
}

void InputField::Assign(std::string value, bool notify) {
    if (characterLimit > 0 && CodePointCount(value) > static_cast<std::size_t>(characterLimit)) {
        while (CodePointCount(value) > static_cast<std::size_t>(characterLimit))
            PopCodePoint(value);
    }
    // Compared after trimming: with a limit of 3 and "abc" as the text, "abcd" changes nothing and
    // invokes nothing.
    if (value == text) return;
    text = std::move(value);
    Show();
    if (notify) UiEvents::InvokeWithValue(onValueChanged, text);
}

void InputField::Show() {
    // shown_ starts out empty, so without shownOnce_ an empty text would count as shown and the
    // placeholder would not be switched on.
    if (shownOnce_ && shown_ == text) return;
    shownOnce_ = true;
    shown_ = text;
    if (Text* t = textComponent.Get()) t->SetText(text);
    if (GameObject* p = placeholder.Get()) p->SetActive(text.empty());
}

void InputField::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    ActivateInputField();
}

void InputField::OnSelect(PointerEventData&) {
    ActivateInputField();
}
void InputField::OnDeselect(PointerEventData&) {
    DeactivateInputField();
}

void InputField::OnActivated() {
    Selectable::OnActivated();
    shownOnce_ = false;
    Show();
}

void InputField::OnDeactivated() {
    Selectable::OnDeactivated();
    focused_ = false;
}

void InputField::Tick() {
    Show();  // a text field edited directly
    if (!focused_) return;
    const Input& input = Input::Get();
    // Edits collect in a copy, so Backspace and several typed characters in one frame make one
    // onValueChanged.
    std::string edited = text;
    if (input.GetKeyDown(Key::Backspace)) PopCodePoint(edited);
    // Typed text, without control characters (Enter arrives as a key).
    std::vector<char32_t> typed;
    DecodeUtf8(input.inputString(), typed);
    for (char32_t c : typed) {
        if (c < 0x20 || c == 0x7F) continue;
        if (characterLimit > 0 &&
            CodePointCount(edited) >= static_cast<std::size_t>(characterLimit))
            break;
        // Re-encode the one code point from the input, which is valid UTF-8.
        if (c < 0x80) {
            edited += static_cast<char>(c);
        } else if (c < 0x800) {
            edited += static_cast<char>(0xC0 | (c >> 6));
            edited += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example U+20AC becomes E2 82 AC.
            edited += static_cast<char>(0xE0 | (c >> 12));
            edited += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            edited += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            edited += static_cast<char>(0xF0 | (c >> 18));
            edited += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            edited += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            edited += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    // Without this test Assign would trim an overlong text that was written directly, even with
    // nothing typed.
    if (edited != text) Assign(std::move(edited), true);
    // Comes after Assign so that onEndEdit gets this frame's typing. The frame test keeps an Enter
    // press that focused the field from ending the edit at once.
    if (focusedFrame_ != Time::frameCount() && AnyEnterKeyDown()) DeactivateInputField();
}

}  // namespace kiln
