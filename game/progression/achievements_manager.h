#pragma once
// The achievements' view of a game: the stage being played and the stages
// cleared. Created on first use.
namespace nomzo {

class AchievementsManager {
public:
    static AchievementsManager& Instance();
    static void ResetForTests();

    // Starts the per-stage achievements with the 1-based stage.
    void OnStartStage(int nStage);
    // With win advances the stage-clear achievement; resets the per-stage ones.
    void OnEndStage(int nStage, bool win);
    void OnEndGame() { m_nCurrentStage = 0; }

    int currentStage() const { return m_nCurrentStage; }
    int stagesCleared() const { return m_nStagesCleared; }

private:
    int m_nCurrentStage = 0;
    int m_nStagesCleared = 0;
};

}  // namespace nomzo
