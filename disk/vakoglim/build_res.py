#!/usr/bin/env python3
"""Joins resource-text sources into one resource file with CR LF line ends.

usage: build_res.py out.res in1.res.in [in2.res.in ...]
Comment lines outside nodes are kept: the reader never looks at them."""
import sys


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    lines = []
    for name in argv[2:]:
        with open(name, encoding="cp437") as f:
            lines.extend(line.rstrip("\r\n") for line in f)
    with open(argv[1], "w", encoding="cp437", newline="") as out:
        out.write("".join(line + "\r\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
