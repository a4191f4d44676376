#!/usr/bin/env python3
"""Writes the content of the player-events popups: the art of the daily gift's
day cells and the offline rewards' panels, the cells' animations (one trigger
per kind of day) and the templates of the daily gift popup, its day cell and
the offline rewards popup.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/rewards/make_inbox_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sagamap"))
from make_saga_screens import FULL, col, grad, image, localized, obj, ref, rt, star, text, write  # noqa: E402

CELL = (200, 250)
GOLD = (1, 0.82, 0.25, 1)


def art():
    s = []

    def sprite(name, w, h, shapes, border=None):
        e = {"name": name, "size": [w, h], "pivot": [0.5, 0.5], "ppu": 100, "shapes": shapes}
        if border:
            e["border"] = border
        s.append(e)

    sprite("inbox_day_cell", 100, 100, [
        {"type": "box", "rect": [2, 2, 96, 96], "radius": 22, "fill": grad(2, 98, "#1b2a78", "#3b58c8"),
         "stroke": {"width": 4, "color": "#8fb0ff"}},
        {"type": "box", "rect": [10, 62, 80, 28], "radius": 12, "fill": "#ffffff1c"}],
        border={"left": 30, "bottom": 30, "right": 30, "top": 30})
    sprite("inbox_day_frame", 100, 100, [
        {"type": "box", "rect": [3, 3, 94, 94], "radius": 22, "stroke": {"width": 6, "color": "#ffd23f"}}],
        border={"left": 30, "bottom": 30, "right": 30, "top": 30})
    sprite("inbox_day_check", 96, 96, [
        {"type": "circle", "center": [48, 48], "radius": 44, "fill": "#2fae4e", "stroke": {"width": 4, "color": "#0c3a18"}},
        {"type": "polygon", "points": [[24, 46], [34, 56], [44, 44], [68, 70], [78, 60], [44, 26]], "fill": "#ffffff"}])
    sprite("inbox_sparkle", 64, 64, [
        {"type": "polygon", "points": star(32, 32, 30, 9, 4, 90), "fill": "#fff3b0"}])
    sprite("inbox_panel_row", 100, 100, [
        {"type": "box", "rect": [2, 2, 96, 96], "radius": 26, "fill": grad(2, 98, "#2a1d66", "#4a3aa6"),
         "stroke": {"width": 3, "color": "#9a8cff"}}],
        border={"left": 32, "bottom": 32, "right": 32, "top": 32})
    write("art/inbox.json", {"name": "inbox", "padding": 2, "maxWidth": 512, "sprites": s})


def active(path, on):
    return {"path": path, "component": "GameObject", "property": "active", "interpolation": "constant",
            "keys": [[0, on]]}


def alpha(path, value):
    return {"path": path, "component": "CanvasGroup", "property": "alpha", "keys": [[0, value]]}


def pulse(path, low, high, length):
    return [{"path": path, "component": "Transform", "property": "localScale." + axis,
             "keys": [[0, low], [length / 2, high], [length, low]]} for axis in ("x", "y")]


def anims():
    # Each kind of day shows its marks: a check over a claimed day, the gold
    # frame round today's gift, sparkles on the bigger days to come.
    kinds = {
        "Claimed": ([active("Check", True), active("Frame", False), active("Sparkles", False), alpha("Body", 0.55)],
                    0.1, True),
        "Current": ([active("Check", False), active("Frame", True), active("Sparkles", False), alpha("Body", 1)]
                    + pulse("Frame", 1, 1.06, 1.2), 1.2, True),
        "Unclaimed_normal": ([active("Check", False), active("Frame", False), active("Sparkles", False),
                              alpha("Body", 1)], 0.1, True),
        "Unclaimed_glitter": ([active("Check", False), active("Frame", False), active("Sparkles", True),
                               alpha("Body", 1)] + pulse("Sparkles", 0.85, 1.15, 1.0), 1.0, True),
    }
    states = [{"name": "Idle", "clip": "DailyGiftDayUnclaimed_normal"}]
    for name, (curves, length, loop) in kinds.items():
        write("anim/DailyGiftDay%s.clip.json" % name, {"length": length, "loop": loop, "curves": curves})
        states.append({"name": name, "clip": "DailyGiftDay%s" % name})
    write("anim/DailyGiftDay.controller.json", {
        "parameters": [{"name": n, "type": "trigger"} for n in kinds],
        "defaultState": "Idle", "states": states,
        "anyState": [{"to": n, "conditions": [{"parameter": n}], "canTransitionToSelf": False} for n in kinds]})


def day_cell():
    p = "DailyGiftUIItem"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=CELL), [
        {"type": "Animator", "controller": "DailyGiftDay", "updateMode": 1},
        {"type": "DailyGiftUIItem", "m_pValueTxt": ref(p + "/Body/Value", "Text"),
         "m_pDayTxt": ref(p + "/Body/Day", "Text")}], [
        obj("Body", rt(**FULL), [image("inbox_day_cell", sliced=True), {"type": "CanvasGroup"}], [
            obj("Day", rt(amin=(0.5, 1), size=(190, 60), pos=(0, -36)), text("", 34)),
            obj("Icon", rt(size=(96, 96), pos=(0, 4)), [image("cur_diamond")]),
            obj("Value", rt(amin=(0.5, 0), size=(190, 60), pos=(0, 38)), text("", 40, GOLD))]),
        obj("Frame", rt(amin=(0, 0), amax=(1, 1), size=(16, 16)), [image("inbox_day_frame", sliced=True)],
            active=False),
        obj("Sparkles", rt(**FULL), [], [
            obj("A", rt(size=(44, 44), pos=(-62, 36)), [image("inbox_sparkle")]),
            obj("B", rt(size=(34, 34), pos=(64, 28)), [image("inbox_sparkle")]),
            obj("C", rt(size=(28, 28), pos=(56, -34)), [image("inbox_sparkle")])], active=False),
        obj("Check", rt(size=(92, 92), pos=(0, 4)), [image("inbox_day_check")], active=False)])]})


def popup_root(p, comp, children):
    return {"objects": [obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.62), raycast=True), comp], children,
                            active=False)]}


def daily_gift():
    p = "DailyGiftPopup"
    body = p + "/Panel"
    write("templates/screens/rewards/%s.json" % p, popup_root(p, {
        "type": "DailyGiftPopup", "m_eType": 58, "m_bIsPopup": True, "m_pDailyGiftUIItemPref": "DailyGiftUIItem",
        "m_pGridLayout": ref(body + "/Grid", "GridLayoutGroup"),
        "m_pClaimButtonPref": ref(body + "/Claim", "PrefabInstance"), "m_pClaimButtonColor": col(0.35, 0.8, 0.25),
        "m_pPanelPopout": ref(body, "RectTransform")}, [
        obj("Panel", rt(size=(1000, 1180)), [image("menu_popup_frame", sliced=True, raycast=True),
                                             {"type": "Animator", "controller": "MenuPopup", "updateMode": 1}], [
            obj("Title", rt(amin=(0.5, 1), size=(900, 110), pos=(0, -90)), localized("DAILY_GIFT_POPUP_TITLE", 68, GOLD)),
            obj("Description", rt(amin=(0.5, 1), size=(880, 90), pos=(0, -190)),
                localized("DAILY_GIFT_POPUP_DESC", 38)),
            obj("Grid", rt(size=(900, 560), pos=(0, 30)), [
                {"type": "GridLayoutGroup", "cellSize": {"x": CELL[0], "y": CELL[1]}, "spacing": {"x": 24, "y": 28},
                 "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}, "constraint": 1,
                 "constraintCount": 4, "childAlignment": 1}]),
            obj("Claim", rt(amin=(0.5, 0), size=(440, 140), pos=(0, 130)),
                [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}])])]))


def offline_rewards():
    p = "OfflineRewardsMenu"
    body = p + "/Panel"
    rows = [("Classic", "OFFLINE_REWARDS_CLASSIC", 150), ("Mazes", "OFFLINE_REWARDS_MAZES", -10),
            ("Tournaments", "OFFLINE_REWARDS_TOURNAMENTS", -170)]
    panels = []
    for name, key, y in rows:
        q = body + "/Rewards/" + name
        panels.append(obj(name, rt(size=(820, 140), pos=(0, y)), [image("inbox_panel_row", sliced=True)], [
            obj("Label", rt(amin=(0, 0.5), size=(420, 100), pivot=(0, 0.5), pos=(50, 0)), localized(key, 44, align=3)),
            obj("Amount", rt(amin=(1, 0.5), size=(320, 100), pivot=(1, 0.5), pos=(-60, 0)), text("", 52, GOLD, align=5))]))
    comp = {"type": "OfflineRewardsMenu", "m_eType": 62, "m_bIsPopup": True,
            "m_arrPanelObjects_": [body + "/Rewards/" + n for n, _, _ in rows],
            "m_arrPanelBackgrounds_": [ref(body + "/Rewards/" + n, "Image") for n, _, _ in rows],
            "m_arrPanelAmounts_": [ref(body + "/Rewards/" + n + "/Amount", "Text") for n, _, _ in rows],
            "m_pClaimButtonPref": ref(body + "/Claim", "PrefabInstance"),
            "m_pClaimButtonColor_": col(0.35, 0.8, 0.25)}
    write("templates/screens/rewards/%s.json" % p, popup_root(p, comp, [
        obj("Panel", rt(size=(960, 1000)), [image("menu_popup_frame", sliced=True, raycast=True),
                                            {"type": "Animator", "controller": "MenuPopup", "updateMode": 1}], [
            obj("Title", rt(amin=(0.5, 1), size=(880, 110), pos=(0, -90)), localized("OFFLINE_REWARDS_TITLE", 64, GOLD)),
            obj("Description", rt(amin=(0.5, 1), size=(860, 80), pos=(0, -190)),
                localized("OFFLINE_REWARDS_DESCRIPTION", 40)),
            obj("Rewards", rt(size=(820, 480), pos=(0, 20)), [
                {"type": "VerticalLayoutGroup", "spacing": 24, "childAlignment": 4,
                 "childForceExpandHeight": False, "childControlHeight": False,
                 "childForceExpandWidth": True, "childControlWidth": True}], panels),
            obj("Claim", rt(amin=(0.5, 0), size=(440, 140), pos=(0, 120)),
                [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}],
                )])]))


def main():
    art()
    anims()
    day_cell()
    daily_gift()
    offline_rewards()


if __name__ == "__main__":
    main()
