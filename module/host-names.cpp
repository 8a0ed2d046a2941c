#include "module/host-names.h"

#include "platform/gui/app.h"

#include <dlfcn.h>

namespace
{
/// The host harness exports this function (C linkage, visible to the module) to give the
/// two names under which it keeps its per-user settings.
using KaloHostApplicationNamesFn = void(const char16_t** registryKey, const char16_t** profileName);
constexpr const char* kKaloHostApplicationNamesSymbol = "KaloHostApplicationNames";
} // namespace

void TakeHostApplicationNames()
{
    auto* names =
        reinterpret_cast<KaloHostApplicationNamesFn*>(dlsym(RTLD_DEFAULT, kKaloHostApplicationNamesSymbol));
    if (!names)
        return;
    const char16_t* registryKey = nullptr;
    const char16_t* profileName = nullptr;
    names(&registryKey, &profileName);
    AfxGetApp()->m_strRegistryKey = registryKey;
    AfxGetApp()->m_strProfileName = profileName;
}
