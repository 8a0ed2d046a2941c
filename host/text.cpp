#include "host/text.h"

#include "host/host-error.h"

#include "platform/base/file-system.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <utility>

std::optional<std::int32_t> ParseInt(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool DecodeUtf8(std::string_view bytes, CString& text)
{
    if (!IsValidUtf8(bytes))
        return false;
    // Every character as given: a U+FEFF at the start too, which FromUtf8 takes for a mark.
    std::u16string units;
    AppendUtf16(units, bytes, false);
    text = CString(std::move(units));
    return true;
}

namespace
{
std::string Mebibytes(std::uint64_t bytes)
{
    return std::to_string((bytes + (std::uint64_t{1} << 20) - 1) >> 20) + " MiB";
}

// What a file that is not a regular one is, for a message.
std::string KindOfFile(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return "not a regular file";
    if (S_ISCHR(info.st_mode))
        return "a character device";
    if (S_ISBLK(info.st_mode))
        return "a block device";
    if (S_ISFIFO(info.st_mode))
        return "a pipe";
    if (S_ISSOCK(info.st_mode))
        return "a socket";
    return "not a regular file";
}
} // namespace

std::string ReadFileBytes(const std::string& path, const InputFile& kind)
{
    const std::string name = std::string(kind.what) + " " + path;
    std::string bytes;
    const FileResult read = ReadRegularFile(path, bytes, kind.largest);
    if (read.error == EINVAL)
        throw HostError(name + " is " + KindOfFile(path) + ", not a file: name a file");
    if (read.error == EFBIG)
    {
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(path, error);
        throw HostError(name + " is " + (error ? "larger" : Mebibytes(size)) +
                        ", more than kalo-host reads (" + Mebibytes(kind.largest) + " at most)");
    }
    if (!read)
        throw HostError(name + " cannot be read: " + read.Reason());
    return bytes;
}

CString ReadTextFile(const std::string& path, const InputFile& kind)
{
    const std::string_view what = kind.what;
    const std::string bytes = ReadFileBytes(path, kind);
    std::string_view view(bytes);
    if (view.size() >= 2 && static_cast<unsigned char>(view[0]) == 0xFF &&
        static_cast<unsigned char>(view[1]) == 0xFE)
    {
        if (view.size() % 2 != 0)
            throw HostError(std::string(what) + " " + path + " is not valid UTF-16 text");
        std::u16string units;
        units.reserve(view.size() / 2 - 1);
        for (size_t i = 2; i + 1 < view.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<unsigned char>(view[i]) |
                                                  (static_cast<unsigned char>(view[i + 1]) << 8)));
        return CString(std::move(units));
    }
    if (view.starts_with("\xEF\xBB\xBF"))
        view.remove_prefix(3);
    CString text;
    if (!DecodeUtf8(view, text))
    {
        // Name the first line that is not UTF-8, such as one saved as Latin-1.
        size_t line = 1;
        for (size_t start = 0; start < view.size(); ++line)
        {
            const size_t end = std::min(view.find('\n', start), view.size());
            CString ignored;
            if (!DecodeUtf8(view.substr(start, end - start), ignored))
                break;
            start = end + 1;
        }
        throw HostError(std::string(what) + " " + path + ": line " + std::to_string(line) +
                        " is not UTF-8 text (save the file as UTF-8)");
    }
    return text;
}

void PrintUtf8(const CString& text)
{
    Utf8Output out(Print);
    out.Append(text.view());
    out.Flush();
}

Utf8Output::Utf8Output(std::function<void(std::string_view)> write)
    : m_write(std::move(write)), m_buffer(std::make_unique_for_overwrite<char[]>(kSize))
{
}

Utf8Output& Utf8Output::operator+=(std::string_view bytes)
{
    while (!bytes.empty())
    {
        if (m_used == kSize)
            Flush();
        const size_t size = std::min(bytes.size(), kSize - m_used);
        std::memcpy(m_buffer.get() + m_used, bytes.data(), size);
        m_used += size;
        bytes.remove_prefix(size);
    }
    return *this;
}

void Utf8Output::Append(std::u16string_view text, std::string_view id)
{
    const std::u16string_view from = id.empty() ? u"" : u"$ID$";
    for (;;)
    {
        const Utf8Converted done = ConvertToUtf8(text, m_buffer.get() + m_used, kSize - m_used, from, id);
        m_used += done.bytes;
        text.remove_prefix(done.units);
        if (text.empty())
            return;
        // The next character does not fit in what is left of the buffer.
        Flush();
    }
}

void Utf8Output::Flush()
{
    if (m_used == 0)
        return;
    m_write(std::string_view(m_buffer.get(), m_used));
    m_used = 0;
}

void Print(std::string_view text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw HostError("cannot write to standard output");
}

std::string WriteProblem(const std::string& path, const FileResult& result)
{
    const std::string target = ResolveLinks(path);
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    if (result.error == EACCES && ::access(target.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) != 0)
        return "its folder " + folder +
               " is not writable (kalo-host writes the new file beside the old one, then renames it over it)";
    return result.Reason();
}

void PrintWarning(std::string_view command, std::string_view text)
{
    std::fprintf(stderr, "kalo-host %.*s: warning: %.*s\n", static_cast<int>(command.size()), command.data(),
                 static_cast<int>(text.size()), text.data());
}

void CheckOutputFile(const std::string& path, bool force, std::initializer_list<std::string_view> inputs)
{
    std::error_code error;
    for (const std::string_view input : inputs)
        if (std::filesystem::equivalent(path, input, error))
            throw HostError(path + " is the file this command reads; name another file");
    if (!force && (std::filesystem::exists(path, error) || std::filesystem::is_symlink(path, error)))
        throw HostError(path + " already exists (--force replaces it)");
}
