#pragma once
// The game's debug log by filter bit. Its output is switched off: the call
// sites stay where a missing manager or a login, loading, promotion or rate-me
// step is worth a line, but no text reaches any output.
#include <string_view>

#include "kiln/services/enum.h"

namespace nomzo {

KILN_ENUM(EZkDebugFilter, int, NONE = 0, GDPR_LOGIN = 1, SOCIAL = 2, LOADING_MANAGER = 4,
          PROMOTION = 8, MANAGER_INSTANCE_IS_NULL = 16, TAV = 32, RATE_ME = 64);

class ZkDebug {
public:
    ZkDebug() = delete;

    static inline bool enableAllLogs = false;

    // Writes nothing, whatever the filter and whatever enableAllLogs says.
    static void Log(EZkDebugFilter filter, std::string_view log);
};

}  // namespace nomzo
