// The events section of the online sources, read on the web server.
#pragma once

#include "platform/base/cstring.h"

class CMarvaneExtension;

/// Events section for the online sources (CSV file, MySQL table, JSON file): PHP run on the
/// web server that defines `events`.
void AppendServerFeed(const CMarvaneExtension& e, CString& out);
