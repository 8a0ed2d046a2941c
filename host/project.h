// The harness's project file: the calendars placed on one page, each with its rectangle and
// the archive record its object wrote. Written as lines of text with each record's bytes raw
// after its calendar's line (version 2, docs/kalo-host.md); the JSON form with each record in
// base64 that earlier versions wrote (version 1) is read as well.
#pragma once

#include "host/record.h"

#include "platform/base/file-system.h"
#include "platform/base/wintypes.h"

#include <string>
#include <string_view>
#include <vector>

struct ProjectCalendar
{
    RECT rect{0, 0, 800, 600};
    Bytes record;
};

struct Project
{
    std::vector<ProjectCalendar> calendars;
};

/// Parses a project of either version; throws HostError saying what is wrong. Every record must
/// be exactly one well-formed calendar record; no length the bytes claim is allocated before it
/// is known that they hold it.
[[nodiscard]] Project ParseProject(std::string_view bytes);
/// The project as SaveProject writes it (version 2).
[[nodiscard]] std::string FormatProject(const Project& project);

/// Loads a project file, each record read straight into its place; errors name the file.
[[nodiscard]] Project LoadProject(const std::string& path);
/// Writes the project under a temporary name and renames it into place, so a failure leaves
/// any existing file as it was; a symbolic link is written through, the mode and owner kept.
void SaveProject(const std::string& path, const Project& project);

/// SaveProject of a whole new project over what `path` holds, waiting for commands that are
/// changing an existing one there, so that the new project is not overwritten by them.
void ReplaceProject(const std::string& path, const Project& project, std::string_view command);

/// A project being changed: its file stays locked from loading to saving, so that commands
/// changing the same project take turns and none loses what another saved.
class LockedProject
{
public:
    /// Waits for the lock, then loads; throws HostError. A wait is told on standard error, as
    /// `command`'s.
    LockedProject(const std::string& path, std::string_view command);

    void Save() const { SaveProject(m_path, project); }

    Project project;

private:
    std::string m_path;
    CFileLock m_lock;
};
