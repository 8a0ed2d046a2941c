// Dialog templates: the controls of a dialog as data (class, id, styles, text, rectangle in
// dialog units, initial list entries), kept as text resources of type "DIALOG" in the
// resource script form:
//
//   32667 DIALOGEX 0, 0, 300, 254
//   STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU
//   CAPTION "Select Page"
//   FONT 8, "MS Shell Dlg"
//   BEGIN
//       CONTROL "",1006,"SysTreeView32",TVS_HASBUTTONS | WS_BORDER | WS_TABSTOP,7,8,285,221
//       DEFPUSHBUTTON "OK",IDOK,187,234,50,14
//   END
//   32667 DLGINIT
//   BEGIN
//       1000, "first entry"
//   END
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <memory>
#include <stdexcept>
#include <vector>

constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;

constexpr DWORD SS_LEFT = 0x0;
constexpr DWORD SS_CENTER = 0x1;
constexpr DWORD SS_RIGHT = 0x2;
constexpr DWORD BS_PUSHBUTTON = 0x0;
constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
constexpr DWORD BS_CHECKBOX = 0x2;
constexpr DWORD BS_AUTOCHECKBOX = 0x3;
constexpr DWORD BS_GROUPBOX = 0x7;
constexpr DWORD BS_OWNERDRAW = 0xB;
constexpr DWORD BS_TYPEMASK = 0xF;
constexpr DWORD ES_PASSWORD = 0x20;
constexpr DWORD ES_AUTOHSCROLL = 0x80;
constexpr DWORD ES_READONLY = 0x800;
constexpr DWORD ES_NUMBER = 0x2000;
constexpr DWORD CBS_DROPDOWN = 0x2;
constexpr DWORD CBS_DROPDOWNLIST = 0x3;
constexpr DWORD CBS_OWNERDRAWFIXED = 0x10;
constexpr DWORD CBS_SORT = 0x100;
constexpr DWORD CBS_HASSTRINGS = 0x200;
constexpr DWORD TVS_HASBUTTONS = 0x1;
constexpr DWORD TVS_HASLINES = 0x2;
constexpr DWORD TVS_LINESATROOT = 0x4;
constexpr DWORD TVS_SHOWSELALWAYS = 0x20;
constexpr DWORD LVS_REPORT = 0x1;
constexpr DWORD LVS_SINGLESEL = 0x4;
constexpr DWORD LVS_SHOWSELALWAYS = 0x8;
constexpr DWORD LVS_NOSORTHEADER = 0x8000;
constexpr DWORD UDS_SETBUDDYINT = 0x2;
constexpr DWORD UDS_ALIGNRIGHT = 0x4;
constexpr DWORD UDS_AUTOBUDDY = 0x10;
constexpr DWORD UDS_ARROWKEYS = 0x20;
constexpr DWORD UDS_NOTHOUSANDS = 0x80;
constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x4;
constexpr DWORD SBS_SIZEBOX = 0x8;
constexpr DWORD SBS_SIZEGRIP = 0x10;

constexpr int IDC_STATIC = -1;

/// The window classes a template can name.
enum class CControlClass
{
    Static,
    Button,
    Edit,
    ComboBox,
    ListView,  // "SysListView32"
    TreeView,  // "SysTreeView32"
    UpDown,    // "msctls_updown32"
    ScrollBar, // "ScrollBar" (the size grip)
};

/// A rectangle in dialog units: origin and size.
struct CDialogRect
{
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
};

struct CDialogItemTemplate
{
    CControlClass controlClass = CControlClass::Static;
    int id = IDC_STATIC;
    DWORD style = 0;
    CString text;
    CDialogRect rect;
    std::vector<CString> initialStrings; // list entries added before the first exchange
};

struct CDialogTemplate
{
    unsigned id = 0;
    DWORD style = 0;
    CDialogRect rect;
    CString caption;
    CString fontName;
    int fontPointSize = 8;
    std::vector<CDialogItemTemplate> items;

    /// The item with `id`, or null (IDC_STATIC finds nothing).
    [[nodiscard]] const CDialogItemTemplate* FindItem(int id) const;
};

class CTemplateError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Reads the dialog (and its DLGINIT entries) numbered `id` from resource script text.
/// Throws CTemplateError naming the line of the first fault.
[[nodiscard]] CDialogTemplate ParseDialogTemplate(std::string_view script, unsigned id);

/// The dialog template `id` from the module's "DIALOG" resource of that number; parsed once
/// and kept. Throws CTemplateError when the resource is missing or malformed.
[[nodiscard]] const CDialogTemplate& LoadDialogTemplate(unsigned id);
