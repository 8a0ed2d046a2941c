// The host's view of an extension object: the operations it calls by slot, and the five
// functions it resolves in the module. Written from the host's side of the boundary; the
// module's own class must keep its virtual operations in this order.
#pragma once

#include "platform/base/collections.h"
#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

class CArchive;

class IExtensionObject
{
public:
    // Slot 0. Objects are released through DeleteExtensionObject, never deleted here.
    virtual ~IExtensionObject() = default;
    virtual int GetVersion() = 0;
    virtual void Draw(HDC dc, const RECT* rect) = 0;
    virtual void Properties(HWND parent) = 0;
    virtual CString GetHtml(const char16_t* reserved) = 0;
    virtual CString GetHeaderHtml() = 0;
    virtual int CopyFiles(const char16_t* publishFolder, const char16_t* reserved) = 0;
    virtual void Move(const RECT& rect) = 0;
    virtual void Serialize(CArchive& ar) = 0;
    virtual int UseDIV() = 0;
    virtual void GetMinimumSize(int& width, int& height) = 0;
    virtual CString GetBkColor() = 0;
    virtual CString GetBkImage() = 0;
    virtual CString GetUniqueName() = 0;
    virtual void SetUniqueName(const char16_t* name) = 0;
    virtual void SetSiteStructure(const char16_t* text) = 0;
    virtual void SetID(int id) = 0;
    virtual int IncludePngFix() = 0;
    virtual int GetURLCount() = 0;
    virtual CString GetURL(int index) = 0;
    virtual void SetURL(int index, const char16_t* url) = 0;
    virtual CString GetStartofPageHTML() = 0;
    virtual int GetAssetCount() = 0;
    virtual CString GetAssetFileName(int index) = 0;
    virtual void SetAssetFileName(int index, const char16_t* fileName) = 0;
    virtual CString GetDocumentReadyScript() = 0;
    virtual void IncludeResource(CStringArray& list) = 0;
    virtual CString GetTheme() = 0;
    virtual void SetPublishFolders(CStringArray& folders) = 0;
    virtual void SetRootFolder(const char16_t* folder) = 0;
    virtual void SetSharedFolder(const char16_t* folder) = 0;
    virtual void SetStyleSheet(const char16_t* styleSheet) = 0;
    virtual CString GetBeginOfBodyHTML() = 0;
    virtual CString GetEndOfBodyHTML() = 0;
    virtual CString GetCSS() = 0;
    virtual void IncludeFonts(CStringArray& list) = 0;
    virtual int GetDisplayMode() = 0;
    virtual void LoadBreakpointData(int breakpoint, int reserved) = 0;
    virtual CString GetBreakPointCSS(int a, int b, int breakpoint, int d) = 0;

protected:
    IExtensionObject() = default;
    IExtensionObject(const IExtensionObject&) = default;
    IExtensionObject& operator=(const IExtensionObject&) = default;
};

// The module's exported functions, found by these names.
using CreateExtensionObjectFn = IExtensionObject* (*)();
using DeleteExtensionObjectFn = void (*)(IExtensionObject*);
using GetToolbarTextFn = int (*)(char16_t* buffer, unsigned capacity);
using GetDescriptionFn = int (*)(char16_t* buffer, unsigned capacity);
using GetToolbarBitmapFn = HBITMAP (*)();
