"""Writes the small fonts the tests use, and a fontconfig configuration (fonts.conf) that adds them
to the machine's fonts. The font combo box tests install one ordinary outline family, one whose
name begins with "@", one symbol font and one bitmap font. The web font tests see, through
FONTCONFIG_FILE, families whose licence and kind they check: "Kalo Test Restricted" (a serif whose
licence forbids embedding), "Kalo Test Faces" (a sans serif with a regular face, an editable
italic face with PostScript outlines, a bold face licensed for preview and print only, a light
and a condensed face), and "Kalo Test Collection" (a face in a font collection).
Usage: make-test-fonts.py FOLDER"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables._c_m_a_p import CmapSubtable
from fontTools.ttLib.ttCollection import TTCollection

# The OS/2 embedding bits and the IBM family classes the web font tests use.
RESTRICTED, PREVIEW_AND_PRINT, EDITABLE = 0x0002, 0x0004, 0x0008
SERIF_CLASS, SANS_SERIF_CLASS = 1 << 8, 8 << 8


def box_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.glyph()


def box_charstring():
    pen = T2CharStringPen(600, None)
    pen.moveTo((100, 0))
    pen.lineTo((100, 700))
    pen.lineTo((500, 700))
    pen.lineTo((500, 0))
    pen.closePath()
    return pen.getCharString()


def outline_font(path, family, symbol=False, style="Regular", weight=400, italic=False, width=5,
                 fs_type=0, family_class=0, cff=False):
    fb = FontBuilder(1000, isTTF=not cff)
    fb.setupGlyphOrder([".notdef", "A", "B"])
    first = 0xF041 if symbol else 0x41
    fb.setupCharacterMap({first: "A", first + 1: "B"})
    if symbol:
        # A symbol font maps its glyphs through the Windows symbol encoding only.
        table = CmapSubtable.newSubtable(4)
        table.platformID, table.platEncID, table.language = 3, 0, 0
        table.cmap = {first: "A", first + 1: "B"}
        fb.font["cmap"].tables = [table]
    if cff:
        empty = T2CharStringPen(500, None).getCharString()
        fb.setupCFF(family.replace(" ", "") + "-" + style.replace(" ", ""), {"FullName": family + " " + style},
                    {".notdef": empty, "A": box_charstring(), "B": box_charstring()}, {})
    else:
        empty = TTGlyphPen(None).glyph()
        fb.setupGlyf({".notdef": empty, "A": box_glyph(), "B": box_glyph()})
    fb.setupHorizontalMetrics({".notdef": (500, 0), "A": (600, 100), "B": (600, 100)})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": style})
    bold = weight >= 700
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                ulCodePageRange1=(1 << 31) if symbol else 1, usWeightClass=weight, usWidthClass=width,
                fsType=fs_type, sFamilyClass=family_class,
                fsSelection=(0x01 if italic else 0) | (0x20 if bold else 0) | (0x40 if not (italic or bold) else 0))
    fb.updateHead(macStyle=(0x01 if bold else 0) | (0x02 if italic else 0))
    fb.setupPost(italicAngle=-10 if italic else 0)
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


def fontconfig_file(folder):
    # The machine's configuration, then this folder; fontconfig keeps the folder's cache beside it.
    with open(os.path.join(folder, "fonts.conf"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0"?>\n<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">\n'
                "<fontconfig>\n"
                "  <cachedir>%s/cache</cachedir>\n"
                '  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>\n'
                "  <dir>%s</dir>\n"
                "</fontconfig>\n" % (folder, folder))


def main():
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    outline_font(os.path.join(folder, "outline.ttf"), "Kalo Test Outline")
    outline_font(os.path.join(folder, "vertical.ttf"), "@Kalo Test Vertical")
    outline_font(os.path.join(folder, "symbol.ttf"), "Kalo Test Symbol", symbol=True)
    bitmap_font(os.path.join(folder, "bitmap.bdf"), "Kalo Test Bitmap")

    outline_font(os.path.join(folder, "restricted.ttf"), "Kalo Test Restricted", fs_type=RESTRICTED,
                 family_class=SERIF_CLASS)
    faces = "Kalo Test Faces"
    outline_font(os.path.join(folder, "faces-regular.ttf"), faces, family_class=SANS_SERIF_CLASS)
    outline_font(os.path.join(folder, "faces-italic.otf"), faces, style="Italic", italic=True, fs_type=EDITABLE,
                 family_class=SANS_SERIF_CLASS, cff=True)
    outline_font(os.path.join(folder, "faces-bold.ttf"), faces, style="Bold", weight=700,
                 fs_type=PREVIEW_AND_PRINT, family_class=SANS_SERIF_CLASS)
    outline_font(os.path.join(folder, "faces-light.ttf"), faces, style="Light", weight=300,
                 family_class=SANS_SERIF_CLASS)
    outline_font(os.path.join(folder, "faces-condensed.ttf"), faces, style="Condensed", width=3,
                 family_class=SANS_SERIF_CLASS)
    single = os.path.join(folder, "collection-face.ttf.part")
    outline_font(single, "Kalo Test Collection", family_class=SANS_SERIF_CLASS)
    collection = TTCollection()
    collection.fonts = [TTFont(single)]
    collection.save(os.path.join(folder, "collection.ttc"))
    os.remove(single)
    fontconfig_file(folder)


if __name__ == "__main__":
    main()
