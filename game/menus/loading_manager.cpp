#include "game/menus/loading_manager.h"

namespace nomzo {

LoadingManager& LoadingManager::Instance() {
    static LoadingManager instance;
    return instance;
}

}  // namespace nomzo
