#pragma once
// A vertical number picker: a scroll view of numbered rows that, once the
// player lets it slow down, glides to the nearest whole row; the row in the
// middle of the view is the selection. The content holds a blank row, the
// numbered rows and a closing blank row, so the first and the last number
// can sit in the middle too.
#include <string>
#include <vector>

#include "game/core/objects/zk_behaviour.h"
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/data/dump.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/enum.h"
#include "kiln/ui/rect_transform.h"
#include "kiln/ui/scroll_rect.h"
#include "kiln/ui/text.h"

namespace nomzo {

class ScrollSelector;

// One row of the picker.
class ScrollSelectorElement : public kiln::Component {
    KILN_COMPONENT(ScrollSelectorElement);

public:
    // The row's number; -1 for a blank row.
    int m_nId = -1;
    kiln::Handle<kiln::RectTransform> m_RectTransform;
    kiln::Handle<kiln::Text> m_Text;

    // Shows the number as decimal text, or nothing for an id below 0.
    void Init(int id);
};

// The picker's scroll view: it snaps the content to whole rows when the
// scroll slows to MIN_VELOCITY or less.
class ScrollRectRecenter : public kiln::ScrollRect {
    KILN_COMPONENT(ScrollRectRecenter);

public:
    KILN_NESTED_ENUM(EAutoCorrectState, int, NONE = 0, AUTOCORRECTING = 1, SHOULD_STOP = 2);

    static constexpr float MIN_VELOCITY = 30.0f;
    static constexpr int FRAMES_TO_WAIT = 3;
    static constexpr float EPSILON = 0.01f;
    static constexpr float SPEED_PERCENT_FROM_HEIGHT = 0.03f;
    static constexpr float MIN_SPEED = 2.0f;

    float m_nOneElemHeight = 0.0f;
    // The largest content position to snap to.
    float m_nLastElemPosY = 0.0f;
    // Units per frame; positive moves the content up.
    float m_nCurrentSpeed = 0.0f;
    EAutoCorrectState m_eAutoCorrectState = EAutoCorrectState::NONE;
    float m_PosToReach = 0.0f;
    int m_nFrames = 0;
    float m_nAbsoluteSpeed = 0.0f;
    kiln::Handle<ScrollSelector> temp;

    void OnCreated() override;
    void OnDestroyed() override;
    void Tick() override;
    void OnBeginDrag(kiln::PointerEventData& eventData) override;

    void Init(float nOneElemHeight, float nLastElemY, ScrollSelector* t);
    void OnValueChanged(kiln::Vec2 v);
    void PrepareToStopAutocorrect();
    void StopAutocorrect();

    // The content's vertical position (0 without content).
    float ContentY() const;
    void SetContentY(float y);

private:
    int valueChangedListener_ = 0;
};

class ScrollSelector : public ZkBehaviour, public kiln::StateDumper {
    KILN_COMPONENT(ScrollSelector);

public:
    kiln::Handle<ScrollSelectorElement> m_PrefToClone;
    kiln::Handle<ScrollRectRecenter> m_ScrollRect;
    std::vector<kiln::Handle<ScrollSelectorElement>> m_arrElements;
    float m_nOneElemHeight = 0.0f;

    // The base creation, then the rows 20 to 30.
    void OnCreated() override;

    // A blank row, one row per number from firstElem to lastElem, and a
    // closing blank row, under the scroll view's content.
    void Init(int firstElem, int lastElem);
    // The number in the middle of the view, or -1.
    int GetCurrentElementId() const;
    // Writes the selection to the debug log.
    void Test();

    void DumpState(nlohmann::json& state) const override;

private:
    kiln::GameObject* MakeRow(kiln::Transform& parent, int id);
};

}  // namespace nomzo
