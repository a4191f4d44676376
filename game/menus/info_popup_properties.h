#pragma once
// The content of one information popup: title, description, the back-key
// action, left and right buttons with their labels (a button without an
// action stays hidden) and an extra-info text.
#include <functional>
#include <string>
#include <utility>

namespace nomzo {

struct InfoPopupProperties {
    using Action = std::function<void()>;

    InfoPopupProperties() = default;
    InfoPopupProperties(std::string title, std::string description, Action onDismiss,
                        Action btnLeft, std::string btnLeftTxt, Action btnRight,
                        std::string btnRightTxt, std::string extraInfoTxt)
        : sTitle(std::move(title)),
          sDescription(std::move(description)),
          pOnDismissEvent(std::move(onDismiss)),
          pBtnLeftEvent(std::move(btnLeft)),
          sBtnLeftTxt(std::move(btnLeftTxt)),
          pBtnRightEvent(std::move(btnRight)),
          sBtnRightTxt(std::move(btnRightTxt)),
          sExtraInfoTxt(std::move(extraInfoTxt)) {}

    std::string sTitle;
    std::string sDescription;
    Action pOnDismissEvent;
    Action pBtnLeftEvent;
    std::string sBtnLeftTxt;
    Action pBtnRightEvent;
    std::string sBtnRightTxt;
    std::string sExtraInfoTxt;
};

}  // namespace nomzo
