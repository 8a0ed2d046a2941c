// The page's markup: the calendar's element, the header lines that load the widget, and the
// files and fonts the page needs from the host.
#pragma once

#include "platform/base/collections.h"
#include "platform/base/cstring.h"

class CMarvaneExtension;

/// The element the widget fills; the host replaces "$ID$" with the object's id.
[[nodiscard]] CString CalendarHtml();
/// The stylesheet link and script element of the widget's two files, each in the publish
/// sub-folder the host configured for its type, and the script element of its recurrence script
/// after them when one of the calendar's own events repeats or it reads an iCalendar source, then that of its
/// views script when the page uses it (UsesViewsScript); for a family the site serves, the line of its
/// @font-face rules last (FontFaceStyle).
[[nodiscard]] CString HeaderHtml(CMarvaneExtension& e);
/// Adds the scripts the page needs from the host (jQuery) unless already listed.
void AddPageScripts(CStringArray& list);
/// Adds the calendar's font family unless already listed, when the page needs the host for
/// it: a family every browser has, or one the designer chose to link from a font service
/// (PageFont); one the site serves itself, or one a generic family stands in for, is not added.
void AddPageFonts(const CMarvaneExtension& e, CStringArray& list);
