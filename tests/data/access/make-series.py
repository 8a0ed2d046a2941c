#!/usr/bin/env python3
"""Writes series.mdb: events.mdb with its table Events holding repeating events.

Nothing on Debian writes Jet 4 files, so this rewrites three 4 KiB pages of events.mdb in place:
the table definition of Events (two more text columns, rule and exdates), its data page (the rows
below) and the leaf page of its primary key on ID. Every other page is kept as it is, so the
catalogue, the page usage maps and the other tables stay valid.

    python3 tests/data/access/make-series.py [OUTPUT]   (tests/data/access/series.mdb by default)
"""

import struct
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
PAGE = 4096
# Pages of table Events in events.mdb (its catalogue entry points at the definition).
TDEF_PAGE, INDEX_PAGE, DATA_PAGE = 24, 26, 27

TEXT_COLUMNS = [  # (name, length in characters)
    ("name", 255), ("startdate", 20), ("starttime", 20), ("enddate", 20), ("endtime", 20),
    ("color", 20), ("url", 255), ("rule", 255), ("exdates", 255)]
# ID, then the text columns in order; None is a real NULL.
ROWS = [
    (1, "Yoga", "2025-03-04", "18:00", None, "19:30", "#3788d8", None,
     "FREQ=WEEKLY;BYDAY=TU", "2025-03-18, 2025-04-15"),
    (2, "Board meeting", "2025-01-31", "10:00", "2025-01-31", "11:00", "#FF0000",
     "https://example.com/board", "FREQ=MONTHLY;BYDAY=-1FR;UNTIL=20251231", None),
    (3, "Founding day", "2020-06-15", None, None, None, "#00AA00", None, "FREQ=YEARLY", None),
    (4, "Open house", "2025-03-20", "14:00", None, "17:00", None, None, None, None),
]

COLUMN_TAG = 1625  # the structure tag at the head of every column block
TYPE_LONG, TYPE_TEXT = 0x04, 0x0A
FLAG_FIXED, FLAG_UPDATABLE, FLAG_AUTONUMBER = 0x01, 0x02, 0x04
SORT_GENERAL = 0x0409


def column_block(col_type, number, var_index, flags, length):
    return struct.pack("<BIHHHHHBBIHH", col_type, COLUMN_TAG, number, var_index, number,
                       SORT_GENERAL if col_type == TYPE_TEXT else 0, 0, flags, 0, 0, 0, length)


def ucs2_name(name):
    encoded = name.encode("utf-16-le")
    return struct.pack("<H", len(encoded)) + encoded


def table_definition(old):
    """The definition page of Events with the columns above; header, index and usage map
    pointers are those of events.mdb."""
    real_indexes, = struct.unpack_from("<I", old, 51)
    assert real_indexes == 1, "events.mdb's Events has exactly one index, its primary key"
    header = bytearray(old[8:63])  # from the definition's length to the usage map pointers
    struct.pack_into("<II", header, 8, len(ROWS), len(ROWS))  # rows; the last autonumber given
    struct.pack_into("<HHH", header, 33, 1 + len(TEXT_COLUMNS), len(TEXT_COLUMNS),
                     1 + len(TEXT_COLUMNS))  # column slots, variable ones, columns
    index_rows = struct.pack("<III", 0, len(ROWS), 0)
    columns = column_block(TYPE_LONG, 0, 0, FLAG_FIXED | FLAG_UPDATABLE | FLAG_AUTONUMBER, 4)
    for number, (_, characters) in enumerate(TEXT_COLUMNS, start=1):
        columns += column_block(TYPE_TEXT, number, number - 1, FLAG_UPDATABLE, 2 * characters)
    names = ucs2_name("ID") + b"".join(ucs2_name(name) for name, _ in TEXT_COLUMNS)
    # The index blocks (one physical, one logical, its name, the 0xFFFF end of the variable
    # column maps) follow the old column names unchanged.
    old_columns, = struct.unpack_from("<H", old, 45)
    offset = 63 + 12 + 25 * old_columns
    for _ in range(old_columns):
        offset += 2 + struct.unpack_from("<H", old, offset)[0]
    old_end, = struct.unpack_from("<I", old, 8)
    body = bytes(header) + index_rows + columns + names + old[offset:old_end]
    end = 8 + len(body)
    page = bytearray(PAGE)
    page[0:8] = old[0:8]
    page[8:end] = body
    struct.pack_into("<I", page, 8, end)  # length of the definition on this page
    struct.pack_into("<H", page, 2, PAGE - end - 8)  # free space, less 8
    return bytes(page)


def row(values):
    """A Jet 4 row: column count, the fixed ID, the texts as UCS-2, then the end of the data,
    the text offsets last to first, their count and the null mask (1 = not null)."""
    ident, *texts = values
    data = struct.pack("<HI", 1 + len(texts), ident)
    offsets, mask = [], 1
    for bit, text in enumerate(texts, start=1):
        offsets.append(len(data))
        if text is not None:
            data += text.encode("utf-16-le")
            mask |= 1 << bit
    trailer = struct.pack("<H", len(data)) + b"".join(struct.pack("<H", o) for o in offsets[::-1])
    trailer += struct.pack("<H", len(texts)) + mask.to_bytes((len(values) + 7) // 8, "little")
    return data + trailer


def data_page(old):
    """Rows are stored from the end of the page backwards; the header lists where each starts."""
    page = bytearray(PAGE)
    page[0:12] = old[0:12]  # type, owning table, write stamp
    end = PAGE
    struct.pack_into("<H", page, 12, len(ROWS))
    for number, values in enumerate(ROWS):
        encoded = row(values)
        end -= len(encoded)
        page[end:end + len(encoded)] = encoded
        struct.pack_into("<H", page, 14 + 2 * number, end)
    struct.pack_into("<H", page, 2, end - 14 - 2 * len(ROWS))
    return bytes(page)


def index_leaf(old):
    """Leaf entries: 0x7F, the ID big-endian with its sign bit flipped, then the row's page
    (3 bytes, big-endian) and row number. A bit mask after the header marks where each entry
    after the first starts, and where the last one ends."""
    first_entry, mask_start = 0x1E0, 0x1B
    page = bytearray(PAGE)
    page[0:mask_start] = old[0:mask_start]
    entries = b""
    for number, values in enumerate(ROWS):
        entries += b"\x7f" + struct.pack(">I", values[0] ^ 0x80000000) \
            + DATA_PAGE.to_bytes(3, "big") + bytes([number])
        bit = len(entries)
        page[mask_start + bit // 8] |= 1 << (bit % 8)
    page[first_entry:first_entry + len(entries)] = entries
    struct.pack_into("<H", page, 2, PAGE - first_entry - len(entries))
    return bytes(page)


def main():
    database = bytearray((HERE / "events.mdb").read_bytes())
    for number, rewrite in ((TDEF_PAGE, table_definition), (DATA_PAGE, data_page),
                            (INDEX_PAGE, index_leaf)):
        old = bytes(database[number * PAGE:(number + 1) * PAGE])
        database[number * PAGE:(number + 1) * PAGE] = rewrite(old)
    Path(sys.argv[1] if len(sys.argv) > 1 else HERE / "series.mdb").write_bytes(database)


if __name__ == "__main__":
    main()
