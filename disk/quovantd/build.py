#!/usr/bin/env python3
"""Builds the pricing program's demo disk content.

  build.py pictures MODELLIN.txt WORKDIR OUT.glb ECL_MAKE GLIB_TOOL RSVG_CONVERT
      every picture as SVG, rendered by rsvg-convert, matched to the one
      palette by the clip maker and packed into the picture library;
  build.py res IN.res OUT.res
      the resource file with its touch lines filled in from the layout and
      every line ended by CR LF.
"""
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing generated in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from art import all_pictures, position  # noqa: E402
from demo_table import read_rows  # noqa: E402
from layout import rect  # noqa: E402
from palette import palette_text  # noqa: E402


def model_lines(path):
    """(clip stem, body text, name) of every model line, in table order."""
    return [(r["CARCLIP"].strip(), r.get("BODY", ""), r.get("MODLINENAM", ""))
            for r in read_rows(path)]


def run(cmd):
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("%s failed: %s%s" % (" ".join(cmd), r.stdout, r.stderr))


def pictures(db, work, out, ecl_make, glib_tool, rsvg_convert):
    os.makedirs(work, exist_ok=True)
    pal = os.path.join(work, "palette.txt")
    with open(pal, "w") as f:
        f.write(palette_text())
    clips = []
    for stem, text in sorted(all_pictures(model_lines(db)).items()):
        base = os.path.join(work, stem)
        with open(base + ".svg", "w") as f:
            f.write(text)
        run([rsvg_convert, base + ".svg", "-o", base + ".png"])
        x, y = position(stem)
        run([ecl_make, "-p", pal, "-x", str(x), "-y", str(y), base + ".png", base + ".ecl"])
        clips.append(base + ".ecl")
    if len(clips) > 320:
        sys.exit("%d pictures: the picture library holds 320 items" % len(clips))
    run([glib_tool, "pack", out] + clips)


def touch_lines(names):
    """One text line per rectangle recording its corners as positions 2i and 2i + 1."""
    lines = []
    for i, name in enumerate(names):
        x1, y1, x2, y2 = rect(name)
        lines.append("# %s\r\n" % name)
        lines.append("\\x%d\\\\y%d\\\\p%d\\\\x%d\\\\y%d\\\\p%d\\\r\n" %
                     (x1, y1, 2 * i, x2, y2, 2 * i + 1))
    return lines


def res(src, out):
    result = []
    with open(src, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if line.startswith("@TP "):
                result += touch_lines(line.split()[1:])
            else:
                result.append(line + "\r\n")
    with open(out, "w", encoding="latin-1", newline="") as f:
        f.writelines(result)


if __name__ == "__main__":
    if len(sys.argv) == 8 and sys.argv[1] == "pictures":
        pictures(*sys.argv[2:])
    elif len(sys.argv) == 4 and sys.argv[1] == "res":
        res(*sys.argv[2:])
    else:
        sys.exit(__doc__)
