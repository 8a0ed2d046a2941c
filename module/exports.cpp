// The module's five exported functions and its load / unload registration.
#include "module/calendar.h"
#include "module/host-names.h"
#include "platform/draw/gdi.h"
#include "resources/resource-table.h"

#include <algorithm>
#include <new>

namespace
{
constexpr std::u16string_view kToolbarText = u"Kalo Calendar";
constexpr std::u16string_view kDescription = u"Simple Modern-looking Event Calendar";
constexpr unsigned kToolbarBitmapId = 32744;

// Copies at most capacity - 1 characters and a terminating zero; returns the text's length
// or the capacity, whichever is smaller.
int CopyText(std::u16string_view text, char16_t* buffer, unsigned capacity)
{
    if (buffer && capacity > 0)
    {
        const size_t n = std::min<size_t>(text.size(), capacity - 1);
        std::copy_n(text.data(), n, buffer);
        buffer[n] = u'\0';
    }
    return static_cast<int>(std::min<size_t>(text.size(), capacity));
}

__attribute__((constructor)) void AttachModule()
{
    AfxAddResourceModule(&KaloResourceModule());
    TakeHostApplicationNames();
}
__attribute__((destructor)) void DetachModule()
{
    AfxRemoveResourceModule(&KaloResourceModule());
}
} // namespace

extern "C"
{

    KALO_EXPORT CMarvaneExtension* CreateExtensionObject()
    {
        return new (std::nothrow) CKaloCalendar();
    }

    KALO_EXPORT void DeleteExtensionObject(CMarvaneExtension* object)
    {
        delete object;
    }

    KALO_EXPORT int GetToolbarText(char16_t* buffer, unsigned capacity)
    {
        return CopyText(kToolbarText, buffer, capacity);
    }

    KALO_EXPORT int GetDescription(char16_t* buffer, unsigned capacity)
    {
        return CopyText(kDescription, buffer, capacity);
    }

    KALO_EXPORT HBITMAP GetToolbarBitmap()
    {
        return LoadBitmapResource(kToolbarBitmapId);
    }
}
