#include "host/dialogs.h"

#include "host/host-error.h"
#include "host/site-files.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// The module finds the host's names here at run time (it is exported from the executable).
extern "C" __attribute__((visibility("default"))) void KaloHostApplicationNames(const char16_t** registryKey,
                                                                                const char16_t** profileName)
{
    *registryKey = kHostRegistryKey;
    *profileName = kHostProfileName;
}

namespace
{
// Qt keeps per-session files in the session's runtime folder; in a session without one
// (XDG_RUNTIME_DIR unset: su, ssh, a container) it warns on every start and shares a folder in
// the temporary folder instead. A private folder of this run, removed at its end, is quiet and
// nobody else's.
void UsePrivateRuntimeFolderWhenUnset()
{
    if (const char* given = std::getenv("XDG_RUNTIME_DIR"); given && *given)
        return;
    static const StagingFolder runtime(std::filesystem::temp_directory_path(), "kalo-host-runtime-");
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
}
} // namespace

std::unique_ptr<QApplication> StartDialogApplication(const char* dialog)
{
    const auto value = [](const char* name)
    {
        const char* text = std::getenv(name);
        return std::string_view(text ? text : "");
    };
    const std::string_view platform = value("QT_QPA_PLATFORM");
    if (platform == "offscreen" || platform == "minimal")
        throw HostError(std::string(dialog) + " needs a display, but QT_QPA_PLATFORM is " +
                        std::string(platform));
    if (platform.empty() && value("DISPLAY").empty() && value("WAYLAND_DISPLAY").empty())
        throw HostError(std::string(dialog) + " needs a display: DISPLAY and WAYLAND_DISPLAY are not set");
    UsePrivateRuntimeFolderWhenUnset();
    // Qt keeps references to these for the application's lifetime.
    static int argc = 1;
    static char name[] = "kalo-host";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}
