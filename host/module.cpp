#include "host/module.h"

#include "host/host-error.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace
{
template <typename Fn> Fn Resolve(void* handle, const char* name, const std::string& path)
{
    void* symbol = dlsym(handle, name);
    if (!symbol)
        throw HostError(path + ": the module has no function " + name);
    return reinterpret_cast<Fn>(symbol);
}

// The texts are copied into a buffer the host owns; a result equal to the capacity means the
// text was cut, so the buffer grows until it fits.
CString FetchText(int (*fetch)(char16_t*, unsigned))
{
    for (unsigned capacity = 256;; capacity *= 4)
    {
        std::vector<char16_t> buffer(capacity, u'\0');
        const int length = fetch(buffer.data(), capacity);
        if (length < 0)
            return CString();
        if (static_cast<unsigned>(length) < capacity || capacity >= (1u << 20))
            return CString(buffer.data());
    }
}
} // namespace

CExtensionModule::CExtensionModule(const std::string& path)
{
    m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
    {
        const char* why = dlerror();
        throw HostError("cannot load the module " + path + ": " + (why ? why : "unknown error") +
                        " (build it, or point KALO_MODULE at it)");
    }
    try
    {
        m_create = Resolve<CreateExtensionObjectFn>(m_handle, "CreateExtensionObject", path);
        m_delete = Resolve<DeleteExtensionObjectFn>(m_handle, "DeleteExtensionObject", path);
        m_toolbarText = Resolve<GetToolbarTextFn>(m_handle, "GetToolbarText", path);
        m_description = Resolve<GetDescriptionFn>(m_handle, "GetDescription", path);
        m_toolbarBitmap = Resolve<GetToolbarBitmapFn>(m_handle, "GetToolbarBitmap", path);
    }
    catch (...)
    {
        dlclose(m_handle);
        throw;
    }
}

CExtensionModule::~CExtensionModule()
{
    dlclose(m_handle);
}

std::string CExtensionModule::DefaultPath()
{
    if (const char* fromEnvironment = std::getenv("KALO_MODULE"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::vector<char> self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size() - 1);
    std::string folder = n > 0 ? std::string(self.data(), static_cast<size_t>(n)) : std::string();
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : folder.substr(0, slash);
    return folder + "/KaloCalendar.umvx";
}

ExtensionObjectPtr CExtensionModule::Create() const
{
    IExtensionObject* object = m_create();
    if (!object)
        throw HostError("the module could not create a calendar object");
    return ExtensionObjectPtr(object, ExtensionObjectDeleter{m_delete});
}

CString CExtensionModule::ToolbarText() const
{
    return FetchText(m_toolbarText);
}
CString CExtensionModule::Description() const
{
    return FetchText(m_description);
}
HBITMAP CExtensionModule::ToolbarBitmap() const
{
    return m_toolbarBitmap();
}

void* CExtensionModule::HarnessExport(const char* name) const
{
    void* symbol = dlsym(m_handle, name);
    if (!symbol)
        throw HostError(std::string("the module has no harness entry point ") + name);
    return symbol;
}
