#!/usr/bin/env python3
"""Writes the content of the shared reward screens: the chest, safe, hat and
fuel art, the panel and chest animations, the registry lists of their
pictures, and the templates of the currency popups, the hat popups, the free
chest, the epic chest, the received-rewards screen and their widgets.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/rewards/make_reward_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sagamap"))
from make_saga_screens import (FULL, button, call, col, grad, image, localized, obj, ref,  # noqa: E402
                               rt, text, v, write)

CLOSE = ("menu_btn_red_normal", (96, 96))
HATS = [(0, "none", "#8c9aa8"), (1, "pirate", "#d8403a"), (2, "zeus", "#3f8fe8"),
        (3, "magician", "#9a56d8"), (4, "alien", "#46c052")]
FUEL_SPRITES = {1: "cur_dust_pirate", 2: "cur_dust_zeus", 3: "cur_dust_magician", 4: "cur_dust_alien"}


# --- art ------------------------------------------------------------------------------

def art():
    s = []

    def sprite(name, w, h, shapes):
        s.append({"name": name, "size": [w, h], "pivot": [0.5, 0.5], "ppu": 100, "shapes": shapes})

    chests = {"free": ("#2f7fd0", "#8fd0ff", "#ffd84a"), "epic": ("#7a2fb0", "#d08bff", "#ffe27a"),
              "score0": ("#8a5a2a", "#d9a066", "#e0e0e0"), "score1": ("#9a9aa8", "#e6e6ee", "#ffd84a"),
              "score2": ("#c08a10", "#ffe07a", "#ffffff")}
    for name, (dark, light, trim) in chests.items():
        sprite("chest_%s_bottom" % name, 200, 120, [
            {"type": "box", "rect": [6, 0, 188, 112], "radius": 14, "fill": grad(0, 112, dark, light),
             "stroke": {"width": 4, "color": "#20140a"}},
            {"type": "box", "rect": [86, 48, 28, 40], "radius": 6, "fill": trim,
             "stroke": {"width": 3, "color": "#20140a"}},
            {"type": "box", "rect": [6, 96, 188, 14], "fill": trim}])
        sprite("chest_%s_top_closed" % name, 200, 90, [
            {"type": "box", "rect": [6, 6, 188, 80], "radius": 30, "fill": grad(6, 86, light, dark),
             "stroke": {"width": 4, "color": "#20140a"}},
            {"type": "box", "rect": [6, 6, 188, 14], "fill": trim}])
        sprite("chest_%s_top_open" % name, 200, 90, [
            {"type": "box", "rect": [14, 10, 172, 72], "radius": 24, "fill": grad(10, 82, dark, "#1a1020"),
             "stroke": {"width": 4, "color": "#20140a"}},
            {"type": "circle", "center": [100, 20], "radius": 18, "fill": "#fff6b080"}])

    # Safes: one body colour per size, the same door and wheel.
    safes = {"small": "#6f7d8c", "medium": "#4f7fa8", "large": "#3f9a6a", "gigantic": "#b0782a",
             "epic": "#8a3fb0"}
    for name, body in safes.items():
        sprite("safe_%s_base" % name, 220, 220, [
            {"type": "box", "rect": [4, 4, 212, 212], "radius": 22, "fill": grad(4, 216, "#1c2430", body),
             "stroke": {"width": 5, "color": "#10141c"}}])
        sprite("safe_%s_door_closed" % name, 180, 180, [
            {"type": "box", "rect": [4, 4, 172, 172], "radius": 16, "fill": grad(4, 176, body, "#dfe6ee"),
             "stroke": {"width": 4, "color": "#10141c"}}])
        sprite("safe_%s_door_open" % name, 180, 180, [
            {"type": "box", "rect": [10, 10, 160, 160], "radius": 12, "fill": "#0b0f16"},
            {"type": "circle", "center": [90, 70], "radius": 42, "fill": "#ffd84a"},
            {"type": "circle", "center": [70, 60], "radius": 16, "fill": "#fff3b0"}])
    sprite("safe_wheel_base", 100, 100, [
        {"type": "circle", "center": [50, 50], "radius": 46, "fill": "#3a4250",
         "stroke": {"width": 4, "color": "#10141c"}}])
    sprite("safe_wheel_top", 50, 50, [
        {"type": "circle", "center": [25, 25], "radius": 20, "fill": "#c9d2dc",
         "stroke": {"width": 3, "color": "#10141c"}}])
    sprite("safe_wheel_handle", 24, 60, [
        {"type": "box", "rect": [6, 0, 12, 60], "radius": 6, "fill": "#c9d2dc",
         "stroke": {"width": 2, "color": "#10141c"}}])

    # Hats: a brim and a crown in the hat's colour, with a mark of its own.
    marks = {"none": [], "pirate": [{"type": "circle", "center": [60, 64], "radius": 12, "fill": "#ffffff"}],
             "zeus": [{"type": "polygon", "points": [[66, 86], [50, 62], [62, 62], [54, 40], [72, 66], [60, 66]],
                       "fill": "#ffe14a"}],
             "magician": [{"type": "circle", "center": [48, 70], "radius": 6, "fill": "#fff3b0"},
                          {"type": "circle", "center": [70, 56], "radius": 5, "fill": "#fff3b0"}],
             "alien": [{"type": "circle", "center": [60, 66], "radius": 14, "fill": "#c8ffd0"},
                       {"type": "circle", "center": [60, 66], "radius": 6, "fill": "#0a2010"}]}
    for _, name, colour in HATS:
        shapes = [{"type": "box", "rect": [6, 20, 108, 18], "radius": 9, "fill": colour,
                   "stroke": {"width": 3, "color": "#141018"}},
                  {"type": "box", "rect": [26, 34, 68, 66], "radius": 20, "fill": colour,
                   "stroke": {"width": 3, "color": "#141018"}}]
        if name == "none":
            shapes = [{"type": "circle", "center": [60, 60], "radius": 44, "fill": "#00000000",
                       "stroke": {"width": 8, "color": colour}},
                      {"type": "polygon", "points": [[30, 34], [38, 26], [90, 86], [82, 94]], "fill": colour}]
        sprite("hat_%s" % name, 120, 120, shapes + marks[name])
    sprite("rewards_gauge", 200, 28, [
        {"type": "box", "rect": [0, 0, 200, 28], "radius": 14, "fill": "#ffffff"}])
    sprite("rewards_dot", 64, 64, [
        {"type": "circle", "center": [32, 32], "radius": 29, "fill": "#ffffff",
         "stroke": {"width": 3, "color": "#401010"}}])
    sprite("rewards_glow", 256, 256, [
        {"type": "circle", "center": [128, 128], "radius": 120, "fill": "#fff6b030"},
        {"type": "circle", "center": [128, 128], "radius": 80, "fill": "#fff6b040"}])
    write("art/rewards.json", {"name": "rewards", "padding": 2, "maxWidth": 1024, "sprites": s})


def data():
    hats = []
    for hat, name, colour in HATS:
        r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
        hats.append({"m_eType": hat, "m_Sprite": "hat_%s" % name, "m_SpriteFuel": FUEL_SPRITES.get(hat, ""),
                     "m_pColor": col(r, g, b), "m_szColorTextKey": "HAT_COLOR_%s" % name.upper() if hat else ""})
    write("data/HatSpriteMenuAssocList.json", hats)
    chests = [{"m_eType": 2, "m_SpriteBottom": "chest_free_bottom", "m_SpriteTopClosed": "chest_free_top_closed",
               "m_SpriteTopOpened": "chest_free_top_open"},
              {"m_eType": 1, "m_SpriteBottom": "chest_epic_bottom", "m_SpriteTopClosed": "chest_epic_top_closed",
               "m_SpriteTopOpened": "chest_epic_top_open"}]
    for i in range(3):
        chests.append({"m_eType": 3, "m_nChestIndex": i, "m_SpriteBottom": "chest_score%d_bottom" % i,
                       "m_SpriteTopClosed": "chest_score%d_top_closed" % i,
                       "m_SpriteTopOpened": "chest_score%d_top_open" % i})
    chests.append(dict(chests[0], m_eType=4))
    write("data/ChestsSpriteMenuAssocList.json", chests)


# --- animations -----------------------------------------------------------------------

def scale_curve(keys, path=None):
    out = []
    for axis in ("x", "y"):
        c = {"component": "Transform", "property": "localScale." + axis, "keys": keys}
        if path:
            c["path"] = path
        out.append(c)
    return out


def anims():
    # Panels: "In" pops the panel in, "Out" shrinks it and calls OnOut at its end.
    write("anim/CurrencyPanelIn.clip.json", {"length": 0.18, "loop": False,
                                             "curves": scale_curve([[0, 0.85], [0.12, 1.04], [0.18, 1]])})
    write("anim/CurrencyPanelOut.clip.json", {"length": 0.14, "loop": False,
                                              "curves": scale_curve([[0, 1], [0.14, 0.6]]),
                                              "events": [{"time": 0.14, "function": "OnOut"}]})
    write("anim/CurrencyPanelShown.clip.json", {"length": 0.1, "loop": False, "curves": scale_curve([[0, 1]])})
    write("anim/CurrencyPanel.controller.json", {
        "parameters": [{"name": "In", "type": "trigger"}, {"name": "Out", "type": "trigger"}],
        "defaultState": "Appear",
        "states": [{"name": "Appear", "clip": "CurrencyPanelIn", "transitions": [{"to": "Shown", "exitTime": 1}]},
                   {"name": "Shown", "clip": "CurrencyPanelShown"},
                   {"name": "Leave", "clip": "CurrencyPanelOut",
                    "transitions": [{"to": "Gone", "exitTime": 1}]},
                   {"name": "Gone", "clip": "CurrencyPanelShown"}],
        "anyState": [{"to": "Appear", "conditions": [{"parameter": "In"}], "canTransitionToSelf": False},
                     {"to": "Leave", "conditions": [{"parameter": "Out"}], "canTransitionToSelf": False}]})
    # Hat popups: the popup base's two triggers, each ending in its call back.
    write("anim/HatPopupIn.clip.json", {"length": 0.18, "loop": False,
                                        "curves": scale_curve([[0, 0.9], [0.12, 1.03], [0.18, 1]]),
                                        "events": [{"time": 0.18, "function": "OnPopupInFinished"}]})
    write("anim/HatPopupOut.clip.json", {"length": 0.12, "loop": False, "curves": scale_curve([[0, 1], [0.12, 0.7]]),
                                         "events": [{"time": 0.12, "function": "OnPopupOutFinished"}]})
    write("anim/HatPopup.controller.json", {
        "parameters": [{"name": "OnPopupIn", "type": "trigger"}, {"name": "OnPopupOut", "type": "trigger"}],
        "defaultState": "In",
        "states": [{"name": "In", "clip": "HatPopupIn", "transitions": [{"to": "Shown", "exitTime": 1}]},
                   {"name": "Shown", "clip": "CurrencyPanelShown"},
                   {"name": "Out", "clip": "HatPopupOut", "transitions": [{"to": "Gone", "exitTime": 1}]},
                   {"name": "Gone", "clip": "CurrencyPanelShown"}],
        "anyState": [{"to": "Out", "conditions": [{"parameter": "OnPopupOut"}], "canTransitionToSelf": False}]})
    # The chest: every gift clip lifts the lid, counts from 0.25 s and ends in TAP.
    lid = {"path": "Lid", "component": "Transform", "property": "localPosition.y",
           "keys": [[0, -60], [0.2, 10], [0.9, 10]]}
    gift = scale_curve([[0, 0.2], [0.3, 1.15], [0.5, 1]], "Gift")
    events = [{"time": 0.25, "function": "StartAnimAmount"}, {"time": 0.9, "function": "OnAnimEnded"}]
    write("anim/OpenChestGift.clip.json", {"length": 0.9, "loop": False, "curves": [lid] + gift,
                                           "events": events})
    write("anim/OpenChestIdle.clip.json", {"length": 0.1, "loop": False, "curves": []})
    triggers = ["FirstOpenInventory", "OpenInventory", "FirstOpenHat", "OpenHat", "FirstOpen", "Open"]
    write("anim/OpenChest.controller.json", {
        "parameters": [{"name": t, "type": "trigger"} for t in triggers],
        "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "OpenChestIdle"}] + [{"name": t, "clip": "OpenChestGift"} for t in triggers],
        "anyState": [{"to": t, "conditions": [{"parameter": t}]} for t in triggers]})


# --- widgets --------------------------------------------------------------------------

def panel(name, size=(900, 760)):
    return [image("menu_popup_frame", sliced=True, raycast=True),
            {"type": "Animator", "controller": "CurrencyPanel", "updateMode": 1}], rt(size=size)


def close_button():
    write("templates/menus/rewards/RewardsCloseButton.json", {"objects": [obj(
        "RewardsCloseButton", rt(size=CLOSE[1]),
        [image(CLOSE[0], raycast=True, sliced=True), {"type": "Button"}, {"type": "Button_Simple"}],
        [obj("X", rt(**FULL), text("X", 52))])]})


def top_bar_item():
    p = "RewardsCurrencyItem"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(300, 110)), [
        image("menu_bar", sliced=True),
        {"type": "TopBarInventoryItem", "m_pImgItem": ref(p + "/Icon", "Image"),
         "m_pTxtAmount": ref(p + "/Amount", "Text")}], [
        obj("Icon", rt(size=(90, 90), pos=(-90, 0)), [image()]),
        obj("Amount", rt(size=(160, 90), pos=(50, 0)), text("0", 60))])]})


def refill_panel():
    p = "RewardsRefillPanel"
    # The refill part binds its two buttons itself, at creation.
    buy = button("Buy", rt(size=(380, 130), pos=(0, -70)), [], children=[
                     obj("Receive", rt(size=(70, 70), pos=(-130, 0)), [image()]),
                     obj("Arrow", rt(size=(60, 60), pos=(-60, 0)), text(">", 48)),
                     obj("Price", rt(size=(110, 70), pos=(40, 0)), text("", 48)),
                     obj("PriceIcon", rt(size=(64, 64), pos=(130, 0)), [image()])])
    ad = obj("Rewarded", rt(size=(600, 120), pos=(0, 80)), [], [
        button("Watch", rt(size=(380, 110)), [],
               sprite="menu_btn_blue_normal", children=[
                   obj("Icon", rt(size=(60, 60), pos=(-140, 0)), [image()]),
                   obj("Amount", rt(size=(260, 80), pos=(30, 0)), text("", 36))])], active=False)
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(700, 320)), [
        {"type": "RefillPanel", "m_pPanelRewarded": p + "/Rewarded",
         "m_pButtonRefillRewardedAd": ref(p + "/Rewarded/Watch", "ButtonRelease"),
         "m_pTxt_RewardedAd_Receive_Amount": ref(p + "/Rewarded/Watch/Amount", "Text"),
         "m_pImg_RewardedAd_Receive": ref(p + "/Rewarded/Watch/Icon", "Image"),
         "m_pButtonRefill": ref(p + "/Buy", "ButtonRelease"),
         "m_pImg_Refill_Receive": ref(p + "/Buy/Receive", "Image"),
         "m_pImg_Refill_Price": ref(p + "/Buy/PriceIcon", "Image"),
         "m_pTxt_Refill_Price_Amount": ref(p + "/Buy/Price", "Text")}], [ad, buy])]})


def currency_panels():
    common = lambda p: [obj("X", rt(amin=(1, 1), size=CLOSE[1], pos=(-70, -70)),
                            [{"type": "PrefabInstance", "prefab": "RewardsCloseButton"}])]
    timers = lambda p: [obj("NextFree", rt(size=(760, 60), pos=(0, -150)), text("", 36, (0.85, 0.9, 1, 1), False)),
                        obj("Timer", rt(size=(400, 70), pos=(0, -205)), text("", 48, (1, 0.86, 0.3, 1)))]
    timer_refs = lambda p: {"m_pTxtTimeUntilNextFree": ref(p + "/NextFree", "Text"),
                            "m_pTxtTimer": ref(p + "/Timer", "Text")}
    x = lambda p: {"m_pBtnXPref": ref(p + "/X", "PrefabInstance")}

    p = "CurrencyPanelAvailable"
    comps, t = panel(p, (900, 900))
    comps.append(dict({"type": "CurrencyInfoPopupAvailable", "m_pTxtTitleAvailable": ref(p + "/Title", "Text"),
                       "m_pImgCurrency": ref(p + "/Icon", "Image"), "m_pTxtAmountPerCap": ref(p + "/Amount", "Text"),
                       "m_pPrefabInstanceRefill": ref(p + "/Refill", "PrefabInstance")}, **timer_refs(p), **x(p)))
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, t, comps, [
        obj("Title", rt(amin=(0.5, 1), size=(760, 100), pos=(0, -80)), text("", 60, (1, 0.82, 0.25, 1))),
        obj("Icon", rt(size=(130, 130), pos=(-110, 230)), [image()]),
        obj("Amount", rt(size=(260, 110), pos=(90, 230)), text("", 72)),
        obj("Refill", rt(size=(700, 320), pos=(0, -250)), [{"type": "PrefabInstance", "prefab": "RewardsRefillPanel"}])]
        + [o for o in timers(p)] + common(p), active=False)]})

    p = "CurrencyPanelOut"
    comps, t = panel(p, (900, 960))
    comps.append(dict({"type": "CurrencyInfoPopupOut", "m_pTxtTitleOut": ref(p + "/Title", "Text"),
                       "m_pPrefInstanceTopBarItem": ref(p + "/Item", "PrefabInstance"),
                       "m_pPrefabInstanceRefill": ref(p + "/Refill", "PrefabInstance")}, **timer_refs(p), **x(p)))
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, t, comps, [
        obj("Title", rt(amin=(0.5, 1), size=(760, 100), pos=(0, -80)), text("", 60, (1, 0.45, 0.35, 1))),
        obj("Item", rt(size=(300, 110), pos=(0, 230)), [{"type": "PrefabInstance", "prefab": "RewardsCurrencyItem"}]),
        obj("Refill", rt(size=(700, 320), pos=(0, -280)), [{"type": "PrefabInstance", "prefab": "RewardsRefillPanel"}])]
        + timers(p) + common(p), active=False)]})

    p = "CurrencyPanelOutFree"
    comps, t = panel(p, (900, 900))
    comps.append(dict({"type": "CurrencyInfoPopupOutFree", "m_pTxtTitleOut": ref(p + "/Title", "Text"),
                       "m_pPrefInstanceTopBarItem": ref(p + "/Item", "PrefabInstance"),
                       "m_pTxtHint": ref(p + "/Hint", "Text"),
                       "m_pButtonFreeRefill": ref(p + "/Free", "Button_Simple")}, **timer_refs(p), **x(p)))
    free = obj("Free", rt(size=(420, 130), pos=(0, -300)),
               [image("menu_btn_green_normal", raycast=True, sliced=True), {"type": "Button"}, {"type": "Button_Simple"}],
               [obj("Label", rt(**FULL), localized("RECHARGE_FREE", 46))])
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, t, comps, [
        obj("Title", rt(amin=(0.5, 1), size=(760, 100), pos=(0, -80)), text("", 60, (1, 0.45, 0.35, 1))),
        obj("Item", rt(size=(300, 110), pos=(0, 220)), [{"type": "PrefabInstance", "prefab": "RewardsCurrencyItem"}]),
        obj("Hint", rt(size=(760, 120), pos=(0, 60)), text("", 40, bold=False)), free]
        + timers(p) + common(p), active=False)]})

    p = "CurrencyPanelFull"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(900, 200)), [
        {"type": "CurrencyInfoPopupFull", "m_pPrefParentFloatingText": ref(p + "/Toast", "PrefabInstance")}], [
        obj("Toast", rt(size=(800, 140)), [{"type": "PrefabInstance", "prefab": "MenuToastPanel"}])],
        active=False)]})


def currency_host(name, cls, ident, currency, amount_event, ad_event, out_title, available_title, full_text):
    kinds = [(1, "Available"), (2, "Out"), (3, "OutFree"), (4, "Full")]
    children = [obj("PanelGray", rt(**FULL), [image(color=(0, 0, 0, 0.62), raycast=True)], active=False)]
    for _, k in kinds:
        children.append(obj(k, rt(**FULL), [{"type": "PrefabInstance", "prefab": "CurrencyPanel" + k}]))
    comp = {"type": cls, "m_eType": ident, "m_bIsPopup": True,
            "m_pProperties": {"m_eCurrencyId": currency, "m_eLogicEventType_Amount": amount_event,
                              "m_eLogicEventType_RewardedAd": ad_event,
                              "m_sOut_LabelTitle": out_title, "m_sAvailable_LabelTitle": available_title,
                              "m_sFull_LabelFloatingText": full_text},
            "m_arrPopupTypes_": [k for k, _ in kinds],
            "m_arrPopupHolders_": [ref("%s/%s" % (name, k), "PrefabInstance") for _, k in kinds],
            "m_pPanelGray": name + "/PanelGray"}
    write("templates/screens/rewards/%s.json" % name,
          {"objects": [obj(name, rt(**FULL), [comp], children, active=False)]})


# --- hats -----------------------------------------------------------------------------

# The selector's looks, one animator state per trigger of HatIntroUI, each
# in two forms: with and without the recommended badge (bool "Recommended").
SELECTOR_LOOKS = {
    # name: (frame, lock, hat colour, charges and gauge, alpha, pulse)
    "Unlocked": (False, False, (1, 1, 1, 1), True, 1, False),
    "Pressed": (True, False, (1, 1, 1, 1), True, 1, True),
    "Locked": (False, True, (0.28, 0.3, 0.36, 1), False, 1, False),
    "UnlockedSpecialLevelLocked": (False, True, (0.55, 0.57, 0.62, 1), True, 1, False),
    "Unavailable": (False, False, (0.4, 0.4, 0.45, 1), False, 0.35, False),
    "UnlockedClassic": (False, False, (1, 1, 1, 1), False, 1, False),
    "PressedClassic": (True, False, (1, 1, 1, 1), False, 1, True),
}


def selector_anims():
    states, any_state = [], []
    for name, (frame, lock, hat, fuel, alpha, pulse) in SELECTOR_LOOKS.items():
        for rec in (False, True):
            # Playing without a hat shows its sign alone, without a name.
            act = {"Frame": frame, "Lock": lock, "Recommended": rec, "Charges": fuel, "Fuel": fuel,
                   "Gauge": fuel, "Name": "Classic" not in name}
            curves = [{"path": k, "component": "GameObject", "property": "active", "interpolation": "constant",
                       "keys": [[0, x]]} for k, x in act.items()]
            curves += [{"path": "Hat", "component": "Graphic", "property": "color." + c, "keys": [[0, x]]}
                       for c, x in zip("rgba", hat)]
            curves.append({"component": "CanvasGroup", "property": "alpha", "keys": [[0, alpha]]})
            keys = [[0, 1], [0.12, 1.12], [0.25, 1.05]] if pulse else [[0, 1]]
            curves += scale_curve(keys, "Hat")
            state = name + ("Recommended" if rec else "")
            write("anim/HatSelector%s.clip.json" % state, {"length": 0.25 if pulse else 0.05, "loop": False,
                                                           "curves": curves})
            other = name + ("" if rec else "Recommended")
            states.append({"name": state, "clip": "HatSelector" + state, "transitions": [
                {"to": other, "conditions": [{"parameter": "Recommended", "mode": "ifNot" if rec else "if"}]}]})
            any_state.append({"to": state, "canTransitionToSelf": False, "conditions": [
                {"parameter": name}, {"parameter": "Recommended", "mode": "if" if rec else "ifNot"}]})
    write("anim/HatSelector.controller.json", {
        "parameters": [{"name": n, "type": "trigger"} for n in SELECTOR_LOOKS]
        + [{"name": "Recommended", "type": "bool"}],
        "defaultState": "Unlocked", "states": states, "anyState": any_state})


def hat_selector():
    p = "HatSelector"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(240, 330)), [
        image("menu_icon_plate", sliced=True, raycast=True),
        {"type": "CanvasGroup"}, {"type": "Canvas"}, {"type": "GraphicRaycaster"},
        {"type": "Animator", "controller": "HatSelector", "updateMode": 1},
        {"type": "HatIntroUI", "m_pTxtHatName": ref(p + "/Name", "Text"), "m_pImgHat": ref(p + "/Hat", "Image"),
         "m_pTxtNoCharges": ref(p + "/Charges", "Text"), "m_pImgFuelDrop": ref(p + "/Fuel", "Image"),
         "m_pFuelFill": ref(p + "/Gauge/Fill", "Image"), "m_pTxtFuelFill": ref(p + "/GaugeInfo/Text", "Text"),
         "m_pCanvas": ref(p, "Canvas")}], [
        obj("Frame", rt(size=(256, 346)), [image("saga_hat_frame")], active=False),
        obj("Hat", rt(size=(170, 170), pos=(0, 50)), [image()]),
        obj("Lock", rt(size=(90, 90), pos=(0, 40)), [image("saga_lv_lock")], active=False),
        obj("Name", rt(size=(230, 50), pos=(0, 150)), text("", 34)),
        obj("Charges", rt(size=(110, 60), pos=(60, -50)), text("x0", 44)),
        obj("Fuel", rt(size=(54, 54), pos=(-60, -50)), [image()]),
        obj("Gauge", rt(size=(200, 28), pos=(0, -110)), [image("rewards_gauge", color=(0.1, 0.12, 0.2, 1))], [
            obj("Fill", rt(**FULL), [dict(image("rewards_gauge"), imageType=2, fillMethod=0)])]),
        obj("GaugeInfo", rt(size=(200, 40), pos=(0, -145)), [], [obj("Text", rt(**FULL), text("0/0", 30))],
            active=False),
        obj("Recommended", rt(amin=(1, 1), size=(64, 64), pos=(-26, -84)), [image("saga_hat_recommended")],
            active=False)])]})


def hat_animations():
    """Each hat's picture on the unlock popup: the hat bobbing over a glow."""
    write("anim/HatAnimationBob.clip.json", {"length": 1.6, "loop": True, "curves": [
        {"path": "Hat", "component": "Transform", "property": "localPosition.y",
         "keys": [[0, 40], [0.8, 58], [1.6, 40]]}]})
    write("anim/HatAnimation.controller.json", {"parameters": [], "defaultState": "Bob",
                                                "states": [{"name": "Bob", "clip": "HatAnimationBob"}]})
    rows = []
    for hat, name, _ in HATS[1:]:
        p = "HatAnimation" + name.capitalize()
        write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(240, 330)), [
            {"type": "Animator", "controller": "HatAnimation", "updateMode": 1}], [
            obj("Glow", rt(size=(320, 320), pos=(0, 40)), [image("rewards_glow")]),
            obj("Hat", rt(size=(220, 220), pos=(0, 40)), [image("hat_%s" % name)])])]})
        rows.append({"m_eType": hat, "m_Template": p})
    write("data/HatInfoAssocList.json", rows)


def best_fit(texts, smallest):
    """A title that shrinks, down to `smallest`, to stay on its line."""
    texts[0].update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest,
                     "resizeTextMaxSize": texts[0]["fontSize"]})
    return texts


def hat_popup(name, cls, extra_children, extra_refs, height=1200, label="OK"):
    p = name
    comp = dict({"type": cls, "m_pImgPanelBorder": ref(p, "Image"),
                 "m_pTxtTitle": ref(p + "/Title", "Text"), "m_pTxtDesciption": ref(p + "/Desc", "Text"),
                 "m_pTxtAbilityTriggerDesc": ref(p + "/Ability/Trigger", "Text"),
                 "m_pTxtAbilityTitle": ref(p + "/Ability/Name", "Text"),
                 "m_pTxtAbilityDesc": ref(p + "/Ability/Desc", "Text"),
                 "m_pPanelAbilityTrigger": p + "/Ability/Trigger", "m_pPanelAbilityInfo": p + "/Ability",
                 "m_pHatAnimation": ref(p + "/Hat", "PrefabInstance"),
                 "m_pDefaultHatAnimTemplate": ref(p + "/DefaultHat", "PrefabInstance"),
                 "m_pBtnXPref": ref(p + "/X", "PrefabInstance")}, **extra_refs)
    children = [
        # Between the corners, clear of the close button.
        obj("Title", rt(amin=(0.5, 1), size=(640, 100), pos=(0, -80)),
            best_fit(text("", 56, (1, 0.82, 0.25, 1)), 36)),
        obj("Hat", rt(size=(240, 330), pos=(0, 250)), [{"type": "PrefabInstance", "prefab": "HatSelector"}]),
        obj("DefaultHat", rt(size=(240, 330), pos=(0, 250)), [{"type": "PrefabInstance", "prefab": "HatSelector"}],
            active=False),
        obj("Desc", rt(size=(800, 110), pos=(0, 20)), text("", 38, bold=False)),
        obj("Ability", rt(size=(800, 230), pos=(0, -150)), [image("menu_panel", sliced=True)], [
            obj("Name", rt(size=(760, 60), pos=(0, 70)), text("", 42, (1, 0.9, 0.5, 1))),
            obj("Desc", rt(size=(760, 80), pos=(0, 5)), text("", 32, bold=False)),
            obj("Trigger", rt(size=(760, 50), pos=(0, -70)), text("", 30, (0.8, 0.9, 1, 1), False))]),
        obj("X", rt(amin=(1, 1), size=CLOSE[1], pos=(-70, -70)), [{"type": "PrefabInstance", "prefab": "RewardsCloseButton"}]),
        button("Action", rt(amin=(0.5, 0), size=(420, 130), pos=(0, 110)), call(p, cls, "OnButtonClicked"),
               children=[obj("Label", rt(**FULL), localized(label, 46))] if label else [])] + extra_children
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(920, height)), [
        image("menu_popup_frame", sliced=True, raycast=True),
        {"type": "Animator", "controller": "HatPopup", "updateMode": 1}, comp], children)]})


def hat_popups():
    hat_popup("HatInfoPopupPanel", "HatInfoPopup", [], {})
    hat_popup("HatUnlockPopupPanel", "HatUnlockPopup", [], {})
    p = "HatChargePopupPanel"
    # Taller than the other hat popups: four lines of its own stand between
    # the ability panel and the button, one under the other; the button's
    # words are its own (refill or free), so it has no OK label under them.
    hat_popup(p, "HatChargePopup", [
        obj("Sources", rt(size=(800, 50), pos=(0, -295)), text("", 32, (0.8, 0.9, 1, 1), False)),
        obj("ChargeType", rt(size=(640, 50), pos=(0, -350)), text("", 32, bold=False)),
        obj("FuelColor", rt(size=(800, 50), pos=(0, -405)), text("", 30, (1, 0.9, 0.5, 1), False)),
        obj("FuelIcon", rt(size=(70, 70), pos=(-360, -350)), [image()]),
        obj("Charge", rt(amin=(0.5, 0), size=(800, 50), pos=(0, 210)), text("", 32, bold=False)),
        obj("Price", rt(amin=(0.5, 0), size=(120, 60), pos=(80, 110)), [], [
            obj("Text", rt(**FULL), text("", 44))], active=False),
        obj("PriceIcon", rt(amin=(0.5, 0), size=(60, 60), pos=(160, 110)), [], [
            obj("Img", rt(**FULL), [image()])], active=False),
        obj("ButtonText", rt(amin=(0.5, 0), size=(300, 60), pos=(-60, 110)), [], [
            obj("Text", rt(**FULL), text("", 44))])],
        {"m_pTxtFuelSources": ref(p + "/Sources", "Text"), "m_pTxtHatChargeType": ref(p + "/ChargeType", "Text"),
         "m_pTxtFuelColor": ref(p + "/FuelColor", "Text"), "m_pImgHatFuel": ref(p + "/FuelIcon", "Image"),
         "m_pTxtChargeHat": ref(p + "/Charge", "Text"), "m_pTxtButtonPrice": ref(p + "/Price/Text", "Text"),
         "m_pImgButtonCurrency": ref(p + "/PriceIcon/Img", "Image"),
         "m_pTxtButton": ref(p + "/ButtonText/Text", "Text")}, height=1340, label=None)
    name = "HatPopupMenu"
    kinds = [(0, "Charge", "HatChargePopupPanel"), (1, "ChargeFree", "HatChargePopupPanel"),
             (2, "Locked", "MenuToastPanel"), (3, "SpecialLocked", "MenuToastPanel"),
             (4, "NoHat", "MenuToastPanel"), (5, "Info", "HatInfoPopupPanel"),
             (6, "Unlocked", "HatUnlockPopupPanel"), (7, "UnlockedInfo", "HatUnlockPopupPanel")]
    children = [obj("PanelGray", rt(**FULL), [image(color=(0, 0, 0, 0.62), raycast=True)], active=False)]
    children += [obj(k, rt(**FULL), [{"type": "PrefabInstance", "prefab": t}], active=False) for _, k, t in kinds]
    colours = [{"m_eHatType": h, "m_pBorderColor": col(*(int(c[i:i + 2], 16) / 255 for i in (1, 3, 5))),
                "m_pTextTitleColor": col(1, 0.9, 0.4)} for h, _, c in HATS]
    write("templates/screens/rewards/%s.json" % name, {"objects": [obj(name, rt(**FULL), [
        {"type": "HatPopupMenu", "m_eType": 10, "m_bIsPopup": True, "m_arrHatInfoUI": colours,
         "m_arrPopupTypes_": [k for k, _, _ in kinds],
         "m_arrPopupParents_": ["%s/%s" % (name, k) for _, k, _ in kinds],
         "m_pPanelGray": name + "/PanelGray"}], children, active=False)]})


# --- chests and safes -----------------------------------------------------------------

def open_chest(p="OpenChestWidget", size=(800, 900), backdrop=image(color=(0, 0, 0, 0), raycast=True)):
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=size), [
        backdrop,
        {"type": "Animator", "controller": "OpenChest", "updateMode": 1},
        {"type": "OpenChest", "m_pImgChestBottom": ref(p + "/Bottom", "Image"),
         "m_pImgChestTopClosed": ref(p + "/Lid/Closed", "Image"),
         "m_pImgChestTopOpened": ref(p + "/Lid/Open", "Image"), "m_pObjTxtTapToContinue": p + "/Tap",
         "m_pObjParentInventory": ref(p + "/Gift/Inventory", "PrefabInstance"),
         "m_pObjParentHat": ref(p + "/Gift/Hat", "PrefabInstance"),
         "m_arrImgInv": [ref(p + "/Gift/Icon", "Image")], "m_pTxtInvAmount": ref(p + "/Gift/Amount", "Text"),
         "m_pTxtDropAmount": ref(p + "/Gift/Amount", "Text")}], [
        obj("Glow", rt(size=(620, 620), pos=(0, 200)), [image("rewards_glow")]),
        obj("Bottom", rt(size=(400, 240), pos=(0, -260)), [image()]),
        obj("Lid", rt(size=(400, 180), pos=(0, -60)), [], [
            obj("Closed", rt(**FULL), [image()]), obj("Open", rt(size=(400, 180), pos=(0, 20)), [image()])]),
        obj("Gift", rt(size=(400, 400), pos=(0, 250)), [], [
            obj("Icon", rt(size=(150, 150), pos=(0, 80)), [image()]),
            obj("Amount", rt(size=(300, 90), pos=(0, -20)), text("", 72, (1, 0.9, 0.4, 1))),
            obj("Inventory", rt(size=(300, 110), pos=(0, -130)), [{"type": "PrefabInstance", "prefab": "RewardsCurrencyItem"}]),
            obj("Hat", rt(size=(240, 330), pos=(0, 0)), [{"type": "PrefabInstance", "prefab": "HatSelector"}], active=False)]),
        obj("Tap", rt(amin=(0.5, 0), size=(700, 80), pos=(0, 40)), localized("TAP_SCREEN_TO_CONTINUE", 44), active=False)])]})


def chest_screens():
    for name, cls, ident, title in (("FreeChestPopupMenu", "FreeChestPopupMenu", 12, "FREE_CHEST_TITLE"),
                                    ("EpicChestInfoPopupMenu", "EpicChestInfoPopupMenu", 16, "EPIC_CHEST_TITLE")):
        comp = {"type": cls, "m_eType": ident, "m_pObjParentOpenChest": ref(name + "/Chest", "PrefabInstance")}
        extra = []
        if cls == "EpicChestInfoPopupMenu":
            comp["m_bIsPopup"] = True
            comp["m_arrPopups"] = [ref(name + "/Claimed", "EpicChestClaimedPopup")]
            comp["m_pObjRefForFloatingText"] = name + "/Title"
            # The text that an opened chest's world shows, then a back step.
            extra = [obj("Claimed", rt(size=(800, 140)), [
                {"type": "PrefabInstance", "prefab": "MenuToastPanel"},
                {"type": "EpicChestClaimedPopup", "m_eType": 2}], active=False)]
        write("templates/screens/rewards/%s.json" % name, {"objects": [obj(name, rt(**FULL), [
            image(color=(0.05, 0.07, 0.18, 0.94), raycast=True), comp], [
            obj("Title", rt(amin=(0.5, 1), size=(900, 120), pos=(0, -200)), localized(title, 72, (1, 0.82, 0.25, 1))),
            obj("Chest", rt(size=(800, 900), pos=(0, -60)), [{"type": "PrefabInstance", "prefab": "OpenChestWidget"}])]
            + extra, active=False)]})


def chest_list():
    """The list-style chest presentation: one gift at a time, then all of them
    in a grid; a tap anywhere moves it on."""
    c = "ChestItemRewardCell"
    write("templates/menus/rewards/%s.json" % c, {"objects": [obj(c, rt(size=(230, 230)), [
        image("menu_icon_plate", sliced=True),
        {"type": "ChestItemReward", "m_pImgReward": ref(c + "/Icon", "Image"),
         "m_pTxtAmount": ref(c + "/Amount", "Text")}], [
        obj("Icon", rt(size=(140, 140), pos=(0, 28)), [image()]),
        obj("Amount", rt(size=(210, 64), pos=(0, -76)), text("", 46, (1, 0.9, 0.4, 1)))])]})
    q = "ChestPicture"
    write("templates/menus/rewards/%s.json" % q, {"objects": [obj(q, rt(size=(300, 270)), [
        {"type": "ChestUI", "m_pImgBottom": ref(q + "/Bottom", "Image"), "m_pImgTop": ref(q + "/Top", "Image")}], [
        obj("Bottom", rt(size=(300, 180), pos=(0, -45)), [image("chest_free_bottom")]),
        obj("Top", rt(size=(300, 135), pos=(0, 70)), [image("chest_free_top_closed")])])]})
    p = "ChestRewardsWidget"
    single = obj("Single", rt(**FULL), [], [
        obj("Title", rt(amin=(0.5, 1), size=(900, 110), pivot=(0.5, 1), pos=(0, -60)), text("", 64, (1, 0.82, 0.25, 1))),
        obj("Glow", rt(size=(440, 440), pos=(0, 180)), [image("rewards_glow")]),
        obj("Chest", rt(size=(300, 270), pos=(0, -200)), [{"type": "PrefabInstance", "prefab": q}]),
        obj("Reward", rt(size=(230, 230), pos=(0, 180)), []),
        obj("Hint", rt(size=(860, 120), pos=(0, -430)), text("", 38, (0.85, 0.92, 1, 1), False))], active=False)
    everything = obj("All", rt(**FULL), [], [
        obj("Title", rt(amin=(0.5, 1), size=(900, 110), pivot=(0.5, 1), pos=(0, -60)), text("", 64, (1, 0.82, 0.25, 1))),
        obj("Grid", rt(size=(760, 760), pos=(0, 20)), [
            {"type": "GridLayoutGroup", "cellSize": v(230, 230), "spacing": v(34, 34), "childAlignment": 4,
             "constraint": 1, "constraintCount": 3}])], active=False)
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(1000, 1300)), [
        image("menu_popup_frame", sliced=True, raycast=True),
        {"type": "Button", "onClick": call(p, "ChestRewardsUI", "OnTap")},
        {"type": "ChestRewardsUI", "m_pPrefChestItemReward": c,
         "m_SingleRewardScreen_m_Panel": p + "/Single",
         "m_SingleRewardScreen_m_pObjParentReward": ref(p + "/Single/Reward", "Transform"),
         "m_SingleRewardScreen_m_pTxtTitle": ref(p + "/Single/Title", "Text"),
         "m_SingleRewardScreen_m_pTxtTutorialHint": ref(p + "/Single/Hint", "Text"),
         "m_AllRewardsScreen_m_Panel": p + "/All",
         "m_AllRewardsScreen_m_GridParent": ref(p + "/All/Grid", "Transform"),
         "m_AllRewardsScreen_m_pTxtTitle": ref(p + "/All/Title", "Text")}], [
        single, everything,
        obj("Tap", rt(amin=(0.5, 0), size=(800, 80), pivot=(0.5, 0), pos=(0, 50)), localized("TAP_SCREEN_TO_CONTINUE", 42))])]})


def hat_tiles():
    """The help screen's hat tile (it opens the hat's information popup) and
    the editor-only hat tile that never clicks."""
    for p, cls, bind in (("HelpHatTile", "ButtonHelpHat", True), ("HatInfoTile", "HatInfo", False)):
        fields = {"m_pTxtHatName": ref(p + "/Name", "Text"), "m_pImgHat": ref(p + "/Hat", "Image")}
        comps = [image("menu_icon_plate", sliced=True, raycast=True),
                 {"type": "Animator", "controller": "MenuButton", "updateMode": 1}]
        if bind:
            comps += [{"type": "ButtonRelease", "m_pOnClick": call(p, cls, "OnClick")}, dict({"type": cls}, **fields)]
        else:
            comps.append(dict({"type": cls}, **fields))
        write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(220, 260)), comps, [
            obj("Hat", rt(size=(150, 150), pos=(0, 30)), [image("hat_none")]),
            obj("Name", rt(size=(210, 56), pos=(0, -90)), text("", 32))])]})


def free_chest_button():
    """The main menu's free chest: the chest, its timer or READY, a thick
    outline and a notification while it can be opened."""
    write("anim/FreeChestButtonIdle.clip.json", {"length": 0.1, "loop": False,
                                                 "curves": scale_curve([[0, 1]], "Panel/Button")})
    write("anim/FreeChestButtonReady.clip.json", {"length": 1.4, "loop": True, "curves": scale_curve(
        [[0, 1], [0.35, 1.07], [0.7, 1], [1.4, 1]], "Panel/Button")})
    write("anim/FreeChestButton.controller.json", {
        "parameters": [{"name": "UnlockedIdle", "type": "trigger"}], "defaultState": "Idle",
        "states": [{"name": "Idle", "clip": "FreeChestButtonIdle"},
                   {"name": "UnlockedIdle", "clip": "FreeChestButtonReady"}],
        "anyState": [{"to": "UnlockedIdle", "conditions": [{"parameter": "UnlockedIdle"}],
                      "canTransitionToSelf": False}]})
    p = "FreeChestButton"
    b = p + "/Panel/Button"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(300, 320)), [
        {"type": "Canvas"}, {"type": "GraphicRaycaster"},
        {"type": "Animator", "controller": "FreeChestButton", "updateMode": 1},
        {"type": "Button_FreeChest", "m_pObjFreeChestPanel": p + "/Panel", "m_pBtn": ref(b, "ButtonRelease"),
         "m_pTxtTimer": ref(p + "/Panel/Timer/Text", "Text"), "m_pObjOutlineThick": p + "/Panel/Glow",
         "m_pObjNotification": p + "/Panel/Notification",
         "m_pApplyMaterialOnChildren": ref(p + "/Panel", "ApplyMaterialOnAllChildren"),
         "m_pCanvas": ref(p, "Canvas")}], [
        obj("Panel", rt(**FULL), [{"type": "ApplyMaterialOnAllChildren"}], [
            obj("Glow", rt(size=(330, 330), pos=(0, 30)), [image("rewards_glow")], active=False),
            obj("Button", rt(size=(240, 220), pos=(0, 40)), [
                image(color=(0, 0, 0, 0), raycast=True),
                {"type": "ButtonRelease", "m_pOnClick": call(p, "Button_FreeChest", "OnFreeChestButtonClick")}], [
                obj("Bottom", rt(size=(240, 144), pos=(0, -38)), [image("chest_free_bottom")]),
                obj("Top", rt(size=(240, 108), pos=(0, 56)), [image("chest_free_top_closed")])]),
            obj("Timer", rt(amin=(0.5, 0), size=(300, 70), pivot=(0.5, 0), pos=(0, 0)),
                [image("menu_bar", sliced=True)], [obj("Text", rt(**FULL), text("", 38, (1, 0.9, 0.4, 1)))]),
            obj("Notification", rt(amin=(1, 1), size=(64, 64), pos=(-40, -30)),
                [image("rewards_dot", (0.9, 0.18, 0.15, 1))], [obj("Mark", rt(**FULL), text("!", 44))],
                active=False)])])]})


def recap():
    """The recap grid of a game's rewards: one row holder per reward, each
    filled with its picture and amount."""
    row = "RewardsRecapRow"
    write("templates/menus/rewards/%s.json" % row, {"objects": [obj(row, rt(size=(200, 200)), [])]})
    item = "RewardsRecapItem"
    write("templates/menus/rewards/%s.json" % item, {"objects": [obj(item, rt(**FULL), [
        image("menu_icon_plate", sliced=True),
        {"type": "RewardItemRecap", "m_pImgReward": ref(item + "/Icon", "Image"),
         "m_pTxtAmount": ref(item + "/Amount", "Text")}], [
        obj("Icon", rt(size=(120, 120), pos=(0, 24)), [image()]),
        obj("Amount", rt(size=(190, 60), pos=(0, -66)), text("", 44, (1, 0.9, 0.4, 1)))])]})
    p = "RewardsRecapWidget"
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(size=(960, 440)), [
        {"type": "GridLayoutGroup", "cellSize": v(200, 200), "spacing": v(24, 24), "childAlignment": 4,
         "constraint": 1, "constraintCount": 4},
        {"type": "RewardsRecap", "m_pPrefParentRewardItem": row, "m_pPrefRewardItem": item}])]})


def safe_sprites():
    out = []
    for i, name in enumerate(["small", "medium", "large", "gigantic", "epic"], start=1):
        out.append({"m_eSafeType": i, "m_pSafeBase": "safe_%s_base" % name,
                    "m_pSafeDoorClosed": "safe_%s_door_closed" % name, "m_pSafeDoorOpened": "safe_%s_door_open" % name,
                    "m_pWheelBase": "safe_wheel_base", "m_pWheelTop": "safe_wheel_top",
                    "m_pWheelHandle1": "safe_wheel_handle", "m_pWheelHandle2": "safe_wheel_handle",
                    "m_pWheelHandle3": "safe_wheel_handle", "m_pWheelHandle4": "safe_wheel_handle"})
    return out


def safe_object(p, name, transform):
    """The safe as an object of its own, with its pictures at `p` (its path)."""
    parts = [("Base", (220, 220), (0, 0)), ("DoorClosed", (180, 180), (0, 0)), ("DoorOpened", (180, 180), (0, 0)),
             ("WheelBase", (100, 100), (0, 0))]
    handles = [("Handle%d" % (i + 1), (24, 60), pos) for i, pos in enumerate([(0, 40), (40, 0), (0, -40), (-40, 0)])]
    # Shown as the large safe, closed, until a caller sets a type.
    look = {"Base": "safe_large_base", "DoorClosed": "safe_large_door_closed",
            "DoorOpened": "safe_large_door_open", "WheelBase": "safe_wheel_base"}
    kids = [obj(n, rt(size=s, pos=q), [image(look.get(n, "safe_wheel_handle"))], active=n != "DoorOpened")
            for n, s, q in parts + handles]
    kids.append(obj("WheelTop", rt(size=(50, 50)), [image("safe_wheel_top")]))
    fields = ["m_pSafeBase", "m_pSafeDoorClosed", "m_pSafeDoorOpened", "m_pWheelBase", "m_pWheelTop",
              "m_pWheelHandle1", "m_pWheelHandle2", "m_pWheelHandle3", "m_pWheelHandle4"]
    names = ["Base", "DoorClosed", "DoorOpened", "WheelBase", "WheelTop", "Handle1", "Handle2", "Handle3", "Handle4"]
    comp = {"type": "Safe", "m_arrSafeSprites": safe_sprites()}
    for f, n in zip(fields, names):
        comp[f] = ref(p + "/" + n, "Image")
    return obj(name, transform, [comp], kids)


def safe_widget():
    write("templates/menus/rewards/RewardsSafe.json",
          {"objects": [safe_object("RewardsSafe", "RewardsSafe", rt(size=(240, 240)))]})
    q = "RewardsSafeReward"
    write("templates/menus/rewards/%s.json" % q, {"objects": [obj(q, rt(size=(400, 380)), [
        {"type": "SafeReward", "m_pTxtRewardAmmount": ref(q + "/Amount", "Text")}], [
        safe_object(q + "/Safe", "Safe", rt(size=(240, 240), pos=(0, 50))),
        obj("Amount", rt(size=(380, 90), pos=(0, -140)), text("", 60, (1, 0.9, 0.4, 1)))])]})


def received_rewards():
    p = "SafeRewardsReceivedMenu"
    write("templates/screens/rewards/%s.json" % p, {"objects": [obj(p, rt(**FULL), [
        image(color=(0, 0, 0, 0.62), raycast=True),
        {"type": "SafeRewardsReceivedMenu", "m_eType": 52, "m_bIsPopup": True,
         "m_pTxtTile": ref(p + "/Panel/Title", "Text"), "m_pTitleExtraSpace": ref(p + "/Panel/Spacer", "RectTransform"),
         "m_pMedal": ref(p + "/Panel/Medal", "Image"), "m_pMedalOutline": ref(p + "/Panel/MedalOutline", "Image"),
         "m_pRewardsTopTxt": ref(p + "/Panel/Top", "Text"), "m_pRewardsBottomTxt": ref(p + "/Panel/Bottom", "Text"),
         "m_arrBottomTextObjects": [], "m_pSafePref": ref(p + "/Panel/Safe", "PrefabInstance"),
         "m_pCollectButtonPref": ref(p + "/Panel/Collect", "PrefabInstance"),
         "m_pCollectButtonColor": col(0.35, 0.8, 0.25)}], [
        obj("Panel", rt(size=(920, 1100)), [image("menu_popup_frame", sliced=True, raycast=True),
                                            {"type": "Animator", "controller": "MenuPopup", "updateMode": 1}], [
            obj("Title", rt(amin=(0.5, 1), size=(800, 100), pos=(0, -80)), text("", 60, (1, 0.82, 0.25, 1))),
            obj("Spacer", rt(amin=(0.5, 1), size=(10, 60), pos=(0, -80)), [], active=False),
            obj("MedalOutline", rt(size=(170, 170), pos=(0, 380)), [image()], active=False),
            obj("Medal", rt(size=(150, 150), pos=(0, 380)), [image()], active=False),
            obj("Top", rt(size=(800, 140), pos=(0, 230)), text("", 40, bold=False)),
            obj("Safe", rt(size=(400, 380), pos=(0, -20)), [{"type": "PrefabInstance", "prefab": "RewardsSafeReward"}]),
            obj("Bottom", rt(size=(800, 100), pos=(0, -260)), text("", 34, bold=False), active=False),
            obj("Collect", rt(amin=(0.5, 0), size=(420, 136), pos=(0, 120)),
                [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}])])], active=False)]})


def out_of_diamonds():
    p = "OutOfDiamondsPopupMenu"
    write("templates/screens/rewards/%s.json" % p, {"objects": [obj(p, rt(**FULL), [
        image(color=(0, 0, 0, 0.62), raycast=True),
        {"type": "OutOfDiamondsPopupMenu", "m_eType": 11, "m_bIsPopup": True, "m_pPanelRefill": p + "/Panel",
         "m_pPrefParentFloatingText": ref(p + "/Toast", "PrefabInstance")}], [
        obj("Panel", rt(size=(900, 600)), [image("menu_popup_frame", sliced=True, raycast=True)], [
            obj("Title", rt(amin=(0.5, 1), size=(640, 100), pos=(0, -80)),
                best_fit(localized("OUT_OF_DIAMONDS_TITLE", 56), 36)),
            button("Buy", rt(size=(420, 130), pos=(0, -120)), call(p, "OutOfDiamondsPopupMenu", "OnBuyDiamondsButton"),
                   key="OK"),
            button("Close", rt(amin=(1, 1), size=CLOSE[1], pos=(-70, -70)),
                   call(p, "OutOfDiamondsPopupMenu", "OnCloseButton"), sprite=CLOSE[0], label="X")], active=False),
        obj("Toast", rt(size=(800, 140)), [{"type": "PrefabInstance", "prefab": "MenuToastPanel"}], active=False)],
        active=False)]})


def fixture():
    p = "RewardsFixtureScreen"
    rows = [("Pay", "PLAY (1 QUARTER)", "PaidStart", (0, 260)), ("Hat", "HAT POPUP", "ShowHatPopup", (0, 100)),
            ("Chest", "FREE CHEST", "OpenFreeChest", (0, -60)), ("Safe", "SAFE REWARDS", "ShowSafe", (0, -220)),
            ("ChestList", "CHEST LIST", "ShowChestList", (0, -380))]
    kids = [obj("Heading", rt(amin=(0.5, 1), size=(1000, 100), pos=(0, -220)), text("Rewards fixture", 64)),
            obj("Status", rt(amin=(0.5, 1), size=(1000, 80), pos=(0, -330)), text("", 40, (0.85, 0.9, 1, 1), False)),
            obj("TopBar", rt(amin=(0, 1), amax=(1, 1), size=(0, 150), pivot=(0.5, 1)),
                [{"type": "PrefabInstance", "prefab": "WidgetsTopBar"}])]
    for name, label, method, pos in rows:
        kids.append(button(name, rt(size=(620, 130), pos=pos), call(p, p, method), label=label))
    tiles = [obj("Hat%d" % h, rt(size=(220, 260), pos=((h - 2.5) * 240, 0)),
                 [{"type": "PrefabInstance", "prefab": "HelpHatTile"}]) for h in range(1, 5)]
    kids.append(obj("HelpHats", rt(amin=(0.5, 0), size=(1000, 260), pivot=(0.5, 0), pos=(0, 120)), [], tiles))
    kids.append(obj("ChestListOverlay", rt(**FULL), [image(color=(0, 0, 0, 0.7), raycast=True)], [
        obj("Widget", rt(size=(1000, 1300)), [{"type": "PrefabInstance", "prefab": "ChestRewardsWidget"}])],
        active=False))
    write("templates/menus/rewards/%s.json" % p, {"objects": [obj(p, rt(**FULL), [
        image(color=(0.05, 0.07, 0.16, 1.0)),
        {"type": p, "m_eType": 1, "standIn_": True, "m_pTopBarContainer": ref(p + "/TopBar", "PrefabInstance"),
         "m_pTxtStatus_": ref(p + "/Status", "Text"),
         "m_arrHelpHats_": [ref(p + "/HelpHats/Hat%d" % h, "PrefabInstance") for h in range(1, 5)],
         "m_pChestListOverlay_": p + "/ChestListOverlay",
         "m_pChestList_": ref(p + "/ChestListOverlay/Widget", "PrefabInstance")}], kids, active=False)]})


def fixture_scene():
    import json
    base = os.path.join(os.path.dirname(__file__), "..", "..", "content", "scenes")
    with open(os.path.join(base, "sc_Main.kiln")) as f:
        main_scene = json.load(f)
    screens = None
    for o in main_scene["objects"]:
        for c in o.get("components", []):
            if c.get("type") == "MenuManager":
                screens = list(c["m_arrScreenPrefabs"])
                menus_path = o["name"]
    scene = {"base": "sc_Main", "remove": ["MenuCanvas/TitleScreen"],
             "overrides": [{"path": menus_path, "components": [
                 {"type": "MenuManager", "m_arrScreenPrefabs": [s for s in screens if s != "MainMenu"] + ["RewardsFixtureScreen"],
                  "m_pTitleScreen": None}]}],
             "objects": [{"name": "RewardsFixtureLauncher", "components": [{"type": "WidgetsFixtureLauncher"}]}]}
    with open(os.path.join(base, "sc_RewardsFixture.kiln"), "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def main():
    for d in ("templates/menus/rewards", "templates/screens/rewards"):
        os.makedirs(os.path.join(os.path.dirname(__file__), "..", "..", "content", d), exist_ok=True)
    art()
    data()
    anims()
    selector_anims()
    close_button()
    top_bar_item()
    refill_panel()
    currency_panels()
    currency_host("QuartersPopupMenu", "QuartersPopupMenu", 23, 7, 6, 7, "TITLE_OUT_OF_QUARTERS",
                  "TITLE_AVAILABLE_QUARTERS", "TITLE_FULL_QUARTERS")
    currency_host("StaminaSagaPopupMenu", "StaminaSagaPopupMenu", 9, 1, 3, 7, "TITLE_OUT_OF_STAMINA_SAGA",
                  "TITLE_AVAILABLE_STAMINA_SAGA", "TITLE_FULL_STAMINA_SAGA")
    currency_host("StaminaTournamentPopupMenu", "StaminaTournamentPopupMenu", 22, 2, 4, 7,
                  "TITLE_OUT_OF_STAMINA_TOURNAMENT", "TITLE_AVAILABLE_STAMINA_TOURNAMENT",
                  "TITLE_FULL_STAMINA_TOURNAMENT")
    hat_selector()
    hat_animations()
    hat_popups()
    open_chest()
    # The saga win screen's chest, over the screen's own panel.
    open_chest("OpenChestPanel", (1040, 1150), image("menu_popup_frame", sliced=True, raycast=True))
    recap()
    chest_screens()
    chest_list()
    free_chest_button()
    hat_tiles()
    safe_widget()
    received_rewards()
    out_of_diamonds()
    fixture()
    fixture_scene()


if __name__ == "__main__":
    main()
