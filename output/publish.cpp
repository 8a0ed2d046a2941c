#include "output/publish.h"

#include "core/extension.h"
#include "core/further-settings.h"
#include "output/events-section.h"
#include "output/ics-source.h"
#include "output/subscription.h"
#include "platform/base/file-system.h"
#include "platform/base/file.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace
{
constexpr char16_t kSeparator = u'/';

// The publish folder, followed by the sub-folder the host configured for the file's type.
CString TargetFolder(CMarvaneExtension& e, const CString& publishFolder, const CString& typeName)
{
    return publishFolder + e.PrepareImagesFolder(publishFolder, typeName);
}
} // namespace

int ExtractResourceFile(const CString& name, const CString& type, const CString& folder,
                        const CResourceModule& module)
{
    const CResourceEntry* resource = FindResourceIn(module, type.view(), name.view());
    if (!resource)
        return 1;

    // Only the file name is lower-cased: folders on a case-sensitive file system keep theirs.
    CString path(folder);
    path.TrimRight(kSeparator);
    path += kSeparator;
    CString fileName(name);
    path += fileName.MakeLower();
    return WriteFileAtomically(ToNativePath(path), resource->data, resource->size) ? 1 : 0;
}

bool UsesViewsScript(const CMarvaneExtension& e)
{
    return OffersSubscription(e) ||
           FurtherSettingValue(e.m_strReserved, further::kStart) != CString(u"month");
}

int CopyWidgetFiles(CMarvaneExtension& e, const CString& publishFolder, const CResourceModule& module)
{
    // A file that cannot be written is not reported: the host publishes the page regardless.
    (void)ExtractResourceFile(u"kalo-calendar.min.js", u"JS", TargetFolder(e, publishFolder, u"x.js"),
                              module);
    (void)ExtractResourceFile(u"kalo-calendar.min.css", u"CSS", TargetFolder(e, publishFolder, u"x.css"),
                              module);
    (void)ExtractResourceFile(kAddScript, u"JS", TargetFolder(e, publishFolder, u"x.js"), module);
    // The header includes the recurrence script for the events the page carries and for the
    // iCalendar sources, whose text it reads; the widget loads it from beside its own script when
    // it meets a repeating event of the feed's. The header of this publish has read the page's
    // events already, unless the files are copied without it.
    const std::optional<bool> repeats = std::exchange(e.m_pageEventsRepeat, std::nullopt);
    if (e.m_nDataSource == kSourceJson || IsIcsSource(e) || (repeats ? *repeats : PageEventsRepeat(e)))
        (void)ExtractResourceFile(kRecurrenceScript, u"JS", TargetFolder(e, publishFolder, u"x.js"), module);
    if (UsesViewsScript(e))
        (void)ExtractResourceFile(kViewsScript, u"JS", TargetFolder(e, publishFolder, u"x.js"), module);
    if (NeedsLanguagesScript(e))
        (void)ExtractResourceFile(kLanguagesScript, u"JS", TargetFolder(e, publishFolder, u"x.js"), module);
    (void)WriteSubscriptionFile(e, publishFolder, module);
    return 1;
}

bool NeedsLanguagesScript(const CMarvaneExtension& e)
{
    // The widget reads the primary language of the trimmed tag, in any case; an empty one is English.
    CString tag(e.m_strLanguage);
    tag.Trim().MakeLower();
    const std::u16string_view primary = tag.view().substr(0, tag.view().find_first_of(u"-_"));
    constexpr std::u16string_view kBuiltIn[] = {u"", u"en", u"es", u"de", u"pt", u"fr", u"nl"};
    return std::find(std::begin(kBuiltIn), std::end(kBuiltIn), primary) == std::end(kBuiltIn);
}
