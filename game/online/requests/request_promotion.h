#pragma once
// The promotion code endpoint (GET "promotion/unlock?code=" + the code,
// escaped as a query value). A valid code answers with a promotion group,
// whose maze pack the mazes catalogue unlocks with its popup; a refused code
// gets a popup that says why. Codes are never logged.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/online/request_base.h"
#include "kiln/core/port.h"
#include "kiln/data/record.h"

namespace nomzo {

struct PromoCampaignReceivedData {
    std::int32_t id = 0;
    std::string name;
};
KILN_RECORD(PromoCampaignReceivedData, id, name)

struct PromoGroupReceivedData {
    std::int32_t id = 0;
    std::string name;
    PromoCampaignReceivedData campaign;
};
KILN_RECORD(PromoGroupReceivedData, id, name, campaign)

struct PromotionUnlockReceivedData {
    std::string code;
    std::optional<PromoGroupReceivedData> group;
};
KILN_RECORD(PromotionUnlockReceivedData, code, group)

// What the answer needs of the layers above.
struct PromotionOnlinePort : kiln::Port<PromotionOnlinePort> {
    // The mazes catalogue unlocks the group with its popup.
    std::function<void(int groupId)> unlockPromotionGroupWithUI;
    // The promotion code popup clears its code and closes the keyboard.
    std::function<void()> hideCodeInput;
    // Prepares the promotion code popup for a 12-character code in three
    // fields and opens it over the current screen.
    std::function<void()> openCodePopup;
};

class RequestPromotionUnlockCode final : public NetRequestBase {
public:
    RequestPromotionUnlockCode(RequestManager* controller, bool bShowPopupError, std::string code);
    void StartRequest() override;
    void ProcessResponse(bool success) override;

    // The text key of a refused code's popup, by the answer's code.
    static const char* ErrorTextKey(EHeaderXCode code);
    // The code escaped as a URL query value.
    static std::string EscapeQueryValue(const std::string& value);

    std::string m_sCode;

protected:
    std::string sRequestName() const override {
        return "promotion/unlock?code=" + EscapeQueryValue(m_sCode);
    }
    std::string LoggedURL() const override;

private:
    void ShowErrorAndHide(const std::string& text) const;
};

}  // namespace nomzo
