// Writing the widget's files into the published site.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/resources.h"

class CMarvaneExtension;

/// Writes the resource `name` of `type` from `module` into `folder` as a file of the same name
/// in lower case (the folder keeps its case). The file is written under a temporary name and
/// renamed, so a failure leaves any earlier file intact and no partial one. A resource the
/// module does not hold writes nothing and counts as success. Returns 1, or 0 when the file
/// cannot be written.
[[nodiscard]] int ExtractResourceFile(const CString& name, const CString& type, const CString& folder,
                                      const CResourceModule& module);

/// The file of the widget's recurrence script, which it needs for events that repeat.
inline constexpr const char16_t* kRecurrenceScript = u"kalo-calendar-recurrence.min.js";

/// The file of the widget's texts in the languages it does not carry itself.
inline constexpr const char16_t* kLanguagesScript = u"kalo-calendar-languages.min.js";

/// Whether the calendar's language is one the widget's script has no texts of (en, es, de, pt,
/// fr and nl it has), for which it loads the languages file.
[[nodiscard]] bool NeedsLanguagesScript(const CMarvaneExtension& e);

/// The file of the widget's "Add to calendar", which it loads when a visitor first asks for an
/// event's iCalendar file.
inline constexpr const char16_t* kAddScript = u"kalo-calendar-add.min.js";

/// The file of the widget's further views (the upcoming list, the Subscribe menu).
inline constexpr const char16_t* kViewsScript = u"kalo-calendar-views.min.js";

/// Whether the page needs the widget's views script: the calendar offers a subscription or
/// starts with another view than the month (further settings subscribe and start).
[[nodiscard]] bool UsesViewsScript(const CMarvaneExtension& e);

/// Writes the widget's script and stylesheet from `module` into `publishFolder`, each in the
/// sub-folder the host configured for its type (created when missing), its add script beside
/// the script (every event has its "Add to calendar"), and its recurrence
/// script beside the script when the page may hold a repeating event: one of the calendar's own
/// events or of its local CSV file (read now) repeats, or the JSON feed gives the events on the
/// web server, or the calendar reads an iCalendar source; its views script there too when the page uses it
/// (UsesViewsScript), its languages file when the calendar's language needs it
/// (NeedsLanguagesScript), and the calendar's subscription file beside the page when it offers one
/// (output/subscription.h). Returns 1: a file that cannot be written does not stop the host from publishing
/// the page.
int CopyWidgetFiles(CMarvaneExtension& e, const CString& publishFolder, const CResourceModule& module);
