// Owning handles of fontconfig's objects, for the code that asks fontconfig about the machine's
// fonts (platform/base/installed-fonts.cpp, the controls' font list).
#pragma once

#include <fontconfig/fontconfig.h>

#include <memory>

struct FcPatternDeleter
{
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FcObjectSetDeleter
{
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct FcFontSetDeleter
{
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FcObjectSetPtr = std::unique_ptr<FcObjectSet, FcObjectSetDeleter>;
using FcFontSetPtr = std::unique_ptr<FcFontSet, FcFontSetDeleter>;
