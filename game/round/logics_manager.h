#pragma once
// The round launcher: it keeps the round template, makes a fresh round object
// for every round, destroys it when a round ends, a game ends or a new game
// starts, and is the entry point through which the menus start a game.
#include "game/core/objects/zk_behaviour.h"
#include "game/menus/menu_screen_type.h"
#include "game/round_model/model/round_types.h"
#include "kiln/core/handle.h"
#include "kiln/data/asset.h"
#include "kiln/data/template.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"

namespace nomzo {

class LogicsManager : public ZkBehaviour {
    KILN_COMPONENT(LogicsManager);

public:
    // Editor data: the round template (a template whose root holds Logics).
    kiln::AssetRef<kiln::Template> m_pLogicsTemplate;

    // The three calls the screens make; virtual so that a screen test can
    // hand its screens a launcher that records them.
    virtual void SetAndStartGame(EMenuScreenType menuScreenToReturnAfterPlay, EGameType gameType,
                                 int worldID, int gameID, ESpeedDifficultyID difficulty,
                                 int nDifficultyUIType, int round);
    void SetGameToPlay(EMenuScreenType menuScreenToReturnAfterPlay, EGameType gameType, int worldID,
                       int gameID, ESpeedDifficultyID difficulty, int nDifficultyUIType, int round);
    virtual void PrepareStartGame(bool bOnFromMenuToGameplay, bool bLoadOnSeparateThread);
    void CreateLogicsObject(bool bLoadOnSeparateThread);
    virtual void DestroyLogicsObject();
    // A round that could not be prepared or restored: drops it so that the
    // failure does not repeat at every start (loading reason removed, save
    // reset as not in a round, round object destroyed, error popup shown).
    void AbandonBrokenRound(const kiln::Error& error);

    Logics* GetLogics() const { return m_pLogics.Get(); }

    void OnCreated() override;
    void OnFirstTick() override;
    void OnDestroyed() override;
    // The engine tells only active objects of the app's pause, focus loss
    // and quit; under its pause screen the round's object is inactive, so
    // the launcher, always active, saves that round on the way out.
    void OnAppPaused(bool paused) override;
    void OnAppFocusChanged(bool focused) override { OnAppPaused(!focused); }
    void OnAppQuitting() override { OnAppPaused(true); }

    static void ResetForTests() { s_instance_.Reset(); }
    // Makes a round object built by a test the live one.
    void SetLogicsForTests(Logics* logics);

private:
    // Set when the scene object is created; null before. Everything else
    // reaches the launcher through round_access::Launcher(), which the round's
    // LiveRound answers from here.
    static LogicsManager* Instance() { return s_instance_.Get(); }
    friend class LogicsLiveRound;

    kiln::Handle<Logics> m_pLogics;
    static inline kiln::Handle<LogicsManager> s_instance_;
};

// The live round object's level manager; null without one. Unlike
// round_access::Level() it ignores the test links: the round's own checks
// (is this the live level manager?) mean the round object's.
LevelManager* CurrentLevelManager();

}  // namespace nomzo
