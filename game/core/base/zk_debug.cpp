#include "game/core/base/zk_debug.h"

namespace nomzo {

void ZkDebug::Log(EZkDebugFilter /*filter*/, std::string_view /*log*/) {}

}  // namespace nomzo
