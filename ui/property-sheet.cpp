#include "core/extension.h"

// Filled in by the properties-dialog work.
void CMarvaneExtension::Properties(HWND) {}
