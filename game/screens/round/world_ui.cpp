// One world panel of the saga map: its level entries, gate and epic chest,
// their placement in content coordinates, their states and their taps.
#include "game/core/audio/specific_audio_manager.h"
#include "game/menus/menu_manager.h"
#include "game/online/statistics.h"
#include "game/progression/player_progress_manager.h"
#include "game/progression/saga_manager.h"
#include "game/round/logics_manager.h"
#include "game/round_model/model/round_access.h"
#include "game/screens/round/saga_map_elements.h"
#include "game/screens/round/saga_menu.h"

namespace nomzo {

namespace {}  // namespace

// Map coordinates are anchored positions: the panels and their elements are
// anchored at the bottom of their parent, so y counts up from there.
float SagaContentY(const kiln::GameObject& object) {
    // A RectTransform is read through its anchored position, and an object with a plain transform
    // falls back to its local y. SetSagaContentY makes the same choice, so a value read here can
    // be written back there without moving the object.
    if (const auto* rect = dynamic_cast<const kiln::RectTransform*>(&object.transform())) {
        return rect->anchoredPosition().y;
    }
    return object.transform().localPosition().y;
}

void SetSagaContentY(kiln::GameObject& object, float y) {
    // Only y is replaced. The anchored x, or the local x and z of a plain transform, are read back
    // and written unchanged.
    if (auto* rect = dynamic_cast<kiln::RectTransform*>(&object.transform())) {
        rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        return;
    }
    const kiln::Vec3 p = object.transform().localPosition();
    object.transform().SetLocalPosition({p.x, y, p.z});
}

namespace {

float LocalY(const kiln::GameObject& object) {
    return SagaContentY(object);
}

// The element component of a holder's nested template, or null.
template <typename T>
T* NestedElement(PrefabInstance* holder) {
    // A null holder is accepted and gives null, so callers can pass the result of a failed lookup
    // straight in and test only the final pointer.
    kiln::GameObject* object = holder ? holder->GetObject(false) : nullptr;
    return object ? object->GetComponentInChildren<T>(true) : nullptr;
}

}  // namespace

// Finds the chest inside its nested template, notes its y and hooks up its button. The handle is
// cleared first, so a panel without a chest ends with a null handle, which the refresh, update and
// tap code tests before use.
void World_UI::InitEpicChest() {
    m_pSagaMapEpicChest = {};
    PrefabInstance* holder = m_pEpicChestPrefab.Get();
    SagaMapEpicChest* chest = NestedElement<SagaMapEpicChest>(holder);
    if (chest == nullptr) return;
    m_pSagaMapEpicChest = kiln::Handle<SagaMapEpicChest>(chest);
    // The position comes from the holder, not from the chest component inside it. It is still
    // local to the panel here; SetWorldYAndGetWorldHeight turns it into a content coordinate.
    m_fEpicChestY = LocalY(holder->gameObject());
    chest->m_pCanvas =
        kiln::Handle<kiln::Canvas>(holder->gameObject().GetComponent<kiln::Canvas>());
    // The listener captures a handle and tests it at click time. A raw this pointer would dangle
    // if the button's listener outlived the panel.
    kiln::Handle<World_UI> self(this);
    if (ButtonRelease* button = chest->pButton.Get()) {
        button->m_pOnClick.AddListener([self] {
            if (World_UI* w = self.Get()) w->OnEpicChestClicked();
        });
    }
}

// Works like InitEpicChest: the handle stays null when the template has no gate, and m_fGateY is
// panel-local until SetWorldYAndGetWorldHeight converts it.
void World_UI::InitGate() {
    m_pSagaMapGate = {};
    SagaMapGate* gate = NestedElement<SagaMapGate>(m_pGatePrefab.Get());
    if (gate == nullptr) return;
    m_pSagaMapGate = kiln::Handle<SagaMapGate>(gate);
    m_fGateY = LocalY(m_pGatePrefab->gameObject());
    kiln::Handle<World_UI> self(this);
    if (ButtonRelease* button = gate->pButton.Get()) {
        button->m_pOnClick.AddListener([self] {
            if (World_UI* w = self.Get()) w->OnGateClicked();
        });
    }
}

// Builds one SagaLevel from the children of the level's object and appends it. An id out of range
// or a null object appends nothing, so a position in m_arrSagaLevels can differ from the level id:
// if levels 0, 1 and 2 are added in turn and the object of 1 is null, level 2 sits at position 1.
void World_UI::InitSagaLevel(int nLevelId, int nLevelIdToDisplay) {
    if (nLevelId < 0 || nLevelId >= static_cast<int>(m_arrLevels.size())) return;
    kiln::GameObject* object = m_arrLevels[static_cast<std::size_t>(nLevelId)].Get();
    if (object == nullptr) return;
    SagaLevel entry;
    entry.m_nIdx = nLevelId;
    entry.m_nIdxToDisplay = nLevelIdToDisplay;
    entry.m_pColor = GetLevelColor(nLevelId);
    entry.m_fY = LocalY(*object);
    for (int i = 0; i < object->childCount(); ++i) {
        kiln::GameObject* child = object->GetChild(i);
        // Children are recognised by exact name, and a child with another name is passed over.
        // Renaming one of these objects in the template therefore drops that part from the entry.
        if (child->name() == "TutorialHighlight") {
            entry.m_pImgTutorialHighLight =
                kiln::Handle<kiln::Image>(child->GetComponent<kiln::Image>());
            if (entry.m_pImgTutorialHighLight) {
                entry.m_pCanvas = kiln::Handle<kiln::Canvas>(object->GetComponent<kiln::Canvas>());
                entry.DrawOnTop(false);
            }
        } else if (child->name() == "Road") {
            // A Road child without a PrefabInstance gives NestedElement a null holder and is
            // skipped. RefreshLevel treats an entry with no roads as a case of its own.
            if (SagaMapRoad* road =
                    NestedElement<SagaMapRoad>(child->GetComponent<PrefabInstance>())) {
                entry.m_arrRoads.emplace_back(road);
            }
        } else if (child->name() == "Button") {
            auto* holder = child->GetComponent<PrefabInstance>();
            if (SagaMapLevel* button = NestedElement<SagaMapLevel>(holder)) {
                // The button is a child of the level object, so its offset is added to the level's
                // own y. A level at 300 with its button at 40 gives an entry y of 340.
                entry.m_fY += LocalY(*child);
                entry.m_pSagaMapLevel = kiln::Handle<SagaMapLevel>(button);
            }
        }
    }
    if (SagaMapLevel* level = entry.m_pSagaMapLevel.Get(); level && level->m_pButton) {
        // Taken before the push_back below, so it is the position this entry is about to get. The
        // listener keeps that number and not a pointer to the entry, because a growing vector may
        // move its elements.
        const int index = static_cast<int>(m_arrSagaLevels.size());
        kiln::Handle<World_UI> self(this);
        level->m_pButton->m_pOnClick.AddListener([self, index] {
            if (World_UI* w = self.Get()) w->OnLevelButtonClicked(index);
        });
        // This is the starting state, taken from saga progress alone. RefreshLevel sets it again
        // with the map's animation state taken into account.
        level->m_pButton->SetInteractable(SagaManager::Instance().IsMazeUnlocked(m_nIdx, nLevelId)
                                              ? ButtonRelease::EState::ENABLED
                                              : ButtonRelease::EState::DISABLED);
    }
    m_arrSagaLevels.push_back(std::move(entry));
}

// Places the panel at fY, converts the stored element positions from panel-local to content
// coordinates, and returns the scaled height. The results overwrite the local values, so this
// belongs once after the Init methods: with a scale of 1.5 and fY of 1000, a local 200 becomes
// 1300, and a second pass would start from 1300.
float World_UI::SetWorldYAndGetWorldHeight(float fY, float fScaleFactor) {
    m_fY = fY;
    SetSagaContentY(gameObject(), fY);
    if (m_pSagaMapEpicChest) m_fEpicChestY = m_fEpicChestY * fScaleFactor + fY;
    if (m_pSagaMapGate) m_fGateY = m_fGateY * fScaleFactor + fY;
    for (SagaLevel& level : m_arrSagaLevels) level.m_fY = level.m_fY * fScaleFactor + fY;
    // The height is that of the panel's image. A panel without an image reports zero.
    return m_Image ? m_Image->rect().height * fScaleFactor : 0.0f;
}

// Blends from the first colour to the last by level id over level count. With 10 levels, level 0
// has exactly the first colour and level 9 is nine tenths of the way to the last. Alpha is zero in
// each case, and an empty list returns the first colour before the division by the count.
kiln::Color World_UI::GetLevelColor(int nLevelId) const {
    const kiln::Color first = m_pColorForFirstLevel;
    const kiln::Color last = m_pColorForLastLevel;
    const int c = static_cast<int>(m_arrLevels.size());
    if (c == 0) return {first.r, first.g, first.b, 0.0f};
    const float t = static_cast<float>(nLevelId) / static_cast<float>(c);
    return {first.r + t * (last.r - first.r), first.g + t * (last.g - first.g),
            first.b + t * (last.b - first.b), 0.0f};
}

// Looks the object up by identity in m_arrLevels. An object that is not in the list gets the
// colour of level 0.
kiln::Color World_UI::GetLevelColor(const kiln::GameObject* level) const {
    for (std::size_t i = 0; i < m_arrLevels.size(); ++i) {
        if (m_arrLevels[i].Get() == level) return GetLevelColor(static_cast<int>(i));
    }
    return GetLevelColor(0);
}

// --- refresh ---------------------------------------------------------------------

void World_UI::RefreshUI(SagaMenu& map) {
    // Each of these refreshes disables its button unless the map's animation state is ALL_DONE, so
    // after a refresh made during the animations, taps come back only with another one made in
    // that state.
    RefreshGate(map);
    RefreshEpicChest(map);
    for (SagaLevel& entry : m_arrSagaLevels) RefreshLevel(map, entry);
}

// Shows the gate as saga progress has it, except while the map still has to play the unlocking of
// this very gate. Progress already counts the world as unlocked by then, so the old look has to be
// forced until its turn comes.
void World_UI::RefreshGate(SagaMenu& map) {
    SagaMapGate* gate = m_pSagaMapGate.Get();
    if (gate == nullptr) return;
    using M = ESagaMenuAnimState;
    // The animation states are compared as numbers here and in the other refreshes, which relies
    // on the enum listing them in the order they play.
    const int state = static_cast<int>(map.m_eSagaMenuAnimState);
    ESagaWorldGateState s = SagaManager::Instance().IsWorldUnlocked(m_nIdx)
                                ? ESagaWorldGateState::unlocked_IDLE
                                : ESagaWorldGateState::locked_IDLE;
    bool old = false;
    if (map.m_bIsNewGateUnlocked &&
        m_nIdx == map.m_pSagaLastClickedLevelNewState.m_nLastUnlockedWordIdx &&
        state <= static_cast<int>(M::SHOW__GATE_UNLOCK)) {
        // Before its step the new gate is drawn locked with the old flag set, at the step it plays
        // the transition, and after the step this branch is not entered and the state from
        // IsWorldUnlocked stands.
        const bool at = state == static_cast<int>(M::SHOW__GATE_UNLOCK);
        s = at ? ESagaWorldGateState::locked_TO_unlocked : ESagaWorldGateState::locked_IDLE;
        old = !at;
    }
    gate->SetState(s, m_nIdx, old);
    if (ButtonRelease* b = gate->pButton.Get()) {
        b->SetInteractable(map.m_eSagaMenuAnimState == M::ALL_DONE
                               ? ButtonRelease::EState::ENABLED
                               : ButtonRelease::EState::DISABLED);
    }
}

// Follows the same three phases as RefreshGate: held locked before its step, in transition at the
// step, real state afterwards.
void World_UI::RefreshEpicChest(SagaMenu& map) {
    SagaMapEpicChest* chest = m_pSagaMapEpicChest.Get();
    if (chest == nullptr) return;
    using M = ESagaMenuAnimState;
    const int state = static_cast<int>(map.m_eSagaMenuAnimState);
    EEpicChestState s = PlayerProgressManager::GetEpicChestState(m_nIdx);
    bool old = false;
    // The chest is matched against the world of the old record, the one of the last clicked level.
    // The gate is matched against the last unlocked world of the new record.
    if (map.m_bIsNewEpicChestUnlocked &&
        m_nIdx == map.m_pSagaLastClickedLevelOldState.m_nWorldIdx &&
        state <= static_cast<int>(M::SHOW__EPIC_CHEST_UNLOCK)) {
        const bool at = state == static_cast<int>(M::SHOW__EPIC_CHEST_UNLOCK);
        s = at ? EEpicChestState::LOCKED_TO_UNLOCKED : EEpicChestState::LOCKED;
        old = !at;
    }
    chest->SetState(s, m_nIdx, old);
    chest->DrawOnTop(false);
    if (ButtonRelease* b = chest->pButton.Get()) {
        b->SetInteractable(map.m_eSagaMenuAnimState == M::ALL_DONE
                               ? ButtonRelease::EState::ENABLED
                               : ButtonRelease::EState::DISABLED);
    }
}

// Collects what is known about one level into SagaLevelStateInputs and lets ChooseSagaLevelState
// pick the button's look. The roads are decided here, since they depend only on whether the level
// is open and whether it has just been opened.
void World_UI::RefreshLevel(SagaMenu& map, SagaLevel& entry) {
    using M = ESagaMenuAnimState;
    const int w = m_nIdx;
    const int l = entry.m_nIdx;
    const int state = static_cast<int>(map.m_eSagaMenuAnimState);
    const auto& oldRec = map.m_pSagaLastClickedLevelOldState;
    const auto& newRec = map.m_pSagaLastClickedLevelNewState;
    SagaLevelStateInputs in;
    in.open = map.IsLevelOpen(w, l);
    in.done = SagaManager::Instance().GetNoSagaMazeObjectiveCompleted(w, l) != 0;
    in.lastPlayed = oldRec.m_nWorldIdx == w && oldRec.m_nLevelIdx == l;
    // World and level are compared together, because level ids start again in each world.
    const bool isNewCurrent =
        newRec.m_nLastWordIdxWithLevelsUnlocked == w && newRec.m_nLastUnlockedLevelId == l;
    const bool isOldCurrent =
        oldRec.m_nLastWordIdxWithLevelsUnlocked == w && oldRec.m_nLastUnlockedLevelId == l;
    in.newlyOpened = map.m_bIsNewLevelUnlocked && isNewCurrent;
    // When a new level was unlocked, the old current level keeps its mark up to and including the
    // CURRENT_TO_COMPLETED step, and then the mark moves. If the old record ends at level 4 and
    // the new one at level 5, level 4 is current until that step has passed and level 5 after it.
    in.current = map.m_bIsNewLevelUnlocked &&
                         state <= static_cast<int>(M::SHOW__UNLOCK_LEVEL__CURRENT_TO_COMPLETED)
                     ? isOldCurrent
                     : isNewCurrent;
    in.goalFlag = map.m_bIsNewLevelGoalCompleted;
    in.levelFlag = map.m_bIsNewLevelUnlocked;
    in.state = state;
    const ESagaWorldLevelState s = ChooseSagaLevelState(in);
    for (auto& road : entry.m_arrRoads) {
        if (SagaMapRoad* r = road.Get()) {
            ESagaWorldRoadState rs =
                in.open ? ESagaWorldRoadState::unlocked_IDLE : ESagaWorldRoadState::locked_IDLE;
            // Only the roads of the newly opened level are held back. They stay locked before
            // SHOW__UNLOCK_ROAD, although in.open may already be true, and play their transition
            // at that step.
            if (in.newlyOpened && state <= static_cast<int>(M::SHOW__UNLOCK_ROAD)) {
                rs = state == static_cast<int>(M::SHOW__UNLOCK_ROAD)
                         ? ESagaWorldRoadState::locked_TO_unlocked
                         : ESagaWorldRoadState::locked_IDLE;
            }
            r->SetState(rs, entry.m_pColor);
        }
    }
    if (SagaMapLevel* level = entry.m_pSagaMapLevel.Get()) {
        level->SetState(s, entry.m_pColor, m_pUnLockedTextsToColor, w, l, entry.m_nIdxToDisplay);
        if (ButtonRelease* b = level->m_pButton.Get()) {
            b->SetInteractable(in.open && map.m_eSagaMenuAnimState == M::ALL_DONE
                                   ? ButtonRelease::EState::ENABLED
                                   : ButtonRelease::EState::DISABLED);
        }
    }
    entry.DrawOnTop(false);
    // With no road to animate, nothing in this entry could report the end of the road step, so the
    // map is moved on here. Without this the sequence could stay at SHOW__UNLOCK_ROAD.
    if (in.newlyOpened && entry.m_arrRoads.empty() &&
        state == static_cast<int>(M::SHOW__UNLOCK_ROAD)) {
        map.SetState(M::DONE__SHOW__UNLOCK_ROAD);
    }
}

// Passes the update on to each element that exists, and picks up a chest whose stored state has
// changed since the last refresh.
void World_UI::UpdateUI(SagaMenu& map) {
    if (SagaMapGate* gate = m_pSagaMapGate.Get()) gate->UpdateUI(map);
    if (SagaMapEpicChest* chest = m_pSagaMapEpicChest.Get()) {
        // Only a chest shown as UNLOCKED is switched to OPENED. One that is still playing
        // LOCKED_TO_UNLOCKED is left to finish.
        if (chest->eEpicChestCurrentState == EEpicChestState::UNLOCKED &&
            PlayerProgressManager::GetEpicChestState(m_nIdx) == EEpicChestState::OPENED) {
            chest->SetState(EEpicChestState::OPENED, m_nIdx, false);
        }
        chest->UpdateUI(map);
    }
    for (SagaLevel& entry : m_arrSagaLevels) {
        for (auto& road : entry.m_arrRoads) {
            if (SagaMapRoad* r = road.Get()) r->UpdateUI(map);
        }
        if (SagaMapLevel* level = entry.m_pSagaMapLevel.Get()) level->UpdateUI(map);
    }
}

// --- taps --------------------------------------------------------------------------

void World_UI::OnLevelButtonClicked(int sagaMazeIndex) {
    MenuManager* menus = ContextOf(*this).menus;
    if (menus == nullptr || menus->shouldStartGameplay()) return;
    if (sagaMazeIndex < 0 || sagaMazeIndex >= static_cast<int>(m_arrSagaLevels.size())) return;
    // The argument is a position in m_arrSagaLevels. Progress, records and the intro screen work
    // with the level id, so it is translated before any of them is called.
    const int level = m_arrSagaLevels[static_cast<std::size_t>(sagaMazeIndex)].m_nIdx;
    SagaManager& saga = SagaManager::Instance();
    // Recorded before the paths part, so the intro screen and the direct start both find this
    // level as the last clicked one.
    saga.SetSagaLastClickedLevelStateRMSData(m_nIdx, level);
    // The first level of the first world skips the intro screen and starts the game at once. Any
    // other level goes through the intro screen.
    if (m_nIdx != 0 || level != 0) {
        // The hint event is sent only while the first level is completed and the second is not. It
        // is sent for a tap on any level but the first, not just for the second.
        if (PlayerProgressManager::IsTutorialEntityActive(ETutorialType::SAGA_MAP_LEVEL_2_OPEN_HINT,
                                                          true) &&
            saga.IsMazeCompleted(0, 0) && !saga.IsMazeCompleted(0, 1)) {
            Statistics::OnEventTutorial(static_cast<int>(ETutorialType::SAGA_MAP_LEVEL_2_OPEN_HINT),
                                        false);
        }
        menus->GoToIntroScreen(m_nIdx, level, EMenuScreenType::MENU_SCREEN_SAGA);
        return;
    }
    LogicsManager* launcher = ContextOf(*this).Launcher();
    if (launcher == nullptr) return;
    Statistics::SetProductType(Statistics::EProductType::LEVEL_START);
    Statistics::OnEventInventoryAll(true);
    launcher->SetAndStartGame(menus->GetCurrentScreenType(), EGameType::GAME_TYPE_SAGA, 0, 0,
                              ESpeedDifficultyID::SPEED_ORIGINAL, 0, 0);
}

// Opens the explaining popup for a world that is still locked, as long as its hint is active. In
// any other case the tap has no effect.
void World_UI::OnGateClicked() {
    const ETutorialType hint = ETutorialType::SAGA_GATE_CLICK_ON_LOCKED_GATE_HINT;
    if (PlayerProgressManager::IsTutorialEntityActive(hint, true) &&
        !SagaManager::Instance().IsWorldUnlocked(m_nIdx)) {
        TutorialSagaGatePopupMenu::Show(ContextOf(*this).menus, static_cast<int>(hint), m_nIdx);
    }
}

// The sound, map, chest and menu manager are each optional and tested on their own, so a missing
// one does not stop the rest.
void World_UI::OnEpicChestClicked() {
    if (SpecificAudioManager* audio = SpecificAudioManager::InstanceOrNull())
        audio->OnButtonPress();
    if (SagaMenu* map = map_.Get()) map->HideEpicChestUnlockHint();
    if (SagaMapEpicChest* chest = m_pSagaMapEpicChest.Get()) chest->DrawOnTop(false);
    // The epic chest popup takes the world from the chest's own popup code
    // (its SetWorldIdx) when that popup exists; it is opened by identity.
    s_epicChestWorld_ = m_nIdx;
    // The request comes after the world index has been stored, so the index is in place when the
    // popup is opened.
    if (MenuManager* menus = ContextOf(*this).menus) {
        menus->SetNextScreen(EMenuScreenType::MENU_POPUP_EPIC_CHEST_INFO, true, false);
    }
}

}  // namespace nomzo
