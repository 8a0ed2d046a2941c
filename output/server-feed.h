// The events section of the online sources, read on the web server.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/resources.h"

class CMarvaneExtension;

/// Events section for the online sources (CSV file, MySQL table, JSON file): PHP run on the
/// web server that defines `events`.
void AppendServerFeed(const CMarvaneExtension& e, CString& out);

/// The PHP script beside the page that answers with the calendar's events as an iCalendar file
/// (output/subscription.h), built from its online source when it is asked for: the source read
/// as AppendServerFeed reads it, then the code of the resource PHP KALO-CALENDAR-SUBSCRIPTION.PHP
/// of `module` (resources/subscription.php), which writes each event as the page shows it. Empty
/// for another source, or when the module holds no such resource.
[[nodiscard]] CString SubscriptionScript(const CMarvaneExtension& e, const CResourceModule& module);
