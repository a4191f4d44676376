/*
 * Turns the state of the current saga level into sprites, texts and animator triggers for a goal
 * widget and two kinds of score chest display. World and level numbers come from the shared round
 * record, while icons come from registry tables and are loaded by name. Control comes back the
 * other way: when an animation ends, the widget raises SAGA_WIN_MENU_STATE with a number telling
 * listeners which step is over. Handles to the canvas and animator must be found first, in
 * OnCreated or in pre-initialisation, because activation already uses the animator.
 */
#include "game/screens/round/score_chest_widgets.h"

#include "game/core/audio/specific_audio_manager.h"
#include "game/core/base/logic_event_manager.h"
#include "game/core/data/editor_data.h"
#include "game/core/data/global_data_manager.h"
#include "game/core/texts/global_texts_manager.h"
#include "game/menus/layout_helpers.h"
#include "game/menus/menu_manager.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/progression/saga_world_list.h"
#include "game/round/logics.h"
#include "game/round_model/model/round_access.h"
#include "game/round_model/model/saga_levels.h"
#include "kiln/data/asset.h"
#include "kiln/services/log.h"

namespace nomzo {

// The canvas and animator are not registered here, since OnCreated finds them on the widget's own
// object.
KILN_REGISTER_COMPONENT(InfoGoalUI, kiln::Component) {
    KILN_FIELD(m_pImgWorldGoalItem_Gray);
    KILN_FIELD(m_pImgWorldGoalItem_Colored);
    KILN_FIELD(m_pImgGoal);
    KILN_FIELD(m_pTxtGoal);
    KILN_FIELD(m_pTxtGoalPercent);
    KILN_FIELD(m_bFakeGoal);
    KILN_METHOD(OnAnimEnded);
}
KILN_REGISTER_COMPONENT(ScoreChestsBar, kiln::Component) {
    KILN_FIELD(m_arrObjChest);
    KILN_FIELD(m_arrTxtScore);
    KILN_FIELD(m_arrTxtTap);
    KILN_METHOD(OnFillAnimEnded);
    KILN_METHOD(OnReleaseAnimEnded);
    KILN_METHOD(OnPressAnimEnded);
}
KILN_REGISTER_COMPONENT(PanelScoreChest, kiln::Component) {
    KILN_FIELD(m_pImgChest);
    KILN_FIELD(m_pImgChestOutline);
}
KILN_REGISTER_COMPONENT(ScoreChestWidget, kiln::Component) {
    KILN_FIELD(m_arrParent);
    KILN_FIELD(m_arrSpriteChest);
    KILN_FIELD(m_arrSpriteChestOutline);
    KILN_METHOD(OnFillAnimEnded);
    KILN_METHOD(OnReleaseAnimEnded);
    KILN_METHOD(OnPressAnimEnded);
}

namespace {

// Takes a pointer to member, so one helper serves each registry list. Null stands for a registry
// or table that is not there, and the lookups below answer it with null.
template <typename Row>
const std::vector<Row>* Rows(kiln::AssetRef<EditorData> GlobalDataManager::*list) {
    GlobalDataManager* registry = GlobalDataManager::Instance();
    EditorData* table = registry ? (registry->*list).get() : nullptr;
    return table ? table->As<std::vector<Row>>() : nullptr;
}

void RaiseWinState(int next) {
    EventData data;
    data.valueInt = next;
    LogicEventManager::TriggerEvent(ELogicEventType::SAGA_WIN_MENU_STATE, data);
}

void RestartAnimator(kiln::Animator* animator) {
    if (animator == nullptr) return;
    animator->SetEnabled(false);
    animator->SetEnabled(true);
}

// Goals met by not doing something. ChooseLook gives them no "progress / target" text and shows
// them as failed when the target is not reached.
bool IsAvoidGoal(EGameGoalType t) {
    return t == EGameGoalType::GAME_OBJECTIVE_DON_T_LOSE_ANY_LIVES ||
           t == EGameGoalType::GAME_OBJECTIVE_DON_T_EAT_GHOSTS ||
           t == EGameGoalType::GAME_OBJECTIVE_DON_T_EAT_GHOST_IDS;
}

}  // namespace

std::shared_ptr<kiln::Sprite> FindSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    return kiln::AssetDatabase::Main().Find<kiln::Sprite>(name);
}

// Switching off also puts the order back to 0, so an order set elsewhere does not survive a call.
void DrawCanvasOnTop(kiln::Canvas* canvas, bool onTop) {
    if (canvas == nullptr) return;
    canvas->overrideSorting = onTop;
    canvas->sortingOrder = onTop ? 10 : 0;
}

// --- Registry rows --------------------------------------------------------------

int GoalSpriteAssoc::SpriteIndex(const GameObjective& objective) {
    // Ghosts 0 to 3 are their own index. Any other value, such as -1 or 4, falls back to the first
    // sprite.
    const int ghost = static_cast<int>(objective.m_eGhostID);
    return ghost >= 0 && ghost <= 3 ? ghost : 0;
}

// The first row of the objective's type decides, and later rows of that type are not looked at
// even when it has no sprites. For ghost 2 and a row with one sprite, index 2 is out of range, so
// the error is logged and sprite 0 is used.
std::shared_ptr<kiln::Sprite> GoalSpriteAssoc::GetSprite(const GameObjective& objective) {
    const auto* rows = Rows<GoalSpriteAssoc>(&GlobalDataManager::goalSpriteMenuAssocList);
    if (rows == nullptr) return nullptr;
    for (const GoalSpriteAssoc& row : *rows) {
        if (row.m_eType != objective.m_eType) continue;
        int index = SpriteIndex(objective);
        // An empty row passes through here too, as 0 >= 0: it is logged and then ends in null at
        // the check below.
        if (index >= static_cast<int>(row.m_arrSprite.size())) {
            kiln::Log::Error("sprite id:{} error!!! - {} - {}", index,
                             kiln::EnumName(objective.m_eType),
                             kiln::EnumName(objective.m_eGhostID));
            index = 0;
        }
        if (row.m_arrSprite.empty()) return nullptr;
        return FindSprite(row.m_arrSprite[static_cast<std::size_t>(index)]);
    }
    return nullptr;
}

// The result points into the registry's own table, so callers must not free it or keep it beyond
// the table's life.
const DifficultyUITypeInfoAssoc* DifficultyUITypeInfoAssoc::Find(EDifficultyUIType eType) {
    const auto* rows =
        Rows<DifficultyUITypeInfoAssoc>(&GlobalDataManager::difficultyColorAssocList);
    if (rows == nullptr) return nullptr;
    for (const DifficultyUITypeInfoAssoc& row : *rows) {
        if (row.m_eDifficultyUIType == eType) return &row;
    }
    return nullptr;
}

const GameplayVariationIconFromSagaMapAssoc* GameplayVariationIconFromSagaMapAssoc::Find(
    ETutorialType eType) {
    const auto* rows = Rows<GameplayVariationIconFromSagaMapAssoc>(
        &GlobalDataManager::GameplayVariationIconsFromSagaMapAssocList);
    if (rows == nullptr) return nullptr;
    for (const GameplayVariationIconFromSagaMapAssoc& row : *rows) {
        if (row.m_eType == eType) return &row;
    }
    return nullptr;
}

// --- Goal widget ----------------------------------------------------------------

void InfoGoalUI::OnCreated() {
    ZkBehaviour::OnCreated();
    m_pCanvas = gameObject().GetComponent<kiln::Canvas>();
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
}

void InfoGoalUI::OnActivated() {
    ZkBehaviour::OnActivated();
    RefreshUI();
}

// Works from its arguments alone, and the order of the branches sets the priority. With c = 1 and
// j true, a goal of 10 / 10 shows its own text, the progress and Completed_Animated. The same goal
// with j false shows GOAL_COMPLETED, no progress and Completed_Idle, unless the level 2 hint is
// active, which keeps the goal's own text. With c = 2 the animation is not played again, even if j
// is true.
InfoGoalUI::Look InfoGoalUI::ChooseLook(bool fake, unsigned c, bool j, bool levelTwoHintActive,
                                        EGameGoalType type, int progress, int target,
                                        EMenuScreenType screen) {
    Look look;
    look.infoText = fake || (j && c <= 1) || (!j && c == 0) || (!j && c == 1 && levelTwoHintActive);
    look.progressText = !fake && !IsAvoidGoal(type) && (c == 0 || (c == 1 && j));
    // Matters only while c is 0 and the goal is not fake, because the earlier branches catch the
    // rest. The intro screen is also tested before it, so there the goal starts neutral even when
    // the target is already met.
    const bool reached = progress >= target;
    if (fake) {
        look.trigger = "Completed_Idle_Pause";
    } else if (c == 1 && j) {
        look.trigger = "Completed_Animated";
    } else if (c >= 1) {
        look.trigger = "Completed_Idle";
    } else if (screen == EMenuScreenType::MENU_SCREEN_SAGA_MAZE_INTRO) {
        look.trigger = "Neutral_Animated";
    } else if (reached) {
        look.trigger = "Completed_Idle_Pause";
    } else if (IsAvoidGoal(type) || screen == EMenuScreenType::MENU_SCREEN_SAGA_MAZE_WIN_RESULTS) {
        look.trigger = "Failed_Idle";
    } else {
        look.trigger = "Neutral_Idle";
    }
    return look;
}

void InfoGoalUI::RefreshUI() {
    DrawOnTop(false);
    // Arms the completion sound again, which Tick plays at most once per refresh.
    m_bGoalCompletedPlayed = false;
    RoundStaticRMSData& r = round_access::RoundRecord();
    // A fake goal takes its data from level 0 of world 0, whatever level is being played.
    const int world = m_bFakeGoal ? 0 : r.nWorldID;
    const int level = m_bFakeGoal ? 0 : r.nGameID;
    // This and the returns below leave the widget with the sprites, texts and trigger it had
    // before.
    if (world < 0 || level < 0) return;
    const WorldListData* worlds = WorldListData::Current();
    const SagaMazeEntity* entity = worlds ? worlds->GetLevel(world, level) : nullptr;
    if (entity == nullptr) return;
    m_pCurrentSagaMazeRef = entity;
    // The grey and the coloured image get the same sprite. The worlds pointer cannot be null here,
    // since an entity was found through it.
    if (const WorldEntity* w = worlds->GetWorld(world)) {
        const auto item = FindSprite(w->m_pImgItemForLevelBtn);
        if (kiln::Image* img = m_pImgWorldGoalItem_Gray.Get()) img->SetSprite(item);
        if (kiln::Image* img = m_pImgWorldGoalItem_Colored.Get()) img->SetSprite(item);
    }
    std::optional<GameObjective> objective = GetSagaLevelObjective(world, level);
    if (!objective) return;
    const unsigned c = SagaManager::Instance().GetNoSagaMazeObjectiveCompleted(world, level);
    const bool j = r.m_bGoalJustCompleted;
    const int progress = objective->GetProgress();
    // Without a menu manager the screen counts as MENU_SCREEN_NONE, which matches neither the
    // intro nor the results branch of ChooseLook.
    MenuManager* menus = ContextOf(*this).menus;
    const Look look =
        ChooseLook(m_bFakeGoal, c, j,
                   PlayerProgressManager::IsTutorialEntityActive(
                       ETutorialType::SAGA_MAP_LEVEL_2_OPEN_HINT, false),
                   objective->m_eType, progress, objective->m_nTarget,
                   menus ? menus->GetCurrentScreenType() : EMenuScreenType::MENU_SCREEN_NONE);
    if (kiln::Image* img = m_pImgGoal.Get()) img->SetSprite(GoalSpriteAssoc::GetSprite(*objective));
    if (kiln::Text* text = m_pTxtGoal.Get()) {
        text->SetText(look.infoText ? objective->GetInfoText()
                                    : GlobalTextsManager::TXT().GetString("GOAL_COMPLETED"));
    }
    // An empty string is written when there is no progress to show, so a number from an earlier
    // refresh does not stay.
    if (kiln::Text* text = m_pTxtGoalPercent.Get()) {
        text->SetText(look.progressText
                          ? std::to_string(progress) + " / " + std::to_string(objective->m_nTarget)
                          : std::string());
    }
    // Recorded even without an animator, so LastTrigger still tells what was chosen.
    lastTrigger_ = look.trigger;
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger(look.trigger);
    // The record is held by reference, so this uses up the flag for everyone. The next refresh
    // with c = 1 then gives Completed_Idle instead of playing the completion again. Other triggers
    // leave the flag set.
    if (look.trigger == "Completed_Animated") r.m_bGoalJustCompleted = false;
}

// Polls the running clip by name, since the trigger set in RefreshUI need not have changed the
// state yet. The sound comes once normalizedTime reaches 0.5, and the flag then stops the polling
// until the next refresh. Renaming the clip would silence it.
void InfoGoalUI::Tick() {
    if (m_bGoalCompletedPlayed) return;
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    const auto clips = animator->GetCurrentAnimatorClipInfo(0);
    if (clips.empty() || !clips.front().clip) return;
    if (clips.front().clip->name() != "InfoGoal_Completed_Animated") return;
    if (animator->GetCurrentAnimatorStateInfo(0).normalizedTime < 0.5f) return;
    m_bGoalCompletedPlayed = true;
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull()) {
        audio->OnGoalCompleted();
    }
}

void InfoGoalUI::EndCurrentAnimation() {
    UIUtils::AnimatorEndCurrentAnimation(m_pAnimator.Get(), &gameObject(), false);
}

void InfoGoalUI::OnAnimEnded() {
    RaiseWinState(2);
}

// --- Score chest bar ------------------------------------------------------------

void ScoreChestsBar::OnCreated() {
    // The chest list sets the number of records, and texts are paired with it by index. With three
    // chests and two score texts the third record has an empty text handle, which OnActivated
    // skips. Surplus texts are ignored.
    m_pCanvas = gameObject().GetComponent<kiln::Canvas>();
    m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    m_arrScoreChestsInfo.clear();
    for (std::size_t i = 0; i < m_arrObjChest.size(); ++i) {
        ScoreChestInfo info;
        info.m_pObjChest = m_arrObjChest[i];
        if (i < m_arrTxtScore.size()) info.m_pTxtScore = m_arrTxtScore[i];
        if (i < m_arrTxtTap.size()) info.m_pTxtTap = m_arrTxtTap[i];
        m_arrScoreChestsInfo.push_back(info);
    }
}

void ScoreChestsBar::OnActivated() {
    RestartAnimator(m_pAnimator.Get());
    // Drops a skip request left from before, so it cannot cut short the animation just restarted.
    m_bEndCurrentAnimation = false;
    const RoundStaticRMSData& r = round_access::RoundRecord();
    const auto scores = SagaManager::Instance().GetScoresForScoreChests(r.nWorldID, r.nGameID);
    if (!scores) return;
    // Stops at the shorter of the two lists, so a chest without a score keeps the text it had.
    for (std::size_t i = 0; i < m_arrScoreChestsInfo.size() && i < scores->size(); ++i) {
        if (kiln::Text* text = m_arrScoreChestsInfo[i].m_pTxtScore.Get()) {
            text->SetText(std::to_string((*scores)[i]));
        }
    }
}

// Carries out the request made by SetEndCurrentAnimation. With the counter at 2 it drops to 1 and
// this tick only waits. With 1 or less the jump happens in the same tick, and the request is
// cleared so that it happens once.
void ScoreChestsBar::Tick() {
    if (!m_bEndCurrentAnimation) return;
    const int before = m_nNoFramesToWait;
    if (m_nNoFramesToWait > 0) --m_nNoFramesToWait;
    if (before >= NO_FRAMES_TO_WAIT) return;
    // Jumping invokes the skipped events: the fill's end event moves the win
    // screen on as if the fill had played out.
    UIUtils::AnimatorEndCurrentAnimation(m_pAnimator.Get(), &gameObject(), true);
    m_bEndCurrentAnimation = false;
}

void ScoreChestsBar::SetAnimatorTrigger(std::string_view name) {
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger(name);
}

void ScoreChestsBar::OnFillAnimEnded() {
    RaiseWinState(4);
}
void ScoreChestsBar::OnReleaseAnimEnded() {
    RaiseWinState(7);
}

// --- Score chest widget ---------------------------------------------------------

void PanelScoreChest::Init(const std::string& chest, const std::string& outline) {
    if (kiln::Image* img = m_pImgChest.Get()) img->SetSprite(FindSprite(chest));
    if (kiln::Image* img = m_pImgChestOutline.Get()) img->SetSprite(FindSprite(outline));
}

// Panels are built once: when the list already holds any, later calls leave here. If no panel
// could be made, the next call tries again, which is why the properties are cleared before they
// are filled. The animator is looked up first because the restart at the end needs it.
void ScoreChestWidget::PreInitAllPrefabInstances() {
    ZkBehaviour::PreInitAllPrefabInstances();
    if (!m_pCanvas) m_pCanvas = gameObject().GetComponent<kiln::Canvas>();
    if (!m_pAnimator) m_pAnimator = gameObject().GetComponent<kiln::Animator>();
    if (!m_arrScoreChests.empty()) return;
    m_arrScoreChestsProperties.clear();
    for (std::size_t i = 0; i < m_arrParent.size(); ++i) {
        ScoreChestProperties p;
        p.m_pParent = m_arrParent[i];
        if (i < m_arrSpriteChest.size()) p.m_pSpriteChest = m_arrSpriteChest[i];
        if (i < m_arrSpriteChestOutline.size())
            p.m_pSpriteChestOutline = m_arrSpriteChestOutline[i];
        m_arrScoreChestsProperties.push_back(p);
    }
    bool added = false;
    for (const ScoreChestProperties& p : m_arrScoreChestsProperties) {
        kiln::Handle<PanelScoreChest> panel;
        // A parent that gives no panel is skipped, so m_arrScoreChests can be shorter than the
        // properties and an index in one need not match the other.
        if (!PreInitPrefabInstanceGetComponent(p.m_pParent.Get(), panel)) continue;
        panel->Init(p.m_pSpriteChest, p.m_pSpriteChestOutline);
        m_arrScoreChests.push_back(panel);
        added = true;
    }
    // The panels are new objects under the animated tree: the animator binds
    // its curves again.
    if (added) RestartAnimator(m_pAnimator.Get());
}

void ScoreChestWidget::OnActivated() {
    ZkBehaviour::OnActivated();
    RestartAnimator(m_pAnimator.Get());
}

void ScoreChestWidget::SetAnimatorTrigger(std::string_view name) {
    if (kiln::Animator* animator = m_pAnimator.Get()) animator->SetTrigger(name);
}

void ScoreChestWidget::SetEndCurrentAnimation() {
    kiln::Animator* animator = m_pAnimator.Get();
    if (animator == nullptr) return;
    const kiln::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    animator->Play(info.shortNameHash, 0, 0.8f * info.length);
}

// Raises the same numbers as ScoreChestsBar, 4 for the fill and 7 for the release, so listeners
// need not know which of the two widgets is in use.
void ScoreChestWidget::OnFillAnimEnded() {
    RaiseWinState(4);
}
void ScoreChestWidget::OnReleaseAnimEnded() {
    RaiseWinState(7);
}

}  // namespace nomzo
