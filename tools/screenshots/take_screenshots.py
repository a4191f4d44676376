#!/usr/bin/env python3
"""Writes a headless screenshot of each screen and popup of the game, in both
segments (classic and hats), into one folder, so that all of them can be
looked at in a minute.

    python3 tools/screenshots/take_screenshots.py --build build/dev --out build/screenshots

Each shot starts the game headless from a fresh data folder on a scene, plays
a short input script that opens the screen, and keeps the last frame. The
shots marked online run against tools/devbackend with the answers the
scenario tests use. Taps are in window pixels of the 576x1024 headless
screen, y up (the input script's format is in kiln/platform/input_script.h).
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def tap(frame, x, y):
    return f"{frame} touch_down {x} {y}\n{frame + 2} touch_up {x} {y}\n"


def key(frame, name):
    return f"{frame} key_down {name}\n{frame + 1} key_up {name}\n"


# The settings' legal page, the title and the mazes browser behind it.
LEGAL_OK = (288, 261)
TITLE_TAP = (288, 512)
# The main menu's buttons (sc_MainMenuFixture, sc_PlayerFixture).
MAIN_SETTINGS = (288, 447)
MAIN_HELP = (288, 362)
MAIN_SURVEY = (85, 929)
MAIN_MISSIONS = (288, 191)
MAIN_PROFILE = (288, 276)
# The round pause screen's row and the question's buttons (classic).
PAUSE_LEFT = (143, 342)
PAUSE_RIGHT = (433, 342)

# name, scene, frames, input script, online[, the saves a first start is
# given: "saga_two_won" (the first two saga levels won)]
SHOTS = [
    ("legal_page", "sc_Main", 60, "", False),
    ("title", "sc_Main", 90, tap(30, *LEGAL_OK), False),
    ("mazes_browser", "sc_Main", 300, tap(30, *LEGAL_OK) + key(200, "enter"), False),
    ("quit_question", "sc_Main", 360, tap(30, *LEGAL_OK) + key(200, "enter") + "320 back\n",
     False),
    ("main_menu", "sc_MainMenuFixture", 60, "", False),
    ("settings", "sc_MainMenuFixture", 90, tap(20, *MAIN_SETTINGS), False),
    ("help", "sc_MainMenuFixture", 90, tap(20, *MAIN_HELP), False),
    ("help_surprise_popup", "sc_MainMenuFixture", 220,
     tap(20, *MAIN_HELP) + "100 touch_down 288 200\n120 touch_move 288 330\n"
     "140 touch_move 288 460\n142 touch_up 288 460\n" + tap(170, 90, 176), False),
    ("survey_popup", "sc_MainMenuFixture", 90, tap(20, *MAIN_SURVEY), False),
    ("missions_offline", "sc_PlayerFixture", 120, tap(60, *MAIN_MISSIONS), False),
    ("profile_offline", "sc_PlayerFixture", 120, tap(60, *MAIN_PROFILE), False),
    ("missions_online", "sc_PlayerFixture", 160, tap(60, *MAIN_MISSIONS), True),
    ("profile_online", "sc_PlayerFixture", 160, tap(60, *MAIN_PROFILE), True),
    ("daily_gift", "sc_InboxFixture", 160, "", True),
    ("offline_rewards", "sc_InboxFixture", 260, tap(200, 288, 283), True),
    ("tournaments", "sc_TournamentsFixture", 200, "", True),
    ("tournament_board", "sc_TournamentsFixture", 240, tap(120, 220, 737), True),
    ("profile_leaderboards", "sc_PlayerFixture", 240, tap(60, *MAIN_PROFILE) + tap(170, 130, 60),
     True),
    ("tournament_error", "sc_TournamentsFixture", 120, "", False),
    ("classic_intro_round", "sc_Classic", 240, "", False),
    ("classic_pause", "sc_Classic", 300, key(250, "back"), False),
    ("classic_retry_question", "sc_Classic", 360,
     key(250, "back") + tap(300, *PAUSE_LEFT), False),
    ("classic_abandon_question", "sc_Classic", 360,
     key(250, "back") + tap(300, *PAUSE_RIGHT), False),
    ("classic_results", "sc_Classic", 6000, "", False),
    ("mazes_round", "sc_Mazes", 240, "", False),
    ("mazes_pause", "sc_Mazes", 300, key(250, "back"), False),
    ("saga_level_1", "sc_Saga", 200, "", False),
    ("saga_pause", "sc_Saga", 300, tap(250, 40, 979), False),
    ("saga_map", "sc_SagaMap", 60, "", False),
    ("saga_level_intro", "sc_SagaMap", 140, tap(60, 355, 366), False, "saga_two_won"),
    ("saga_hat_refill", "sc_SagaMap", 200, tap(60, 355, 366) + tap(120, 183, 524), False,
     "saga_two_won"),
    ("store_fixture", "sc_ShopFixture", 80, tap(30, 288, 664), False),
    ("store_restore", "sc_ShopFixture", 90, tap(30, 288, 462), False),
    ("promotion_code", "sc_ShopFixture", 70, tap(30, 288, 362), False),
    ("rewards_fixture", "sc_RewardsFixture", 30, "", False),
    ("quarters_popup", "sc_RewardsFixture", 80, tap(30, 288, 642), False),
    ("hat_popup", "sc_RewardsFixture", 70, tap(30, 288, 562), False),
    ("free_chest", "sc_RewardsFixture", 64, tap(30, 288, 482), False),
    ("rewards_safe", "sc_RewardsFixture", 70, tap(30, 288, 402), False),
    ("widgets_fixture", "sc_WidgetsFixture", 30, "", False),
    ("menu_fixture", "sc_MenuFixture", 30, "", False),
    ("shared_popup_and_toast", "sc_MenuFixturePopup", 30, "", False),
    ("age_gate", "sc_AgeGateFixture", 30, "", False),
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(cmd, env, log):
    return subprocess.run(cmd, env=env, stdout=log, stderr=subprocess.STDOUT).returncode


def edit_save(inspect, content, save, env, log, edit):
    """Reads a save file as JSON, lets `edit` change it and writes it back; a
    scene that keeps no such save (the menu fixtures) is left as it is."""
    if not os.path.exists(save):
        return
    record = save + ".json"
    with open(record, "w") as out:
        subprocess.run([inspect, "--content-dir", content, "show", save], env=env, stdout=out,
                       stderr=log)
    with open(record) as f:
        values = json.load(f)
    edit(values)
    with open(record, "w") as f:
        json.dump(values, f)
    run([inspect, "--content-dir", content, "write", save, "--from", record], env, log)
    os.remove(record)


def hats_segment(settings):
    settings["m_eSegment"] = 0
    settings["m_bIsHats"] = True


def saga_two_won(progress):
    world = progress["m_pSagaManagerRMSData"]["m_WorldRMSDataList"][0]
    levels = world["m_SagaMazeRMSDataList"]
    levels[0]["m_bIsMazeCompleted"] = True
    levels[0]["m_arrGameObjectivesCompleted"] = [1]
    levels[1]["m_bIsMazeCompleted"] = True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "dev"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "screenshots"))
    parser.add_argument("--only", default="", help="shots whose name contains this")
    args = parser.parse_args()
    game = os.path.join(args.build, "app", "nomzo")
    inspect = os.path.join(args.build, "tools", "saveinspect", "saveinspect")
    backend = os.path.join(args.build, "tools", "devbackend", "devbackend")
    content = os.path.join(ROOT, "content")
    for program in (game, inspect, backend):
        if not os.access(program, os.X_OK):
            sys.exit(f"{program} is missing: build first")
    os.makedirs(args.out, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="nomzo_shots_")
    dev_settings = os.path.join(content, "settings", "dev_settings.json")
    port = free_port()
    online_settings = os.path.join(scratch, "online_settings.json")
    with open(dev_settings) as f:
        settings = json.load(f)
    settings["serverAddress"] = f"http://127.0.0.1:{port}"
    with open(online_settings, "w") as f:
        json.dump(settings, f)
    log = open(os.path.join(args.out, "screenshots.log"), "w")
    server = subprocess.Popen([backend, "--port", str(port), "--answers",
                               os.path.join(ROOT, "tests", "fixtures", "backend")],
                              stdout=log, stderr=subprocess.STDOUT)
    time.sleep(0.5)
    failed = []
    try:
        for segment in ("classic", "hats"):
            for name, scene, frames, script, online, *saves in SHOTS:
                if args.only and args.only not in name:
                    continue
                shot = f"{segment}_{name}"
                data = os.path.join(scratch, shot)
                os.makedirs(data)
                env = dict(os.environ, NOMZO_SETTINGS=online_settings if online else dev_settings)
                base = [game, "--headless", "--seed", "1", "--data-dir", data]
                if segment == "hats" or saves:
                    # A first start writes the saves that are then changed.
                    run(base + ["--frames", "5", "--scene", scene], env, log)
                    leftover = os.path.join(data, "gameplay.qzh")
                    if os.path.exists(leftover):
                        os.remove(leftover)
                if segment == "hats":
                    edit_save(inspect, content, os.path.join(data, "settings.qzh"), env, log,
                              hats_segment)
                if "saga_two_won" in saves:
                    edit_save(inspect, content, os.path.join(data, "playerProgress.qzh"), env,
                              log, saga_two_won)
                script_file = os.path.join(scratch, shot + ".txt")
                with open(script_file, "w") as f:
                    f.write(script)
                picture = os.path.join(args.out, shot + ".png")
                print(f"== {shot}", file=log, flush=True)
                cmd = base + ["--scene", scene, "--frames", str(frames), "--input", script_file,
                              "--screenshot", picture]
                if online:
                    cmd.append("--real-time")
                status = run(cmd, env, log)
                print(f"{shot}: {'ok' if status == 0 else f'status {status}'}")
                if status != 0:
                    failed.append(shot)
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"{args.out}: the screenshots; the games' output is in screenshots.log")
    if failed:
        sys.exit("failed: " + ", ".join(failed))


if __name__ == "__main__":
    main()
