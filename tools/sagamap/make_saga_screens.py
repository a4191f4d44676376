#!/usr/bin/env python3
"""Writes the saga screens' content: the map's art, the animations of its
level buttons, roads, gates and epic chests, and the templates of the map,
its elements, the level intro and the pause, win and lose screens.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/sagamap/make_saga_screens.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "content")
W, H = 1152, 2048           # the canvas's reference size
PANEL_H = 2900              # one world panel
LEVELS = 10


def write(rel, data):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def v(x, y):
    return {"x": x, "y": y}


def rt(amin=(0.5, 0.5), amax=None, size=(100, 100), pivot=(0.5, 0.5), pos=(0, 0)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": v(*amin), "anchorMax": v(*amax),
            "sizeDelta": v(*size), "pivot": v(*pivot), "anchoredPosition": v(*pos)}


FULL = dict(amin=(0, 0), amax=(1, 1), size=(0, 0))


def obj(name, transform, components=(), children=(), active=True):
    o = {"name": name, "transform": transform, "components": list(components)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def col(r, g, b, a=1.0):
    return {"r": r, "g": g, "b": b, "a": a}


def image(sprite=None, color=(1, 1, 1, 1), raycast=False, sliced=False):
    c = {"type": "Image", "color": col(*color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = 1
    return c


def text(value, size=48, color=(1, 1, 1, 1), bold=True, align=4):
    return [{"type": "Text", "text": value, "fontSize": size, "color": col(*color),
             "alignment": align, "raycastTarget": False, "fontStyle": 1 if bold else 0},
            {"type": "Outline", "effectColor": col(0, 0, 0, 0.55), "effectDistance": v(2, -2)}]


def localized(key, size=48, color=(1, 1, 1, 1), align=4):
    return text("", size, color, True, align) + [{"type": "LocalizedText", "key": key}]


def ref(path, component):
    return {"target": path, "component": component}


def call(path, component, method, argument=None):
    c = {"target": path, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return [c]


def button(name, transform, on_click, sprite="menu_btn_green_normal", label=None, key=None,
           children=(), active=True, label_size=44):
    kids = list(children)
    if key:
        kids.append(obj("Label", rt(**FULL), localized(key, label_size)))
    elif label is not None:
        kids.append(obj("Label", rt(**FULL), text(label, label_size)))
    comps = [image(sprite, raycast=True, sliced=True),
             {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
             {"type": "ButtonRelease", "m_pOnClick": on_click}]
    return obj(name, transform, comps, kids, active)


# --- art ------------------------------------------------------------------------------


def star(cx, cy, r_out, r_in, n=5, rot=90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append([round(cx + r * math.cos(a), 1), round(cy + r * math.sin(a), 1)])
    return pts


def grad(y0, y1, c0, c1):
    return {"linear": {"from": [0, y0], "to": [0, y1], "stops": [[0, c0], [1, c1]]}}


def art():
    s = []

    def sprite(name, w, h, shapes, pivot=(0.5, 0.5), border=None):
        e = {"name": name, "size": [w, h], "pivot": list(pivot), "ppu": 100, "shapes": shapes}
        if border:
            e["border"] = border
        s.append(e)

    # World backgrounds: a meadow and a shore, with hills and clouds of our own.
    sprite("saga_bg_w0", 288, 650, [
        {"type": "box", "rect": [0, 0, 288, 650], "fill": grad(0, 650, "#2f8a3a", "#7fd36b")},
        {"type": "circle", "center": [40, 120], "radius": 90, "fill": "#3fa34a"},
        {"type": "circle", "center": [250, 330], "radius": 110, "fill": "#3a9a45"},
        {"type": "circle", "center": [30, 520], "radius": 80, "fill": "#4aae52"},
        {"type": "circle", "center": [230, 600], "radius": 36, "fill": "#ffffff40"},
        {"type": "circle", "center": [260, 610], "radius": 28, "fill": "#ffffff40"}])
    sprite("saga_bg_w1", 288, 650, [
        {"type": "box", "rect": [0, 0, 288, 650], "fill": grad(0, 650, "#d9913e", "#f6d58a")},
        {"type": "circle", "center": [260, 90], "radius": 100, "fill": "#e8a750"},
        {"type": "circle", "center": [20, 300], "radius": 110, "fill": "#efb663"},
        {"type": "circle", "center": [270, 520], "radius": 80, "fill": "#e9a955"},
        {"type": "circle", "center": [60, 620], "radius": 22, "fill": "#fff6c0c0"}])
    sprite("saga_deco_top", 288, 80, [
        {"type": "box", "rect": [0, 0, 288, 80], "fill": grad(0, 80, "#f6d58a", "#9fd4ff")},
        {"type": "circle", "center": [70, 50], "radius": 26, "fill": "#ffffffc0"},
        {"type": "circle", "center": [100, 44], "radius": 20, "fill": "#ffffffc0"},
        {"type": "circle", "center": [220, 54], "radius": 18, "fill": "#ffffffa0"}])
    sprite("saga_deco_bottom", 288, 80, [
        {"type": "box", "rect": [0, 0, 288, 80], "fill": grad(0, 80, "#1d5a26", "#2f8a3a")},
        {"type": "polygon", "points": [[0, 60], [30, 80], [60, 62], [90, 80], [120, 60], [150, 80],
                                       [180, 62], [210, 80], [240, 60], [270, 80], [288, 66],
                                       [288, 50], [0, 50]], "fill": "#2f8a3a"}])
    # Level buttons.
    ring = {"width": 6, "color": "#ffffff"}
    sprite("saga_lv_locked", 160, 160, [
        {"type": "circle", "center": [80, 76], "radius": 70, "fill": "#00000040"},
        {"type": "circle", "center": [80, 82], "radius": 70, "fill": grad(12, 152, "#5a6070", "#8d93a3"),
         "stroke": {"width": 6, "color": "#c8ccd6"}}])
    sprite("saga_lv_current", 160, 160, [
        {"type": "circle", "center": [80, 76], "radius": 70, "fill": "#00000040"},
        {"type": "circle", "center": [80, 82], "radius": 70, "fill": grad(12, 152, "#f0a020", "#ffe066"),
         "stroke": ring}])
    sprite("saga_lv_completed", 160, 160, [
        {"type": "circle", "center": [80, 76], "radius": 70, "fill": "#00000040"},
        {"type": "circle", "center": [80, 82], "radius": 70, "fill": grad(12, 152, "#2470c8", "#62b0ff"),
         "stroke": ring}])
    sprite("saga_lv_lock", 64, 64, [
        {"type": "box", "rect": [14, 6, 36, 30], "radius": 6, "fill": "#2b2f3a"},
        {"type": "box", "rect": [20, 30, 24, 24], "radius": 12, "stroke": {"width": 6, "color": "#2b2f3a"}}])
    sprite("saga_lv_highlight", 220, 220, [
        {"type": "circle", "center": [110, 110], "radius": 100, "stroke": {"width": 10, "color": "#fff27a"}},
        {"type": "circle", "center": [110, 110], "radius": 86, "stroke": {"width": 4, "color": "#fff27a80"}}])
    sprite("saga_road_dot", 40, 40, [{"type": "circle", "center": [20, 20], "radius": 16, "fill": "#ffffff"}])
    # World items: a berry for the meadow, a shell for the shore.
    sprite("saga_item_w0", 64, 64, [
        {"type": "circle", "center": [26, 26], "radius": 18, "fill": "#d2204a"},
        {"type": "circle", "center": [40, 30], "radius": 16, "fill": "#e8325c"},
        {"type": "polygon", "points": [[30, 44], [38, 60], [44, 58], [36, 42]], "fill": "#3f9a3a"}])
    sprite("saga_item_w1", 64, 64, [
        {"type": "wedge", "center": [32, 14], "radius": 44, "from": 30, "to": 150, "fill": "#ff9f8a"},
        {"type": "polygon", "points": [[32, 14], [22, 54], [26, 54]], "fill": "#e07060"},
        {"type": "polygon", "points": [[32, 14], [38, 54], [42, 54]], "fill": "#e07060"}])
    # Gate, chest, bar, home.
    sprite("saga_gate_arch", 200, 200, [
        {"type": "box", "rect": [20, 0, 40, 150], "fill": "#8a6a4a"},
        {"type": "box", "rect": [140, 0, 40, 150], "fill": "#8a6a4a"},
        {"type": "wedge", "center": [100, 140], "radius": 80, "from": 0, "to": 180, "fill": "#a8845e"},
        {"type": "wedge", "center": [100, 140], "radius": 50, "from": 0, "to": 180, "fill": "#00000000",
         "stroke": {"width": 4, "color": "#6b5038"}}])
    sprite("saga_gate_bars", 120, 150, [
        {"type": "box", "rect": [6, 0, 12, 150], "fill": "#4b4f5a"},
        {"type": "box", "rect": [42, 0, 12, 150], "fill": "#4b4f5a"},
        {"type": "box", "rect": [78, 0, 12, 150], "fill": "#4b4f5a"},
        {"type": "box", "rect": [102, 0, 12, 150], "fill": "#4b4f5a"},
        {"type": "box", "rect": [0, 60, 120, 12], "fill": "#5b606c"}])
    sprite("saga_chest_closed", 160, 140, [
        {"type": "box", "rect": [10, 0, 140, 80], "radius": 10, "fill": "#9a5a2a", "stroke": {"width": 5, "color": "#f2c14e"}},
        {"type": "box", "rect": [10, 76, 140, 50], "radius": 20, "fill": "#b56d33", "stroke": {"width": 5, "color": "#f2c14e"}},
        {"type": "box", "rect": [68, 56, 24, 34], "radius": 4, "fill": "#f2c14e"}])
    sprite("saga_chest_glow", 220, 220, [
        {"type": "circle", "center": [110, 110], "radius": 104, "fill": "#fff3a060"},
        {"type": "circle", "center": [110, 110], "radius": 74, "fill": "#fff3a080"}])
    sprite("saga_chest_open", 160, 140, [
        {"type": "box", "rect": [10, 0, 140, 80], "radius": 10, "fill": "#9a5a2a", "stroke": {"width": 5, "color": "#f2c14e"}},
        {"type": "box", "rect": [16, 70, 128, 16], "fill": "#3a2210"},
        {"type": "polygon", "points": [[10, 100], [150, 130], [146, 140], [6, 112]], "fill": "#b56d33"}])
    sprite("saga_bar_frame", 64, 32, [{"type": "box", "rect": [1, 1, 62, 30], "radius": 14, "fill": "#00000080",
                                        "stroke": {"width": 3, "color": "#ffffff"}}],
           border={"left": 16, "bottom": 14, "right": 16, "top": 14})
    sprite("saga_bar_fill", 32, 24, [{"type": "box", "rect": [1, 1, 30, 22], "radius": 10, "fill": "#5ee06a"}],
           border={"left": 11, "bottom": 10, "right": 11, "top": 10})
    sprite("saga_icon_home", 96, 96, [
        {"type": "polygon", "points": [[10, 48], [48, 84], [86, 48]], "fill": "#ffffff"},
        {"type": "box", "rect": [22, 10, 52, 42], "radius": 4, "fill": "#ffffff"},
        {"type": "box", "rect": [40, 10, 16, 24], "radius": 2, "fill": "#2f6fd8"}])
    sprite("saga_badge", 40, 40, [{"type": "circle", "center": [20, 20], "radius": 17, "fill": "#ff3b3b",
                                   "stroke": {"width": 3, "color": "#ffffff"}}])
    sprite("saga_goal_star", 64, 64, [{"type": "polygon", "points": star(32, 31, 29, 12), "fill": "#ffd23f",
                                       "stroke": {"width": 3, "color": "#8a5a00"}}])
    sprite("saga_hat_none", 96, 96, [
        {"type": "circle", "center": [48, 48], "radius": 38, "stroke": {"width": 8, "color": "#ffffff"}},
        {"type": "polygon", "points": [[24, 30], [30, 24], [72, 66], [66, 72]], "fill": "#ffffff"}])
    sprite("saga_hat_frame", 200, 200, [{"type": "box", "rect": [4, 4, 192, 192], "radius": 30,
                                          "stroke": {"width": 10, "color": "#fff27a"}}])
    sprite("saga_hat_recommended", 64, 64, [{"type": "polygon", "points": star(32, 32, 30, 13), "fill": "#5ee06a",
                                             "stroke": {"width": 3, "color": "#1d5a26"}}])
    write("art/saga_map.json", {"name": "saga_map", "padding": 2, "maxWidth": 1024, "sprites": s})


# --- animations -------------------------------------------------------------------------


def clip(name, length, actives, pulse=None, alpha=None):
    curves = []
    for path, keys in actives.items():
        curves.append({"path": path, "component": "GameObject", "property": "active",
                       "interpolation": "constant", "keys": keys})
    if pulse:
        path, times = pulse
        for axis in ("x", "y"):
            curves.append({"path": path, "component": "Transform", "property": "localScale." + axis,
                           "keys": [[t, s] for t, s in times]})
    if alpha:
        curves.append({"component": "CanvasGroup", "property": "alpha", "keys": alpha})
    write("anim/%s.clip.json" % name, {"length": length, "loop": False, "curves": curves})


def controller(name, states, default):
    write("anim/%s.controller.json" % name,
          {"parameters": [], "defaultState": default,
           "states": [{"name": st, "clip": cl} for st, cl in states]})


LEVEL_PARTS = ["Btn/Locked", "Btn/Current", "Btn/Completed", "GoalTodo", "GoalDone", "Btn/Number"]


def level_look(kind, goal):
    on = {"locked": "Btn/Locked", "current": "Btn/Current", "completed": "Btn/Completed"}[kind]
    look = {p: p == on for p in LEVEL_PARTS[:3]}
    look["GoalTodo"] = kind != "locked" and not goal
    look["GoalDone"] = kind != "locked" and goal
    look["Btn/Number"] = kind != "locked"
    return look


def anims():
    idle = [("locked_IDLE", ("locked", False)), ("currentGoalTodo_IDLE", ("current", False)),
            ("currentGoalDone_IDLE", ("current", True)), ("completedGoalTodo_IDLE", ("completed", False)),
            ("completedGoalDone_IDLE", ("completed", True))]
    trans = [("locked_TO_currentGoalTodo", ("locked", False), ("current", False), "Btn/Current"),
             ("currentGoalTodo_TO_currentGoalDone", ("current", False), ("current", True), "GoalDone"),
             ("currentGoalTodo_TO_completedGoalTodo", ("current", False), ("completed", False), "Btn/Completed"),
             ("currentGoalDone_TO_completedGoalDone", ("current", True), ("completed", True), "Btn/Completed"),
             ("completedGoalTodo_TO_completedGoalDone", ("completed", False), ("completed", True), "GoalDone")]
    states = []
    for name, look in idle:
        l = level_look(*look)
        clip("SagaLv_" + name, 0.05, {p: [[0, l[p]]] for p in LEVEL_PARTS})
        states.append(("sagaLvBt_" + name, "SagaLv_" + name))
    for name, a, b, grow in trans:
        la, lb = level_look(*a), level_look(*b)
        clip("SagaLv_" + name, 0.7, {p: [[0, la[p]], [0.3, lb[p]]] for p in LEVEL_PARTS},
             pulse=(grow, [(0, 1), (0.3, 0.6), (0.5, 1.25), (0.7, 1)]))
        states.append(("sagaLvBt_" + name, "SagaLv_" + name))
    controller("SagaMapLevel", states, "sagaLvBt_locked_IDLE")

    clip("SagaRoad_locked_IDLE", 0.05, {}, alpha=[[0, 0.3]])
    clip("SagaRoad_unlocked_IDLE", 0.05, {}, alpha=[[0, 1]])
    clip("SagaRoad_locked_TO_unlocked", 0.4, {}, pulse=("Dot", [(0, 1), (0.2, 1.6), (0.4, 1)]),
         alpha=[[0, 0.3], [0.2, 1]])
    controller("SagaMapRoad", [("sagaLvRoad_locked_IDLE", "SagaRoad_locked_IDLE"),
                               ("sagaLvRoad_locked_TO_unlocked", "SagaRoad_locked_TO_unlocked"),
                               ("sagaLvRoad_unlocked_IDLE", "SagaRoad_unlocked_IDLE")],
               "sagaLvRoad_locked_IDLE")

    gate_parts = ["Bars", "Counter"]
    clip("SagaGate_locked_IDLE", 0.05, {"Bars": [[0, True]], "Counter": [[0, True]]})
    clip("SagaGate_unlocked_IDLE", 0.05, {"Bars": [[0, False]], "Counter": [[0, False]]})
    clip("SagaGate_locked_to_unlocked", 1.0, {"Bars": [[0, True], [0.6, False]], "Counter": [[0, True], [0.8, False]]},
         pulse=("Bars", [(0, 1), (0.3, 1.15), (0.6, 0.2)]))
    controller("SagaMapGate", [("sagaMapGate_locked_IDLE", "SagaGate_locked_IDLE"),
                               ("sagaMapGate_locked_to_unlocked", "SagaGate_locked_to_unlocked"),
                               ("sagaMapGate_unlocked_IDLE", "SagaGate_unlocked_IDLE")],
               "sagaMapGate_locked_IDLE")
    del gate_parts

    def chest_look(closed, glow, opened, counter):
        return {"Hit/Closed": closed, "Glow": glow, "Hit/Opened": opened, "Counter": counter}

    looks = {"locked_IDLE": chest_look(True, False, False, True),
             "unlocked_IDLE": chest_look(True, True, False, False),
             "collected_IDLE": chest_look(False, False, True, False)}
    for name, l in looks.items():
        clip("SagaChest_" + name, 0.05, {p: [[0, x]] for p, x in l.items()})
    a, b = looks["locked_IDLE"], looks["unlocked_IDLE"]
    clip("SagaChest_locked_to_unlocked", 0.9, {p: [[0, a[p]], [0.4, b[p]]] for p in a},
         pulse=("Glow", [(0, 0.2), (0.4, 1.3), (0.9, 1)]))
    controller("SagaMapEpicChest", [("sagaMapEpicChest_locked_IDLE", "SagaChest_locked_IDLE"),
                                    ("sagaMapEpicChest_locked_to_unlocked", "SagaChest_locked_to_unlocked"),
                                    ("sagaMapEpicChest_unlocked_IDLE", "SagaChest_unlocked_IDLE"),
                                    ("sagaMapEpicChest_collected_IDLE", "SagaChest_collected_IDLE")],
               "sagaMapEpicChest_locked_IDLE")

    clip("SagaSelectHatIdle", 0.05, {}, alpha=[[0, 1]])
    write("anim/SagaSelectHatBlink.clip.json", {"length": 1.2, "loop": True, "curves": [
        {"component": "CanvasGroup", "property": "alpha", "keys": [[0, 1], [0.6, 0.25], [1.2, 1]]}]})
    write("anim/SagaSelectHat.controller.json", {
        "parameters": [{"name": "Blink", "type": "trigger"}, {"name": "Idle", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "SagaSelectHatIdle"}, {"name": "Blink", "clip": "SagaSelectHatBlink"}],
        "anyState": [{"to": "Blink", "conditions": [{"parameter": "Blink"}], "canTransitionToSelf": False},
                     {"to": "Idle", "conditions": [{"parameter": "Idle"}], "canTransitionToSelf": False}]})


# --- map element templates ---------------------------------------------------------------


def level_button():
    p = "SagaMapLevelButton"
    parts = [
        obj("Locked", rt(**FULL), [image("saga_lv_locked")], [
            obj("Lock", rt(size=(64, 64), pos=(0, 6)), [image("saga_lv_lock")])]),
        obj("Current", rt(**FULL), [image("saga_lv_current")], active=False),
        obj("Completed", rt(**FULL), [image("saga_lv_completed")], active=False),
        obj("Number", rt(**FULL), text("1", 64), active=True),
        obj("Variation", rt(size=(110, 110), pos=(0, 6)), [image()], active=False),
    ]
    btn = obj("Btn", rt(**FULL), [
        image(color=(1, 1, 1, 0), raycast=True),
        {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
        {"type": "ButtonRelease"}], parts)
    goals = [obj("GoalTodo", rt(size=(64, 64), pos=(0, -96)), [image("saga_goal_star", (0.2, 0.2, 0.25, 0.8))],
                 active=False),
             obj("GoalDone", rt(size=(64, 64), pos=(0, -96)), [image("saga_goal_star")], active=False)]
    comp = {"type": "SagaMapLevel",
            "m_pButton": ref(p + "/Btn", "ButtonRelease"),
            "m_arrLevelNoTexts": [ref(p + "/Btn/Number", "Text")],
            "m_arrVariationImages": [ref(p + "/Btn/Variation", "Image")],
            "m_pCurrentVariationImages": ref(p + "/Btn/Variation", "Image"),
            "m_pCurrentGoalTodo": ref(p + "/GoalTodo", "Image"),
            "m_pCurrentGoalDone": ref(p + "/GoalDone", "Image"),
            "m_pCompletedGoalTodo": ref(p + "/GoalTodo", "Image"),
            "m_pCompletedGoalDone": ref(p + "/GoalDone", "Image"),
            "m_pAnimator": ref(p, "Animator")}
    root = obj(p, rt(size=(170, 170)), [{"type": "Animator", "controller": "SagaMapLevel", "updateMode": 1}, comp],
               [btn] + goals)
    write("templates/screens/saga/SagaMapLevelButton.json", {"objects": [root]})


def road():
    p = "SagaMapRoad"
    root = obj(p, rt(size=(40, 40)), [
        {"type": "CanvasGroup", "alpha": 0.3},
        {"type": "Animator", "controller": "SagaMapRoad", "updateMode": 1},
        {"type": "SagaMapRoad", "m_arrImagesToColor": [ref(p + "/Dot", "Image")], "m_pAnimator": ref(p, "Animator")}],
        [obj("Dot", rt(**FULL), [image("saga_road_dot")])])
    write("templates/screens/saga/SagaMapRoad.json", {"objects": [root]})


def counter(path, width):
    return obj("Counter", rt(size=(width, 120), pos=(0, -150)), [], [
        obj("Goal", rt(size=(72, 72), pos=(-width / 2 + 40, 0)), [image()]),
        obj("Frame", rt(size=(width - 220, 40), pos=(20, 0)), [image("saga_bar_frame", sliced=True)], [
            obj("Fill", rt(amin=(0, 0), amax=(0, 1), size=(0, -8), pivot=(0, 0.5), pos=(4, 0)),
                [image("saga_bar_fill", sliced=True)])]),
        obj("Text", rt(size=(160, 60), pos=(width / 2 - 70, 0)), text("0/0", 40))])


def counter_refs(p):
    return {"pTxtCondition": ref(p + "/Counter/Text", "Text"),
            "pGoalImage": ref(p + "/Counter/Goal", "Image"),
            "m_pParentFillRectTransform": ref(p + "/Counter/Frame", "RectTransform"),
            "m_pFillRectTransform": ref(p + "/Counter/Frame/Fill", "RectTransform")}


def gate():
    p = "SagaMapGate"
    comp = {"type": "SagaMapGate", "pButton": ref(p + "/Arch", "ButtonRelease"), "m_pAnimator": ref(p, "Animator")}
    comp.update(counter_refs(p))
    arch = obj("Arch", rt(size=(300, 300)), [
        image("saga_gate_arch", raycast=True),
        {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
        {"type": "ButtonRelease"}])
    root = obj(p, rt(size=(700, 420)), [{"type": "Animator", "controller": "SagaMapGate", "updateMode": 1}, comp],
               [arch, obj("Bars", rt(size=(170, 210), pos=(0, -30)), [image("saga_gate_bars")]),
                counter(p, 640)])
    write("templates/screens/saga/SagaMapGate.json", {"objects": [root]})


def chest():
    p = "SagaMapEpicChest"
    comp = {"type": "SagaMapEpicChest", "pButton": ref(p + "/Hit", "ButtonRelease"), "m_pAnimator": ref(p, "Animator")}
    comp.update(counter_refs(p))
    root = obj(p, rt(size=(640, 420)), [{"type": "Animator", "controller": "SagaMapEpicChest", "updateMode": 1}, comp], [
        obj("Glow", rt(size=(320, 320), pos=(0, 40)), [image("saga_chest_glow")], active=False),
        obj("Hit", rt(size=(240, 210), pos=(0, 40)), [
            image(color=(1, 1, 1, 0), raycast=True),
            {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
            {"type": "ButtonRelease"}], [
            obj("Closed", rt(**FULL), [image("saga_chest_closed")]),
            obj("Opened", rt(**FULL), [image("saga_chest_open")], active=False)]),
        counter(p, 560)])
    write("templates/screens/saga/SagaMapEpicChest.json", {"objects": [root]})


def level_positions():
    """Level button centres in a panel: a winding path, bottom to top."""
    pts = []
    for i in range(LEVELS):
        y = 480 + i * 205
        x = 260 * math.sin(i * 1.1 + 0.4)
        pts.append((round(x), round(y)))
    return pts


def world_panel(w, name_key, bg, first, last, unlocked_text):
    p = "SagaMenu/EditWorlds/World%d" % w
    kids = [obj("Image", rt(amin=(0, 0), amax=(1, 0), size=(0, PANEL_H), pivot=(0.5, 0)), [image(bg)]),
            obj("Name", rt(amin=(0, 1), size=(420, 80), pivot=(0, 1), pos=(30, -30)), localized(name_key, 40, align=3))]
    pts = level_positions()
    levels = []
    for i, (x, y) in enumerate(pts):
        lk = [obj("TutorialHighlight", rt(size=(230, 230)), [image("saga_lv_highlight")], active=False)]
        if i > 0:
            px, py = pts[i - 1]
            for k in range(1, 4):
                t = k / 4.0
                lk.append(obj("Road", rt(size=(40, 40), pos=(round((px - x) * t), round((py - y) * t))),
                              [{"type": "PrefabInstance", "prefab": "SagaMapRoad"}]))
        lk.append(obj("Button", rt(size=(170, 170)), [{"type": "PrefabInstance", "prefab": "SagaMapLevelButton"}]))
        levels.append(obj("Level%d" % i, rt(amin=(0.5, 0), size=(200, 200), pos=(x, y)),
                          [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], lk))
        # Roads are drawn below the buttons: their holder comes first.
    kids += levels
    comp = {"type": "World_UI", "m_Image": ref(p + "/Image", "RectTransform"),
            "m_pColorForFirstLevel": col(*first), "m_pColorForLastLevel": col(*last),
            "m_pUnLockedTextsToColor": col(*unlocked_text),
            "m_arrLevels": ["%s/Level%d" % (p, i) for i in range(LEVELS)]}
    chest_y = PANEL_H - 250
    kids.append(obj("EpicChest", rt(amin=(0.5, 0), size=(640, 420), pos=(0, chest_y)),
                    [{"type": "Canvas"}, {"type": "GraphicRaycaster"},
                     {"type": "PrefabInstance", "prefab": "SagaMapEpicChest"}]))
    comp["m_pEpicChestPrefab"] = ref(p + "/EpicChest", "PrefabInstance")
    if w > 0:
        kids.append(obj("Gate", rt(amin=(0.5, 0), size=(700, 420), pos=(0, 230)),
                        [{"type": "PrefabInstance", "prefab": "SagaMapGate"}]))
        comp["m_pGatePrefab"] = ref(p + "/Gate", "PrefabInstance")
    return obj("World%d" % w, rt(amin=(0.5, 0), size=(W, PANEL_H), pivot=(0.5, 0)), [comp], kids)


# --- screens -------------------------------------------------------------------------------


def backdrop(color=(0.04, 0.06, 0.16, 1.0)):
    return image(color=color, raycast=True)


def hint_holder(size=(460, 160)):
    return obj("HintHolder", rt(amin=(0, 1), size=size, pivot=(0, 1)),
               [{"type": "PrefabInstance", "prefab": "HintBubble"}], active=False)


def hint(tutorial, path, pos=1, arrow=3, hoff=0, voff=8, button=False):
    return {"m_eTutorialType": tutorial, "m_bHasButton": button,
            "m_pArrowPropreties": {"m_eArrowType": arrow, "m_fArrowHPosPercentFromParent": 50},
            "m_ePosFromReferenceObj": pos, "m_fHorizontalOffset": hoff, "m_fVerticalOffset": voff,
            "referencePath_": path}


def gray_panel(path, on_click=None):
    comps = [image(color=(0, 0, 0, 0.62), raycast=True)]
    if on_click:
        comps += [{"type": "ButtonRelease", "m_pOnClick": on_click}]
    return obj("PanelGray", rt(**FULL), comps, active=False)


def saga_menu():
    p = "SagaMenu"
    worlds = [world_panel(0, "WORLD_0_ITEMS_NAME", "saga_bg_w0", (0.95, 0.35, 0.2), (0.95, 0.85, 0.2),
                          (1, 1, 1)),
              world_panel(1, "WORLD_1_ITEMS_NAME", "saga_bg_w1", (0.2, 0.55, 0.95), (0.75, 0.3, 0.9),
                          (1, 1, 1))]
    edit = obj("EditWorlds", rt(**FULL), [], worlds + [
        obj("Top", rt(amin=(0.5, 0), size=(W, 288), pivot=(0.5, 0)), [image("saga_deco_top")]),
        obj("Bottom", rt(amin=(0.5, 0), size=(W, 288), pivot=(0.5, 0)), [image("saga_deco_bottom")])])
    scroll = obj("Scroll", rt(amin=(0, 0), amax=(1, 1), size=(0, -170), pivot=(0.5, 0), pos=(0, 0)), [
        image(color=(0.1, 0.3, 0.15, 1), raycast=True),
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": p + "/Scroll/Content", "viewport": p + "/Scroll",
         "horizontal": False, "vertical": True, "movementType": 2, "inertia": True,
         "onValueChanged": call(p, "SagaMenu", "OnScroll")}],
        [obj("Content", rt(amin=(0.5, 0), size=(W, 0), pivot=(0.5, 0)), [])])
    header = obj("Header", rt(amin=(0, 1), amax=(1, 1), size=(0, 170), pivot=(0.5, 1)),
                 [image("menu_bar", sliced=True)],
                 [obj("Title", rt(**FULL), localized("BTN_MAIN_SAGA", 64, (1, 0.88, 0.54, 1)))])
    home = button("Home", rt(amin=(0, 0), size=(170, 170), pivot=(0, 0), pos=(30, 30)),
                  call(p, "SagaMenu", "OnBackButton"), sprite="menu_btn_blue_normal",
                  children=[obj("Icon", rt(size=(96, 96)), [image("saga_icon_home")]),
                            obj("Badge", rt(amin=(1, 1), size=(48, 48), pos=(-12, -12)), [image("saga_badge")],
                                active=False)])
    home["components"].append({"type": "Canvas"})
    home["components"].append({"type": "GraphicRaycaster"})
    toggle = obj("DevUnlockAll", rt(amin=(1, 0), size=(10, 10), pivot=(1, 0)), [])
    comp = {"type": "SagaMenu", "m_eType": 2,
            "m_pScrollRect": ref(p + "/Scroll", "ScrollRect"),
            "m_Content": ref(p + "/Scroll/Content", "RectTransform"),
            "m_EditWorlds": p + "/EditWorlds",
            "m_ImageWorldsTOP": p + "/EditWorlds/Top", "m_ImageWorldsBOTTOM": p + "/EditWorlds/Bottom",
            "m_arrWorld_UI": [ref(p + "/EditWorlds/World0", "World_UI"), ref(p + "/EditWorlds/World1", "World_UI")],
            "m_pPanelGray": p + "/PanelGray",
            "m_pPanelGrayButton": ref(p + "/PanelGray", "ButtonRelease"),
            "m_pPanelTutorial": p + "/PanelTutorial",
            "m_pBtnBack": ref(p + "/Home", "ButtonRelease"),
            "m_pBtnBackBadge_": ref(p + "/Home/Badge", "Image"),
            "m_pToggle": p + "/DevUnlockAll",
            "m_arrVariationIconTypes_": [1001, 1003, 1004, 1005],
            "m_arrVariationIconSprites_": ["cur_dust_pirate", "cur_dust_zeus", "cur_dust_magician", "cur_dust_alien"],
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"),
            "m_arrHintWidgetsProperties": [hint(701, "", 1, 3), hint(702, "Home", 2, 3), hint(704, "", 3, 1)]}
    root = obj(p, rt(**FULL), [backdrop(), comp], [
        scroll, header, gray_panel(p, call(p, "SagaMenu", "OnPanelGrayButtonClick")),
        obj("PanelTutorial", rt(**FULL), [image(color=(0, 0, 0, 0))], active=False),
        home, toggle, edit, hint_holder()], active=False)
    write("templates/screens/saga/SagaMenu.json", {"objects": [root]})


HATS = [(0, "saga_hat_none"), (1, "cur_dust_pirate"), (2, "cur_dust_zeus"), (3, "cur_dust_magician"),
        (4, "cur_dust_alien")]


# --- goal and score chest widgets ---------------------------------------------------------

GOAL_LOOKS = {
    # trigger: (coloured item, star, failed, pulse)
    "Neutral_Idle": (False, False, False, False),
    "Neutral_Animated": (False, False, False, True),
    "Completed_Idle": (True, True, False, False),
    "Completed_Animated": (True, True, False, True),
    "Completed_Idle_Pause": (True, True, False, False),
    "Failed_Idle": (False, False, True, False),
}


def goal_anims():
    states, any_state = [], []
    for name, (coloured, star_on, failed, pulse) in GOAL_LOOKS.items():
        length = 0.9 if pulse else 0.3
        curves = [{"path": k, "component": "GameObject", "property": "active", "interpolation": "constant",
                   "keys": ([[0, False], [0.35, True]] if pulse and k == "Item/Colored" else [[0, x]])}
                  for k, x in (("Item/Colored", coloured), ("Star", star_on), ("Failed", failed))]
        if pulse:
            for axis in ("x", "y"):
                curves.append({"path": "Item", "component": "Transform", "property": "localScale." + axis,
                               "keys": [[0, 1], [0.35, 1.3], [0.6, 0.95], [0.9, 1]]})
        # Every look ends by telling the win sequence the goal has been shown.
        write("anim/InfoGoal_%s.clip.json" % name, {"length": length, "loop": False, "curves": curves,
                                                     "events": [{"time": length, "function": "OnAnimEnded"}]})
        states.append({"name": name, "clip": "InfoGoal_" + name})
        any_state.append({"to": name, "conditions": [{"parameter": name}], "canTransitionToSelf": False})
    write("anim/InfoGoal.controller.json", {"parameters": [{"name": n, "type": "trigger"} for n in GOAL_LOOKS],
                                             "defaultState": "Neutral_Idle", "states": states,
                                             "anyState": any_state})


def info_goal():
    p = "InfoGoalWidget"
    write("templates/screens/saga/%s.json" % p, {"objects": [obj(p, rt(size=(960, 220)), [
        image("menu_bar", (1, 1, 1, 0.9), sliced=True), {"type": "Canvas"},
        {"type": "Animator", "controller": "InfoGoal", "updateMode": 1},
        {"type": "InfoGoalUI", "m_pImgWorldGoalItem_Gray": ref(p + "/Item/Gray", "Image"),
         "m_pImgWorldGoalItem_Colored": ref(p + "/Item/Colored", "Image"),
         "m_pImgGoal": ref(p + "/Goal", "Image"), "m_pTxtGoal": ref(p + "/Text", "Text"),
         "m_pTxtGoalPercent": ref(p + "/Percent", "Text")}], [
        obj("Item", rt(amin=(0, 0.5), size=(160, 160), pos=(110, 0)), [], [
            obj("Gray", rt(**FULL), [image("saga_item_w0", (0.3, 0.32, 0.4, 1))]),
            obj("Colored", rt(**FULL), [image("saga_item_w0")], active=False)]),
        obj("Star", rt(amin=(0, 0.5), size=(70, 70), pos=(170, 55)), [image("saga_goal_star")], active=False),
        obj("Failed", rt(amin=(0, 0.5), size=(70, 70), pos=(170, 55)), text("X", 56, (1, 0.35, 0.3, 1)),
            active=False),
        obj("Goal", rt(amin=(0, 0.5), size=(110, 110), pos=(280, 0)), [image()]),
        obj("Text", rt(amin=(0, 0.5), size=(580, 130), pivot=(0, 0.5), pos=(350, 22)), text("", 38, align=3)),
        obj("Percent", rt(amin=(0, 0.5), size=(580, 60), pivot=(0, 0.5), pos=(350, -60)),
            text("", 40, (1, 0.88, 0.54, 1), align=3))])]})


CHEST_BAR_X = (-300, 0, 300)


def chest_bar_anims():
    parts = ["Fill"] + ["Chest%d/Open" % i for i in (1, 2, 3)] + ["Chest%d/Tap" % i for i in (1, 2, 3)]

    def look(reached, tap_on=None, opened=None):
        d = {"Chest%d/Open" % (i + 1): opened == i for i in range(3)}
        d.update({"Chest%d/Tap" % (i + 1): tap_on == i for i in range(3)})
        return d, reached

    def clip_of(name, length, d, fill_keys, events=(), pulse=None):
        curves = [{"path": k, "component": "GameObject", "property": "active", "interpolation": "constant",
                   "keys": [[0, x]]} for k, x in d.items()]
        curves.append({"path": "Track/Fill", "component": "Image", "property": "fillAmount", "keys": fill_keys})
        if pulse:
            for axis in ("x", "y"):
                curves.append({"path": pulse[0], "component": "Transform", "property": "localScale." + axis,
                               "keys": pulse[1]})
        write("anim/ScoreChestBar_%s.clip.json" % name, {"length": length, "loop": False, "curves": curves,
                                                         "events": list(events)})
        return {"name": name, "clip": "ScoreChestBar_" + name}

    reach = {0: 0.22, 1: 0.5, 2: 0.78}
    states = [clip_of("Idle", 0.05, look(0)[0], [[0, 0]])]
    triggers = ["ScoreChestNone"]
    states.append(clip_of("ScoreChestNone", 1.2, look(0)[0], [[0, 0], [1.2, 0.15]],
                          [{"time": 1.2, "function": "OnFillAnimEnded"}]))
    for i in range(3):
        n = "ScoreChest%d" % (i + 1)
        f = reach[i] if i < 2 else 1.0
        triggers += [n, n + "_Press", n + "_Release", n + "_Pause"]
        states.append(clip_of(n, 1.2, look(0, tap_on=i)[0], [[0, 0], [1.2, f]],
                              [{"time": 1.2, "function": "OnFillAnimEnded"}],
                              ("Chest%d" % (i + 1), [[0, 1], [1.0, 1], [1.1, 1.2], [1.2, 1.1]])))
        states.append(clip_of(n + "_Press", 0.15, look(0, tap_on=i)[0], [[0, f]],
                              [{"time": 0.15, "function": "OnPressAnimEnded"}],
                              ("Chest%d" % (i + 1), [[0, 1.1], [0.15, 0.9]])))
        states.append(clip_of(n + "_Release", 0.35, look(0, opened=i)[0], [[0, f]],
                              [{"time": 0.35, "function": "OnReleaseAnimEnded"}],
                              ("Chest%d" % (i + 1), [[0, 0.9], [0.2, 1.25], [0.35, 1]])))
        states.append(clip_of(n + "_Pause", 0.05, look(0)[0], [[0, f]]))
    del parts
    write("anim/ScoreChestBar.controller.json", {
        "parameters": [{"name": t, "type": "trigger"} for t in triggers], "defaultState": "Idle",
        "states": states,
        "anyState": [{"to": t, "conditions": [{"parameter": t}], "canTransitionToSelf": False} for t in triggers]})


def score_chest_bar():
    p = "ScoreChestsBarWidget"
    chests = []
    for i, x in enumerate(CHEST_BAR_X):
        c = "Chest%d" % (i + 1)
        chests.append(obj(c, rt(size=(200, 200), pos=(x, 40)), [], [
            obj("Closed", rt(size=(170, 150), pos=(0, 10)), [image("chest_score%d_bottom" % i)], [
                obj("Lid", rt(size=(170, 110), pos=(0, 70)), [image("chest_score%d_top_closed" % i)])]),
            obj("Open", rt(size=(170, 150), pos=(0, 10)), [image("chest_score%d_bottom" % i)], [
                obj("Lid", rt(size=(170, 110), pos=(0, 85)), [image("chest_score%d_top_open" % i)])],
                active=False),
            obj("Score", rt(size=(220, 56), pos=(0, -110)), text("", 36)),
            obj("Tap", rt(size=(260, 56), pos=(0, 150)), localized("TAP_TO_OPEN", 34, (1, 0.9, 0.4, 1)),
                active=False)]))
    write("templates/screens/saga/%s.json" % p, {"objects": [obj(p, rt(size=(960, 420)), [
        image(color=(0, 0, 0, 0), raycast=True), {"type": "Canvas"}, {"type": "GraphicRaycaster"},
        {"type": "Animator", "controller": "ScoreChestBar", "updateMode": 1},
        {"type": "ScoreChestsBar", "m_arrObjChest": ["%s/Chest%d" % (p, i) for i in (1, 2, 3)],
         "m_arrTxtScore": [ref("%s/Chest%d/Score" % (p, i), "Text") for i in (1, 2, 3)],
         "m_arrTxtTap": [ref("%s/Chest%d/Tap" % (p, i), "Text") for i in (1, 2, 3)]}], [
        obj("Track", rt(size=(820, 30), pos=(0, -120)), [image("saga_bar_frame", sliced=True)], [
            obj("Fill", rt(**FULL), [dict(image("saga_bar_fill"), imageType=2, fillMethod=0, fillAmount=0)])])]
        + chests)]})


def nav_bar(p, buttons):
    """A bottom bar of plain buttons: (name, method, sprite, label key)."""
    kids = []
    n = len(buttons)
    for i, (name, method, sprite, key) in enumerate(buttons):
        x = (i - (n - 1) / 2.0) * 380
        kids.append(button(name, rt(size=(340, 150), pos=(x, 0)), call(p, p, method), sprite=sprite, key=key))
    return obj("NavBar", rt(amin=(0, 0), amax=(1, 0), size=(0, 230), pivot=(0.5, 0)),
               [image("menu_bar", sliced=True)], kids)


def title_block(p, pause=False):
    return obj("Info", rt(amin=(0.5, 1), size=(1000, 180), pivot=(0.5, 1), pos=(0, -50)),
               [{"type": "SagaMazeUIInfo", "m_pTxtTitleLevel": ref(p + "/Info/Title", "Text"),
                 "m_pObjTimer": p + "/Info/Timer", "m_pTxtTimerValue": ref(p + "/Info/Timer", "Text"),
                 "m_bOnPauseScreen_": pause}],
               [obj("Title", rt(amin=(0, 0.35), amax=(1, 1), size=(0, 0)), text("", 72, (1, 0.88, 0.54, 1))),
                obj("Timer", rt(amin=(0, 0), amax=(1, 0.35), size=(0, 0)), text("", 40), active=False)])


def intro():
    p = "SagaMazeIntroMenu"
    hats, parents = [], []
    for i, (hat, _) in enumerate(HATS):
        holder = obj("Hat%d" % hat, rt(amin=(0.5, 1), size=(240, 330), pos=((i - 2) * 210, -610)),
                     [{"type": "PrefabInstance", "prefab": "HatSelector"}])
        holder["transform"]["scale"] = v(0.8, 0.8)
        hats.append(holder)
        parents.append(ref("%s/Panel/Hat%d" % (p, hat), "PrefabInstance"))
    panel = obj("Panel", rt(size=(1080, 1100), pos=(0, 80)), [image("menu_panel", sliced=True)], [
        obj("Goal", rt(amin=(0.5, 1), size=(960, 220), pos=(0, -170)),
            [{"type": "PrefabInstance", "prefab": "InfoGoalWidget"}]),
        obj("SelectHat", rt(amin=(0.5, 1), size=(960, 80), pivot=(0.5, 1), pos=(0, -370)),
            localized("TUTORIAL_SAGA_INTRO_LEVEL2_SELECT_HAT", 46) +
            [{"type": "CanvasGroup"}, {"type": "Animator", "controller": "SagaSelectHat", "updateMode": 1}])]
        + hats + [
        obj("Price", rt(amin=(0.5, 0), size=(600, 80), pivot=(0.5, 0), pos=(0, 140)), text("", 46)),
        obj("PriceIcon", rt(amin=(0.5, 0), size=(72, 72), pivot=(0.5, 0), pos=(-120, 144)),
            [image("cur_quarter")])])
    play = button("Play", rt(amin=(0.5, 0), size=(460, 160), pivot=(0.5, 0), pos=(0, 40)),
                  call(p, p, "OnPlayButtonClicked"), key="PLAY", label_size=60)
    play["components"][2]["m_pOnClickDisabled"] = call(p, p, "OnPlayButtonDisabledClicked")
    play["components"][2]["m_eDisabledMode"] = 1
    play["components"] += [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]
    back = button("Back", rt(amin=(0, 0), size=(170, 160), pivot=(0, 0), pos=(30, 40)),
                  call(p, p, "OnBackButton"), sprite="menu_btn_blue_normal",
                  children=[obj("Icon", rt(size=(96, 96)), [image("wdg_icon_left")])])
    comp = {"type": p, "m_eType": 4, "m_pObjHatsParent": p + "/Panel",
            "m_arrHatTypes_": [h for h, _ in HATS], "m_arrHatParents_": parents,
            "m_pPrefInstInfoGoal": ref(p + "/Panel/Goal", "PrefabInstance"),
            "m_pObjPanelGray": p + "/PanelGray",
            "m_pTxtSelectHat": ref(p + "/Panel/SelectHat", "Animator"),
            "m_pBtnPlay": ref(p + "/Play", "ButtonRelease"),
            "m_pTxtTitle_": ref(p + "/Title", "Text"),
            "m_pTxtPrice_": ref(p + "/Panel/Price", "Text"),
            "m_pTopBarContainer": ref(p + "/TopBar", "PrefabInstance"),
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"),
            "m_arrHintWidgetsProperties": [hint(901, "Panel/Goal", 4, 1, button=True),
                                           hint(902, "Panel/Hat1", 4, 1, button=True)]}
    root = obj(p, rt(**FULL), [backdrop(), comp], [
        obj("TopBar", rt(amin=(0, 1), amax=(1, 1), size=(0, 150), pivot=(0.5, 1)),
            [{"type": "PrefabInstance", "prefab": "WidgetsTopBar"}]),
        obj("Title", rt(amin=(0.5, 1), size=(1000, 110), pivot=(0.5, 1), pos=(0, -180)),
            text("", 80, (1, 0.88, 0.54, 1))),
        panel, gray_panel(p), play, back, hint_holder()], active=False)
    write("templates/screens/saga/SagaMazeIntroMenu.json", {"objects": [root]})


def results_panel(p, children):
    return obj("Panel", rt(size=(1040, 1150), pos=(0, 120)), [image("menu_panel", sliced=True)], children)


def holder(name, transform, prefab, active=True):
    return obj(name, transform, [{"type": "PrefabInstance", "prefab": prefab}], active=active)


def win():
    p = "SagaMazeWinResultsMenu"
    panel = results_panel(p, [
        obj("Banner", rt(amin=(0.5, 1), size=(960, 110), pivot=(0.5, 1), pos=(0, -40)),
            localized("GAMEPLAY_YOU_WIN", 72, (1, 0.88, 0.54, 1))),
        holder("Goal", rt(amin=(0.5, 1), size=(960, 220), pos=(0, -280)), "InfoGoalWidget"),
        holder("Score", rt(amin=(0.5, 1), size=(700, 200), pos=(0, -500)), "ScoreResultsWidget"),
        holder("ChestBar", rt(amin=(0.5, 1), size=(960, 420), pos=(0, -830)), "ScoreChestsBarWidget"),
        holder("Recap", rt(amin=(0.5, 1), size=(960, 440), pos=(0, -830)), "RewardsRecapWidget")])
    nav = nav_bar(p, [("Retry", "OnReplayButtonClicked", "menu_btn_blue_normal", "RETRY_GAME"),
                      ("Next", "OnBackButton", "menu_btn_green_normal", "OK")])
    for b in nav["children"]:
        b["components"] += [{"type": "Canvas"}, {"type": "GraphicRaycaster"}]
    comp = {"type": p, "m_eType": 7,
            "m_pBtnBack": ref(p + "/NavBar/Next", "ButtonRelease"),
            "m_pBtnRetry": ref(p + "/NavBar/Retry", "ButtonRelease"),
            "m_pObjPanelStopTap": p + "/StopTap", "m_pObjPanelGray": p + "/PanelGray",
            "m_pObjParentInfoGoal": ref(p + "/Panel/Goal", "PrefabInstance"),
            "m_pObjParentScoreWidget": ref(p + "/Panel/Score", "PrefabInstance"),
            "m_pParentPrefScoreChestBar": ref(p + "/Panel/ChestBar", "PrefabInstance"),
            "m_pPrefParentAllRewards": ref(p + "/Panel/Recap", "PrefabInstance"),
            "m_pObjParentOpenChest": ref(p + "/Chest", "PrefabInstance"),
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"),
            "m_arrHintWidgetsProperties": [hint(1201, "Panel/ChestBar", 2, 3),
                                           hint(1202, "NavBar/Next", 1, 4), hint(1203, "NavBar/Next", 1, 4)]}
    root = obj(p, rt(**FULL), [backdrop(), comp], [
        title_block(p), panel, nav, holder("Chest", rt(size=(1040, 1150), pos=(0, 120)), "OpenChestPanel"),
        obj("StopTap", rt(amin=(0, 0), amax=(1, 0), size=(0, 230), pivot=(0.5, 0)),
            [image(color=(0, 0, 0, 0), raycast=True)], active=False),
        gray_panel(p), hint_holder()], active=False)
    write("templates/screens/saga/SagaMazeWinResultsMenu.json", {"objects": [root]})


def lose():
    p = "SagaMazeLoseResultsMenu"
    panel = results_panel(p, [
        obj("Banner", rt(amin=(0.5, 1), size=(960, 110), pivot=(0.5, 1), pos=(0, -60)),
            localized("DRAVO_WINS", 72, (1, 0.5, 0.45, 1))),
        obj("Ghost", rt(size=(260, 260), pos=(0, 40)), [image("ghost_body_0", (1, 0.25, 0.25, 1))]),
        obj("Try", rt(amin=(0.5, 0), size=(960, 100), pivot=(0.5, 0), pos=(0, 80)), localized("TRY_AGAIN", 52))])
    nav = nav_bar(p, [("Back", "OnBackButton", "menu_btn_blue_normal", "OK"),
                      ("Replay", "OnReplayButtonClicked", "menu_btn_green_normal", "RETRY_GAME")])
    comp = {"type": p, "m_eType": 8}
    root = obj(p, rt(**FULL), [backdrop(), comp], [title_block(p), panel, nav], active=False)
    write("templates/screens/saga/SagaMazeLoseResultsMenu.json", {"objects": [root]})


def sound_toggles():
    """Music, sounds and help as toggles over their names (the pause screens')."""
    p = "SoundTogglesPanel"
    write("templates/screens/widgets/%s.json" % p, {"objects": [obj(p, rt(size=(900, 260)), [
        {"type": "TogglesPanel", "m_pButtonsBarPref": ref(p + "/Bar", "PrefabInstance"),
         "m_arrSpritesBg_": ["menu_btn_green_normal"] * 3 + ["menu_btn_blue_normal"],
         "m_arrSpritesImg_": ["wdg_icon_music", "wdg_icon_sound", "wdg_icon_sound", "wdg_icon_help"],
         "m_arrSpritesBgOff_": ["menu_btn_red_normal"] * 4,
         "m_arrSpritesImgOff_": ["wdg_icon_music", "wdg_icon_sound", "wdg_icon_sound", "wdg_icon_help"],
         "m_arrNameKeys_": ["SETTINGS_MUSIC", "SETTINGS_SFX", "SETTINGS_NOTIFICATIONS", "SETTINGS_HELP"]}], [
        holder("Bar", rt(**FULL), "WidgetsButtonsBar")])]})


def pause():
    p = "SagaMazePauseMenu"
    panel = results_panel(p, [
        holder("Goal", rt(amin=(0.5, 1), size=(960, 220), pos=(0, -160)), "InfoGoalWidget"),
        holder("Score", rt(amin=(0.5, 1), size=(700, 200), pos=(0, -390)), "ScoreResultsWidget"),
        holder("ChestBar", rt(amin=(0.5, 1), size=(960, 420), pos=(0, -680)), "ScoreChestsBarWidget"),
        holder("Toggles", rt(amin=(0.5, 0), size=(900, 260), pos=(0, 170)), "SoundTogglesPanel")])
    nav = nav_bar(p, [("Exit", "OnExitButtonClicked", "menu_btn_red_normal", "QUIT_GAME"),
                      ("Retry", "OnRetryButtonClicked", "menu_btn_blue_normal", "RETRY_GAME"),
                      ("Resume", "OnResumeButtonClicked", "menu_btn_green_normal", "PLAY")])
    comp = {"type": p, "m_eType": 6, "m_pBtnRetry": ref(p + "/NavBar/Retry", "ButtonRelease"),
            "m_pPrefParentToggles": ref(p + "/Panel/Toggles", "PrefabInstance"),
            "m_pPrefParentInfoGoal": ref(p + "/Panel/Goal", "PrefabInstance"),
            "m_pPrefParentScoreWidget": ref(p + "/Panel/Score", "PrefabInstance"),
            "m_pPrefParentScoreBar": ref(p + "/Panel/ChestBar", "PrefabInstance")}
    root = obj(p, rt(**FULL), [backdrop((0.04, 0.06, 0.16, 0.92)), comp], [title_block(p, True), panel, nav],
               active=False)
    write("templates/screens/SagaMazePauseMenu.json", {"objects": [root]})


def gate_popup():
    p = "TutorialSagaGatePopupMenu"
    comp = {"type": p, "m_eType": 20, "m_bIsPopup": True,
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"),
            "m_arrHintWidgetsProperties": [hint(801, "", 0, 0, button=True), hint(802, "", 0, 0, button=True)]}
    ok = button("Ok", rt(amin=(0.5, 0.5), size=(300, 130), pos=(0, -260)), call(p, p, "OnOkButtonClicked"),
                key="OK")
    root = obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.55), raycast=True), comp], [
        obj("Card", rt(size=(900, 420), pos=(0, 40)), [image("menu_popup_frame", sliced=True)], [
            obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-80, -80)), localized("SAGA_GATE_CLICK_ON_LOCKED_GATE_HINT", 44))]),
        ok, hint_holder()], active=False)
    write("templates/screens/saga/TutorialSagaGatePopupMenu.json", {"objects": [root]})


def gameplay_tutorial_popup():
    p = "TutorialGameplayPopupMenu"
    hints = [hint(t, "", 1, 3, button=True) for t in (301, 302, 303, 304, 308)]
    # The start hint keeps the place given here, over the middle of the maze.
    hints.append(hint(309, "Anchor", 1, 0, button=True))
    comp = {"type": p, "m_eType": 19, "m_bIsPopup": True,
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"), "m_arrHintWidgetsProperties": hints}
    root = obj(p, rt(**FULL), [comp], [
        obj("Anchor", rt(size=(10, 10), pos=(-230, 200)), []), hint_holder()], active=False)
    write("templates/screens/saga/TutorialGameplayPopupMenu.json", {"objects": [root]})



# The maze objects' introductions, then one per themed character.
VARIATION_TUTORIALS = ((101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 120, 121, 122)
                       + tuple(range(1402, 1430)))


def gameplay_variation_popup():
    """The first meeting with a gameplay variation: its hint, with its title,
    text and OK, in the middle of the screen over a dimmed round."""
    p = "TutorialGameplayVariationPopupMenu"
    # A character's introduction runs to a few sentences, hence the larger
    # bubble; it is centred over the anchor, its left edge half its width and
    # half the anchor's (10) left of the anchor's corner.
    size = (620, 320)
    hints = [hint(t, "Anchor", 1, 0, hoff=size[0] // 2 + 5, button=True) for t in VARIATION_TUTORIALS]
    comp = {"type": p, "m_eType": 17, "m_bIsPopup": True,
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"), "m_arrHintWidgetsProperties": hints}
    root = obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.55), raycast=True), comp], [
        obj("Anchor", rt(size=(10, 10), pos=(0, 120)), []), hint_holder(size)], active=False)
    write("templates/screens/saga/TutorialGameplayVariationPopupMenu.json", {"objects": [root]})


def main():
    os.makedirs(os.path.join(ROOT, "templates/screens/saga"), exist_ok=True)
    art()
    anims()
    level_button()
    road()
    gate()
    chest()
    saga_menu()
    goal_anims()
    chest_bar_anims()
    info_goal()
    score_chest_bar()
    sound_toggles()
    intro()
    win()
    lose()
    pause()
    gate_popup()
    gameplay_tutorial_popup()
    gameplay_variation_popup()


if __name__ == "__main__":
    main()
