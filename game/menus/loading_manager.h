#pragma once
// The loading overlay. Code that waits for something long registers a
// reason and removes it when the wait ends; while any reason is registered a
// full-screen widget (a background and a spinning circle) stands in front of
// everything and touch is blocked through the menu manager's stop-touch
// panel. Reasons form a set: registering one twice and removing it once ends
// it. Some reasons block touch with the widget drawn fully transparent.
//
// The reasons that wait for an animation end (a payment's top-bar count, an
// unlock animation) are removed, with an error in the log, when they are
// still registered after kAnimationReasonTimeLimit seconds of real time: an
// animation that never ends must not leave every touch blocked.
//
// LoadingManager is a plain object made on first use, so it outlives scene
// loads; each scene's LoadingWidget registers itself at its creation. The
// manager is stepped once per frame by the widget and the menu manager.
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/image.h"

namespace nomzo {

KILN_ENUM(ELoadingObjType, int, UNDEFINED = 0, FORCE_CONNECT_HATS = 1, REQ_PLAYER_HATS = 2,
          MANDATORY_CHECK = 3, PREPARE_MAZE = 4, INVENTORY_TRANSACTION = 5,
          PLAYER_MANAGER__RELOAD_SCENE = 6, TOURNAMENT_MANAGER__TOURNAMENT_DOWNLOAD = 7,
          TOURNAMENT_ERROR_POPUPS = 8, ASSET_BUNDLE__UPDATE_MANDATORY = 9,
          WAITING_FOR_IAP_LIBRARY_CALLBACK = 10, SOCIAL_LOGIN_FROM_BUTTON = 11, REQ_RESOURCES = 12,
          REQ_METRICS_SAVE = 13, REQ_LEADERBOARD_LIST = 14, REQ_LEADERBOARD_DATA = 15,
          REQ_SCORE = 16, REQ_PLAYER_POST = 17, REQ_PLAYER_GET = 18, REQ_PLAYER_WITH_SOCIAL = 19,
          REQ_SWITCH_ACCOUNTS = 20, REQ_TOURNAMENTS = 21, REQ_MAZES_LIST = 22, REQ_BUY_MAZE = 23,
          REQ_BUY_INGAME_OFFER = 24, REQ_BUY_CONTINUE = 25, REQ_PLAYER_EVENTS = 26,
          REQ_PLAYER_EVENTS_CLAIM = 27, REQ_PLAYER_EVENTS_ARRAY_CLAIM = 28,
          REQ_PROMOTION_UNLOCK_CODE = 29, PREPARE_MAZES_BUTTONS = 30,
          PREPARE_MAZE_SELECTED_TO_PLAY_RESOURCES = 31, REQ_SETTINGS = 32, REQ_BUY_STAMINA = 33,
          REQ_MISSIONS_GET = 34, REQ_MISSIONS_CHECK = 35, REQ_MISSIONS_CLAIM = 36,
          REQ_PLAYER_STATISTICS = 37, REQ_GAME_SETTINGS = 38, REQ_PLAYER_OFFERS = 39,
          REQ_PLAYER_INVENTORY = 40, REQ_GDPR_LINK = 41, TAV_LAUNCH_AD = 42,
          MAZES_MENU_CROWN_UNLOCK_ANIM = 43);

class LoadingWidget;

class LoadingManager {
public:
    // Seconds of real time a reason that waits for an animation may stay.
    static constexpr double kAnimationReasonTimeLimit = 10.0;

    static LoadingManager& Instance();

    void AddLoading(ELoadingObjType eType);
    // False when the reason was not registered.
    bool RemoveLoading(ELoadingObjType eType);
    // Ends every reason; with removeLoadingWidget also forgets the widget.
    void RemoveAllLoadingTypes(bool removeLoadingWidget);
    // A widget is known and active in its scene.
    bool IsLoadingActive() const;
    // Registers the scene's widget, or forgets it with null.
    void SetLoadingIcon(LoadingWidget* pLoading);
    // Draws the widget visible exactly when some registered reason is not
    // an invisible one.
    void CheckLoadingsVisibility();
    // Once per frame (later calls in the same frame do nothing).
    void Tick();

    bool HasLoading(ELoadingObjType eType) const { return m_arrLoadingTypes.contains(eType); }
    // Touch is blocked while any reason is registered.
    bool IsLoading() const { return !m_arrLoadingTypes.empty(); }
    const std::set<ELoadingObjType>& reasons() const { return m_arrLoadingTypes; }
    LoadingWidget* widget() const { return m_pLoadingWidget.Get(); }
    // The reasons that wait for an animation and so have a time limit.
    static bool WaitsForAnimation(ELoadingObjType eType);

    static void ResetForTests();

    std::set<ELoadingObjType> m_arrLoadingTypes;
    std::vector<ELoadingObjType> m_arrInvisibleLoadings{
        ELoadingObjType::MAZES_MENU_CROWN_UNLOCK_ANIM};

private:
    void StopTouch() const;
    void AllowTouch() const;

    kiln::Handle<LoadingWidget> m_pLoadingWidget;
    // When each animation reason was registered (real seconds since start).
    std::map<ELoadingObjType, double> animationSince_;
    std::int64_t lastTickFrame_ = -1;
};

// The overlay object of a scene: a full-screen background and a circle that
// spins while it is shown.
class LoadingWidget : public kiln::Component, public kiln::StateDumper {
    KILN_COMPONENT(LoadingWidget);

public:
    kiln::Handle<kiln::Image> m_pImgBg;
    kiln::Color m_pImgBgColor{0.0f, 0.0f, 0.0f, 0.6f};
    kiln::Handle<kiln::Image> m_pImgCircle;
    kiln::Color m_pImgCircleColor{1.0f, 1.0f, 1.0f, 1.0f};
    kiln::Color m_InvisibleColor{1.0f, 0.0f, 0.0f, 0.0f};
    // Turns of the circle per second, clockwise.
    float m_fSpinTurnsPerSecond_ = 0.75f;

    void SetVisible(bool visible);
    void ActivateLoading();
    void DisableLoading();
    bool IsActive() const;
    bool visible() const { return visible_; }

    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void DumpState(nlohmann::json& state) const override;

private:
    bool visible_ = true;
};

}  // namespace nomzo
