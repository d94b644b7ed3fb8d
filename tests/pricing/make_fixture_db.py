#!/usr/bin/env python3
"""Writes the description texts of the small test database of the pricing
program's end-to-end tests: three model lines of the demo database (one per
make) and a line without models, made by the demo generator's own code; the second
model of the last line has no packages.

  make_fixture_db.py DEMO_GENERATOR OUT_DIR
"""
import os
import importlib.util
import sys

KEEP = ("TES", "PEL", "KAS")


def main():
    gen_path, out = sys.argv[1], sys.argv[2]
    spec = importlib.util.spec_from_file_location("gen_demo_db", gen_path)
    gen = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(gen)
    lines = [line for line in gen.LINES if line["code"] in KEEP]
    if len(lines) != len(KEEP):
        sys.exit("fixture: the demo generator lacks one of the lines %s" % (KEEP,))
    gen.LINES = lines
    gen.OUT = out
    gen.main()
    # A line without models (no MODEL rows), sharing the first line's picture.
    path = os.path.join(out, "MODELLIN.txt")
    with open(path, encoding="latin-1") as f:
        text = f.read().splitlines()
    first = next(i for i, t in enumerate(text) if t.startswith("ROW "))
    fields = text[first][4:].split("|")
    fields[1], fields[2], fields[4], fields[5] = "NOM", "Nomodel", "0.00", "0.00"
    text.insert(first + 1, "ROW " + "|".join(fields))
    with open(path, "w", encoding="latin-1", newline="\n") as f:
        f.write("\n".join(text) + "\n")
    drop_packages(out, lines[-1]["models"][1][0])


def drop_packages(out, model):
    """Removes the package rows of one model."""
    for table in ("OPTIONP", "POPTION", "COPTION", "OPTIONCC"):
        path = os.path.join(out, table + ".txt")
        with open(path, encoding="latin-1") as f:
            text = f.read().splitlines()
        text = [t for t in text if not t.startswith("ROW %s|" % model)]
        with open(path, "w", encoding="latin-1", newline="\n") as f:
            f.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
