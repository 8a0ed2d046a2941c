// What the dialog commands need: a widget application on a real display, and the names under
// which the harness keeps its per-user settings (the module reads them for its profile).
#pragma once

#include <QApplication>

#include <memory>

/// The registry key name and profile name of the harness, as a designer's application has them.
inline constexpr const char16_t* kHostRegistryKey = u"Kalo Host";
inline constexpr const char16_t* kHostProfileName = u"kalo-host";

/// A widget application on the display; throws HostError saying that `dialog` needs one when
/// there is none (no DISPLAY or WAYLAND_DISPLAY, or the offscreen platform): it would be invisible.
[[nodiscard]] std::unique_ptr<QApplication> StartDialogApplication(const char* dialog);
