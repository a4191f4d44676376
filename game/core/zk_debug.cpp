#include "game/core/zk_debug.h"

namespace nomzo {

void ZkDebug::Log(EZkDebugFilter /*filter*/, std::string_view /*log*/) {}

}  // namespace nomzo
