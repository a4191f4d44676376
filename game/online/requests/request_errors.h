#pragma once
// The backend's error codes. An error answer names its cause in two
// headers: X-Mod, the module that failed, and X-Code, the number within that
// module. A resolved code is module * 1000 + the header's number, and only
// the codes a registered module accepts resolve; anything else gives -1.
#include <map>
#include <memory>
#include <set>

#include "kiln/services/enum.h"

namespace nomzo {

struct RequestErrorsGlobals {
    static constexpr int XModOffset = 1000;
};

KILN_ENUM(EHeaderXMod, int, UNDEFINED = -1, NONE = 1000, APP = 0, API = 1, JWT = 2, RESOURCE = 3,
          AMAZON_S3 = 4, LEGACY = 5, Count = 6, NON_SERVER = 50);

KILN_ENUM(EHeaderXCode, int, UNDEFINED = -1, OK = 100000, FIRST__CODE_APP = 0, FORCE_UPDATE = 1,
          MAINTENANCE = 2, LAST__CODE_APP = 3, FIRST__CODE_API = 1000, MISSING_HEADER = 1001,
          MISSING_JWT = 1002, INVALID_PLAYER_ID = 1003, INVALID_ACCOUNT_TYPE = 1004,
          TOO_MANY_ACCOUNT_TYPES = 1005, INVALID_STATE_EXCEPTION = 1006, INSUFFICIENT_FUNDS = 1007,
          MISSING_INPUT_PARAMS = 1008, PLAYER_NOT_FOUND = 1009, MISSING_SWITCH_JWT = 1010,
          BUY_ALREADY_UNLOCKED = 1011, BUY_INVALID_ID = 1012, BUY_INVALID_CURRENCY = 1013,
          BUY_ERROR_PRICE_CHANGED = 1014, DATA_UNSYNCED = 1015, PROMOTION_INVALID_CODE = 1016,
          PROMOTION_CODE_ALREADY_USED = 1017, EVENT_NOT_FOUND = 1018, MISSION_NOT_FOUND = 1019,
          MISSION_STATUS_NOT_COMPLETED = 1020, INVALID_APP_ID = 1021, TUXO_UPDATE_NOT_SENT = 1022,
          TUXO_SERVER_DOWN = 1023, METRICS_SERVER_DOWN = 1024, PID_NOT_FOUND = 1025,
          PROMOTION_CODE_NOT_AVAILABLE = 1026, PROMOTION_CODE_NEED_UPDATE = 1027,
          LAST__CODE_API = 1028, FIRST__CODE_JWT = 2000, INVALID_SIGNATURE = 2001,
          INVALID_JWT = 2002, INVALID_PAYLOAD = 2003, LAST__CODE_JWT = 2004,
          FIRST__CODE_RESOURCE = 3000, FIRST__CODE_AMAZON_S3 = 4000, FIRST__CODE_LEGACY = 5000,
          FIRST__CODE_NON_SERVER = 50000, NON_SERVER_REQ_ID_PLAYER_WITH_SOCIAL = 50001,
          NON_SERVER_REQ_ID_PLAYER_WITH_SOCIAL_SWITCHJWT_NULL = 50002,
          NON_SERVER_REQ_ID_PLAYER_WITH_SOCIAL_SWITCHJWT_DECODE = 50003,
          NON_SERVER_SOCIAL_LIB = 50004, NON_SERVER_REQ_ID_SWITCH_ACCOUNTS_NO_REQ = 50005,
          NON_SERVER_REQ_ID_SWITCH_ACCOUNTS = 50006);

// One error module: the codes it accepts.
class RequestErrorsMod {
public:
    virtual ~RequestErrorsMod() = default;
    virtual void Init() = 0;
    // The resolved code of a header number within this module, or UNDEFINED.
    EHeaderXCode CheckAndSetValidErrorForModule(int errValue) const;
    EHeaderXMod Mod() const { return m_eMod; }

protected:
    // Every defined code v with first <= v < count (the second bound is
    // exclusive, so a range's LAST marker is left out).
    void AddExistingEnumValues(int first, int count);

    EHeaderXMod m_eMod = EHeaderXMod::NONE;
    std::set<int> m_arrHashCodes;
};

class RequestErrorsModApp final : public RequestErrorsMod {
public:
    RequestErrorsModApp() { Init(); }
    void Init() override;
};

class RequestErrorsModApi final : public RequestErrorsMod {
public:
    RequestErrorsModApi() { Init(); }
    void Init() override;
};

class RequestErrorsModJwt final : public RequestErrorsMod {
public:
    RequestErrorsModJwt() { Init(); }
    void Init() override;
};

// The registry of modules; a plain single instance made on first use. The
// request manager fills it when it is created; a registry used before that
// fills itself, so an answer is never resolved against an empty table.
class RequestErrorsManager {
public:
    static RequestErrorsManager& Instance();

    // Rebuilds the three modules.
    void Init();
    // (module, code) of the header numbers: (-1, -1) for an unknown module,
    // (module, -1) for a code the module does not accept.
    void CheckAndSetError(int nModVal, int nCodeVal, EHeaderXMod& eMod, EHeaderXCode& eCode);

private:
    RequestErrorsManager() = default;
    std::map<int, std::unique_ptr<RequestErrorsMod>> m_arrMod;
};

}  // namespace nomzo
