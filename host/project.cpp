#include "host/project.h"

#include "host/host-error.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cmath>
#include <limits>

namespace
{
constexpr char kFormat[] = "kalo-host project";
constexpr int kFormatVersion = 1;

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
} // namespace

Project ParseProject(std::string_view bytes)
{
    QJsonParseError error{};
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw HostError("not a kalo-host project (no JSON object)");
    const QJsonObject root = document.object();
    if (root.value("format").toString() != kFormat)
        throw HostError("not a kalo-host project (no \"format\": \"kalo-host project\")");
    if (root.value("version").toInt(-1) != kFormatVersion)
        throw HostError("a project of an unknown version; this kalo-host reads version 1");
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
        parsed.record.assign(decoded.decoded.begin(), decoded.decoded.end());
        try
        {
            (void)DecodeRecord(parsed.record);
        }
        catch (const HostError& e)
        {
            throw HostError("calendar " + std::to_string(n) + ": " + e.what());
        }
        project.calendars.push_back(std::move(parsed));
    }
    return project;
}

std::string FormatProject(const Project& project)
{
    QJsonArray calendars;
    for (const ProjectCalendar& calendar : project.calendars)
    {
        QJsonObject entry;
        entry.insert("rect", QJsonArray{calendar.rect.left, calendar.rect.top, calendar.rect.right,
                                        calendar.rect.bottom});
        const QByteArray record(reinterpret_cast<const char*>(calendar.record.data()),
                                static_cast<qsizetype>(calendar.record.size()));
        entry.insert("record", QString::fromLatin1(record.toBase64()));
        calendars.append(entry);
    }
    QJsonObject root;
    root.insert("format", kFormat);
    root.insert("version", kFormatVersion);
    root.insert("calendars", calendars);
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    return std::string(json.constData(), static_cast<size_t>(json.size()));
}

Project LoadProject(const std::string& path)
{
    const std::string bytes = ReadFileBytes(path, kProjectFile);
    try
    {
        return ParseProject(bytes);
    }
    catch (const HostError& e)
    {
        throw HostError(path + ": " + e.what());
    }
}

void SaveProject(const std::string& path, const Project& project)
{
    const std::string text = FormatProject(project);
    if (const FileResult written = WriteFileAtomically(path, text.data(), text.size()); !written)
        throw HostError("cannot write the project " + path + ": " + written.Reason());
}

void ReplaceProject(const std::string& path, const Project& project)
{
    CFileLock lock;
    if (const FileResult locked = lock.Acquire(path); !locked && locked.error != ENOENT)
        throw HostError("cannot write the project " + path + ": " + locked.Reason());
    SaveProject(path, project);
}

LockedProject::LockedProject(const std::string& path) : m_path(path)
{
    if (const FileResult locked = m_lock.Acquire(path); !locked)
        throw HostError("project " + path + " cannot be read: " + locked.Reason());
    project = LoadProject(path);
}
