/*
 * Takes a promotion code, shows it in pieces and sends it once it is complete; a second popup
 * shows a colored result line. The hidden input field holds the code, and the visible fields are
 * redrawn from it after a change. Each change goes through OnInputFieldValueChanged, which cleans
 * the text, shows or hides the use button and then redraws the pieces. The popup's Init passes the
 * code length and field count to the input area, which only marks itself for refresh; its next
 * Tick builds the fields and focuses the hidden one. Closing the popup wipes the code before going
 * back.
 */
#include "game/screens/meta/shop/promotion_code_popup.h"

#include <algorithm>
#include <cctype>

#include "game/core/base/zk_debug.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/request_manager.h"
#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/services/log.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(PromotionCodeInputField, kiln::Component) {
    KILN_FIELD(m_pInputField);
}

KILN_REGISTER_COMPONENT(PromotionCodeInputArea, kiln::Component) {
    KILN_FIELD(m_pInputField);
    KILN_FIELD(m_pPrefInputFieldPromotionCode);
    KILN_FIELD(m_pPrefInputFieldPromotionCodeSeparator);
    KILN_METHOD(OnInputFieldValueChanged);
}

KILN_REGISTER_COMPONENT(PromotionCodePopupMenu, MenuScreen) {
    KILN_FIELD(m_pInputText);
    KILN_FIELD(m_pPrefInputArea);
    KILN_FIELD(m_pPrefButton);
    KILN_FIELD(m_pPrefCloseButton);
    KILN_FIELD(m_pColorButton);
    KILN_METHOD(OnButtonUseCode);
    KILN_METHOD(OnButtonClose);
}

KILN_REGISTER_COMPONENT(PromotionUnlockedCodePopup, MenuScreen) {
    KILN_FIELD(m_pTempText);
    KILN_FIELD(m_pPrefCloseButton);
    KILN_METHOD(OnButtonClose);
}

namespace {

// Callers pass fixed method names, which keeps the typed code out of these lines.
void Debug(std::string_view line) {
    ZkDebug::Log(EZkDebugFilter::PROMOTION, std::string(line));
}

// A code is plain ASCII: anything else typed is dropped, and letters are
// shown and sent in upper case.
std::string CodeText(std::string_view typed, int limit) {
    std::string code;
    for (const char c : typed) {
        // The unsigned value puts UTF-8 bytes of non-ASCII characters at 0x80 and above, where the
        // range check drops them, and std::toupper must not be given a negative char.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7f) continue;
        // The limit counts kept characters, not typed ones: "a b c" with a limit of 2 gives "AB".
        // A limit of 0 or less means no limit.
        if (limit > 0 && static_cast<int>(code.size()) >= limit) break;
        code += static_cast<char>(std::toupper(byte));
    }
    return code;
}

}  // namespace

// --- PromotionCodeInputField ---------------------------------------------------------------

void PromotionCodeInputField::Init(int maxNoChars, PromotionCodeInputArea* parent) {
    m_nMaxNoChars = maxNoChars;
    m_pParent = parent;
    if (kiln::InputField* field = m_pInputField.Get()) {
        field->characterLimit = maxNoChars;
        // It shows a piece of the code; the hidden field takes the typing.
        field->interactable = false;
    }
}

void PromotionCodeInputField::SetText(const std::string& text) {
    // Set without notifying, as this text is only a view of the hidden field and must not count as
    // typing.
    if (kiln::InputField* field = m_pInputField.Get()) field->SetTextWithoutNotify(text);
}

// --- PromotionCodeInputArea ----------------------------------------------------------------

void PromotionCodeInputArea::Init(int maxNoOfCodeChars, int noOfInputFields,
                                  PromotionCodePopupMenu* parent) {
    Debug("PromotionCodeInputArea.Init");
    m_pParent = parent;
    // Fields of another layout are removed while the arrays still list them; with the same layout
    // they are kept and reused by Rebuild.
    if (maxNoOfCodeChars != m_nMaxNoOfCodeChars || noOfInputFields != m_nNoOfInputFields) {
        DestroyInputFields(false);
    }
    m_nMaxNoOfCodeChars = maxNoOfCodeChars;
    m_nNoOfInputFields = std::max(noOfInputFields, 1);
    if (kiln::InputField* input = m_pInputField.Get()) {
        input->characterLimit = maxNoOfCodeChars;
        // Init can run more than once, from the popup's Init and from its prefab step, so the old
        // listener goes first; otherwise one change would be handled several times.
        input->onValueChanged.RemoveAllListeners();
        kiln::Handle<PromotionCodeInputArea> me(this);
        input->onValueChanged.AddListener([me] {
            if (PromotionCodeInputArea* area = me.Get()) area->OnInputFieldValueChanged();
        });
    }
    // The fields are not built here: Tick does it, and reads the area's width at that point.
    m_bRefresh = true;
}

void PromotionCodeInputArea::OnActivated() {
    m_bRefresh = true;
}

void PromotionCodeInputArea::Tick() {
    // One pass per request: the flag is set by Init and OnActivated and cleared after the fields
    // are built and the hidden field has focus.
    if (!m_bRefresh) return;
    Rebuild();
    OpenKeyboard();
    m_bRefresh = false;
}

void PromotionCodeInputArea::Rebuild() {
    Debug("PromotionCodeInputArea.Rebuild");
    auto* area = dynamic_cast<kiln::RectTransform*>(&gameObject().transform());
    const float w = area ? area->rect().width : 0.0f;
    const int fields = std::max(m_nNoOfInputFields, 1);
    // Copies are made only when no fields exist, so a refresh after a mere reactivation does not
    // add a second set.
    if (m_arrInputFieldPromotionCodes.empty() && m_pPrefInputFieldPromotionCode) {
        // Each gap takes 5% of the width and the fields share the rest: for a width of 600 and 3
        // fields, the gaps are 30 and the fields (600 - 60) / 3 = 180.
        const float gap = w * 5.0f / 100.0f;
        const float fieldWidth =
            (w - gap * static_cast<float>(fields - 1)) / static_cast<float>(fields);
        for (int i = 0; i < fields; ++i) {
            kiln::GameObject* copy =
                kiln::Instantiate(*m_pPrefInputFieldPromotionCode, &gameObject().transform());
            auto* field = copy ? copy->GetComponent<PromotionCodeInputField>() : nullptr;
            if (field == nullptr) {
                kiln::Log::Error(
                    "promotion code: the field template has no PromotionCodeInputField");
                // Further copies of this template would lack the component too, so the loop stops
                // after discarding this one.
                if (copy) kiln::Engine::Get().Destroy(copy);
                break;
            }
            if (auto* element = copy->GetComponent<kiln::LayoutElement>()) {
                element->SetPreferredWidth(fieldWidth);
            }
            m_arrInputFieldPromotionCodes.emplace_back(field);
            // Separators go between fields, not after the last: 3 fields get 2.
            if (i + 1 < fields && m_pPrefInputFieldPromotionCodeSeparator) {
                kiln::GameObject* gapObject = kiln::Instantiate(
                    *m_pPrefInputFieldPromotionCodeSeparator, &gameObject().transform());
                if (gapObject == nullptr) continue;
                if (auto* element = gapObject->GetComponent<kiln::LayoutElement>()) {
                    element->SetPreferredWidth(gap);
                }
                m_arrInputFieldSeparators.emplace_back(gapObject);
            }
        }
    }
    // Kept fields are set up again as well as new ones; 12 characters over 3 fields gives each a
    // limit of 4.
    for (const auto& f : m_arrInputFieldPromotionCodes) {
        if (PromotionCodeInputField* field = f.Get())
            field->Init(m_nMaxNoOfCodeChars / fields, this);
    }
    // New fields must show what the hidden field already holds, and the use button must match it.
    OnInputFieldValueChanged();
}

void PromotionCodeInputArea::OpenKeyboard() {
    // The desktop's keyboard is always there: focusing the hidden field is
    // what opens it.
    if (kiln::InputField* input = m_pInputField.Get()) input->ActivateInputField();
}

void PromotionCodeInputArea::OnAppPaused(bool pauseStatus) {
    Debug("PromotionCodeInputArea.OnAppPaused");
    kiln::InputField* input = m_pInputField.Get();
    if (input == nullptr) return;
    if (pauseStatus) {
        // The buffer holds the code across the pause, and resuming writes it back.
        m_sTempBuffer = input->text;
        return;
    }
    // The restore raises no change event, so Show runs the handler itself to redraw the pieces and
    // update the button.
    input->SetTextWithoutNotify(m_sTempBuffer);
    Show();
}

void PromotionCodeInputArea::Show() {
    Debug("PromotionCodeInputArea.Show");
    OnInputFieldValueChanged();
    OpenKeyboard();
}

void PromotionCodeInputArea::Hide() {
    Debug("PromotionCodeInputArea.Hide");
    if (kiln::InputField* input = m_pInputField.Get()) {
        // Clearing raises no event either, which is why the visible fields and the button are
        // updated by hand below.
        input->SetTextWithoutNotify("");
        input->DeactivateInputField();
    }
    // The saved copy goes too, so no old code is left in the buffer.
    m_sTempBuffer.clear();
    ResetInputFieldsText();
    CheckIfFieldFull();
}

std::string PromotionCodeInputArea::GetPromoCode() const {
    const kiln::InputField* input = m_pInputField.Get();
    return input ? input->text : std::string();
}

// Compares the hidden field's length with the full code length and sets the use button to match:
// with a length of 12, 11 characters hide it and 12 show it. Callers also use the result to decide
// whether to send.
bool PromotionCodeInputArea::CheckIfFieldFull() {
    const bool complete = static_cast<int>(GetPromoCode().size()) >= m_nMaxNoOfCodeChars;
    if (PromotionCodePopupMenu* parent = m_pParent.Get()) parent->SetButtonUseVisible(complete);
    return complete;
}

void PromotionCodeInputArea::OnInputFieldValueChanged() {
    Debug("PromotionCodeInputArea.OnInputFieldValueChanged");
    if (kiln::InputField* input = m_pInputField.Get()) {
        const std::string code = CodeText(input->text, m_nMaxNoOfCodeChars);
        // Written back only if cleaning changed it, and without notifying, so the handler does not
        // call itself. This must come before the length check, which would otherwise count dropped
        // characters.
        if (code != input->text) input->SetTextWithoutNotify(code);
    }
    CheckIfFieldFull();
    RefreshInputFieldValueChanged();
}

void PromotionCodeInputArea::RefreshInputFieldValueChanged() {
    // Emptying the fields first matters when the code gets shorter: the loop below stops at the
    // end of the code and does not touch the fields after it.
    ResetInputFieldsText();
    const std::string code = GetPromoCode();
    // Both inner bounds keep this usable for small counts: no division by zero, and a piece of at
    // least 1 character so that k moves through the code.
    const std::size_t piece = static_cast<std::size_t>(
        std::max(m_nMaxNoOfCodeChars / std::max(m_nNoOfInputFields, 1), 1));
    for (std::size_t k = 0; k < m_arrInputFieldPromotionCodes.size(); ++k) {
        // With pieces of 4, "ABCDEF" puts "ABCD" in field 0 and "EF" in field 1; field 2 would
        // start at 8, past the 6 characters, so it stays empty. The check also keeps substr from
        // throwing on a start beyond the end.
        if (k * piece >= code.size()) break;
        if (PromotionCodeInputField* field = m_arrInputFieldPromotionCodes[k].Get()) {
            field->SetText(code.substr(k * piece, piece));
        }
    }
}

void PromotionCodeInputArea::ResetInputFieldsText() {
    for (const auto& f : m_arrInputFieldPromotionCodes) {
        if (PromotionCodeInputField* field = f.Get()) field->SetText("");
    }
}

std::vector<std::string> PromotionCodeInputArea::FieldTexts() const {
    std::vector<std::string> texts;
    for (const auto& f : m_arrInputFieldPromotionCodes) {
        const PromotionCodeInputField* field = f.Get();
        const kiln::InputField* input = field ? field->m_pInputField.Get() : nullptr;
        // A field that is gone still adds an empty entry, so positions match the field array.
        texts.push_back(input ? input->text : "");
    }
    return texts;
}

void PromotionCodeInputArea::DestroyInputFields(bool bImmediate) {
    auto destroy = [bImmediate](kiln::GameObject* object) {
        if (object == nullptr) return;
        if (bImmediate) {
            kiln::DestroyImmediate(object);
        } else {
            // Switched off first so the object is out of view even if its destruction comes later.
            object->SetActive(false);
            kiln::Engine::Get().Destroy(object);
        }
    };
    for (const auto& f : m_arrInputFieldPromotionCodes) {
        if (PromotionCodeInputField* field = f.Get()) destroy(&field->gameObject());
    }
    for (const auto& s : m_arrInputFieldSeparators) destroy(s.Get());
    // Empty arrays are what lets Rebuild create a new set.
    m_arrInputFieldPromotionCodes.clear();
    m_arrInputFieldSeparators.clear();
}

// --- PromotionCodePopupMenu ----------------------------------------------------------------

void PromotionCodePopupMenu::Init(int noOfCharactersPerCode, int noOfFields) {
    // Despite its name, the first count is the length of the whole code, not of one field. Both
    // are stored because the input area may not be resolved yet; PreInitAllPrefabInstances then
    // passes them on.
    m_nNoOfCharactersPerCode = noOfCharactersPerCode;
    m_nNoOfInputCodeFields = noOfFields;
    std::string prompt = GlobalTextsManager::TXT().INPUT_PROMOTION_CODE_QUILLO.str();
    const std::string field = "$NO_OF_CHARACTERS$";
    if (const std::size_t at = prompt.find(field); at != std::string::npos) {
        prompt.replace(at, field.size(), std::to_string(noOfCharactersPerCode));
    }
    if (kiln::Text* text = m_pInputText.Get()) text->SetText(prompt);
    if (PromotionCodeInputArea* area = m_pInputArea.Get())
        area->Init(m_nNoOfCharactersPerCode, m_nNoOfInputCodeFields, this);
}

void PromotionCodePopupMenu::OpenWithDefaultCode(MenuManager* menus) {
    if (menus == nullptr) return;
    if (auto* popup = menus->GetScreenAs<PromotionCodePopupMenu>(
            EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE)) {
        // Set before the popup is opened, so the prompt and the field layout are ready for it: 12
        // characters in 3 fields of 4.
        popup->Init(12, 3);
    }
    menus->SetNextScreen(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE, true, false,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void PromotionCodePopupMenu::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    if (PreInitPrefabInstanceGetComponent(m_pPrefInputArea.Get(), m_pInputArea)) {
        if (PromotionCodeInputArea* area = m_pInputArea.Get()) {
            // Uses the counts stored by Init, or the defaults of 1 and 1 if it has not run.
            area->Init(m_nNoOfCharactersPerCode, m_nNoOfInputCodeFields, this);
        }
    }
    // The button callbacks hold a handle and check it on each click, rather than keeping a raw
    // pointer to the popup.
    kiln::Handle<PromotionCodePopupMenu> me(this);
    if (PreInitPrefabInstanceGetComponent(m_pPrefButton.Get(), m_pButton)) {
        if (ButtonSelectionInPopup* use = m_pButton.Get()) {
            use->Init(m_pColorButton, GlobalTextsManager::TXT().USE_PROMOTION_CODE.str(), [me] {
                if (PromotionCodePopupMenu* popup = me.Get()) popup->OnButtonUseCode();
            });
        }
    }
    if (PreInitPrefabInstanceGetComponent(m_pPrefCloseButton.Get(), m_pButtonClose)) {
        if (Button_Simple* close = m_pButtonClose.Get()) {
            close->Init([me] {
                if (PromotionCodePopupMenu* popup = me.Get()) popup->OnButtonClose();
            });
        }
    }
}

void PromotionCodePopupMenu::OnActivated() {
    MenuScreen::OnActivated();
    // Deferred to Tick, which redraws the kept code and sets the use button's state.
    m_bRefresh = true;
}

void PromotionCodePopupMenu::Tick() {
    MenuScreen::Tick();
    PromotionCodeInputArea* area = m_pInputArea.Get();
    if (m_bRefresh) {
        if (area != nullptr) {
            area->Show();
            area->CheckIfFieldFull();
        } else {
            // Without an input area there is no code to send, so the button is hidden.
            SetButtonUseVisible(false);
        }
        m_bRefresh = false;
    }
    if (area == nullptr) return;
    // Enter on an incomplete code does not send; it falls through to the focus step, so typing can
    // go on.
    if (kiln::InputField::AnyEnterKeyDown() && area->CheckIfFieldFull()) {
        OnButtonUseCode();
        return;
    }
    // Enter or a click ends the hidden field's edit; while the popup is on
    // top the keyboard keeps typing into it.
    MenuManager* menus = Menus();
    kiln::InputField* input = area->m_pInputField.Get();
    if (menus && input && !input->isFocused() &&
        menus->GetCurrentScreenType() == EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE) {
        input->ActivateInputField();
    }
}

void PromotionCodePopupMenu::OnButtonUseCode() {
    PromotionCodeInputArea* area = m_pInputArea.Get();
    // Checked again here because a click reaches this method without passing through Tick's test.
    if (area == nullptr || !area->CheckIfFieldFull()) return;
    if (RequestManager* requests = RequestManager::Instance()) {
        requests->Request_PromotionUnlockCode_Get(area->GetPromoCode());
    }
}

void PromotionCodePopupMenu::OnButtonClose() {
    // The code is wiped before leaving. The back key does not go through this method, so there the
    // code stays in the hidden field.
    Hide();
    OnButtonClick();
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

void PromotionCodePopupMenu::Hide() {
    if (PromotionCodeInputArea* area = m_pInputArea.Get()) area->Hide();
}

void PromotionCodePopupMenu::SetButtonUseVisible(bool visible) {
    // The whole button object is switched on or off, so an incomplete code leaves nothing to
    // click.
    if (ButtonSelectionInPopup* use = m_pButton.Get()) use->gameObject().SetActive(visible);
}

void PromotionCodePopupMenu::DumpState(nlohmann::json& state) const {
    const PromotionCodeInputArea* area = m_pInputArea.Get();
    // The fields' count and lengths only: the code itself stays private.
    const std::string code = area ? area->GetPromoCode() : "";
    state["length"] = code.size();
    state["fields"] = area ? area->m_arrInputFieldPromotionCodes.size() : 0u;
    nlohmann::json pieces = nlohmann::json::array();
    // Stays true when there are no pieces or they are all empty; one lowercase letter in any piece
    // turns it false.
    bool upper = true;
    for (const std::string& piece : area ? area->FieldTexts() : std::vector<std::string>{}) {
        pieces.push_back(piece.size());
        upper = upper && std::none_of(piece.begin(), piece.end(), [](char c) {
                    return std::islower(static_cast<unsigned char>(c)) != 0;
                });
    }
    state["pieces"] = pieces;
    state["upperCase"] = upper;
    const ButtonSelectionInPopup* use = m_pButton.Get();
    // Reads the button's own active flag, the one SetButtonUseVisible sets; false if the button is
    // unresolved.
    state["useVisible"] = use != nullptr && use->gameObject().activeSelf();
}

// --- PromotionUnlockedCodePopup ------------------------------------------------------------

void PromotionUnlockedCodePopup::Init(const std::string& t, bool bSucccess) {
    // The flag only picks the color, green for true and red for false; the caller supplies the
    // wording.
    if (kiln::Text* text = m_pTempText.Get()) {
        text->SetText(t);
        text->color =
            bSucccess ? kiln::Color{0.3f, 0.63f, 0.03f, 1.0f} : kiln::Color{1.0f, 0.0f, 0.0f, 1.0f};
    }
}

void PromotionUnlockedCodePopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    // The close callback is attached only once the prefab has yielded its button, and it leads to
    // OnButtonClose.
    if (PreInitPrefabInstanceGetComponent(m_pPrefCloseButton.Get(), m_pButtonClose)) {
        kiln::Handle<PromotionUnlockedCodePopup> me(this);
        if (Button_Simple* close = m_pButtonClose.Get()) {
            close->Init([me] {
                if (PromotionUnlockedCodePopup* popup = me.Get()) popup->OnButtonClose();
            });
        }
    }
}

void PromotionUnlockedCodePopup::OnButtonClose() {
    // Just goes back: this popup holds no typed code that would need wiping first.
    if (MenuManager* menus = Menus()) menus->OnBack(true);
}

}  // namespace nomzo
