#pragma once
// The screens around a round: the in-game screen (its pause button is the
// back key), the classic pause screen (resume), the classic results screen
// (play again), and the main scene's start of play, which stands in for the
// title screen's tap until the title exists: it resumes a round saved in
// progress, paused, or starts a classic game.
#include "game/menus/menu_screen.h"
#include "game/progression/game_type.h"
#include "game/round/round_types.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/text_mesh.h"

namespace nomzo {

class GameScreenMenu : public MenuScreen {
    KILN_COMPONENT(GameScreenMenu);

public:
    GameScreenMenu() { m_eType = EMenuScreenType::MENU_SCREEN_INGAME; }

    void OnCreated() override;
    void OnDestroyed() override;
    void OnDeactivated() override;
    void Tick() override;
    // The back key: ends a coffee break, otherwise what the pause button does.
    void OnDismiss() override;
    void OnPauseButton();

    // The score over the maze (editor data: a TextMesh child).
    kiln::Handle<kiln::TextMesh> m_pScoreText;

    void OnRoundStart() {}
    void ShowClassicCheckpointSafe() { m_bCheckpointSafeShown = true; }
    void HideClassicCheckpointSafe() { m_bCheckpointSafeShown = false; }
    bool checkpointSafeShown() const { return m_bCheckpointSafeShown; }
    int scoreRefreshes() const { return m_nScoreRefreshes; }

private:
    void OnShown();
    void Unsubscribe();
    bool m_bCheckpointSafeShown = false;
    int m_nScoreRefreshes = 0;
    int m_nScoreListener = 0;
    int m_nStageListener = 0;
};

// The pause screen of a game type; resume goes back to the in-game screen.
class ClassicPauseMenu : public MenuScreen {
    KILN_COMPONENT(ClassicPauseMenu);

public:
    ClassicPauseMenu() { m_eType = EMenuScreenType::MENU_SCREEN_CLASSIC_PAUSE; }

    kiln::Handle<kiln::TextMesh> m_pTitleText;

    void OnCreated() override;
    void OnDismiss() override { OnResumeButton(); }
    void Tick() override;
    void OnResumeButton();

private:
    void OnShown();
};

class ClassicResultsMenu : public MenuScreen, public kiln::StateDumper {
    KILN_COMPONENT(ClassicResultsMenu);

public:
    ClassicResultsMenu() { m_eType = EMenuScreenType::MENU_SCREEN_CLASSIC_RESULTS; }

    static inline EEndGameType m_eEndGameType = EEndGameType::ABANDON;
    kiln::Handle<kiln::TextMesh> m_pTitleText;

    void OnCreated() override;
    void Tick() override;
    // The next game: a new classic game of the same kind.
    void OnNextButton();
    void DumpState(nlohmann::json& state) const override;

private:
    void OnShown();
    int m_nShownScore = 0;
};

// The main scene's start of play.
class ClassicQuickStart : public kiln::Component {
    KILN_COMPONENT(ClassicQuickStart);

public:
    EClassicGameID m_eClassicGameID = EClassicGameID::ORIGINAL;
    ESpeedDifficultyID m_eSpeedDifficulty = ESpeedDifficultyID::SPEED_ORIGINAL;

    void OnFirstTick() override;
    // Standing in for the main menu's free chest button: typing "c" opens the
    // free chest when it is there and ready.
    void Tick() override;
};

void RegisterRoundScreensTypes();

}  // namespace nomzo
