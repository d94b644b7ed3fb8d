# The one 16-colour palette of every picture of the pricing program (VGA DAC
# values 0..63). The program draws with fixed colour numbers: 0 black list
# backgrounds, 9 the focus frame, 11 the model-line name, 14 highlight bars
# and figures, 15 labels; the others are the brochure's own colours.
PALETTE = [
    (0, 0, 0),     # 0 black
    (3, 7, 20),    # 1 navy
    (9, 15, 30),   # 2 slate blue
    (19, 29, 45),  # 3 steel blue: white (4.6:1) and black (4.5:1) read on it
    (34, 4, 6),    # 4 deep red
    (15, 15, 17),  # 5 charcoal
    (29, 30, 33),  # 6 mid grey
    (43, 44, 47),  # 7 silver
    (55, 56, 59),  # 8 light silver
    (14, 34, 63),  # 9 bright blue
    (6, 28, 14),   # 10 racing green
    (30, 54, 63),  # 11 light cyan
    (56, 10, 9),   # 12 bright red
    (47, 36, 14),  # 13 gold
    (63, 57, 16),  # 14 yellow
    (63, 63, 63),  # 15 white
]

NAMES = ["black", "navy", "slate", "steel", "darkred", "charcoal", "grey", "silver",
         "lightsilver", "blue", "green", "cyan", "red", "gold", "yellow", "white"]


def hexc(i):
    """SVG colour of palette entry i (6-bit values widened as the clip maker does)."""
    r, g, b = PALETTE[i]
    return "#%02x%02x%02x" % (r * 255 // 63, g * 255 // 63, b * 255 // 63)


C = {n: hexc(i) for i, n in enumerate(NAMES)}


def palette_text():
    return "".join("%d %d %d\n" % c for c in PALETTE)
