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


def main():
    element()


if __name__ == "__main__":
    main()
