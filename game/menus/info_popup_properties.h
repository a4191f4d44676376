#pragma once
// The content of one shared information popup: the back-key action, title
// and description (none hides them; an empty text shows an empty line), the
// left (red) and right (green) buttons with their labels (a button without
// an action stays hidden) and the extra-information line.
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace nomzo {

struct InfoPopupProperties {
    using Action = std::function<void()>;

    InfoPopupProperties() = default;
    InfoPopupProperties(std::optional<std::string> title, std::optional<std::string> description,
                        Action onDismiss, Action btnLeft, std::string btnLeftTxt, Action btnRight,
                        std::string btnRightTxt, std::string extraInfoTxt)
        : m_pOnDismissEvent(std::move(onDismiss)),
          m_sTitle(std::move(title)),
          m_sDescription(std::move(description)),
          m_pBtnLeftEvent(std::move(btnLeft)),
          m_sBtnLeftTxt(std::move(btnLeftTxt)),
          m_pBtnRightEvent(std::move(btnRight)),
          m_sBtnRightTxt(std::move(btnRightTxt)),
          m_sExtraInfoTxt(std::move(extraInfoTxt)) {}

    Action m_pOnDismissEvent;
    std::optional<std::string> m_sTitle;
    std::optional<std::string> m_sDescription;
    Action m_pBtnLeftEvent;
    std::string m_sBtnLeftTxt;
    Action m_pBtnRightEvent;
    std::string m_sBtnRightTxt;
    std::string m_sExtraInfoTxt;
};

}  // namespace nomzo
