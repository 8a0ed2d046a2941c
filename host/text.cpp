#include "host/text.h"

#include "host/host-error.h"

#include "platform/file.h"

#include <QStringDecoder>

#include <charconv>
#include <cstdio>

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

bool DecodeUtf8(std::string_view bytes, CString& text)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (decoder.hasError())
        return false;
    text = CString(decoded.toStdU16String());
    return true;
}

std::string ReadFileBytes(const std::string& path, std::string_view what)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        throw HostError(std::string(what) + " " + path + " cannot be read");
    return bytes;
}

CString ReadTextFile(const std::string& path, std::string_view what)
{
    const std::string bytes = ReadFileBytes(path, what);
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
        throw HostError(std::string(what) + " " + path + " is not valid UTF-8 text");
    return text;
}

void PrintUtf8(const CString& text)
{
    Print(text.ToUtf8());
}

void Print(std::string_view text)
{
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stdout) != text.size())
        throw HostError("cannot write to standard output");
}
