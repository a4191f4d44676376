#pragma once
// A social account linked to the player, as the backend lists it in the
// player record, and the account kind of each social platform.
#include <string>

#include "game/online/services/social_manager.h"
#include "kiln/data/record.h"
#include "kiln/services/enum.h"

namespace nomzo {

// A kind of linked account; the player record also keeps them as bits.
KILN_ENUM(EOrvAccountType, int, NONE = 0, OLD_PID = 1, GOOGLE = 2, GAMECENTER = 4);

struct AccountInfo {
    EOrvAccountType t = EOrvAccountType::NONE;
    std::string id;
    std::string name;
};
KILN_RECORD(AccountInfo, t, id, name)

// GAMECENTER gives GAMECENTER, GOOGLEPLAY gives GOOGLE, any other NONE.
constexpr EOrvAccountType GetOrvSocialAccountType(ESocialPlatform eSocPlatform) {
    switch (eSocPlatform) {
        case ESocialPlatform::GAMECENTER:
            return EOrvAccountType::GAMECENTER;
        case ESocialPlatform::GOOGLEPLAY:
            return EOrvAccountType::GOOGLE;
        default:
            return EOrvAccountType::NONE;
    }
}

}  // namespace nomzo
