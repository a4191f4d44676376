#pragma once
// On/off buttons and the row that lays them out. A toggle reads its state
// from a check function whenever it is activated and flips at the end of
// every release animation, wherever the finger was lifted; its click handler
// then changes the setting behind it. Without a check function it never
// flips and acts as a plain button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/menus/button_release.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/image.h"

namespace nomzo {

struct Properties_Toggle_Bg_Image_Centered : Properties_Button_Bg_Image_Centered_Properties {
    std::shared_ptr<kiln::Sprite> m_pSpriteBgOff;
    std::shared_ptr<kiln::Sprite> m_pSpriteImgOff;
    // Set by code (the screen or panel that owns the setting).
    std::function<bool()> m_pCheck;
};

struct Properties_Toggle_Bg_Image_Centered_Named : Properties_Toggle_Bg_Image_Centered {
    std::string m_szNameKey;
};

class Toggle_Bg_Image_Centered : public Button_Bg_Image_Centered {
    KILN_COMPONENT(Toggle_Bg_Image_Centered);

public:
    using CheckOnOff = std::function<bool()>;

    kiln::Handle<kiln::Image> m_pImgBgOff;
    kiln::Handle<kiln::Image> m_pImgOff;
    bool m_bOn = true;
    CheckOnOff Check;

    void Init(const Properties_Toggle_Bg_Image_Centered& prop);
    void Init(std::shared_ptr<kiln::Sprite> bg, std::shared_ptr<kiln::Sprite> img,
              std::shared_ptr<kiln::Sprite> bgOff, std::shared_ptr<kiln::Sprite> imgOff,
              CheckOnOff check, const kiln::Binding& click, const kiln::Binding& clickDisabled,
              bool hasShadow);
    // Shows the images of the state; with `invoke`, raises the click.
    void SetOnOff(bool invoke);
    // Flips (with a check function), reports and plays the button sound.
    void Toggle();

    void OnActivated() override;
    void OnEndAnimNormalReleased() override;
};

// A row of named toggles made from records.
class ButtonsBar : public kiln::Component {
    KILN_COMPONENT(ButtonsBar);

public:
    kiln::Handle<kiln::GameObject> m_pBackground;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrSpacesLeft;
    std::vector<kiln::Handle<kiln::GameObject>> m_arrSpacesRight;
    // Template of one toggle: a PrefabInstance below it carries the toggle.
    kiln::Handle<kiln::GameObject> m_pButton;
    // Template of one name entry: child 0 the name over the buttons, child 1
    // the name under them.
    kiln::Handle<kiln::GameObject> m_pTexts;
    kiln::Handle<kiln::GameObject> m_pButtonsPanel;
    kiln::Handle<kiln::GameObject> m_pTextsPanel;

    void OnCreated() override;
    void Init(std::vector<Properties_Toggle_Bg_Image_Centered_Named> records, bool namesOver,
              bool showBackground, bool showSpaces);

    // The toggles made by Init, in record order.
    const std::vector<kiln::Handle<Toggle_Bg_Image_Centered>>& toggles() const { return toggles_; }

private:
    std::vector<kiln::Handle<Toggle_Bg_Image_Centered>> toggles_;
};

}  // namespace nomzo
