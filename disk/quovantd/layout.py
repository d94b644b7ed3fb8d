# Screen layout of the pricing program's demo disk: where every picture sits
# and how big it is, in one table, so that the pictures (art.py) and the touch
# rectangles of the resource file (res.py) cannot drift apart. Every x and
# width is a multiple of 8: pictures are placed on whole bytes.

# name: (x, y, width, height); the stem names the clip file "<stem>.ecl".
PICTURES = {}


def put(stem, x, y, w, h):
    assert x % 8 == 0 and w % 8 == 0, stem
    PICTURES[stem] = (x, y, w, h)


# Main menu: four background strips, logo, name panel, car, nine buttons.
for i, s in enumerate("abcd"):
    put("main1" + s, 0, 120 * i, 640, 120)
put("logov", 0, 0, 160, 96)
put("logoc", 0, 0, 160, 96)
put("logos", 0, 0, 160, 96)
put("nameback", 168, 16, 160, 72)
CAR = (344, 13, 280, 136)  # every car picture; shown at most 278 columns wide

MAIN_BUTTONS = [  # stem of the normal picture, label, hot letter index
    ("bb1", "Model", 0),
    ("bb2", "Profile", 0),
    ("bb3", "Specifications", 0),
    ("bb4", "Features", 0),
    ("bb5", "Options", 0),
    ("bb6", "Lease / Buy", 0),
]
for i, (stem, _, _) in enumerate(MAIN_BUTTONS):
    n = stem[2:]
    for pre in ("bb", "br", "bh"):
        put(pre + n, 8, 104 + 52 * i, 152, 48)
put("help", 176, 428, 144, 44)
put("helpr", 176, 428, 144, 44)
put("print", 328, 428, 144, 44)
put("printr", 328, 428, 144, 44)
put("mmenu", 480, 428, 144, 44)
put("mmenur", 480, 428, 144, 44)
SUMMARY_PANEL = (168, 150, 464, 272)

# Model screen: panel over the summary, two list windows, arrows, OK, Cancel.
put("MODEL1", 144, 152, 496, 328)
put("MODELU", 152, 168, 424, 124)
put("MODELL", 152, 318, 424, 104)
put("up1", 584, 172, 48, 56)
put("dn1", 584, 234, 48, 56)
put("up2", 584, 318, 48, 48)
put("dn2", 584, 372, 48, 48)
put("ok", 304, 432, 128, 40)
put("cancel", 448, 432, 128, 40)

# Packages screen.
for i, s in enumerate("abcd"):
    put("opt1" + s, 0, 120 * i, 640, 120)
put("WIN1", 16, 66, 608, 276)
put("win2", 16, 344, 608, 64)
put("pageup1", 24, 422, 128, 44)
put("pagedn1", 160, 422, 128, 44)
put("indiv", 296, 422, 184, 44)
put("cancel1", 488, 422, 128, 44)

# Individual options screen (OK and Cancel also serve the print menu).
for i, s in enumerate("abcd"):
    put("opt2b" + s, 0, 120 * i, 640, 120)
put("INDWIN1", 8, 40, 576, 332)
put("indwin2", 8, 376, 576, 40)
put("up3", 592, 44, 40, 64)
put("check", 592, 174, 40, 64)
put("dn3", 592, 304, 40, 64)
put("ok3", 440, 430, 80, 40)
put("cancel2", 528, 430, 80, 40)

# Print menu and help: one full-screen background.
put("helpback", 0, 0, 640, 480)

# Profile page: a panel over the lower part of the main menu.
put("PROFILE1", 0, 152, 640, 328)
# The profile panel's left cap over the main menu's first button, which the
# panel below leaves on the screen.
put("PROFILE0", 0, 96, 168, 56)
put("ok1", 520, 432, 112, 40)

# Specifications and features pages.
for i, s in enumerate("abcd"):
    put("subback" + s, 0, 120 * i, 640, 120)
put("SPECS1", 16, 52, 624, 356)
# One row of buttons on the help screen's OK row: the help screen places OK
# at (536, 435).
put("pageup", 24, 435, 128, 40)
put("pagedn", 160, 435, 128, 40)
put("highlit", 296, 437, 184, 40)  # the features page shows it 2 rows higher
put("ok2", 536, 435, 96, 40)  # also the help screen's OK, placed there

# Feature animations.
for i, s in enumerate("abcd"):
    put("feats3" + s, 0, 120 * i, 640, 120)
put("ANIMF", 16, 36, 352, 260)
put("demo", 392, 424, 128, 44)
put("ok4", 536, 424, 96, 44)  # also the lease/buy OK
FRAME = (424, 39, 208, 264)  # every animation frame, drawn at (428, 39)

# Lease/buy calculator, its overview and comparison, additional charges.
for stem in ("lease1", "lease3b", "lease4"):
    for i, s in enumerate("abcd"):
        put(stem + s, 0, 120 * i, 640, 120)
put("overvie", 16, 424, 168, 44)
put("detail", 192, 424, 152, 44)
put("cancel3", 424, 424, 104, 44)
put("ok5", 224, 344, 88, 40)  # the additional charges' OK; overview and compare place it
put("compare", 408, 432, 128, 40)  # beside the overview's OK, placed at (545, 432)
put("cancel4", 328, 344, 104, 40)
put("ADDCHARG", 152, 96, 336, 296)

# Every stem whose highlight picture is the stem followed by "r".
for stem in ("ok", "cancel", "up1", "dn1", "up2", "dn2", "pageup1", "pagedn1", "indiv",
             "cancel1", "up3", "check", "dn3", "ok3", "cancel2", "ok1", "pageup", "pagedn",
             "highlit", "ok2", "demo", "ok4", "overvie", "detail", "cancel3", "ok5", "compare",
             "cancel4"):
    put(stem + "r", *PICTURES[stem])

# Touch areas that are no picture: (x1, y1, x2, y2), inclusive.
AREAS = {
    # model-line and model lists: the rows that a click selects
    "#model_upper": (155, 179, 567, 280),
    "#model_lower": (156, 330, 568, 414),
    # individual options list
    "#ind_list": (17, 51, 573, 356),
    # print menu items (pitch 17 from y 264)
    "#print0": (297, 264, 596, 280),
    "#print1": (297, 281, 596, 297),
    "#print2": (297, 298, 596, 314),
    "#print3": (297, 315, 596, 331),
}
# features page: the animations button as shown, two rows above its picture's place
AREAS["#feat_highlit"] = (296, 435, 479, 474)
# animations: the list rows, the arrows the program places at (383, 42) and
# (383, 251), shown from x 376
AREAS["#anim_list"] = (23, 47, 362, 284)
AREAS["#anim_up"] = (376, 42, 423, 89)
AREAS["#anim_dn"] = (376, 251, 423, 298)
# overview and compare: the OK picture at (544, 432) and at (544, 425)
AREAS["#view_ok"] = (544, 425, 631, 475)


# Font 0, SYSSET: fixed pitch, 8 pixels a character, 14 rows, 1 byte a glyph row.
FIGURE_FONT_WIDTH, FIGURE_FONT_BWIDTH, FIGURE_FONT_HEIGHT = 8, 1, 14


def field_rect(col, row, length):
    """The sunken frame that the screens draw around a data-entry field in font 0."""
    x1, y1 = col - 4, row - 2
    return (x1, y1, x1 + (FIGURE_FONT_WIDTH + FIGURE_FONT_BWIDTH) * length + 8 - 1,
            y1 + FIGURE_FONT_HEIGHT + 4 - 1)


LEASE_FIELDS = [(433, 95, 9), (320, 118, 5), (433, 136, 9), (252, 285, 3), (524, 285, 3),
                (524, 310, 5)]
for k, f in enumerate(LEASE_FIELDS):
    AREAS["#lease%d" % k] = field_rect(*f)
for k in range(6):
    AREAS["#detail%d" % k] = field_rect(378, 142 + 25 * k, 9)

# package labels of the packages screen: focus rectangle of package p when
# four or fewer share the row (cut at the screen's edge); the program puts
# each label's rectangle where its column lies, as more packages make the
# columns narrower.
for p in range(6):
    AREAS["#pep%d" % p] = (min(640, 297 + 78 * p), 22, min(639, 297 + 78 * p + 73), 41)


def rect(name):
    """Touch rectangle (x1, y1, x2, y2) of a picture stem or an area."""
    if name in AREAS:
        return AREAS[name]
    x, y, w, h = PICTURES[name]
    return (x, y, x + w - 1, y + h - 1)
