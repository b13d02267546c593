"""The panel's own images, drawn as code.

Each icon is drawn at twice its CSS display size, with its main strokes on
even pixels, so it stays crisp both at 1x (halved by the browser) and at 2x.
Colours are chosen to read on the light and on the dark theme alike.
"""

from raster import (Canvas, arc, capsule, circle, ellipse, grow, linear_gradient,
                    polygon, rgba, round_rect, subtract)

BLUE = "#3d7fe6"        # the accent: reads on white and on the dark card
SLATE = "#7b8594"
RED = "#e5484d"


def speaker(c, colour):
    # Body and cone as one outline, rounded by growing an inset polygon.
    body = polygon([(8, 19), (15, 19), (24, 11), (24, 37), (15, 29), (8, 29)])
    c.fill(grow(body, 2), rgba(colour))


def unmuted():
    c = Canvas(48, 48)
    speaker(c, BLUE)
    c.fill(arc(25, 24, 7, 3.5, -50, 50), rgba(BLUE))
    c.fill(arc(25, 24, 14, 3.5, -52, 52), rgba(BLUE))
    return c


def muted():
    c = Canvas(48, 48)
    speaker(c, SLATE)
    c.fill(capsule(31, 18, 42, 29, 4), rgba(RED))
    c.fill(capsule(42, 18, 31, 29, 4), rgba(RED))
    return c


def favicon():
    # Three mixer faders on a tile: the panel's mark, also shown by the title.
    c = Canvas(64, 64)
    tile = round_rect(2, 2, 62, 62, 15)
    c.fill(tile, linear_gradient(2, 2, 62, 62, rgba("#4c8dff"), rgba("#7456f0")))
    c.fill(subtract(tile, grow(round_rect(2, 2, 62, 62, 15), -1.5)), rgba("#ffffff", 0.18))
    for x, knob in ((20, 40), (32, 22), (44, 32)):
        c.fill(capsule(x, 15, x, 49, 4), rgba("#ffffff", 0.45))
        c.fill(round_rect(x - 7, knob - 4, x + 7, knob + 4, 4), rgba("#ffffff"))
    return c


def noicon():
    # A neutral tile with a note: a stream whose program has no icon.
    c = Canvas(64, 64)
    tile = round_rect(4, 4, 60, 60, 13)
    c.fill(tile, linear_gradient(0, 4, 0, 60, rgba("#a9b4c6"), rgba("#76839a")))
    c.fill(subtract(tile, grow(round_rect(4, 4, 60, 60, 13), -1.5)), rgba("#ffffff", 0.22))
    white = rgba("#ffffff")
    c.fill(ellipse(26, 43, 7.5, 5.5, -22), white)
    c.fill(capsule(32, 42, 32, 16, 4), white)
    flag = polygon([(30, 14), (34, 14), (44, 21), (44, 30), (34, 23), (30, 23)])
    c.fill(grow(flag, 0.5), white)
    return c


def sndcard():
    # A sound card seen from the front: board, chip, three jacks, gold fingers.
    c = Canvas(64, 64)
    board = round_rect(4, 12, 60, 48, 4)
    c.fill(board, linear_gradient(0, 12, 0, 48, rgba("#2aa36b"), rgba("#1c7d51")))
    c.fill(subtract(board, round_rect(5.5, 13.5, 58.5, 46.5, 2.5)), rgba("#0f5535", 0.55))
    # Gold contact fingers along the bottom edge.
    c.fill(round_rect(20, 48, 54, 55, 1.5), rgba("#d9a93a"))
    for x in range(23, 54, 4):
        c.fill(round_rect(x - 0.5, 48, x + 0.5, 55, 0), rgba("#9c7420"))
    # Jacks: the usual pink, green and blue rings with dark holes.
    for y, col in ((19.5, "#f2679f"), (30, "#8bd35b"), (40.5, "#4fa3f0")):
        c.fill(circle(14, y, 4.5), rgba(col))
        c.fill(circle(14, y, 2), rgba("#1d2127"))
    # The chip with pins on both sides.
    for y in range(22, 40, 4):
        c.fill(round_rect(25, y - 1, 51, y + 1, 0.5), rgba("#c9d1d9"))
    c.fill(round_rect(28, 18, 48, 42, 2.5), rgba("#2a2f37"))
    c.fill(circle(32, 22, 1.5), rgba("#59616d"))
    return c


def vol():
    # One step of the volume bar. The stylesheet paints the fill itself and
    # hides this; it only shows when the page is seen without the stylesheet.
    c = Canvas(4, 20)
    c.fill(round_rect(0, 4, 3, 16, 1), rgba("#8a94a3"))
    return c


IMAGES = {
    "favicon.png": favicon,
    "muted.png": muted,
    "unmuted.png": unmuted,
    "vol.png": vol,
    "sndcard.png": sndcard,
    "noicon.png": noicon,
}
