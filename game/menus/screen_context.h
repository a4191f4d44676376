#pragma once
// What a screen reaches of its world. The menu manager hands every screen it
// makes one context: the manager itself, the loading overlay, the keeper of
// paid game starts and the services of the layers above the menus (the live
// round's launcher and level, the progression managers), which those layers
// install at start-up in ScreenServicesPort. A screen reads them from its
// base (MenuScreen::Menus(), Loading(), Launcher(), ...); a test fills a
// context of its own and hands it to the screen, installing nothing.
//
// Starting a game is one call, StartGame: a free game starts at once; a paid
// one takes its price, lets the top bar of the screen play the spend when it
// shows that currency (touch blocked meanwhile) and then starts the game,
// exactly once. When the spend cannot be seen (no bar, a hidden button) the
// game starts at once; when the bar never reports its end, the keeper's
// watchdog starts it all the same, and a start that fails gives the price
// back.
#include <functional>

#include "kiln/core/handle.h"
#include "kiln/core/port.h"

namespace nomzo {

class MenuManager;
class MenuScreen;
class LoadingManager;
class LogicsManager;
class LevelManager;
class MazesManager;
class TournamentManager;
class SagaManager;
class EconomyManager;
class OffersManager;
class LeaderboardManager;
class GameStatsManager;

// A game's price: a currency (an ECurrencyID value) and an amount. An amount
// of 0 or less is a free game.
struct GamePrice {
    int currency = -1;
    int amount = 0;
    bool free() const { return amount <= 0; }
};

enum class EGameStart {
    // The game started (free, or paid with no spend to show).
    STARTED,
    // The price was taken; the game starts when the top bar has shown it.
    SPENDING,
    // The wallet could not pay: nothing was taken and nothing started.
    NOT_PAID,
};

// What the layers above the menus give the screens. Each getter answers at
// the time it is asked, so a round or a scene that comes and goes is seen as
// it is now; an empty member answers null (or, for spend, cannot pay).
struct ScreenServices {
    std::function<LogicsManager*()> launcher;
    std::function<LevelManager*()> level;
    std::function<MazesManager*()> mazes;
    std::function<TournamentManager*()> tournaments;
    std::function<SagaManager*()> saga;
    std::function<EconomyManager*()> economy;
    std::function<OffersManager*()> offers;
    std::function<LeaderboardManager*()> leaderboards;
    std::function<GameStatsManager*()> gameStats;
    // Takes a game's price from the player's wallet (tagged as a level
    // start); false when the wallet cannot pay, and then nothing was taken.
    std::function<bool(GamePrice)> spend;
    // Gives a taken price back.
    std::function<void(GamePrice)> refund;
};

// The services the game installs at start-up (game_setup.cpp, through
// InstallScreenServices); the menu manager's contexts read it.
struct ScreenServicesPort : ScreenServices, kiln::Port<ScreenServicesPort> {};

// Holds the one paid start that waits for its spend to be shown, and starts
// its game once.
class GameStartKeeper {
public:
    // Real seconds a spend may take to be shown before the game starts
    // anyway; below the loading overlay's own limit, so the overlay's
    // watchdog never takes the reason away from a start still waiting.
    static constexpr double kSpendTimeLimit = 5.0;

    // Starts `start` once the top bar of `shower` has shown the spend of
    // `price`, or at once without a screen to show it. `start` answers
    // whether a game started; when it did not, `refund` gives the price back.
    void Begin(MenuScreen* shower, GamePrice price, std::function<bool()> start,
               std::function<void()> refund, LoadingManager& loading);
    // The top bar of `screen` has ended its animation of a change of
    // `currency` (the bar's change callback).
    void OnSpendShown(const MenuScreen& screen, int currency);
    // The watchdog, once per frame: a start still waiting after the time
    // limit, whose screen is gone or whose loading reason was taken away,
    // starts now.
    void Tick();
    bool waiting() const { return static_cast<bool>(start_); }

private:
    void Finish_();

    kiln::Handle<MenuScreen> screen_;
    GamePrice price_;
    std::function<bool()> start_;
    std::function<void()> refund_;
    LoadingManager* loading_ = nullptr;
    double since_ = 0.0;
};

// A screen's world. The pointers are not owned; `services` may be null (a
// test's screen that needs none).
struct ScreenContext {
    MenuManager* menus = nullptr;
    LoadingManager* loading = nullptr;
    GameStartKeeper* starts = nullptr;
    const ScreenServices* services = nullptr;

    LogicsManager* Launcher() const { return Ask(&ScreenServices::launcher); }
    LevelManager* Level() const { return Ask(&ScreenServices::level); }
    MazesManager* Mazes() const { return Ask(&ScreenServices::mazes); }
    TournamentManager* Tournaments() const { return Ask(&ScreenServices::tournaments); }
    SagaManager* Saga() const { return Ask(&ScreenServices::saga); }
    EconomyManager* Economy() const { return Ask(&ScreenServices::economy); }
    OffersManager* Offers() const { return Ask(&ScreenServices::offers); }
    LeaderboardManager* Leaderboards() const { return Ask(&ScreenServices::leaderboards); }
    GameStatsManager* GameStats() const { return Ask(&ScreenServices::gameStats); }

    // Starts a game of this price from `screen` (see above). `start` answers
    // whether the game started. While another paid start still waits, nothing
    // is taken and SPENDING is answered: the waiting one starts its game.
    EGameStart StartGame(MenuScreen& screen, GamePrice price, std::function<bool()> start) const;

private:
    template <class T>
    T* Ask(std::function<T*()> ScreenServices::*member) const {
        if (services == nullptr || !(services->*member)) return nullptr;
        return (services->*member)();
    }
};

}  // namespace nomzo
