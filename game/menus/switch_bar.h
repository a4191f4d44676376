#pragma once
// A switch of several positions: a knob between two spacers along a bar. A
// drag longer than m_fEpsilon x the bar's width moves it one option that way;
// anything shorter is a tap, which moves it one option towards the side of
// the knob that was touched. Every change after Init plays the switch sound
// and reports the option's value.
#include <functional>
#include <string>
#include <vector>

#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/record.h"
#include "kiln/data/type_registry.h"
#include "kiln/ui/event_system.h"
#include "kiln/ui/image.h"
#include "kiln/ui/layout_element.h"
#include "kiln/ui/text.h"

namespace nomzo {

struct Properties_Switch_Option_Properties {
    Properties_Switch_Option_Properties() = default;
    Properties_Switch_Option_Properties(int value, std::string text)
        : m_Value(value), m_Text(std::move(text)) {}

    int m_Value = 0;
    std::string m_Text;

    // -1, 0 or 1 by value, ascending.
    int CompareTo(const Properties_Switch_Option_Properties& other) const {
        return m_Value < other.m_Value ? -1 : (m_Value > other.m_Value ? 1 : 0);
    }
};
KILN_RECORD(Properties_Switch_Option_Properties, m_Value, m_Text)

struct Properties_Comparer {
    int Compare(const Properties_Switch_Option_Properties& a,
                const Properties_Switch_Option_Properties& b) const {
        return a.CompareTo(b);
    }
};

class SwitchBar : public kiln::Component,
                  public kiln::IPointerDownHandler,
                  public kiln::IPointerUpHandler,
                  public kiln::IDragHandler,
                  public kiln::IEndDragHandler {
    KILN_COMPONENT(SwitchBar);

public:
    using ValueChangedCallback = std::function<void(int)>;

    ValueChangedCallback m_Callback;
    std::vector<Properties_Switch_Option_Properties> m_aModes;
    float m_fEpsilon = 0.1f;
    kiln::Handle<kiln::Image> m_ImgBar;
    kiln::Handle<kiln::Image> m_ImgButton;
    kiln::Handle<kiln::Text> m_TxtButtonText;
    kiln::Handle<kiln::LayoutElement> m_SpaceLeft;
    kiln::Handle<kiln::LayoutElement> m_SpaceRight;
    int m_iCurrentValueIdx = 0;
    float m_fTotalSpace = 0.0f;
    float m_fDelta = 0.0f;

    void OnCreated() override;
    // Sorts `options` by value and shows the one at GetIdx(initialValue),
    // without a report.
    void Init(std::vector<Properties_Switch_Option_Properties> options, int initialValue,
              ValueChangedCallback callback);
    // The first option whose value is at least `value`, else the last; -1
    // without options.
    int GetIdx(int value) const;
    void ChangeValue(int index, bool report);

    void OnPointerDown(kiln::PointerEventData& data) override;
    void OnPointerUp(kiln::PointerEventData& data) override;
    void OnDrag(kiln::PointerEventData& data) override;
    void OnEndDrag(kiln::PointerEventData& data) override;

private:
    // The drag threshold: m_fEpsilon x the bar's width on the screen.
    float Threshold() const;
};

}  // namespace nomzo
