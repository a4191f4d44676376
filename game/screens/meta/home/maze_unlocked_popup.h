#pragma once
// The popup shown when a maze was bought or unlocked by a promotion: the
// maze's preview and a line naming it, back to the browser (also the back
// key) or straight to the maze.
#include <memory>
#include <optional>
#include <string>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"
#include "kiln/core/handle.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct GameMazeEntity;

class MazeUnlockedPopup : public MenuScreen {
    KILN_COMPONENT(MazeUnlockedPopup);

public:
    MazeUnlockedPopup() {
        m_eType = EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED;
        m_bIsPopup = true;
    }

    kiln::Handle<kiln::Text> m_pTxtDesc;
    kiln::Handle<kiln::Image> m_pPreviewImg;
    kiln::Handle<kiln::GameObject> m_pButtonsPanel;
    kiln::Handle<PrefabInstance> m_PrefInstBtnLeft;
    kiln::Handle<PrefabInstance> m_PrefInstBtnRight;
    kiln::Handle<ButtonSelectionInPopup> m_pButtonLeft;
    kiln::Handle<ButtonSelectionInPopup> m_pButtonRight;
    kiln::Color leftButtonColor{0.0f, 1.0f, 0.0f, 1.0f};
    kiln::Color rightButtonColor{0.0f, 1.0f, 0.0f, 1.0f};
    std::optional<Properties_ButtonSelectionInPopup> m_PropertiesBtnLeft;
    std::optional<Properties_ButtonSelectionInPopup> m_PropertiesBtnRight;
    // A copy: the catalogue marks its own record unlocked right after Init.
    std::optional<MazeElemReceivedData> m_pMazeProperties;
    std::shared_ptr<const GameMazeEntity> m_pMazeGameEntity;
    std::optional<std::string> m_sDescription;

    void Init(const MazeElemReceivedData& props);
    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void OnDestroyed() override;
    void OnDismiss() override { OnGoBackToMazes(); }
    void OnGoBackToMazes();
    void OnTryMaze();

private:
    void RefreshUI();
};

// Has the catalogue prepare this popup before it opens it.
void InstallMazeUnlockedPopupPort();

}  // namespace nomzo
