#!/usr/bin/env python3
"""Writes the templates of the settings screen, the help screen with its
samples and variation popup, the survey popup and the rate-me popup.

The help samples, the hat tiles and the settings' sound toggles nest the
shared widget templates (the goal widget, the score chest bar, the safe, the
help hat tile, the sound toggles panel); a holder whose template is not in
content/ yet is left empty, and the screen builds without that sample.

Run from the repository folder; the output is checked in and the build never
runs this:  python3 tools/meta/make_settings_help_screens.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "sagamap"))
from make_saga_screens import (FULL, ROOT, button, call, col, image, localized, obj, ref,  # noqa: E402
                               rt, text, v, write)

GOLD = (1, 0.88, 0.54, 1)
PALE = (0.86, 0.9, 1, 1)
PANEL = "menu_panel"
COLUMN_W = 1000


def template_exists(name):
    for folder, _, files in os.walk(os.path.join(ROOT, "templates")):
        if name + ".json" in files:
            return True
    return False


def nested(name, transform, prefab, active=True):
    comps = [{"type": "PrefabInstance", "prefab": prefab}] if template_exists(prefab) else []
    return obj(name, transform, comps, active=active)


def backdrop(color=(0.03, 0.05, 0.14, 1.0)):
    return image(color=color, raycast=True)


def title_bar(p, key, back_method):
    back = button("Back", rt(amin=(0, 0.5), size=(150, 150), pos=(110, 0)), call(p, p, back_method),
                  sprite="menu_btn_blue_normal",
                  children=[obj("Icon", rt(size=(90, 90)), [image("wdg_icon_left")])])
    return obj("TitleBar", rt(amin=(0, 1), amax=(1, 1), size=(0, 230), pivot=(0.5, 1)),
               [image(color=(0.06, 0.09, 0.22, 1))],
               [obj("Title", rt(**FULL), localized(key, 84, GOLD)), back])


def layout_element(h, w=None):
    c = {"type": "LayoutElement", "preferredHeight": h}
    if w is not None:
        c["preferredWidth"] = w
    return c


def row_text(name, key, h=116, size=40, color=PALE, align=4):
    return obj(name, rt(size=(COLUMN_W, h)), [layout_element(h, COLUMN_W)] +
               localized(key, size, color, align))


def header(name, key):
    return obj(name, rt(size=(COLUMN_W, 120)), [layout_element(120, COLUMN_W)] + localized(key, 60, GOLD))


def spacer(name, h=30):
    return obj(name, rt(size=(COLUMN_W, h)), [layout_element(h, COLUMN_W)])


def separator(name):
    return obj(name, rt(size=(COLUMN_W, 24)), [layout_element(24, COLUMN_W)], [
        obj("Line", rt(size=(COLUMN_W - 120, 6)), [image(color=(0.35, 0.45, 0.9, 0.8))])])


def sample_row(name, sample, key, h=260):
    """A sample widget on the left and its line of explanation beside it."""
    return obj(name, rt(size=(COLUMN_W, h)), [layout_element(h, COLUMN_W)], [
        sample,
        obj("Text", rt(amin=(0.42, 0), amax=(1, 1), size=(-20, 0), pivot=(0, 0.5), pos=(0, 0)),
            localized(key, 40, PALE, 3))])


def sample_holder(name, prefab, size, scale=None):
    holder = nested(name, rt(amin=(0.21, 0.5), size=size), prefab)
    if scale:
        holder["transform"]["scale"] = {"x": scale, "y": scale}
    return holder


def vertical_column(children, spacing=18):
    return [{"type": "VerticalLayoutGroup", "spacing": spacing, "childAlignment": 1,
             "childForceExpandWidth": False, "childForceExpandHeight": False,
             "childControlWidth": True, "childControlHeight": True,
             "padding": {"left": 0, "right": 0, "top": 20, "bottom": 60}},
            {"type": "ContentSizeFitter", "verticalFit": 2}]


# --- small sample widgets of our own ----------------------------------------------------

def gate_sample():
    root = obj("HelpGateSample", rt(size=(220, 220)), [], [
        obj("Arch", rt(size=(220, 220)), [image("saga_gate_arch")]),
        obj("Bars", rt(size=(120, 150), pos=(0, -22)), [image("saga_gate_bars")])])
    write("templates/screens/help/HelpGateSample.json", {"objects": [root]})


def hat_fill_sample():
    root = obj("HelpHatFillSample", rt(size=(240, 220)), [], [
        obj("Hat", rt(size=(150, 150), pos=(0, 30)), [image("hat_pirate")]),
        obj("Gauge", rt(size=(220, 34), pos=(0, -80)), [image("rewards_gauge", color=(0.15, 0.18, 0.3, 1))], [
            obj("Fill", rt(amin=(0, 0), amax=(0.65, 1), size=(0, 0), pivot=(0, 0.5)),
                [image("rewards_gauge", color=(0.85, 0.25, 0.22, 1))])])])
    write("templates/screens/help/HelpHatFillSample.json", {"objects": [root]})


def fuel_drops_sample():
    drops = ["cur_dust_pirate", "cur_dust_zeus", "cur_dust_magician", "cur_dust_alien"]
    kids = [obj("Drop%d" % i, rt(size=(90, 90), pos=(-105 + i * 70, 25 if i % 2 else -25)), [image(s)])
            for i, s in enumerate(drops)]
    write("templates/screens/help/HelpFuelDropsSample.json",
          {"objects": [obj("HelpFuelDropsSample", rt(size=(260, 200)), [], kids)]})


# --- help -------------------------------------------------------------------------------

VARIATIONS = [101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 120, 121, 122]
HATS = [1, 2, 3, 4]


def help_hint(tutorial):
    return {"m_eTutorialType": tutorial, "m_bHasButton": True,
            "m_pArrowPropreties": {"m_eArrowType": 0, "m_fArrowHPosPercentFromParent": 50},
            "m_ePosFromReferenceObj": 0, "m_fHorizontalOffset": 0, "m_fVerticalOffset": 0,
            "referencePath_": ""}


def help_menu():
    p = "HelpMenu"
    c = p + "/Scroll/Content"
    hat_tiles = [nested("Hat%d" % h, rt(size=(220, 260)), "HelpHatTile") for h in HATS]
    variation_template = obj("VariationTemplate", rt(size=(170, 170)), [
        image("menu_icon_plate", raycast=True, sliced=True),
        {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
        {"type": "ButtonHelpVariation", "m_pImgVariation": ref(c + "/Variations/VariationTemplate/Icon", "Image")}],
        [obj("Icon", rt(size=(130, 130)), [image("rs_var_portal")])], active=False)
    legal = obj("Legal", rt(size=(COLUMN_W, 140)), [layout_element(140, COLUMN_W)], [
        button("Eula", rt(amin=(0.25, 0.5), size=(460, 120)), call(p, p, "OnEULAButtonClicked"),
               sprite="menu_btn_blue_normal", key="HELP_ABOUT_EULA_HYPERLINK", label_size=40),
        button("Privacy", rt(amin=(0.75, 0.5), size=(460, 120)), call(p, p, "OnPrivacyButtonClicked"),
               sprite="menu_btn_blue_normal", key="HELP_ABOUT_PRIVACY_HYPERLINK", label_size=40)])
    tutorial = obj("PanelGameplayTutorial", rt(size=(COLUMN_W, 170)), [layout_element(170, COLUMN_W)], [
        button("BtnPlayTutorial", rt(size=(720, 150)), call(p, p, "OnPlayTutorialButtonClicked"),
               key="HELP_GAMEPLAY_TUTORIAL", label_size=50)])
    content = [
        tutorial, spacer("PanelSpace_1"), separator("PanelSeparate"), spacer("PanelSpace_2"),
        header("HowToTitle", "HELP_HOWTO"),
        row_text("HowToSwipe", "HELP_HOWTO_SWIPE"), row_text("HowToPellets", "HELP_HOWTO_PELLETS"),
        row_text("HowToPower", "HELP_HOWTO_POWERPELLETS"), row_text("HowToBlue", "HELP_HOWTO_BLUEGHOSTS"),
        row_text("HowToFruits", "HELP_HOWTO_FRUITS"),
        # The saga and its hats: hats segment only.
        header("SagaTitle", "HELP_SAGA"),
        sample_row("GoalRow", sample_holder("InfoGoal", "InfoGoalWidget", (960, 220), 0.4),
                   "HELP_SAGA_BASICS_COMPLETE_GOAL"),
        sample_row("ChestBarRow", sample_holder("ScoreChestBar", "ScoreChestsBarWidget", (960, 420), 0.4),
                   "HELP_SAGA_BASICS_CLEAR_MAZE", h=220),
        sample_row("GateRow", sample_holder("Gate", "HelpGateSample", (220, 220)), "HELP_SAGA_BASICS_GATE"),
        sample_row("EpicSafeRow", sample_holder("EpicSafe", "RewardsSafe", (240, 240), 0.9),
                   "HELP_SAGA_BASICS_EPIC_CHEST"),
        header("HatsTitle", "BTN_HELP_SAGA_HATS"),
        row_text("HatsPick", "HELP_SAGA_HATS_HAT"),
        sample_row("HatFillRow", sample_holder("HatFill", "HelpHatFillSample", (240, 220)), "HELP_SAGA_HATS_FUEL"),
        sample_row("FuelDropsRow", sample_holder("FuelDrops", "HelpFuelDropsSample", (260, 200)),
                   "HELP_SAGA_HATS_ACTIVATE", h=220),
        row_text("HatsTap", "HELP_SAGA_HATS_TAP_TO_LEARN"),
        obj("Hats", rt(size=(COLUMN_W, 280)), [layout_element(280, COLUMN_W),
            {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": 4, "childForceExpandWidth": False,
             "childForceExpandHeight": False, "childControlWidth": False, "childControlHeight": False}],
            hat_tiles),
        # Everyone else plays the mazes.
        header("MazesTitle", "HELP_MAZES"),
        row_text("MazesUnlock", "HELP_MAZES_UNLOCK"), row_text("MazesCrowns", "HELP_MAZES_CROWNS"),
        row_text("MazesDifficulty", "HELP_MAZES_DIFFICULTY"), row_text("MazesVariety", "HELP_MAZES_VARIETY"),
        header("VariationsTitle", "BTN_HELP_SAGA_LEVEL_VARIATIONS"),
        row_text("VariationsDesc", "HELP_SAGA_VARIATIONS_DESC"),
        row_text("VariationsTap", "HELP_SAGA_VARIATIONS_TAP_TO_LEARN"),
        obj("Variations", rt(size=(COLUMN_W, 580)), [layout_element(580, COLUMN_W),
            {"type": "GridLayoutGroup", "cellSize": v(170, 170), "spacing": v(24, 24), "childAlignment": 1,
             "padding": {"left": 0, "right": 0, "top": 0, "bottom": 0}}], [variation_template]),
        header("ClassicTitle", "HELP_CLASSIC"),
        row_text("ClassicDesc", "HELP_CLASSIC_DESC"), row_text("ClassicQuarter", "HELP_CLASSIC_QUARTER"),
        row_text("ClassicDifficulty", "HELP_CLASSIC_DIFFICULTY"),
        sample_row("ClassicSafeRow", sample_holder("ClassicSafe", "RewardsSafe", (240, 240), 0.9),
                   "HELP_CLASSIC_CHESTS"),
        row_text("ClassicCheckpoint", "HELP_CLASSIC_CHECK_POINT"),
        header("TournamentsTitle", "HELP_TOURNAMENTS"),
        row_text("TournamentsBoards", "HELP_TOURNAMENT_LEADERBOARDS"),
        row_text("TournamentsMedals", "HELP_TOURNAMENT_MEDALS"),
        row_text("TournamentsStamina", "HELP_TOURNAMENT_STAMINA"),
        header("AboutTitle", "HELP_ABOUT"), legal,
        obj("Version", rt(size=(COLUMN_W, 70)), [layout_element(70, COLUMN_W)] + text("", 38, PALE)),
        obj("PlayerId", rt(size=(COLUMN_W, 70)), [layout_element(70, COLUMN_W)] + text("", 38, PALE)),
        obj("DebugLoginToSocial", rt(size=(COLUMN_W, 10)), [layout_element(10, COLUMN_W)], active=False),
    ]
    hats_only = ["SagaTitle", "GoalRow", "ChestBarRow", "GateRow", "EpicSafeRow", "HatsTitle", "HatsPick",
                 "HatFillRow", "FuelDropsRow", "HatsTap", "Hats"]
    non_hats = ["MazesTitle", "MazesUnlock", "MazesCrowns", "MazesDifficulty", "MazesVariety"]
    scroll = obj("Scroll", rt(amin=(0, 0), amax=(1, 1), size=(-60, -250), pivot=(0.5, 0), pos=(-10, 0)),
                 [image(color=(0, 0, 0, 0.01), raycast=True), {"type": "RectMask2D"},
                  {"type": "ScrollRect", "content": ref(c, "RectTransform"), "viewport": ref(p + "/Scroll", "RectTransform"),
                   "horizontal": False, "movementType": 2, "verticalScrollbar": ref(p + "/ScrollBar", "Scrollbar")}],
                 [obj("Content", rt(amin=(0.5, 1), size=(COLUMN_W, 4000), pivot=(0.5, 1)), vertical_column(content),
                      content)])
    bar = obj("ScrollBar", rt(amin=(1, 0), amax=(1, 1), size=(22, -290), pivot=(1, 0), pos=(-12, 20)),
              [image(color=(0.1, 0.14, 0.3, 1))],
              [obj("Handle", rt(**FULL), [image(color=(0.45, 0.55, 0.95, 1), raycast=True)])])
    bar["components"].append({"type": "Scrollbar", "handleRect": ref(p + "/ScrollBar/Handle", "RectTransform"),
                              "direction": 2})
    comp = {"type": p, "m_eType": 30,
            "m_pPanelGameplayTutorial": c + "/PanelGameplayTutorial", "m_pPanelSpace_1": c + "/PanelSpace_1",
            "m_pPanelSeparate": c + "/PanelSeparate", "m_pPanelSpace_2": c + "/PanelSpace_2",
            "m_pBtnPlayTutorial": ref(c + "/PanelGameplayTutorial/BtnPlayTutorial", "ButtonRelease"),
            "m_arrHatsTypes_": HATS,
            "m_pPrefButtonHelpVariation": ref(c + "/Variations/VariationTemplate", "ButtonHelpVariation"),
            "m_arrVariationTypes": VARIATIONS, "m_pParentVariations": c + "/Variations",
            "m_pBtnDebugLoginToSocial": c + "/DebugLoginToSocial",
            "m_pTextVersion": ref(c + "/Version", "Text"), "m_pTextPID": ref(c + "/PlayerId", "Text"),
            "m_pVerticalScrollbar": ref(p + "/ScrollBar", "Scrollbar"), "rt": ref(c, "RectTransform"),
            "m_arrHatsOnlyInfo": [c + "/" + n for n in hats_only],
            "m_arrNonHatsInfo": [c + "/" + n for n in non_hats], "m_arrTextsWithImages": []}
    holders = {"m_pPrefParentScoreChestBar": ("ChestBarRow/ScoreChestBar", "ScoreChestsBarWidget"),
               "m_pPrefParentInfoGoal": ("GoalRow/InfoGoal", "InfoGoalWidget"),
               "m_pPrefParentGate": ("GateRow/Gate", "HelpGateSample"),
               "m_pPrefParentIngameHatFill": ("HatFillRow/HatFill", "HelpHatFillSample"),
               "m_pPrefParentFuelDrops": ("FuelDropsRow/FuelDrops", "HelpFuelDropsSample"),
               "m_pPrefParentEpicSafe": ("EpicSafeRow/EpicSafe", "RewardsSafe"),
               "m_pPrefParentClassicSafe": ("ClassicSafeRow/ClassicSafe", "RewardsSafe")}
    for field, (path, prefab) in holders.items():
        if template_exists(prefab):
            comp[field] = ref(c + "/" + path, "PrefabInstance")
    comp["m_arrHatsPrefParents_"] = [ref(c + "/Hats/Hat%d" % h, "PrefabInstance") for h in HATS] \
        if template_exists("HelpHatTile") else []
    root = obj(p, rt(**FULL), [backdrop(), comp], [scroll, bar, title_bar(p, "HELP_MENU_TITLE", "OnExitButtonClicked")],
               active=False)
    write("templates/screens/help/HelpMenu.json", {"objects": [root]})


def help_variation_bubble():
    """The surprise's explanation in help: a bubble of the hint kind (its
    texts filled the same way) drawn as a popup panel, in the size of the
    popups' texts, with no arrow (it points at nothing) and no canvas of its
    own, so the popup's OK draws over it."""
    p = "HelpVariationBubble"
    comp = {"type": "HintWidget", "m_pTitleText": ref(p + "/Title", "Text"),
            "m_pDescriptionText": ref(p + "/Description", "Text"), "m_arrArrows": []}
    write("templates/screens/help/%s.json" % p, {"objects": [obj(p, rt(**FULL), [comp], [
        obj("Body", rt(**FULL), [image("menu_popup_frame", sliced=True, raycast=True)]),
        obj("Title", rt(amin=(0, 1), amax=(1, 1), size=(-80, 90), pos=(0, -80)), text("", 52, GOLD)),
        obj("Description", rt(amin=(0, 0), amax=(1, 1), size=(-100, -340), pos=(0, 40)),
            text("", 40, PALE, False))])]})


def help_variation_popup():
    p = "HelpVariationPopup"
    comp = {"type": p, "m_eType": 31, "m_bIsPopup": True,
            "m_pPrefHint": ref(p + "/HintHolder", "PrefabInstance"),
            "m_arrHintWidgetsProperties": [help_hint(t) for t in VARIATIONS]}
    # The OK stands on the bubble's panel, under its text.
    ok = button("Ok", rt(size=(320, 130), pos=(0, -110)), call(p, p, "OnOkButtonClicked"), key="OK")
    holder = obj("HintHolder", rt(size=(900, 640), pos=(0, 80)),
                 [{"type": "PrefabInstance", "prefab": "HelpVariationBubble"}], active=False)
    root = obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.6), raycast=True), comp], [holder, ok], active=False)
    write("templates/screens/help/HelpVariationPopup.json", {"objects": [root]})


# --- settings ---------------------------------------------------------------------------

def switch_bar():
    p = "SettingsSwitchBar"
    row = obj("Row", rt(**FULL), [{"type": "HorizontalLayoutGroup", "spacing": 0, "childAlignment": 3,
                                    "childForceExpandWidth": False, "childForceExpandHeight": True,
                                    "childControlWidth": True, "childControlHeight": True,
                                    "padding": {"left": 10, "right": 10, "top": 10, "bottom": 10}}], [
        obj("SpaceLeft", rt(), [{"type": "LayoutElement", "preferredWidth": 0, "preferredHeight": 10}]),
        obj("Knob", rt(), [{"type": "LayoutElement", "preferredWidth": 260, "preferredHeight": 100},
                           image("wdg_knob", sliced=True)],
            [obj("Label", rt(**FULL), text("", 40, (0.2, 0.12, 0.02, 1))[:1])]),
        obj("SpaceRight", rt(), [{"type": "LayoutElement", "preferredWidth": 440, "preferredHeight": 10}])])
    comp = {"type": "SwitchBar", "m_fEpsilon": 0.1, "m_ImgBar": ref(p, "Image"),
            "m_ImgButton": ref(p + "/Row/Knob", "Image"), "m_TxtButtonText": ref(p + "/Row/Knob/Label", "Text"),
            "m_SpaceLeft": ref(p + "/Row/SpaceLeft", "LayoutElement"),
            "m_SpaceRight": ref(p + "/Row/SpaceRight", "LayoutElement")}
    # Every option's name lies on the track under the knob's three places, so
    # the options can be read before the knob is moved; the knob covers the
    # chosen one with its own label.
    options = [obj("Option%d" % i, rt(amin=(x, 0), amax=(x, 1), size=(240, 0)),
                   localized(key, 34, (0.7, 0.76, 0.95, 1)))
               for i, (x, key) in enumerate([(0.194, "SETTINGS_LOW"), (0.5, "SETTINGS_MEDIUM"),
                                             (0.806, "SETTINGS_HIGH")])]
    root = obj(p, rt(**FULL), [image("wdg_track", raycast=True, sliced=True), comp], options + [row])
    write("templates/menus/widgets/SettingsSwitchBar.json", {"objects": [root]})


def language_button():
    p = "SettingsLanguageButton"
    comps = [image("menu_btn_blue_normal", raycast=True, sliced=True),
             {"type": "Animator", "controller": "MenuButton", "updateMode": 1},
             {"type": "ButtonRelease", "m_pOnClick": call(p, "LanguageButton", "OnClick")},
             {"type": "LanguageButton", "m_TxtLanguageName": ref(p + "/Label", "Text")}]
    root = obj(p, rt(**FULL), comps, [obj("Label", rt(**FULL), text("", 44))])
    write("templates/menus/widgets/SettingsLanguageButton.json", {"objects": [root]})


def settings_row(name, y, label_key_field, child):
    return obj(name, rt(amin=(0.5, 1), size=(COLUMN_W, 130), pivot=(0.5, 1), pos=(0, y)), [], [
        obj("Label", rt(amin=(0, 0), amax=(0.42, 1), size=(0, 0), pivot=(0, 0.5)), text("", 42, PALE, align=3)),
        child])


def settings_menu():
    p = "SettingsMenu"
    card = p + "/Card"
    right = dict(amin=(0.42, 0.5), amax=(1, 0.5), size=(0, 110), pivot=(0, 0.5))
    toggles = nested("Toggles", rt(amin=(0.5, 1), size=(900, 260), pivot=(0.5, 1), pos=(0, -40)),
                     "SoundTogglesPanel")
    rows = [
        settings_row("Sensitivity", -330, "m_TxtSensitivity",
                     nested("Switch", rt(**right), "SettingsSwitchBar")),
        settings_row("Performance", -480, "m_TxtPerformance", nested("Switch", rt(**right), "SettingsSwitchBar")),
        settings_row("Language", -480, "m_TxtLanguage", nested("Button", rt(**right), "SettingsLanguageButton")),
    ]
    rows[1]["active"] = False  # the graphics switch stays unset
    buttons = [
        obj("Account", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(-250, -650)),
            [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}]),
        obj("Restore", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(250, -650)),
            [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}]),
        button("Code", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(-250, -800)),
               call(p, p, "OnQuilloButtonClicked"), sprite="menu_btn_blue_normal", key="INPUT_CODE", label_size=42),
        button("Help", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(250, -800)),
               call(p, p, "OnHelpButtonPressed"), sprite="menu_btn_blue_normal", key="SETTINGS_HELP",
               label_size=42),
        button("Eula", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(-250, -950)),
               call(p, p, "OnEULAButtonClicked"), sprite="menu_btn_blue_normal", key="HELP_ABOUT_EULA_HYPERLINK",
               label_size=40),
        button("Privacy", rt(amin=(0.5, 1), size=(600, 120), pivot=(0.5, 1), pos=(250, -950)),
               call(p, p, "OnPrivacyButtonClicked"), sprite="menu_btn_blue_normal",
               key="HELP_ABOUT_PRIVACY_HYPERLINK", label_size=40),
    ]
    for b in buttons[:2]:
        b["transform"]["sizeDelta"] = v(460, 120)
    for b in buttons:
        b["transform"]["sizeDelta"] = v(470, 120)
    lines = [obj("AboutWebsite", rt(amin=(0.5, 1), size=(COLUMN_W, 70), pivot=(0.5, 1), pos=(0, -1100)),
                 text("", 38, PALE)),
             obj("Version", rt(amin=(0.5, 1), size=(COLUMN_W, 70), pivot=(0.5, 1), pos=(0, -1170)),
                 text("", 38, PALE))]
    comp = {"type": p, "m_eType": 33,
            "m_PreToggles": ref(card + "/Toggles", "PrefabInstance"),
            "m_pSensitivitySwitch": ref(card + "/Sensitivity/Switch", "PrefabInstance"),
            "m_pPerformanceSwitch": ref(card + "/Performance/Switch", "PrefabInstance"),
            "m_pLanguageButton": ref(card + "/Language/Button", "PrefabInstance"),
            "m_TxtSensitivity": ref(card + "/Sensitivity/Label", "Text"),
            "m_TxtPerformance": ref(card + "/Performance/Label", "Text"),
            "m_TxtLanguage": ref(card + "/Language/Label", "Text"),
            "m_TxtAboutWebsite": ref(card + "/AboutWebsite", "Text"),
            "m_TxtVersion": ref(card + "/Version", "Text"),
            "m_pAccountBtnPref": ref(card + "/Account", "PrefabInstance"),
            "m_pAccountButtonColor": col(0.3, 0.55, 1.0),
            "m_PrefInstRestoreBtn": ref(card + "/Restore", "PrefabInstance"),
            "m_RestoreButtonColor": col(0.35, 0.8, 0.4)}
    if not template_exists("SoundTogglesPanel"):
        del comp["m_PreToggles"]
    # The language row sits where the unset graphics row would.
    card_obj = obj("Card", rt(amin=(0.5, 1), size=(1060, 1300), pivot=(0.5, 1), pos=(0, -290)),
                   [image(PANEL, sliced=True)], [toggles] + rows + buttons + lines)
    root = obj(p, rt(**FULL), [backdrop(), comp],
               [title_bar(p, "SETTINGS_TITLE", "OnBackButtonPressed"), card_obj], active=False)
    write("templates/screens/player/SettingsMenu.json", {"objects": [root]})


# --- survey and rate-me -----------------------------------------------------------------

def survey_panel(p, name, title_key, lines, amount, action_key, action_method):
    path = p + "/" + name
    kids = [obj("Title", rt(amin=(0.5, 1), size=(860, 120), pivot=(0.5, 1), pos=(0, -50)),
                localized(title_key, 62, GOLD))]
    for i, key in enumerate(lines):
        kids.append(obj("Line%d" % i, rt(amin=(0.5, 1), size=(820, 110), pivot=(0.5, 1), pos=(0, -190 - i * 110)),
                        localized(key, 42, PALE)))
    if amount:
        kids.append(obj("Reward", rt(size=(400, 130), pos=(0, -70)), [], [
            obj("Icon", rt(amin=(0.5, 0.5), size=(110, 110), pos=(-70, 0)), [image("cur_tournament_ticket")]),
            obj("Amount", rt(amin=(0.5, 0.5), size=(200, 110), pos=(70, 0)), text("", 64, GOLD))]))
    kids.append(button("Action", rt(amin=(0.5, 0), size=(480, 140), pivot=(0.5, 0), pos=(0, 60)),
                       call(p, p, action_method), key=action_key, label_size=50))
    kids.append(obj("X", rt(amin=(1, 1), size=(96, 96), pos=(-40, -40)),
                    [{"type": "PrefabInstance", "prefab": "RewardsCloseButton"}]))
    comp = {"type": "PopupSurvey", "m_pBtnXPref": ref(path + "/X", "PrefabInstance")}
    if amount:
        comp["m_pTxtAmount"] = ref(path + "/Reward/Amount", "Text")
    return obj(name, rt(size=(960, 800)), [image("menu_popup_frame", raycast=True, sliced=True),
                                           {"type": "Animator", "controller": "HatPopup", "updateMode": 1}, comp],
               kids, active=False)


def survey_popup():
    p = "SurveyPopupMenu"
    request = survey_panel(p, "Request", "SURVEY_TITLE", ["SURVEY_DESC_1", "SURVEY_DESC_2"], True,
                           "SURVEY_BTN", "OnOpenURL")
    done = survey_panel(p, "Completed", "SURVEY_REWARD_TITLE", [], True, "CLAIM", "OnClaimSurveyReward")
    comp = {"type": p, "m_eType": 15, "m_bIsPopup": True,
            "m_pPopupSurveyRequest": ref(p + "/Request", "PopupSurvey"),
            "m_pPopupSurveyCompleted": ref(p + "/Completed", "PopupSurvey")}
    root = obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.6), raycast=True), comp], [request, done], active=False)
    write("templates/screens/rewards/SurveyPopupMenu.json", {"objects": [root]})


def rate_me_popup():
    p = "RateMePopup"
    card = obj("Card", rt(size=(960, 640)), [image("menu_popup_frame", raycast=True, sliced=True),
                                             {"type": "Animator", "controller": "MenuPopup", "updateMode": 1}], [
        obj("Title", rt(amin=(0.5, 1), size=(860, 120), pivot=(0.5, 1), pos=(0, -60)),
            localized("RATE_ME_TITLE", 64, GOLD)),
        obj("Desc", rt(amin=(0.5, 1), size=(820, 160), pivot=(0.5, 1), pos=(0, -200)),
            localized("RATE_ME_DESC", 44, PALE)),
        obj("Rate", rt(amin=(0.5, 0), size=(380, 130), pivot=(0.5, 0), pos=(200, 70)),
            [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}]),
        obj("Later", rt(amin=(0.5, 0), size=(380, 130), pivot=(0.5, 0), pos=(-200, 70)),
            [{"type": "PrefabInstance", "prefab": "MenuButtonPopupChoice"}])])
    comp = {"type": p, "m_eType": 40, "m_bIsPopup": True,
            "m_pRateMeBtnPref": ref(p + "/Card/Rate", "PrefabInstance"),
            "m_pLaterBtnPref": ref(p + "/Card/Later", "PrefabInstance"),
            "m_pBtnsColor": col(0.4, 0.75, 1.0)}
    root = obj(p, rt(**FULL), [image(color=(0, 0, 0, 0.6), raycast=True), comp], [card], active=False)
    write("templates/screens/rewards/RateMePopup.json", {"objects": [root]})


def main():
    for folder in ("templates/screens/help", "templates/screens/player", "templates/screens/rewards"):
        os.makedirs(os.path.join(ROOT, folder), exist_ok=True)
    gate_sample()
    hat_fill_sample()
    fuel_drops_sample()
    switch_bar()
    language_button()
    help_menu()
    help_variation_bubble()
    help_variation_popup()
    settings_menu()
    survey_popup()
    rate_me_popup()


if __name__ == "__main__":
    main()
