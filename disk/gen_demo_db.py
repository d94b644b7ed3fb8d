#!/usr/bin/env python3
"""Writes the table description texts of the demo vehicle database (disk/db/*.txt).

The database is fictional: the three makes, their model lines, styles, models
with prices and lease residuals, equipment packages, features, specifications,
profiles and paint colours. Run it after changing the data; the texts are
committed and turned into tables by dbfmake at build time.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "db")


def esc(v):
    s = str(v)
    return s.replace("\\", "\\\\").replace("|", "\\|")


class Table:
    def __init__(self, name, version="F5"):
        self.name = name
        self.lines = [f"TABLE {name}", f"VERSION {version}"]
        self.widths = []

    def field(self, name, typ, length, dec=None):
        self.lines.append(f"FIELD {name} {typ} {length}" + (f" {dec}" if dec is not None else ""))
        self.widths.append((name, typ, length))

    def tag(self, name, expr):
        self.lines.append(f"TAG {name} {expr}")

    def row(self, *values):
        for (name, typ, length), v in zip(self.widths, values):
            if typ == "C" and len(str(v)) > length:
                sys.exit(f"{self.name}.{name}: '{v}' longer than {length}")
        self.lines.append("ROW " + "|".join(esc(v) for v in values))

    def write(self, comment):
        with open(os.path.join(OUT, self.name + ".txt"), "w", newline="\n") as f:
            f.write(f"# {comment}\n")
            f.write("\n".join(self.lines) + "\n")


def money(v):
    return f"{v:.2f}"


# ---- model lines ----
# code, make, name, style codes (name), picture stem, body, seating, engines,
# transmissions, economy, assembly, models [(style, code, name, msrp, engine)]
LINES = [
    ("TES", "VAKO", "Tessara", [], "TESS", "4-door compact sedan", "5 passengers",
     "2.0L 4-cyl, 2.5L 4-cyl", "5-speed manual, 4-speed automatic", "27 city / 35 hwy",
     "Halvern, Ontario",
     [("", "TS10", "Tessara LX 4-Door Sedan", 12995, "2.0L"),
      ("", "TS20", "Tessara GL 4-Door Sedan", 14650, "2.0L"),
      ("", "TS30", "Tessara Sport 4-Door Sedan", 16250, "2.5L")]),
    ("VAN", "VAKO", "Vanta", [("SED", "Sedan"), ("WAG", "Wagon")], "VANT",
     "4-door sedan and 5-door wagon", "5 or 6 passengers", "3.0L V6, 3.8L V6",
     "4-speed automatic", "20 city / 29 hwy", "Brennick, Michigan",
     [("SED", "VN10", "Vanta GL 4-Door Sedan", 18495, "3.0L"),
      ("SED", "VN20", "Vanta LX 4-Door Sedan", 20995, "3.8L"),
      ("WAG", "VW10", "Vanta GL Wagon", 19595, "3.0L"),
      ("WAG", "VW20", "Vanta LX Wagon", 21895, "3.8L")]),
    ("QUI", "VAKO", "Quiltra", [], "QUIL", "Front-drive minivan", "7 passengers",
     "3.0L V6, 3.8L V6", "4-speed automatic", "18 city / 24 hwy", "Halvern, Ontario",
     [("", "QU10", "Quiltra GL Wagon", 19830, "3.0L"),
      ("", "QU20", "Quiltra LX Wagon", 23450, "3.8L")]),
    ("ROV", "VAKO", "Rovena", [], "ROVE", "2-door sport coupe", "4 passengers",
     "2.5L V6, 3.0L V6 SHO", "5-speed manual, 4-speed automatic", "21 city / 29 hwy",
     "Dalmont, Ohio",
     [("", "RV10", "Rovena 2-Door Coupe", 15980, "2.5L"),
      ("", "RV20", "Rovena SHO 2-Door Coupe", 22140, "3.0L")]),
    ("K2F", "VAKO", "K240 Fastback", [], "K240F", "2-door fastback", "4 passengers",
     "5.0L V8", "5-speed manual, 4-speed automatic", "17 city / 25 hwy", "Brennick, Michigan",
     [("", "KF10", "K240 Fastback GT", 17855, "5.0L"),
      ("", "KF20", "K240 Fastback Cobra", 21300, "5.0L")]),
    ("K2S", "VAKO", "K240 Speedster", [], "K240S", "2-door convertible", "4 passengers",
     "5.0L V8", "5-speed manual, 4-speed automatic", "17 city / 24 hwy", "Brennick, Michigan",
     [("", "KS10", "K240 Speedster GT", 22630, "5.0L")]),
    ("PEL", "SELVANE", "Pellagon", [("COU", "Coupe"), ("CNV", "Convertible")], "PELL",
     "2-door coupe and convertible", "4 passengers", "3.8L V6, 4.6L V8", "4-speed automatic",
     "19 city / 26 hwy", "Orlec, Quebec",
     [("COU", "PC10", "Pellagon LS Coupe", 24875, "3.8L"),
      ("COU", "PC20", "Pellagon XR Coupe", 27450, "4.6L"),
      ("CNV", "PV10", "Pellagon LS Convertible", 29960, "3.8L")]),
    ("MIR", "SELVANE", "Mirande", [], "MIRA", "4-door luxury sedan", "6 passengers",
     "4.6L V8", "4-speed automatic", "18 city / 26 hwy", "Orlec, Quebec",
     [("", "MI10", "Mirande Executive Sedan", 34790, "4.6L"),
      ("", "MI20", "Mirande Signature Sedan", 38620, "4.6L")]),
    ("ORS", "SELVANE", "Orsay", [], "ORSA", "4-door touring sedan", "5 passengers",
     "3.0L V6", "4-speed automatic", "20 city / 28 hwy", "Dalmont, Ohio",
     [("", "OR10", "Orsay GS Sedan", 19250, "3.0L"),
      ("", "OR20", "Orsay LS Sedan", 21775, "3.0L")]),
    ("SAV", "SELVANE", "Savonne", [("SDN", "Sedan"), ("HAT", "Hatchback")], "SAVO",
     "4-door sedan and 5-door hatchback", "5 passengers", "1.9L 4-cyl",
     "5-speed manual, 4-speed automatic", "29 city / 37 hwy", "Halvern, Ontario",
     [("SDN", "SV10", "Savonne GS Sedan", 11440, "1.9L"),
      ("SDN", "SV20", "Savonne LS Sedan", 12985, "1.9L"),
      ("HAT", "SH10", "Savonne GS Hatchback", 10960, "1.9L")]),
    ("BRA", "CORLASK", "Bravik", [("REG", "Regular Cab"), ("EXT", "Extended Cab")], "BRAV",
     "Full-size pickup", "3 or 6 passengers", "4.9L 6-cyl, 5.8L V8",
     "5-speed manual, 4-speed automatic", "15 city / 19 hwy", "Kellsport, Kentucky",
     [("REG", "BR10", "Bravik 150 Regular Cab", 14320, "4.9L"),
      ("REG", "BR20", "Bravik 250 Regular Cab", 16795, "5.8L"),
      ("EXT", "BX10", "Bravik 150 Extended Cab", 16440, "4.9L")]),
    ("TUN", "CORLASK", "Tundrel", [], "TUND", "4-door sport utility", "5 passengers",
     "4.0L V6", "5-speed manual, 4-speed automatic", "16 city / 21 hwy",
     "Kellsport, Kentucky",
     [("", "TU10", "Tundrel XL 4x4", 20870, "4.0L"),
      ("", "TU20", "Tundrel Eddington 4x4", 26535, "4.0L")]),
    ("KAS", "CORLASK", "Kastor", [], "KAST", "Compact pickup", "3 passengers",
     "2.3L 4-cyl, 4.0L V6", "5-speed manual, 4-speed automatic", "22 city / 27 hwy",
     "Kellsport, Kentucky",
     [("", "KA10", "Kastor XL Regular Cab", 10225, "2.3L"),
      ("", "KA20", "Kastor STX SuperCab", 14890, "4.0L")]),
    ("ARV", "CORLASK", "Arvenne", [], "ARVE", "Full-size passenger van", "8 to 15 passengers",
     "4.9L 6-cyl, 5.8L V8", "4-speed automatic", "13 city / 17 hwy", "Dalmont, Ohio",
     [("", "AR10", "Arvenne Club Wagon", 19980, "4.9L"),
      ("", "AR20", "Arvenne Chateau Club Wagon", 23615, "5.8L")]),
]

LEASE = {"VAKO": (56.0, 52.0, 45.0), "SELVANE": (60.0, 55.0, 48.0), "CORLASK": (58.0, 53.0, 46.0)}

# ---- options ----
# code: (class, text)
OPTIONS = {
    "AC01": (" ", "Air conditioning, manual, CFC-free refrigerant"),
    "AC02": (" ", "Automatic climate control"),
    "PS01": (" ", "Power steering"),
    "PW01": (" ", "Power windows and door locks"),
    "CR01": (" ", "Speed control"),
    "TW01": (" ", "Tilt steering wheel"),
    "AM01": (" ", "AM/FM stereo with cassette"),
    "DF01": (" ", "Rear window defroster"),
    "KE01": (" ", "Remote keyless entry"),
    "AB01": (" ", "Four-wheel anti-lock brakes"),
    "AL01": (" ", "Cast aluminium wheels"),
    "LS01": (" ", "Leather seat trim"),
    "HM01": (" ", "Heated outside mirrors"),
    "TI01": (" ", "Tinted glass"),
    "FM01": (" ", "Front and rear floor mats"),
    "LG01": (" ", "Light group: map, courtesy and trunk lights"),
    "EN20": ("E", "2.0L 4-cylinder engine"),
    "EN30": ("E", "3.0L V6 engine"),
    "EN38": ("E", "3.8L V6 engine"),
    "EN46": ("E", "4.6L V8 engine"),
    "TA04": ("T", "4-speed automatic overdrive transmission"),
    "TM05": ("T", "5-speed manual transmission"),
    "CD01": (" ", "Compact disc player"),
    "PR01": (" ", "Premium sound system with amplifier"),
    "MR01": ("O", "Power moonroof"),
    "RS01": ("O", "6-way power driver's seat"),
    "WI01": (" ", "Rear window wiper/washer"),
    "PL01": (" ", "Power point plug in the console"),
    "CP01": ("O", "Voice activated cellular phone"),
    "SA01": (" ", "Integrated child safety seat"),
    "MRSH": (" ", "Moonroof sliding sunshade"),
    "CPAN": (" ", "Roof-mounted phone antenna"),
    "CPHF": (" ", "Hands-free phone microphone"),
    "PRSW": (" ", "Steering-wheel audio controls"),
}

STANDARD_LEVELS = [
    ["PS01", "TI01", "AM01", "DF01", "FM01"],
    ["AC01", "PW01", "TW01"],
    ["CR01", "KE01", "AL01", "HM01", "LG01"],
    ["AB01", "LS01", "AC02"],
]

PACKAGE_NAMES = ["210A", "211A", "212A", "213A"]


def packages_for(model_index, msrp):
    """Two to four packages; the first is the base, later ones add items."""
    n = 2 + model_index % 3
    pkgs = []
    for k in range(n):
        fixed = [c for level in STANDARD_LEVELS[: k + 1] for c in level]
        if k == 3:
            fixed.remove("AC01")  # the top package has climate control instead
        if k == 0:
            price, savings = 0, 0
        else:
            price = 600 + 450 * k + (msrp // 1000) * 10
            savings = 250 * k if k < 2 else price  # price equal to savings: no charge
        pkgs.append((f"P{k + 1}{chr(65 + model_index % 26)}", PACKAGE_NAMES[k], price, savings, fixed))
    return pkgs


def optional_items(k, engine):
    """Optional items of package k: (code, price). Sentinels: 0 n/a, -1 n/c, -2 inc."""
    items = []
    if engine in ("2.0L", "2.5L", "1.9L", "2.3L"):
        items += [("EN20", -2), ("EN30", 895)]
    elif engine in ("3.0L",):
        items += [("EN30", -2), ("EN38", 630)]
    else:
        items += [("EN38", -2), ("EN46", 1150)]
    items += [("TA04", 815 if k < 2 else -1), ("TM05", -1 if k < 2 else 0)]
    items += [("CD01", 275), ("PR01", 560)]
    if k >= 1:
        items += [("MR01", 595), ("RS01", 290)]
    if k >= 2:
        items += [("CP01", 795)]
    items += [("WI01", 125), ("PL01", 35), ("SA01", 135)]
    return items


ADDED = {"MR01": [("MRSH", 45)], "CP01": [("CPAN", 60), ("CPHF", 95)], "PR01": [("PRSW", 110)]}
# selecting OPT_CODE changes the price of OPT_ADJ by PRICE
ADJUST = {
    "EN38": [("TA04", -150)],
    "EN46": [("TA04", -200)],
    "PR01": [("CD01", -100)],
    "CPHF": [("CPAN", -30)],
    "MR01": [("RS01", -40)],
    "RS01": [("EN46", -50)],  # only where the package offers the V8
}

# ---- features ----
FEAT_CATS = [("EXT", "Exterior"), ("INT", "Interior"), ("SAF", "Safety and Security"),
             ("MEC", "Mechanical"), ("CNV", "Convenience")]
FEATURES = {
    "AC01": ("CNV", "Air Conditioning - CFC-free refrigerant, four-speed blower"),
    "DF01": ("CNV", "Rear Window Defroster - Electric grid, timed shut-off"),
    "KE01": ("SAF", "Remote Keyless Entry - Two transmitters, illuminated entry"),
    "BU01": ("EXT", "5 mph Bumpers - Body-colour fascias, energy-absorbing"),
    "MR01": ("EXT", "Power Moonroof - Tilt and slide glass panel"),
    "RS01": ("INT", "Power Driver's Seat - 6-way adjustment"),
    "PL01": ("CNV", "Power Point Plug - 12-volt outlet in the console"),
    "WI01": ("EXT", "Rear Wiper/Washer - Intermittent, with washer"),
    "AB01": ("SAF", "ABS Brakes - Four-wheel anti-lock system"),
    "HM01": ("EXT", "Heated Mirrors - Power adjusted, heated glass"),
    "TI01": ("EXT", "Tinted Windows - Solar tinted glass all round"),
    "BA01": ("SAF", "Airbags - Driver and right front passenger"),
    "SB01": ("SAF", "Safety Belt Height Adjuster - Front outboard belts"),
    "SO01": ("CNV", "Voice Activated Cellular Phone - Hands-free dialing"),
    "SA01": ("INT", "Seating Arrangements - Integrated child seat, fold-flat rear bench"),
    "IN01": ("INT", "Instrumentation - Tachometer, trip odometer"),
    "IN02": ("INT", "Instrumentation - Low fuel and oil warning lights"),
    "UP01": ("INT", "Upholstery - Cloth bucket seats with lumbar support"),
    "UP02": ("INT", "Upholstery - Leather seating surfaces"),
    "EN01": ("MEC", "Engine - Sequential multi-port fuel injection"),
    "EN02": ("MEC", "Engine - Platinum-tipped spark plugs, 100,000 mile tune-up"),
    "SU01": ("MEC", "Suspension - Independent front and rear"),
    "ST01": ("MEC", "Steering - Power rack and pinion"),
    "CL01": ("CNV", "Clock - Digital, in the radio display"),
}
BASE_FEATURES = ["BU01", "TI01", "IN01", "IN02", "UP01", "EN01", "EN02", "SU01", "ST01",
                 "BA01", "SB01", "DF01", "CL01", "AC01"]
EXTRA_FEATURES = ["AB01", "KE01", "HM01", "MR01", "RS01", "PL01", "WI01", "SO01", "SA01", "UP02"]

# ---- specifications ----
SPEC_CATS = [("D", "Dimensions"), ("E", "Engine"), ("C", "Capacities"), ("W", "Weights")]
SPEC_LABELS = ["Wheelbase", "Overall length", "Overall width", "Overall height", "Engine",
               "Horsepower", "Torque", "Transmission", "Fuel tank capacity",
               "Seating capacity", "Curb weight", "Towing capacity"]
SPEC_TYPES = ["D", "D", "D", "D", "E", "E", "E", "E", "C", "C", "W", "W"]
ENGINE_SPECS = {
    "1.9L": ("1.9 litre 4-cylinder", "88 hp @ 4,400 rpm", "108 lb-ft @ 3,800 rpm"),
    "2.0L": ("2.0 litre 4-cylinder", "96 hp @ 5,000 rpm", "113 lb-ft @ 3,500 rpm"),
    "2.3L": ("2.3 litre 4-cylinder", "98 hp @ 4,600 rpm", "133 lb-ft @ 2,600 rpm"),
    "2.5L": ("2.5 litre V6", "140 hp @ 5,200 rpm", "145 lb-ft @ 3,250 rpm"),
    "3.0L": ("3.0 litre V6", "140 hp @ 4,800 rpm", "160 lb-ft @ 3,000 rpm"),
    "3.8L": ("3.8 litre V6", "140 hp @ 3,800 rpm", "215 lb-ft @ 2,200 rpm"),
    "4.0L": ("4.0 litre V6", "160 hp @ 4,200 rpm", "225 lb-ft @ 2,500 rpm"),
    "4.6L": ("4.6 litre V8", "190 hp @ 4,200 rpm", "260 lb-ft @ 3,200 rpm"),
    "4.9L": ("4.9 litre 6-cylinder", "145 hp @ 3,400 rpm", "265 lb-ft @ 2,000 rpm"),
    "5.0L": ("5.0 litre V8", "205 hp @ 4,200 rpm", "275 lb-ft @ 3,000 rpm"),
    "5.8L": ("5.8 litre V8", "200 hp @ 3,800 rpm", "310 lb-ft @ 2,800 rpm"),
}

# ---- colours ----
COLOURS = [
    ("RD01", "Cardinal Red", (52, 6, 8)), ("RD02", "Bright Scarlet", (60, 10, 6)),
    ("RD03", "Dark Garnet", (34, 4, 10)), ("BL01", "Ultra Blue", (10, 18, 52)),
    ("BL02", "Deep Sapphire", (6, 10, 34)), ("BL03", "Light Crystal Blue", (30, 42, 58)),
    ("GR01", "Emerald Green", (6, 36, 16)), ("GR02", "Deep Forest Green", (4, 20, 10)),
    ("GR03", "Teal Mist", (12, 40, 38)), ("WH01", "Oxford White", (60, 60, 58)),
    ("WH02", "Pearl White", (62, 60, 54)), ("BK01", "Black Clearcoat", (4, 4, 5)),
    ("SI01", "Silver Frost", (44, 45, 48)), ("SI02", "Medium Titanium", (30, 30, 32)),
    ("GY01", "Smoke Grey", (24, 24, 26)), ("GD01", "Champagne Gold", (50, 42, 24)),
    ("TN01", "Light Mocha", (42, 34, 24)), ("BR01", "Dark Cordovan", (26, 12, 10)),
    ("YL01", "Canary Yellow", (62, 54, 8)), ("OR01", "Sunset Orange", (60, 30, 6)),
    ("PU01", "Amethyst", (28, 12, 34)), ("WN01", "Burgundy Wine", (36, 6, 14)),
    ("CP01", "Copper Glow", (46, 24, 12)), ("CY01", "Iceberg Cyan", (24, 52, 56)),
]


def ramp(base):
    """70 palette entries from shadow to highlight of one paint colour (0..63)."""
    out = []
    for i in range(70):
        t = i / 69.0
        if t < 0.75:
            f = 0.25 + t
            entry = [min(63, int(c * f + 0.5)) for c in base]
        else:
            h = (t - 0.75) / 0.25
            entry = [min(63, int(c + (63 - c) * h * 0.8 + 0.5)) for c in base]
        out.append(entry)
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    config = Table("CONFIG", "03")
    for name in ("VAKO", "SELVANE", "CORLASK", "FOREIGN"):
        config.field(name, "L", 1)
    config.row("T", "T", "T", "F")
    config.write("Make switches of the disk: which makes the programs list.")

    modlilab = Table("MODLILAB", "03")
    modlilab.field("LAB_NO", "C", 2)
    modlilab.field("LABEL", "C", 30)
    modlilab.tag("MODLILAB", "LAB_NO")
    for i, label in enumerate(["Base price from", "Base price to", "Body styles", "Seating",
                               "Engines", "Transmissions", "EPA fuel economy (mpg)",
                               "Basic warranty", "Assembly plant"]):
        modlilab.row(f"{i + 1:02d}", label)
    modlilab.write("Profile labels: row i labels MODELLIN field i + 5.")

    modellin = Table("MODELLIN", "03")
    for f in [("MAKE", "C", 8), ("MODLINECOD", "C", 3), ("MODLINENAM", "C", 30),
              ("STYLEFLAG", "L", 1), ("LOBASEPRIC", "N", 10, 2), ("HIBASEPRIC", "N", 10, 2),
              ("BODY", "C", 45), ("SEATING", "C", 45), ("ENGINES", "C", 45),
              ("TRANSMISS", "C", 45), ("FUELECON", "C", 45), ("WARRANTY", "C", 45),
              ("ASSEMBLY", "C", 45), ("CARCLIP", "C", 8), ("SHWRM_CODE", "C", 8)]:
        modellin.field(*f)
    modellin.tag("MLL_MAKE", "MAKE")
    modellin.tag("MLL_CODE", "MODLINECOD")

    style = Table("STYLE", "03")
    style.field("MLL_CODE", "C", 3)
    style.field("STY_CODE", "C", 3)
    style.field("STY_NAME", "C", 30)
    style.tag("STY_MLL", "MLL_CODE")
    style.tag("STY_COD", "STY_CODE")

    model = Table("MODEL", "03")
    for f in [("MLL_CODE", "C", 3), ("STY_CODE", "C", 3), ("MOD_CODE", "C", 4),
              ("MODEL_NAME", "C", 50), ("MSRP", "N", 10, 2), ("LEASE_ADJ1", "N", 6, 2),
              ("LEASE_ADJ2", "N", 6, 2), ("LEASE_ADJ3", "N", 6, 2)]:
        model.field(*f)
    for i in range(len(SPEC_LABELS)):
        model.field(f"SPEC{i + 1:02d}", "C", 5)
    model.tag("MODEL", "MLL_CODE+STY_CODE+MOD_CODE")

    modellab = Table("MODELLAB", "03")
    modellab.field("LAB_NO", "C", 2)
    modellab.field("LABEL", "C", 30)
    modellab.tag("MODELLAB", "LAB_NO")
    for i, label in enumerate(SPEC_LABELS):
        modellab.row(f"{i + 1:02d}", label)

    spec = Table("SPEC", "03")
    spec.field("SPEC_CODE", "C", 5)
    spec.field("TYPE", "C", 1)
    spec.field("TEXT", "C", 100)
    spec.tag("SPEC", "SPEC_CODE")
    spec_codes = {}

    def spec_code(pos, text):
        key = (pos, text)
        if key not in spec_codes:
            code = f"{chr(65 + pos)}{len(spec_codes) + 1:04d}"
            spec_codes[key] = code
            spec.row(code, SPEC_TYPES[pos], text)
        return spec_codes[key]

    optionp = Table("OPTIONP", "03")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("PKG_NAME", "C", 4),
              ("PRICE", "N", 10, 2), ("SAVINGS", "N", 10, 2)]:
        optionp.field(*f)
    optionp.tag("OPTIONP", "MOD_CODE+PKG_CODE")

    poption = Table("POPTION", "03")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("PRICE", "N", 10, 2), ("AUTOSELECT", "C", 1)]:
        poption.field(*f)
    poption.tag("POPTION", "MOD_CODE+PKG_CODE")

    coption = Table("COPTION", "03")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("OPT_ADD", "C", 4), ("PRICE", "N", 10, 2)]:
        coption.field(*f)
    coption.tag("COPTION", "MOD_CODE+PKG_CODE+OPT_CODE")

    optioncc = Table("OPTIONCC", "03")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("OPT_ADJ", "C", 4), ("PRICE", "N", 10, 2)]:
        optioncc.field(*f)
    optioncc.tag("OPTIONCC", "MOD_CODE+PKG_CODE+OPT_CODE")

    option = Table("OPTION", "F5")
    option.field("OPT_CODE", "C", 4)
    option.field("CLASS", "C", 1)
    option.field("TEXT", "M", 10)
    option.tag("OPTION", "OPT_CODE")
    for code, (cls, text) in OPTIONS.items():
        option.row(code, cls, text)

    feat_cat = Table("FEAT_CAT", "03")
    feat_cat.field("TYPE", "C", 3)
    feat_cat.field("TEXT", "C", 30)
    for t in FEAT_CATS:
        feat_cat.row(*t)
    spec_cat = Table("SPEC_CAT", "03")
    spec_cat.field("TYPE", "C", 3)
    spec_cat.field("TEXT", "C", 30)
    for t in SPEC_CATS:
        spec_cat.row(*t)

    feattext = Table("FEATTEXT", "03")
    feattext.field("CODE", "C", 4)
    feattext.field("TYPE", "C", 3)
    feattext.field("TEXT", "C", 250)
    feattext.tag("FEATTEXT", "CODE")
    for code, (typ, text) in FEATURES.items():
        feattext.row(code, typ, text)
    featlink = Table("FEATLINK", "03")
    featlink.field("MOD_CODE", "C", 4)
    featlink.field("CODE", "C", 4)
    featlink.tag("FEATLINK", "MOD_CODE")

    colorm = Table("COLORM", "03")
    colorm.field("MLL_CODE", "C", 3)
    colorm.field("CLR_CODE", "C", 4)
    for ch in "RGB":
        for i in range(70):
            colorm.field(f"{ch}{i:02d}", "N", 2, 0)
    colorm.tag("COLORM", "MLL_CODE")
    color = Table("COLOR", "03")
    color.field("CLR_CODE", "C", 4)
    color.field("CLR_NAME", "C", 30)
    color.tag("COLOR", "CLR_CODE")
    for code, name, _ in COLOURS:
        color.row(code, name)

    model_index = 0
    for li, (code, mk, name, styles, stem, body, seats, engines, trans, econ, plant,
             models) in enumerate(LINES):
        prices = [m[3] for m in models]
        warranty = "3 years / 36,000 miles" if mk != "SELVANE" else "4 years / 50,000 miles"
        modellin.row(mk, code, name, "T" if styles else "F", money(min(prices)),
                     money(max(prices)), body, seats, engines, trans, econ, warranty, plant,
                     stem, "S" + stem[:7])
        for sc, sn in styles:
            style.row(code, sc, sn)
        for sty, mc, mname, msrp, engine in models:
            eng = ENGINE_SPECS[engine]
            texts = [f"{100 + (li * 7 + model_index) % 20}.{li % 10} in",
                     f"{170 + (li * 13) % 40}.{model_index % 10} in",
                     f"{66 + li % 10}.{(li * 3) % 10} in",
                     f"{51 + li % 20}.{model_index % 10} in",
                     eng[0], eng[1], eng[2],
                     "4-speed automatic" if "manual" not in trans else "5-speed manual",
                     f"{15 + li % 10}.{li % 2 * 5} gallons", seats,
                     f"{2600 + li * 150 + model_index * 15} lb",
                     f"{2000 + li * 250} lb" if li % 3 == 0 else ""]
            codes = []
            for pos, text in enumerate(texts):
                if text == "":
                    codes.append(["DDD", "PPP", "", "eee"][model_index % 4])
                else:
                    codes.append(spec_code(pos, text))
            adj = LEASE[mk]
            model.row(code, sty if sty else "", mc, mname, money(msrp),
                      *(f"{a - model_index % 3:.2f}" for a in adj), *codes)
            for k, (pcode, pname, price, savings, fixed) in enumerate(
                    packages_for(model_index, msrp)):
                optionp.row(mc, pcode, pname, money(price), money(savings))
                for f in fixed:
                    poption.row(mc, pcode, f, money(-2), "X")
                items = optional_items(k, engine)
                codes_in = {c for c, _ in items}
                for oc, oprice in items:
                    poption.row(mc, pcode, oc, money(oprice), "O")
                    for ac, aprice in ADDED.get(oc, []):
                        coption.row(mc, pcode, oc, ac, money(aprice))
                        codes_in.add(ac)
                for oc in sorted(codes_in):
                    for target, delta in ADJUST.get(oc, []):
                        optioncc.row(mc, pcode, oc, target, money(delta))
            feats = BASE_FEATURES + EXTRA_FEATURES[: 3 + model_index % 8]
            # mixed order across categories: FEATLINK order is not category order
            for fc in feats[model_index % 5:] + feats[: model_index % 5]:
                featlink.row(mc, fc)
            model_index += 1
        n_colours = 23 if code == "QUI" else 4 + li % 4
        for ci in range(n_colours):
            ccode, _, base = COLOURS[(li * 5 + ci) % len(COLOURS)]
            values = [[e[ch] for e in ramp(base)] for ch in range(3)]
            colorm.row(code, ccode, *values[0], *values[1], *values[2])

    modellin.write("Model lines: walked make by make on MLL_MAKE; fields 5 on are the profile.")
    style.write("Styles of the model lines whose STYLEFLAG is true.")
    model.write("Models: key line code + style code (three blanks without styles) + model code;"
                " SPEC01.. (fields 9 on) name SPEC lines.")
    modellab.write("Specification labels: row i labels MODEL field i + 9.")
    spec.write("Specification lines named by the codes of MODEL.")
    optionp.write("Equipment packages per model, in package order.")
    poption.write("Package contents: X standard item, O optional item.")
    coption.write("Items that a selected optional item brings with it.")
    optioncc.write("Price changes a selected item makes to another item of its package.")
    option.write("Option texts and exclusive classes (blank or O: no class).")
    feat_cat.write("Feature categories in display order.")
    spec_cat.write("Specification categories in display order.")
    feattext.write("Feature texts: 'Label - description' and category type.")
    featlink.write("Features of each model.")
    colorm.write("Paint colours per model line: 70 palette entries (0..63) each.")
    color.write("Paint colour names.")


if __name__ == "__main__":
    main()
