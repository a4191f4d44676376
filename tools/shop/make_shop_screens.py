#!/usr/bin/env python3
"""Writes the store's content: the shop art (offer packs, the no-adverts
badge, the ribbon, the restore arrows), the templates of the store screen
and its two offer tiles, the impulse-buy popup with its two-line button,
and the promotion code popups with their input area, field and separator.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/shop/make_shop_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sagamap"))
from make_saga_screens import (FULL, button, call, col, grad, image, localized, obj, ref,  # noqa: E402
                               rt, text, write)

NAVY = (0.05, 0.07, 0.17, 1.0)
GOLD = (1.0, 0.86, 0.42, 1.0)
PRICE = (0.62, 1.0, 0.55, 1.0)
GREY = (0.78, 0.8, 0.86, 1.0)


# --- art ------------------------------------------------------------------------------

def diamond(cx, cy, s):
    """One diamond of our own cut, centred at (cx, cy), s pixels wide."""
    h = s * 0.85
    pts = [[cx - s / 2, cy + h * 0.2], [cx - s * 0.3, cy + h / 2], [cx + s * 0.3, cy + h / 2],
           [cx + s / 2, cy + h * 0.2], [cx, cy - h / 2]]
    return [{"type": "polygon", "points": [[round(x, 1), round(y, 1)] for x, y in pts],
             "fill": grad(cy - h / 2, cy + h / 2, "#1c7fd6", "#9be7ff"),
             "stroke": {"width": 3, "color": "#0d3f73"}},
            {"type": "polygon", "points": [[round(cx - s / 2, 1), round(cy + h * 0.2, 1)],
                                           [round(cx + s / 2, 1), round(cy + h * 0.2, 1)],
                                           [cx, round(cy - h / 2, 1)]], "fill": "#3aa6f280"},
            {"type": "circle", "center": [round(cx - s * 0.18, 1), round(cy + h * 0.3, 1)],
             "radius": max(2, round(s * 0.06)), "fill": "#ffffffd0"}]


def art():
    s = []

    def sprite(name, w, h, shapes):
        s.append({"name": name, "size": [w, h], "pivot": [0.5, 0.5], "ppu": 100, "shapes": shapes})

    glow = [{"type": "circle", "center": [110, 90], "radius": 84, "fill": "#7fd6ff30"}]
    sprite("shop_pack_small", 220, 180, glow + diamond(110, 90, 110))
    sprite("shop_pack_medium", 220, 180, glow + diamond(72, 78, 84) + diamond(148, 78, 84) + diamond(110, 112, 96))
    big = diamond(52, 62, 70) + diamond(168, 62, 70) + diamond(82, 100, 80) + diamond(138, 100, 80)
    sprite("shop_pack_large", 220, 180, glow + big + diamond(110, 128, 92))
    sprite("shop_pack_chest", 220, 180, glow + [
        {"type": "box", "rect": [30, 20, 160, 90], "radius": 12, "fill": grad(20, 110, "#7a4a1e", "#c8843c"),
         "stroke": {"width": 4, "color": "#2a160a"}},
        {"type": "box", "rect": [30, 96, 160, 18], "fill": "#ffd84a"}] +
        diamond(70, 132, 60) + diamond(150, 132, 60) + diamond(110, 146, 70))
    sprite("shop_no_ads", 220, 180, [
        {"type": "circle", "center": [110, 90], "radius": 80, "fill": "#ffffff",
         "stroke": {"width": 10, "color": "#d8403a"}},
        {"type": "box", "rect": [62, 66, 96, 48], "radius": 10, "fill": "#3f4a5c"},
        {"type": "polygon", "points": [[78, 76], [88, 104], [98, 76]], "fill": "#ffffff"},
        {"type": "box", "rect": [110, 76, 12, 28], "fill": "#ffffff"},
        {"type": "box", "rect": [122, 76, 18, 28], "radius": 10, "fill": "#ffffff"},
        {"type": "polygon", "points": [[50, 142], [60, 152], [170, 38], [160, 28]], "fill": "#d8403a"}])
    sprite("shop_ribbon", 240, 70, [
        {"type": "polygon", "points": [[0, 6], [20, 35], [0, 64], [240, 64], [240, 6]],
         "fill": grad(6, 64, "#b0201c", "#ff5a4a"), "stroke": {"width": 3, "color": "#5a0e0c"}}])
    sprite("shop_restore", 160, 160, [
        {"type": "circle", "center": [80, 80], "radius": 74, "fill": "#2c3f66",
         "stroke": {"width": 4, "color": "#0c1426"}},
        {"type": "wedge", "center": [80, 80], "radius": 52, "from": 40, "to": 320, "fill": "#9be7ff"},
        {"type": "circle", "center": [80, 80], "radius": 36, "fill": "#2c3f66"},
        {"type": "polygon", "points": [[108, 128], [140, 100], [100, 92]], "fill": "#9be7ff"}])
    sprite("shop_strike", 100, 10, [{"type": "box", "rect": [0, 2, 100, 6], "radius": 3, "fill": "#ff5a4a"}])
    sprite("shop_tile", 120, 120, [
        {"type": "box", "rect": [2, 2, 116, 116], "radius": 22, "fill": grad(2, 118, "#1d2a52", "#35508e"),
         "stroke": {"width": 4, "color": "#0a1020"}},
        {"type": "box", "rect": [10, 80, 100, 30], "radius": 14, "fill": "#ffffff18"}])
    sprite("shop_tile_featured", 120, 120, [
        {"type": "box", "rect": [2, 2, 116, 116], "radius": 22, "fill": grad(2, 118, "#5a3a10", "#c08a2a"),
         "stroke": {"width": 5, "color": "#2a1a04"}},
        {"type": "box", "rect": [10, 80, 100, 30], "radius": 14, "fill": "#ffffff22"}])
    sprite("shop_code_field", 120, 120, [
        {"type": "box", "rect": [2, 2, 116, 116], "radius": 18, "fill": "#f4f6fb",
         "stroke": {"width": 4, "color": "#3a4a6a"}}])
    sprite("shop_code_gap", 40, 12, [{"type": "box", "rect": [4, 2, 32, 8], "radius": 4, "fill": "#c9d2dc"}])
    write("art/shop.json", {"name": "shop", "padding": 2, "maxWidth": 1024, "sprites": s})


# --- the store ------------------------------------------------------------------------

def fit(components, smallest=20):
    components[0].update({"resizeTextForBestFit": True, "resizeTextMinSize": smallest,
                          "resizeTextMaxSize": components[0]["fontSize"]})
    return components


def tile(name, size, featured):
    p = name
    w, h = size
    frame = "shop_tile_featured" if featured else "shop_tile"
    big = 1.25 if featured else 1.0
    kids = [
        obj("Icon", rt(size=(int(220 * big), int(180 * big)), pos=(0, h / 2 - 40 - 90 * big)),
            [image("shop_pack_small")]),
        obj("Receive", rt(size=(w - 40, 96), pos=(0, -h / 2 + 150)),
            [image("menu_bar", color=(1, 1, 1, 0.35), sliced=True)]),
        obj("Amount", rt(size=(w - 40, 110), pos=(0, -h / 2 + 150)), fit(text("", int(56 * big), GOLD), 28)),
        obj("BaseAmount", rt(size=(160, 44), pos=(0, -h / 2 + 205)), [], [
            obj("Text", rt(**FULL), text("", 36, GREY)),
            obj("Strike", rt(size=(120, 8)), [image("shop_strike")])]),
        obj("BasePrice", rt(size=(w - 40, 40), pos=(0, -h / 2 + 100)), [], [
            obj("Text", rt(**FULL), text("", 32, GREY)),
            obj("Strike", rt(size=(150, 8)), [image("shop_strike")])]),
        obj("Price", rt(size=(w - 30, 70), pos=(0, -h / 2 + 52)), text("", 58 if featured else 50, PRICE)),
        obj("Ribbon", rt(amin=(0, 1), size=(240, 70), pivot=(0, 1), pos=(-12, -18)), [image("shop_ribbon")], [
            obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-40, -8), pos=(12, 0)), fit(text("", 38)))]),
        obj("RestoreIcon", rt(size=(160, 160), pos=(0, 50)), [image("shop_restore")]),
        obj("RestoreText", rt(size=(w - 30, 120), pos=(0, -h / 2 + 90)), text("", 40)),
        obj("Timer", rt(size=(200, 50), pos=(0, h / 2 - 40)), [], active=False),
    ]
    comps = [image(frame, raycast=True, sliced=True),
             {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
             {"type": "ButtonRelease", "m_pOnClick": call(p, "StoreButton", "OnButtonClicked")},
             {"type": "StoreButton",
              "m_ImgOffer": ref(p + "/Icon", "Image"),
              "m_pReceiveParent": p + "/Receive",
              "m_ObjBaseReceiveAmountCurrency": p + "/BaseAmount",
              "m_TxtBaseReceiveAmountCurrency": ref(p + "/BaseAmount/Text", "Text"),
              "m_TxtReceiveAmountCurrency": ref(p + "/Amount", "Text"),
              "m_TxtPrice": ref(p + "/Price", "Text"),
              "m_ObjRibbon": p + "/Ribbon",
              "m_TxtRibbon": ref(p + "/Ribbon/Text", "Text"),
              "m_ObjBasePrice": p + "/BasePrice",
              "m_TxtBasePrice": ref(p + "/BasePrice/Text", "Text"),
              "m_TxtRestore": ref(p + "/RestoreText", "Text"),
              "m_ImgButtonRestore": ref(p + "/RestoreIcon", "Image"),
              "m_ObjPanelTimer": p + "/Timer"}]
    write("templates/screens/shop/%s.json" % name, {"objects": [obj(p, rt(size=size), comps, kids)]})


ICONS = [("ICON_SMALL", "shop_pack_small"), ("ICON_MEDIUM", "shop_pack_medium"),
         ("ICON_LARGE", "shop_pack_large"), ("ICON_CHEST", "shop_pack_chest"), ("ICON_NO_ADS", "shop_no_ads")]


def resources():
    return {"m_arrOffersResourcesData": [{"name": n, "m_sShopIcon": icon} for n, icon in ICONS]}


def back_button(p):
    return button("Back", rt(amin=(0, 1), size=(120, 120), pivot=(0, 1), pos=(36, -60)),
                  call(p, "StoreMenu", "OnBackButtonPressed"), sprite="menu_btn_blue_normal",
                  children=[obj("Arrow", rt(size=(72, 72)), [image("wdg_icon_left")])])


def store_menu():
    p = "StoreMenu"
    comps = [image(color=NAVY, raycast=True),
             {"type": "StoreMenu", "m_eType": 57,
              "m_pOfferButtonTemplate": "StoreOfferTile",
              "m_pSpecialOfferButtonTemplate": "StoreSpecialOfferTile",
              "m_pOffersPanel": ref(p + "/Offers", "RectTransform"),
              "m_pSpecialOffersPanel": ref(p + "/Featured", "RectTransform"),
              "m_OffersResources": resources(),
              "m_pObjNoStore": p + "/NoStore"}]
    kids = [
        obj("Glow", rt(amin=(0, 1), amax=(1, 1), size=(0, 900), pivot=(0.5, 1)),
            [image("mazes_rays", color=(1, 1, 1, 0.18))]),
        obj("Title", rt(amin=(0.5, 1), size=(800, 130), pivot=(0.5, 1), pos=(0, -56)),
            localized("MENU_STORE_TITLE", 92, GOLD)),
        back_button(p),
        obj("Featured", rt(amin=(0.5, 1), size=(1100, 560), pivot=(0.5, 1), pos=(0, -230)), [
            {"type": "HorizontalLayoutGroup", "spacing": 40, "childAlignment": 4,
             "childForceExpandWidth": False, "childForceExpandHeight": False,
             "childControlWidth": False, "childControlHeight": False}]),
        obj("Offers", rt(amin=(0.5, 1), size=(1100, 1180), pivot=(0.5, 1), pos=(0, -820)), [
            {"type": "GridLayoutGroup", "cellSize": {"x": 330, "y": 440}, "spacing": {"x": 30, "y": 34},
             "constraint": 1, "constraintCount": 3, "childAlignment": 1}]),
        obj("NoStore", rt(amin=(0.5, 0), size=(1040, 130), pivot=(0.5, 0), pos=(0, 40)),
            [image("menu_toast", sliced=True, color=(1, 1, 1, 0.9))], [
            obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-60, -20)), localized("STORE_NOT_AVAILABLE_HERE", 40, GREY))],
            active=False),
    ]
    write("templates/screens/shop/StoreMenu.json",
          {"objects": [obj(p, rt(**FULL), comps, kids, active=False)]})


# --- the impulse buy ------------------------------------------------------------------

def two_lines_button():
    p = "ShopTwoLinesButton"
    comps = [image("menu_btn_green_normal", raycast=True, sliced=True),
             {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
             {"type": "GenericButtonTwoLines",
              "m_pImageTopParent": p + "/Top/Icon", "m_pImageTop": ref(p + "/Top/Icon", "Image"),
              "m_pTextTop": ref(p + "/Top/Text", "Text"),
              "m_pImageBottomParent": p + "/Bottom/Icon", "m_pImageBottom": ref(p + "/Bottom/Icon", "Image"),
              "m_pTextBottom": ref(p + "/Bottom/Text", "Text")}]
    kids = [obj("Top", rt(amin=(0, 0.5), amax=(1, 1), size=(0, 0)), [], [
                obj("Icon", rt(amin=(0, 0.5), size=(64, 64), pos=(170, -4)), [image()]),
                obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-300, 0), pos=(70, -4)), fit(text("", 50)))]),
            obj("Bottom", rt(amin=(0, 0), amax=(1, 0.5), size=(0, 0)), [], [
                obj("Icon", rt(amin=(0, 0.5), size=(48, 48), pos=(70, 6)), [image()], active=False),
                obj("Text", rt(amin=(0, 0), amax=(1, 1), size=(-80, 0), pos=(0, 6)), fit(text("", 44, GOLD)))])]
    write("templates/screens/shop/%s.json" % p, {"objects": [obj(p, rt(**FULL), comps, kids)]})


def popup_root(name, comps, panel_size, panel_kids):
    return obj(name, rt(**FULL), [image("menu_backdrop", raycast=True)] + comps, [
        obj("Panel", rt(size=panel_size), [image("menu_popup_frame", sliced=True, raycast=True)], panel_kids)],
        active=False)


def close_holder(pos):
    return obj("Close", rt(amin=(1, 1), size=(96, 96), pos=pos),
               [{"type": "PrefabInstance", "prefab": "RewardsCloseButton"}])


def impulse_popup():
    p = "ImpulseBuyPopup"
    comps = [{"type": "ImpulseBuyPopup", "m_eType": 60, "m_bIsPopup": True,
              "m_pItemImage": ref(p + "/Panel/Icon", "Image"),
              "m_pBuyButtonPref": ref(p + "/Panel/Buy", "PrefabInstance"),
              "m_pBtnXPref": ref(p + "/Panel/Close", "PrefabInstance"),
              "m_OffersResources": resources()}]
    kids = [obj("Title", rt(amin=(0.5, 1), size=(760, 110), pivot=(0.5, 1), pos=(0, -50)),
                localized("IMPULSE_BUY_POPUP_TITLE", 64, GOLD)),
            obj("Description", rt(amin=(0.5, 1), size=(760, 80), pivot=(0.5, 1), pos=(0, -160)),
                localized("IMPULSE_BUY_POPUP_DESCRIPTION", 42)),
            obj("Glow", rt(size=(420, 420), pos=(0, 10)), [image("rewards_glow")]),
            obj("Icon", rt(size=(330, 270), pos=(0, 10)), [image("shop_pack_small")]),
            obj("Buy", rt(amin=(0.5, 0), size=(560, 190), pivot=(0.5, 0), pos=(0, 60)),
                [{"type": "PrefabInstance", "prefab": "ShopTwoLinesButton"}]),
            close_holder((-40, -40))]
    write("templates/screens/shop/%s.json" % p, {"objects": [popup_root(p, comps, (900, 900), kids)]})


# --- promotion codes ------------------------------------------------------------------

def code_field():
    p = "PromotionCodeField"
    comps = [image("shop_code_field", sliced=True),
             {"type": "LayoutElement", "preferredWidth": 240, "preferredHeight": 150},
             {"type": "InputField", "textComponent": ref(p + "/Text", "Text"), "interactable": False, "transition": 0},
             {"type": "PromotionCodeInputField", "m_pInputField": ref(p, "InputField")}]
    write("templates/screens/shop/%s.json" % p, {"objects": [obj(p, rt(size=(240, 150)), comps, [
        obj("Text", rt(**FULL), [{"type": "Text", "text": "", "fontSize": 58, "color": col(0.1, 0.14, 0.25),
                                  "alignment": 4, "raycastTarget": False, "fontStyle": 1}])])]})
    g = "PromotionCodeSeparator"
    write("templates/screens/shop/%s.json" % g, {"objects": [obj(g, rt(size=(40, 150)), [
        {"type": "LayoutElement", "preferredWidth": 40, "preferredHeight": 150}], [
        obj("Dash", rt(size=(32, 12)), [image("shop_code_gap")])])]})


def code_area():
    p = "PromotionCodeInputArea"
    comps = [{"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": 4,
              "childForceExpandWidth": False, "childForceExpandHeight": False,
              "childControlWidth": True, "childControlHeight": True},
             {"type": "PromotionCodeInputArea", "m_pInputField": ref(p + "/Hidden", "InputField"),
              "m_pPrefInputFieldPromotionCode": "PromotionCodeField",
              "m_pPrefInputFieldPromotionCodeSeparator": "PromotionCodeSeparator"}]
    hidden = obj("Hidden", rt(size=(10, 10)), [{"type": "LayoutElement", "ignoreLayout": True},
                                                {"type": "InputField", "characterLimit": 12}])
    write("templates/screens/shop/%s.json" % p, {"objects": [obj(p, rt(**FULL), comps, [hidden])]})


def code_popup():
    p = "PromotionCodePopupMenu"
    comps = [{"type": "PromotionCodePopupMenu", "m_eType": 54, "m_bIsPopup": True,
              "m_pInputText": ref(p + "/Panel/Prompt", "Text"),
              "m_pPrefInputArea": ref(p + "/Panel/Area", "PrefabInstance"),
              "m_pPrefButton": ref(p + "/Panel/Use", "PrefabInstance"),
              "m_pPrefCloseButton": ref(p + "/Panel/Close", "PrefabInstance"),
              "m_pColorButton": col(0.25, 0.72, 0.32)}]
    kids = [obj("Prompt", rt(amin=(0.5, 1), size=(820, 140), pivot=(0.5, 1), pos=(0, -60)), text("", 56, GOLD)),
            obj("Area", rt(size=(820, 150), pos=(0, 40)), [{"type": "PrefabInstance", "prefab": "PromotionCodeInputArea"}]),
            obj("Use", rt(amin=(0.5, 0), size=(440, 130), pivot=(0.5, 0), pos=(0, 60)),
                [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}]),
            close_holder((-40, -40))]
    write("templates/screens/shop/%s.json" % p, {"objects": [popup_root(p, comps, (980, 720), kids)]})


def unlocked_popup():
    p = "PromotionUnlockedCodePopup"
    comps = [{"type": "PromotionUnlockedCodePopup", "m_eType": 55, "m_bIsPopup": True,
              "m_pTempText": ref(p + "/Panel/Line", "Text"),
              "m_pPrefCloseButton": ref(p + "/Panel/Close", "PrefabInstance")}]
    kids = [obj("Line", rt(size=(760, 260)), [{"type": "Text", "text": "", "fontSize": 56, "color": col(1, 1, 1),
                                                "alignment": 4, "raycastTarget": False, "fontStyle": 1}]),
            close_holder((-40, -40))]
    write("templates/screens/shop/%s.json" % p, {"objects": [popup_root(p, comps, (900, 520), kids)]})


if __name__ == "__main__":
    art()
    tile("StoreOfferTile", (330, 440), False)
    tile("StoreSpecialOfferTile", (500, 540), True)
    store_menu()
    two_lines_button()
    impulse_popup()
    code_field()
    code_area()
    code_popup()
    unlocked_popup()


# --- the development scene ------------------------------------------------------------

def fixture_data():
    def bundle(bid, items):
        return {"itemBundleId": bid, "type": 0, "generationType": 2,
                "items": [{"type": t, "id": i, "amount": n, "min": 0, "max": 0} for t, i, n in items]}

    def offer(oid, receive, price, featured=False, best=False, base=0, visible=True, icon=0):
        return {"id": oid, "offerIdBase": base, "itemBundleIdReceive": receive, "itemBundleIdPrice": price,
                "featured": featured, "bestValue": best, "promoted": False, "visible": visible,
                "resource": {"asset": "shop", "id": icon}}

    token, no_ads, iap = 8, 10, 4
    bundles = [bundle(8101, [(1, token, 1200)]), bundle(8102, [(1, no_ads, 1)]),
               bundle(8103, [(1, token, 100)]), bundle(8104, [(1, token, 550)]),
               bundle(8105, [(1, token, 500)]), bundle(8106, [(1, token, 2500)]),
               bundle(8107, [(1, token, 2000)])]
    bundles += [bundle(8200 + n, [(iap, n, 1)]) for n in range(1, 8)]
    store = [offer(2001, 8101, 8201, featured=True, best=True, icon=3),
             offer(2002, 8102, 8202, featured=True, icon=4),
             offer(2003, 8103, 8203, icon=0),
             offer(2004, 8104, 8204, base=2005, icon=1),
             offer(2005, 8105, 8205, visible=False, icon=1),
             offer(2006, 8106, 8206, base=2007, icon=2),
             offer(2007, 8107, 8207, visible=False, icon=2)]
    products = ["chest", "noads", "diamonds100", "diamonds550", "diamonds500", "diamonds2500",
                "diamonds2000"]
    iap_products = [{"iapId": n + 1, "iapProd": "nomzo.dev." + p} for n, p in enumerate(products)]
    catalogue = [{"PRODUCT_ID": "nomzo.dev." + p, "PRODUCT_LOCAL_ID": p, "RESTORABLE": "false",
                  "TITLE": p, "DESCRIPTION": "", "PRICE": "", "PROMOTION_GROUP_ID": 0} for p in products]
    catalogue.append({"PRODUCT_ID": "nomzo.dev.pack.friends", "PRODUCT_LOCAL_ID": "pack_friends",
                      "RESTORABLE": "TRUE", "TITLE": "Friends pack", "DESCRIPTION": "", "PRICE": "",
                      "PROMOTION_GROUP_ID": 1})
    write("data/ShopFixture.json", {
        "catalogue": {"PUBLIC_KEY": "", "PRODUCTS_LIST": catalogue},
        "offers": {"offerConfigurations": [{"offerConfigId": 1, "offerConfigType": 2, "remainingTime": 604800,
                                            "offers": store}],
                   "itemBundles": bundles, "iapProducts": iap_products},
        "mazePack": 1})


def fixture_scene():
    p = "MenuCanvas/Title"
    rows = [("Store", "OnStoreButton", "menu_btn_green_normal"),
            ("Buy a maze pack", "OnMazePackButton", "menu_btn_blue_normal"),
            ("Restore purchases", "OnRestoreButton", "menu_btn_blue_normal"),
            ("Enter a code", "OnCodeButton", "menu_btn_blue_normal"),
            ("Impulse offer", "OnImpulseButton", "menu_btn_blue_normal")]
    buttons = [button(name.replace(" ", ""), rt(size=(640, 150), pos=(0, 300 - i * 200)),
                      call(p, "ShopFixtureScreen", method), sprite=sprite, label=name, label_size=52)
               for i, (name, method, sprite) in enumerate(rows)]
    title = obj("Title", rt(**FULL), [image(color=NAVY, raycast=True), {"type": "ShopFixtureScreen"}], [
        obj("Heading", rt(amin=(0.5, 1), size=(900, 200), pivot=(0.5, 1), pos=(0, -180)),
            text("Shop fixture", 84, GOLD))] + buttons)
    title["before"] = "PanelStopTouchSimple"
    write("scenes/sc_ShopFixture.kiln", {
        "base": "sc_Main",
        "remove": ["MenuCanvas/TitleScreen"],
        "overrides": [
            {"path": "MenuCanvas", "children": [title]},
            {"path": "MenuManager", "components": [{
                "type": "MenuManager",
                "m_pTitleScreen": ref(p, "ShopFixtureScreen"),
                "m_arrScreenPrefabs": ["StoreMenu", "ImpulseBuyPopup", "PromotionCodePopupMenu",
                                       "PromotionUnlockedCodePopup", "MazeUnlockedPopup", "MenuErrorPopup",
                                       "MenuFloatingText"]}]}],
        "objects": [{"name": "RequestManager", "components": [{"type": "RequestManager"}]}]})


fixture_data()
fixture_scene()
