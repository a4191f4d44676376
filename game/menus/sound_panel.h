#pragma once
// The sound panel of the settings and pause screens: the music and sound
// toggles (and, on the pause screens, a help button) in a ButtonsBar. The
// toggles read and flip the player's real sound settings through core's
// settings port.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/menu_screen_type.h"
#include "game/menus/toggle.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"

namespace nomzo {

class MenuManager;

class TogglesPanel : public ZkBehaviour {
    KILN_COMPONENT(TogglesPanel);

public:
    kiln::Handle<PrefabInstance> m_pButtonsBarPref;
    kiln::Handle<ButtonsBar> m_pButtonsBar;
    Properties_Toggle_Bg_Image_Centered_Named m_pPropMusic;
    Properties_Toggle_Bg_Image_Centered_Named m_pPropSounds;
    Properties_Toggle_Bg_Image_Centered_Named m_pPropNotifications;
    Properties_Toggle_Bg_Image_Centered_Named m_pPropHelp;
    // The editor's form of the four records, in the order music, sounds,
    // notifications, help: on and off sprites and the name's text key. The
    // clicks are bound to this panel's handlers when the bar is built.
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrSpritesBg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrSpritesImg_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrSpritesBgOff_;
    std::vector<std::shared_ptr<kiln::Sprite>> m_arrSpritesImgOff_;
    std::vector<std::string> m_arrNameKeys_;

    // The help screen's preparation before it opens (HelpMenu.Init with the
    // screen it comes from); installed by the screens layer that has it.
    static inline std::function<void(MenuManager*, EMenuScreenType)> s_initHelpMenu;

    // Builds the bar once: two named toggles over the buttons on the settings
    // screen, music, sounds and help under them on every other screen.
    void Init(EMenuScreenType screen);

    void OnMusicTogglePressed();
    void OnSoundsTogglePressed();
    void OnNotificationsTogglePressed();
    void OnHelpButtonPressed();

    static bool CheckMusic();
    static bool CheckSounds();
    static bool CheckNotif();
};

}  // namespace nomzo
