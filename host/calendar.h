// Calendar objects made from a project: loading a record into a new object through
// Serialize, storing an object's record, and the state the host hands over before output.
#pragma once

#include "host/args.h"
#include "host/module.h"
#include "host/project.h"

#include <optional>
#include <string>
#include <vector>

/// A newly created object loaded from the calendar's record and moved to its rectangle.
[[nodiscard]] ExtensionObjectPtr LoadCalendar(const CExtensionModule& module, ProjectCalendar calendar);
/// The calendar's m_strFileName as the host hands it to the object for output: a relative name
/// is read from the project file's folder, not the current one; empty stays empty.
[[nodiscard]] std::string ResolvedFileName(const CalendarRecord& record, const std::string& projectPath);
/// LoadCalendar, with m_strFileName resolved (ResolvedFileName).
[[nodiscard]] ExtensionObjectPtr LoadCalendarForOutput(const CExtensionModule& module,
                                                       ProjectCalendar calendar,
                                                       const std::string& projectPath);
/// A newly created object loaded from a record; throws HostError when Serialize rejects it.
[[nodiscard]] ExtensionObjectPtr LoadRecord(const CExtensionModule& module, Bytes record);
/// The object's record, as its Serialize writes it. `expected` is the size it is likely to have,
/// such as that of the record the object was read from: room for it and a little more is set
/// aside first, so that the memory does not grow while a long record is written (which would
/// hold it twice for a moment).
[[nodiscard]] Bytes StoreRecord(IExtensionObject& object, size_t expected = 0);
/// The object's record written into the file `path` as its Serialize stores it, the archive over
/// the file itself, a piece at a time: the record is never held in memory whole. The file is
/// replaced by renaming (CFileReplacement), so a failure leaves it as it was. Returns the
/// record's size; throws HostError naming the file and why it cannot be written.
size_t WriteRecordFile(IExtensionObject& object, const std::string& path);

/// The calendar a command acts on: --calendar N (from 1), else the first.
[[nodiscard]] size_t SelectedCalendar(const ParsedArgs& args, const Project& project);

/// What the host hands over before asking for output, in the order it is applied:
/// publish folders, breakpoint, site structure.
struct OutputOptions
{
    std::vector<CString> publishFolders; // EXT|FOLDER entries, as given
    std::optional<int> breakpoint;
    std::optional<CString> siteStructure;

    /// The breakpoint the object has selected: the one given, else -1.
    [[nodiscard]] int CurrentBreakpoint() const { return breakpoint.value_or(-1); }
    /// The host's own sub-folder for files of this name's extension (lower case, as the module
    /// uses them), or empty.
    [[nodiscard]] std::string SubFolderFor(std::string_view fileName) const;
    void ApplyTo(IExtensionObject& object) const;
};

/// The option specs of --publish-folder, --breakpoint and --site.
[[nodiscard]] std::vector<OptionSpec> OutputOptionSpecs();
[[nodiscard]] OutputOptions ReadOutputOptions(const ParsedArgs& args);
