#include "host/project.h"

#include "host/host-error.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

namespace
{
constexpr char kFormat[] = "kalo-host project";
constexpr std::string_view kRawHeader = "kalo-host project 2";
constexpr char kUnknownVersion[] = "a project of an unknown version; this kalo-host reads versions 1 and 2";
// Longer than any line the header of a calendar can need.
constexpr size_t kLongestLine = 200;

// Version 1, which earlier kalo-hosts wrote: JSON with each record in base64.

LONG ReadCoordinate(const QJsonValue& value, size_t calendar)
{
    const double d = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    // The range first: converting a double outside LONG's range is undefined.
    if (!value.isDouble() ||
        !(d >= std::numeric_limits<LONG>::min() && d <= std::numeric_limits<LONG>::max()) ||
        d != std::trunc(d))
        throw HostError("calendar " + std::to_string(calendar) + ": rect must hold four whole numbers");
    return static_cast<LONG>(d);
}

ProjectCalendar Checked(ProjectCalendar calendar, size_t n)
{
    try
    {
        calendar.record = CheckedRecord(std::move(calendar.record));
    }
    catch (const HostError& e)
    {
        throw HostError("calendar " + std::to_string(n) + ": " + e.what());
    }
    return calendar;
}

Project ParseJsonProject(std::string_view bytes)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw HostError("not a kalo-host project (no JSON object)");
    const QJsonObject root = document.object();
    if (root.value("format").toString() != kFormat)
        throw HostError("not a kalo-host project (no \"format\": \"kalo-host project\")");
    if (root.value("version").toInt(-1) != 1)
        throw HostError(kUnknownVersion);
    const QJsonValue calendars = root.value("calendars");
    if (!calendars.isArray() || calendars.toArray().isEmpty())
        throw HostError("the project holds no calendars");

    Project project;
    size_t n = 0;
    for (const QJsonValue& entry : calendars.toArray())
    {
        ++n;
        const QJsonObject calendar = entry.toObject();
        const QJsonArray rect = calendar.value("rect").toArray();
        if (rect.size() != 4)
            throw HostError("calendar " + std::to_string(n) + ": rect must hold four whole numbers");
        ProjectCalendar parsed;
        parsed.rect = RECT{ReadCoordinate(rect[0], n), ReadCoordinate(rect[1], n), ReadCoordinate(rect[2], n),
                           ReadCoordinate(rect[3], n)};
        const QJsonValue record = calendar.value("record");
        const auto decoded = QByteArray::fromBase64Encoding(record.toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!record.isString() || !decoded)
            throw HostError("calendar " + std::to_string(n) + ": the record is not base64 text");
        const auto* at = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
        parsed.record.assign(at, at + decoded.decoded.size());
        project.calendars.push_back(Checked(std::move(parsed), n));
    }
    return project;
}

// Version 2: lines of text, each calendar's record raw after its line (docs/kalo-host.md).

struct FileCloser
{
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

/// A project file read from its start: the lines of its header one by one, a record's bytes
/// straight into the record's memory. `size` is what the file holds, which bounds every length
/// it claims.
class ProjectReader
{
public:
    ProjectReader(std::FILE* file, std::uint64_t size) : m_file(file), m_size(size) {}

    /// The next line without its line end; none when it does not end within kLongestLine bytes.
    [[nodiscard]] std::optional<std::string> Line()
    {
        std::string line;
        for (int c = Next(); c != '\n'; c = Next())
        {
            if (c == EOF || line.size() == kLongestLine)
                return std::nullopt;
            line += static_cast<char>(c);
        }
        return line;
    }

    /// The next byte, or EOF.
    [[nodiscard]] int Next()
    {
        const int c = std::getc(m_file);
        if (c == EOF)
            Check();
        else
            ++m_position;
        return c;
    }

    [[nodiscard]] std::uint64_t Left() const { return m_position < m_size ? m_size - m_position : 0; }

    /// Reads `size` bytes, at most Left(); false when the file ends before.
    [[nodiscard]] bool Read(Bytes& into, size_t size)
    {
        into.resize(size);
        const size_t got = std::fread(into.data(), 1, size, m_file);
        m_position += got;
        if (got < size)
            Check();
        return got == size;
    }

    /// Everything, read again from the start.
    [[nodiscard]] std::string Whole()
    {
        std::rewind(m_file);
        std::string bytes(static_cast<size_t>(m_size), '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), m_file));
        Check();
        return bytes;
    }

private:
    void Check() const
    {
        if (std::ferror(m_file))
            throw HostError("the file cannot be read: " + FileResult{errno != 0 ? errno : EIO}.Reason());
    }

    std::FILE* m_file;
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
};

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start <= line.size())
    {
        const size_t space = std::min(line.find(' ', start), line.size());
        words.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// A whole decimal number of type T and nothing else.
template <typename T> std::optional<T> Number(std::string_view text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ProjectCalendar ReadRawCalendar(ProjectReader& in, std::uint64_t n)
{
    const std::string label = "calendar " + std::to_string(n);
    const std::string line = in.Line().value_or("");
    const std::vector<std::string_view> words = Words(line);
    if (words.size() != 9 || words[0] != "calendar" || Number<std::uint64_t>(words[1]) != n ||
        words[2] != "rect" || words[7] != "record")
        throw HostError(label + ": expected its line `calendar " + std::to_string(n) +
                        " rect LEFT TOP RIGHT BOTTOM record LENGTH`");
    LONG coordinates[4];
    for (size_t i = 0; i < 4; ++i)
    {
        const std::optional<LONG> coordinate = Number<LONG>(words[3 + i]);
        if (!coordinate)
            throw HostError(label + ": rect must hold four whole numbers");
        coordinates[i] = *coordinate;
    }
    const std::optional<std::uint64_t> length = Number<std::uint64_t>(words[8]);
    if (!length)
        throw HostError(label + ": the record's length must be a whole number of bytes");
    // Checked before anything is allocated: a damaged length asks for no more than the file has.
    const std::string bytes = std::to_string(*length) + " bytes";
    ProjectCalendar calendar;
    calendar.rect = RECT{coordinates[0], coordinates[1], coordinates[2], coordinates[3]};
    if (*length > in.Left() || !in.Read(calendar.record, static_cast<size_t>(*length)))
        throw HostError(label + ": the file ends inside its record of " + bytes);
    if (in.Next() != '\n')
        throw HostError(label + ": no line end after its record of " + bytes);
    return Checked(std::move(calendar), n);
}

Project ReadProject(std::FILE* file, std::uint64_t size)
{
    ProjectReader in(file, size);
    const std::optional<std::string> first = in.Line();
    if (!first || !first->starts_with(std::string(kFormat) + " "))
        return ParseJsonProject(in.Whole());
    if (*first != kRawHeader)
        throw HostError(kUnknownVersion);
    const std::optional<std::string> count = in.Line();
    const std::optional<std::uint64_t> calendars =
        count && count->starts_with("calendars ") ? Number<std::uint64_t>(count->substr(10)) : std::nullopt;
    if (!calendars)
        throw HostError("expected the line `calendars N` after the first");
    if (*calendars == 0)
        throw HostError("the project holds no calendars");
    Project project;
    for (std::uint64_t n = 1; n <= *calendars; ++n)
        project.calendars.push_back(ReadRawCalendar(in, n));
    if (in.Next() != EOF)
        throw HostError("the file goes on after calendar " + std::to_string(*calendars) +
                        ", the last its second line counts");
    return project;
}

/// Version 2 of the project, in the pieces `write(data, size)` is handed: each calendar's record
/// as it is, so that a long one is never copied.
template <typename Write> void WriteProject(const Project& project, Write write)
{
    std::string lines =
        std::string(kRawHeader) + "\ncalendars " + std::to_string(project.calendars.size()) + "\n";
    for (size_t i = 0; i < project.calendars.size(); ++i)
    {
        const ProjectCalendar& calendar = project.calendars[i];
        const RECT& r = calendar.rect;
        lines += "calendar " + std::to_string(i + 1) + " rect " + std::to_string(r.left) + " " +
                 std::to_string(r.top) + " " + std::to_string(r.right) + " " + std::to_string(r.bottom) +
                 " record " + std::to_string(calendar.record.size()) + "\n";
        write(lines.data(), lines.size());
        write(calendar.record.data(), calendar.record.size());
        lines = "\n";
    }
    write(lines.data(), lines.size());
}
} // namespace

Project ParseProject(std::string_view bytes)
{
    // Read as a file is, so that both take the one way; a stream of no bytes needs a place too.
    char none = 0;
    const FilePtr file(fmemopen(bytes.empty() ? &none : const_cast<char*>(bytes.data()), bytes.size(), "rb"));
    if (!file)
        throw HostError("cannot read the project: " + FileResult{errno}.Reason());
    return ReadProject(file.get(), bytes.size());
}

std::string FormatProject(const Project& project)
{
    std::string bytes;
    WriteProject(project,
                 [&](const void* data, size_t size) { bytes.append(static_cast<const char*>(data), size); });
    return bytes;
}

Project LoadProject(const std::string& path)
{
    // A pipe would keep the opening waiting for a writer: what is no regular file, or is larger
    // than a project may be, is refused first, with ReadFileBytes saying why.
    struct stat named
    {
    };
    if (::stat(path.c_str(), &named) == 0 &&
        (!S_ISREG(named.st_mode) || static_cast<std::uint64_t>(named.st_size) > kProjectFile.largest))
        (void)ReadFileBytes(path, kProjectFile);
    const FilePtr file(std::fopen(path.c_str(), "rb"));
    if (!file)
        throw HostError("project " + path + " cannot be read: " + FileResult{errno}.Reason());
    struct stat st
    {
    };
    // Anything else that is there by now is read whole, as ReadFileBytes reads it.
    const bool plain = ::fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode) &&
                       static_cast<std::uint64_t>(st.st_size) <= kProjectFile.largest;
    const std::string whole = plain ? std::string() : ReadFileBytes(path, kProjectFile);
    try
    {
        return plain ? ReadProject(file.get(), static_cast<std::uint64_t>(st.st_size)) : ParseProject(whole);
    }
    catch (const HostError& e)
    {
        throw HostError(path + ": " + e.what());
    }
}

void SaveProject(const std::string& path, const Project& project)
{
    CFileReplacement replacement;
    FileResult result = replacement.Begin(path);
    WriteProject(project,
                 [&](const void* data, size_t size)
                 {
                     if (result)
                         result = replacement.Write(data, size);
                 });
    if (result)
        result = replacement.Finish();
    if (result)
        result = replacement.Commit();
    if (!result)
        throw HostError("cannot write the project " + path + ": " + WriteProblem(path, result));
}

namespace
{
// The project's lock; a command that has to wait for it says so first, on standard error.
FileResult LockProject(CFileLock& lock, const std::string& path, std::string_view command)
{
    return lock.Acquire(path,
                        [&]
                        {
                            std::fprintf(stderr,
                                         "kalo-host %.*s: waiting for %s: another kalo-host command is "
                                         "changing it (an open properties dialog keeps it until OK or "
                                         "Cancel)\n",
                                         static_cast<int>(command.size()), command.data(), path.c_str());
                            std::fflush(stderr);
                        });
}
} // namespace

void ReplaceProject(const std::string& path, const Project& project, std::string_view command)
{
    CFileLock lock;
    if (const FileResult locked = LockProject(lock, path, command); !locked && locked.error != ENOENT)
        throw HostError("cannot write the project " + path + ": " + locked.Reason());
    SaveProject(path, project);
}

LockedProject::LockedProject(const std::string& path, std::string_view command) : m_path(path)
{
    if (const FileResult locked = LockProject(m_lock, path, command); !locked)
        throw HostError("project " + path + " cannot be read: " + locked.Reason());
    project = LoadProject(path);
}
