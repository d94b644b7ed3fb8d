"""The demo database's table descriptions (disk/db/*.txt) as the disk's
picture builders read them: FIELD lines name the columns, ROW lines hold
the values, '|'-separated."""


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
