/*
 * Keeps an on/off button in step with the setting behind it, and builds a row of such buttons from
 * records. The state comes from Check on activation and is flipped in Toggle, which the end of the
 * release animation calls; both go through SetOnOff, which swaps the images and, for a flip,
 * raises the click. That click may destroy the toggle, so code that runs after it first tests a
 * handle to itself. ButtonsBar copies its two templates once per record and keeps handles to the
 * toggles it could set up.
 */
#include "game/menus/toggle.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/objects/prefab_instance.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "kiln/data/template.h"
#include "kiln/ui/text.h"

namespace nomzo {

KILN_REGISTER_COMPONENT(Toggle_Bg_Image_Centered, Button_Bg_Image_Centered) {
    KILN_FIELD(m_pImgBgOff);
    KILN_FIELD(m_pImgOff);
    KILN_FIELD(m_bOn);
    KILN_METHOD(Toggle);
}

KILN_REGISTER_COMPONENT(ButtonsBar, kiln::Component) {
    KILN_FIELD(m_pBackground);
    KILN_FIELD(m_arrSpacesLeft);
    KILN_FIELD(m_arrSpacesRight);
    KILN_FIELD(m_pButton);
    KILN_FIELD(m_pTexts);
    KILN_FIELD(m_pButtonsPanel);
    KILN_FIELD(m_pTextsPanel);
}

// Toggle_Bg_Image_Centered -------------------------------------------------------

void Toggle_Bg_Image_Centered::Init(const Properties_Toggle_Bg_Image_Centered& prop) {
    Init(prop.m_pSpriteBg, prop.m_pSpriteImg, prop.m_pSpriteBgOff, prop.m_pSpriteImgOff,
         prop.m_pCheck, prop.m_pEvent, prop.m_pEventDisabled, prop.m_bHasShadow);
}

void Toggle_Bg_Image_Centered::Init(std::shared_ptr<kiln::Sprite> bg,
                                    std::shared_ptr<kiln::Sprite> img,
                                    std::shared_ptr<kiln::Sprite> bgOff,
                                    std::shared_ptr<kiln::Sprite> imgOff, CheckOnOff check,
                                    const kiln::Binding& click, const kiln::Binding& clickDisabled,
                                    bool hasShadow) {
    Button_Bg_Image_Centered::Init(std::move(bg), std::move(img), click, clickDisabled, hasShadow);
    // A null off sprite keeps the one the image already has.
    if (kiln::Image* back = m_pImgBgOff.Get(); back != nullptr && bgOff) {
        back->SetSprite(std::move(bgOff));
    }
    if (kiln::Image* icon = m_pImgOff.Get(); icon != nullptr && imgOff) {
        icon->SetSprite(std::move(imgOff));
    }
    Check = std::move(check);
    // Comes last so that the new Check and sprites show at once, without waiting for the next
    // activation.
    OnActivated();
}

void Toggle_Bg_Image_Centered::OnActivated() {
    // Without a check the toggle counts as on. SetOnOff(false) below shows the state without a
    // click, so reading a setting never writes it.
    m_bOn = Check ? Check() : true;
    ButtonRelease::OnActivated();
    SetOnOff(false);
}

void Toggle_Bg_Image_Centered::SetOnOff(bool invoke) {
    if (m_eState == EState::DISABLED) return;
    auto show = [](const kiln::Handle<kiln::Image>& image, bool on) {
        if (kiln::Image* i = image.Get()) i->gameObject().SetActive(on);
    };
    show(m_pImgBg, m_bOn);
    show(m_pImg, m_bOn);
    show(m_pImgBgOff, !m_bOn);
    show(m_pImgOff, !m_bOn);
    // Stays the last step, since the handler may destroy this object and no member may be touched
    // after it.
    if (invoke && !m_pOnClick.empty()) m_pOnClick.Invoke();
}

void Toggle_Bg_Image_Centered::Toggle() {
    if (m_eState == EState::DISABLED) return;
    // Flipped ahead of SetOnOff so that the images already show the new state when the click
    // handler runs. Check is not asked again here, only on activation.
    if (Check) m_bOn = !m_bOn;
    kiln::Handle<Toggle_Bg_Image_Centered> self(this);
    SetOnOff(true);
    if (!self) return;
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnButtonPress();
    }
}

void Toggle_Bg_Image_Centered::OnEndAnimNormalReleased() {
    kiln::Handle<Toggle_Bg_Image_Centered> self(this);
    m_bSameButtonReleased = false;
    Toggle();
    // A click handler may have destroyed the toggle; its OnDestroyed gave the
    // hold back then.
    if (!self) return;
    // A disabled toggle gets here too, as Toggle just returns for it, so the animator and the
    // menu's hold are released in that case as well.
    SetAnimatorTrigger(ETriggersAnim::Normal);
    if (IsHeld()) MenuManager::Instance()->UnselectObj();
}

// ButtonsBar --------------------------------------------------------------------

void ButtonsBar::OnCreated() {
    // The templates stay hidden for good; Init activates each copy it makes of them.
    if (kiln::GameObject* t = m_pButton.Get()) t->SetActive(false);
    if (kiln::GameObject* t = m_pTexts.Get()) t->SetActive(false);
}

void ButtonsBar::Init(std::vector<Properties_Toggle_Bg_Image_Centered_Named> records,
                      bool namesOver, bool showBackground, bool showSpaces) {
    if (records.empty()) return;
    toggles_.clear();
    const TextsData& texts = GlobalTextsManager::TXT();
    for (Properties_Toggle_Bg_Image_Centered_Named& record : records) {
        // The name and the button of a record are made independently, so a bar without a text
        // template still gets its toggles.
        if (kiln::GameObject* tmpl = m_pTexts.Get(); tmpl != nullptr && m_pTextsPanel) {
            if (kiln::GameObject* entry = kiln::Instantiate(tmpl, &m_pTextsPanel->transform())) {
                entry->SetActive(true);
                const std::string& name = texts.GetString(record.m_szNameKey);
                // Both lines get the name, and namesOver decides which one is seen.
                for (int i = 0; i < entry->childCount() && i < 2; ++i) {
                    kiln::GameObject* line = entry->GetChild(i);
                    if (auto* text = line->GetComponent<kiln::Text>()) text->SetText(name);
                    line->SetActive(i == 0 ? namesOver : !namesOver);
                }
            }
        }
        kiln::GameObject* tmpl = m_pButton.Get();
        if (tmpl == nullptr || !m_pButtonsPanel) continue;
        kiln::GameObject* button = kiln::Instantiate(tmpl, &m_pButtonsPanel->transform());
        if (button == nullptr) continue;
        button->SetActive(true);
        record.m_bHasShadow = true;
        auto* holder = button->GetComponentInChildren<PrefabInstance>(true);
        kiln::GameObject* object = holder != nullptr ? holder->GetObject(false) : nullptr;
        auto* toggle =
            object != nullptr ? object->GetComponent<Toggle_Bg_Image_Centered>() : nullptr;
        // A record whose copy carries no toggle is left out of toggles_, so positions there match
        // the records only if every copy worked.
        if (toggle == nullptr) continue;
        toggle->Init(record);
        toggles_.emplace_back(toggle);
    }
    for (const auto& space : m_arrSpacesLeft) {
        if (kiln::GameObject* s = space.Get()) s->SetActive(showSpaces);
    }
    for (const auto& space : m_arrSpacesRight) {
        kiln::GameObject* s = space.Get();
        if (s == nullptr) continue;
        s->SetActive(showSpaces);
        // Copies are added behind the children a panel already has. Where the right spacers share
        // that panel, they have to move to the end to stand after the last button.
        s->transform().SetAsLastSibling();
    }
    if (kiln::GameObject* bg = m_pBackground.Get()) bg->SetActive(showBackground);
}

}  // namespace nomzo
