// kalo-host select-page: the module's page chooser alone, over a site structure.
#include "host/commands.h"
#include "host/dialogs.h"
#include "host/host-error.h"
#include "host/module.h"
#include "host/text.h"

#include "host/args.h"

namespace
{
// The module's harness entry point beside the five functions of the host boundary.
using SelectPageFn = int (*)(QWidget* parent, const char16_t* siteStructure, const char16_t* pageName,
                             CString* name, CString* url);
constexpr int kIdOk = 1;

int RunSelectPage(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("select-page", words, {{"site"}, {"page"}});
    ExpectPositional("select-page", args, 0, 0, "--site FILE [--page NAME]");
    const std::string* site = args.Value("site");
    if (!site)
        throw HostError("--site FILE is needed: the site structure to choose from");
    const CString structure = ReadTextFile(*site, kSiteStructureFile);
    CString page;
    if (const std::string* name = args.Value("page"); name && !DecodeUtf8(*name, page))
        throw HostError("--page is not valid UTF-8");

    const std::unique_ptr<QApplication> app = StartDialogApplication("the page chooser");
    const CExtensionModule module(CExtensionModule::DefaultPath());
    const auto select = reinterpret_cast<SelectPageFn>(module.HarnessExport("KaloSelectPage"));
    CString name;
    CString url;
    if (select(nullptr, structure.GetString(), page.GetString(), &name, &url) != kIdOk)
        return 1;
    PrintUtf8(name + u"\n" + url + u"\n");
    return 0;
}
} // namespace

const Command kSelectPageCommand{
    "select-page", "choose a page in the module's page chooser (needs a display)",
    "usage: kalo-host select-page --site FILE [--page NAME]\n"
    "Opens the module's Select Page dialog over the site structure in FILE and prints the chosen\n"
    "page's name and address, one per line. Cancel prints nothing and exits with status 1.\n"
    "  --page NAME    the page to preselect, as the event dialog passes the page it shows\n",
    RunSelectPage};
