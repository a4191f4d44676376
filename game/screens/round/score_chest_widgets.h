#pragma once
// The saga level's goal widget, the bar of three score chests and its
// editor-built variant, and the registry rows of goal icons, difficulty
// colours and the saga map's variation icons.
#include <memory>
#include <string>
#include <vector>

#include "game/core/objects/prefab_instance.h"
#include "game/core/objects/zk_behaviour.h"
#include "game/progression/game_type.h"
#include "game/progression/tutorial_type.h"
#include "game/round_model/model/game_objective.h"
#include "kiln/anim/animator.h"
#include "kiln/core/handle.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/render/sprite.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/image.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct SagaMazeEntity;

// Sprites are named, as in the other sprite tables of the registry.
struct GoalSpriteAssoc {
    EGameGoalType m_eType = EGameGoalType::GAME_OBJECTIVE_NONE;
    // One per ghost (DRAVO, SOLLO, KEMMO, CORLET) where the goal names one;
    // the first serves every other case.
    std::vector<std::string> m_arrSprite;

    // The icon of an objective: null without a row or a loadable sprite.
    static std::shared_ptr<kiln::Sprite> GetSprite(const GameObjective& objective);
    // The row's sprite index for an objective (its ghost, 0 otherwise),
    // before the range check.
    static int SpriteIndex(const GameObjective& objective);
};
KILN_RECORD(GoalSpriteAssoc, m_eType, m_arrSprite)

struct DifficultyUITypeInfoAssoc {
    EDifficultyUIType m_eDifficultyUIType = EDifficultyUIType::DIFFICULTY_RELAXED;
    kiln::Color m_pDifficultyColor{1.0f, 1.0f, 1.0f, 1.0f};
    kiln::Color m_pDifficultyColorHighlight{1.0f, 1.0f, 1.0f, 1.0f};

    // The first row of a difficulty; null without one.
    static const DifficultyUITypeInfoAssoc* Find(EDifficultyUIType eType);
};
KILN_RECORD(DifficultyUITypeInfoAssoc, m_eDifficultyUIType, m_pDifficultyColor,
            m_pDifficultyColorHighlight)

struct GameplayVariationIconFromSagaMapAssoc {
    ETutorialType m_eType = ETutorialType::NONE;
    std::string m_pSpriteMap;

    static const GameplayVariationIconFromSagaMapAssoc* Find(ETutorialType eType);
};
KILN_RECORD(GameplayVariationIconFromSagaMapAssoc, m_eType, m_pSpriteMap)

// Turns a widget's canvas sorting override on (order 10) or off.
void DrawCanvasOnTop(kiln::Canvas* canvas, bool onTop);

class InfoGoalUI : public ZkBehaviour {
    KILN_COMPONENT(InfoGoalUI);

public:
    kiln::Handle<kiln::Image> m_pImgWorldGoalItem_Gray;
    kiln::Handle<kiln::Image> m_pImgWorldGoalItem_Colored;
    kiln::Handle<kiln::Image> m_pImgGoal;
    kiln::Handle<kiln::Text> m_pTxtGoal;
    kiln::Handle<kiln::Text> m_pTxtGoalPercent;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    kiln::Handle<kiln::Animator> m_pAnimator;
    const SagaMazeEntity* m_pCurrentSagaMazeRef = nullptr;
    bool m_bGoalCompletedPlayed = false;
    bool m_bFakeGoal = false;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void RefreshUI();
    void DrawOnTop(bool b) { DrawCanvasOnTop(m_pCanvas.Get(), b); }
    void EndCurrentAnimation();
    void OnAnimEnded();

    // The trigger of the last refresh ("" before one).
    const std::string& LastTrigger() const { return lastTrigger_; }

    // What a refresh shows, from the goal's state: c, the times the goal was
    // completed; j, completed in the game just played; the screen shown on.
    struct Look {
        bool infoText = false;      // the goal's own text, else GOAL_COMPLETED
        bool progressText = false;  // "progress / target"
        std::string trigger;
    };
    static Look ChooseLook(bool fake, unsigned c, bool j, bool levelTwoHintActive,
                           EGameGoalType type, int progress, int target, EMenuScreenType screen);

private:
    std::string lastTrigger_;
};

class ScoreChestsBar : public kiln::Component {
    KILN_COMPONENT(ScoreChestsBar);

public:
    struct ScoreChestInfo {
        kiln::Handle<kiln::GameObject> m_pObjChest;
        kiln::Handle<kiln::Text> m_pTxtScore;
        kiln::Handle<kiln::Text> m_pTxtTap;
    };
    static constexpr int NO_FRAMES_TO_WAIT = 2;

    // Editor data, one entry per chest in chest order: records of
    // references cannot be editor fields, so the three parts come as three
    // lists and are paired at creation.
    std::vector<kiln::Handle<kiln::GameObject>> m_arrObjChest;
    std::vector<kiln::Handle<kiln::Text>> m_arrTxtScore;
    std::vector<kiln::Handle<kiln::Text>> m_arrTxtTap;
    std::vector<ScoreChestInfo> m_arrScoreChestsInfo;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    kiln::Handle<kiln::Animator> m_pAnimator;
    bool m_bEndCurrentAnimation = false;
    int m_nNoFramesToWait = NO_FRAMES_TO_WAIT;

    void OnCreated() override;
    void OnActivated() override;
    void Tick() override;
    void SetAnimatorTrigger(std::string_view name);
    void DrawOnTop(bool b) { DrawCanvasOnTop(m_pCanvas.Get(), b); }
    void SetEndCurrentAnimation() { m_bEndCurrentAnimation = true; }
    kiln::Animator* GetAnimator() const { return m_pAnimator.Get(); }
    void OnFillAnimEnded();
    void OnReleaseAnimEnded();
    void OnPressAnimEnded() {}
};

class PanelScoreChest : public kiln::Component {
    KILN_COMPONENT(PanelScoreChest);

public:
    kiln::Handle<kiln::Image> m_pImgChest;
    kiln::Handle<kiln::Image> m_pImgChestOutline;
    void Init(const std::string& chest, const std::string& outline);
};

class ScoreChestWidget : public ZkBehaviour {
    KILN_COMPONENT(ScoreChestWidget);

public:
    struct ScoreChestProperties {
        kiln::Handle<PrefabInstance> m_pParent;
        std::string m_pSpriteChest;
        std::string m_pSpriteChestOutline;
    };
    // Editor data, paired into the records at pre-initialisation.
    std::vector<kiln::Handle<PrefabInstance>> m_arrParent;
    std::vector<std::string> m_arrSpriteChest;
    std::vector<std::string> m_arrSpriteChestOutline;
    std::vector<ScoreChestProperties> m_arrScoreChestsProperties;
    std::vector<kiln::Handle<PanelScoreChest>> m_arrScoreChests;
    kiln::Handle<kiln::Canvas> m_pCanvas;
    kiln::Handle<kiln::Animator> m_pAnimator;

    void PreInitAllPrefabInstances() override;
    void OnActivated() override;
    void SetAnimatorTrigger(std::string_view name);
    void DrawOnTop(bool b) { DrawCanvasOnTop(m_pCanvas.Get(), b); }
    // Replays the current state from 0.8 of its length.
    void SetEndCurrentAnimation();
    void OnFillAnimEnded();
    void OnReleaseAnimEnded();
    void OnPressAnimEnded() {}
};

// Loads a named sprite from the asset database; null for "" or a missing one.
std::shared_ptr<kiln::Sprite> FindSprite(const std::string& name);

}  // namespace nomzo
