#include "game/progression/mazes_manager.h"

#include <memory>

namespace nomzo {

namespace {
std::unique_ptr<MazesManager>& Slot() {
    static std::unique_ptr<MazesManager> instance;
    return instance;
}
}  // namespace

MazesManager& MazesManager::Instance() {
    if (!Slot()) Slot() = std::make_unique<MazesManager>();
    return *Slot();
}

void MazesManager::ResetForTests() {
    Slot().reset();
}

MazeElemReceivedData* MazesManager::TryGetMazeInfo(int mazeID) {
    const auto it = m_mazes.find(mazeID);
    return it == m_mazes.end() ? nullptr : &it->second;
}

MazeElemReceivedData& MazesManager::AddMazeInfo(int mazeID) {
    MazeElemReceivedData& info = m_mazes[mazeID];
    info.id = mazeID;
    return info;
}

}  // namespace nomzo
