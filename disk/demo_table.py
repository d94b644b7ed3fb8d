"""The demo database's table descriptions (disk/db/*.txt) as the disk's
picture builders read them: FIELD lines name the columns, ROW lines hold
the values, '|'-separated; and the body kind of a model line, which both
builders draw their cars by."""


def read_rows(path):
    """Every ROW of the description at `path` as a dict from field name to text."""
    fields, rows = [], []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("FIELD "):
                fields.append(line.split()[1])
            elif line.startswith("ROW "):
                rows.append(dict(zip(fields, line[4:].split("|"))))
    return rows


# Words of a model line's body text, the most telling first, and the body
# kind each names.
BODY_WORDS = (("convertible", "convertible"), ("roadster", "convertible"),
              ("minivan", "minivan"), ("compact van", "minivan"), ("cargo van", "cargo"),
              (" van", "van"), ("wagon", "wagon"), ("hatchback", "wagon"), ("pickup", "pickup"),
              ("2-door compact sport utility", "utility2"), ("sport utility", "utility"),
              ("utility", "utility"), ("fastback", "fastback"), ("coupe", "coupe"))


def body_kind(body_text, name=""):
    """The body kind of a model line from its body text (BODY); a speedster
    by name is a convertible whatever its text says; "sedan" when no word fits."""
    if "speedster" in name.lower():
        return "convertible"
    t = " " + body_text.lower()
    for word, kind in BODY_WORDS:
        if word in t:
            return kind
    return "sedan"
