// The files of a published site but its page: jQuery, the local files the calendars read, and
// the widget's two files (and its recurrence script, when written) as the calendars' CopyFiles
// write them.
#pragma once

#include "host/publish-calendars.h"
#include "host/site-files.h"

#include <string>
#include <vector>

/// Adds every file of the site but its page to `files`, in the order they go into place:
/// jQuery (read from `jquery`) when the calendars ask for it, the local files the calendars
/// read, the widget's files that their CopyFiles write into the files' staging folder. Each goes where the
/// host keeps files of its type. Returns the shared scripts as the page names them. A shared resource this
/// host does not carry is added to `warnings`; throws HostError when jQuery cannot be read or the module did
/// not write one of the widget's two files. The recurrence script is added when the module wrote it.
[[nodiscard]] std::vector<std::string> AddSiteFiles(SiteFiles& files,
                                                    const std::vector<PublishedCalendar>& calendars,
                                                    const std::string& jquery, const OutputOptions& options,
                                                    std::vector<std::string>& warnings);
