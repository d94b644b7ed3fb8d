# The frames of the fifteen feature animations: short picture sequences that
# show each feature working, frame k of feature XX named "XX<k>". Each frame
# is 208 x 264: the scene above, a strip of step marks below.
import math

from palette import C

W, H = 208, 264
SCENE = 232

# clip stem, frame count (the screen's own table fixes both)
FEATURES = [("AC", 3), ("DF", 3), ("KE", 2), ("SA", 5), ("BU", 3), ("MR", 3), ("RS", 2),
            ("PL", 3), ("WI", 3), ("AB", 3), ("HM", 3), ("TI", 2), ("BA", 4), ("SB", 2),
            ("SO", 2)]
FRAME_FEATURES = {stem for stem, _ in FEATURES}


def r(x, y, w, h, fill, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (x, y, w, h, fill, extra)


def circle(cx, cy, rad, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s" %s/>' % (cx, cy, rad, fill, extra)


def path(d, fill="none", stroke=None, width=2, extra=""):
    s = ' stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (
        stroke, width) if stroke else ""
    return '<path d="%s" fill="%s"%s %s/>' % (d, fill, s, extra)


def label(x, y, s, size, fill, anchor="middle", weight="bold"):
    return ('<text x="%g" y="%g" font-family="DejaVu Sans" font-weight="%s" font-size="%g" '
            'fill="%s" text-anchor="%s">%s</text>' % (x, y, weight, size, fill, anchor, s))


def rot(cx, cy, ang, x, y):
    """Point (x, y) turned by ang degrees about (cx, cy)."""
    a = math.radians(ang)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))


def arrow(x1, y1, x2, y2, col):
    a = math.atan2(y2 - y1, x2 - x1)
    hx1, hy1 = x2 - 9 * math.cos(a - 0.5), y2 - 9 * math.sin(a - 0.5)
    hx2, hy2 = x2 - 9 * math.cos(a + 0.5), y2 - 9 * math.sin(a + 0.5)
    return (path("M %g %g L %g %g" % (x1, y1, x2, y2), stroke=col, width=3) +
            path("M %g %g L %g %g L %g %g Z" % (x2, y2, hx1, hy1, hx2, hy2), fill=col))


def frost(x, y, w, h, seed, density=1.0):
    """Ice crystals over a rectangle."""
    out = []
    n = int(w * h / 60 * density)
    for i in range(n):
        px = x + (i * 37 + seed * 11) % max(1, int(w))
        py = y + (i * 53 + seed * 7) % max(1, int(h))
        out.append(r(px, py, 2, 2, C["white"] if i % 3 else C["cyan"]))
    return "".join(out)


def small_car(x, y, col, lights=None):
    """A small side-on car with its front to the left, ground at y."""
    b = [path("M %g %g L %g %g L %g %g L %g %g L %g %g L %g %g L %g %g Z" %
              (x, y - 8, x + 2, y - 20, x + 28, y - 24, x + 42, y - 38, x + 82, y - 38,
               x + 96, y - 24, x + 104, y - 8), fill=col)]
    b.append(path("M %g %g L %g %g L %g %g L %g %g Z" %
                  (x + 32, y - 25, x + 44, y - 35, x + 80, y - 35, x + 90, y - 25),
                  fill=C["navy"]))
    b.append(r(x + 61, y - 36, 3, 12, col))
    for wx in (x + 22, x + 82):
        b.append(circle(wx, y - 8, 9, C["black"]) + circle(wx, y - 8, 4, C["silver"]))
    if lights:
        b.append(r(x, y - 19, 5, 4, lights) + r(x + 100, y - 21, 4, 5, lights))
    return "".join(b)


# --------------------------------------------------------------- features

def ac(k):
    b = [r(0, 150, W, 82, C["charcoal"]), path("M 0 150 Q 104 120 208 150", fill=C["charcoal"])]
    b.append(r(54, 70, 100, 52, C["black"]) + r(58, 74, 92, 44, C["grey"]))
    for i in range(5):
        b.append(r(60, 78 + 8 * i, 88, 3, C["charcoal"]))
    ang = [-60, 0, 60][k]
    b.append(circle(104, 182, 24, C["grey"]) + circle(104, 182, 20, C["slate"]))
    x2, y2 = rot(104, 182, ang, 104, 166)
    b.append(path("M 104 182 L %g %g" % (x2, y2), stroke=C["yellow"], width=4))
    b.append(label(70, 222, "OFF", 10, C["silver"]) + label(138, 222, "MAX", 10, C["silver"]))
    # the air leaves the vent in waves, longer and more of them towards MAX
    for i in range(2 * k):
        y = 78 + 10 * i - (5 if k == 2 else 0)
        length = 24 + 18 * k
        for x0, step in ((156, 12), (52, -12)):  # out of both sides of the vent
            d = "M %d %d" % (x0, y) + "".join(" q %d %d %d 0" % (step // 2, -6 if j % 2 else 6,
                                                                  step)
                                              for j in range(length // 12))
            b.append(path(d, stroke=C["cyan"], width=2))
    if k == 2:
        cx, cy = 104, 40
        for a in range(0, 180, 60):
            p1, p2 = rot(cx, cy, a, cx - 12, cy), rot(cx, cy, a, cx + 12, cy)
            b.append(path("M %g %g L %g %g" % (p1 + p2), stroke=C["white"], width=2))
    return b


def df(k):
    b = [path("M 24 40 L 184 40 L 200 190 L 8 190 Z", fill=C["black"])]
    glass = "M 30 48 L 178 48 L 192 182 L 16 182 Z"
    b.append('<clipPath id="g"><path d="%s"/></clipPath>' % glass)
    b.append(path(glass, fill=C["navy"]))
    b.append('<g clip-path="url(#g)">')
    if k == 2:
        b.append(small_car(52, 170, C["red"]))
    for i in range(8):
        y = 66 + 15 * i
        b.append(r(0, y, W, 1, C["red"] if k else C["grey"]))
    if k == 0:
        b.append(frost(0, 48, W, 134, 3, 2.2))
    elif k == 1:  # the heater lines clear the glass from the bottom up
        b.append(frost(0, 48, W, 62, 2, 2.2))
        b.append(frost(0, 110, W, 30, 5, 0.6))
    b.append('</g>')
    b.append(r(84, 200, 40, 24, C["charcoal"]) + r(88, 204, 32, 16,
                                                   C["yellow"] if k else C["grey"]))
    b.append(path("M 96 216 q 4 -6 0 -12 M 104 216 q 4 -6 0 -12 M 112 216 q 4 -6 0 -12",
                  stroke=C["red"] if k else C["charcoal"], width=2))
    return b


def ke(k):
    b = [r(0, 118, W, 2, C["steel"]), small_car(60, 118, C["blue"],
                                                C["yellow"] if k else None)]
    lock = C["red"] if k == 0 else C["green"]
    b.append(r(118, 20, 28, 22, lock) + path(
        "M 124 20 L 124 12 Q 132 2 140 12 L 140 %d" % (20 if k == 0 else 14),
        stroke=lock, width=4))
    b.append('<rect x="30" y="150" width="46" height="70" rx="14" fill="%s"/>' % C["black"])
    b.append(circle(53, 172, 9, C["grey"]) + circle(53, 198, 7, C["grey"]))
    b.append(r(49, 138, 8, 14, C["silver"]))
    if k:
        b.append(circle(53, 172, 9, C["cyan"]))
        for i in range(3):
            rad = 18 + 14 * i
            b.append(path("M %g %g A %d %d 0 0 1 %g %g" % (80, 160 - rad * 0.6, rad, rad,
                                                          80 + rad * 0.8, 160),
                          stroke=C["cyan"], width=3))
    return b


def sa(k):
    b = [r(0, 190, W, 42, C["charcoal"]), r(0, 188, W, 3, C["grey"])]
    # front seat, fixed
    b.append(path("M 20 186 L 20 168 L 64 168 L 68 186 Z", fill=C["steel"]))
    b.append(path("M 56 168 L 66 100 L 78 102 L 70 170 Z", fill=C["steel"]))
    # second-row seat: its back folds forward in five steps
    ang = -k * 21
    base = [(116, 186), (116, 168), (164, 168), (168, 186)]
    b.append(path("M %g %g L %g %g L %g %g L %g %g Z" % sum(base, ()), fill=C["gold"]))
    pivot = (160, 168)
    back = [(156, 168), (166, 100), (178, 102), (170, 170)]
    pts = [rot(pivot[0], pivot[1], ang, x, y) for x, y in back]
    b.append(path("M %g %g L %g %g L %g %g L %g %g Z" % sum(pts, ()), fill=C["gold"]))
    if k == 4:
        b.append(r(150, 120, 46, 30, C["darkred"]) + r(150, 132, 46, 3, C["gold"]))
        b.append(label(104, 226, "flat load floor", 12, C["white"]))
    else:
        b.append(arrow(184, 96, 150, 80, C["white"]) if k < 4 else "")
    return b


def bu(k):
    b = [r(0, 170, W, 62, C["charcoal"]), r(0, 168, W, 2, C["grey"])]
    post_x = 172
    b.append(r(post_x, 92, 18, 76, C["yellow"]) + r(post_x, 110, 18, 10, C["black"]) +
             r(post_x, 140, 18, 10, C["black"]))
    x0 = [16, 63, 40][k]  # the car, front to the right, drives into the post
    b.append(path("M %g 166 L %g 132 L %g 128 L %g 106 L %g 106 L %g 128 L %g 134 L %g 166 Z" %
                  (x0, x0, x0 + 20, x0 + 38, x0 + 74, x0 + 90, x0 + 104, x0 + 104),
                  fill=C["red"]))
    b.append(path("M %g 127 L %g 109 L %g 109 L %g 127 Z" % (x0 + 42, x0 + 50, x0 + 72, x0 + 86),
                  fill=C["navy"]))
    bumper = 8 if k != 1 else 5
    b.append(r(x0 + 104, 148, bumper, 12, C["lightsilver"]) + r(x0 - 6, 148, 8, 12,
                                                                 C["lightsilver"]))
    for wx in (x0 + 24, x0 + 82):
        b.append(circle(wx, 160, 11, C["black"]) + circle(wx, 160, 5, C["silver"]))
    if k == 1:
        for i in range(3):
            b.append(path("M %d %d l -10 %d" % (post_x + 24, 128 + 10 * i, (i - 1) * 6),
                          stroke=C["white"], width=2))
    b.append(label(104, 40, "5 mph", 22, C["yellow"]))
    if k == 2:
        b.append(path("M 80 62 L 96 78 L 128 48", stroke=C["green"], width=6))
        b.append(label(104, 210, "no damage", 13, C["white"]))
    return b


def mr(k):
    b = [path("M 44 16 Q 104 0 164 16 L 176 216 Q 104 228 32 216 Z", fill=C["blue"])]
    b.append(path("M 58 40 L 150 40 L 156 196 L 52 196 Z", fill=C["navy"]))
    # the opening, then the glass panel sliding back over the roof
    open_h = [0, 40, 84][k]
    b.append(r(64, 60, 80, open_h, C["cyan"]))
    if k:
        b.append(circle(86, 60 + open_h * 0.5, 10, C["yellow"]))
    b.append(r(64, 60 + open_h, 80, 84, C["steel"]) +
             path("M 72 %d L 96 %d" % (70 + open_h, 66 + open_h), stroke=C["white"], width=3))
    b.append(frame_rect(64, 60, 80, 84 + open_h if k < 2 else 168, C["black"]))
    if k == 1:
        b.append(arrow(104, 100, 104, 130, C["white"]))
    return b


def frame_rect(x, y, w, h, col):
    return ('<rect x="%g" y="%g" width="%g" height="%g" fill="none" stroke="%s" '
            'stroke-width="2"/>' % (x, y, w, h, col))


def rs(k):
    b = [r(0, 200, W, 32, C["charcoal"])]
    dx, dy = (0, 0) if k == 0 else (-20, -22)
    b.append(r(76, 170 + dy / 2, 16, 30 - dy / 2, C["grey"]))
    b.append(path("M %g %g L %g %g L %g %g L %g %g Z" % (40 + dx, 172 + dy, 120 + dx, 172 + dy,
                                                       124 + dx, 150 + dy, 44 + dx, 150 + dy),
                  fill=C["darkred"]))
    ang = 10 if k == 0 else 0
    back = [(110, 150), (128, 60), (144, 64), (124, 152)]
    pts = [rot(118 + dx, 150 + dy, ang, x + dx, y + dy) for x, y in back]
    b.append(path("M %g %g L %g %g L %g %g L %g %g Z" % sum(pts, ()), fill=C["darkred"]))
    b.append('<rect x="150" y="180" width="36" height="14" rx="6" fill="%s"/>' %
             (C["yellow"] if k else C["grey"]))
    if k:
        b.append(arrow(170, 140, 170, 110, C["white"]) + arrow(150, 120, 120, 120, C["white"]))
    return b


def pl(k):
    b = [r(0, 0, W, SCENE, C["charcoal"]), path("M 0 40 Q 104 20 208 40 L 208 60 L 0 60 Z",
                                                fill=C["black"])]
    b.append(circle(60, 140, 26, C["black"]) + circle(60, 140, 20, C["grey"]) +
             circle(60, 140, 9, C["black"]))
    if k == 0:
        b.append(circle(60, 140, 20, C["steel"]) + label(60, 146, "12V", 14, C["white"]))
    px = [0, 124, 80][k]
    if k:
        b.append(path("M %d 140 C %d 140 %d 210 200 210" % (px + 40, px + 80, px + 60),
                      stroke=C["black"], width=5))
        b.append(r(px, 128, 40, 24, C["silver"]) + r(px - 10, 136, 12, 8, C["lightsilver"]))
    if k == 2:
        b.append('<rect x="150" y="150" width="34" height="58" rx="4" fill="%s"/>' % C["black"])
        b.append(r(154, 156, 26, 32, C["cyan"]) + label(104, 222, "charging", 13,
                                                       C["yellow"]))
    return b


def wi(k):
    b = [path("M 30 30 L 178 30 L 196 200 L 12 200 Z", fill=C["white"])]
    glass = "M 40 42 L 168 42 L 182 176 L 26 176 Z"
    b.append('<clipPath id="w"><path d="%s"/></clipPath>' % glass)
    b.append(path(glass, fill=C["navy"]))
    ang = [-72, 0, 72][k]
    cx, cy = 104, 176
    b.append('<g clip-path="url(#w)">')
    for i in range(40):  # raindrops on the glass not yet swept
        x, y = 30 + (i * 29) % 150, 46 + (i * 47) % 128
        a = math.degrees(math.atan2(x - cx, cy - y))
        if a > ang:
            b.append(circle(x, y, 2, C["cyan"]))
    b.append('</g>')
    tip = rot(cx, cy, ang, cx, cy - 120)
    b.append(path("M %g %g L %g %g" % (cx, cy, tip[0], tip[1]), stroke=C["black"], width=5))
    b.append(circle(cx, cy, 7, C["black"]))
    if k == 0:
        for i in range(3):
            b.append(path("M %d 182 q %d -30 %d -60" % (96 + 8 * i, (i - 1) * 10, (i - 1) * 30),
                          stroke=C["cyan"], width=2, extra='stroke-dasharray="4 4"'))
    b.append(r(150, 186, 20, 10, C["red"]) + r(38, 186, 20, 10, C["red"]))
    return b


def ab(k):
    b = [r(0, 150, W, 82, C["charcoal"])]
    for i in range(14):  # rain
        b.append(path("M %d %d l -6 14" % ((i * 31) % 208, (i * 19) % 120), stroke=C["steel"],
                      width=1))
    b.append(path("M 0 200 L 208 200", stroke=C["yellow"], width=2,
                  extra='stroke-dasharray="14 10"'))
    car_x = [10, 50, 66][k]
    b.append(small_car(car_x, 176, C["lightsilver"], C["red"]))
    b.append(path("M 176 176 L 186 150 L 196 176 Z", fill=C["gold"]) + r(178, 164, 16, 3,
                                                                          C["white"]))
    if k == 1:
        for i in range(3):
            b.append(path("M %d 184 l 6 6" % (car_x + 14 + i * 6), stroke=C["white"], width=2))
    b.append('<rect x="66" y="36" width="76" height="40" rx="8" fill="%s"/>' %
             (C["yellow"] if k == 1 else C["black"]))
    b.append(label(104, 64, "ABS", 20, C["black"] if k == 1 else C["grey"]))
    if k == 2:
        b.append(label(104, 222, "stops straight", 13, C["white"]))
    return b


def hm(k):
    b = [path("M 40 70 Q 40 40 80 40 L 176 48 Q 196 52 192 90 L 184 168 Q 180 186 160 186 "
              "L 60 180 Q 40 178 40 150 Z", fill=C["grey"])]
    glass = ("M 52 78 Q 54 54 84 54 L 170 60 Q 182 64 180 92 L 172 160 Q 170 172 156 172 "
             "L 66 166 Q 52 164 52 146 Z")
    b.append('<clipPath id="m"><path d="%s"/></clipPath>' % glass)
    b.append(path(glass, fill=C["steel"]))
    b.append('<g clip-path="url(#m)">')
    b.append(r(0, 130, W, 60, C["charcoal"]) + path("M 60 172 L 110 120 L 126 120 L 176 172 Z",
                                                   fill=C["grey"]))
    if k < 2:
        b.append(frost(40, 40 if k == 0 else 100, 160, 140, 4, 3.0 if k == 0 else 1.2))
    if k == 1:
        for i in range(4):
            b.append(path("M 60 %d L 180 %d" % (70 + 24 * i, 74 + 24 * i), stroke=C["darkred"],
                          width=2))
    b.append('</g>')
    b.append(r(20, 186, 90, 14, C["charcoal"]))
    b.append(label(104, 222, ["frost", "heating", "clear"][k], 14, C["white"]))
    return b


def ti(k):
    b = [r(0, 0, W, SCENE, C["slate"]), circle(180, 24, 18, C["yellow"])]
    window = "M 30 60 L 150 60 L 186 120 L 186 170 L 30 170 Z"
    b.append(path(window, fill=C["cyan"] if k == 0 else C["charcoal"], stroke=C["black"],
                  width=6))
    if k == 0:
        for i in range(3):
            b.append(path("M %d %d L %d %d" % (170 - 10 * i, 40 + 10 * i, 60 - 10 * i,
                                               200 - 10 * i), stroke=C["yellow"], width=4))
        b.append(label(104, 222, "glare and heat", 13, C["white"]))
    else:
        b.append(path("M 168 44 L 150 70", stroke=C["yellow"], width=4))
        b.append(label(104, 222, "shade and privacy", 13, C["white"]))
    return b


def ba(k):
    b = [r(0, 190, W, 42, C["charcoal"])]
    # driver: head, body, arms
    b.append(circle(150, 70, 18, C["gold"]) + path("M 140 92 L 168 92 L 174 180 L 132 180 Z",
                                                   fill=C["blue"]))
    b.append(path("M 142 110 L 96 128", stroke=C["gold"], width=8))
    # steering wheel and column
    b.append(path("M 60 196 L 86 128", stroke=C["black"], width=8))
    b.append('<ellipse cx="88" cy="122" rx="8" ry="30" fill="none" stroke="%s" '
             'stroke-width="6"/>' % C["black"])
    if k:
        rx, ry = [0, 16, 30, 40][k], [0, 22, 38, 50][k]
        b.append('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"/>' %
                 (94 + rx * 0.6, 112 - ry * 0.4, rx, ry, C["white"]))
    if k == 3:
        b.append(label(104, 222, "in 1/20 of a second", 12, C["yellow"]))
    return b


def sb(k):
    b = [r(0, 0, W, SCENE, C["slate"]), r(30, 0, 40, SCENE, C["grey"])]
    b.append(circle(130, 70, 24, C["gold"]) + path("M 100 100 L 170 100 L 178 232 L 96 232 Z",
                                                  fill=C["darkred"]))
    anchor_y = [120, 78][k]
    b.append(r(40, 60, 20, 90, C["charcoal"]) + r(36, anchor_y - 8, 28, 16, C["silver"]))
    b.append(path("M 60 %d L %d 232" % (anchor_y, 176 if k else 168), stroke=C["black"],
                  width=12))
    b.append(path("M 60 %d L %d 232" % (anchor_y, 176 if k else 168), stroke=C["steel"],
                  width=8))
    if k:
        b.append(arrow(20, 130, 20, 80, C["yellow"]))
        b.append(label(150, 24, "fits", 14, C["yellow"]))
    else:
        b.append(label(150, 24, "too low", 14, C["white"]))
    return b


def so(k):
    b = [r(0, 150, W, 82, C["charcoal"])]
    b.append('<rect x="120" y="120" width="50" height="92" rx="6" fill="%s"/>' % C["black"])
    b.append(r(126, 128, 38, 30, C["cyan"] if k else C["steel"]))
    for i in range(9):
        b.append(r(128 + (i % 3) * 12, 166 + (i // 3) * 12, 8, 8, C["grey"]))
    b.append(circle(50, 110, 20, C["gold"]) + path("M 26 140 L 76 140 L 84 232 L 18 232 Z",
                                                  fill=C["blue"]))
    b.append('<rect x="70" y="22" width="124" height="48" rx="12" fill="%s"/>' % C["white"])
    b.append(path("M 90 70 L 70 92 L 108 70 Z", fill=C["white"]))
    b.append(label(132, 52, "Call home" if k == 0 else "Dialing...", 15, C["navy"]))
    if k:
        for i in range(3):
            rad = 10 + 9 * i
            b.append(path("M %g %g A %d %d 0 0 1 %g %g" % (176, 128 - rad, rad, rad, 176 + rad,
                                                          128), stroke=C["cyan"], width=3))
    return b


DRAW = {"AC": ac, "DF": df, "KE": ke, "SA": sa, "BU": bu, "MR": mr, "RS": rs, "PL": pl,
        "WI": wi, "AB": ab, "HM": hm, "TI": ti, "BA": ba, "SB": sb, "SO": so}


def frame_svg(stem, k, n):
    b = [r(0, 0, W, H, C["slate"])] + DRAW[stem](k)
    b.append(r(0, SCENE, W, H - SCENE, C["navy"]) + r(0, SCENE, W, 1, C["gold"]))
    for i in range(n):  # step marks: the frame shown is the lit one
        cx = W / 2 + (i - (n - 1) / 2) * 22
        b.append(circle(cx, SCENE + 16, 6, C["yellow"] if i == k else C["steel"]))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">\n%s\n</svg>\n' %
            (W, H, "\n".join(b)))


def all_frames():
    return {"%s%d" % (stem, k): frame_svg(stem, k, n) for stem, n in FEATURES
            for k in range(n)}
