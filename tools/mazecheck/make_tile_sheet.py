#!/usr/bin/env python3
"""Writes the maze tile sheet: a shape description for the sprite generator
(content/art/maze_tiles.json) and the sheet's associations
(content/data/GlobalTilesAssociationsData.json).

The sheet is painted in key colours, one per colour role; each maze replaces
them with its own colours. Only whole-pixel boxes are drawn, so every pixel is
exactly one key (an anti-aliased edge would be a colour no key matches).

Pieces are 32 x 32, eight to a row, in the order of EVisualTileType."""
import json
import os

P = 32
COLS = 8
ROWS = 7

VISUAL = """ROAD INTERIOR TRANSITIONAL_ADD TRANSITIONAL_DEL EXTERIOR DOUBLE_EDGE_TOP_LEFT
DOUBLE_EDGE_TOP_RIGHT DOUBLE_EDGE_BOTTOM_LEFT DOUBLE_EDGE_BOTTOM_RIGHT DOUBLE_EDGE_BOTTOM
DOUBLE_EDGE_TOP DOUBLE_EDGE_LEFT DOUBLE_EDGE_RIGHT DOUBLE_INNER_EDGE_TOP_LEFT
DOUBLE_INNER_EDGE_TOP_RIGHT DOUBLE_INNER_EDGE_BOTTOM_LEFT DOUBLE_INNER_EDGE_BOTTOM_RIGHT
DOUBLE_EDGE_CORNER_TL_TOP DOUBLE_EDGE_CORNER_TL_LEFT DOUBLE_EDGE_CORNER_TR_TOP
DOUBLE_EDGE_CORNER_TR_RIGHT DOUBLE_EDGE_CORNER_BL_BOTTOM DOUBLE_EDGE_CORNER_BL_LEFT
DOUBLE_EDGE_CORNER_BR_BOTTOM DOUBLE_EDGE_CORNER_BR_RIGHT EDGE_TOP_LEFT EDGE_TOP_RIGHT
EDGE_BOTTOM_LEFT EDGE_BOTTOM_RIGHT EDGE_BOTTOM EDGE_TOP EDGE_LEFT EDGE_RIGHT
INNER_EDGE_TOP_LEFT INNER_EDGE_TOP_RIGHT INNER_EDGE_BOTTOM_LEFT INNER_EDGE_BOTTOM_RIGHT
NEST_TOP_LEFT NEST_TOP_RIGHT NEST_TOP NEST_BOTTOM_LEFT NEST_BOTTOM_RIGHT NEST_BOTTOM
NEST_LEFT NEST_RIGHT NEST_ENTRY_LEFT NEST_ENTRY_RIGHT NEST_DOOR NEST_INTERIOR NEST_NEAR""".split()
assert len(VISUAL) == 50

# Colour roles (EVisualTileColorType) and their keys.
ROLES = {"ROAD": 0, "INTERIOR": 1, "TRANS_EDGE_INNER": 2, "TRANS_EDGE_OUTER": 3, "EDGE": 4,
         "SECOND_EDGE": 5, "SECOND_EDGE_TRANS": 6, "NEST_DOOR": 7, "EXTERIOR": 8}
KEYS = {"ROAD": (16, 0, 32), "INTERIOR": (0, 64, 0), "TRANS_EDGE_INNER": (0, 96, 160),
        "TRANS_EDGE_OUTER": (160, 96, 0), "EDGE": (255, 0, 0), "SECOND_EDGE": (0, 0, 255),
        "SECOND_EDGE_TRANS": (0, 255, 255), "NEST_DOOR": (255, 0, 255), "EXTERIOR": (96, 96, 96)}


def hexc(role):
    r, g, b = KEYS[role]
    return "#%02x%02x%02x" % (r, g, b)


# A piece is a list of (role, x, y, w, h) boxes in a 32 x 32 square, y up,
# painted in order. Pieces are written for the top or top-left case and turned
# for the others.
def flip_x(boxes):
    return [(r, P - x - w, y, w, h) for r, x, y, w, h in boxes]


def flip_y(boxes):
    return [(r, x, P - y - h, w, h) for r, x, y, w, h in boxes]


def transpose(boxes):  # swaps the axes: a top edge becomes a right edge
    return [(r, y, x, h, w) for r, x, y, w, h in boxes]


def full(role):
    return [(role, 0, 0, P, P)]


# Walls: the corridor side keeps 8 px of road, then a 4 px line, then fill.
def edge_top(double):
    b = full("ROAD") + [("INTERIOR", 0, 0, P, 20), ("EDGE", 0, 20, P, 4)]
    if double:
        b.append(("SECOND_EDGE", 0, 12, P, 3))
    return b


def edge_corner_tl(double):  # road above and to the left: an outer corner
    b = full("ROAD") + [("INTERIOR", 12, 0, 20, 20), ("INTERIOR", 10, 0, 2, 18),
                        ("EDGE", 8, 0, 4, 16), ("EDGE", 16, 20, 16, 4), ("EDGE", 10, 16, 4, 4),
                        ("EDGE", 12, 18, 6, 4)]
    if double:
        b += [("SECOND_EDGE", 17, 0, 3, 15), ("SECOND_EDGE", 17, 12, 15, 3)]
    return b


def inner_corner_tl(double):  # wall above and to the left, road only diagonally
    b = full("INTERIOR") + [("ROAD", 0, 24, 8, 8), ("EDGE", 8, 26, 4, 6), ("EDGE", 0, 20, 6, 4),
                            ("EDGE", 6, 22, 4, 4), ("EDGE", 8, 24, 2, 2)]
    if double:
        b += [("SECOND_EDGE", 17, 12, 3, 20), ("SECOND_EDGE", 0, 12, 20, 3)]
    return b


def corner_join(double_top):  # an inner wall leaving the outer one (top case)
    b = edge_top(True)
    b += [("ROAD", 0, 24, 8, 8), ("EDGE", 8, 24, 4, 8)]
    return b


def nest_line_top():
    return full("ROAD") + [("EDGE", 0, 14, P, 4), ("SECOND_EDGE", 0, 8, P, 2)]


def nest_corner_tl():
    return full("ROAD") + [("EDGE", 14, 14, 18, 4), ("EDGE", 14, 0, 4, 18),
                           ("SECOND_EDGE", 22, 8, 10, 2), ("SECOND_EDGE", 22, 0, 2, 10)]


def turned(piece_tl, corner):
    """The top-left piece turned to the given corner."""
    if corner == "TOP_LEFT":
        return piece_tl
    if corner == "TOP_RIGHT":
        return flip_x(piece_tl)
    if corner == "BOTTOM_LEFT":
        return flip_y(piece_tl)
    return flip_x(flip_y(piece_tl))


def sided(piece_top, side):
    """The top piece turned to the given side."""
    if side == "TOP":
        return piece_top
    if side == "BOTTOM":
        return flip_y(piece_top)
    if side == "RIGHT":
        return transpose(piece_top)
    return flip_x(transpose(piece_top))


def piece(name):
    corners = ("TOP_LEFT", "TOP_RIGHT", "BOTTOM_LEFT", "BOTTOM_RIGHT")
    sides = ("TOP", "BOTTOM", "LEFT", "RIGHT")
    if name in ("ROAD", "NEST_INTERIOR", "NEST_NEAR"):
        return full("ROAD")
    if name == "INTERIOR":
        return full("INTERIOR")
    if name == "EXTERIOR":
        return full("EXTERIOR")
    if name == "TRANSITIONAL_ADD":
        return full("ROAD") + [("TRANS_EDGE_OUTER", 0, 20, P, 4), ("TRANS_EDGE_INNER", 0, 0, P, 20),
                               ("SECOND_EDGE_TRANS", 0, 12, P, 3)]
    if name == "TRANSITIONAL_DEL":
        return full("ROAD") + [("TRANS_EDGE_INNER", 0, 0, P, 12), ("TRANS_EDGE_OUTER", 0, 12, P, 4)]
    for prefix, double in (("DOUBLE_EDGE_", True), ("EDGE_", False)):
        if name.startswith(prefix):
            rest = name[len(prefix):]
            if rest in corners:
                return turned(edge_corner_tl(double), rest)
            if rest in sides:
                return sided(edge_top(double), rest)
    for prefix, double in (("DOUBLE_INNER_EDGE_", True), ("INNER_EDGE_", False)):
        if name.startswith(prefix):
            return turned(inner_corner_tl(double), name[len(prefix):])
    if name.startswith("DOUBLE_EDGE_CORNER_"):
        # TL_TOP: the top wall with a wall leaving it downwards at its left.
        corner, side = name[len("DOUBLE_EDGE_CORNER_"):].split("_")
        base = corner_join(True)  # top side, join at the left
        if side in ("LEFT", "RIGHT"):
            base = flip_x(transpose(base)) if side == "LEFT" else transpose(base)
        else:
            base = flip_y(base) if side == "BOTTOM" else base
        if corner in ("TR", "BR") and side in ("TOP", "BOTTOM"):
            base = flip_x(base)
        if corner in ("BL", "BR") and side in ("LEFT", "RIGHT"):
            base = flip_y(base)
        return base
    if name.startswith("NEST_"):
        rest = name[len("NEST_"):]
        if rest in corners:
            return turned(nest_corner_tl(), rest)
        if rest in sides:
            return sided(nest_line_top(), rest)
        if rest == "ENTRY_LEFT":
            return full("ROAD") + [("EDGE", 0, 14, 28, 4), ("SECOND_EDGE", 0, 8, 28, 2),
                                   ("EDGE", 28, 8, 4, 10)]
        if rest == "ENTRY_RIGHT":
            return flip_x(piece("NEST_ENTRY_LEFT"))
        if rest == "DOOR":
            return full("ROAD") + [("NEST_DOOR", 0, 12, P, 5)]
    raise ValueError(name)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
    width, height = COLS * P, ROWS * P
    shapes = [{"type": "box", "rect": [0, 0, width, height], "fill": hexc("EXTERIOR")}]
    associations = []
    for index, name in enumerate(VISUAL):
        col, row = index % COLS, index // COLS
        ox, oy = col * P, height - (row + 1) * P
        for role, x, y, w, h in piece(name):
            shapes.append({"type": "box", "rect": [ox + x, oy + y, w, h], "fill": hexc(role)})
        # Half a texel in from the piece's edges, so that point sampling at a
        # quad's border never takes the neighbouring piece.
        u0, u1 = (ox + 0.5) / width, (ox + P - 0.5) / width
        v0, v1 = (oy + 0.5) / height, (oy + P - 0.5) / height
        associations.append({"tileType": index, "spriteIndex": index,
                             "uvTopLeft": {"x": u0, "y": v1}, "uvTopRight": {"x": u1, "y": v1},
                             "uvBottomLeft": {"x": u0, "y": v0}, "uvBottomRight": {"x": u1, "y": v0}})
    art = {"name": "maze_tiles", "padding": 2, "maxWidth": 512,
           "sprites": [{"name": "maze_tiles_sheet", "size": [width, height], "pivot": [0, 0],
                        "ppu": P, "shapes": shapes}]}
    with open(os.path.join(root, "content", "art", "maze_tiles.json"), "w") as f:
        json.dump(art, f, indent=1)
        f.write("\n")
    data = {"m_pTilesOriginalTexture": "maze_tiles_sheet",
            "m_arrTileColorAssociationsList": [
                {"m_eVisualTileColorType": ROLES[r],
                 "m_pColor32": {"r": KEYS[r][0], "g": KEYS[r][1], "b": KEYS[r][2], "a": 255}}
                for r in ROLES],
            "m_arrTileSpriteAssociationsList": associations}
    with open(os.path.join(root, "content", "data", "GlobalTilesAssociationsData.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
