#pragma once
// The identities of tutorials, hint bubbles, highlighted objects and
// first-time hints, and the counter the progress and the player settings keep
// for each. Identities come in numbered blocks; the block markers identify no
// tutorial.
#include <string>
#include <vector>

#include "game/progression/item_simple.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(ETutorialType, int, NONE = 0, info_HATS_INDEX_START = 40, HAT_PIRATE = 41, HAT_ZEUS = 42,
          HAT_MAGICIAN = 43, HAT_ALIEN = 44, info_HATS_INDEX_END = 69,
          info_VARIATIONS_INDEX_START = 100, MOVING_FRUIT = 101, MOVING_BAD_FRUIT = 102,
          HIDING_PLACE = 103, FIRE__STATIC_BLUE_GHOSTS = 104, FIRE__STATIC_BLUE_GHOSTS_ON_OFF = 105,
          FIRE__STATIC_KILL_GHOSTS_ON_OFF = 106, FIRE__MOVING_BLUE_GHOSTS = 107, SPEED_BUMP = 108,
          SPEED_HIGH = 109, PORTAL = 110, VORTEX = 111, TIMED_LEVEL = 120, FIRE_DRAGON_ON_OFF = 121,
          GOLDENFISH = 122, info_VARIATIONS_INDEX_END = 199, FIRST_LAUNCH_GO_TO_SAGA_LEVEL_1 = 250,
          info_GAMEPLAY_INDEX_START = 300, SAGA_LEVEL_1_V2_SWIPE_HINT = 301,
          SAGA_LEVEL_1_V2_LOSE_LIFE_HINT = 302, SAGA_LEVEL_1_V2_POWER_PELLET_HINT = 303,
          SAGA_LEVEL_1_V2_EAT_ALL_HINT = 304, SAGA_LEVEL_1_V2_FRUIT_HIGHLIGHT = 305,
          SAGA_LEVEL_1_V2_TUNNELS_HIGHLIGHT = 306, SAGA_LEVEL_1_V2_HAT_REACHED = 307,
          SAGA_LEVEL_1_V2_EAT_FROZEN_GHOST_HINT = 308, SAGA_LEVEL_1_V2_START_HINT = 309,
          info_GAMEPLAY_INDEX_END = 499, info_CHEST_REWARD_INDEX_START = 600,
          CHEST_REWARD_DIAMONDS = 601, CHEST_REWARD_SAGA_STAMINA = 602,
          CHEST_REWARD_TOURNAMENT_STAMINA = 603, CHEST_REWARD_MAGIC_DUST_PIRATE = 604,
          CHEST_REWARD_MAGIC_DUST_ZEUS = 605, CHEST_REWARD_MAGIC_DUST_MAGICIAN = 606,
          CHEST_REWARD_MAGIC_DUST_ALIEN = 607, CHEST_REWARD_QUARTERS = 608,
          info_CHEST_REWARD_INDEX_END = 699, info_SAGA_MAP_INDEX_START = 700,
          SAGA_MAP_LEVEL_2_OPEN_HINT = 701, SAGA_MAP_HOME_BUTTON_HINT = 702,
          SAGA_MAP_CHEST_LOCKED = 703, SAGA_MAP_CHEST_UNLOCKED = 704, info_SAGA_MAP_INDEX_END = 799,
          info_SAGA_GATE_INDEX_START = 800,
          SAGA_GATE_LAST_LEVEL_CLEARED_AND_NOT_ENOUGH_PIZZA_HINT = 801,
          SAGA_GATE_CLICK_ON_LOCKED_GATE_HINT = 802, info_SAGA_GATE_INDEX_END = 899,
          info_SAGA_LEVEL_2_INTRO_INDEX_START = 900, SAGA_LEVEL_2_INTRO_GOAL_HINT = 901,
          SAGA_LEVEL_2_INTRO_SELECT_HAT_HINT = 902, SAGA_LEVEL_2_INTRO_PLAY_HINT = 903,
          info_SAGA_LEVEL_2_INTRO_INDEX_END = 999, info_FREE_CHARGE_INDEX_START = 1000,
          FREE_CHARGE_SAGA_STAMINA_HINT = 1001, FREE_CHARGE_HAT_HINT = 1002,
          FREE_CONTINUE_HINT = 1003, FREE_CHARGE_STAMINA_TOURNAMENT_HINT = 1004,
          FREE_CHARGE_QUARTERS_HINT = 1005, info_FREE_CHARGE_INDEX_END = 1099,
          info_MAIN_MENU_HINTS_INDEX_START = 1100, MAIN_MENU_FREE_CHEST_HINT = 1101,
          MAIN_MENU_FREE_CHEST_TIMER_HINT = 1102, MAIN_MENU_SAGA_HINT = 1103,
          info_MAIN_MENU_HINTS_INDEX_END = 1199, info_RESULTS_MENU_HINTS_INDEX_START = 1200,
          SAGA_RESULTS_WIN_MENU_LEVEL1_SCORE_CHEST_HINT = 1201,
          SAGA_RESULTS_WIN_MENU_LEVEL1_NEXT_BTN_HINT = 1202,
          SAGA_RESULTS_WIN_MENU_LEVEL2_NEXT_BTN_HINT = 1203,
          info_RESULTS_MENU_HINTS_INDEX_END = 1249, info_CLASSIC_INTRO_HINTS_INDEX_START = 1250,
          CLASSIC_INTRO_MENU_PLAY_HINT = 1251, info_CLASSIC_INTRO_HINTS_INDEX_END = 1299,
          info_SPECIAL_POWERUPS_HINTS_INDEX_START = 1300, SPECIAL_POWERUPS_VOLTRIK_CAN_HINT = 1301,
          info_SPECIAL_POWERUPS_HINTS_INDEX_END = 1400,
          info_QUILLO_GAMEPLAY_HINT_INDEX_START = 1401, QUILLO_GAMEPLAY_BRUTO_HINT = 1402,
          QUILLO_GAMEPLAY_JOMO_HINT = 1403, QUILLO_GAMEPLAY_GORVIK_HINT = 1404,
          QUILLO_GAMEPLAY_KRILLO_HINT = 1405, QUILLO_GAMEPLAY_GLIMRA_HINT = 1406,
          QUILLO_GAMEPLAY_NIVRA_HINT = 1407, QUILLO_GAMEPLAY_LUNETTA_HINT = 1408,
          QUILLO_GAMEPLAY_IVORA_HINT = 1409, QUILLO_GAMEPLAY_HUBBO_HINT = 1410,
          QUILLO_GAMEPLAY_SKARN_HINT = 1411, QUILLO_GAMEPLAY_SUCRA_HINT = 1412,
          QUILLO_GAMEPLAY_FANYA_HINT = 1413, QUILLO_GAMEPLAY_RENZI_HINT = 1414,
          QUILLO_GAMEPLAY_TRESSA_HINT = 1415, QUILLO_GAMEPLAY_MIRROR_NOMZO_HINT = 1416,
          QUILLO_GAMEPLAY_BUNNY_HINT = 1417, QUILLO_GAMEPLAY_CAT_HINT = 1418,
          QUILLO_GAMEPLAY_QUIZZET_HINT = 1419, QUILLO_GAMEPLAY_LIREL_HINT = 1420,
          QUILLO_GAMEPLAY_YELVI_HINT = 1421, QUILLO_GAMEPLAY_TALU_HINT = 1422,
          QUILLO_GAMEPLAY_KRAG_HINT = 1423, QUILLO_GAMEPLAY_MORLO_HINT = 1424,
          QUILLO_GAMEPLAY_ORLENA_HINT = 1425, QUILLO_GAMEPLAY_WIYANA_HINT = 1426,
          QUILLO_GAMEPLAY_BERRIT_HINT = 1427, QUILLO_GAMEPLAY_MIRRU_HINT = 1428,
          QUILLO_GAMEPLAY_SELKA_HINT = 1429, info_QUILLO_GAMEPLAY_HINT_INDEX_END = 1499);

// In the progress record the count is how often the tutorial was shown; in the
// player settings it is how often it may be shown.
struct TutorialEntity {
    ETutorialType m_eType = ETutorialType::NONE;
    int m_nCount = 0;

    // The saga level's tutorial while it is still due; NONE otherwise.
    static ETutorialType SagaLevelTutorialType(int nWorldIndex, int nLevelIndex);
    // The tutorial of a currency's local item settings.
    static ETutorialType GetEntityInventoryTutorialType(int eCurrencyId);
    // The chest reward explanation of a currency; "" for ids outside 1..8.
    static std::string GetTutorialDesc(int eCurrencyId);
};
KILN_RECORD(TutorialEntity, m_eType, m_nCount)

// The one-time survey: completing one of the trigger levels of the saga for
// the first time makes the popup due; opening the survey gives the reward.
struct SurveyTrigger {
    // Saga world index and level index in the world.
    int m_nChapterIdTrigger = 0;
    int m_nLevelIdTrigger = 0;
};
KILN_RECORD(SurveyTrigger, m_nChapterIdTrigger, m_nLevelIdTrigger)

struct SurveyEntity {
    ECurrencyID m_eReceivedItemType = ECurrencyID::NONE;
    int m_nReceivedItemAmount = 0;
    std::vector<SurveyTrigger> m_arrTriggers;

    // A saga level completed for the first time: when the economy's survey
    // names it, the survey popup becomes due (saved on the next frame).
    static void OnSagaLevelFirstCompleted(int nWorldIndex, int nLevelIndex);
};
KILN_RECORD(SurveyEntity, m_eReceivedItemType, m_nReceivedItemAmount, m_arrTriggers)

}  // namespace nomzo
