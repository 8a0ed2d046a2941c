// Texts between CString and Qt's QString, both UTF-16: the one conversion every Qt-facing
// part of the platform uses.
#pragma once

#include "platform/base/cstring.h"

#include <QString>

[[nodiscard]] QString ToQString(std::u16string_view text);
[[nodiscard]] inline QString ToQString(const CString& text)
{
    return ToQString(text.view());
}
[[nodiscard]] inline QString ToQString(const char16_t* text)
{
    return ToQString(std::u16string_view(text ? text : u""));
}
[[nodiscard]] CString FromQString(const QString& text);
