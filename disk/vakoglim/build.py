#!/usr/bin/env python3
"""Builds the picture program's picture library vakoglim.glb from text: one
256-colour palette, SVG pictures rendered by rsvg-convert and made into clips
by ecl13_make, packed by glib_tool together with the questionnaire's wheel
picture.

The car bodies of the body pictures are drawn in a key ramp of 70 colours
that the matching palette puts at entries 176..245 (shadow to highlight), so
each paint colour's 70 entries repaint the car; the clips store a silver ramp
there instead.

    build.py ECL13_MAKE GLIB_TOOL RSVG_CONVERT DB_DIR WORK_DIR WHEELBX_ECP OUT_GLB
"""
import os
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import cars  # noqa: E402
from demo_table import body_kind, read_rows  # noqa: E402

ECL13, GLIB, RSVG, DB, WORK, WHEELBX, GLB = sys.argv[1:8]

# ---- palette -------------------------------------------------------------

RAMP_FIRST, RAMP_N = 176, 70
# The colour cube at 32..151; 152..171 are the faces of the colour screen's
# 20 swatches, which each body picture's palette sets to the paints of its
# page (entry CHIP_SHADE of each paint's ramp, the body's mid tone); 172..175
# are spare. No other picture may use those entries: the palette the
# pictures are matched to holds black there, which the black at 0 precedes.
CUBE_R = [0, 16, 32, 48, 63]
CUBE_G = [0, 12, 25, 38, 51, 63]
CUBE_B = [0, 21, 42, 63]
CHIP_FIRST, CHIP_N, CHIP_SHADE = 152, 20, 52

# 248 is the panels' dark blue, under white and 249 text; 249 the light blue
# of lines, titles and highlight bars, under 248 text.
FIXED = {
    0: (0, 0, 0), 1: (63, 58, 16), 20: (5, 7, 16), 21: (40, 44, 52),
    246: (10, 12, 20), 247: (54, 57, 62), 248: (8, 12, 24), 249: (30, 44, 63),
    250: (6, 18, 46), 251: (38, 5, 12), 252: (6, 28, 16), 253: (48, 50, 54),
    254: (12, 20, 30), 255: (63, 63, 63),
}
for i in range(10):  # bevel shades 22 (dark) .. 31 (light)
    v = 20 + i * 4
    FIXED[22 + i] = (v, v, v + 2)
for i in range(2, 20):  # showroom blues and greys
    FIXED[i] = (i, i + 2, 8 + i * 2)


def key(k):
    """The key colour of paint entry k (0 shadow .. 69 highlight)."""
    return (min(k, 63), 7, k // 2 + 5)


def silver(k):
    v = 8 + k * 52 // 69
    return (v, v, min(63, v + 3))


def palette(ramp, chips=()):
    """The 256 entries with the paint ramp `ramp` and the swatch faces
    `chips` (the rest of them the panel colour)."""
    pal = []
    cube = [(r, g, b) for r in CUBE_R for g in CUBE_G for b in CUBE_B]
    for i in range(256):
        if RAMP_FIRST <= i < RAMP_FIRST + RAMP_N:
            pal.append(ramp(i - RAMP_FIRST))
        elif i in FIXED:
            pal.append(FIXED[i])
        elif 32 <= i < 32 + len(cube):
            pal.append(cube[i - 32])
        elif CHIP_FIRST <= i < CHIP_FIRST + len(chips):
            pal.append(chips[i - CHIP_FIRST])
        elif i < RAMP_FIRST:
            pal.append(FIXED[248])
        else:
            pal.append((i % 64, 0, 0))
    return pal


MATCH = [(0, 0, 0) if CHIP_FIRST <= i < RAMP_FIRST else c for i, c in enumerate(palette(key))]
STORED = palette(silver)
# The swatch panel's own match palette: a key colour for each swatch face.
CHIP_KEYS = [(61, 1 + 2 * k, 59) for k in range(CHIP_N)]
TINT_MATCH = MATCH[:CHIP_FIRST] + CHIP_KEYS + MATCH[CHIP_FIRST + CHIP_N:]


def hexc(c):
    return '#%02x%02x%02x' % tuple(v * 255 // 63 for v in c)


def entry(i):
    return hexc(MATCH[i])


def cube(r, g, b):
    """The colour of the cube entry nearest to (r, g, b) in 0..63."""
    def near(vals, v):
        return min(vals, key=lambda x: abs(x - v))
    return hexc((near(CUBE_R, r), near(CUBE_G, g), near(CUBE_B, b)))


def paint(k):
    return hexc(key(k))


# ---- pictures --------------------------------------------------------------

ITEMS = []


def picture(name, w, h, x, y, body, stored=None, match='match.txt'):
    svg = os.path.join(WORK, name + '.svg')
    png = os.path.join(WORK, name + '.png')
    with open(svg, 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">%s</svg>\n'
                % (w, h, body))
    subprocess.run([RSVG, svg, '-o', png], check=True)
    out = os.path.join(WORK, 'clips', name)
    subprocess.run([ECL13, '-p', os.path.join(WORK, match), '-s',
                    stored or os.path.join(WORK, 'stored.txt'), '-x', str(x), '-y', str(y), png, out],
                   check=True)
    ITEMS.append(out)


def rect(x, y, w, h, fill, extra=''):
    return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s" %s/>' % (x, y, w, h, fill, extra)


def text(x, y, s, size, fill, anchor='middle', weight='bold', family='DejaVu Sans'):
    s = s.replace('&', '&amp;')
    return ('<text x="%g" y="%g" font-family="%s" font-size="%g" font-weight="%s" fill="%s" '
            'text-anchor="%s">%s</text>' % (x, y, family, size, weight, fill, anchor, s))


def vgrad(gid, stops):
    s = ''.join('<stop offset="%g" stop-color="%s"/>' % (o, c) for o, c in stops)
    return '<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">%s</linearGradient>' % (gid, s)


def showroom(w, h, floor_y):
    """Dark showroom wall with light strips and a floor."""
    g = vgrad('wall', [(0, entry(3)), (1, entry(12))]) + vgrad('floor', [(0, entry(17)), (1, entry(5))])
    s = '<defs>%s</defs>' % g
    s += rect(0, 0, w, floor_y, 'url(#wall)')
    s += rect(0, floor_y, w, h - floor_y, 'url(#floor)')
    for x in range(20, w, 60):
        s += rect(x, 0, 20, 4, entry(247))
    return s


def read_lines():
    return read_rows(os.path.join(DB, 'MODELLIN.txt'))


BRAND = {'VAKO': (250, 'Vako'), 'SELVANE': (251, 'Selvane'), 'CORLASK': (252, 'Corlask')}


def line_paints():
    """Per model-line code its COLORM paints, each 70 (r, g, b) entries."""
    paints = {}
    for row in read_rows(os.path.join(DB, 'COLORM.txt')):
        ramp = [tuple(int(row['%s%02d' % (ch, i)]) for ch in 'RGB') for i in range(70)]
        paints.setdefault(row['MLL_CODE'], []).append(ramp)
    return paints


def car_colours():
    return {'tyre': entry(246), 'rim': entry(29), 'hub': entry(24), 'trim': entry(22),
            'chrome': entry(253), 'lamp': cube(63, 63, 42), 'tail': cube(51, 0, 0),
            'shadow': entry(2)}


def write_palette(path, pal):
    with open(path, 'w') as f:
        f.write(''.join('%d %d %d\n' % c for c in pal))


def line_pictures(line, ramp, paints):
    """The top picture (main menu) and the body pictures (colour screen) of a
    model line: the same car in the key ramp; the clips store one of the line's
    paints there, which the colour screen replaces by each COLORM row. The
    body picture's palette paints the swatches of the first page with the
    line's first 20 paints, the second page's picture with the rest."""
    stem = line['CARCLIP'].strip()
    name = line['MODLINENAM'].strip()
    make = line['MAKE'].strip()
    body_text = line.get('BODY', '')
    kind = body_kind(body_text, name)
    colour, brand = BRAND.get(make, (250, make.title()))
    ramp_of = (lambda k: ramp[k]) if ramp else silver
    stored = os.path.join(WORK, 'stored_%s.txt' % stem)
    write_palette(stored, palette(ramp_of))
    pages = []
    for page in range(2):
        pages.append(os.path.join(WORK, 'stored_%s_%d.txt' % (stem, page)))
        chips = [p[CHIP_SHADE] for p in paints[page * CHIP_N:(page + 1) * CHIP_N]]
        write_palette(pages[-1], palette(ramp_of, chips))
    glass = (entry(254), entry(21))
    x0 = (320 - cars.car_extent(kind, body_text)) / 2
    # Top picture: showroom, name plate, and the car standing on the floor at row 130.
    top = showroom(320, 144, 112)
    top += rect(0, 8, 320, 24, entry(colour), 'opacity="0.9"')
    top += text(160, 26, brand + ' ' + name, 16, entry(255))
    top += '<g shape-rendering="crispEdges">%s</g>' % cars.car(kind, body_text, x0, 130, paint, glass,
                                                                car_colours(), 't')
    picture('t%s.ecl' % stem, 320, 144, 0, 0, top, stored)
    # Body pictures: the same car over the same showroom, rows 36..135.
    body = '<defs>%s%s</defs>' % (vgrad('wall', [(0, entry(3)), (1, entry(12))]),
                                  vgrad('floor', [(0, entry(17)), (1, entry(5))]))
    body += rect(0, 0, 320, 76, 'url(#wall)') + rect(0, 76, 320, 24, 'url(#floor)')
    body += '<g shape-rendering="crispEdges">%s</g>' % cars.car(kind, body_text, x0, 94, paint, glass,
                                                                 car_colours(), 'b')
    picture('b%s.ecl' % stem, 320, 100, 0, 36, body, pages[0])
    picture('b%ss.ecl' % stem, 320, 100, 0, 36, body, pages[1])


def swatch(x, y, number):
    """Paint swatch `number`'s bevelled face, 25 x 21, drawn pixel for pixel as
    the colour screen redraws it when the selection moves on: colour 26 on the
    top and left edge, black on the right and bottom, 248 at the two other
    corners, an inner ring shading from 31 to 22, the face in the swatch's own
    entry, which the body picture's palette sets to the paint."""
    x2, y2 = x + 24, y + 20
    px = []
    px.append(rect(x + 3, y + 3, 19, 15, hexc(CHIP_KEYS[number])))
    px.append(rect(x, y, 25, 1, entry(26)) + rect(x, y, 1, 21, entry(26)))
    px.append(rect(x2, y, 1, 21, entry(0)) + rect(x, y2, 25, 1, entry(0)))
    px.append(rect(x2, y, 1, 1, entry(248)) + rect(x, y2, 1, 1, entry(248)))
    for i in range(23):
        shade = entry(31 - i * 9 // 22)
        px.append(rect(x + 1 + i, y + 1, 1, 1, shade) + rect(x + 1, y + 1 + min(i, 18), 1, 1, shade))
        px.append(rect(x + 1 + i, y2 - 1, 1, 1, shade) + rect(x2 - 1, y + 1 + min(i, 18), 1, 1, shade))
    return '<g shape-rendering="crispEdges">%s</g>' % ''.join(px)


def showroom_hall():
    """The maker's showroom: ceiling lights, a glass front onto the evening
    sky, the maker's name on the wall, a polished floor and a turntable."""
    d = vgrad('sky', [(0, entry(2)), (0.7, entry(14)), (1, cube(38, 25, 42))])
    d += vgrad('wall', [(0, entry(4)), (1, entry(10))])
    d += vgrad('floor', [(0, entry(15)), (0.4, entry(8)), (1, entry(3))])
    d += vgrad('cone', [(0, cube(63, 63, 42)), (1, entry(10))])
    s = '<defs>%s</defs>' % d
    s += rect(0, 0, 320, 132, 'url(#wall)')
    # Glass front: three tall panes with mullions.
    for x in (18, 118, 218):
        s += rect(x, 44, 84, 82, 'url(#sky)')
        s += rect(x + 41, 44, 2, 82, entry(22))
        s += rect(x, 84, 84, 2, entry(22))
        s += rect(x - 2, 42, 88, 2, entry(24)) + rect(x - 2, 126, 88, 2, entry(24))
    # Ceiling with spotlights and their light on the wall.
    s += rect(0, 0, 320, 14, entry(2))
    for x in range(40, 320, 80):
        s += '<polygon points="%d,14 %d,14 %d,132 %d,132" fill="url(#cone)" opacity="0.25"/>' % (
            x - 4, x + 4, x + 26, x - 26)
        s += '<ellipse cx="%d" cy="13" rx="7" ry="2.5" fill="%s"/>' % (x, cube(63, 63, 51))
    s += text(160, 34, 'VAKO  MOTOR  COMPANY', 13, entry(247))
    # Floor: tiles in perspective towards the hall's far wall.
    s += rect(0, 132, 320, 68, 'url(#floor)')
    for i in range(-6, 7):
        s += '<line x1="%g" y1="132" x2="%g" y2="200" stroke="%s" stroke-width="1"/>' % (
            160 + i * 30, 160 + i * 90, entry(9))
    for y in (140, 151, 166, 186):
        s += rect(0, y, 320, 1, entry(9))
    # The turntable.
    s += '<ellipse cx="160" cy="166" rx="120" ry="16" fill="%s"/>' % entry(5)
    s += '<ellipse cx="160" cy="164" rx="118" ry="14" fill="%s"/>' % entry(12)
    s += '<ellipse cx="160" cy="164" rx="118" ry="14" fill="none" stroke="%s"/>' % entry(247)
    s += text(160, 192, 'Vako  \u00b7  Selvane  \u00b7  Corlask', 9, entry(247), weight='normal')
    return s


LOGO_X, LOGO_Y = 60, 60


def logo(colour, word, emblem):
    """A brand's badge, 200 x 80: an emblem and the name on an enamel plate
    in a bright metal frame, over the part of the showroom hall it covers,
    so that its rounded corners stand on the hall."""
    d = vgrad('metal', [(0, entry(31)), (0.5, entry(24)), (1, entry(29))])
    d += vgrad('enamel', [(0, hexc(tuple(min(63, v + 12) for v in MATCH[colour]))), (1, entry(colour))])
    s = '<defs>%s</defs>' % d
    s += '<g transform="translate(%d,%d)">%s</g>' % (-LOGO_X, -LOGO_Y, showroom_hall())
    s += rect(1, 1, 198, 78, 'url(#metal)', 'rx="6"')
    s += rect(5, 5, 190, 70, 'url(#enamel)', 'rx="4"')
    ink = entry(255)
    if emblem == 'chevron':
        s += '<polygon points="14,20 28,20 38,48 48,20 62,20 44,62 32,62" fill="url(#metal)"/>'
        s += '<polygon points="19,24 26,24 38,55 50,24 57,24 42,58 34,58" fill="%s"/>' % entry(colour)
        s += text(128, 50, word, 24, ink)
    elif emblem == 'shield':
        s += '<path d="M14,18 L60,18 L60,40 Q60,58 37,66 Q14,58 14,40 Z" fill="url(#metal)"/>'
        s += '<path d="M18,22 L56,22 L56,40 Q56,55 37,62 Q18,55 18,40 Z" fill="%s"/>' % entry(colour)
        s += text(37, 50, 'C', 22, ink)
        s += text(128, 49, word, 20, ink)
    else:
        s += '<ellipse cx="37" cy="40" rx="25" ry="20" fill="url(#metal)"/>'
        s += '<ellipse cx="37" cy="40" rx="21" ry="16" fill="%s"/>' % entry(colour)
        s += text(37, 49, 'S', 24, ink, weight='normal', family='DejaVu Serif')
        s += text(130, 49, word, 21, ink, weight='normal', family='DejaVu Serif')
    return s


def screens():
    # Brand intro and drive set-up background: the showroom hall.
    picture('vakobg.ecp', 320, 200, 0, 0, showroom_hall())
    for name, colour, word, emblem in (('vakofin1.ecl', 250, 'VAKO', 'chevron'),
                                       ('corlfin1.ecl', 252, 'CORLASK', 'shield'),
                                       ('selvfin1.ecl', 251, 'SELVANE', 'oval')):
        picture(name, 200, 80, LOGO_X, LOGO_Y, logo(colour, word, emblem))
    # Vehicle list and profile background.
    grey = '<defs>%s</defs>' % vgrad('g', [(0, entry(12)), (1, entry(4))])
    grey += rect(0, 0, 320, 194, 'url(#g)')
    grey += text(160, 18, 'Vako  \u00b7  Selvane  \u00b7  Corlask', 13, entry(247))
    picture('basegry.ecl', 320, 194, 0, 0, grey)
    # Main menu: the plinth line under the car and the button panel.
    picture('show.ecl', 320, 6, 0, 144, rect(0, 0, 320, 2, entry(253)) + rect(0, 2, 320, 4, entry(22)))
    # The panel shows each button in its normal look, drawn as its normal
    # clip is, so a button the highlight has left looks like the others.
    looks = {'baseno': (22, 31, 0, None), 'basehi': (249, 248, 0, 247), 'baseprs': (1, 0, 1, 0)}

    def button(label, look):
        face, ink, dy, ring = looks[look]
        b = rect(0, 0, 58, 28, entry(248)) + rect(0, 0, 58, 28, entry(face), 'rx="4"')
        if ring is not None:
            b += rect(1, 1, 56, 26, 'none', 'rx="3" stroke="%s"' % entry(ring))
        return b + text(29, 19 + dy, label, 10, entry(ink))

    bottom = '<defs>%s</defs>' % vgrad('p', [(0, entry(248)), (1, entry(246))])
    bottom += rect(0, 0, 320, 44, 'url(#p)')
    labels = ['Vehicles', 'Colors', 'Profile', 'Drive', 'Exit']
    for i, label in enumerate(labels):
        bottom += '<g transform="translate(%d,8)">%s</g>' % (6 + 62 * i, button(label, 'baseno'))
    picture('bottom.ecl', 320, 44, 0, 150, bottom)
    for i, label in enumerate(labels):
        n = 6 if i == 4 else i + 1
        for look in looks:
            picture('%s%d.ecl' % (look, n), 58, 28, 6 + 62 * i, 158, button(label, look))
    # Colour screen: frame under the car, swatch panel with its two buttons,
    # and the plate behind the colour's name.
    tint = rect(0, 0, 320, 50, entry(248))
    for s in range(20):
        x, y = 9 + 25 * (s % 10), 149 + 21 * (s // 10) - 144
        tint += swatch(x, y, s)
    for label, y in (('More', 4), ('Return', 29)):
        tint += rect(263, y, 51, 18, entry(22))
        tint += text(288, y + 13, label, 9, entry(255))
    picture('tintora.ecl', 320, 50, 0, 144, tint, match='tint_match.txt')
    # The frame holds the swatch panel too: a page change shows it again, which
    # leaves only the new page's selection framed.
    frame = rect(0, 0, 320, 3, entry(253)) + rect(0, 3, 320, 5, entry(246))
    picture('glimor-b.ecl', 320, 58, 0, 136, frame + '<g transform="translate(0,8)">%s</g>' % tint,
            match='tint_match.txt')
    plate = rect(0, 0, 320, 24, entry(248)) + rect(0, 23, 320, 1, entry(249))
    picture('COLORBCK.ECL', 320, 24, 0, 8, plate)





def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(os.path.join(WORK, 'clips'))
    for fname, pal in (('match.txt', MATCH), ('tint_match.txt', TINT_MATCH), ('stored.txt', STORED)):
        write_palette(os.path.join(WORK, fname), pal)
    screens()
    stems = set()
    paints = line_paints()
    for n, line in enumerate(read_lines()):
        if line['CARCLIP'].strip() not in stems:
            stems.add(line['CARCLIP'].strip())
            # The showroom car of each line in one of its own paints, varied
            # from line to line.
            own = paints.get(line['MODLINECOD'].strip())
            line_pictures(line, own[(n * 5) % len(own)] if own else None, own or [])
    shutil.copy(WHEELBX, os.path.join(WORK, 'clips', 'wheelbx.ecp'))
    ITEMS.append(os.path.join(WORK, 'clips', 'wheelbx.ecp'))
    subprocess.run([GLIB, 'pack', GLB] + ITEMS, check=True)


main()
