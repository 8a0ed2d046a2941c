#include "ui/manual.h"

#include "platform/base/resources.h"
#include "platform/gui/dialog-services.h"

CString ManualPathFor(const CString& moduleFileName)
{
    CString path = moduleFileName;
    path.Replace(u".mvx64", u".pdf");
    path.Replace(u".mvx", u".pdf");
    path.Replace(u".umvx", u".pdf");
    return path;
}

void ShowManual()
{
    // The whole file name, however long: a path cut at a fixed length would name another file.
    DialogServices().ShellOpen(ManualPathFor(CString::FromUtf8(ThisModuleFileName())));
}
