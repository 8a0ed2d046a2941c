"""Writes the small fonts the font combo box tests install: one ordinary outline family, one whose
name begins with "@", one symbol font and one bitmap font. Usage: make-test-fonts.py FOLDER"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable


def box_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def outline_font(path, family, symbol=False):
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "A", "B"])
    first = 0xF041 if symbol else 0x41
    fb.setupCharacterMap({first: "A", first + 1: "B"})
    if symbol:
        # A symbol font maps its glyphs through the Windows symbol encoding only.
        table = CmapSubtable.newSubtable(4)
        table.platformID, table.platEncID, table.language = 3, 0, 0
        table.cmap = {first: "A", first + 1: "B"}
        fb.font["cmap"].tables = [table]
    empty = TTGlyphPen(None).glyph()
    fb.setupGlyf({".notdef": empty, "A": box_glyph(), "B": box_glyph()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (600, 100), "B": (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                ulCodePageRange1=(1 << 31) if symbol else 1)
    fb.setupPost()
    fb.save(path)


def bitmap_font(path, family):
    # BDF: a bitmap font in plain text, 8 x 8 pixels, one glyph.
    rows = ["FF", "81", "81", "81", "81", "81", "81", "FF"]
    lines = [
        "STARTFONT 2.1",
        "FONT -kalo-%s-medium-r-normal--8-80-75-75-c-80-iso10646-1" % family.replace(" ", ""),
        "SIZE 8 75 75",
        "FONTBOUNDINGBOX 8 8 0 0",
        "STARTPROPERTIES 4",
        'FAMILY_NAME "%s"' % family,
        "FONT_ASCENT 8",
        "FONT_DESCENT 0",
        "DEFAULT_CHAR 65",
        "ENDPROPERTIES",
        "CHARS 1",
        "STARTCHAR A",
        "ENCODING 65",
        "SWIDTH 1000 0",
        "DWIDTH 8 0",
        "BBX 8 8 0 0",
        "BITMAP",
        *rows,
        "ENDCHAR",
        "ENDFONT",
    ]
    with open(path, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    outline_font(os.path.join(folder, "outline.ttf"), "Kalo Test Outline")
    outline_font(os.path.join(folder, "vertical.ttf"), "@Kalo Test Vertical")
    outline_font(os.path.join(folder, "symbol.ttf"), "Kalo Test Symbol", symbol=True)
    bitmap_font(os.path.join(folder, "bitmap.bdf"), "Kalo Test Bitmap")


if __name__ == "__main__":
    main()
