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

ECL13, GLIB, RSVG, DB, WORK, WHEELBX, GLB = sys.argv[1:8]

# ---- palette -------------------------------------------------------------

RAMP_FIRST, RAMP_N = 176, 70
CUBE_R = [0, 12, 25, 38, 51, 63]
CUBE_G = [0, 12, 25, 38, 51, 63]
CUBE_B = [0, 21, 42, 63]

FIXED = {
    0: (0, 0, 0), 1: (63, 58, 16), 20: (5, 7, 16), 21: (40, 44, 52),
    246: (10, 12, 20), 247: (54, 57, 62), 248: (18, 24, 38), 249: (30, 44, 63),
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


def palette(ramp):
    pal = []
    cube = [(r, g, b) for r in CUBE_R for g in CUBE_G for b in CUBE_B]
    for i in range(256):
        if RAMP_FIRST <= i < RAMP_FIRST + RAMP_N:
            pal.append(ramp(i - RAMP_FIRST))
        elif i in FIXED:
            pal.append(FIXED[i])
        elif 32 <= i < 176:
            pal.append(cube[i - 32])
        else:
            pal.append((i % 64, 0, 0))
    return pal


MATCH = palette(key)
STORED = palette(silver)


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


def picture(name, w, h, x, y, body):
    svg = os.path.join(WORK, name + '.svg')
    png = os.path.join(WORK, name + '.png')
    with open(svg, 'w') as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">%s</svg>\n'
                % (w, h, body))
    subprocess.run([RSVG, svg, '-o', png], check=True)
    out = os.path.join(WORK, 'clips', name)
    subprocess.run([ECL13, '-p', os.path.join(WORK, 'match.txt'), '-s',
                    os.path.join(WORK, 'stored.txt'), '-x', str(x), '-y', str(y), png, out],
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


# Body shapes: (profile points along the roof and body, wheelbase, wheel size).
SHAPES = {
    'sedan': [(0, 46), (4, 30), (60, 26), (92, 8), (150, 6), (186, 24), (236, 28), (240, 46)],
    'wagon': [(0, 46), (4, 30), (58, 26), (90, 8), (226, 6), (236, 26), (240, 46)],
    'minivan': [(0, 46), (2, 28), (40, 22), (76, 4), (226, 2), (238, 22), (240, 46)],
    'coupe': [(0, 44), (4, 30), (70, 26), (110, 10), (150, 10), (214, 26), (240, 32), (240, 44)],
    'convertible': [(0, 44), (4, 30), (80, 26), (96, 22), (170, 24), (230, 26), (240, 44)],
    'pickup': [(0, 46), (2, 24), (52, 22), (72, 0), (130, 0), (136, 22), (238, 22), (240, 46)],
    'van': [(0, 46), (2, 22), (30, 14), (50, 0), (236, 0), (240, 20), (240, 46)],
    'utility': [(0, 46), (2, 24), (50, 20), (74, 2), (222, 2), (236, 22), (240, 46)],
}


def shape_of(body_text, name):
    t = (body_text + ' ' + name).lower()
    for word, shape in (('convertible', 'convertible'), ('minivan', 'minivan'), (' van', 'van'),
                        ('wagon', 'wagon'), ('pickup', 'pickup'), ('utility', 'utility'),
                        ('coupe', 'coupe'), ('fastback', 'coupe')):
        if word in t:
            return shape
    return 'sedan'


def car(shape, ox, oy, body_fill, shade_fill, uid):
    """A side view 240 x 62 at (ox, oy): body, glass, trim, lights, wheels."""
    pts = SHAPES[shape]
    path = 'M%g,%g ' % (ox + pts[0][0], oy + pts[0][1])
    path += ' '.join('L%g,%g' % (ox + x, oy + y) for x, y in pts[1:]) + ' Z'
    s = '<path d="%s" fill="%s"/>' % (path, body_fill)
    # The lower body's shadow and the shoulder's highlight line.
    s += rect(ox + 2, oy + 38, 236, 8, shade_fill)
    # Glass: between the roof points above the belt line (y 26).
    roof = [(x, y) for x, y in pts if y < 24]
    if shape != 'convertible' and len(roof) >= 2:
        x0, x1 = roof[0][0] + 6, roof[-1][0] - 6
        if shape == 'pickup':
            x1 = 128
        gl = 'M%g,%g L%g,%g L%g,%g L%g,%g Z' % (ox + x0 - 4, oy + 24, ox + x0 + 10, oy + roof[0][1] + 4,
                                             ox + x1 - 6, oy + roof[-1][1] + 4, ox + x1 + 4, oy + 24)
        s += '<path d="%s" fill="%s"/>' % (gl, entry(254))
        for px in range(int(x0) + 40, int(x1) - 10, 44):
            s += rect(ox + px, oy + roof[0][1] + 2, 3, 24 - roof[0][1], body_fill)
    elif shape == 'convertible':
        s += rect(ox + 96, oy + 18, 70, 6, entry(21))
    s += rect(ox + 6, oy + 28, 228, 2, entry(253))  # belt trim
    s += rect(ox + 236, oy + 30, 4, 6, cube(63, 63, 42))  # head lamp
    s += rect(ox, oy + 30, 4, 7, cube(63, 0, 0))  # tail lamp
    for wx in (ox + 46, ox + 192):
        s += '<circle cx="%g" cy="%g" r="15" fill="%s"/>' % (wx, oy + 46, entry(2))
        s += '<circle cx="%g" cy="%g" r="12" fill="%s"/>' % (wx, oy + 46, entry(0))
        s += '<circle cx="%g" cy="%g" r="7" fill="%s"/>' % (wx, oy + 46, entry(29))
        s += '<circle cx="%g" cy="%g" r="2.5" fill="%s"/>' % (wx, oy + 46, entry(24))
    return s


def body_gradient(gid):
    """The key ramp as the car's vertical shading: shadow low, highlight at the shoulder."""
    return vgrad(gid, [(0, paint(44)), (0.18, paint(58)), (0.42, paint(69)), (0.5, paint(40)),
                       (0.8, paint(24)), (1, paint(10))])


def read_lines():
    lines = []
    with open(os.path.join(DB, 'MODELLIN.txt'), encoding='latin-1') as f:
        fields = []
        for raw in f:
            raw = raw.rstrip('\n')
            if raw.startswith('FIELD '):
                fields.append(raw.split()[1])
            elif raw.startswith('ROW '):
                vals = raw[4:].split('|')
                lines.append(dict(zip(fields, vals)))
    return lines


BRAND = {'VAKO': (250, 'Vako'), 'SELVANE': (251, 'Selvane'), 'CORLASK': (252, 'Corlask')}
DEFAULT_PAINT = {'VAKO': (12, 25, 51), 'SELVANE': (38, 0, 0), 'CORLASK': (12, 38, 21)}


def line_pictures(line):
    stem = line['CARCLIP'].strip()
    name = line['MODLINENAM'].strip()
    make = line['MAKE'].strip()
    shape = shape_of(line.get('BODY', ''), name)
    colour, brand = BRAND.get(make, (250, make.title()))
    dr, dg, db = DEFAULT_PAINT.get(make, (38, 38, 38))
    # Top picture: showroom, name plate and the car in the brand's paint.
    top = showroom(320, 144, 112)
    top += rect(0, 8, 320, 24, entry(colour), 'opacity="0.9"')
    top += text(160, 26, brand + ' ' + name, 16, entry(255))
    top = top.replace('</defs>', vgrad('tpaint', [(0, cube(dr, dg, db)), (0.42, cube(dr + 25, dg + 25, db + 25)),
                                                   (0.5, cube(dr, dg, db)),
                                                   (1, cube(dr // 2, dg // 2, db // 2))]) + '</defs>')
    top += car(shape, 40, 58, 'url(#tpaint)', cube(dr // 2, dg // 2, db // 2), 't')
    picture('t%s.ecl' % stem, 320, 144, 0, 0, top)
    # Body pictures: the same car in the key ramp over the showroom floor.
    body = '<defs>%s%s%s</defs>' % (body_gradient('paint'), vgrad('wall', [(0, entry(3)), (1, entry(12))]),
                                    vgrad('floor', [(0, entry(17)), (1, entry(5))]))
    body += rect(0, 0, 320, 76, 'url(#wall)') + rect(0, 76, 320, 24, 'url(#floor)')
    body += car(shape, 40, 22, 'url(#paint)', paint(16), 'b')
    picture('b%s.ecl' % stem, 320, 100, 0, 36, body)
    picture('b%ss.ecl' % stem, 320, 100, 0, 36, body)


def screens():
    # Brand intro background and logos.
    bg = '<defs>%s</defs>' % vgrad('sky', [(0, entry(2)), (0.6, entry(14)), (1, entry(4))])
    bg += rect(0, 0, 320, 200, 'url(#sky)')
    for i in range(0, 320, 16):
        bg += rect(i, 150 + (i * 7) % 11, 10, 50, entry(3))
    bg += text(160, 188, 'The Vako family of cars', 10, entry(247), weight='normal')
    picture('vakobg.ecp', 320, 200, 0, 0, bg)
    for name, colour, word, mark in (('vakofin1.ecl', 250, 'VAKO', 'V'),
                                     ('corlfin1.ecl', 252, 'CORLASK', 'C'),
                                     ('selvfin1.ecl', 251, 'SELVANE', 'S')):
        logo = rect(0, 0, 200, 80, entry(colour), 'rx="10"')
        logo += rect(4, 4, 192, 72, 'none', 'rx="8" stroke="%s" stroke-width="2"' % entry(253))
        logo += '<circle cx="36" cy="40" r="22" fill="%s"/>' % entry(253)
        logo += '<circle cx="36" cy="40" r="18" fill="%s"/>' % entry(colour)
        logo += text(36, 49, mark, 24, entry(255))
        logo += text(124, 48, word, 22 if len(word) < 6 else 19, entry(255))
        picture(name, 200, 80, 60, 60, logo)
    # Vehicle list and profile background.
    grey = '<defs>%s</defs>' % vgrad('g', [(0, entry(12)), (1, entry(4))])
    grey += rect(0, 0, 320, 194, 'url(#g)')
    grey += text(160, 18, 'Vako Showroom', 13, entry(247))
    picture('basegry.ecl', 320, 194, 0, 0, grey)
    # Main menu: the plinth line under the car and the button panel.
    picture('show.ecl', 320, 6, 0, 144, rect(0, 0, 320, 2, entry(253)) + rect(0, 2, 320, 4, entry(22)))
    bottom = '<defs>%s</defs>' % vgrad('p', [(0, entry(248)), (1, entry(246))])
    bottom += rect(0, 0, 320, 44, 'url(#p)')
    labels = ['Vehicles', 'Colours', 'Profile', 'Drive', 'Exit']
    for i, label in enumerate(labels):
        x = 6 + 62 * i
        bottom += rect(x, 8, 58, 28, entry(22), 'rx="4"')
        bottom += text(x + 29, 27, label, 10, entry(31))
    picture('bottom.ecl', 320, 44, 0, 150, bottom)
    for i, label in enumerate(labels):
        n = 6 if i == 4 else i + 1
        x = 6 + 62 * i
        for prefix, face, ink, dy in (('baseno', 22, 31, 0), ('basehi', 249, 255, 0),
                                      ('baseprs', 1, 0, 1)):
            b = rect(0, 0, 58, 28, entry(face), 'rx="4"')
            b += rect(1, 1, 56, 26, 'none', 'rx="3" stroke="%s"' % entry(247 if dy == 0 else 0))
            b += text(29, 19 + dy, label, 10, entry(ink))
            picture('%s%d.ecl' % (prefix, n), 58, 28, x, 158, b)
    # Colour screen: frame under the car, swatch panel with its two buttons,
    # and the plate behind the colour's name.
    picture('glimor-b.ecl', 320, 8, 0, 136, rect(0, 0, 320, 3, entry(253)) + rect(0, 3, 320, 5, entry(246)))
    tint = rect(0, 0, 320, 50, entry(248))
    for s in range(20):
        x, y = 9 + 25 * (s % 10), 149 + 21 * (s // 10) - 144
        tint += rect(x, y, 25, 21, entry(26))
        tint += rect(x + 3, y + 3, 19, 15, entry(27))
        tint += text(x + 12.5, y + 14, str(s + 1), 8, entry(248))
    for label, y in (('More', 4), ('Return', 29)):
        tint += rect(263, y, 51, 18, entry(22), 'rx="3"')
        tint += text(288, y + 13, label, 9, entry(255))
    picture('tintora.ecl', 320, 50, 0, 144, tint)
    plate = rect(0, 0, 320, 24, entry(248)) + rect(0, 23, 320, 1, entry(249))
    picture('COLORBCK.ECL', 320, 24, 0, 8, plate)





def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(os.path.join(WORK, 'clips'))
    for fname, pal in (('match.txt', MATCH), ('stored.txt', STORED)):
        with open(os.path.join(WORK, fname), 'w') as f:
            f.write(''.join('%d %d %d\n' % c for c in pal))
    screens()
    stems = set()
    for line in read_lines():
        if line['CARCLIP'].strip() not in stems:
            stems.add(line['CARCLIP'].strip())
            line_pictures(line)
    shutil.copy(WHEELBX, os.path.join(WORK, 'clips', 'wheelbx.ecp'))
    ITEMS.append(os.path.join(WORK, 'clips', 'wheelbx.ecp'))
    subprocess.run([GLIB, 'pack', GLB] + ITEMS, check=True)


main()
