#pragma once
// A small saga world list for tests: worlds of the given level counts, each
// level with one goal; tests adjust the rest.
#include <vector>

#include "game/progression/saga_world_list.h"

namespace nomzo::testing {

inline WorldListData MakeWorldList(const std::vector<int>& levelsPerWorld) {
    WorldListData worlds;
    for (const int levels : levelsPerWorld) {
        WorldEntity& world = worlds.m_arrWorldEntityList.emplace_back();
        world.m_arrLevels.m_arrSagaMazeEntityList.resize(static_cast<std::size_t>(levels));
    }
    return worlds;
}

}  // namespace nomzo::testing
