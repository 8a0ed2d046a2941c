#include "platform/base/installed-fonts.h"

#include "platform/base/file-system.h"
#include "platform/base/fontconfig-handles.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>

namespace
{
// One upright or italic face of normal width, as fontconfig lists it.
struct Listed
{
    std::string file;
    double weight = 400; // on the OpenType scale of a stylesheet
    bool italic = false;
    bool webFile = false; // a TrueType or CFF font listed whole (a collection shows when read)
};

// The faces a stylesheet asks for, the regular one first; each takes the nearest weight in its range.
constexpr struct
{
    int weight;
    bool italic;
    double lightest;
    double boldest;
} kSlots[] = {{400, false, 350, 500}, {400, true, 350, 500}, {700, false, 600, 800}, {700, true, 600, 800}};

const char* StringOf(FcPattern* font, const char* object)
{
    FcChar8* value = nullptr;
    return FcPatternGetString(font, object, 0, &value) == FcResultMatch ? reinterpret_cast<const char*>(value)
                                                                        : nullptr;
}

std::vector<Listed> ListFaces(const std::string& family)
{
    const FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WIDTH, FC_WIDTH_NORMAL);
    const FcObjectSetPtr objects(
        FcObjectSetBuild(FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_FONTFORMAT, nullptr));
    const FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    std::vector<Listed> faces;
    for (int i = 0; fonts && i < fonts->nfont; ++i)
    {
        FcPattern* font = fonts->fonts[i];
        const char* file = StringOf(font, FC_FILE);
        int weight = 0;
        int slant = 0;
        // A variable font gives a range of weights, not one; it is not one of the faces asked for.
        if (!file || FcPatternGetInteger(font, FC_WEIGHT, 0, &weight) != FcResultMatch ||
            FcPatternGetInteger(font, FC_SLANT, 0, &slant) != FcResultMatch)
            continue;
        int index = 0;
        (void)FcPatternGetInteger(font, FC_INDEX, 0, &index);
        const char* format = StringOf(font, FC_FONTFORMAT);
        const std::string_view kind = format ? format : "";
        faces.push_back({file, FcWeightToOpenTypeDouble(weight), slant != FC_SLANT_ROMAN,
                         index == 0 && (kind == "TrueType" || kind == "CFF")});
    }
    // fontconfig lists in the order of its caches; the choice must not depend on it.
    std::sort(faces.begin(), faces.end(), [](const Listed& a, const Listed& b) { return a.file < b.file; });
    return faces;
}

// The listed face nearest the weight of a slot, within its range; prefers a file a browser reads.
const Listed* FaceFor(const std::vector<Listed>& faces, int weight, bool italic, double lightest,
                      double boldest)
{
    const Listed* best = nullptr;
    for (const Listed& face : faces)
    {
        if (face.italic != italic || face.weight < lightest || face.weight > boldest)
            continue;
        if (!best || (face.webFile && !best->webFile) ||
            (face.webFile == best->webFile &&
             std::abs(face.weight - weight) < std::abs(best->weight - weight)))
            best = &face;
    }
    return best;
}

std::optional<CFontFileFacts> FactsOf(const Listed& face)
{
    std::string bytes;
    if (!face.webFile || !ReadWholeFile(face.file, bytes))
        return std::nullopt;
    return ReadFontFileFacts(bytes);
}

// The generic family the desktop's configuration puts behind the family; its own default when
// it names none.
FontKind ConfiguredKind(const std::string& family)
{
    const FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(pattern.get(), FC_FAMILY, i, &value) == FcResultMatch; ++i)
    {
        const std::string_view name = reinterpret_cast<const char*>(value);
        if (name == "serif")
            return FontKind::Serif;
        if (name == "sans-serif")
            return FontKind::SansSerif;
        if (name == "monospace")
            return FontKind::Monospace;
    }
    return FontKind::SansSerif;
}
} // namespace

CInstalledFamily FindInstalledFamily(const CString& family)
{
    CInstalledFamily result;
    const std::string name = family.ToUtf8();
    const std::vector<Listed> faces = name.empty() ? std::vector<Listed>() : ListFaces(name);
    std::optional<CFontFileFacts> regular;
    for (const auto& slot : kSlots)
    {
        const Listed* face = FaceFor(faces, slot.weight, slot.italic, slot.lightest, slot.boldest);
        const bool isRegular = slot.weight == 400 && !slot.italic;
        if (!face)
        {
            if (isRegular)
                break;
            continue;
        }
        const std::optional<CFontFileFacts> facts = FactsOf(*face);
        if (isRegular)
        {
            regular = facts;
            result.availability = !facts                               ? FontAvailability::NoWebFile
                                  : !AllowsWebEmbedding(facts->fsType) ? FontAvailability::LicenceRefuses
                                                                       : FontAvailability::Servable;
            if (result.availability != FontAvailability::Servable)
                break;
        }
        if (facts && AllowsWebEmbedding(facts->fsType))
            result.faces.push_back({face->file, slot.weight, slot.italic, facts->postScriptOutlines});
    }
    result.kind = regular && regular->kind != FontKind::Unknown ? regular->kind : ConfiguredKind(name);
    return result;
}
