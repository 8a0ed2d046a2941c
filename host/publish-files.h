// The files of a published site but its page: jQuery, the local files the calendars read, and
// what the calendars' CopyFiles write: the widget's two files, its recurrence script when one is
// written, and the fonts the site serves.
#pragma once

#include "host/publish-calendars.h"
#include "host/site-files.h"

#include <string>
#include <vector>

/// Adds every file of the site but its page to `files`, in the order they go into place:
/// jQuery (read from `jquery`) when the calendars ask for it, the local files the calendars
/// read, then what their CopyFiles write into the files' staging folder: the widget's two files,
/// then any other (its recurrence script, the faces of a font the site serves) by name. Each goes
/// where the host keeps files of its type. Returns the shared scripts as the page names them. A
/// shared resource this host does not carry, and what a calendar reports while it copies its
/// files, are added to `warnings`; throws HostError when jQuery cannot be read or the module did
/// not write one of the widget's two files.
[[nodiscard]] std::vector<std::string> AddSiteFiles(SiteFiles& files,
                                                    const std::vector<PublishedCalendar>& calendars,
                                                    const std::string& jquery, const OutputOptions& options,
                                                    std::vector<std::string>& warnings);
