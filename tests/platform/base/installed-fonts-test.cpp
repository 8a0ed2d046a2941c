// The machine's families through fontconfig: Debian's DejaVu and Liberation fonts, and the test
// fonts (tests/support/make-test-fonts.py) that FONTCONFIG_FILE adds to them.
#include "platform/base/installed-fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Face
{
    std::string file; // the file's name, without its folder
    int weight;
    bool italic;
    bool postScript;

    bool operator==(const Face&) const = default;
};

std::vector<Face> Faces(const CInstalledFamily& family)
{
    std::vector<Face> faces;
    for (const CServableFace& f : family.faces)
        faces.push_back({f.file.substr(f.file.rfind('/') + 1), f.weight, f.italic, f.postScriptOutlines});
    return faces;
}

void PrintTo(const Face& f, std::ostream* out)
{
    *out << f.file << " " << f.weight << (f.italic ? " italic" : "") << (f.postScript ? " CFF" : "");
}
} // namespace

TEST(FindInstalledFamily, TheFourFacesOfAFamilyAPageAsksFor)
{
    const CInstalledFamily dejaVu = FindInstalledFamily(u"DejaVu Sans");
    EXPECT_EQ(dejaVu.availability, FontAvailability::Servable);
    // Not the condensed faces, which share the family's name, nor the extra light one.
    EXPECT_EQ(Faces(dejaVu), (std::vector<Face>{{"DejaVuSans.ttf", 400, false, false},
                                                {"DejaVuSans-Oblique.ttf", 400, true, false},
                                                {"DejaVuSans-Bold.ttf", 700, false, false},
                                                {"DejaVuSans-BoldOblique.ttf", 700, true, false}}));
    EXPECT_EQ(dejaVu.kind, FontKind::SansSerif);
    EXPECT_EQ(Faces(FindInstalledFamily(u"dejavusans")), Faces(dejaVu))
        << "fontconfig ignores case and blanks";

    const CInstalledFamily liberation = FindInstalledFamily(u"Liberation Serif");
    EXPECT_EQ(liberation.availability, FontAvailability::Servable);
    EXPECT_EQ(liberation.faces.size(), 4u);
    EXPECT_EQ(liberation.kind, FontKind::Serif);
}

TEST(FindInstalledFamily, EachFaceItsLicenceAndFile)
{
    // A bold face licensed for preview and print is left out; the editable italic with
    // PostScript outlines is served; the light and the condensed faces are not asked for.
    const CInstalledFamily faces = FindInstalledFamily(u"Kalo Test Faces");
    EXPECT_EQ(faces.availability, FontAvailability::Servable);
    EXPECT_EQ(Faces(faces), (std::vector<Face>{{"faces-regular.ttf", 400, false, false},
                                               {"faces-italic.otf", 400, true, true}}));
    EXPECT_EQ(faces.kind, FontKind::SansSerif);
}

TEST(FindInstalledFamily, FamiliesASiteCannotCarry)
{
    const struct
    {
        const char16_t* family;
        FontAvailability availability;
        FontKind kind;
        const char* why;
    } cases[] = {
        {u"Kalo Test Restricted", FontAvailability::LicenceRefuses, FontKind::Serif,
         "its licence forbids embedding; its own table says serif"},
        {u"Kalo Test Collection", FontAvailability::NoWebFile, FontKind::SansSerif,
         "a face of a collection, which browsers do not read; the configuration's default kind"},
        {u"Kalo Test Nowhere", FontAvailability::NotInstalled, FontKind::SansSerif,
         "no such family: the configuration's default kind"},
        {u"Times New Roman", FontAvailability::NotInstalled, FontKind::Serif,
         "not installed here; the configuration knows it as a serif"},
        {u"Courier New", FontAvailability::NotInstalled, FontKind::Monospace,
         "not installed here; the configuration knows it as monospace"},
        {u"Liberation", FontAvailability::NotInstalled, FontKind::SansSerif, "no similar family stands in"},
        {u"", FontAvailability::NotInstalled, FontKind::SansSerif, "no family"},
    };
    for (const auto& c : cases)
    {
        const CInstalledFamily found = FindInstalledFamily(c.family);
        EXPECT_EQ(found.availability, c.availability) << c.why;
        EXPECT_TRUE(found.faces.empty()) << c.why;
        EXPECT_EQ(found.kind, c.kind) << c.why;
    }
}
