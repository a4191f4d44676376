#pragma once
// The loading overlay: while any reason is registered it is shown and touch
// is blocked. A plain object created on first use, so it outlives scenes.
#include <set>

#include "kiln/services/enum.h"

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

class LoadingManager {
public:
    static LoadingManager& Instance();

    void AddLoading(ELoadingObjType eType) { m_reasons.insert(eType); }
    void RemoveLoading(ELoadingObjType eType) { m_reasons.erase(eType); }
    bool HasLoading(ELoadingObjType eType) const { return m_reasons.contains(eType); }
    // Touch is blocked while any reason is registered.
    bool IsLoading() const { return !m_reasons.empty(); }
    const std::set<ELoadingObjType>& reasons() const { return m_reasons; }

    static void ResetForTests() { Instance().m_reasons.clear(); }

private:
    std::set<ELoadingObjType> m_reasons;
};

}  // namespace nomzo
