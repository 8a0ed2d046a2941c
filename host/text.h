// Small text and file helpers of the harness: strict number, digit and UTF-8 reading, files that
// must be read whole, standard output.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/file-system.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

/// A decimal integer with an optional sign and nothing else, within 32 bits.
[[nodiscard]] std::optional<std::int32_t> ParseInt(std::string_view text);
/// The value of a hexadecimal digit (either case), or -1.
[[nodiscard]] int HexDigit(char c);

/// Strict UTF-8 to UTF-16, every character kept (a U+FEFF at the start too): false on any
/// invalid sequence.
[[nodiscard]] bool DecodeUtf8(std::string_view bytes, CString& text);

/// A kind of file a command reads whole, and the most it reads of one, so that a name given by
/// mistake (a device, a huge file) is one clear line rather than the memory running out.
struct InputFile
{
    std::string_view what; // as messages name it
    std::uint64_t largest; // bytes
};
inline constexpr InputFile kProjectFile{"project", std::uint64_t{256} << 20};
inline constexpr InputFile kRecordFile{"record", std::uint64_t{192} << 20};
inline constexpr InputFile kEventFile{"event file", std::uint64_t{64} << 20};
inline constexpr InputFile kSiteStructureFile{"site structure", std::uint64_t{64} << 20};

/// A regular file read whole; throws HostError naming the kind of file when it cannot be read,
/// is not a regular file (a device, a pipe) or is larger than its kind's largest.
[[nodiscard]] std::string ReadFileBytes(const std::string& path, const InputFile& kind);

/// A text file in UTF-8 (byte-order mark optional) or UTF-16LE with its byte-order mark, read as
/// ReadFileBytes reads; throws HostError when it cannot be read or is not valid text.
[[nodiscard]] CString ReadTextFile(const std::string& path, const InputFile& kind);

/// Throws HostError when `path` exists and `force` is not set, and, force or not, when it is
/// the same file as one of `inputs` (a command never writes over what it reads).
void CheckOutputFile(const std::string& path, bool force, std::initializer_list<std::string_view> inputs);

/// Why `path` could not be written, for a message: the system's reason, and when the file may be
/// written but its folder may not, that folder (a file is written anew beside itself, then
/// renamed over the old one).
[[nodiscard]] std::string WriteProblem(const std::string& path, const FileResult& result);

/// One line on standard error: "kalo-host COMMAND: warning: TEXT".
void PrintWarning(std::string_view command, std::string_view text);

/// Writes to standard output as UTF-8, line breaks as they are.
void PrintUtf8(const CString& text);

/// UTF-8 handed to `write` a buffer at a time. The buffer has a fixed size and is reused, and a
/// UTF-16 text of any length is converted straight into it, each unit read once: a long text is
/// never held as UTF-8 whole, and no memory is touched for it but the buffer's.
class Utf8Output
{
public:
    explicit Utf8Output(std::function<void(std::string_view)> write);

    Utf8Output& operator+=(std::string_view bytes);
    /// `text` as UTF-8, every "$ID$" replaced by `id` unless that is empty (`id` is a few
    /// bytes, far fewer than the buffer holds).
    void Append(std::u16string_view text, std::string_view id = {});
    /// Hands over what is held.
    void Flush();

private:
    // Bytes handed over at a time: enough that writing them costs little, few enough that the
    // buffer adds little to the memory of a publish.
    static constexpr size_t kSize = 1 << 16;

    std::function<void(std::string_view)> m_write;
    std::unique_ptr<char[]> m_buffer;
    size_t m_used = 0;
};

void Print(std::string_view text);
