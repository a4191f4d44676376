#pragma once
// The mazes catalogue as the round sees it: the last played maze and the
// saved information of each maze. Created on first use.
#include <map>

namespace nomzo {

struct MazeElemReceivedData {
    int id = 0;
    int wins = 0;
};

class MazesManager {
public:
    static MazesManager& Instance();
    static void ResetForTests();

    int LastPlayedMazeID = 0;
    // Marks that the selected maze was restored from the gameplay save.
    void LoadSelectedMazeFromSave() { m_bSelectedMazeFromSave = true; }
    bool selectedMazeFromSave() const { return m_bSelectedMazeFromSave; }
    // Null when the maze is unknown.
    MazeElemReceivedData* TryGetMazeInfo(int mazeID);
    // Adds a maze's information (the catalogue's list fills it).
    MazeElemReceivedData& AddMazeInfo(int mazeID);

private:
    std::map<int, MazeElemReceivedData> m_mazes;
    bool m_bSelectedMazeFromSave = false;
};

}  // namespace nomzo
