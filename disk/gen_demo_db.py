#!/usr/bin/env python3
"""Writes the table description texts of the demo vehicle database (disk/db/*.txt).

A fictional catalogue of three makes (VAKO, SELVANE, CORLASK): 27 model lines,
each of one body type, with its engines and transmissions, models with prices
and lease residuals, preferred-equipment packages, standard features,
specifications and paint colours. Everything a buyer reads is derived from one
description per line, so the profile, the specifications, the options and the
features agree with each other. Run it after changing the data; the texts are
committed and turned into tables by dbfmake at build time.

Where the screens' less common paths are reached (model-line index, model):
the Tessara (0) has seven models; its GL (0, 1) has five packages, and its
package 221A holds 25 optional items with long texts, a credit, n/a, n/c and
inc. items, exclusive classes, added items and price changes; its V6 models
(0, 3..6) have 26 specification lines, one without a value. The Aldera LX
(8, 1) has six packages, the Arvenne 150 Cargo Van (24, 0) none. The Mirande
(13) has 26 paint colours, the Quiltra (4) 22.
"""
import os
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "db")


def esc(v):
    s = str(v)
    return s.replace("\\", "\\\\").replace("|", "\\|")


class Table:
    def __init__(self, name, version="03"):
        self.name = name
        self.lines = [f"TABLE {name}", f"VERSION {version}"]
        self.widths = []
        self.rows = 0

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
        self.rows += 1

    def write(self, comment):
        with open(os.path.join(OUT, self.name + ".txt"), "w", newline="\n") as f:
            f.write(f"# {comment}\n")
            f.write("\n".join(self.lines) + "\n")


def money(v):
    return f"{v:.2f}"


def r5(v):
    return int(round(v / 5.0)) * 5


# ---- engines and transmissions ----
# code: (name as the profile and options write it, cubic inches, layout, hp, rpm,
#        torque, rpm, fuel system)
ENGINES = {
    "I16": ("1.6L 4-cyl", 98, "single overhead cam, 8 valves", 82, 5000, 92, 3500,
            "Electronic fuel injection"),
    "I19": ("1.9L 4-cyl", 116, "single overhead cam, 8 valves", 88, 4400, 108, 3800,
            "Sequential multi-port electronic fuel injection"),
    "I20": ("2.0L 4-cyl", 122, "single overhead cam, 8 valves", 105, 5200, 118, 3000,
            "Sequential multi-port electronic fuel injection"),
    "I23": ("2.3L 4-cyl", 140, "single overhead cam, twin plug", 98, 4600, 133, 2600,
            "Multi-port electronic fuel injection"),
    "V25": ("2.5L V6", 153, "dual overhead cam, 24 valves", 130, 5400, 140, 4000,
            "Sequential multi-port electronic fuel injection"),
    "V30": ("3.0L V6", 182, "overhead valve, 12 valves", 140, 4800, 160, 3000,
            "Sequential multi-port electronic fuel injection"),
    "V3S": ("3.0L V6 DOHC", 182, "dual overhead cam, 24 valves", 220, 6200, 200, 4800,
            "Sequential multi-port electronic fuel injection"),
    "V38": ("3.8L V6", 232, "overhead valve, 12 valves", 155, 4000, 220, 2400,
            "Sequential multi-port electronic fuel injection"),
    "V40": ("4.0L V6", 245, "overhead valve, 12 valves", 160, 4200, 225, 2500,
            "Multi-port electronic fuel injection"),
    "V46": ("4.6L V8", 281, "single overhead cam, 16 valves", 190, 4200, 260, 3200,
            "Sequential multi-port electronic fuel injection"),
    "I49": ("4.9L 6-cyl", 300, "overhead valve, 12 valves", 145, 3400, 265, 2000,
            "Multi-port electronic fuel injection"),
    "V50": ("5.0L V8", 302, "overhead valve, 16 valves", 205, 4200, 275, 3000,
            "Sequential multi-port electronic fuel injection"),
    "V58": ("5.8L V8", 351, "overhead valve, 16 valves", 200, 3800, 310, 2800,
            "Multi-port electronic fuel injection"),
    "V75": ("7.5L V8", 460, "overhead valve, 16 valves", 230, 3600, 390, 2200,
            "Multi-port electronic fuel injection"),
}
# code: (name as the profile and options write it, option code, option text)
TRANS = {
    "M5": ("5-speed manual", "TM05", "5-speed manual transmission with overdrive"),
    "A3": ("3-speed automatic", "TA03", "3-speed automatic transmission"),
    "A4": ("4-speed automatic", "TA04", "4-speed automatic overdrive transmission, electronic"),
}

# ---- options ----
# Bodies: sedan, coupe, convertible, wagon, van, pickup, sport utility.
ALL = {"sedan", "coupe", "convertible", "wagon", "van", "pickup", "sport utility"}
CARS = {"sedan", "coupe", "convertible", "wagon"}
# code: (class, text, list price, bodies it fits)
OPTIONS = {
    "PS01": (" ", "Power steering", 0, ALL),
    "TG01": (" ", "Solar tinted glass", 0, ALL),
    "IW01": (" ", "Interval windshield wipers", 0, ALL),
    "RD01": (" ", "AM/FM stereo radio with digital clock", 0, ALL),
    "AC01": ("A", "Air conditioning, manual, CFC-free refrigerant", 815, ALL),
    "AC02": ("A", "Automatic climate control with outside temperature display", 995, ALL),
    "TW01": (" ", "Tilt steering wheel", 145, ALL),
    "DF01": (" ", "Rear window defroster, electric", 160, ALL - {"convertible", "pickup"}),
    "FM01": (" ", "Front and rear floor mats", 45, ALL),
    "LG01": (" ", "Light group: map, courtesy, glove box and luggage area lights", 65, ALL),
    "PW01": (" ", "Power side windows with one-touch down driver's window", 340, ALL),
    "PL01": (" ", "Power door locks", 250, ALL),
    "HM01": (" ", "Dual power heated outside mirrors", 115, ALL),
    "CR01": (" ", "Speed control", 215, ALL),
    "KE01": (" ", "Remote keyless entry with illuminated entry", 215, ALL),
    "PS06": ("O", "6-way power driver's seat", 290, ALL),
    "OC01": (" ", "Overhead console with map lights and storage", 120,
             ALL - {"convertible"}),
    "AL01": ("W", "Cast aluminum wheels", 290, ALL),
    "AL02": ("W", "Chrome-plated styled steel wheels", 185, {"pickup", "sport utility", "van"}),
    "AB01": (" ", "Four-wheel anti-lock brakes", 565, ALL),
    "AS01": (" ", "Anti-theft alarm system", 185, ALL),
    "LS01": ("O", "Leather seating surfaces", 515, ALL),
    "RD02": ("R", "AM/FM stereo with cassette player", 155, ALL),
    "RD03": ("R", "AM/FM stereo with cassette and premium sound, 80 watts, six speakers", 395, ALL),
    "RD04": ("R", "AM/FM stereo with compact disc player, premium sound, 120-watt amplifier and "
                  "eight speakers", 595, ALL),
    "CDCH": (" ", "Compact disc changer, six discs", 390, ALL),
    "RDEL": ("R", "Radio delete (credit)", -95, ALL),
    "MR01": ("O", "Power moonroof, tilt and slide glass panel", 595,
             {"sedan", "coupe", "wagon", "sport utility"}),
    "MRWD": (" ", "Moonroof wind deflector", 55, ALL),
    "MRSH": (" ", "Moonroof sliding sunshade", 45, ALL),
    "CP01": ("O", "Voice activated cellular phone with hands-free speaker, 30-number memory "
                  "dialing and a security code", 795, ALL),
    "CPAN": (" ", "Roof-mounted phone antenna", 60, ALL),
    "CPHF": (" ", "Hands-free microphone in the headliner", 95, ALL),
    "FL01": (" ", "Fog lamps", 125, ALL),
    "LD01": (" ", "Limited-slip rear axle", 95, ALL),
    "TT01": (" ", "Trailer towing package: heavy-duty radiator, transmission oil cooler, "
                  "wiring harness and Class II hitch receiver", 395,
             {"sedan", "wagon", "van", "pickup", "sport utility"}),
    "HB01": (" ", "Heavy-duty battery, 84 amp-hour", 55, ALL),
    "RK01": (" ", "Luggage rack, roof mounted, with adjustable cross bars", 145,
             {"wagon", "van", "sport utility"}),
    "WI01": (" ", "Rear window wiper/washer", 125, {"wagon", "van", "sport utility"}),
    "TS01": (" ", "Rear-facing third seat with two lap and shoulder belts", 155, {"wagon"}),
    "CS01": (" ", "Integrated child safety seat in the second-row bench", 135, {"wagon", "van"}),
    "BL01": (" ", "Bedliner, black polyethylene", 225, {"pickup"}),
    "SW01": (" ", "Sliding rear window", 115, {"pickup"}),
    "RB01": (" ", "Running boards with non-slip step pads", 295, {"pickup", "sport utility", "van"}),
    "BK01": (" ", "Front bucket seats with floor console", 0, ALL - {"convertible"}),
    "EB01": (" ", "Engine block heater", 35, ALL),
    "BM01": (" ", "Bodyside protection moldings", 65, ALL),
    "PI01": (" ", "Privacy glass on the rear side windows and liftgate", 195,
             {"wagon", "van", "sport utility"}),
}
# Items the base of every model holds, and the content groups that packages add.
BASE_ITEMS = ["PS01", "TG01", "IW01", "RD01"]
GROUPS = [
    ("Convenience", ["AC01", "TW01", "DF01", "FM01", "LG01", "RD02"]),
    ("Power", ["PW01", "PL01", "HM01", "CR01"]),
    ("Luxury", ["KE01", "PS06", "RD03", "AL01", "OC01", "PI01"]),
    ("Premium", ["AB01", "LS01", "AC02", "RD04", "AS01"]),
    ("Sport", ["FL01", "LD01", "AL02", "RB01"]),
    ("Towing", ["TT01", "HB01"]),
]
# An item in the package makes the items it supersedes disappear from it.
SUPERSEDES = {"AC02": ["AC01"], "RD02": ["RD01"], "RD03": ["RD01", "RD02"],
              "RD04": ["RD01", "RD02", "RD03"], "AL02": ["AL01"]}
# Optional items that are always offered where they fit and are not standard.
EXTRA_OPTIONAL = ["MR01", "CP01", "CDCH", "EB01", "BM01", "RK01", "WI01", "TS01", "CS01", "BL01", "SW01",
                  "RB01", "TT01", "HB01", "FL01", "LD01"]
# Items a selected optional item brings with it: (code, price).
ADDED = {"MR01": [("MRWD", 55), ("MRSH", 45)], "CP01": [("CPAN", 60), ("CPHF", 95)],
         "RD04": [("CDCH", 390)]}
# A selected item lowers the price of another item of the package.
ADJUST = {"LS01": [("PS06", -100)], "MR01": [("OC01", -50)], "CPHF": [("CPAN", -30)],
          "KE01": [("AS01", -50)]}  # the alarm shares the keyless entry's receiver
TOW_DISCOUNT = -150  # a larger engine already has the heavy-duty cooling

# ---- features ----
FEAT_CATS = [("EXT", "Exterior"), ("INT", "Interior"), ("SAF", "Safety and Security"),
             ("MEC", "Mechanical"), ("CNV", "Convenience")]
# code: (category, text, condition). A condition names the option code that must
# be standard on the model ("!" for one that must not be), gives a set of bodies
# or a test of the line, or is None for every model.
MINIVAN = lambda l: l["body"] == "van" and l["kind"] != "truck"
BIG_VAN = lambda l: l["body"] == "van" and l["kind"] == "truck"
FEATURES = {
    "BU01": ("EXT", "5 mph Bumpers - Body-color fascias over energy-absorbing bumpers front "
                    "and rear", lambda l: l["body"] in CARS or MINIVAN(l)),
    "BU02": ("EXT", "Bumpers - Chrome front bumper and step rear bumper with license plate "
                    "light", lambda l: l["body"] in ("pickup", "sport utility") or BIG_VAN(l)),
    "TG01": ("EXT", "Solar Tinted Glass/Windshield Shade Band - Solar-tinted glass all "
                    "around with a shade band across the top of the windshield that cuts glare "
                    "and keeps the cabin cool", "TG01"),
    "HL01": ("EXT", "Halogen Headlamps - Aerodynamic flush-mounted composite headlamps",
             None),
    "CT01": ("EXT", "Convertible Top - Power-operated top with a heated glass rear window and "
                    "a fitted boot cover", {"convertible"}),
    "CB01": ("EXT", "Cargo Box - Double-wall box with four tie-down hooks and a removable "
                    "tailgate", {"pickup"}),
    "SD01": ("EXT", "Sliding Side Door - Full-length track with a child-safety lock",
             {"van"}),
    "IN01": ("INT", "Instrumentation - Tachometer, trip odometer and coolant temperature "
                    "gauge", None),
    "IN02": ("INT", "Instrumentation - Low fuel, oil pressure and door-ajar warning lights",
             None),
    "UPCL": ("INT", "Upholstery - Cloth seats with adjustable lumbar support", "!LS01"),
    "LS01": ("INT", "Upholstery - Leather seating surfaces with perforated inserts", "LS01"),
    "SA01": ("INT", "Seating Arrangements - Seven passengers: two front buckets, a two-place "
                    "middle bench and a removable three-place rear bench", MINIVAN),
    "SA03": ("INT", "Seating Arrangements - Three-place and four-place rear benches that lift "
                    "out on quick-release latches", lambda l: BIG_VAN(l) and l["seats"] != "2 passengers"),
    "SA02": ("INT", "Seating Arrangements - Split fold-down rear seat back for long loads",
             lambda l: l["body"] == "wagon" or "compact" in l["body_text"]),
    "BA01": ("SAF", "Airbags - Driver and right front passenger supplemental restraint "
                    "system", CARS | {"van"}),
    "DR01": ("SAF", "Airbags - Driver's side supplemental restraint system",
             {"pickup", "sport utility"}),
    "SB01": ("SAF", "Safety Belt Height Adjuster - Front outboard belts adjust to five "
                    "heights", None),
    "AB01": ("SAF", "ABS Brakes - Four-wheel anti-lock system with an electronic sensor at "
                    "each wheel", "AB01"),
    "KE01": ("SAF", "Remote Keyless Entry - Two transmitters, illuminated entry and panic "
                    "alarm", "KE01"),
    "AS01": ("SAF", "Security Alarm - Perimeter alarm with starter interrupt", "AS01"),
    "EN01": ("MEC", "Engine - Platinum-tipped spark plugs, 100,000 mile tune-up interval",
             None),
    "EN02": ("MEC", "Engine - Electronic engine control with on-board diagnostics", None),
    "ST01": ("MEC", "Steering - Power assisted, speed sensitive", "PS01"),
    "SU01": ("MEC", "Suspension - Gas-pressurized shock absorbers at all four wheels", None),
    "AC01": ("CNV", "Air Conditioning - CFC-free refrigerant, four-speed blower", "AC01"),
    "AC02": ("CNV", "Automatic Climate Control - Keeps the temperature you set, with an "
                    "outside temperature display", "AC02"),
    "DF01": ("CNV", "Rear Window Defroster - Electric grid with timed shut-off", "DF01"),
    "PW01": ("CNV", "Power Windows - One-touch down driver's window", "PW01"),
    "PL01": ("CNV", "Power Door Locks - All doors lock from the driver's door", "PL01"),
    "CR01": ("CNV", "Speed Control - Resume and tap-up/tap-down on the steering wheel",
             "CR01"),
    "TW01": ("CNV", "Tilt Steering Wheel - Five positions", "TW01"),
    "HM01": ("CNV", "Heated Mirrors - Power adjusted, heated glass", "HM01"),
    "WI01": ("CNV", "Rear Wiper/Washer - Intermittent wiper with washer on the liftgate",
             "WI01"),
    "PP01": ("CNV", "Power Point Plug - 12-volt outlet in the instrument panel", None),
    "CL01": ("CNV", "Clock - Digital, in the instrument cluster", None),
}

# ---- specifications ----
SPEC_CATS = [("D", "Dimensions"), ("I", "Interior"), ("C", "Capacities"),
             ("E", "Engine and Drivetrain"), ("X", "Chassis"), ("W", "Weights and Economy")]
SPEC_LABELS = [
    ("D", "Wheelbase"), ("D", "Overall length"), ("D", "Overall width"),
    ("D", "Overall height"), ("D", "Track, front / rear"),
    ("I", "Headroom, front / rear"), ("I", "Legroom, front / rear"),
    ("I", "Seating capacity"),
    ("C", "Cargo volume"), ("C", "Fuel tank"),
    ("E", "Engine"), ("E", "Displacement"), ("E", "Horsepower"), ("E", "Torque"),
    ("E", "Fuel system"), ("E", "Transmission"), ("E", "Drive"), ("E", "Optional engine"),
    ("X", "Front suspension"), ("X", "Rear suspension"), ("X", "Brakes"), ("X", "Steering"),
    ("X", "Tires"), ("X", "Turning circle"),
    ("W", "Curb weight"), ("W", "Towing capacity"), ("W", "Payload"),
    ("W", "EPA mileage (mpg)"),
]
SUSPENSION = {
    "fwd": ("Independent MacPherson struts with coil springs, gas-pressurized shock "
            "absorbers and a 24 mm stabilizer bar",
            "Independent multi-link with coil springs and gas-pressurized shock absorbers"),
    "rwd": ("Independent short and long arm with coil springs, gas-pressurized shock "
            "absorbers and a stabilizer bar",
            "Four-link solid axle with coil springs and gas-pressurized shock absorbers"),
    "truck": ("Independent twin-beam front axle with coil springs, radius arms and "
              "gas-pressurized shock absorbers",
              "Solid axle on two-stage leaf springs with staggered shock absorbers"),
    "4x4": ("Independent twin-beam driving front axle with coil springs and "
            "gas-pressurized shock absorbers",
            "Solid axle on semi-elliptic leaf springs with gas-pressurized shock absorbers"),
}

# ---- paint colours ----
# code: (name, red, green, blue of the paint in full light, metallic)
PAINTS = {
    "RD01": ("Signal Red", 150, 20, 28, False), "RD02": ("Bright Scarlet", 200, 30, 25, False),
    "RD03": ("Garnet Metallic", 95, 15, 30, True),
    "RD04": ("Crimson Metallic", 170, 25, 35, True),
    "RD05": ("Ruby Metallic", 130, 12, 25, True),
    "BL01": ("Cobalt Blue Metallic", 30, 55, 150, True), "BL02": ("Sapphire Blue", 20, 30, 90, False),
    "BL03": ("Ice Blue Metallic", 110, 145, 190, True),
    "BL04": ("Navy Blue", 18, 25, 60, False), "BL05": ("Dusk Blue Metallic", 45, 60, 110, True),
    "BL06": ("Azure Blue", 25, 70, 160, False), "BL07": ("Pacific Blue", 40, 100, 170, False),
    "GR01": ("Emerald Metallic", 20, 95, 50, True),
    "GR02": ("Forest Green", 15, 55, 32, False),
    "GR03": ("Teal Metallic", 40, 120, 115, True),
    "GR04": ("Sage Green", 100, 130, 95, False),
    "GR05": ("Jade Metallic", 10, 70, 55, True),
    "GR06": ("Spruce Green", 30, 75, 60, False),
    "WH01": ("Polar White", 235, 235, 228, False), "WH02": ("Alpine White", 245, 245, 240, False),
    "WH03": ("Pearl White Tricoat", 240, 236, 222, True),
    "BK01": ("Jet Black", 18, 18, 20, False), "BK02": ("Onyx Black Metallic", 25, 25, 32, True),
    "SI01": ("Silver Metallic", 175, 178, 185, True),
    "SI02": ("Titanium Grey Metallic", 110, 110, 115, True),
    "SI03": ("Platinum Metallic", 190, 188, 180, True),
    "GY01": ("Slate Grey Metallic", 80, 82, 88, True), "GY02": ("Dove Grey", 160, 160, 155, False),
    "GY03": ("Charcoal Metallic", 55, 55, 60, True),
    "GD01": ("Champagne Metallic", 190, 165, 110, True),
    "TN01": ("Mocha Metallic", 105, 78, 62, True), "TN02": ("Desert Tan", 190, 165, 125, False),
    "TN03": ("Sandalwood", 180, 150, 120, False), "TN04": ("Cappuccino Metallic", 140, 115, 95, True),
    "BR01": ("Cordovan Metallic", 90, 40, 35, True), "BR02": ("Saddle Brown", 120, 85, 60, False),
    "BR03": ("Bronze Metallic", 140, 100, 55, True),
    "YL01": ("Canary Yellow", 240, 210, 30, False), "OR01": ("Sunset Orange", 220, 110, 30, False),
    "PU01": ("Amethyst Metallic", 95, 45, 120, True),
    "WN01": ("Burgundy Metallic", 105, 20, 45, True),
    "WN02": ("Claret", 120, 30, 50, False),
    "CP01": ("Copper Metallic", 170, 90, 50, True), "CY01": ("Arctic Cyan", 90, 190, 200, False),
    "TQ01": ("Caribbean Turquoise", 20, 140, 150, False),
    "PK01": ("Raspberry", 210, 60, 90, False),
}


def ramp(r, g, b, metallic):
    """70 palette entries (0..63) lighting one paint from deep shadow to highlight.

    The body colour is reached at 70% of the ramp; beyond it the paint turns to
    the white of a reflection, sharper on a metallic finish."""
    out = []
    base = (r / 255.0, g / 255.0, b / 255.0)
    for i in range(70):
        t = i / 69.0
        if t <= 0.7:
            f = 0.10 + 0.90 * (t / 0.7) ** 1.2
            c = [v * f for v in base]
        else:
            h = ((t - 0.7) / 0.3) ** (2.2 if metallic else 1.5)
            c = [v + (1.0 - v) * h * 0.88 for v in base]
        out.append([min(63, int(v * 63 + 0.5)) for v in c])
    return out


# ---- model lines ----
# Each line: code, make, name, body, body text, picture stem, styles, seats,
# engines, transmissions, drive, plant, chassis kind, figures, paints,
# models [(code, name, msrp, engine, transmission, trim, packages)].
# trim is the first content group its base holds; packages the number of them.
VAKO_PLANT = ["Halvern, Ontario", "Brennick, Michigan", "Dalmont, Ohio"]


def dims(wb, ln, wd, ht, trk, head, leg, cargo, tank, weight, tow, payload, tires, turn,
         epa):
    return dict(wb=wb, ln=ln, wd=wd, ht=ht, trk=trk, head=head, leg=leg, cargo=cargo,
                tank=tank, weight=weight, tow=tow, payload=payload, tires=tires, turn=turn,
                epa=epa)


LINES = [
    # ---------------- VAKO ----------------
    dict(code="TES", make="VAKO", name="Tessara", body="sedan", body_text="4-door compact sedan",
         stem="TESS", seats="5 passengers", engines=["I20", "V25"], trans=["M5", "A4"],
         drive="Front-wheel drive", plant=VAKO_PLANT[0], kind="fwd",
         d=dims(103.5, 179.4, 68.3, 53.8, (57.6, 57.2), (38.4, 37.6), (42.4, 35.1),
                "Trunk 13.9 cu ft", 15.4, 2790, 1000, None, "P185/70R14 all-season radials",
                35.6, (25, 33)),
         paints=["RD01", "BL01", "GR01", "WH01", "BK01", "SI01", "GY01", "TN01", "BL03",
                 "WN01"],
         models=[("TS10", "Tessara LX 4-Door Sedan", 12995, "I20", "M5", 0, 3),
                 ("TS20", "Tessara GL 4-Door Sedan", 14650, "I20", "M5", 1, 5),
                 ("TS30", "Tessara GLS 4-Door Sedan", 15890, "I20", "A4", 1, 3),
                 ("TS40", "Tessara SE 4-Door Sedan", 16475, "V25", "M5", 1, 3),
                 ("TS50", "Tessara Sport 4-Door Sedan", 17250, "V25", "M5", 2, 2),
                 ("TS60", "Tessara LS 4-Door Sedan", 18390, "V25", "A4", 2, 3),
                 ("TS70", "Tessara Touring 4-Door Sedan", 19850, "V25", "A4", 3, 2)]),
    dict(code="TEW", make="VAKO", name="Tessara Wagon", body="wagon", body_text="5-door compact wagon",
         stem="TESW", seats="5 passengers", engines=["I20", "V25"], trans=["A4"],
         drive="Front-wheel drive", plant=VAKO_PLANT[0], kind="fwd",
         d=dims(103.5, 182.1, 68.3, 55.9, (57.6, 57.2), (38.4, 38.9), (42.4, 35.1),
                "Cargo area 64.3 cu ft with the rear seat folded", 15.4, 2935, 1500, None,
                "P185/70R14 all-season radials", 35.6, (24, 31)),
         paints=["RD01", "BL01", "GR01", "WH01", "BK01", "SI01", "TN01"],
         models=[("TW10", "Tessara LX Wagon", 15580, "I20", "A4", 0, 3),
                 ("TW20", "Tessara GL Wagon", 17240, "V25", "A4", 1, 3)]),
    dict(code="VAN", make="VAKO", name="Vanta", body="sedan", body_text="4-door mid-size sedan",
         stem="VANT", styles=[("SDN", "4-Door Sedan")], seats="6 passengers",
         engines=["V30", "V38"], trans=["A4"], drive="Front-wheel drive",
         plant=VAKO_PLANT[1], kind="fwd",
         d=dims(106.0, 192.0, 71.2, 54.1, (61.6, 60.5), (38.9, 38.3), (42.2, 38.0),
                "Trunk 18.0 cu ft", 16.0, 3105, 2000, None, "P205/65R15 all-season radials",
                38.4, (20, 29)),
         paints=["RD03", "BL02", "GR02", "WH01", "BK01", "SI02", "GD01", "TN01", "WN01",
                 "GY01", "BL05", "GR05"],
         models=[("VN10", "Vanta GL 4-Door Sedan", 18495, "V30", "A4", 0, 4),
                 ("VN20", "Vanta LX 4-Door Sedan", 20995, "V38", "A4", 1, 3),
                 ("VN30", "Vanta GLX 4-Door Sedan", 23495, "V38", "A4", 2, 2)]),
    dict(code="VAW", make="VAKO", name="Vanta Wagon", body="wagon", body_text="5-door mid-size wagon",
         stem="VANW", seats="8 passengers", engines=["V30", "V38"], trans=["A4"],
         drive="Front-wheel drive", plant=VAKO_PLANT[1], kind="fwd",
         d=dims(106.0, 193.1, 71.2, 55.5, (61.6, 60.5), (38.9, 39.3), (42.2, 38.0),
                "Cargo area 81.1 cu ft with the rear seat folded", 16.0, 3280, 2000, None,
                "P205/65R15 all-season radials", 38.4, (20, 28)),
         paints=["RD03", "BL02", "GR02", "WH01", "BK01", "SI02", "TN01", "GY01"],
         models=[("VW10", "Vanta GL Wagon", 19595, "V30", "A4", 0, 4),
                 ("VW20", "Vanta LX Wagon", 21895, "V38", "A4", 1, 3)]),
    dict(code="QUI", make="VAKO", name="Quiltra", body="van", body_text="Front-drive minivan",
         stem="QUIL", seats="7 passengers", engines=["V30", "V38"], trans=["A4"],
         drive="Front-wheel drive", plant=VAKO_PLANT[0], kind="fwd",
         d=dims(120.7, 201.2, 74.9, 68.5, (63.6, 63.5), (39.8, 39.6), (41.4, 36.7),
                "Cargo area 142.3 cu ft behind the front seats", 20.0, 3830, 3500, 1350,
                "P205/70R15 all-season radials", 40.6, (18, 24)),
         paints=["RD01", "RD03", "BL01", "BL02", "BL03", "BL05", "GR01", "GR02", "GR03",
                 "GR05", "WH01", "WH03", "BK01", "SI01", "SI02", "GY01", "GY02", "GD01",
                 "TN01", "TN02", "BR01", "WN01"],
         models=[("QU10", "Quiltra GL Wagon", 19830, "V30", "A4", 0, 4),
                 ("QU20", "Quiltra LX Wagon", 23450, "V38", "A4", 1, 3)]),
    dict(code="ROV", make="VAKO", name="Rovena", body="coupe", body_text="2-door sport coupe",
         stem="ROVE", seats="4 passengers", engines=["V25", "V3S"], trans=["M5", "A4"],
         drive="Front-wheel drive", plant=VAKO_PLANT[2], kind="fwd",
         d=dims(102.8, 183.5, 69.1, 51.8, (58.0, 57.8), (37.4, 35.6), (42.6, 29.8),
                "Trunk 11.8 cu ft", 15.9, 2980, 0, None, "P205/60R15 performance radials",
                37.0, (21, 29)),
         paints=["RD02", "BL06", "YL01", "WH02", "BK01", "SI01", "GY03", "GR03"],
         models=[("RV10", "Rovena 2-Door Coupe", 15980, "V25", "M5", 0, 3),
                 ("RV20", "Rovena GTS 2-Door Coupe", 22140, "V3S", "M5", 2, 2)]),
    dict(code="K2F", make="VAKO", name="K240 Fastback", body="coupe", body_text="2-door fastback coupe",
         stem="K240F", seats="4 passengers", engines=["V50"], trans=["M5", "A4"],
         drive="Rear-wheel drive", plant=VAKO_PLANT[1], kind="rwd",
         d=dims(101.3, 181.5, 71.8, 52.9, (60.6, 59.1), (37.9, 35.9), (42.6, 29.9),
                "Trunk 10.9 cu ft", 15.4, 3245, 0, None, "P225/55ZR16 performance radials",
                38.1, (17, 25)),
         paints=["RD02", "BL06", "YL01", "WH02", "BK01", "SI01", "GR01", "OR01", "TQ01"],
         models=[("KF10", "K240 Fastback GT", 17855, "V50", "M5", 0, 2),
                 ("KF20", "K240 Fastback GT Premium", 19930, "V50", "M5", 1, 2),
                 ("KF30", "K240 Fastback R", 21300, "V50", "M5", 2, 1)]),
    dict(code="K2S", make="VAKO", name="K240 Speedster", body="convertible",
         body_text="2-door convertible", stem="K240S", seats="4 passengers", engines=["V50"],
         trans=["M5", "A4"], drive="Rear-wheel drive", plant=VAKO_PLANT[1], kind="rwd",
         d=dims(101.3, 181.5, 71.8, 53.3, (60.6, 59.1), (38.1, 37.0), (42.6, 29.9),
                "Trunk 7.7 cu ft", 15.4, 3420, 0, None, "P225/55ZR16 performance radials",
                38.1, (17, 24)),
         paints=["RD02", "BL06", "WH02", "BK01", "SI01", "GR01", "YL01"],
         models=[("KS10", "K240 Speedster GT Convertible", 22630, "V50", "M5", 1, 2),
                 ("KS20", "K240 Speedster R Convertible", 25990, "V50", "M5", 2, 1)]),
    dict(code="ALD", make="VAKO", name="Aldera", body="sedan", body_text="4-door full-size sedan",
         stem="ALDE", seats="6 passengers", engines=["V46"], trans=["A4"],
         drive="Rear-wheel drive", plant=VAKO_PLANT[2], kind="rwd",
         d=dims(114.4, 212.4, 77.8, 56.8, (62.8, 63.3), (39.4, 38.1), (42.5, 39.6),
                "Trunk 20.6 cu ft", 20.0, 3795, 5000, None, "P215/70R15 all-season radials",
                39.5, (18, 26)),
         paints=["RD03", "BL02", "BL04", "GR02", "WH01", "WH03", "BK01", "SI03", "GD01",
                 "TN04", "WN01", "GY03"],
         models=[("AD10", "Aldera S 4-Door Sedan", 20880, "V46", "A4", 0, 4),
                 ("AD20", "Aldera LX 4-Door Sedan", 22995, "V46", "A4", 0, 6),
                 ("AD30", "Aldera Grand Touring 4-Door Sedan", 25640, "V46", "A4", 1, 4)]),
    dict(code="CIV", make="VAKO", name="Civetta", body="sedan", body_text="4-door subcompact sedan",
         stem="CIVE", seats="5 passengers", engines=["I16"], trans=["M5", "A3"],
         drive="Front-wheel drive", plant=VAKO_PLANT[0], kind="fwd",
         d=dims(94.7, 166.3, 65.4, 52.7, (55.9, 55.5), (38.0, 36.9), (41.6, 34.0),
                "Trunk 12.1 cu ft", 11.9, 2310, 0, None, "P175/70R13 all-season radials",
                32.4, (30, 37)),
         paints=["RD01", "BL06", "WH01", "BK01", "SI01", "GR04", "PK01", "CY01"],
         models=[("CV10", "Civetta 4-Door Sedan", 9495, "I16", "M5", 0, 2),
                 ("CV20", "Civetta LX 4-Door Sedan", 10380, "I16", "M5", 0, 3),
                 ("CV30", "Civetta GT 4-Door Sedan", 11240, "I16", "M5", 1, 2)]),
    dict(code="TAL", make="VAKO", name="Talvik", body="sport utility",
         body_text="2-door compact sport utility", stem="TALV", seats="4 passengers",
         engines=["V40"], trans=["M5", "A4"], drive="Four-wheel drive", plant=VAKO_PLANT[2],
         kind="4x4",
         d=dims(102.1, 174.5, 70.2, 67.5, (58.3, 58.3), (39.6, 39.1), (42.4, 35.6),
                "Cargo area 69.4 cu ft with the rear seat folded", 19.3, 3780, 5100, 1080,
                "P235/75R15 all-terrain radials", 35.2, (16, 21)),
         paints=["RD01", "BL05", "GR02", "WH01", "BK01", "SI02", "TN02", "BR02"],
         models=[("TL10", "Talvik Sport 4x4", 18770, "V40", "M5", 0, 3),
                 ("TL20", "Talvik GL 4x4", 21120, "V40", "M5", 1, 3)]),
    # ---------------- SELVANE ----------------
    dict(code="PEL", make="SELVANE", name="Pellagon", body="coupe", body_text="2-door luxury coupe",
         stem="PELL", seats="4 passengers", engines=["V38", "V46"], trans=["A4"],
         drive="Rear-wheel drive", plant="Orlec, Quebec", kind="rwd",
         d=dims(113.0, 205.1, 72.7, 52.8, (61.6, 60.2), (38.1, 37.5), (42.5, 36.1),
                "Trunk 15.1 cu ft", 18.0, 3590, 1000, None, "P215/70R15 touring radials",
                39.6, (19, 26)),
         paints=["RD03", "BL04", "GR05", "WH03", "BK02", "SI03", "GD01", "TN04", "WN01",
                 "PU01"],
         models=[("PC10", "Pellagon LS Coupe", 24875, "V38", "A4", 2, 3),
                 ("PC20", "Pellagon XR Coupe", 27450, "V46", "A4", 3, 2)]),
    dict(code="PEC", make="SELVANE", name="Pellagon Cabrio", body="convertible",
         body_text="2-door luxury convertible", stem="PELC", seats="4 passengers",
         engines=["V38"], trans=["A4"], drive="Rear-wheel drive", plant="Orlec, Quebec",
         kind="rwd",
         d=dims(113.0, 205.1, 72.7, 53.6, (61.6, 60.2), (38.4, 37.8), (42.5, 35.3),
                "Trunk 11.4 cu ft", 18.0, 3820, 0, None, "P215/70R15 touring radials",
                39.6, (19, 26)),
         paints=["RD03", "BL04", "WH03", "BK02", "SI03", "WN01"],
         models=[("PV10", "Pellagon LS Convertible", 29960, "V38", "A4", 2, 2)]),
    dict(code="MIR", make="SELVANE", name="Mirande", body="sedan", body_text="4-door luxury sedan",
         stem="MIRA", styles=[("SDN", "4-Door Sedan")], seats="6 passengers",
         engines=["V46"], trans=["A4"], drive="Rear-wheel drive", plant="Orlec, Quebec",
         kind="rwd",
         d=dims(117.4, 219.0, 78.1, 56.1, (62.8, 63.3), (39.1, 38.4), (42.6, 41.1),
                "Trunk 22.3 cu ft", 20.0, 4020, 2000, None, "P215/70R15 touring radials",
                40.1, (18, 26)),
         paints=["RD03", "RD05", "BL01", "BL02", "BL03", "BL04", "BL05", "GR02", "GR03",
                 "GR05", "WH01", "WH03", "BK01", "BK02", "SI01", "SI02", "SI03", "GY01",
                 "GY03", "GD01", "TN01", "TN04", "BR01", "BR03", "WN01", "WN02"],
         models=[("MI10", "Mirande Executive Sedan", 34790, "V46", "A4", 3, 2),
                 ("MI20", "Mirande Signature Sedan", 38620, "V46", "A4", 4, 2),
                 ("MI30", "Mirande Regent Sedan", 41950, "V46", "A4", 5, 1)]),
    dict(code="ORS", make="SELVANE", name="Orsay", body="sedan", body_text="4-door touring sedan",
         stem="ORSA", seats="5 passengers", engines=["V30", "V3S"], trans=["A4"],
         drive="Front-wheel drive", plant="Dalmont, Ohio", kind="fwd",
         d=dims(106.0, 192.2, 71.2, 54.3, (61.6, 60.5), (38.4, 37.9), (42.2, 37.7),
                "Trunk 17.5 cu ft", 16.0, 3210, 1000, None, "P205/65R15 touring radials",
                38.4, (20, 28)),
         paints=["RD03", "BL02", "GR05", "WH03", "BK02", "SI01", "GD01", "TN04", "WN02"],
         models=[("OR10", "Orsay GS Sedan", 19250, "V30", "A4", 1, 3),
                 ("OR20", "Orsay LS Sedan", 21775, "V30", "A4", 2, 2),
                 ("OR30", "Orsay LTS Sedan", 24590, "V3S", "A4", 3, 1)]),
    dict(code="SAV", make="SELVANE", name="Savonne", body="sedan", body_text="4-door compact sedan",
         stem="SAVO", seats="5 passengers", engines=["I19"], trans=["M5", "A4"],
         drive="Front-wheel drive", plant="Halvern, Ontario", kind="fwd",
         d=dims(98.4, 171.3, 66.7, 52.7, (56.5, 56.7), (38.3, 37.3), (41.7, 34.6),
                "Trunk 12.4 cu ft", 13.2, 2430, 1000, None, "P175/70R14 all-season radials",
                34.4, (29, 37)),
         paints=["RD01", "BL03", "GR04", "WH01", "BK01", "SI01", "TN03"],
         models=[("SV10", "Savonne GS Sedan", 11440, "I19", "M5", 0, 3),
                 ("SV20", "Savonne LS Sedan", 12985, "I19", "M5", 1, 3)]),
    dict(code="SAW", make="SELVANE", name="Savonne Wagon", body="wagon",
         body_text="5-door compact wagon", stem="SAVW", seats="5 passengers", engines=["I19"],
         trans=["M5", "A4"], drive="Front-wheel drive", plant="Halvern, Ontario", kind="fwd",
         d=dims(98.4, 171.3, 66.7, 53.8, (56.5, 56.7), (38.3, 38.6), (41.7, 34.6),
                "Cargo area 66.9 cu ft with the rear seat folded", 13.2, 2520, 1000, None,
                "P175/70R14 all-season radials", 34.4, (28, 36)),
         paints=["RD01", "BL03", "GR04", "WH01", "SI01", "TN03"],
         models=[("SW10", "Savonne GS Wagon", 12380, "I19", "M5", 0, 3)]),
    dict(code="VIL", make="SELVANE", name="Villeroy", body="van", body_text="Luxury minivan",
         stem="VILL", seats="7 passengers", engines=["V38"], trans=["A4"],
         drive="Front-wheel drive", plant="Orlec, Quebec", kind="fwd",
         d=dims(120.7, 201.2, 74.9, 68.2, (63.6, 63.5), (39.8, 39.6), (41.4, 36.7),
                "Cargo area 142.3 cu ft behind the front seats", 20.0, 3960, 3500, 1250,
                "P215/70R15 touring radials", 40.6, (17, 24)),
         paints=["RD03", "BL04", "GR05", "WH03", "BK02", "SI03", "GD01", "TN04", "WN01"],
         models=[("VL10", "Villeroy GS Minivan", 24290, "V38", "A4", 2, 3),
                 ("VL20", "Villeroy LS Minivan", 27350, "V38", "A4", 3, 2)]),
    # ---------------- CORLASK ----------------
    dict(code="BRA", make="CORLASK", name="Bravik", body="pickup", body_text="Full-size pickup",
         stem="BRAV", styles=[("PKP", "Wide-Box Pickup")], seats="3 passengers",
         engines=["I49", "V50", "V58"], trans=["M5", "A4"], drive="Rear-wheel drive",
         plant="Kellsport, Kentucky", kind="truck",
         d=dims(133.0, 213.3, 79.0, 71.6, (65.1, 64.1), (40.8, None), (41.0, None),
                "Cargo box 8 ft, 50.0 in between the wheel housings", 34.7, 4120, 7500, 1960,
                "P235/75R15 all-season radials", 47.3, (15, 19)),
         paints=["RD01", "BL02", "BL07", "GR06", "WH01", "BK01", "SI02", "TN02", "BR02",
                 "GY01"],
         models=[("BR10", "Bravik 150 Regular Cab", 14320, "I49", "M5", 0, 3),
                 ("BR20", "Bravik 150 Custom Regular Cab", 15660, "I49", "M5", 0, 4),
                 ("BR30", "Bravik 150 Deluxe Regular Cab", 17240, "V50", "M5", 1, 3),
                 ("BR40", "Bravik 250 Deluxe Regular Cab", 18795, "V58", "A4", 1, 3)]),
    dict(code="BRH", make="CORLASK", name="Bravik HD", body="pickup",
         body_text="Heavy-duty full-size pickup", stem="BRHD", seats="3 passengers",
         engines=["V58", "V75"], trans=["M5", "A4"], drive="Rear-wheel drive",
         plant="Kellsport, Kentucky", kind="truck",
         d=dims(133.0, 213.3, 79.0, 74.3, (67.6, 65.0), (40.8, None), (41.0, None),
                "Cargo box 8 ft, 50.0 in between the wheel housings", 34.7, 4720, 10000, 3310,
                "LT235/85R16E all-season radials", 47.3, (12, 16)),
         paints=["RD01", "BL02", "WH01", "BK01", "SI02", "TN02"],
         models=[("BH10", "Bravik 350 HD Regular Cab", 19480, "V58", "M5", 0, 3),
                 ("BH20", "Bravik 350 HD Deluxe Regular Cab", 22150, "V75", "A4", 1, 2)]),
    dict(code="KAS", make="CORLASK", name="Kastor", body="pickup", body_text="Compact pickup",
         stem="KAST", seats="3 passengers", engines=["I23", "V40"], trans=["M5", "A4"],
         drive="Rear-wheel drive", plant="Kellsport, Kentucky", kind="truck",
         d=dims(107.9, 184.3, 69.4, 64.1, (56.9, 57.0), (39.2, None), (42.4, None),
                "Cargo box 6 ft, 40.3 in between the wheel housings", 16.3, 2860, 5400, 1260,
                "P195/70R14 all-season radials", 36.2, (22, 27)),
         paints=["RD02", "BL06", "GR06", "WH01", "BK01", "SI01", "TQ01", "OR01"],
         models=[("KA10", "Kastor Regular Cab", 10225, "I23", "M5", 0, 3),
                 ("KA20", "Kastor Custom Regular Cab", 12140, "I23", "M5", 1, 3),
                 ("KA30", "Kastor Sport Regular Cab", 14890, "V40", "M5", 1, 2)]),
    dict(code="TUN", make="CORLASK", name="Tundrel", body="sport utility",
         body_text="4-door sport utility", stem="TUND", seats="5 passengers",
         engines=["V40"], trans=["M5", "A4"], drive="Four-wheel drive",
         plant="Kellsport, Kentucky", kind="4x4",
         d=dims(111.9, 184.3, 70.2, 67.5, (58.3, 58.3), (39.9, 39.1), (42.4, 37.7),
                "Cargo area 79.3 cu ft with the rear seat folded", 19.3, 3980, 5600, 1260,
                "P235/75R15 all-terrain radials", 37.3, (16, 20)),
         paints=["RD01", "BL05", "BL07", "GR02", "GR06", "WH01", "BK01", "SI02", "TN02",
                 "BR02", "GY03"],
         models=[("TU10", "Tundrel Custom 4x4", 20870, "V40", "M5", 0, 3),
                 ("TU20", "Tundrel Deluxe 4x4", 23230, "V40", "M5", 1, 3),
                 ("TU30", "Tundrel Eddington 4x4", 26535, "V40", "A4", 3, 2)]),
    dict(code="BRO", make="CORLASK", name="Bronsk", body="sport utility",
         body_text="Full-size sport utility", stem="BRON", seats="6 passengers",
         engines=["V50", "V58"], trans=["A4"], drive="Four-wheel drive",
         plant="Kellsport, Kentucky", kind="4x4",
         d=dims(104.7, 183.6, 79.1, 74.4, (65.1, 65.3), (39.9, 39.5), (41.1, 36.9),
                "Cargo area 85.3 cu ft with the rear seat folded", 32.0, 4560, 7800, 1340,
                "LT235/75R15 all-terrain radials", 36.4, (13, 16)),
         paints=["RD01", "BL02", "GR06", "WH01", "BK01", "SI02", "TN02"],
         models=[("BN10", "Bronsk Custom 4x4", 21840, "V50", "A4", 0, 3),
                 ("BN20", "Bronsk Eddington 4x4", 26170, "V58", "A4", 2, 2)]),
    dict(code="ARV", make="CORLASK", name="Arvenne", body="van", body_text="Full-size passenger van",
         stem="ARVE", seats="8 to 15 passengers", engines=["I49", "V58"], trans=["A4"],
         drive="Rear-wheel drive", plant="Dalmont, Ohio", kind="truck",
         d=dims(138.0, 211.8, 79.9, 80.7, (69.4, 67.4), (42.3, 40.1), (40.3, 36.2),
                "Cargo area 54.6 cu ft behind the rear bench", 35.0, 4890, 7700, 2320,
                "LT215/85R16D all-season radials", 48.1, (13, 17)),
         paints=["RD01", "BL02", "WH01", "BK01", "SI02", "TN02", "GR06"],
         models=[("AR10", "Arvenne Passenger Van", 19980, "I49", "A4", 0, 3),
                 ("AR20", "Arvenne Custom Passenger Van", 21905, "V58", "A4", 1, 3),
                 ("AR30", "Arvenne Estate Passenger Van", 23615, "V58", "A4", 2, 2)]),
    dict(code="ARC", make="CORLASK", name="Arvenne Cargo", body="van", body_text="Full-size cargo van",
         stem="ARVC", seats="2 passengers", engines=["I49", "V58"], trans=["A4"],
         drive="Rear-wheel drive", plant="Dalmont, Ohio", kind="truck",
         d=dims(138.0, 211.8, 79.9, 80.7, (69.4, 67.4), (42.3, None), (40.3, None),
                "Cargo area 256.0 cu ft behind the front seats", 35.0, 4490, 7700, 3560,
                "LT215/85R16D all-season radials", 48.1, (14, 18)),
         paints=["RD01", "WH01", "BK01", "SI02"],
         # the base cargo van has no packages (asking for them logs its missing
         # OPTIONP rows, as the interface does for any such model)
         models=[("AC10", "Arvenne 150 Cargo Van", 16450, "I49", "A4", 0, 0),
                 ("AC20", "Arvenne 250 Cargo Van", 17980, "V58", "A4", 0, 2)]),
    dict(code="MER", make="CORLASK", name="Meridan", body="sport utility",
         body_text="2-door compact sport utility", stem="MERI", seats="4 passengers",
         engines=["V40"], trans=["M5", "A4"], drive="Four-wheel drive",
         plant="Kellsport, Kentucky", kind="4x4",
         d=dims(102.1, 174.5, 70.2, 67.9, (58.3, 58.3), (39.6, 39.1), (42.4, 35.6),
                "Cargo area 69.4 cu ft with the rear seat folded", 19.3, 3680, 5100, 1100,
                "P235/75R15 all-terrain radials", 35.2, (17, 21)),
         paints=["RD02", "BL06", "GR06", "WH01", "BK01", "TQ01", "OR01"],
         models=[("ME10", "Meridan Sport 4x4", 17690, "V40", "M5", 0, 2),
                 ("ME20", "Meridan Deluxe 4x4", 19940, "V40", "M5", 1, 2)]),
    dict(code="VEL", make="CORLASK", name="Vellis", body="van", body_text="Rear-drive compact van",
         stem="VELL", seats="7 passengers", engines=["V30", "V40"], trans=["A4"],
         drive="Rear-wheel drive", plant="Dalmont, Ohio", kind="rwd",
         d=dims(119.1, 190.3, 72.0, 72.2, (61.5, 60.0), (39.5, 38.9), (40.4, 36.0),
                "Cargo area 128.4 cu ft behind the front seats", 21.0, 3730, 5000, 1480,
                "P215/75R14 all-season radials", 42.4, (17, 22)),
         paints=["RD01", "BL02", "GR02", "WH01", "BK01", "SI02", "TN02", "BR02"],
         models=[("VE10", "Vellis Custom Wagon", 17460, "V30", "A4", 0, 3),
                 ("VE20", "Vellis Deluxe Wagon", 19980, "V40", "A4", 1, 3),
                 ("VE30", "Vellis Eddington Wagon", 22890, "V40", "A4", 2, 2)]),
]

LEASE = {"VAKO": (58.0, 54.0, 46.0), "SELVANE": (62.0, 57.0, 50.0), "CORLASK": (60.0, 55.0, 48.0)}
WARRANTY = {"VAKO": "3 years / 36,000 miles", "SELVANE": "4 years / 50,000 miles",
            "CORLASK": "3 years / 36,000 miles"}
ENGINE_PRICE_STEP = 650  # each step up the line's engine list


def engine_rank(line, eng):
    return line["engines"].index(eng)


# ---- packages ----
def fits(code, line):
    return line["body"] in OPTIONS[code][3]


def tow_rated(line):
    return line["d"]["tow"] >= 1500 and fits("TT01", line)


def item_allowed(code, line):
    if not fits(code, line):
        return False
    if code in ("TT01", "HB01") and not tow_rated(line):
        return False
    if code == "LD01" and line["drive"] == "Front-wheel drive":
        return False
    if code in ("RB01", "AL02") and line["body"] == "van" and line["kind"] != "truck":
        return False  # truck equipment, not for the minivans
    if code in ("CS01", "PI01") and line["seats"] == "2 passengers":
        return False  # a cargo van has no rear seats or side glass
    return True


def cleaned(items):
    """Drops the items that another item of the list supersedes, keeping order."""
    gone = {s for c in items for s in SUPERSEDES.get(c, [])}
    out = []
    for c in items:
        if c not in gone and c not in out:
            out.append(c)
    return out


def content_of(line, trim, k):
    """Standard items of package k of a model whose base holds groups [0, trim)."""
    groups = [g for _, g in allowed_groups(line)]
    if trim + k > len(groups):
        sys.exit(f"{line['code']}: not enough content groups for {trim + k}")
    items = list(BASE_ITEMS)
    for g in groups[:trim + k]:
        items += g
    return cleaned(items)


def optional_items(line, model, fixed, k, npk):
    """(code, price) of the optional items of one package, added items excluded."""
    _, _, _, std_eng, std_trans, trim, _ = model
    items = []
    # engines: the standard one included, larger ones at a price, smaller ones a credit
    if len(line["engines"]) > 1:
        r0 = engine_rank(line, std_eng)
        for e in line["engines"]:
            step = engine_rank(line, e) - r0
            price = -2 if step == 0 else step * ENGINE_PRICE_STEP if step > 0 else -r5(
                -step * ENGINE_PRICE_STEP * 0.6)
            items.append(("E" + e, price))
    # transmissions: the standard one included; the packages above the base
    # from the second content level on take the automatic at no charge and are
    # not offered with the manual
    if len(line["trans"]) > 1:
        upper = k >= 1 and trim + k >= 2
        for t in line["trans"]:
            if t == std_trans:
                price = 0 if upper and t == "M5" else -2
            elif t == "M5":
                price = 0 if upper else -1  # the manual instead of the automatic
            else:
                price = -1 if upper else 815
            items.append((TRANS[t][1], price))
    # what fits from the next two content groups and the extras of the level,
    # leaving out what the package holds or has superseded
    level = trim + k
    pool = []
    for _, g in allowed_groups(line)[level:level + 2]:
        pool += g
    pool += [c for c in EXTRA_OPTIONAL if EXTRA_LEVEL.get(c, 0) <= level]
    gone = {s for c in fixed for s in SUPERSEDES.get(c, [])}
    for c in pool:
        if c in fixed or c in gone or not item_allowed(c, line):
            continue
        if c in ADDED_BY and ADDED_BY[c] not in fixed:
            continue  # offered only together with its optional item
        if c in [x for x, _ in items]:
            continue
        items.append((c, OPTIONS[c][2]))
    # the radio delete credit where a plain radio is standard
    if ("RD01" in fixed or "RD02" in fixed) and line["body"] in ("pickup", "van", "sedan"):
        items.append(("RDEL", OPTIONS["RDEL"][2]))
    # bucket seats instead of the bench at no charge in the pickups' upper packages
    if line["body"] == "pickup" and k >= 1:
        items.append(("BK01", -1))
    return items


ADDED_BY = {a: c for c, v in ADDED.items() for a, _ in v}
# The package level from which an extra optional item is offered.
EXTRA_LEVEL = {"MR01": 1, "CP01": 2, "CDCH": 3}


def allowed_groups(line):
    """The content groups with the items that fit the line; empty groups dropped."""
    out = [(n, [c for c in g if item_allowed(c, line)]) for n, g in GROUPS]
    return [(n, g) for n, g in out if g]


def main():
    os.makedirs(OUT, exist_ok=True)
    config = Table("CONFIG")
    for name in ("VAKO", "SELVANE", "CORLASK", "FOREIGN"):
        config.field(name, "L", 1)
    config.row("T", "T", "T", "F")
    config.write("Make switches of the disk: which makes the programs list.")

    profile_labels = ["Base price from", "Base price to", "Body type", "Seating", "Engines",
                      "Transmissions", "Drive", "EPA fuel economy (mpg)", "Basic warranty",
                      "Assembly plant"]
    modlilab = Table("MODLILAB")
    modlilab.field("LAB_NO", "C", 2)
    modlilab.field("LABEL", "C", 30)
    modlilab.tag("MODLILAB", "LAB_NO")
    for i, label in enumerate(profile_labels):
        modlilab.row(f"{i + 1:02d}", label)
    modlilab.write("Profile labels: row i labels MODELLIN field i + 5.")

    modellin = Table("MODELLIN")
    for f in [("MAKE", "C", 8), ("MODLINECOD", "C", 3), ("MODLINENAM", "C", 30),
              ("STYLEFLAG", "L", 1), ("LOBASEPRIC", "N", 10, 2), ("HIBASEPRIC", "N", 10, 2),
              ("BODY", "C", 45), ("SEATING", "C", 45), ("ENGINES", "C", 45),
              ("TRANSMISS", "C", 45), ("DRIVE", "C", 45), ("FUELECON", "C", 45),
              ("WARRANTY", "C", 45), ("ASSEMBLY", "C", 45), ("CARCLIP", "C", 8),
              ("SHWRM_CODE", "C", 8)]:
        modellin.field(*f)
    modellin.tag("MLL_MAKE", "MAKE")
    modellin.tag("MLL_CODE", "MODLINECOD")

    style = Table("STYLE")
    style.field("MLL_CODE", "C", 3)
    style.field("STY_CODE", "C", 3)
    style.field("STY_NAME", "C", 30)
    style.tag("STY_MLL", "MLL_CODE")
    style.tag("STY_COD", "STY_CODE")

    model = Table("MODEL")
    for f in [("MLL_CODE", "C", 3), ("STY_CODE", "C", 3), ("MOD_CODE", "C", 4),
              ("MODEL_NAME", "C", 50), ("MSRP", "N", 10, 2), ("LEASE_ADJ1", "N", 6, 2),
              ("LEASE_ADJ2", "N", 6, 2), ("LEASE_ADJ3", "N", 6, 2)]:
        model.field(*f)
    for i in range(len(SPEC_LABELS)):
        model.field(f"SPEC{i + 1:02d}", "C", 5)
    model.tag("MODEL", "MLL_CODE+STY_CODE+MOD_CODE")

    modellab = Table("MODELLAB")
    modellab.field("LAB_NO", "C", 2)
    modellab.field("LABEL", "C", 30)
    modellab.tag("MODELLAB", "LAB_NO")
    for i, (_, label) in enumerate(SPEC_LABELS):
        modellab.row(f"{i + 1:02d}", label)

    spec = Table("SPEC")
    spec.field("SPEC_CODE", "C", 5)
    spec.field("TYPE", "C", 1)
    spec.field("TEXT", "C", 120)
    spec.tag("SPEC", "SPEC_CODE")
    spec_codes = {}

    def spec_code(pos, text):
        key = (SPEC_LABELS[pos][0], text)
        if key not in spec_codes:
            code = f"S{len(spec_codes) + 1:04d}"
            spec_codes[key] = code
            spec.row(code, SPEC_LABELS[pos][0], text)
        return spec_codes[key]

    optionp = Table("OPTIONP")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("PKG_NAME", "C", 4),
              ("PRICE", "N", 10, 2), ("SAVINGS", "N", 10, 2)]:
        optionp.field(*f)
    optionp.tag("OPTIONP", "MOD_CODE+PKG_CODE")

    poption = Table("POPTION")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("PRICE", "N", 10, 2), ("AUTOSELECT", "C", 1)]:
        poption.field(*f)
    poption.tag("POPTION", "MOD_CODE+PKG_CODE")

    coption = Table("COPTION")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("OPT_ADD", "C", 4), ("PRICE", "N", 10, 2)]:
        coption.field(*f)
    coption.tag("COPTION", "MOD_CODE+PKG_CODE+OPT_CODE")

    optioncc = Table("OPTIONCC")
    for f in [("MOD_CODE", "C", 4), ("PKG_CODE", "C", 3), ("OPT_CODE", "C", 4),
              ("OPT_ADJ", "C", 4), ("PRICE", "N", 10, 2)]:
        optioncc.field(*f)
    optioncc.tag("OPTIONCC", "MOD_CODE+PKG_CODE+OPT_CODE")

    option = Table("OPTION", "F5")
    option.field("OPT_CODE", "C", 4)
    option.field("CLASS", "C", 1)
    option.field("TEXT", "M", 10)
    option.tag("OPTION", "OPT_CODE")
    for code, (cls, text, _, _) in OPTIONS.items():
        option.row(code, cls, text)
    for e, (name, *_rest) in ENGINES.items():
        option.row("E" + e, "E", f"{name} engine, {ENGINES[e][2]}")
    for _, ocode, text in TRANS.values():
        option.row(ocode, "T", text)

    feat_cat = Table("FEAT_CAT")
    feat_cat.field("TYPE", "C", 3)
    feat_cat.field("TEXT", "C", 30)
    for t in FEAT_CATS:
        feat_cat.row(*t)
    spec_cat = Table("SPEC_CAT")
    spec_cat.field("TYPE", "C", 3)
    spec_cat.field("TEXT", "C", 30)
    for t in SPEC_CATS:
        spec_cat.row(*t)

    feattext = Table("FEATTEXT")
    feattext.field("CODE", "C", 4)
    feattext.field("TYPE", "C", 3)
    feattext.field("TEXT", "C", 250)
    feattext.tag("FEATTEXT", "CODE")
    for code, (typ, text, _) in FEATURES.items():
        feattext.row(code, typ, text)
    featlink = Table("FEATLINK")
    featlink.field("MOD_CODE", "C", 4)
    featlink.field("CODE", "C", 4)
    featlink.tag("FEATLINK", "MOD_CODE")

    colorm = Table("COLORM")
    colorm.field("MLL_CODE", "C", 3)
    colorm.field("CLR_CODE", "C", 4)
    for ch in "RGB":
        for i in range(70):
            colorm.field(f"{ch}{i:02d}", "N", 2, 0)
    colorm.tag("COLORM", "MLL_CODE")
    color = Table("COLOR")
    color.field("CLR_CODE", "C", 4)
    color.field("CLR_NAME", "C", 30)
    color.tag("COLOR", "CLR_CODE")
    for code, (name, *_rest) in PAINTS.items():
        color.row(code, name)

    codes_seen = set()
    for line in LINES:
        write_line(line, modellin, style, model, spec_code, optionp, poption, coption, optioncc,
                   featlink, colorm, codes_seen)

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
    colorm.write("Paint colours per model line: 70 palette entries (0..63), shadow to highlight.")
    color.write("Paint colour names.")


def line_epa(line, eng):
    city, hwy = line["d"]["epa"]
    r = engine_rank(line, eng)
    return city - 2 * r, hwy - 3 * r


def spec_texts(line, m, base_fixed):
    """The 28 specification texts of a model; None leaves the position empty."""
    d = line["d"]
    _, _, _, eng, trans, _, _ = m
    e = ENGINES[eng]
    r = engine_rank(line, eng)
    weight = d["weight"] + 110 * r
    tow = d["tow"] + 1000 * r if d["tow"] else 0
    city, hwy = line_epa(line, eng)
    upgrades = [ENGINES[x][0] for x in line["engines"] if engine_rank(line, x) > r]
    head_f, head_r = d["head"]
    leg_f, leg_r = d["leg"]
    fs, rs = SUSPENSION[line["kind"]]
    abs_std = "AB01" in base_fixed
    brakes = ("Power four-wheel disc with anti-lock control" if abs_std else
              "Power front disc, rear drum" + (", anti-lock optional" if fits("AB01", line)
                                                else ""))
    return [
        f"{d['wb']:.1f} in", f"{d['ln']:.1f} in", f"{d['wd']:.1f} in", f"{d['ht']:.1f} in",
        f"{d['trk'][0]:.1f} in / {d['trk'][1]:.1f} in",
        f"{head_f:.1f} in / {head_r:.1f} in" if head_r else f"{head_f:.1f} in",
        f"{leg_f:.1f} in / {leg_r:.1f} in" if leg_r else f"{leg_f:.1f} in",
        line["seats"], d["cargo"], f"{d['tank']:.1f} gallons",
        f"{e[0]}, {e[2]}", f"{e[1]} cu in ({e[0][:4]})",
        f"{e[3]} hp @ {e[4]:,} rpm", f"{e[5]} lb-ft @ {e[6]:,} rpm", e[7],
        TRANS[trans][0] + (" overdrive" if trans == "A4" else ""),
        line["drive"] + (", shift-on-the-fly transfer case" if line["kind"] == "4x4" else ""),
        ", ".join(upgrades) if upgrades else "",
        fs, rs, brakes,
        "Power recirculating ball" if line["kind"] in ("truck", "4x4") else
        "Power rack and pinion, speed sensitive",
        d["tires"], f"{d['turn']:.1f} ft",
        f"{weight:,} lb",
        (f"{tow:,} lb with the trailer towing package" if tow_rated(line) else
         f"{tow:,} lb") if tow else None,
        f"{d['payload'] - 60 * r:,} lb" if d["payload"] else None,
        f"{city} city / {hwy} highway",
    ]


def write_line(line, modellin, style, model, spec_code, optionp, poption, coption, optioncc,
               featlink, colorm, codes_seen):
    code, mk = line["code"], line["make"]
    styles = line.get("styles", [])
    models = line["models"]
    prices = [m[2] for m in models]
    best = max((line_epa(line, m[3]) for m in models))
    modellin.row(mk, code, line["name"], "T" if styles else "F", money(min(prices)),
                 money(max(prices)), line["body_text"], line["seats"],
                 ", ".join(ENGINES[e][0] for e in line["engines"]),
                 ", ".join(TRANS[t][0] for t in line["trans"]), line["drive"],
                 f"{best[0]} city / {best[1]} highway", WARRANTY[mk], line["plant"],
                 line["stem"], "S" + line["stem"][:7])
    for sc, sn in styles:
        style.row(code, sc, sn)
    sty = styles[0][0] if styles else ""
    for mi, m in enumerate(models):
        mc, mname, msrp, eng, trans, trim, npk = m
        assert mc not in codes_seen, mc
        codes_seen.add(mc)
        base_fixed = content_of(line, trim, 0)
        texts = spec_texts(line, m, base_fixed)
        codes = ["DDD" if t is None else spec_code(pos, t) for pos, t in enumerate(texts)]
        lease = [a - (msrp // 10000) for a in LEASE[mk]]
        model.row(code, sty, mc, mname, money(msrp), *(f"{a:.2f}" for a in lease), *codes)
        write_packages(line, m, optionp, poption, coption, optioncc)
        write_features(line, m, base_fixed, featlink)
    for pc in line["paints"]:
        name, r, g, b, metallic = PAINTS[pc]
        values = ramp(r, g, b, metallic)
        colorm.row(code, pc, *[e[0] for e in values], *[e[1] for e in values],
                   *[e[2] for e in values])


def write_packages(line, m, optionp, poption, coption, optioncc):
    mc, _, _, _, _, trim, npk = m
    base = content_of(line, trim, 0)
    value_of = lambda items: sum(max(0, OPTIONS[c][2]) for c in items)
    # a package is priced at the list value of what it adds to the base; each
    # content group it adds is discounted a little more than the one before
    price = savings = 0
    for k in range(npk):
        pkg = f"P{k + 1}A"
        name = f"{21 + trim}{k}A"
        fixed = content_of(line, trim, k)
        extra = [c for c in fixed if c not in base]
        value = value_of(extra) - value_of([s for c in extra for s in SUPERSEDES.get(c, [])
                                            if s in base])
        step = r5(value) - price if k > 0 else 0
        price += step
        savings += r5(step * min(0.4, 0.15 + 0.05 * (k - 1))) if k > 0 else 0
        optionp.row(mc, pkg, name, money(price), money(savings))
        for c in fixed:
            poption.row(mc, pkg, c, money(-2), "X")
        items = optional_items(line, m, fixed, k, npk)
        price_of = {c: p for c, p in items}
        for c, p in items:
            poption.row(mc, pkg, c, money(p), "O")
            for a, ap in ADDED.get(c, []):
                coption.row(mc, pkg, c, a, money(ap))
                price_of[a] = ap
        # price changes, only onto items that carry an amount in this package
        for c, _ in items:
            rules = list(ADJUST.get(c, []))
            for a, _ in ADDED.get(c, []):
                for t, delta in ADJUST.get(a, []):
                    if price_of.get(t, 0) > 0:
                        optioncc.row(mc, pkg, a, t, money(delta))
            if c[0] == "E" and c[1:] in ENGINES and price_of[c] > 0:
                rules.append(("TT01", TOW_DISCOUNT))
            for t, delta in rules:
                if price_of.get(t, 0) > 0:
                    optioncc.row(mc, pkg, c, t, money(delta))


def write_features(line, m, base_fixed, featlink):
    mc, _, _, _, _, _, _ = m
    chosen = []
    for fc, (_, _, cond) in FEATURES.items():
        if cond is None:
            ok = True
        elif isinstance(cond, set):
            ok = line["body"] in cond
        elif callable(cond):
            ok = cond(line)
        elif cond.startswith("!"):
            ok = cond[1:] not in base_fixed
        else:
            ok = cond in base_fixed
        if ok:
            chosen.append(fc)
    for fc in chosen:
        featlink.row(mc, fc)


if __name__ == "__main__":
    main()
