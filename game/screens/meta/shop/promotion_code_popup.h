#pragma once
// The promotion code popups. PromotionCodePopupMenu takes a 12-character
// code: the keyboard types into one hidden input field, shown split over
// three visible fields of 4 characters (PromotionCodeInputArea and its
// PromotionCodeInputFields); the use button, Enter and keypad Enter send a
// complete code to the backend. The typed code survives the back key and an
// app pause, but not the close button or the backend's answer.
// PromotionUnlockedCodePopup is a result line in green or red.
//
// Codes are never logged.
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/dump.h"
#include "kiln/data/template.h"
#include "kiln/ui/input_field.h"
#include "kiln/ui/text.h"

namespace nomzo {

class PromotionCodeInputArea;

class PromotionCodeInputField : public kiln::Component {
    KILN_COMPONENT(PromotionCodeInputField);

public:
    kiln::Handle<kiln::InputField> m_pInputField;
    kiln::Handle<PromotionCodeInputArea> m_pParent;
    int m_nMaxNoChars = 0;

    void Init(int maxNoChars, PromotionCodeInputArea* parent);
    void SetText(const std::string& text);
};

class PromotionCodePopupMenu;

class PromotionCodeInputArea : public kiln::Component {
    KILN_COMPONENT(PromotionCodeInputArea);

public:
    int m_nMaxNoOfCodeChars = 0;
    int m_nNoOfInputFields = 0;
    kiln::Handle<kiln::InputField> m_pInputField;
    kiln::AssetRef<kiln::Template> m_pPrefInputFieldPromotionCode;
    kiln::AssetRef<kiln::Template> m_pPrefInputFieldPromotionCodeSeparator;
    std::vector<kiln::Handle<PromotionCodeInputField>> m_arrInputFieldPromotionCodes;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrInputFieldSeparators;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrObjToDestroy;
    kiln::Handle<PromotionCodePopupMenu> m_pParent;
    bool m_bRefresh = false;
    std::string m_sTempBuffer;

    void Init(int maxNoOfCodeChars, int noOfInputFields, PromotionCodePopupMenu* parent);
    void OnActivated() override;
    void Tick() override;
    void OnAppPaused(bool pauseStatus) override;
    void Show();
    void Hide();
    std::string GetPromoCode() const;
    bool CheckIfFieldFull();
    void OnInputFieldValueChanged();
    void RefreshInputFieldValueChanged();
    void ResetInputFieldsText();
    void DestroyInputFields(bool bImmediate);
    // The text each visible field shows.
    std::vector<std::string> FieldTexts() const;

private:
    void Rebuild();
    void OpenKeyboard();
};

class PromotionCodePopupMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(PromotionCodePopupMenu);

public:
    PromotionCodePopupMenu() {
        m_eType = EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE;
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Text> m_pInputText;
    kiln::Handle<PrefabInstance> m_pPrefInputArea;
    kiln::Handle<PrefabInstance> m_pPrefButton;
    kiln::Handle<PrefabInstance> m_pPrefCloseButton;
    kiln::Color m_pColorButton = kiln::Color::White();
    kiln::Handle<PromotionCodeInputArea> m_pInputArea;
    kiln::Handle<ButtonSelectionInPopup> m_pButton;
    kiln::Handle<Button_Simple> m_pButtonClose;
    int m_nNoOfCharactersPerCode = 1;
    int m_nNoOfInputCodeFields = 1;
    bool m_bRefresh = false;

    void Init(int noOfCharactersPerCode, int noOfFields);
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void Tick() override;
    void OnButtonUseCode();
    void OnButtonClose();
    void Hide();
    void SetButtonUseVisible(bool visible);
    void DumpState(nlohmann::json& state) const override;

    // Init(12, 3) and the step that opens the popup over the current screen.
    static void OpenWithDefaultCode(MenuManager* menus);
};

class PromotionUnlockedCodePopup : public MenuScreen {
    KILN_COMPONENT(PromotionUnlockedCodePopup);

public:
    PromotionUnlockedCodePopup() {
        m_eType = EMenuScreenType::MENU_POPUP_PROMOTION_UNLOCKED_CODE;
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Text> m_pTempText;
    kiln::Handle<PrefabInstance> m_pPrefCloseButton;
    kiln::Handle<Button_Simple> m_pButtonClose;

    void Init(const std::string& t, bool bSucccess);
    void PreInitAllPrefabInstances() override;
    void OnButtonClose();
};

}  // namespace nomzo
