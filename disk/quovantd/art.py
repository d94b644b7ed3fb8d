# The pictures of the pricing program as SVG: backgrounds, buttons in their
# normal, focus and pressed looks, brand logos, list windows and the side-on
# car of every model line. Colours are palette entries only, so the clip
# maker's match to the palette keeps every flat area exact.
import math

from anim import FRAME_FEATURES, all_frames
from demo_table import body_kind
from palette import C
from layout import PICTURES, CAR, FRAME, MAIN_BUTTONS, SUMMARY_PANEL

FONT = "DejaVu Sans"
SERIF = "DejaVu Serif"


def esc(t):
    return t.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def svg(w, h, body, view=None):
    vb = view or (0, 0, w, h)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
            'viewBox="%d %d %d %d">\n%s\n</svg>\n' % (w, h, vb[0], vb[1], vb[2], vb[3], body))


def rect(x, y, w, h, fill, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (x, y, w, h, fill, extra)


def frame(x, y, w, h, col, t=1):
    """Outline of t pixels inside the rectangle."""
    return (rect(x, y, w, t, col) + rect(x, y + h - t, w, t, col) + rect(x, y, t, h, col) +
            rect(x + w - t, y, t, h, col))


def text(x, y, s, size, fill, anchor="start", weight="bold", family=FONT, extra=""):
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" fill="%s" '
            'text-anchor="%s" %s>%s</text>' % (x, y, family, weight, size, fill, anchor, extra, s))


def label_markup(label, hot):
    """The label with its hot letter underlined."""
    if hot is None or hot < 0:
        return esc(label)
    return (esc(label[:hot]) + '<tspan text-decoration="underline">' + esc(label[hot]) +
            '</tspan>' + esc(label[hot + 1:]))


# ---------------------------------------------------------------- buttons

def button(w, h, label, hot, look, size=15, icon=None):
    """One button picture: look 'normal', 'focus' or 'pressed'."""
    size = min(size, (w - 14) / (0.66 * max(1, len(label))))  # long labels fit the face
    b = [rect(0, 0, w, h, C["navy"])]
    if look == "normal":
        face, hi, lo, ink, dx = C["steel"], C["lightsilver"], C["black"], C["white"], 0
    elif look == "focus":
        face, hi, lo, ink, dx = C["blue"], C["white"], C["navy"], C["white"], 0
    else:
        face, hi, lo, ink, dx = C["slate"], C["black"], C["silver"], C["yellow"], 1
    b.append('<rect x="1" y="1" width="%d" height="%d" rx="6" fill="%s"/>' % (w - 2, h - 2, lo))
    b.append('<rect x="1" y="1" width="%d" height="%d" rx="6" fill="%s"/>' % (w - 4, h - 4, hi))
    b.append('<rect x="3" y="3" width="%d" height="%d" rx="5" fill="%s"/>' % (w - 6, h - 6, face))
    if look == "focus":
        b.append('<rect x="5" y="5" width="%d" height="%d" rx="4" fill="none" stroke="%s" '
                 'stroke-width="2"/>' % (w - 10, h - 10, C["yellow"]))
    cx, cy = w / 2 + dx, h / 2 + dx
    if icon:
        b.append(icon(cx, cy, ink))
    else:
        b.append(text(cx, cy + size * 0.36, label_markup(label, hot), size, ink, "middle"))
    return svg(w, h, "\n".join(b))


def arrow_icon(up):
    def draw(cx, cy, ink):
        s = 1 if up else -1
        return ('<path d="M %g %g L %g %g L %g %g Z" fill="%s"/>' %
                (cx, cy - 9 * s, cx - 11, cy + 7 * s, cx + 11, cy + 7 * s, ink))
    return draw


def check_icon(cx, cy, ink):
    return ('<path d="M %g %g L %g %g L %g %g" fill="none" stroke="%s" stroke-width="5" '
            'stroke-linecap="square"/>' % (cx - 10, cy, cx - 3, cy + 8, cx + 10, cy - 10, ink))


def button_set(stem, label, hot, size=15, icon=None, pressed=None):
    """Normal and highlight pictures of a button (the highlight is stem + 'r')."""
    _, _, w, h = PICTURES[stem]
    out = {stem: button(w, h, label, hot, "normal", size, icon),
           stem + "r": button(w, h, label, hot, "focus", size, icon)}
    if pressed:
        out[pressed] = button(w, h, label, hot, "pressed", size, icon)
    return out


# ------------------------------------------------------------ backgrounds

def strips(stem, w, h, body):
    """A full-screen picture cut into the four strips of a four-part wipe."""
    return {stem + s: svg(640, 120, body, (0, 120 * i, 640, 120)) for i, s in enumerate("abcd")}


def pinstripe(y, x0=0, x1=640):
    return rect(x0, y, x1 - x0, 1, C["gold"])


def main_background():
    b = [rect(0, 0, 640, 480, C["navy"])]
    b.append(rect(0, 96, 168, 330, C["slate"]))
    b.append(rect(167, 96, 1, 330, C["steel"]))
    # car showroom frame
    b.append(rect(336, 6, 296, 149, C["silver"]))
    b.append(rect(338, 8, 292, 145, C["slate"]))
    # summary panel
    x, y, w, h = SUMMARY_PANEL
    b.append(rect(x, y + 6, w, h - 6, C["steel"]))
    b.append(rect(x + 2, y + 8, w - 4, h - 10, C["slate"]))
    b.append(rect(x + 10, 326, w - 20, 1, C["silver"]))
    b.append(rect(x + 10, 328, w - 20, 1, C["silver"]))
    b.append(pinstripe(423))
    b.append(text(84, 447, "QUOVANT!", 15, C["gold"], "middle", family=SERIF))
    b.append(text(84, 465, "vehicle pricing", 11, C["silver"], "middle", weight="normal"))
    return strips("main1", 640, 480, "\n".join(b))


def logo(make):
    b = [rect(0, 0, 160, 96, C["navy"])]
    if make == "v":  # VAKO: blue oval, white wordmark
        b.append('<ellipse cx="80" cy="42" rx="70" ry="30" fill="%s"/>' % C["silver"])
        b.append('<ellipse cx="80" cy="42" rx="66" ry="26" fill="%s"/>' % C["blue"])
        b.append('<ellipse cx="80" cy="42" rx="62" ry="22" fill="none" stroke="%s" '
                 'stroke-width="1"/>' % C["white"])
        b.append(text(80, 52, "VAKO", 28, C["white"], "middle", extra='letter-spacing="3"'))
        b.append(text(80, 88, "MOTOR COMPANY", 10, C["silver"], "middle"))
    elif make == "s":  # SELVANE: gold crest, serif wordmark
        b.append('<path d="M 80 6 L 104 14 L 100 46 L 80 60 L 60 46 L 56 14 Z" fill="%s"/>'
                 % C["gold"])
        b.append('<path d="M 80 11 L 99 17 L 96 44 L 80 55 L 64 44 L 61 17 Z" fill="%s"/>'
                 % C["navy"])
        b.append('<path d="M 80 18 L 84 30 L 96 30 L 86 37 L 90 49 L 80 41 L 70 49 L 74 37 '
                 'L 64 30 L 76 30 Z" fill="%s"/>' % C["gold"])
        b.append(text(80, 84, "SELVANE", 21, C["gold"], "middle", family=SERIF,
                      extra='letter-spacing="2"'))
    else:  # CORLASK: red shield, heavy wordmark
        b.append('<path d="M 56 8 L 104 8 L 104 36 Q 104 54 80 62 Q 56 54 56 36 Z" fill="%s"/>'
                 % C["white"])
        b.append('<path d="M 60 12 L 100 12 L 100 36 Q 100 51 80 58 Q 60 51 60 36 Z" fill="%s"/>'
                 % C["red"])
        b.append(text(80, 46, "C", 30, C["white"], "middle"))
        b.append(text(80, 86, "CORLASK", 21, C["white"], "middle", extra='letter-spacing="1"'))
        b.append(rect(20, 90, 120, 2, C["red"]))
    return svg(160, 96, "\n".join(b))


def nameback():
    _, _, w, h = PICTURES["nameback"]
    return svg(w, h, rect(0, 0, w, h, C["navy"]) + rect(0, h - 3, w, 1, C["gold"]))


def panel(w, h, fill, border=C["silver"], inner=None):
    b = rect(0, 0, w, h, border) + rect(1, 1, w - 2, h - 2, fill)
    if inner:
        b += inner
    return svg(w, h, b)


def model_panel():
    x0, y0, w, h = PICTURES["MODEL1"]
    b = [rect(0, 0, w, h, C["navy"]), rect(0, 0, w, 1, C["steel"])]

    def ring(stem, pad):
        x, y, ww, hh = PICTURES[stem]
        return frame(x - x0 - pad, y - y0 - pad, ww + 2 * pad, hh + 2 * pad, C["silver"])
    b.append(ring("MODELU", 2))
    b.append(ring("MODELL", 2))
    b.append(text(160 - x0, 163 - y0, "MODEL LINE", 11, C["gold"]))
    b.append(text(438 - x0 + 14, 163 - y0, "PRICE RANGE", 11, C["gold"]))
    b.append(text(160 - x0, 312 - y0, "MODEL", 11, C["gold"]))
    b.append(text(506 - x0 + 14, 312 - y0, "PRICE", 11, C["gold"]))
    b.append(text(152 - x0, 446 - y0, "Arrows: move  Tab: next list", 11, C["silver"],
                  weight="normal"))
    b.append(text(152 - x0, 462 - y0, "Alt-O: OK   Esc: Cancel", 11, C["silver"],
                  weight="normal"))
    return svg(w, h, "\n".join(b))


def options_background():
    b = [rect(0, 0, 640, 480, C["navy"])]
    b.append(text(24, 32, "Preferred Equipment", 17, C["white"]))
    b.append(text(24, 52, "Packages", 17, C["white"]))
    b.append(frame(294, 16, 325, 42, C["silver"]))
    b.append(rect(296, 18, 321, 38, C["black"]))
    b.append(pinstripe(60))
    b.append(pinstripe(414))
    return strips("opt1", 640, 480, "\n".join(b))


def list_window(stem, heading=None):
    _, _, w, h = PICTURES[stem]
    inner = ""
    if heading:
        inner = heading
    return panel(w, h, C["black"], C["silver"], inner)


def ind_background():
    b = [rect(0, 0, 640, 480, C["navy"])]
    b.append(text(16, 28, "Individual Options", 19, C["white"]))
    b.append(text(624, 28, "check the options you want", 12, C["gold"], "end", weight="normal"))
    b.append(text(16, 444, "Enter or a click checks or clears", 12, C["silver"], weight="normal"))
    b.append(text(16, 460, "the highlighted option.", 12, C["silver"], weight="normal"))
    b.append(pinstripe(422, 0, 430))
    return strips("opt2b", 640, 480, "\n".join(b))


def helpback():
    b = [rect(0, 0, 640, 480, C["navy"])]
    b.append(rect(0, 0, 640, 72, C["slate"]))
    b.append(pinstripe(72))
    b.append(text(24, 46, "QUOVANT!", 30, C["gold"], family=SERIF))
    b.append(text(224, 44, "vehicle pricing", 17, C["silver"], weight="normal"))
    # brand column
    for i, (name, col, fam) in enumerate((("VAKO", C["blue"], FONT), ("SELVANE", C["gold"], SERIF),
                                          ("CORLASK", C["red"], FONT))):
        y = 150 + 90 * i
        b.append(rect(16, y - 34, 160, 52, C["slate"]))
        b.append(rect(16, y + 18, 160, 2, col))
        b.append(text(96, y, name, 21, C["white"], "middle", family=fam))
    # the help and print box
    b.append(rect(192, 92, 432, 328, C["steel"]))
    b.append(rect(194, 94, 428, 324, C["black"]))
    b.append(pinstripe(422))
    return svg(640, 480, "\n".join(b))


# ------------------------------------------------------------------ cars

# The outline each body kind is drawn with.
OUTLINE = {"minivan": "van", "cargo": "van", "utility2": "suv", "utility": "suv",
           "fastback": "coupe"}


PAINTS = [("red", "darkred"), ("blue", "steel"), ("lightsilver", "grey"), ("green", "charcoal"),
          ("gold", "grey"), ("white", "silver"), ("charcoal", "black"), ("steel", "slate")]

# Side profiles, front to the left: (x as a share of the length, height above
# the ground in pixels) along the top of the body; the windows; wheel centres
# as shares of the length; the door lines.
BODIES = {
    "sedan": dict(
        top=[(0.00, 20), (0.005, 34), (0.04, 41), (0.26, 46), (0.40, 50), (0.53, 72), (0.72, 73),
             (0.84, 53), (0.985, 50), (1.0, 38), (0.995, 20)],
        glass=[(0.415, 51), (0.535, 69), (0.715, 70), (0.825, 53)], pillars=[0.62],
        wheels=(0.17, 0.80), doors=[0.44, 0.62, 0.78], r=17),
    "coupe": dict(
        top=[(0.00, 20), (0.005, 33), (0.04, 40), (0.30, 44), (0.45, 48), (0.57, 67), (0.68, 68),
             (0.93, 48), (1.0, 44), (1.0, 22)],
        glass=[(0.465, 49), (0.575, 65), (0.675, 66), (0.86, 50)], pillars=[0.70],
        wheels=(0.17, 0.80), doors=[0.47, 0.70], r=17),
    "convertible": dict(
        top=[(0.00, 20), (0.005, 33), (0.04, 40), (0.33, 44), (0.44, 47), (0.96, 47), (1.0, 42),
             (1.0, 22)],
        glass=[], pillars=[], wheels=(0.17, 0.80), doors=[0.47, 0.70], r=17, open_top=True),
    "wagon": dict(
        top=[(0.00, 20), (0.005, 34), (0.04, 41), (0.26, 46), (0.40, 50), (0.52, 73), (0.955, 72),
             (0.99, 56), (1.0, 38), (0.995, 20)],
        glass=[(0.415, 51), (0.525, 70), (0.95, 69), (0.975, 53)], pillars=[0.62, 0.80],
        wheels=(0.17, 0.79), doors=[0.44, 0.62, 0.80], r=17),
    "van": dict(
        top=[(0.00, 20), (0.005, 36), (0.03, 46), (0.13, 52), (0.27, 92), (0.30, 95), (0.97, 95),
             (0.995, 90), (1.0, 22)],
        glass=[(0.155, 54), (0.28, 89), (0.95, 89), (0.975, 58)], pillars=[0.33, 0.58, 0.80],
        wheels=(0.15, 0.80), doors=[0.33, 0.58], r=17),
    "pickup": dict(
        top=[(0.00, 22), (0.005, 40), (0.03, 52), (0.30, 58), (0.38, 62), (0.46, 90), (0.58, 91),
             (0.60, 60), (0.995, 60), (1.0, 24)],
        glass=[(0.395, 63), (0.465, 86), (0.575, 87), (0.585, 63)], pillars=[],
        wheels=(0.16, 0.80), doors=[0.40, 0.595], r=19, bed=True),
    "fullvan": dict(
        top=[(0.00, 22), (0.005, 40), (0.02, 50), (0.13, 56), (0.19, 94), (0.22, 98), (0.985, 98),
             (1.0, 94), (1.0, 22)],
        glass=[(0.145, 58), (0.20, 91), (0.97, 91), (0.985, 60)], pillars=[0.27, 0.50, 0.74],
        wheels=(0.15, 0.79), doors=[0.27, 0.50, 0.74], r=18),
    "suv": dict(
        top=[(0.00, 24), (0.005, 42), (0.03, 54), (0.27, 62), (0.38, 66), (0.47, 94), (0.95, 95),
             (0.99, 90), (1.0, 26)],
        glass=[(0.395, 67), (0.475, 90), (0.945, 90), (0.975, 68)], pillars=[0.63, 0.80],
        wheels=(0.17, 0.79), doors=[0.42, 0.63, 0.80], r=20),
}


def car(body, index, desc):
    """The side-on car of one model line, in the 280 x 136 showroom picture."""
    _, _, W, H = CAR
    d = desc.lower()
    if body == "van" and "full-size" in d:
        body = "fullvan"
    spec = dict(BODIES[body])
    two_door = "2-door" in d
    if body == "suv" and two_door:
        spec["doors"], spec["pillars"] = [0.42, 0.72], [0.72]
    # each line its own proportions: size class, then a small per-line variation
    if "subcompact" in d:
        scale = 0.80
    elif "compact" in d:
        scale = 0.87
    elif "full" in d or "luxury" in d or body in ("van", "fullvan"):
        scale = 1.0
    else:
        scale = 0.93
    if body == "suv" and two_door:
        scale -= 0.05
    scale -= 0.015 * (index % 3)
    lift = [0, 3, -2, 4, -3][index % 5]  # roof height variation
    heavy = "heavy" in d
    # The car fills the showroom: nearly its whole width, its height grown
    # with it as far as the room above the floor allows.
    L = 272 * scale
    x0 = (W - L) / 2
    ground = H - 18
    tallest = max(h for _, h in spec["top"]) + 6
    grow = min(1.3 * L / 264, (ground - 10) / tallest)
    paint, shade = PAINTS[index % len(PAINTS)]
    if body == "pickup" and paint in ("lightsilver", "white"):
        paint, shade = "red", "darkred"
    pc, sc = C[paint], C[shade]
    r = (spec["r"] + (1 if scale >= 1.0 else 0) + (2 if heavy else 0)) * grow
    rise = 4 if heavy else 0

    def pt(u, h):
        extra = lift if h > 60 else lift / 2 if h > 48 else 0
        return (x0 + u * L, ground - (h + extra) * grow - rise)

    def poly(points):
        return " L ".join("%g %g" % q for q in points)

    b = []
    # showroom: back wall, a light band, the floor and the car's shadow
    b.append(rect(0, 0, W, H, C["slate"]))
    b.append(rect(0, ground - 2, W, H - ground + 2, C["charcoal"]))
    b.append(rect(0, ground - 3, W, 1, C["steel"]))
    b.append('<ellipse cx="%g" cy="%g" rx="%g" ry="5" fill="%s"/>' %
             (x0 + L / 2, ground + 2, L / 2 + 6, C["black"]))
    top = [pt(u, h) for u, h in spec["top"]]
    rocker = ground - r * 0.55 - rise
    path = "M %g %g L %s L %g %g Z" % (x0 + L * 0.995, rocker, poly(reversed(top)),
                                       x0 + 0.006 * L, rocker)
    b.append('<clipPath id="body"><path d="%s"/></clipPath>' % path)
    b.append('<path d="%s" fill="%s"/>' % (path, pc))
    belt = spec["top"][3][1] * grow
    shoulder = ground - rise - (belt - 6)
    b.append('<g clip-path="url(#body)">')
    # lower body shade, shoulder highlight, side moulding
    b.append(rect(x0 - 2, ground - rise - r * 1.35, L + 4, r * 1.35 + rise, sc))
    b.append(rect(x0 - 2, shoulder, L + 4, 2, C["white"] if paint != "white" else C["silver"]))
    trim = C["lightsilver"] if "luxury" in d else C["black"]
    b.append(rect(x0 - 2, ground - rise - r * 1.35 - 2, L + 4, 2, trim))
    if index % 4 == 1:  # accent stripe on some lines
        b.append(rect(x0 - 2, shoulder + 8, L + 4, 3,
                      C["gold"] if paint != "gold" else C["navy"]))
    for u in spec["doors"]:
        b.append(rect(x0 + u * L, ground - rise - belt + 2, 1, belt - r * 0.6, C["black"]))
    for u in spec["doors"][:-1]:
        b.append(rect(x0 + u * L + 8, shoulder + 5, 8, 2, C["silver"]))
    b.append('</g>')
    # windows with their black trim; a cargo van has panels behind the doors
    if spec["glass"]:
        g = [pt(u, h) for u, h in spec["glass"]]
        b.append('<clipPath id="glass"><path d="M %s Z"/></clipPath>' % poly(g))
        b.append('<path d="M %s Z" fill="%s" stroke="%s" stroke-width="1.5" '
                 'stroke-linejoin="round"/>' % (poly(g), C["navy"], C["black"]))
        b.append('<path d="M %g %g L %g %g L %g %g Z" fill="%s" clip-path="url(#glass)"/>' %
                 (g[0][0] + 8, g[0][1], g[1][0] + 6, g[1][1], g[1][0] + 16, g[1][1],
                  C["steel"]))
        top_y = min(y for _, y in g)
        for u in spec["pillars"]:
            b.append(rect(x0 + u * L - 2, top_y - 1, 5, 80, pc, 'clip-path="url(#glass)"'))
        if "cargo" in d:
            cut = x0 + spec["pillars"][0] * L
            b.append(rect(cut - 2, top_y - 1, W, 80, pc, 'clip-path="url(#glass)"'))
    if spec.get("open_top"):
        ws = [pt(0.44, 47), pt(0.50, 64), pt(0.51, 64), pt(0.46, 47)]
        b.append('<path d="M %s Z" fill="%s"/>' % (poly(ws), C["lightsilver"]))
        hx, hy = pt(0.60, 47)
        b.append('<rect x="%g" y="%g" width="9" height="12" rx="3" fill="%s"/>' %
                 (hx, hy - 11, C["charcoal"]))
        tx, ty = pt(0.80, 47)
        b.append('<rect x="%g" y="%g" width="%g" height="7" rx="3" fill="%s"/>' %
                 (tx, ty - 6, 0.14 * L, C["black"]))
    if spec.get("bed"):
        bx, by = pt(0.61, 60)
        b.append(rect(bx, by, 0.38 * L, 3, sc))
    if body == "wagon" or (body == "suv" and not two_door):  # roof rack
        rx0, ry0 = pt(spec["glass"][1][0] + 0.04, spec["top"][6][1])
        rx1, _ = pt(spec["glass"][2][0] - 0.02, 0)
        b.append(rect(rx0, ry0 - 4, rx1 - rx0, 2, C["silver"]))
        for xx in (rx0 + 4, rx1 - 6):
            b.append(rect(xx, ry0 - 4, 2, 4, C["silver"]))
    if body == "coupe" and ("sport" in d or "fastback" in d):  # rear spoiler
        sx, sy = pt(0.93, spec["top"][-3][1])
        b.append(rect(sx, sy - 5, 0.07 * L, 3, C["black"]))
        b.append(rect(sx + 4, sy - 3, 2, 4, C["black"]))
    # lights, bumpers, mirror
    fx, fy = pt(0.0, spec["top"][1][1])
    b.append(rect(fx, fy + 1, 7, 5, C["yellow"]))
    b.append(rect(fx - 1, fy + 2, 2, 3, C["white"]))
    rx_, ry_ = pt(1.0, spec["top"][-2][1])
    b.append(rect(rx_ - 5, ry_ + 2, 5, 7, C["red"] if paint != "red" else C["darkred"]))
    for bx in (x0 - 3, x0 + L * 0.92):
        b.append('<rect x="%g" y="%g" width="%g" height="6" rx="2" fill="%s"/>' %
                 (bx, ground - rise - r * 0.9, 0.09 * L, C["lightsilver"]))
    if spec["glass"]:
        mx, my = pt(spec["glass"][0][0] + 0.01, spec["glass"][0][1] + 2)
        b.append('<rect x="%g" y="%g" width="7" height="5" rx="1" fill="%s"/>' % (mx, my - 5, sc))
    # wheels: tyre, rim, hub; a heavy-duty truck shows its twin rear tyres
    for k, u in enumerate(spec["wheels"]):
        cx, cy = x0 + u * L, ground - r
        if heavy and k == 1:
            b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx + 5, cy, r, C["black"]))
        b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r + 3, C["black"]))
        b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, C["charcoal"]))
        b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r * 0.62, C["silver"]))
        b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r * 0.45, C["grey"]))
        b.append('<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r * 0.18,
                                                                 C["lightsilver"]))
        if "luxury" in d or "sport" in d:  # spoked alloys
            for a in range(5):
                ang = a * 2 * math.pi / 5
                b.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="2"/>' %
                         (cx, cy, cx + math.cos(ang) * r * 0.58, cy + math.sin(ang) * r * 0.58,
                          C["lightsilver"]))
    # the arches over the tyres
    b.append("".join('<circle cx="%g" cy="%g" r="%g" fill="none" stroke="%s" stroke-width="3" '
                     'clip-path="url(#body)"/>' % (x0 + u * L, ground - r, r + 4, C["black"])
                     for u in spec["wheels"]))
    # Drawn front to the left; shown facing right, as the picture program's
    # cars do: the showroom is the same both ways.
    return svg(W, H, '<g transform="translate(%d 0) scale(-1 1)">%s</g>' % (W, "\n".join(b)))


# ------------------------------------------------- pages and calculator

def title_band(title, sub=None):
    b = [rect(0, 0, 640, 48, C["slate"]), pinstripe(48)]
    b.append(text(24, 33, esc(title), 21, C["white"]))
    if sub:
        b.append(text(616, 32, esc(sub), 12, C["silver"], "end", weight="normal"))
    return b


def profile_panel():
    _, _, w, h = PICTURES["PROFILE1"]
    b = [rect(0, 0, w, h, C["navy"]), rect(0, 0, w, 1, C["steel"])]
    b.append(frame(110, 30, 520, 236, C["silver"]))
    b.append(rect(111, 31, 518, 234, C["black"]))
    b.append(text(118, 22, "VEHICLE PROFILE", 13, C["gold"]))
    # beside the page, the page's name set along the side
    b.append(rect(24, 30, 64, 236, C["slate"]))
    b.append(rect(86, 30, 2, 236, C["gold"]))
    b.append(text(0, 0, "AT A GLANCE", 22, C["silver"], "middle",
                  extra='transform="translate(64 148) rotate(-90)" letter-spacing="3"'))
    b.append(text(16, 296, "Profile of the model line shown above.", 12, C["silver"],
                  weight="normal"))
    return svg(w, h, "\n".join(b))


def subback():
    b = [rect(0, 0, 640, 480, C["navy"])] + title_band("", "Alt-U / Alt-D turn the pages")
    b.append(pinstripe(422))
    return strips("subback", 640, 480, "\n".join(b))


def feats3():
    b = [rect(0, 0, 640, 480, C["navy"])]
    b.append(rect(0, 0, 640, 30, C["slate"]))
    b.append(rect(0, 30, 640, 1, C["gold"]))
    b.append(text(24, 22, "Feature Highlights", 17, C["white"]))
    b.append(text(616, 21, "choose a feature, then Demo", 12, C["silver"], "end",
                  weight="normal"))
    x, y, w, h = FRAME
    b.append(frame(x - 3, y - 3, w + 6, h + 6, C["silver"]))
    b.append(frame(15, 306, 613, 115, C["silver"]))
    b.append(rect(16, 307, 611, 113, C["black"]))
    b.append(text(24, 444, "Up/Down: choose", 12, C["silver"], weight="normal"))
    b.append(text(24, 460, "Enter or Alt-D: play the demo", 12, C["silver"], weight="normal"))
    return strips("feats3", 640, 480, "\n".join(b))


def lease_background():
    b = [rect(0, 0, 640, 480, C["navy"])] + title_band("Lease or Buy", "type a value, Tab for the next")

    def box(x, y, w, h, title):
        b.append(frame(x, y, w, h, C["steel"]))
        b.append(rect(x + 1, y + 1, w - 2, h - 2, C["slate"]))
        b.append(rect(x + 1, y + 1, w - 2, 16, C["steel"]))
        b.append(text(x + 8, y + 13, title, 11, C["white"]))
    box(16, 52, 608, 150, "PURCHASE PRICE")
    box(16, 244, 296, 168, "LEASE")
    box(328, 244, 296, 168, "FINANCE")
    # The sum rule over the amounts' column, clear of the note on its left.
    b.append(rect(408, 172, 202, 1, C["silver"]))
    return strips("lease1", 640, 480, "\n".join(b))


def lease_overview():
    b = [rect(0, 0, 640, 480, C["navy"])] + title_band("Leasing or Buying?")
    cols = [("LEASING", C["blue"], ["Lower monthly payments", "Little or no down payment",
                                   "A new car every few years", "Return the car at the end",
                                   "A yearly mileage allowance"]),
            ("BUYING", C["gold"], ["The car is yours to keep", "No mileage limits",
                                  "Build equity with each payment", "Higher monthly payments",
                                  "Sell or trade it when you like"])]
    for i, (head, col, lines) in enumerate(cols):
        x = 24 + 304 * i
        b.append(rect(x, 70, 288, 300, C["slate"]))
        b.append(rect(x, 70, 288, 34, col))
        b.append(text(x + 144, 94, head, 19, C["white"] if i == 0 else C["navy"], "middle"))
        for k, line in enumerate(lines):
            y = 140 + 44 * k
            b.append('<circle cx="%d" cy="%d" r="5" fill="%s"/>' % (x + 22, y - 5, col))
            b.append(text(x + 38, y, esc(line), 14, C["white"], weight="normal"))
    b.append(text(24, 402, "Compare shows leasing and buying side by side.", 13,
                  C["silver"], weight="normal"))
    b.append(pinstripe(418))
    return strips("lease3b", 640, 480, "\n".join(b))


def lease_compare():
    b = [rect(0, 0, 640, 480, C["navy"])] + title_band("Lease and Buy Compared")
    rows = [("Monthly payment", "lower", "higher"),
            ("Money down", "little or none", "usually more"),
            ("End of the term", "return it, or buy it", "it is yours"),
            ("Miles you drive", "allowance per year", "no limit"),
            ("Wear and tear", "charged at return", "lowers trade-in"),
            ("Ending early", "early-end charges", "sell any time")]
    b.append(rect(24, 64, 592, 34, C["steel"]))
    b.append(text(318, 87, "LEASE", 15, C["white"], "middle"))
    b.append(text(514, 87, "BUY", 15, C["white"], "middle"))
    for k, (what, lease, buy) in enumerate(rows):
        y = 100 + 52 * k
        b.append(rect(24, y, 592, 50, C["slate"] if k % 2 == 0 else C["navy"]))
        b.append(text(36, y + 31, esc(what), 14, C["yellow"]))
        b.append(text(318, y + 31, esc(lease), 14, C["white"], "middle", weight="normal"))
        b.append(text(514, y + 31, esc(buy), 14, C["white"], "middle", weight="normal"))
    b.append(rect(224, 64, 1, 348, C["steel"]))
    b.append(rect(416, 64, 1, 348, C["steel"]))
    b.append(pinstripe(418))
    return strips("lease4", 640, 480, "\n".join(b))


def addcharg():
    _, _, w, h = PICTURES["ADDCHARG"]
    b = [rect(0, 0, w, h, C["black"]), rect(1, 1, w - 2, h - 2, C["silver"]),
         rect(3, 3, w - 6, h - 6, C["slate"]), rect(3, 3, w - 6, 26, C["steel"])]
    b.append(text(w / 2, 22, "Additional Charges", 15, C["white"], "middle"))
    b.append(rect(16, 196, w - 32, 1, C["silver"]))
    return svg(w, h, "\n".join(b))


# ----------------------------------------------------------- everything

def all_pictures(lines):
    """stem -> SVG text of every picture; lines: (clip stem, body text, name) per model line."""
    p = {}
    p.update(main_background())
    for m in "vcs":
        p["logo" + m] = logo(m)
    p["nameback"] = nameback()
    for stem, label, hot in MAIN_BUTTONS:
        n = stem[2:]
        _, _, w, h = PICTURES[stem]
        p["bb" + n] = button(w, h, label, hot, "normal")
        p["br" + n] = button(w, h, label, hot, "focus")
        p["bh" + n] = button(w, h, label, hot, "pressed")
    for stem, label, hot in (("help", "Help", 0), ("print", "Print", 3),
                             ("mmenu", "Main Menu", -1)):
        _, _, w, h = PICTURES[stem]
        p[stem] = button(w, h, label, hot, "normal")
        p[stem + "r"] = button(w, h, label, hot, "focus")
    p["MODEL1"] = model_panel()
    p["MODELU"] = list_window("MODELU")
    p["MODELL"] = list_window("MODELL")
    p.update(button_set("ok", "OK", 0))
    p.update(button_set("cancel", "Cancel", 0))
    for stem in ("up1", "up2", "up3"):
        p.update(button_set(stem, "", None, icon=arrow_icon(True)))
    for stem in ("dn1", "dn2", "dn3"):
        p.update(button_set(stem, "", None, icon=arrow_icon(False)))
    p.update(options_background())
    p["WIN1"] = list_window("WIN1")
    p["win2"] = panel(PICTURES["win2"][2], PICTURES["win2"][3], C["slate"])
    p.update(button_set("pageup1", "Page Up", 5))
    p.update(button_set("pagedn1", "Page Down", 5))
    p.update(button_set("indiv", "Individual Options", 0, size=14))
    p.update(button_set("cancel1", "Cancel", 0))
    p.update(ind_background())
    p["INDWIN1"] = list_window("INDWIN1")
    p["indwin2"] = panel(PICTURES["indwin2"][2], PICTURES["indwin2"][3], C["slate"])
    p.update(button_set("check", "", None, icon=check_icon))
    p.update(button_set("ok3", "OK", 0))
    p.update(button_set("cancel2", "Cancel", 0))
    p["helpback"] = helpback()
    # profile, specifications, features, animations
    p["PROFILE1"] = profile_panel()
    p["PROFILE0"] = svg(168, 56, rect(0, 0, 168, 56, C["navy"]))
    p.update(button_set("ok1", "OK", 0))
    p.update(subback())
    p["SPECS1"] = list_window("SPECS1")
    p.update(button_set("pageup", "Page Up", 5))
    p.update(button_set("pagedn", "Page Down", 5))
    p.update(button_set("highlit", "Highlights", 0))
    p.update(button_set("ok2", "OK", 0))
    p.update(feats3())
    p["ANIMF"] = list_window("ANIMF")
    p.update(button_set("demo", "Demo", 0))
    p.update(button_set("ok4", "OK", 0))
    # lease/buy, overview, compare, additional charges
    p.update(lease_background())
    p.update(lease_overview())
    p.update(lease_compare())
    p.update(button_set("overvie", "Lease or Buy?", 0))
    p.update(button_set("detail", "Details", 0))
    p.update(button_set("cancel3", "Cancel", 0))
    p.update(button_set("ok5", "OK", 0))
    p.update(button_set("compare", "Compare", 0))
    p.update(button_set("cancel4", "Cancel", 0))
    p["ADDCHARG"] = addcharg()
    p.update(all_frames())
    for i, (clip, desc, name) in enumerate(lines):
        kind = body_kind(desc, name)
        p[clip + "16"] = car(OUTLINE.get(kind, kind), i, desc)
    return p


def position(stem):
    """Where the clip header places a picture."""
    if stem in PICTURES:
        return PICTURES[stem][:2]
    if len(stem) == 3 and stem[:2] in FRAME_FEATURES and stem[2].isdigit():
        return FRAME[:2]
    return CAR[:2]
