#!/usr/bin/env python3
"""Builds a maze asset (content/data/<name>.json, a StageMazeData) from its
layout (content/mazes/<name>.maze.json).

A layout is drawn on a lattice of corridors and wall bands, left half only
(the right half mirrors it), so that every wall is at least two tiles thick:
the tile sheet has a piece for each side and corner of a thick wall, and none
for a wall one tile thin.

A layout gives either "grid", the left half as tiles (31 rows of 14: '#' wall,
'.' pellet road, ' ' road without pellet; the nest and its ring road are drawn
over it), for shapes the lattice cannot draw, or "h" and "v" on the lattice:

  columns (left half): 0 border | 1 corridor | 2-4 wall | 5 corridor |
                       6-8 wall | 9 corridor | 10-11 wall | 12 corridor | 13 wall
  rows: corridors 1, 4, 7, 11, 14, 17, 20, 23, 26, 29; wall bands between.

"h" says, per corridor row and wall column band, whether the corridor row
runs through ('.') or is closed ('#'); "v" says, per wall row band and corridor
column, whether the corridor column runs through. The nest (rows 12-16,
columns 10-17) and its ring road are the same in every maze.

Maze objects stand on full-width coordinates (not mirrored):
  "objects": [{"kind": "VORTEX", "at": [row, column]}, ...] adds the kind (its
      EInteractiveObjectType name) to the tile's contents; a dragon (the
      FIRE_DRAGON_* kinds) needs road on the two tiles it faces, and its own
      tile and the first of them lose their pellet, since they turn to wall
      while the round runs;
  "portals": [[[row, column], [row, column]], ...] links pairs of portals;
  "movingFires": [{"from": [row, column], "to": [row, column]}, ...] the paths
      of moving fires;
  "ringBottom": the row of the ring road's bottom side (17, right under the
      nest, unless given);
  "pattern": the name of a decoration template drawn over the maze."""
import json
import os
import re
import sys

from make_tile_sheet import ROLES, VISUAL

W, H = 28, 31
HALF = 14
CCOLS = [1, 5, 9, 12]
WCOLS = [[2, 3, 4], [6, 7, 8], [10, 11], [13]]
CROWS = [1, 4, 7, 11, 14, 17, 20, 23, 26, 29]
WROWS = [[2, 3], [5, 6], [8, 9, 10], [12, 13], [15, 16], [18, 19], [21, 22], [24, 25], [27, 28]]
NEST_TOP, NEST_LEFT = 12, 10  # the nest is 8 x 5
DOOR_ROW, DOOR_COL = 12, 13

V_ = {n: i for i, n in enumerate(VISUAL)}
SUB = {"TOP_LEFT": 0, "TOP_RIGHT": 1, "BOTTOM_LEFT": 2, "BOTTOM_RIGHT": 3, "CENTER_TOP": 4,
       "CENTER_BOTTOM": 5, "CENTER_LEFT": 6, "CENTER_RIGHT": 7, "CENTER": 8}
DIRS = {"ZERO": 0, "RIGHT": 1, "LEFT": 2, "UP": 3, "DOWN": 4}
PELLET, POWER_PELLET, NEST_DOOR, GHOST_SLOW = 0, 1, 13, 4
TUNNEL_SLOW = 3


def fail(msg):
    sys.exit("make_maze: " + msg)


def kinds():
    """The maze-object kinds by name, read from the enumeration itself."""
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    text = open(os.path.join(root, "game", "maze_objects", "interactive_object_type.h")).read()
    return {n: int(v) for n, v in re.findall(r"^\s+([A-Z0-9_]+) = (-?\d+)", text, re.M)}


# The tile a dragon faces, as a row and column step.
DRAGON_FACING = {"FIRE_DRAGON_UP_ON_OFF": (-1, 0), "FIRE_DRAGON_DOWN_ON_OFF": (1, 0),
                 "FIRE_DRAGON_LEFT_ON_OFF": (0, -1), "FIRE_DRAGON_RIGHT_ON_OFF": (0, 1)}


def place_dragons(full, layout):
    for o in layout.get("objects", []):
        step = DRAGON_FACING.get(o["kind"])
        if not step:
            continue
        r, c = o["at"]
        ahead = [(r + step[0], c + step[1]), (r + 2 * step[0], c + 2 * step[1])]
        for (rr, cc) in [(r, c)] + ahead:
            if not (0 <= rr < H and 0 <= cc < W) or full[rr][cc] not in ". o":
                fail("the dragon at %d,%d needs road on its tile and the two it faces" % (r, c))
        for (rr, cc) in [(r, c), ahead[0]]:
            full[rr][cc] = " "


def from_grid(rows):
    if len(rows) != H or any(len(r) != HALF or set(r) - set("#. ") for r in rows):
        fail("grid needs %d rows of %d tiles from '#. '" % (H, HALF))
    return [list(r) for r in rows]


def from_lattice(layout):
    g = [["#"] * HALF for _ in range(H)]
    h, v = layout["h"], layout["v"]
    if len(h) != len(CROWS) or any(len(r) != len(WCOLS) for r in h):
        fail("h needs %d rows of %d" % (len(CROWS), len(WCOLS)))
    if len(v) != len(WROWS) or any(len(r) != len(CCOLS) for r in v):
        fail("v needs %d rows of %d" % (len(WROWS), len(CCOLS)))
    for i, row in enumerate(CROWS):
        for c in CCOLS:
            g[row][c] = "."
        for j, cols in enumerate(WCOLS):
            if h[i][j] == ".":
                for c in cols:
                    g[row][c] = "."
    for i, rows in enumerate(WROWS):
        for j, c in enumerate(CCOLS):
            if v[i][j] == ".":
                for r in rows:
                    g[r][c] = "."
    return g


def ring_bottom(layout):
    bottom = layout.get("ringBottom", NEST_TOP + 5)
    if not NEST_TOP + 5 <= bottom < H - 2:
        fail("ringBottom %d is not below the nest" % bottom)
    return bottom


def build(layout):
    g = from_grid(layout["grid"]) if "grid" in layout else from_lattice(layout)
    # The nest and its ring road; "ringBottom" may lower the road's bottom
    # side (walls fill in above it), as a maze symmetric top to bottom needs.
    bottom = ring_bottom(layout)
    for r in range(NEST_TOP - 1, bottom + 1):
        g[r][NEST_LEFT - 1] = " "
    for r in range(NEST_TOP + 5, bottom):
        for c in range(NEST_LEFT, HALF):
            g[r][c] = "#"
    for c in range(NEST_LEFT - 1, HALF):
        g[NEST_TOP - 1][c] = " "
        g[bottom][c] = " "
    for r in range(NEST_TOP, NEST_TOP + 5):
        for c in range(NEST_LEFT, HALF):
            edge = r in (NEST_TOP, NEST_TOP + 4) or c == NEST_LEFT
            g[r][c] = "n" if edge else "i"
    g[DOOR_ROW][DOOR_COL] = "-"
    for t in layout.get("tunnels", []):
        if g[t][1] == "#":
            fail("tunnel row %d is no corridor row" % t)
        g[t][0] = " "
    # A corridor junction whose every way is closed is no road.
    for r in range(1, H - 1):
        for c in range(1, HALF):
            if g[r][c] == "." and all(g[r + dr][c + dc] in "#" for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)) if 0 <= c + dc < HALF):
                g[r][c] = "#"
    full = [row + row[::-1] for row in g]
    full = [[("-" if ch == "-" else ch) for ch in row] for row in full]
    for (r, c) in layout.get("power", []):
        for cc in (c, W - 1 - c):
            if full[r][cc] != ".":
                fail("power pellet at %d,%d is not on a pellet road" % (r, cc))
            full[r][cc] = "o"
    for (r, c) in layout.get("empty", []):
        for cc in (c, W - 1 - c):
            if full[r][cc] not in ". ":
                fail("empty place %d,%d is no road" % (r, cc))
            full[r][cc] = " "
    place_dragons(full, layout)
    check_roads(full)
    return full


def check_roads(g):
    """Every road tile is reached from Nomzo's corridor and none ends blind."""
    roads = {(r, c) for r in range(H) for c in range(W) if g[r][c] in ". o"}
    for r, c in roads:
        ways = 0
        for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            rr, cc = r + dr, (c + dc) % W  # tunnels wrap
            if (rr, cc) in roads:
                ways += 1
        if ways < 2:
            fail("the road at row %d, column %d ends blind" % (r, c))
        if all(p in roads for p in ((r, c + 1), (r + 1, c), (r + 1, c + 1))):
            fail("the road at row %d, column %d is more than one tile wide" % (r, c))
    start = next(iter(sorted(roads)))
    seen, stack = set(), [start]
    while stack:
        r, c = stack.pop()
        if (r, c) in seen:
            continue
        seen.add((r, c))
        for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            p = (r + dr, (c + dc) % W)
            if p in roads:
                stack.append(p)
    if seen != roads:
        fail("%d road tiles cannot be reached" % len(roads - seen))


def is_road(g, r, c):
    if not (0 <= r < H and 0 <= c < W):
        return False
    return g[r][c] in ". oi"


def wall_visual(g, r, c, outer):
    n, s, w, e = is_road(g, r - 1, c), is_road(g, r + 1, c), is_road(g, r, c - 1), is_road(g, r, c + 1)
    pre = "DOUBLE_" if outer else ""
    if (n and s) or (w and e):
        fail("the wall at row %d, column %d is one tile thin" % (r, c))
    diag = {"TOP_LEFT": is_road(g, r - 1, c - 1), "TOP_RIGHT": is_road(g, r - 1, c + 1),
            "BOTTOM_LEFT": is_road(g, r + 1, c - 1), "BOTTOM_RIGHT": is_road(g, r + 1, c + 1)}
    if n or s or w or e:
        vert = "TOP" if n else ("BOTTOM" if s else None)
        hor = "LEFT" if w else ("RIGHT" if e else None)
        if vert and hor:
            return pre + "EDGE_" + vert + "_" + hor
        side = vert or hor
        # The corner diagonally across the road side must be wall.
        far = {"TOP": ("BOTTOM_LEFT", "BOTTOM_RIGHT"), "BOTTOM": ("TOP_LEFT", "TOP_RIGHT"),
               "LEFT": ("TOP_RIGHT", "BOTTOM_RIGHT"), "RIGHT": ("TOP_LEFT", "BOTTOM_LEFT")}[side]
        if any(diag[k] for k in far):
            fail("the wall at row %d, column %d is one tile thin across a corner" % (r, c))
        return pre + "EDGE_" + side
    corners = [k for k, open_ in diag.items() if open_]
    if len(corners) > 1:
        fail("the wall at row %d, column %d has road at two corners" % (r, c))
    if corners:
        return pre + "INNER_EDGE_" + corners[0]
    return "INTERIOR"


def outer_walls(g):
    seen = set()
    stack = [(r, c) for r in range(H) for c in range(W) if (r in (0, H - 1) or c in (0, W - 1)) and g[r][c] == "#"]
    while stack:
        r, c = stack.pop()
        if (r, c) in seen:
            continue
        seen.add((r, c))
        for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            rr, cc = r + dr, c + dc
            if 0 <= rr < H and 0 <= cc < W and g[rr][cc] == "#":
                stack.append((rr, cc))
    return seen


def nest_visual(r, c):
    top, bottom = NEST_TOP, NEST_TOP + 4
    left, right = NEST_LEFT, W - 1 - NEST_LEFT
    if r == top and c == left:
        return "NEST_TOP_LEFT"
    if r == top and c == right:
        return "NEST_TOP_RIGHT"
    if r == bottom and c == left:
        return "NEST_BOTTOM_LEFT"
    if r == bottom and c == right:
        return "NEST_BOTTOM_RIGHT"
    if r == top and c == DOOR_COL - 1:
        return "NEST_ENTRY_LEFT"
    if r == top and c == W - DOOR_COL:
        return "NEST_ENTRY_RIGHT"
    if r == top:
        return "NEST_TOP"
    if r == bottom:
        return "NEST_BOTTOM"
    return "NEST_LEFT" if c == left else "NEST_RIGHT"


def color(text):
    text = text.lstrip("#")
    r, g, b = int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16)
    a = int(text[6:8], 16) if len(text) == 8 else 255
    return {"r": r, "g": g, "b": b, "a": a}


def place(p, sub="CENTER_RIGHT"):
    return {"Name": "", "m_nRowPosition": p[0], "m_nColumnPosition": p[1], "m_eTileSubpositionType": SUB[sub]}


def main(src, out):
    layout = json.load(open(src))
    g = build(layout)
    outer = outer_walls(g)
    tiles = []
    for r in range(H):
        for c in range(W):
            ch = g[r][c]
            objects = []
            if ch == "#":
                kind, visual = 1, wall_visual(g, r, c, (r, c) in outer)
            elif ch == "n":
                kind, visual = 1, nest_visual(r, c)
            elif ch == "-":
                kind, visual = 1, "NEST_DOOR"
                objects = [NEST_DOOR]
            elif ch == "i":
                kind, visual = 0, "NEST_INTERIOR"
            else:
                kind = 0
                near = NEST_LEFT - 1 <= c <= W - NEST_LEFT and NEST_TOP - 1 <= r <= ring_bottom(layout)
                visual = "NEST_NEAR" if near else "ROAD"
                if ch == ".":
                    objects = [PELLET]
                elif ch == "o":
                    objects = [POWER_PELLET]
                # Ghosts crawl through the last tiles of a tunnel.
                if r in layout.get("tunnels", []) and (c < TUNNEL_SLOW or c >= W - TUNNEL_SLOW):
                    objects.append(GHOST_SLOW)
            tiles.append({"Name": "%d,%d" % (r, c), "m_eTileType": kind, "m_eVisualTileType": V_[visual],
                          "m_arrInteractiveObjects": objects})
    known = kinds()
    for o in layout.get("objects", []):
        r, c = o["at"]
        if o["kind"] not in known:
            fail("no maze-object kind %s" % o["kind"])
        if not (0 <= r < H and 0 <= c < W) or g[r][c] not in ". o":
            fail("%s at %d,%d is not on a road" % (o["kind"], r, c))
        tiles[r * W + c]["m_arrInteractiveObjects"].append(known[o["kind"]])

    def path_ends(pairs, what):
        starts, ends = [], []
        for i, (a, b) in enumerate(pairs):
            for (r, c) in (a, b):
                if not (0 <= r < H and 0 <= c < W) or g[r][c] not in ". o":
                    fail("%s %d: %d,%d is not on a road" % (what, i, r, c))
            starts.append({"m_szName": "%s %d" % (what, i), "m_nTileIDX": a[0] * W + a[1],
                           "m_nConnectedToEndID": i})
            ends.append({"m_szName": "%s %d" % (what, i), "m_nTileIDX": b[0] * W + b[1]})
        return starts, ends

    fire_starts, fire_ends = path_ends([(f["from"], f["to"]) for f in layout.get("movingFires", [])],
                                       "moving fire")
    portal_starts, portal_ends = path_ends(layout.get("portals", []), "portal")
    ghosts = [{"Name": n, "m_nRowPosition": 0, "m_nColumnPosition": 0, "m_eTileSubpositionType": 8,
               "m_eStartDirection": DIRS["LEFT"] if i == 0 else 0, "m_eGhostId": i, "m_bEnable": True}
              for i, n in enumerate(("Dravo", "Sollo", "Kemmo", "Corlet"))]
    nomzo = place(layout["nomzo"])
    nomzo["m_eStartDirection"] = DIRS[layout.get("nomzoDirection", "LEFT")]
    colors = layout["colors"]
    data = {
        "m_szName": layout["name"],
        "m_pPatternNormal": layout.get("pattern", ""),
        "m_pPatternBlink": "",
        "m_nWidth": W,
        "m_nHeight": H,
        "m_pNestDoorLeft": {"Name": "door", "m_nRowPosition": DOOR_ROW, "m_nColumnPosition": DOOR_COL},
        "m_pNomzo": nomzo,
        "m_arrGhostsList": ghosts,
        "m_pFruit": place(layout["fruit"]),
        "m_pTextReady": place(layout["ready"]),
        "m_pTextPlayerOne": place(layout["playerOne"]),
        "m_pPelletsColors": {k: {"r": v[0], "g": v[1], "b": v[2], "a": v[3]} for k, v in layout["pellets"].items()},
        "m_arrNormalColorsList": [{"m_eVisualTileColorType": ROLES[k], "m_pColor32": color(v)} for k, v in colors["normal"].items()],
        "m_arrBlinkColorsList": [{"m_eVisualTileColorType": ROLES[k], "m_pColor32": color(v)} for k, v in colors["blink"].items()],
        "m_arrTilesData": tiles,
    }
    if fire_starts:
        data["m_arrMovingFirePositionStartDataList"] = fire_starts
        data["m_arrMovingFirePositionEndDataList"] = fire_ends
    if portal_starts:
        data["m_arrPortalPositionStartDataList"] = portal_starts
        data["m_arrPortalPositionEndDataList"] = portal_ends
    with open(out, "w") as f:
        json.dump(data, f, separators=(",", ":"))
        f.write("\n")
    pellets = sum(row.count(".") for row in g)
    print("%s: %d pellets, %d power pellets" % (layout["name"], pellets, sum(row.count("o") for row in g)))
    for row in g:
        print("".join(row))


if __name__ == "__main__":
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    for name in sys.argv[1:]:
        main(os.path.join(root, "content", "mazes", name + ".maze.json"),
             os.path.join(root, "content", "data", name + ".json"))
