#include "platform/base/message-box.h"

#include "platform/base/resources.h"

#include <cstdio>
#include <string_view>

namespace
{
MessageBoxHandler g_handler = nullptr;
} // namespace

CString ApplicationTitle()
{
    const CResourceEntry* title = AfxFindResource(u"STRING", AFX_IDS_APP_TITLE);
    if (!title)
        return CString();
    return CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(title->data), title->size));
}

int AfxMessageBox(const CString& text, UINT type)
{
    if (!g_handler)
        return MessageBoxOnStandardError(text, type);
    return g_handler(text, ApplicationTitle(), type);
}

int MessageBoxOnStandardError(const CString& text, UINT type)
{
    std::fprintf(stderr, "%s\n", text.ToUtf8().c_str());
    return (type & 0xF) == MB_YESNO ? IDYES : IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler handler)
{
    g_handler = handler;
}
