// Writing the widget's files into the published site, and the folder helpers it uses.
#pragma once

#include "platform/cstring.h"
#include "platform/resources.h"

/// Writes the resource `name` of `type` from `module` into `folder` as a file of the same name
/// in lower case (the folder keeps its case). The file is written under a temporary name and
/// renamed, so a failure leaves any earlier file intact and no partial one. A resource the
/// module does not hold writes nothing and counts as success. Returns 1, or 0 when the file
/// cannot be written.
[[nodiscard]] int ExtractResourceFile(const CString& name, const CString& type, const CString& folder,
                                      const CResourceModule& module = KaloResourceModule());

/// Creates every missing folder along `path`; returns whether creating the last level (the
/// whole path) succeeded, so a path ending in a separator gives false.
bool CreateFolderPath(const CString& path);

/// Whether `path` exists and is a folder (`folder` set) or something other than a folder.
[[nodiscard]] bool PathExists(const CString& path, bool folder);
