/*
 * Converts through UTF-16 on both sides, so no character set is involved.
 */
#include "platform/base/qt-text.h"

QString ToQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

CString FromQString(const QString& text)
{
    return CString(text.toStdU16String());
}
