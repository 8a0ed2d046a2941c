// kalo-host info: how the module presents itself on the designer's toolbar.
#include "host/args.h"
#include "host/commands.h"
#include "host/gui.h"
#include "host/host-error.h"
#include "host/module.h"
#include "host/text.h"

#include "platform/draw/drawing-surface.h"

namespace
{
int RunInfo(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("info", words, {{"bitmap"}, {"force", false}});
    ExpectPositional("info", args, 0, 0, "[--bitmap OUT.png [--force]]");
    if (const std::string* out = args.Value("bitmap"))
        CheckOutputFile(*out, args.Has("force"), {});
    const CExtensionModule module(CExtensionModule::DefaultPath());
    Print("Toolbar text: " + module.ToolbarText().ToUtf8() + "\n");
    Print("Description: " + module.Description().ToUtf8() + "\n");
    Print("Version: " + std::to_string(module.Create()->GetVersion()) + "\n");
    if (const std::string* out = args.Value("bitmap"))
    {
        const std::unique_ptr<CBitmapObject, void (*)(HBITMAP)> bitmap(module.ToolbarBitmap(),
                                                                       [](HBITMAP b) { DeleteObject(b); });
        if (!bitmap)
            throw HostError("the module has no toolbar bitmap");
        SavePng(bitmap->image, *out);
    }
    return 0;
}
} // namespace

const Command kInfoCommand{"info", "print the module's toolbar text, description and version",
                           "usage: kalo-host info [--bitmap OUT.png [--force]]\n"
                           "Prints the toolbar text, the description and the version the module reports.\n"
                           "  --bitmap OUT.png   also write its toolbar bitmap as a PNG\n"
                           "  --force            replace OUT.png if it exists\n",
                           RunInfo};
