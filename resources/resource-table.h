// The module's own resources: the table generated from the files resources/ lists
// (dialog templates, icons, the toolbar bitmap, the widget's files, the application title).
#pragma once

#include "platform/base/resources.h"

#include <span>

/// The resource table this module is built with (generated at build time).
[[nodiscard]] std::span<const CResourceEntry> KaloResourceTable();
/// This module's entry in the resource chain; the module registers it while it is loaded.
[[nodiscard]] CResourceModule& KaloResourceModule();
