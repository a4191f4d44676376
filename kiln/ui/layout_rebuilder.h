#pragma once
// The layout pass (see layout_element.h for its four steps). Every frame's
// Layout phase runs it over the tree of every root canvas, before the meshes
// are rebuilt and before the end-of-frame routines, so the rects those see
// are settled. Marking is therefore only a note that the sizes changed; the
// immediate rebuild is for code that needs final sizes inside the frame.
#include <vector>

#include "kiln/ui/rect_transform.h"

namespace kiln {

class ILayoutElement;
class ILayoutController;

namespace LayoutRebuilder {

// What a pass over one tree acts on, in the order it acts. A plan holds
// plain pointers: it is good while the tree holds the same active elements
// (GameObject::structureVersion() unchanged), which is how the canvases keep
// theirs from frame to frame.
class Plan {
public:
    // Everything active at and below `rect`.
    void Collect(RectTransform& rect);
    void Run() const;

private:
    std::vector<ILayoutElement*> elements_;        // pre-order
    std::vector<ILayoutController*> controllers_;  // pre-order, self controllers first per object
};

// Asks for a layout of the tree the rect belongs to in this frame's Layout
// phase (which lays out every canvas anyway).
void MarkLayoutForRebuild(RectTransform& rect);
// Runs the pass now over the rect and everything below it.
void ForceRebuildLayoutImmediate(RectTransform& rect);
// Rects marked since the last pass (cleared by each frame's pass).
int pendingCount();
void ClearPending();

}  // namespace LayoutRebuilder

}  // namespace kiln
