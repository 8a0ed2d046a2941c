#!/usr/bin/env python3
"""Writes a calendar record again with every string in the 8-bit form an ANSI build of the
class library writes (no marker; one length byte, or FF and a WORD; the text's bytes), the text
as UTF-8, which is what the platform reads 8-bit text as under the C locale.

    to-8-bit.py IN.bin OUT.bin
"""
import struct
import sys

# The record's fields in order: I a 4-byte integer, S a string (core/archive-record.cpp).
FIELDS = "III" + "S" * 8 + "I" + "SS" + "I" * 7 + "SSS" + "I" * 7 + "I" * 11


def read_string(data, at):
    if data[at:at + 3] != b"\xff\xfe\xff":
        raise ValueError(f"no UTF-16 string at {at}")
    at += 3
    length = data[at]
    at += 1
    if length == 0xFF:
        (length,) = struct.unpack_from("<H", data, at)
        at += 2
    text = data[at:at + 2 * length].decode("utf-16-le")
    return text, at + 2 * length


def write_string(text):
    raw = text.encode("utf-8")
    prefix = bytes([len(raw)]) if len(raw) < 0xFF else b"\xff" + struct.pack("<H", len(raw))
    return prefix + raw


def convert(data):
    out = bytearray()
    at = 0
    for kind in FIELDS:
        if kind == "I":
            out += data[at:at + 4]
            at += 4
        else:
            text, at = read_string(data, at)
            out += write_string(text)
    # The event lines, then the breakpoint pairs: a WORD count each, then the strings.
    for per_entry in (1, 2):
        (count,) = struct.unpack_from("<H", data, at)
        out += data[at:at + 2]
        at += 2
        for _ in range(count * per_entry):
            text, at = read_string(data, at)
            out += write_string(text)
    if at != len(data):
        raise ValueError("bytes after the record")
    return bytes(out)


if __name__ == "__main__":
    source, target = sys.argv[1:3]
    with open(source, "rb") as f:
        converted = convert(f.read())
    with open(target, "wb") as f:
        f.write(converted)
