#include "output/publish.h"

#include "core/extension.h"
#include "platform/file.h"

#include <sys/stat.h>

namespace
{
constexpr char16_t kSeparator = u'/';

bool MakeFolder(const CString& path)
{
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0;
}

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

bool CreateFolderPath(const CString& path)
{
    // Each level in turn; a level that already exists fails harmlessly.
    for (int at = path.Find(kSeparator, 1); at >= 0; at = path.Find(kSeparator, at + 1))
        MakeFolder(path.Left(at));
    return MakeFolder(path);
}

bool PathExists(const CString& path, bool folder)
{
    struct stat st
    {
    };
    if (::stat(ToNativePath(path).c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) == folder;
}

CString CMarvaneExtension::PrepareImagesFolder(const CString& folder, const CString& fileName)
{
    CString subFolder = GetPublishSubFolder(fileName);
    CreateFolderPath(folder + subFolder);
    if (!subFolder.IsEmpty())
        subFolder += kSeparator;
    return subFolder;
}

int CMarvaneExtension::CopyFiles(const char16_t* publishFolder, const char16_t*)
{
    const CString folder(publishFolder);
    // A file that cannot be written is not reported: the host publishes the page regardless.
    (void)ExtractResourceFile(u"kalo-calendar.min.js", u"JS", TargetFolder(*this, folder, u"x.js"));
    (void)ExtractResourceFile(u"kalo-calendar.min.css", u"CSS", TargetFolder(*this, folder, u"x.css"));
    return 1;
}
