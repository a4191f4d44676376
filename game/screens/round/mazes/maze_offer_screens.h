/*
 * Declares two menu components that are given their maze through Init and can keep it by value in
 * an optional, so both have a state in which no maze is set. Nested prefabs are held as
 * PrefabInstance handles, next to typed handles for the components the screens work with. Widgets
 * are reached through engine handles rather than owned, so a handle can be empty when it is read.
 * The constructors set the base class's screen type.
 */
#pragma once
// The two screens in front of a mazes game: the buy screen of a maze that is
// sold (its preview, two selling lines, the promotion-code and buy buttons)
// and the intro of a maze (its name, stages, difficulty, first and
// recurring win rewards and the stage reached, with a paid play button).
#include <memory>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/menus/button_release.h"
#include "game/menus/menu_screen.h"
#include "game/progression/mazes_rms.h"
#include "game/screens/round/mazes/maze_screen_looks.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

// The maze on sale has two separate holders, the received data and the game's own entity, and one
// can be set while the other is still empty.
class MazeBuyMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MazeBuyMenu);

public:
    MazeBuyMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MAZES_BUY; }

    kiln::Handle<PrefabInstance> m_pUpsellMazePreviewPref;
    kiln::Handle<PrefabInstance> m_pUpsellTxt1Pref;
    kiln::Handle<PrefabInstance> m_pUpsellTxt2Pref;
    kiln::Handle<PrefabInstance> m_pInputCodeButtonPref;
    kiln::Handle<PrefabInstance> m_pBuyButtonPref;
    // These handles name components, while the ones above name the prefab holders. A handle starts
    // empty, so test it before use.
    kiln::Handle<UpsellMazePreview> m_pUpsellMazePreview;
    kiln::Handle<UpsellText> m_pUpsellTxt1;
    kiln::Handle<UpsellText> m_pUpsellTxt2;
    kiln::Handle<ButtonSelectionInPopup> m_pInputCodeButton;
    kiln::Handle<ButtonSelectionInPopup> m_pBuyButton;
    kiln::Handle<kiln::Text> m_pTitleTxt;
    kiln::Color m_pGetMazeBtnsColor = kiln::Color::White();

    // Empty until a maze is set; reading it through * or -> before that is undefined behaviour.
    std::optional<MazeElemReceivedData> m_pMazeProperties;
    // Shared ownership keeps the entity alive while the screen holds it, and the const pointee
    // keeps the screen from changing it.
    std::shared_ptr<const GameMazeEntity> m_pMazeGameEntity;

    void Init(const MazeElemReceivedData& props);
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    // A dismissal takes the same path as the back button, so a change to OnBackButton changes
    // both.
    void OnDismiss() override { OnBackButton(); }
    void OnBuyIapButton();
    void OnPromotionInputCodeButton();
    void OnBuyButton();
    void OnBackButton();
    void OnButtonOkUnexpectedErrorClicked();
    void DumpState(nlohmann::json& state) const override;

    // The buy button's label: the store price of the maze's pack when the
    // store gives one.
    static std::string BuyLabel(const MazeElemReceivedData& maze);

private:
    void Refresh();
};

class MazeIntroMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(MazeIntroMenu);

public:
    MazeIntroMenu() { m_eType = EMenuScreenType::MENU_SCREEN_MAZES_INTRO; }

    kiln::Handle<kiln::Text> m_pTxtTitle;
    kiln::Handle<kiln::Text> m_pTxtStages;
    kiln::Handle<kiln::Text> m_pTxtDifficulty;
    kiln::Handle<kiln::Text> m_pTxtFirstWin;
    kiln::Handle<kiln::Text> m_pTxtSecondWin;
    kiln::Handle<kiln::Text> m_pTxtStageReached;
    kiln::Handle<kiln::GameObject> m_pDetailsTextsPanel;
    kiln::Handle<kiln::Image> m_pDifficultyColor;
    kiln::Handle<kiln::Image> m_pStageReachBar;
    kiln::Handle<PrefabInstance> m_pCrownPref;
    kiln::Handle<kiln::Animator> m_pCrownAnimator;
    kiln::Handle<PrefabInstance> m_pUpsellMazePreviewPref;
    kiln::Handle<UpsellMazePreview> m_pUpsellMazePreview;
    kiln::Handle<PrefabInstance> m_pPlayBtnPref;
    kiln::Color m_pPlayLabelColor = kiln::Color::White();
    kiln::Color m_pStagesLabelColor{0.2f, 0.45f, 0.95f, 1.0f};
    kiln::Color m_pStagesLabelColorWon{1.0f, 0.82f, 0.25f, 1.0f};

    std::optional<MazeElemReceivedData> m_pMazeProperties;
    // -1 is no valid index, so test for it before using this value as a position.
    int m_nDifficultyNameStartIndex = -1;
    bool m_bRequiresUpdate = false;
    std::vector<kiln::Handle<kiln::Image>> m_pTextImages;

    void Init(const MazeElemReceivedData& props);
    void OnCreated() override;
    void OnActivated() override;
    void PreInitAllPrefabInstances() override;
    void Tick() override;
    void OnPlayBtnClicked();
    void OnVisible();
    void DumpState(nlohmann::json& state) const override;

private:
    void DressPlayButton();
    kiln::Handle<ButtonSelectionInPopup> playBtn_;
    bool started_ = false;
};

}  // namespace nomzo
