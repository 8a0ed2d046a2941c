// The names the host harness keeps its per-user settings under, which it exports to the module.
#pragma once

/// Gives the application object the registry key and profile name the harness exports; the
/// names stay empty under a host that exports none.
void TakeHostApplicationNames();
