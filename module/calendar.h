// The calendar object the host creates: core's object with the operations the layers above
// give, each a short call into output/ or ui/.
#pragma once

#include "core/extension.h"

class CKaloCalendar final : public CMarvaneExtension
{
public:
    void Properties(HWND parent) override;
    CString GetHtml(const char16_t* unused) override;
    CString GetHeaderHtml() override;
    int CopyFiles(const char16_t* publishFolder, const char16_t* unused) override;
    CString GetDocumentReadyScript() override;
    void IncludeResource(CStringArray& list) override;
    CString GetCSS() override;
    void IncludeFonts(CStringArray& list) override;
};
