// The ODBC C interface (unixODBC), for code that calls the driver manager directly.
// unixODBC declares Windows types of its own; the three that differ from this layer's are
// renamed while its headers are read, so both sets live side by side.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#define HWND unixodbc_HWND
#define WCHAR unixodbc_WCHAR
#define LPCWSTR unixodbc_LPCWSTR
#include <sql.h>
#include <sqlext.h>
#undef HWND
#undef WCHAR
#undef LPCWSTR
#undef BOOL
