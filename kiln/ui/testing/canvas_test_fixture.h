#pragma once
// A running engine with a screen, a root canvas and pointer input, for the
// tests of the UI. Input is process-wide, so every case starts and ends
// with the pointer up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kiln/core/engine.h"
#include "kiln/core/game_object.h"
#include "kiln/input/input.h"
#include "kiln/render/screen.h"
#include "kiln/ui/canvas.h"
#include "kiln/ui/graphic.h"
#include "kiln/ui/rect_transform.h"

namespace kiln::testing {

class UiTest : public ::testing::Test {
public:
    UiTest() : engine_(std::make_unique<ManualFrameClock>()) {
        Screen::Set(1152, 2048, 0.0f);
        ReleasePointer();
    }
    ~UiTest() override { ReleasePointer(); }

    void Frame() {
        static_cast<ManualFrameClock&>(engine_.clock()).Advance(1.0 / 60.0);
        engine_.RunFrame();
        Input::Get().BeginFrame();
    }

    // A root screen-space canvas that takes touches, scale factor 1.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* o = &RectTransform::Create(name)->gameObject();
        auto* canvas = o->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        o->AddComponent<GraphicRaycaster>();
        Canvas::ForceUpdateCanvases();
        return canvas;
    }

    // A child with a rect transform, anchored at the parent's bottom-left
    // corner with its own bottom-left corner at `r`.
    static RectTransform* MakeRect(const std::string& name, Transform& parent,
                                   Rect r = {0, 0, 100, 100}) {
        RectTransform* rt = RectTransform::Create(name, &parent);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(r.size());
        rt->SetAnchoredPosition(r.min());
        return rt;
    }
    static Graphic* MakeGraphic(const std::string& name, Transform& parent,
                                Rect r = {0, 0, 100, 100}) {
        return MakeRect(name, parent, r)->gameObject().AddComponent<Graphic>();
    }

    void PointerDown(Vec2 p) {
        Input::Get().PointerDown(p);
        Frame();
    }
    void PointerMove(Vec2 p) {
        Input::Get().PointerMove(p);
        Frame();
    }
    void PointerUp(Vec2 p) {
        Input::Get().PointerUp(p);
        Frame();
    }

    static void ReleasePointer() {
        Input& in = Input::Get();
        if (in.GetMouseButton()) in.PointerUp(in.mousePosition());
        in.BeginFrame();
    }

    Engine engine_;
};

}  // namespace kiln::testing
