// The published page: the texts of every calendar in one HTML or PHP page, written into its file
// as it is composed.
#pragma once

#include "host/publish-calendars.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

/// The page, written into its file as it is built: the objects' texts are converted into a
/// buffer of a fixed size, written each time it is full, so the page is never held in memory
/// beside them (a script of a million events) and its memory is touched once.
class PageFile
{
public:
    PageFile(CFileReplacement& file, std::string path);
    // The buffer's writer holds on to this object.
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;

    PageFile& operator+=(std::string_view bytes);
    /// A text an object returned, "$ID$" replaced by the element's identifier, then CR LF unless
    /// it ends its last line, as the objects end theirs.
    void AppendLines(const CString& text, const CString& element);
    /// Writes what is still held; throws HostError naming the page and the reason.
    void Flush();

private:
    CFileReplacement& m_file;
    std::string m_path;
    Utf8Output m_out;
};

/// The lines the calendars' headers (GetHeaderHtml) put into the page's head, "$ID$" replaced,
/// each once, in the order they first come. A calendar reads its local source for them, to learn
/// whether one of its events repeats, and its CopyFiles takes that finding when it follows, rather
/// than read the source once more: they are asked for before the files are copied. What the
/// module and the database driver report meanwhile is added to `warnings`.
[[nodiscard]] std::vector<std::string> HeadLines(const std::vector<PublishedCalendar>& calendars,
                                                 std::vector<std::string>& warnings);

/// Composes the page of the calendars into `page`, the designer's way: each calendar's start of
/// page, the head with the font links the calendars ask for, the shared `scripts` (as the page
/// names them) and the `headLines` (HeadLines), the stylesheets, then each calendar's element and
/// initialisation script. What the module and the database driver report while they read a local
/// source is added to `warnings`. The last bytes stay held until the caller's Flush.
void ComposePage(PageFile& page, const std::vector<PublishedCalendar>& calendars,
                 const std::vector<std::string>& scripts, const std::vector<std::string>& headLines,
                 const OutputOptions& options, std::vector<std::string>& warnings);

/// Whether the page was written by this program: a later publish may replace or remove such a
/// page, never one written by someone else.
[[nodiscard]] bool WrittenByThisHost(const std::filesystem::path& page);
