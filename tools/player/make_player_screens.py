#!/usr/bin/env python3
"""Writes the content of the player's screens: the leaderboard element, the
profile, the account card and popups, the missions screen with its rows,
titles, button and icons, the age gate and the connection popup, and their
art.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/player/make_player_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sagamap"))
from make_saga_screens import (FULL, button, call, col, grad, image, localized, obj, ref,  # noqa: E402
                               rt, text, write)

GOLD = (1, 0.88, 0.54, 1)

# The back button every screen has: the blue button with the left arrow.
BACK_LOOK = dict(sprite="menu_btn_blue_normal",
                 children=[obj("Icon", rt(size=(90, 90)), [image("wdg_icon_left")])])


def fitted(sprite=None):
    """An image keeping its sprite's aspect."""
    c = image(sprite)
    c["preserveAspect"] = True
    return c


def element():
    p = "LeaderboardElement"
    comp = {"type": "LeaderboardElementUI",
            "m_pOngoingLdbBkgColor": col(0.2, 0.45, 0.85), "m_pOngoingLdbTxtColor": col(1, 1, 1),
            "m_pClosedLdbBkgColor": col(0.3, 0.32, 0.4), "m_pClosedLdbTxtColor": col(0.78, 0.8, 0.86),
            "m_pName": ref(p + "/Name", "Text"), "m_pUserData": ref(p + "/UserData", "Text"),
            "m_pBkgImage": ref(p, "Image")}
    root = obj(p, rt(amin=(0, 1), amax=(1, 1), size=(-20, 150), pivot=(0.5, 1)),
               [image("menu_btn_tint_normal", raycast=True, sliced=True),
                {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
                {"type": "ButtonRelease", "m_pOnClick": call(p, "LeaderboardElementUI", "OnButtonClick")},
                comp],
               [obj("Icon", rt(amin=(0, 0.5), size=(96, 96), pivot=(0, 0.5), pos=(24, 0)),
                    [image("trn_medal_gold")]),
                obj("Name", rt(amin=(0, 0.5), amax=(1, 1), size=(-170, 0), pivot=(0, 0.5), pos=(140, 0)),
                    text("", 44, align=3)),
                obj("UserData", rt(amin=(0, 0), amax=(1, 0.5), size=(-170, 0), pivot=(0, 0.5), pos=(140, 0)),
                    text("", 34, bold=False, align=3))])
    write("templates/screens/LeaderboardElement.json", {"objects": [root]})


# --- art ----------------------------------------------------------------------------------

def art():
    s = []

    def sprite(name, w, h, shapes, border=None):
        entry = {"name": name, "size": [w, h], "pivot": [0.5, 0.5], "ppu": 100, "shapes": shapes}
        if border:
            entry["border"] = {"left": border, "bottom": border, "right": border, "top": border}
        s.append(entry)

    outline = {"width": 4, "color": "#0c1a3a"}
    # Mission icons: a pellet pile, a ghost, a fruit, a trophy, a crown, a
    # maze corner, and the missions button's scroll.
    sprite("mis_icon_pellets", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#2a3f8f", "#5b7fe0"),
         "stroke": outline},
        {"type": "circle", "center": [40, 64], "radius": 10, "fill": "#ffe9b0"},
        {"type": "circle", "center": [64, 64], "radius": 10, "fill": "#ffe9b0"},
        {"type": "circle", "center": [88, 64], "radius": 18, "fill": "#fff4d6", "stroke": {"width": 3, "color": "#e0b84a"}}])
    sprite("mis_icon_ghost", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#5a1f6f", "#a352c9"),
         "stroke": outline},
        {"type": "circle", "center": [64, 74], "radius": 30, "fill": "#ff5a6a"},
        {"type": "box", "rect": [34, 34, 60, 40], "fill": "#ff5a6a"},
        {"type": "polygon", "points": [[34, 34], [44, 24], [54, 34], [64, 24], [74, 34], [84, 24], [94, 34]],
         "fill": "#ff5a6a"},
        {"type": "circle", "center": [52, 74], "radius": 8, "fill": "#ffffff"},
        {"type": "circle", "center": [76, 74], "radius": 8, "fill": "#ffffff"},
        {"type": "circle", "center": [54, 72], "radius": 4, "fill": "#1a2a6a"},
        {"type": "circle", "center": [78, 72], "radius": 4, "fill": "#1a2a6a"}])
    sprite("mis_icon_fruit", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#1f5f2f", "#4fb360"),
         "stroke": outline},
        {"type": "circle", "center": [50, 52], "radius": 20, "fill": "#e8303a", "stroke": {"width": 3, "color": "#5a0a10"}},
        {"type": "circle", "center": [80, 48], "radius": 20, "fill": "#e8303a", "stroke": {"width": 3, "color": "#5a0a10"}},
        {"type": "polygon", "points": [[50, 70], [66, 100], [70, 98], [80, 66]], "fill": "#3f8a00"}])
    sprite("mis_icon_trophy", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#6f4a10", "#d09a2a"),
         "stroke": outline},
        {"type": "box", "rect": [40, 58, 48, 40], "radius": 14, "fill": "#ffd84a", "stroke": {"width": 3, "color": "#7a5200"}},
        {"type": "box", "rect": [58, 36, 12, 24], "fill": "#ffd84a"},
        {"type": "box", "rect": [42, 26, 44, 12], "radius": 4, "fill": "#ffd84a", "stroke": {"width": 3, "color": "#7a5200"}}])
    sprite("mis_icon_maze", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#103f5f", "#2a8fd0"),
         "stroke": outline},
        {"type": "box", "rect": [30, 30, 68, 10], "radius": 4, "fill": "#9fe0ff"},
        {"type": "box", "rect": [30, 30, 10, 68], "radius": 4, "fill": "#9fe0ff"},
        {"type": "box", "rect": [54, 54, 44, 10], "radius": 4, "fill": "#9fe0ff"},
        {"type": "box", "rect": [88, 54, 10, 44], "radius": 4, "fill": "#9fe0ff"},
        {"type": "circle", "center": [66, 82], "radius": 8, "fill": "#ffe27a"}])
    sprite("mis_icon_daily", 128, 128, [
        {"type": "circle", "center": [64, 64], "radius": 58, "fill": grad(6, 122, "#7a2a10", "#f07a3a"),
         "stroke": outline},
        {"type": "circle", "center": [64, 64], "radius": 34, "fill": "#fff1c8", "stroke": {"width": 4, "color": "#7a3a10"}},
        {"type": "box", "rect": [61, 62, 6, 28], "fill": "#7a3a10"},
        {"type": "box", "rect": [62, 61, 22, 6], "fill": "#7a3a10"}])
    sprite("mis_button", 160, 160, [
        {"type": "box", "rect": [8, 8, 144, 144], "radius": 30, "fill": grad(8, 152, "#1f3f9f", "#4f7fef"),
         "stroke": {"width": 5, "color": "#0c1a3a"}},
        {"type": "box", "rect": [44, 36, 72, 92], "radius": 10, "fill": "#fff4d6", "stroke": {"width": 4, "color": "#7a5a2a"}},
        {"type": "box", "rect": [56, 96, 48, 6], "fill": "#7a5a2a"},
        {"type": "box", "rect": [56, 78, 48, 6], "fill": "#7a5a2a"},
        {"type": "box", "rect": [56, 60, 32, 6], "fill": "#7a5a2a"},
        {"type": "polygon", "points": [[92, 44], [100, 56], [120, 30], [114, 26], [100, 46], [96, 40]],
         "fill": "#3fb34a"}])
    sprite("mis_bar_bg", 64, 32, [{"type": "box", "rect": [0, 0, 64, 32], "radius": 14, "fill": "#0a1230",
                                   "stroke": {"width": 3, "color": "#2a3f8f"}}], border=15)
    sprite("mis_bar_fill", 256, 32, [{"type": "box", "rect": [2, 2, 252, 28], "radius": 12,
                                      "fill": grad(2, 30, "#3fa01a", "#9fe05a")}])
    sprite("mis_tick", 96, 96, [
        {"type": "circle", "center": [48, 48], "radius": 44, "fill": "#3fb34a", "stroke": {"width": 4, "color": "#0c3a10"}},
        {"type": "polygon", "points": [[26, 50], [40, 34], [72, 68], [64, 76], [40, 50], [34, 58]], "fill": "#ffffff"}])
    sprite("mis_timer_frame", 64, 64, [{"type": "box", "rect": [2, 2, 60, 60], "radius": 18,
                                        "stroke": {"width": 3, "color": "#ffd84acc"}}], border=20)
    sprite("mis_gradient_top", 16, 64, [{"type": "box", "rect": [0, 0, 16, 64],
                                         "fill": grad(0, 64, "#04081a00", "#04081aff")}])
    sprite("mis_gradient_bottom", 16, 64, [{"type": "box", "rect": [0, 0, 16, 64],
                                            "fill": grad(0, 64, "#04081aff", "#04081a00")}])
    sprite("prof_avatar", 256, 256, [
        {"type": "circle", "center": [128, 128], "radius": 120, "fill": grad(8, 248, "#1a2a6a", "#3f6fd0"),
         "stroke": {"width": 6, "color": "#ffd84a"}},
        # Nomzo as the rounds draw it: green, with its eye.
        {"type": "wedge", "center": [128, 128], "radius": 84, "from": 30, "to": 330,
         "fill": grad(44, 212, "#2aa86a", "#a8f0b8"), "stroke": {"width": 5, "color": "#1d5a3a"}},
        {"type": "circle", "center": [142, 176], "radius": 19, "fill": "#ffffff",
         "stroke": {"width": 4, "color": "#1d5a3a"}},
        {"type": "circle", "center": [148, 176], "radius": 9, "fill": "#10202a"}])
    sprite("prof_connect", 96, 96, [
        {"type": "circle", "center": [48, 48], "radius": 44, "fill": "#ffffff", "stroke": {"width": 4, "color": "#1f3f9f"}},
        {"type": "circle", "center": [36, 48], "radius": 14, "stroke": {"width": 7, "color": "#1f3f9f"}},
        {"type": "circle", "center": [60, 48], "radius": 14, "stroke": {"width": 7, "color": "#3fb34a"}}])
    sprite("prof_leaderboards", 128, 128, [
        {"type": "box", "rect": [14, 20, 28, 50], "radius": 4, "fill": "#c0c6d8", "stroke": outline},
        {"type": "box", "rect": [50, 20, 28, 84], "radius": 4, "fill": "#ffd84a", "stroke": outline},
        {"type": "box", "rect": [86, 20, 28, 36], "radius": 4, "fill": "#d08a4a", "stroke": outline}])
    sprite("prof_achievements", 128, 128, [
        {"type": "polygon", "points": [[64, 118], [78, 82], [116, 80], [86, 56], [98, 18], [64, 40], [30, 18],
                                       [42, 56], [12, 80], [50, 82]],
         "fill": "#ffd84a", "stroke": {"width": 4, "color": "#7a5200"}}])
    sprite("prof_tournaments", 128, 128, [
        {"type": "box", "rect": [34, 58, 60, 50], "radius": 18, "fill": "#9fd0ff", "stroke": outline},
        {"type": "box", "rect": [56, 30, 16, 30], "fill": "#9fd0ff", "stroke": outline},
        {"type": "box", "rect": [36, 14, 56, 18], "radius": 6, "fill": "#9fd0ff", "stroke": outline}])
    sprite("age_option_off", 96, 96, [{"type": "box", "rect": [4, 4, 88, 88], "radius": 24, "fill": "#1a2450",
                                       "stroke": {"width": 5, "color": "#6f8fe0"}}], border=30)
    sprite("age_option_on", 96, 96, [{"type": "box", "rect": [4, 4, 88, 88], "radius": 24,
                                      "fill": grad(4, 92, "#3f8a1a", "#7fd04a"),
                                      "stroke": {"width": 5, "color": "#ffe27a"}}], border=30)
    write("art/player_screens.json", {"name": "player_screens", "padding": 2, "maxWidth": 1024, "sprites": s})


# --- missions -----------------------------------------------------------------------------

MISSION_ICONS = ["mis_icon_daily", "mis_icon_pellets", "mis_icon_ghost", "mis_icon_trophy",
                 "mis_icon_maze", "mis_icon_fruit"]
ROW_H = 250


def mission_icons():
    entries = []
    for sprite in MISSION_ICONS:
        name = "MissionIcon_" + sprite[len("mis_icon_"):].capitalize()
        write("templates/screens/missions/%s.json" % name,
              {"objects": [obj(name, rt(**FULL), [image(sprite)])]})
        entries.append({"name": sprite[len("mis_icon_"):], "m_pIconTemplate": name})
    write("data/missions_icons.json", {"m_arrMissionsIconsData": entries})


def mission_anims():
    parts = ["Reward", "Claim", "Claimed", "Dim"]
    looks = {"InProgress": {"Reward"}, "NextMissionTimer": {"Reward", "Dim"}, "Completed": {"Claim"},
             "Claimed": {"Claimed", "Dim"}}
    for state, on in looks.items():
        write("anim/MissionRow%s.clip.json" % state,
              {"length": 0.05, "loop": False,
               "curves": [{"path": part, "component": "GameObject", "property": "active",
                           "interpolation": "constant", "keys": [[0, 1 if part in on else 0]]}
                          for part in parts]})
    write("anim/MissionRow.controller.json", {
        "parameters": [{"name": t, "type": "trigger"} for t in looks],
        "defaultState": "InProgress",
        "states": [{"name": t, "clip": "MissionRow" + t} for t in looks],
        "anyState": [{"to": t, "conditions": [{"parameter": t}], "canTransitionToSelf": True}
                     for t in looks]})


def claim_button():
    p = "MissionClaimButton"
    comp = {"type": "GenericButtonTwoLines",
            "m_pImageTopParent": p + "/Top/Icon", "m_pImageTop": ref(p + "/Top/Icon", "Image"),
            "m_pTextTop": ref(p + "/Top/Text", "Text"),
            "m_pImageBottomParent": p + "/BottomIcon", "m_pImageBottom": ref(p + "/BottomIcon", "Image"),
            "m_pTextBottom": ref(p + "/Bottom", "Text")}
    root = obj(p, rt(**FULL), [image("menu_btn_green_normal", raycast=True, sliced=True),
                               {"type": "Animator", "controller": "MenuButton", "updateMode": 1}, comp],
               [obj("Top", rt(amin=(0, 0.5), amax=(1, 1), size=(0, 0)), [], [
                   obj("Icon", rt(amin=(0.5, 0.5), size=(54, 54), pos=(-46, -2)), [image()]),
                   obj("Text", rt(amin=(0.5, 0.5), size=(120, 60), pos=(30, -2)), text("", 40, align=3))]),
                obj("BottomIcon", rt(amin=(0, 0), size=(10, 10)), [image()], active=False),
                obj("Bottom", rt(amin=(0, 0), amax=(1, 0.5), size=(-16, 0)), text("", 40))])
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def timer_widget():
    write("templates/screens/missions/MissionTimerWidget.json",
          {"objects": [obj("MissionTimerWidget", rt(**FULL), [image("mis_timer_frame", sliced=True)])]})


def sharp_title():
    p = "MissionSharpTitle"
    root = obj(p, rt(**FULL), [{"type": "LayoutElement"},
                               {"type": "ContentSizeFitter", "horizontalFit": 2, "verticalFit": 2},
                               {"type": "HorizontalLayoutGroup", "childControlWidth": True,
                                "childControlHeight": True, "childForceExpandWidth": True,
                                "childForceExpandHeight": True},
                               {"type": "SharpText", "m_pText": ref(p + "/Text", "Text")}],
               [obj("Text", rt(**FULL), text("", 50, GOLD, align=3))])
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def mission_title():
    p = "MissionConfigTitle"
    comp = {"type": "MissionConfigurationTitle", "m_pIconContainer": p + "/IconContainer",
            "m_pPrefText": ref(p + "/TextHolder", "PrefabInstance"), "m_pTextColor": col(*GOLD),
            "m_pPrefIcon": ref(p + "/IconContainer/IconHolder", "PrefabInstance")}
    root = obj(p, rt(amin=(0, 1), amax=(1, 1), size=(0, 120), pivot=(0.5, 1)),
               [{"type": "LayoutElement", "preferredHeight": 120, "minHeight": 120}, comp],
               [obj("IconContainer", rt(amin=(0, 0.5), size=(104, 104), pivot=(0, 0.5), pos=(16, 0)), [], [
                   obj("IconHolder", rt(**FULL), [{"type": "PrefabInstance", "prefab": "MissionIcon_Daily"}])]),
                obj("TextHolder", rt(amin=(0, 0), amax=(1, 1), size=(-160, -20), pivot=(0, 0.5), pos=(136, 0)),
                    [{"type": "PrefabInstance", "prefab": "MissionSharpTitle"}])], active=False)
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def mission_row():
    p = "MissionRow"
    comp = {"type": "MissionUIItem",
            "m_pTxtDescription": ref(p + "/Description", "Text"),
            "m_pTxtProgress": ref(p + "/Bar/Progress", "Text"),
            "m_pPrefIcon": ref(p + "/IconHolder", "PrefabInstance"),
            "m_pPrefClaimButton": ref(p + "/Claim", "PrefabInstance"),
            "m_pImgProgress": ref(p + "/Bar/Fill", "Image"),
            "m_pImgReward": ref(p + "/Reward/Icon", "Image"),
            "m_pTxtReward": ref(p + "/Reward/Amount", "Text"),
            "m_pNextMissionTimer": p + "/NextTimer", "m_pNextMissionText": ref(p + "/NextTimer/Text", "Text"),
            "m_pRemainingTimer": p + "/EndTimer", "m_pRemainingText": ref(p + "/EndTimer/Text", "Text"),
            "m_pTimerPref": "MissionTimerWidget"}
    fill = image("mis_bar_fill")
    fill.update({"imageType": 2, "fillMethod": 0, "fillOrigin": 0, "fillAmount": 0})

    def timer(name):
        return obj(name, rt(amin=(0, 0), size=(330, 50), pivot=(0, 0), pos=(176, 18)), [], [
            obj("Clock", rt(amin=(0, 0.5), size=(40, 40), pivot=(0, 0.5), pos=(8, 0)), [image("trn_clock")]),
            obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-60, 0), pivot=(0, 0.5), pos=(56, 0)),
                text("", 32, (0.85, 0.9, 1, 1), bold=False, align=3))], active=False)

    root = obj(p, rt(amin=(0, 1), amax=(1, 1), size=(0, ROW_H), pivot=(0.5, 1)),
               [image("menu_panel", sliced=True),
                {"type": "LayoutElement", "preferredHeight": ROW_H, "minHeight": ROW_H},
                {"type": "Animator", "controller": "MissionRow", "updateMode": 1}, comp],
               [obj("IconHolder", rt(amin=(0, 0.5), size=(130, 130), pivot=(0, 0.5), pos=(28, 10)),
                    [{"type": "PrefabInstance", "prefab": "MissionIcon_Daily"}]),
                obj("Description", rt(amin=(0, 1), amax=(1, 1), size=(-480, 64), pivot=(0, 1), pos=(176, -28)),
                    text("", 42, align=3)),
                obj("Bar", rt(amin=(0, 0), size=(560, 44), pivot=(0, 0), pos=(176, 78)),
                    [image("mis_bar_bg", sliced=True)], [
                        obj("Fill", rt(amin=(0, 0), amax=(1, 1), size=(-8, -8)), [fill]),
                        obj("Progress", rt(**FULL), text("", 30))]),
                timer("NextTimer"), timer("EndTimer"),
                obj("Reward", rt(amin=(1, 0.5), size=(230, 120), pivot=(1, 0.5), pos=(-40, 0)), [], [
                    obj("Icon", rt(amin=(0, 0.5), size=(84, 84), pivot=(0, 0.5), pos=(0, 0)),
                        [image(None), {"type": "Outline", "effectColor": col(0, 0, 0, 0.4), "effectDistance": {"x": 3, "y": -3}}]),
                    obj("Amount", rt(amin=(0, 0), amax=(1, 1), size=(-96, 0), pivot=(0, 0.5), pos=(96, 0)),
                        text("", 54, GOLD, align=3))]),
                obj("Claim", rt(amin=(1, 0.5), size=(250, 150), pivot=(1, 0.5), pos=(-34, 0)),
                    [{"type": "PrefabInstance", "prefab": "MissionClaimButton"}], active=False),
                obj("Dim", rt(**FULL), [image(color=(0.02, 0.03, 0.1, 0.45))], active=False),
                obj("Claimed", rt(amin=(1, 0.5), size=(110, 110), pivot=(1, 0.5), pos=(-90, 0)),
                    [image("mis_tick")], active=False)], active=False)
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def missions_button():
    p = "MissionsButton"
    root = obj(p, rt(**FULL), [image("menu_btn_blue_normal", raycast=True, sliced=True),
                               {"type": "MissionsButton"}], [
        obj("Icon", rt(amin=(0, 0.5), size=(110, 110), pivot=(0, 0.5), pos=(14, 0)), [image("mis_button")]),
        obj("Label", rt(amin=(0, 0), amax=(1, 1), size=(-150, 0), pivot=(0, 0.5), pos=(130, 0)),
            localized("NOMZO_MISSIONS", 44))])
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def retry_button():
    import json
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "menus", "widgets",
                           "MenuButtonPopupChoice.json")) as f:
        doc = json.load(f)
    root = doc["objects"][0]
    # The retry keeps its own colour when it is filled: green, as a go-ahead.
    root["components"][0]["color"] = col(0.45, 0.61, 0.0)
    write("templates/screens/missions/MissionsRetryButton.json", doc)


def missions_menu():
    p = "MissionsMenu"
    comp = {"type": "MissionsMenu", "m_eType": 59, "m_bIsPopup": True,
            "m_pScrollRect": ref(p + "/Scroll", "ScrollRect"),
            "m_pLayoutGroup": ref(p + "/Scroll/Content", "RectTransform"),
            "m_pMissionUIPref": "MissionRow", "m_pMissionConfigTitleUIPref": "MissionConfigTitle",
            "m_pErrorPanel": p + "/ErrorPanel", "m_pErrorText": ref(p + "/ErrorPanel/Text", "Text"),
            "m_pRetryButtonPref": ref(p + "/ErrorPanel/Retry", "PrefabInstance"),
            "m_pGradientTop": p + "/Scroll/GradientTop", "m_pGradientBottom": p + "/Scroll/GradientBottom"}
    top_grad = image("mis_gradient_top")
    bottom_grad = image("mis_gradient_bottom")
    scroll = obj("Scroll", rt(amin=(0, 0), amax=(1, 1), size=(-60, -300), pivot=(0.5, 0), pos=(0, 50)), [
        image(color=(0.06, 0.09, 0.22, 1), raycast=True),
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": p + "/Scroll/Content", "viewport": p + "/Scroll",
         "horizontal": False, "vertical": True, "movementType": 2, "inertia": True}], [
        obj("Content", rt(amin=(0, 1), amax=(1, 1), size=(0, 0), pivot=(0.5, 1)),
            [{"type": "VerticalLayoutGroup", "spacing": 18, "padding": {"left": 16, "right": 16, "top": 16, "bottom": 16},
              "childControlWidth": True, "childControlHeight": True, "childForceExpandHeight": False},
             {"type": "ContentSizeFitter", "verticalFit": 2}]),
        obj("GradientTop", rt(amin=(0, 1), amax=(1, 1), size=(0, 90), pivot=(0.5, 1)), [top_grad], active=False),
        obj("GradientBottom", rt(amin=(0, 0), amax=(1, 0), size=(0, 90), pivot=(0.5, 0)),
            [bottom_grad], active=False)])
    header = obj("Header", rt(amin=(0, 1), amax=(1, 1), size=(0, 220), pivot=(0.5, 1)),
                 [image("menu_bar", sliced=True)],
                 [obj("Title", rt(amin=(0, 0), amax=(1, 1), size=(-360, 0)), localized("NOMZO_MISSIONS", 72, GOLD)),
                  button("Back", rt(amin=(0, 0.5), size=(150, 130), pivot=(0, 0.5), pos=(30, 0)),
                         call(p, "MissionsMenu", "OnBackButton"), **BACK_LOOK)])
    error = obj("ErrorPanel", rt(size=(900, 560)), [image("menu_popup_frame", sliced=True)], [
        obj("Text", rt(amin=(0, 0.35), amax=(1, 1), size=(-100, -60)), text("", 46)),
        obj("Retry", rt(amin=(0.5, 0), size=(420, 130), pivot=(0.5, 0), pos=(0, 60)),
            [{"type": "PrefabInstance", "prefab": "MissionsRetryButton"}])], active=False)
    root = obj(p, rt(**FULL), [image(color=(0.04, 0.06, 0.16, 1), raycast=True), comp],
               [header, scroll, error], active=False)
    write("templates/screens/missions/%s.json" % p, {"objects": [root]})


def missions():
    mission_icons()
    mission_anims()
    claim_button()
    timer_widget()
    sharp_title()
    mission_title()
    mission_row()
    missions_button()
    retry_button()
    missions_menu()


# --- profile ----------------------------------------------------------------------------


def counter(name, size):
    p = name
    comp = {"type": "Reward", "m_pRewardImg": ref(p + "/Image", "Image"),
            "m_pRewardOutlineImg": ref(p + "/Outline", "Image"),
            "m_pRewardObjectPref": ref(p + "/Object", "PrefabInstance"),
            "m_pRewardAmountTxt": ref(p + "/Amount", "Text")}
    return obj(p, rt(**FULL), [comp], [
        obj("Outline", rt(amin=(0.5, 1), size=(size + 16, size + 16), pivot=(0.5, 1), pos=(0, 8)),
            [fitted()]),
        obj("Image", rt(amin=(0.5, 1), size=(size, size), pivot=(0.5, 1)), [fitted()]),
        obj("Object", rt(amin=(0.5, 1), size=(size, size), pivot=(0.5, 1)), [{"type": "PrefabInstance"}],
            active=False),
        obj("Amount", rt(amin=(0, 0), amax=(1, 0), size=(0, 70), pivot=(0.5, 0)), text("", 56, GOLD))])


def profile_counter():
    write("templates/screens/player/ProfileCounter.json", {"objects": [counter("ProfileCounter", 130)]})


def profile_bar():
    """The shared buttons bar with room for the profile's longer names."""
    import json
    with open(os.path.join(os.path.dirname(__file__), "..", "..", "content", "templates", "menus", "widgets",
                           "WidgetsButtonsBar.json")) as f:
        doc = json.load(f)

    def walk(o):
        if o["name"] == "WidgetsButtonsBar":
            o["name"] = "ProfileButtonsBar"
        if o["name"] == "TextsTemplate":
            for c in o["components"]:
                if c["type"] == "LayoutElement":
                    c["preferredWidth"] = 280
            o["transform"]["sizeDelta"]["x"] = 280
        for c in o["components"]:
            if c["type"] == "Text":
                c.update({"resizeTextForBestFit": True, "resizeTextMinSize": 20, "resizeTextMaxSize": 34})
        for ch in o.get("children", []):
            walk(ch)
    walk(doc["objects"][0])
    text = json.dumps(doc).replace("WidgetsButtonsBar/", "ProfileButtonsBar/")
    write("templates/screens/player/ProfileButtonsBar.json", json.loads(text))


def profile():
    p = "MyProfileMenu"
    comp = {"type": "MyProfileMenu", "m_eType": 56,
            "m_pProfileName": ref(p + "/Card/Name", "Text"),
            "m_pCrownImage": "rs_crown", "m_pCrownOutlineImage": "",
            "m_pCrownsRewardPref": ref(p + "/Counters/Crowns", "PrefabInstance"),
            "m_pBronzeRewardPref": ref(p + "/Counters/Bronze", "PrefabInstance"),
            "m_pSilverRewardPref": ref(p + "/Counters/Silver", "PrefabInstance"),
            "m_pGoldRewardPref": ref(p + "/Counters/Gold", "PrefabInstance"),
            "m_pButtonsBarPref": ref(p + "/Bar", "PrefabInstance"),
            "m_pLeaderboardsIconAndroid": "prof_leaderboards",
            "m_pBarButtonBg_": "menu_btn_blue_normal",
            "m_arrBarSprites_": ["prof_leaderboards", "prof_achievements", "prof_tournaments"],
            "m_arrBarNameKeys_": ["PROFILE_LEADERBOARDS", "PROFILE_ACHIEVEMENTS", "PROFILE_TOURNAMENTS"],
            "m_arrBarMethods_": ["OnLeaderboardBtnClicked", "OnAchievementsBtnClicked", "OnTournamentsBtnClicked"],
            "m_pStatisticsPanelPref": ref(p + "/Statistics", "PrefabInstance"),
            "m_pTxtNotConnected": ref(p + "/Card/Unconnected/Connect/Label", "Text"),
            "m_pConnectSocialIcon": ref(p + "/Card/Unconnected/Connect/Icon", "Image"),
            "m_pGPIcon": "prof_connect",
            "m_pConnectedLayer": p + "/Card/Connected", "m_pUnconnectedLayer": p + "/Card/Unconnected"}
    header = obj("Header", rt(amin=(0, 1), amax=(1, 1), size=(0, 220), pivot=(0.5, 1)),
                 [image("menu_bar", sliced=True)],
                 [obj("Title", rt(amin=(0, 0), amax=(1, 1), size=(-360, 0)), localized("PROFILE", 72, GOLD)),
                  button("Back", rt(amin=(0, 0.5), size=(150, 130), pivot=(0, 0.5), pos=(30, 0)),
                         call(p, "MyProfileMenu", "OnBackBtnClicked"), **BACK_LOOK)])
    connect = button("Connect", rt(amin=(0, 0), size=(420, 110), pivot=(0, 0), pos=(300, 40)),
                     call(p, "MyProfileMenu", "OnButtonSocialConnect"), sprite="menu_btn_green_normal",
                     children=[obj("Icon", rt(amin=(0, 0.5), size=(80, 80), pivot=(0, 0.5), pos=(16, 0)), [image()]),
                               obj("Label", rt(amin=(0, 0), amax=(1, 1), size=(-120, 0), pivot=(0, 0.5), pos=(110, 0)),
                                   text("", 46))])
    card = obj("Card", rt(amin=(0.5, 1), size=(1060, 360), pivot=(0.5, 1), pos=(0, -250)),
               [image("menu_panel", sliced=True)], [
                   obj("Avatar", rt(amin=(0, 0.5), size=(240, 240), pivot=(0, 0.5), pos=(40, 0)),
                       [image("prof_avatar")]),
                   obj("Name", rt(amin=(0, 1), amax=(1, 1), size=(-340, 120), pivot=(0, 1), pos=(300, -40)),
                       text("", 64, align=3)),
                   obj("Unconnected", rt(**FULL), [], [connect]),
                   obj("Connected", rt(**FULL), [], [
                       obj("Mark", rt(amin=(0, 0), size=(96, 96), pivot=(0, 0), pos=(300, 50)),
                           [image("prof_connect")])], active=False)])
    counters = obj("Counters", rt(amin=(0.5, 1), size=(1060, 260), pivot=(0.5, 1), pos=(0, -640)),
                   [image("menu_panel", sliced=True)],
                   [obj(n, rt(amin=(0, 0.5), size=(220, 220), pivot=(0.5, 0.5), pos=(145 + 257 * i, 0)),
                        [{"type": "PrefabInstance", "prefab": "ProfileCounter"}])
                    for i, n in enumerate(["Crowns", "Bronze", "Silver", "Gold"])])
    stats = obj("Statistics", rt(amin=(0.5, 1), size=(940, 540), pivot=(0.5, 1), pos=(0, -930)),
                [{"type": "PrefabInstance", "prefab": "StatisticsTable"}])
    bar = obj("Bar", rt(amin=(0.5, 0), size=(900, 330), pivot=(0.5, 0), pos=(0, 60)),
              [{"type": "PrefabInstance", "prefab": "ProfileButtonsBar"}])
    root = obj(p, rt(**FULL), [image(color=(0.04, 0.06, 0.16, 1), raycast=True), comp],
               [header, card, counters, stats, bar], active=False)
    write("templates/screens/player/%s.json" % p, {"objects": [root]})


# --- account popups and age gate ---------------------------------------------------------


def backdrop_root(name, comp, children):
    return obj(name, rt(**FULL), [image("menu_backdrop"), comp], children, active=False)


def account_card():
    p = "AccountInfoCard"
    comp = {"type": "AccountInfoUI", "m_TxtProgressLocation": ref(p + "/Location", "Text"),
            "m_TxtPlayerName": ref(p + "/Name", "Text"), "m_TxtTokens": ref(p + "/Tokens", "Text"),
            "m_TxtMazes": ref(p + "/Mazes", "Text"), "m_TxtCrowns": ref(p + "/Crowns", "Text"),
            "m_PrefInstanceBtn": ref(p + "/Button", "PrefabInstance")}

    def line(name, y, size, color=(1, 1, 1, 1)):
        return obj(name, rt(amin=(0, 1), amax=(1, 1), size=(-40, 60), pivot=(0.5, 1), pos=(0, y)),
                   text("", size, color))

    root = obj(p, rt(**FULL), [image("menu_panel", sliced=True), comp], [
        line("Location", -24, 40, GOLD), line("Name", -96, 50),
        line("Tokens", -176, 38), line("Mazes", -236, 38), line("Crowns", -296, 38),
        obj("Button", rt(amin=(0.5, 0), size=(340, 110), pivot=(0.5, 0), pos=(0, 30)),
            [{"type": "PrefabInstance", "prefab": "MissionsRetryButton"}])])
    write("templates/screens/player/%s.json" % p, {"objects": [root]})


def login_popup():
    p = "PlayerLoginManagementPopupMenu"
    comp = {"type": p, "m_eType": 43, "m_bIsPopup": True,
            "PrefInstInfoPopup": ref(p + "/Switched", "PrefabInstance"),
            "PopupChooseAccounts": p + "/Choose",
            "PrefInstChooseLocal": ref(p + "/Choose/Local", "PrefabInstance"),
            "PrefInstChooseServer": ref(p + "/Choose/Server", "PrefabInstance"),
            "m_TxtTitleChooseAccount": ref(p + "/Choose/Title", "Text"),
            "m_TxtDescChooseAccount": ref(p + "/Choose/Description", "Text")}
    choose = obj("Choose", rt(size=(1060, 1100)), [image("menu_popup_frame", sliced=True)], [
        obj("Title", rt(amin=(0, 1), amax=(1, 1), size=(-80, 110), pivot=(0.5, 1), pos=(0, -30)),
            text("", 60, GOLD)),
        obj("Description", rt(amin=(0, 1), amax=(1, 1), size=(-100, 150), pivot=(0.5, 1), pos=(0, -150)),
            localized("PLAYER_LOGIN_CHOOSE_ACCOUNT_DESC", 40)),
        obj("Local", rt(amin=(0, 0), size=(460, 720), pivot=(0, 0), pos=(50, 50)),
            [{"type": "PrefabInstance", "prefab": "AccountInfoCard"}]),
        obj("Server", rt(amin=(1, 0), size=(460, 720), pivot=(1, 0), pos=(-50, 50)),
            [{"type": "PrefabInstance", "prefab": "AccountInfoCard"}])], active=False)
    switched = obj("Switched", rt(**FULL), [{"type": "PrefabInstance", "prefab": "MenuInfoPopupPanel"}],
                   active=False)
    write("templates/screens/player/%s.json" % p, {"objects": [backdrop_root(p, comp, [switched, choose])]})


def connect_popup():
    p = "ConnectForRewardPopupMenu"
    comp = {"type": p, "m_eType": 46, "m_bIsPopup": True, "m_pPrefInfoPopup": "MenuInfoPopupPanel"}
    write("templates/screens/player/%s.json" % p, {"objects": [backdrop_root(p, comp, [])]})


def force_connect_popup():
    p = "ForceConnectPopupMenu"
    comp = {"type": p, "m_eType": 66, "m_bIsPopup": True, "m_pPrefInfoPopup": "MenuInfoPopupPanel"}
    write("templates/screens/player/%s.json" % p, {"objects": [backdrop_root(p, comp, [])]})


def age_option():
    p = "AgeGateOption"
    root = obj(p, rt(size=(440, 140)), [
        {"type": "LayoutElement", "preferredWidth": 440, "preferredHeight": 140},
        image("age_option_off", raycast=True, sliced=True),
        {"type": "Toggle", "graphic": p + "/On",
         "onValueChanged": call(p, "AgeGateToggleButton", "OnToggleValueChanged")},
        {"type": "AgeGateToggleButton", "m_bLabel": ref(p + "/Label", "Text"), "m_Toggle": ref(p, "Toggle")}],
        [obj("On", rt(**FULL), [image("age_option_on", sliced=True)], active=False),
         obj("Label", rt(**FULL), text("", 58))], active=False)
    write("templates/screens/player/%s.json" % p, {"objects": [root]})


def age_gate_anims():
    write("anim/AgeGateSelectIdle.clip.json", {"length": 0.1, "loop": False, "curves": []})
    keys = [[0, 1], [0.12, 1.12], [0.24, 1], [0.36, 1.12], [0.48, 1]]
    write("anim/AgeGateSelectPulse.clip.json", {
        "length": 0.48, "loop": False,
        "curves": [{"path": "", "component": "Transform", "property": "localScale." + a, "keys": keys}
                   for a in ("x", "y")]})
    write("anim/AgeGateSelect.controller.json", {
        "parameters": [{"name": "StartAnim", "type": "trigger"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "AgeGateSelectIdle"},
                   {"name": "Pulse", "clip": "AgeGateSelectPulse",
                    "transitions": [{"to": "Idle", "exitTime": 1}]}],
        "anyState": [{"to": "Pulse", "conditions": [{"parameter": "StartAnim"}], "canTransitionToSelf": True}]})


def age_gate():
    p = "AgeGateMenu"
    comp = {"type": p, "m_eType": 64, "m_bIsPopup": True, "m_PrefAgeGateToggleButton": "AgeGateOption",
            "m_ToggleGroup": ref(p + "/Panel/Options", "ToggleGroup"),
            "m_PrefInstanceButtonConfirm": ref(p + "/Panel/Confirm", "PrefabInstance"),
            "m_ErrorPopup": p + "/Refusal",
            "m_PrefInstanceGhosts": ref(p + "/Ghosts", "PrefabInstance"),
            "m_pAgeGateSelectAnimator": ref(p + "/Panel/Options", "Animator")}
    panel = obj("Panel", rt(size=(1060, 1400), pos=(0, -40)), [image("menu_popup_frame", sliced=True)], [
        obj("Title", rt(amin=(0, 1), amax=(1, 1), size=(-80, 120), pivot=(0.5, 1), pos=(0, -40)),
            localized("AGE_GATE_TITLE", 70, GOLD)),
        obj("Select", rt(amin=(0, 1), amax=(1, 1), size=(-80, 80), pivot=(0.5, 1), pos=(0, -170)),
            localized("AGE_GATE_SELECT", 44)),
        obj("Options", rt(amin=(0.5, 1), size=(940, 520), pivot=(0.5, 1), pos=(0, -290)), [
            {"type": "GridLayoutGroup", "cellSize": {"x": 440, "y": 140}, "spacing": {"x": 40, "y": 40},
             "constraint": 1, "constraintCount": 2, "childAlignment": 1},
            {"type": "ToggleGroup"}, {"type": "AgeGateToggleGroup"},
            {"type": "Animator", "controller": "AgeGateSelect", "updateMode": 1}]),
        obj("Confirm", rt(amin=(0.5, 0), size=(480, 140), pivot=(0.5, 0), pos=(0, 250)),
            [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}]),
        obj("Footer", rt(amin=(0, 0), amax=(1, 0), size=(-100, 150), pivot=(0.5, 0), pos=(0, 60)),
            localized("AGE_GATE_FOOTER", 36))])
    refusal = obj("Refusal", rt(**FULL), [image(color=(0.02, 0.03, 0.1, 0.9), raycast=True)], [
        obj("Frame", rt(size=(940, 520)), [image("menu_popup_frame", sliced=True)], [
            obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-100, -100)),
                localized("AGE_GATE_NOT_PERMITTED_POPUP", 52))])], active=False)
    ghosts = obj("Ghosts", rt(amin=(0.5, 0), size=(900, 160), pivot=(0.5, 0), pos=(0, 30)),
                 [{"type": "PrefabInstance", "prefab": "AgeGateGhosts"}])
    root = obj(p, rt(**FULL), [image(color=(0.04, 0.06, 0.16, 1), raycast=True), comp],
               [ghosts, panel, refusal], active=False)
    write("templates/screens/player/%s.json" % p, {"objects": [root]})
    colours = [(1, 0.35, 0.4), (1, 0.6, 0.85), (0.4, 0.9, 1), (1, 0.7, 0.3)]
    write("templates/screens/player/AgeGateGhosts.json", {"objects": [obj("AgeGateGhosts", rt(**FULL), [], [
        obj("Ghost%d" % i, rt(amin=(0.5, 0.5), size=(120, 120), pos=(-270 + 180 * i, 0)),
            [image("ghost_body", color=c + (1,))]) for i, c in enumerate(colours)])]})


def main():
    art()
    element()
    missions()
    profile_counter()
    profile_bar()
    profile()
    account_card()
    login_popup()
    connect_popup()
    force_connect_popup()
    age_option()
    age_gate_anims()
    age_gate()


if __name__ == "__main__":
    main()
