/*
 * Prepares and runs the popup that announces a maze. Control arrives in two steps: the installed
 * port calls Init, which stores the maze, the text and the button settings, and OnActivated later
 * draws them through RefreshUI. Init therefore has to come before activation, or the text and both
 * buttons stay hidden. The buttons end in OnGoBackToMazes, which rearranges the menu stack, or in
 * OnTryMaze, which passes the maze's id to the catalogue.
 */
#include "game/screens/meta/home/maze_unlocked_popup.h"

#include "game/core/texts/global_texts_manager.h"
#include "game/menus/menu_manager.h"
#include "game/progression/mazes_manager.h"
#include "game/screens/common/screen_context.h"
#include "game/screens/meta/home/mazes_menu.h"
#include "game/screens/round/mazes/maze_screen_looks.h"

namespace nomzo {

// The two button handles are not registered, because PreInitAllPrefabInstances fills them from the
// prefab instances.
KILN_REGISTER_COMPONENT(MazeUnlockedPopup, MenuScreen) {
    KILN_FIELD(m_pTxtDesc);
    KILN_FIELD(m_pPreviewImg);
    KILN_FIELD(m_pButtonsPanel);
    KILN_FIELD(m_PrefInstBtnLeft);
    KILN_FIELD(m_PrefInstBtnRight);
    KILN_FIELD(leftButtonColor);
    KILN_FIELD(rightButtonColor);
    KILN_METHOD(OnGoBackToMazes);
    KILN_METHOD(OnTryMaze);
}

void InstallMazeUnlockedPopupPort() {
    MazesGamePort::Get().prepareUnlockedPopup = [](const MazeElemReceivedData& maze) {
        // The menus are looked up at each call, not at installation, so the port may be installed
        // before they exist; without menus or popup the call does nothing.
        MenuManager* menus = LiveScreenContext().menus;
        auto* popup = menus ? menus->Get_MazeUnlockedPopup() : nullptr;
        if (popup != nullptr) popup->Init(maze);
    };
}

void MazeUnlockedPopup::Init(const MazeElemReceivedData& props) {
    m_pMazeProperties = props;
    m_pMazeGameEntity = MazesManager::Instance().TryGetGameMazeEntity(props.id);
    // Taken from the origin as it is on arrival, so Init must run before the catalogue marks the
    // maze unlocked; afterwards the text would say that it already was.
    const bool unlocking = props.origin == EMazeUnlockType::MAZE_LOCKED ||
                           props.origin == EMazeUnlockType::MAZE_UNLOCK_TYPE_UNDEFINED;
    const TextsData& texts = GlobalTextsManager::TXT();
    m_sDescription =
        ReplaceField(texts.GetString(unlocking ? "MAZE_UNLOCKED" : "MAZE_ALREADY_UNLOCKED"),
                     "$MAZE_NAME$", props.name);
    if (m_PrefInstBtnLeft) m_PrefInstBtnLeft->gameObject().SetActive(true);
    if (m_PrefInstBtnRight) m_PrefInstBtnRight->gameObject().SetActive(true);
    // The buttons capture a handle and not this, so a press that comes after the popup is gone
    // finds null and does nothing.
    kiln::Handle<MazeUnlockedPopup> me(this);
    m_PropertiesBtnLeft =
        Properties_ButtonSelectionInPopup(leftButtonColor, texts.GetString("HELP_MAZES"), [me] {
            if (MazeUnlockedPopup* p = me.Get()) p->OnGoBackToMazes();
        });
    m_PropertiesBtnRight =
        Properties_ButtonSelectionInPopup(rightButtonColor, texts.GetString("LET_S_PLAY"), [me] {
            if (MazeUnlockedPopup* p = me.Get()) p->OnTryMaze();
        });
}

void MazeUnlockedPopup::PreInitAllPrefabInstances() {
    MenuScreen::PreInitAllPrefabInstances();
    PreInitPrefabInstanceGetComponent(m_PrefInstBtnLeft.Get(), m_pButtonLeft);
    PreInitPrefabInstanceGetComponent(m_PrefInstBtnRight.Get(), m_pButtonRight);
}

void MazeUnlockedPopup::OnActivated() {
    MenuScreen::OnActivated();
    RefreshUI();
}

// Hides the text, the panel and the buttons first and then shows only what has data, so a redraw
// leaves nothing over from an earlier maze.
void MazeUnlockedPopup::RefreshUI() {
    kiln::Text* desc = m_pTxtDesc.Get();
    if (desc != nullptr) desc->gameObject().SetActive(false);
    if (m_pButtonsPanel) m_pButtonsPanel->SetActive(false);
    if (m_pButtonLeft) m_pButtonLeft->gameObject().SetActive(false);
    if (m_pButtonRight) m_pButtonRight->gameObject().SetActive(false);
    if (desc != nullptr && m_sDescription) {
        desc->SetText(*m_sDescription);
        desc->gameObject().SetActive(true);
    }
    if (kiln::Image* preview = m_pPreviewImg.Get()) {
        preview->SetSprite(MazePreviewOrDefault(m_pMazeGameEntity.get()));
        preview->color = kiln::Color::White();
    }
    const auto show = [this](ButtonSelectionInPopup* button,
                             const std::optional<Properties_ButtonSelectionInPopup>& settings) {
        if (button == nullptr || !settings) return;
        button->Init(*settings);
        button->gameObject().SetActive(true);
        if (m_pButtonsPanel) m_pButtonsPanel->SetActive(true);
    };
    show(m_pButtonLeft.Get(), m_PropertiesBtnLeft);
    show(m_pButtonRight.Get(), m_PropertiesBtnRight);
}

void MazeUnlockedPopup::OnDestroyed() {
    if (kiln::Image* preview = m_pPreviewImg.Get()) preview->SetSprite(nullptr);
}

void MazeUnlockedPopup::OnGoBackToMazes() {
    MenuManager* menus = Menus();
    if (menus == nullptr) return;
    MazesMenu* browser = menus->Get_MazesMenu();
    // Without a browser screen the centring and the refresh are skipped, but the popup still
    // closes and the screen change is still requested.
    if (browser != nullptr && m_pMazeProperties) browser->CenterButton(m_pMazeProperties->id);
    menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_MAZE_UNLOCKED);
    // If the code entry popup is still showing, it is closed too, so that it does not stay behind
    // when the browser opens.
    if (menus->IsScreenInStackAndVisible(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE)) {
        menus->RemoveScreenFromStack(EMenuScreenType::MENU_POPUP_PROMOTION_INPUT_CODE);
    }
    if (browser != nullptr) browser->m_bForceRefresh = true;
    menus->SetNextScreen(EMenuScreenType::MENU_SCREEN_MAZES, false, true,
                         EMenuScreenType::MENU_SCREEN_NONE);
}

void MazeUnlockedPopup::OnTryMaze() {
    // Through the catalogue's own road: the maze is loaded (or downloaded)
    // first, recorded as last played, and its game returns to the browser.
    if (!m_pMazeProperties) return;
    MazesManager& mazes = MazesManager::Instance();
    // The popup's copy does not show whether the catalogue still knows the maze, so the id is
    // looked up again before it is selected.
    if (mazes.TryGetMazeInfo(m_pMazeProperties->id) == nullptr) return;
    mazes.SelectMaze(m_pMazeProperties->id);
}

}  // namespace nomzo
