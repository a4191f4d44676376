#pragma once
// The panel of the shared information popup: title, description, up to two
// choice buttons (red left, green right) and an extra-information line. It
// takes a record and redraws at its next frame.
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/button_release.h"
#include "game/menus/info_popup_properties.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/text.h"

namespace nomzo {

class InfoPopup : public ZkBehaviour {
    KILN_COMPONENT(InfoPopup);

public:
    static constexpr kiln::Color LEFT_BUTTON_COLOR{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr kiln::Color RIGHT_BUTTON_COLOR{0.45f, 0.61f, 0.0f, 1.0f};

    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<kiln::Text> m_pTxtDesc;
    kiln::Handle<PrefabInstance> m_PrefInstBtnLeft;
    kiln::Handle<PrefabInstance> m_PrefInstBtnRight;
    kiln::Handle<ButtonSelectionInPopup> m_pButtonLeft;
    kiln::Handle<ButtonSelectionInPopup> m_pButtonRight;
    std::optional<Properties_ButtonSelectionInPopup> m_PropertiesBtnLeft;
    std::optional<Properties_ButtonSelectionInPopup> m_PropertiesBtnRight;
    std::optional<std::string> m_sTitle;
    std::optional<std::string> m_sDescription;
    std::string m_sExtraInfo;
    kiln::Handle<kiln::GameObject> m_pButtonsPanel;
    kiln::Handle<kiln::GameObject> m_pExtraInfo;
    kiln::Handle<kiln::Text> m_pExtraInfoTxt;
    bool m_bRefreshUI = false;
    // The panel's height as designed, with its title's band; -1 until read.
    float m_fHeightWithTitle_ = -1.0f;

    void Init(const InfoPopupProperties& prop);
    void RefreshUI();
    void FitToTitle_();
    void PreInitAllPrefabInstances() override;
    void Tick() override;
};

}  // namespace nomzo
