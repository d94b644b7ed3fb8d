# Prints a table's records as python3-dbfread reads them: one line per
# record, each field as hex of its stored bytes, memo fields as hex of the
# memo text; the undeleted records first, then a line DELETED and the rest.
import sys

import dbfread
from dbfread import FieldParser


class RawButMemo(FieldParser):
    def parse(self, field, data):
        if field.type in "MGP":
            return FieldParser.parse(self, field, data)
        return data


def line(table, rec):
    out = []
    for f in table.fields:
        v = rec[f.name]
        if v is None:
            v = b""
        if isinstance(v, str):
            v = v.encode("latin-1")
        out.append(v.hex())
    return ",".join(out)


table = dbfread.DBF(sys.argv[1], parserclass=RawButMemo, encoding="latin-1")
for rec in table:
    print(line(table, rec))
print("DELETED")
for rec in table.deleted:
    print(line(table, rec))
