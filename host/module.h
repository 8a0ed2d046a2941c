// The extension module, loaded at run time, and the objects it creates.
#pragma once

#include "host/host-view.h"

#include <memory>
#include <string>

class CExtensionModule;

/// Releases an object through the module's DeleteExtensionObject.
struct ExtensionObjectDeleter
{
    DeleteExtensionObjectFn release = nullptr;
    void operator()(IExtensionObject* object) const { release(object); }
};
using ExtensionObjectPtr = std::unique_ptr<IExtensionObject, ExtensionObjectDeleter>;

class CExtensionModule
{
public:
    /// Loads the module at `path` and resolves its five functions; throws HostError.
    explicit CExtensionModule(const std::string& path);
    ~CExtensionModule();
    CExtensionModule(const CExtensionModule&) = delete;
    CExtensionModule& operator=(const CExtensionModule&) = delete;

    /// The module named by KALO_MODULE, else KaloCalendar.umvx beside this program.
    [[nodiscard]] static std::string DefaultPath();

    /// A new object with its defaults; throws HostError when the module returns none.
    [[nodiscard]] ExtensionObjectPtr Create() const;
    [[nodiscard]] CString ToolbarText() const;
    [[nodiscard]] CString Description() const;
    /// The toolbar bitmap; the caller owns it (DeleteObject). May be null.
    [[nodiscard]] HBITMAP ToolbarBitmap() const;
    /// One of the module's entry points for the harness alone (beside the five functions of
    /// the host boundary); throws HostError naming it when the module has none.
    [[nodiscard]] void* HarnessExport(const char* name) const;

private:
    void* m_handle = nullptr;
    CreateExtensionObjectFn m_create = nullptr;
    DeleteExtensionObjectFn m_delete = nullptr;
    GetToolbarTextFn m_toolbarText = nullptr;
    GetDescriptionFn m_description = nullptr;
    GetToolbarBitmapFn m_toolbarBitmap = nullptr;
};
