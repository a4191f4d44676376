#pragma once
// A container that sizes and places all of its children as a centred grid.
// Every item keeps one aspect ratio, and when the items do not fit in one
// row the rows may be staggered, rows of c and c - 1 items interlocking like
// bricks. The container's pivot and the items' pivots are expected at their
// top-left corners: x grows to the right from the container's left edge and
// y is negative downwards from its top edge.
//
// Layout is deferred: activation, a new parent or TryRefreshLayout() asks
// for it, and the frame call lays out on the second frame after the request,
// once the frame's UI layout has settled.
#include "kiln/core/component.h"
#include "kiln/core/handle.h"
#include "kiln/core/math.h"
#include "kiln/data/type_registry.h"
#include "kiln/services/expected.h"
#include "kiln/ui/layout_group.h"
#include "kiln/ui/rect_transform.h"

namespace nomzo {

class LayoutGridCentered : public kiln::Component {
    KILN_COMPONENT(LayoutGridCentered);

public:
    // Editor data ------------------------------------------------------------
    kiln::RectOffset m_PaddingMax;
    kiln::RectOffset m_PaddingMin;
    // Only the aspect (width : height) matters.
    kiln::Vec2 m_PreferedItemSize{1.0f, 1.0f};
    // At least 3: the staggered search retries with one column less and
    // pairs rows of c and c - 1 items.
    int m_nMaxColumns = 3;
    int m_nMaxRows = 1;
    // Neighbouring items in a row are one item width apart.
    bool m_bSpacing = false;

    // State ------------------------------------------------------------------
    // The four size bounds below were computed (once, at the first layout).
    bool m_bInitialized = false;
    kiln::Vec2 m_vMinContent{};
    kiln::Vec2 m_vMaxContent{};
    kiln::Vec2 m_vMinItemSize{};
    kiln::Vec2 m_vMaxItemSize{};
    kiln::Handle<kiln::RectTransform> m_RectTransf;
    bool m_bTryRefreshLayout = false;
    static constexpr int NO_FRAMES_TO_WAIT = 1;
    int m_nFramesToWait = NO_FRAMES_TO_WAIT;

    // Settings that can be laid out: at least 3 columns, 1 row and a
    // preferred size with both sides positive.
    static kiln::Expected<void> CheckSettings(int maxColumns, int maxRows, kiln::Vec2 preferred);

    // Caches the rectangle and checks the editor data; a grid whose data
    // does not fit is logged once and never lays out.
    void OnCreated() override;
    void OnActivated() override { TryRefreshLayout(); }
    void Tick() override;

    void TryRefreshLayout();
    // Lays the children out at once.
    void RefreshUI();
    // Computes the size bounds once.
    void Init();

    // The staggered arrangement kind (0 to 5) for n items in rows of c and
    // c - 1, with the numbers of full (xLines) and short (yLines) rows; 0
    // with both counts -1 for a c below 2.
    static int TryIntercalate(int maxCols, int maxRows, int noElems, int& xLines, int& yLines);

    float GetHeightKeepItemAspectRatioWithPreferedSize(float w) const;
    float GetWidthKeepItemAspectRatioWithPreferedSize(float h) const;
    // The size shrunk to the preferred aspect.
    kiln::Vec2 GetHeightKeepItemAspectRatioWithPreferedSize(kiln::Vec2 size) const;

    bool settingsUsable_ = true;

private:
    struct Padding {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    // Items `widthUnits` item widths across the larger content, lowered so
    // that `rows` rows fit its height.
    kiln::Vec2 ItemSizeForRows(float widthUnits, int rows) const;
    void LayOneRow(const kiln::Rect& rect, int n);
    void LayStaggered(const kiln::Rect& rect, int kind, int c, int xLines, int yLines);
    void LayPlainGrid(const kiln::Rect& rect, int n);
    // Walks the children in order: each with a rectangle is sized (w, h) and
    // placed; `rowStart(row)` gives a row's first x and `capacity(row)` its
    // number of items (rows counted from 1).
    template <class StartFn, class CapacityFn>
    void Place(float w, float h, float top, StartFn rowStart, CapacityFn capacity);

    const kiln::Transform* lastParent_ = nullptr;
};

}  // namespace nomzo
