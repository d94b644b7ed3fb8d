"""Side views of the demo disk's cars, facing right, as SVG.

Every body type has its own outline in metres (x from the rear bumper, y up
from the ground), scaled by the line's size class. The painted body is filled
with a vertical gradient over the 70 key colours of the paint ramp (index 0
deep shadow .. 69 highlight): lit roof and hood, a bright shoulder under the
belt line, the side in the paint's own colour darkening downwards, the sill in
shadow. Glass, tyres, lamps and trim use fixed colours, so only the paint
changes when the colour screen loads another ramp.
"""

SCALE = 44.0  # pixels per metre

# Outline points (rear to front over the top), belt line height, glass
# polygons, pillar positions, wheel centres, wheel radius, extras.
# All in metres.
TYPES = {
    'sedan': dict(
        length=4.85,
        body=[(0.0, 0.42), (0.02, 0.86), (0.12, 0.98), (0.95, 1.02), (1.62, 1.37), (2.55, 1.40),
              (3.30, 1.04), (4.55, 0.90), (4.82, 0.80), (4.85, 0.42), (4.78, 0.24), (0.08, 0.24)],
        belt=0.98, glass=[[(1.05, 1.02), (1.66, 1.33), (2.50, 1.35), (3.18, 1.02)]],
        pillars=[2.12], doors=[1.55, 2.14, 3.15], wheels=[1.05, 3.85], r=0.33),
    'wagon': dict(
        length=4.85,
        body=[(0.0, 0.42), (0.02, 0.92), (0.10, 1.36), (0.30, 1.42), (2.55, 1.42), (3.30, 1.04),
              (4.55, 0.90), (4.82, 0.80), (4.85, 0.42), (4.78, 0.24), (0.08, 0.24)],
        belt=0.98, glass=[[(0.16, 1.00), (0.18, 1.33), (2.50, 1.37), (3.18, 1.02)]],
        pillars=[0.95, 2.10], doors=[0.9, 1.55, 2.14, 3.15], wheels=[1.05, 3.85], r=0.33),
    'minivan': dict(
        length=4.75,
        body=[(0.0, 0.40), (0.02, 1.10), (0.08, 1.62), (0.30, 1.70), (2.95, 1.68), (3.90, 1.12),
              (4.55, 0.92), (4.75, 0.80), (4.75, 0.42), (4.68, 0.24), (0.08, 0.24)],
        belt=1.05, glass=[[(0.12, 1.08), (0.14, 1.60), (2.90, 1.62), (3.72, 1.10)]],
        pillars=[0.95, 2.05, 3.0], doors=[0.95, 2.05, 3.0, 3.80], wheels=[0.98, 3.85], r=0.32),
    'coupe': dict(
        length=4.75,
        body=[(0.0, 0.44), (0.02, 0.90), (0.15, 1.00), (1.05, 1.04), (1.50, 1.31), (2.40, 1.32),
              (3.25, 1.00), (4.50, 0.86), (4.75, 0.76), (4.75, 0.44), (4.68, 0.24), (0.08, 0.24)],
        belt=0.97, glass=[[(1.22, 1.03), (1.56, 1.27), (2.36, 1.28), (3.12, 0.99)]],
        pillars=[1.95], doors=[2.0, 3.1], wheels=[1.0, 3.75], r=0.32),
    # A roof that runs in one slope down to the tail, a long side window
    # following it, and a spoiler on the tail.
    'fastback': dict(
        length=4.65,
        body=[(0.0, 0.44), (0.02, 0.90), (0.06, 0.99), (0.22, 1.01), (1.90, 1.28), (2.30, 1.29),
              (3.15, 0.98), (4.40, 0.84), (4.65, 0.74), (4.65, 0.44), (4.58, 0.24), (0.08, 0.24)],
        belt=0.95, glass=[[(0.95, 1.00), (1.90, 1.23), (2.26, 1.24), (3.02, 0.97)]],
        pillars=[], doors=[1.95, 3.0], wheels=[0.95, 3.65], r=0.33,
        spoiler=[(-0.02, 1.00), (0.36, 1.03), (0.36, 1.08), (0.0, 1.09)]),
    'convertible': dict(
        length=4.65,
        body=[(0.0, 0.44), (0.02, 0.88), (0.12, 0.98), (1.20, 1.00), (1.35, 0.96), (2.80, 0.96),
              (3.05, 1.00), (4.40, 0.86), (4.65, 0.76), (4.65, 0.44), (4.58, 0.24), (0.08, 0.24)],
        belt=0.95, glass=[], pillars=[], doors=[1.95, 3.0], wheels=[0.95, 3.65], r=0.33,
        windscreen=[(2.90, 0.97), (2.55, 1.28)], folded_top=[(0.70, 0.98), (1.45, 1.10)]),
    # The bed stands apart from the cab; over its side the far wall shows,
    # so the bed reads as open.
    'pickup': dict(
        length=5.30,
        body=[(0.0, 0.50), (0.02, 1.06), (2.00, 1.06), (2.00, 0.60), (2.10, 0.60), (2.10, 1.20),
              (2.22, 1.80), (3.05, 1.82), (3.55, 1.30), (4.95, 1.16), (5.28, 1.06), (5.30, 0.52),
              (5.22, 0.34), (0.05, 0.34)],
        belt=1.18, glass=[[(2.30, 1.24), (2.32, 1.74), (3.00, 1.76), (3.42, 1.26)]],
        pillars=[], doors=[2.26, 3.50], wheels=[0.95, 4.20], r=0.40, bed=(0.02, 2.0, 1.06),
        chrome=True),
    'utility': dict(
        length=4.65,
        body=[(0.0, 0.52), (0.02, 1.72), (0.15, 1.80), (2.85, 1.80), (3.40, 1.30), (4.40, 1.16),
              (4.65, 1.02), (4.65, 0.52), (4.58, 0.36), (0.05, 0.36)],
        belt=1.22, glass=[[(0.12, 1.26), (0.15, 1.73), (2.80, 1.74), (3.28, 1.28)]],
        pillars=[1.05, 2.10], doors=[1.0, 2.10, 3.30], wheels=[0.95, 3.75], r=0.39, chrome=True,
        spare=True),
    'utility2': dict(
        length=4.30,
        body=[(0.0, 0.52), (0.02, 1.70), (0.15, 1.78), (2.55, 1.78), (3.10, 1.30), (4.05, 1.16),
              (4.30, 1.02), (4.30, 0.52), (4.23, 0.36), (0.05, 0.36)],
        belt=1.22, glass=[[(0.12, 1.26), (0.15, 1.71), (2.50, 1.72), (2.98, 1.28)]],
        pillars=[1.45], doors=[1.75, 3.0], wheels=[0.85, 3.45], r=0.38, chrome=True, spare=True),
    'van': dict(
        length=5.40,
        body=[(0.0, 0.46), (0.02, 1.98), (0.12, 2.06), (4.35, 2.06), (4.72, 1.40), (5.25, 1.16),
              (5.40, 1.00), (5.40, 0.46), (5.32, 0.32), (0.05, 0.32)],
        belt=1.26, glass=[[(0.12, 1.30), (0.14, 1.95), (4.28, 1.96), (4.62, 1.32)]],
        pillars=[1.10, 2.15, 3.25], doors=[2.20, 3.30, 4.62], wheels=[1.10, 4.40], r=0.37,
        chrome=True),
    'cargo': dict(
        length=5.40,
        body=[(0.0, 0.46), (0.02, 1.98), (0.12, 2.06), (4.35, 2.06), (4.72, 1.40), (5.25, 1.16),
              (5.40, 1.00), (5.40, 0.46), (5.32, 0.32), (0.05, 0.32)],
        belt=1.26, glass=[[(3.55, 1.30), (3.56, 1.95), (4.28, 1.96), (4.62, 1.32)]],
        pillars=[], doors=[2.20, 3.50, 4.62], wheels=[1.10, 4.40], r=0.37, chrome=True),
}

# Overall length per size class (the outline is stretched to it).
CLASS_LENGTH = (('subcompact', 0.86), ('compact', 0.95), ('mid-size', 1.0), ('full-size', 1.06),
                ('heavy-duty', 1.06))


def stretch(body_text):
    t = body_text.lower()
    for word, f in CLASS_LENGTH:
        if word in t:
            return f
    return 1.0


def _pts(points, tx):
    return ' '.join('%.1f,%.1f' % tx(x, y) for x, y in points)


def car(kind, body_text, ground_x, ground_y, shade, glass, colours, uid):
    """SVG of the car with its rear bumper at ground_x, wheels on ground_y.

    shade(k) gives the colour of ramp index k (0..69); glass the glass colour;
    colours maps 'tyre', 'rim', 'hub', 'trim', 'chrome', 'lamp', 'tail',
    'shadow' to colours."""
    t = TYPES[kind]
    f = stretch(body_text)
    xs = SCALE * f

    def tx(x, y):
        return ground_x + x * xs, ground_y - y * SCALE

    top = max(y for _, y in t['body'])
    bottom = min(y for _, y in t['body'])
    belt = t['belt']
    _, y_top = tx(0, top)
    _, y_bot = tx(0, bottom)

    def at(h):  # offset of height h along the gradient (top 0 .. bottom 1)
        return max(0.0, min(1.0, (top - h) / (top - bottom)))

    stops = [(0, 46), (at(belt + 0.12), 58), (at(belt + 0.01), 50), (at(belt - 0.01), 69),
             (at(belt - 0.06), 60), (at(belt - 0.30), 48), (at(0.58), 38), (at(0.56), 26),
             (at(0.45), 22), (1, 6)]
    grad = ''.join('<stop offset="%.3f" stop-color="%s"/>' % (o, shade(k)) for o, k in stops)
    s = ('<defs><linearGradient id="paint%s" gradientUnits="userSpaceOnUse" x1="0" y1="%.1f" '
         'x2="0" y2="%.1f">%s</linearGradient></defs>' % (uid, y_top, y_bot, grad))
    # Shadow on the floor.
    x0, _ = tx(-0.1, 0)
    x1, _ = tx(t['length'] + 0.1, 0)
    s += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="4" fill="%s"/>' % (
        (x0 + x1) / 2, ground_y + 1, (x1 - x0) / 2, colours['shadow'])
    s += '<polygon points="%s" fill="url(#paint%s)"/>' % (_pts(t['body'], tx), uid)
    # Pickup bed: the far wall's inner face over the near side, the rail on
    # top, and the tailgate's seam.
    if 'bed' in t:
        bx0, bx1, bh = t['bed']
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(bx0 + 0.04, bh), (bx1, bh), (bx1, bh + 0.10), (bx0 + 0.04, bh + 0.10)], tx),
            shade(10))
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(bx0, bh + 0.10), (bx1, bh + 0.10), (bx1, bh + 0.15), (bx0, bh + 0.15)], tx),
            shade(66))
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(bx0 + 0.10, bh - 0.02), (bx0 + 0.125, bh - 0.02), (bx0 + 0.125, 0.52),
                  (bx0 + 0.10, 0.52)], tx), shade(14))
    if 'spoiler' in t:
        s += '<polygon points="%s" fill="%s"/>' % (_pts(t['spoiler'], tx), colours['trim'])
    for g in t['glass']:
        s += '<polygon points="%s" fill="%s"/>' % (_pts(g, tx), glass[0])
        # A pale reflection band across the glass.
        gx0 = min(x for x, _ in g)
        gx1 = max(x for x, _ in g)
        gy0 = min(y for _, y in g)
        gy1 = max(y for _, y in g)
        w = (gx1 - gx0) * 0.12
        mid = gx0 + (gx1 - gx0) * 0.62
        s += '<clipPath id="gc%s%d"><polygon points="%s"/></clipPath>' % (uid, id(g) % 997, _pts(g, tx))
        s += '<polygon clip-path="url(#gc%s%d)" points="%s" fill="%s"/>' % (
            uid, id(g) % 997,
            _pts([(mid, gy0), (mid + w, gy0), (mid + w * 1.8, gy1), (mid + w * 0.8, gy1)], tx), glass[1])
    for px in t['pillars']:
        gy0 = min(y for g in t['glass'] for _, y in g)
        gy1 = max(y for g in t['glass'] for _, y in g)
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(px - 0.05, gy0 - 0.02), (px + 0.05, gy0 - 0.02), (px + 0.05, gy1 + 0.04),
                  (px - 0.05, gy1 + 0.04)], tx), shade(34))
    if 'windscreen' in t:
        (ax, ay), (bx, by) = t['windscreen']
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(ax, ay), (ax + 0.08, ay), (bx + 0.04, by), (bx - 0.02, by)], tx), colours['trim'])
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(ax - 0.05, ay), (ax, ay), (bx - 0.02, by - 0.02), (bx - 0.10, by - 0.05)], tx), glass[0])
    if 'folded_top' in t:
        (ax, ay), (bx, by) = t['folded_top']
        x_a, y_a = tx(ax, ay)
        x_b, y_b = tx(bx, by)
        s += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3" fill="%s"/>' % (
            x_a, y_b, x_b - x_a, y_a - y_b + 1, colours['trim'])
        # Seat backs above the door.
        for sx in (1.75, 2.45):
            s += '<polygon points="%s" fill="%s"/>' % (
                _pts([(sx, 0.96), (sx + 0.05, 1.16), (sx + 0.22, 1.16), (sx + 0.25, 0.96)], tx),
                colours['trim'])
    # Door seams and handles, in the paint's shadow.
    for dx in t['doors']:
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(dx, belt + 0.02), (dx + 0.025, belt + 0.02), (dx + 0.025, 0.40), (dx, 0.40)], tx),
            shade(14))
    for dx in t['doors'][1:]:
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(dx - 0.30, belt - 0.10), (dx - 0.12, belt - 0.10), (dx - 0.12, belt - 0.14),
                  (dx - 0.30, belt - 0.14)], tx), colours['trim'])
    # Lamps and bumpers.
    L = t['length']
    bump = colours['chrome'] if t.get('chrome') else colours['trim']
    for x_a, x_b in ((-0.02, 0.22), (L - 0.22, L + 0.02)):
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(x_a, 0.50), (x_b, 0.50), (x_b, 0.36), (x_a, 0.36)], tx), bump)
    s += '<polygon points="%s" fill="%s"/>' % (
        _pts([(-0.01, 0.86 if top < 1.5 else 1.10), (0.06, 0.86 if top < 1.5 else 1.10),
              (0.06, 0.62), (-0.01, 0.62)], tx), colours['tail'])
    hl = [y for x, y in t['body'] if x >= L - 0.01]
    # The headlamp sits in a dark rim, so that it stands apart from any paint,
    # a yellow one too.
    for grow, fill in ((0.03, colours['trim']), (0, colours['lamp'])):
        s += '<polygon points="%s" fill="%s"/>' % (
            _pts([(L - 0.10 - grow, max(hl) - 0.06 + grow), (L + 0.01, max(hl) - 0.06 + grow),
                  (L + 0.01, max(hl) - 0.20 - grow), (L - 0.10 - grow, max(hl) - 0.20 - grow)], tx),
            fill)
    # Wheels in dark arches.
    r = t['r']
    for wx in t['wheels']:
        cx, cy = tx(wx, r)
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx, cy, (r + 0.06) * SCALE, shade(2))
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx, cy, r * SCALE, colours['tyre'])
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx, cy, r * SCALE * 0.62, colours['rim'])
        s += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (cx, cy, r * SCALE * 0.25, colours['hub'])
    if t.get('spare'):
        cx, cy = tx(-0.08, 1.05)
        s += '<rect x="%.1f" y="%.1f" width="5" height="%.1f" rx="2" fill="%s"/>' % (
            cx - 2, cy - r * SCALE, 2 * r * SCALE, colours['tyre'])
    return s


def car_extent(kind, body_text):
    """Length in pixels of the car's drawing."""
    return TYPES[kind]['length'] * SCALE * stretch(body_text)
