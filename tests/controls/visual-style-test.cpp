/*
 * Checks how a theme wrapper loads the theme library at run time, caches an open theme, draws with
 * it and falls back when the library cannot be found. The tests steer it through the library
 * folder, and watch it from outside by asking the loader whether the library is resident and the
 * library how many themes are open. Both are process-wide state, so wrappers, pickers and handles
 * must be gone before a test ends, or the next SetUp fails. The last test follows the same choice
 * through to the pixels of a picker's arrow.
 */
#include "controls/color-picker.h"
#include "controls/visual-style.h"
#include "platform/draw/drawing-surface.h"
#include "platform/draw/system-colors.h"
#include "tests/support/color-notes.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include <dlfcn.h>

#include <memory>

namespace
{
const std::string kLibraryFolder = std::string(KALO_BINARY_DIR) + "/bin";

bool LibraryLoaded()
{
    // RTLD_NOLOAD gives a handle just when the library is already resident, so asking does not
    // load it. A handle obtained here is still a reference, and without the dlclose the library
    // would stay loaded and spoil later checks.
    void* handle = dlopen(kThemeLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

/// The library's count of open themes, read through a reference of the test's own.
int OpenThemeCount()
{
    // -1 stands for no library or no such function, which keeps it apart from 0, a loaded library
    // with no theme open.
    void* handle = dlopen(kThemeLibraryName, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return -1;
    auto count = reinterpret_cast<ThemeHandleCountFn>(dlsym(handle, "ThemeHandleCount"));
    // The count is taken before dlclose, since the function's code belongs to the library.
    const int n = count ? count() : -1;
    dlclose(handle);
    return n;
}

// Draws one state of the drop-down button on white, so that whatever the theme paints shows. The
// wrapper must already have a theme open, as the result is expected to be S_OK.
QImage Draw(CThemeWrapper& wrapper, int state)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    CDrawingSurface dc(&painter);
    const RECT rect{0, 0, 20, 20};
    EXPECT_EQ(wrapper.DrawBackground(&dc, CP_DROPDOWNBUTTON, state, rect, &rect), S_OK);
    return image;
}

class ThemeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetThemeLibraryFolder(kLibraryFolder);
        ASSERT_FALSE(LibraryLoaded()) << "a previous test left the theme library loaded";
    }
    void TearDown() override { SetThemeLibraryFolder(kLibraryFolder); }
};

TEST_F(ThemeTest, WithoutTheLibraryEverythingFallsBack)
{
    SetThemeLibraryFolder("/nonexistent-folder");
    {
        // The inner block destroys the wrapper before the last check, which then covers its
        // destruction as well.
        CThemeWrapper wrapper;
        EXPECT_FALSE(wrapper.LoadedLibrary());
        EXPECT_FALSE(wrapper.IsThemed());
        QWidget window;
        EXPECT_EQ(wrapper.OpenTheme(&window, u"COMBOBOX"), nullptr);
        QImage image(4, 4, QImage::Format_RGB32);
        QPainter painter(&image);
        CDrawingSurface dc(&painter);
        const RECT rect{0, 0, 4, 4};
        // Drawing without a theme returns 1, which is not S_OK, so a caller can tell that the
        // theme did not draw.
        EXPECT_EQ(wrapper.DrawBackground(&dc, CP_DROPDOWNBUTTON, CBXS_NORMAL, rect, &rect), 1);
        EXPECT_EQ(wrapper.CloseTheme(false), 0);
    }
    EXPECT_FALSE(LibraryLoaded());
}

TEST_F(ThemeTest, ReleasesTheLibraryOnlyWhenItLoadedIt)
{
    {
        // The first wrapper loads the library and so has to release it. The second is destroyed
        // first, being declared later, and the library must be gone once the block has ended.
        CThemeWrapper wrapper;
        EXPECT_TRUE(wrapper.LoadedLibrary());
        EXPECT_TRUE(wrapper.IsThemed());
        EXPECT_TRUE(LibraryLoaded());
        // A second wrapper finds it loaded already.
        CThemeWrapper second;
        EXPECT_FALSE(second.LoadedLibrary());
        EXPECT_TRUE(second.IsThemed());
    }
    EXPECT_FALSE(LibraryLoaded());

    // Now the test itself loads the library first. The wrapper must report that it did not load it
    // and must leave it resident when destroyed; it goes with the test's own dlclose.
    void* ours = dlopen((kLibraryFolder + "/" + kThemeLibraryName).c_str(), RTLD_NOW);
    ASSERT_NE(ours, nullptr);
    {
        CThemeWrapper wrapper;
        EXPECT_FALSE(wrapper.LoadedLibrary());
        EXPECT_TRUE(wrapper.IsThemed());
    }
    EXPECT_TRUE(LibraryLoaded());
    dlclose(ours);
    EXPECT_FALSE(LibraryLoaded());
}

TEST_F(ThemeTest, CachesOneThemePerWindowAndClassList)
{
    // Held by pointer so that the test can destroy the wrapper while both windows still exist.
    auto wrapper = std::make_unique<CThemeWrapper>();
    QWidget first;
    QWidget second;
    HTHEME theme = wrapper->OpenTheme(&first, u"COMBOBOX");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(OpenThemeCount(), 1);
    // The same window and class list return the cached handle, and the count of 1 shows that no
    // second theme was opened.
    EXPECT_EQ(wrapper->OpenTheme(&first, u"COMBOBOX"), theme);
    EXPECT_EQ(wrapper->OpenTheme(&first, u"combobox"), theme); // without regard to case
    EXPECT_EQ(OpenThemeCount(), 1);

    // Another class list or another window: the first theme is closed before the next opens.
    HTHEME listed = wrapper->OpenTheme(&first, u"Edit;ComboBox");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(OpenThemeCount(), 1);
    HTHEME other = wrapper->OpenTheme(&second, u"COMBOBOX");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(OpenThemeCount(), 1);
    // A failed open still closes the theme cached before it, so the count falls to 0 and the next
    // step has to open one again.
    EXPECT_EQ(wrapper->OpenTheme(&first, u"BUTTON"), nullptr); // a class the library does not draw
    EXPECT_EQ(OpenThemeCount(), 0);

    // Keeping does nothing; closing empties the cache once.
    ASSERT_NE(wrapper->OpenTheme(&first, u"COMBOBOX"), nullptr);
    EXPECT_EQ(wrapper->CloseTheme(true), 0);
    EXPECT_EQ(OpenThemeCount(), 1);
    // S_OK is 0, the same value as for an empty cache below, so the return value cannot tell the
    // two apart. The theme count does.
    EXPECT_EQ(wrapper->CloseTheme(false), S_OK);
    EXPECT_EQ(OpenThemeCount(), 0);
    EXPECT_EQ(wrapper->CloseTheme(false), 0);

    // Destruction closes what is open.
    ASSERT_NE(wrapper->OpenTheme(&first, u"COMBOBOX"), nullptr);
    EXPECT_EQ(OpenThemeCount(), 1);
    wrapper.reset();
    // The count cannot be asked for once the library is gone, so its unloading is what is checked
    // here.
    EXPECT_FALSE(LibraryLoaded());
}

TEST_F(ThemeTest, ThemeOfADestroyedWindowIsDroppedWithoutClosing)
{
    CThemeWrapper wrapper;
    auto window = std::make_unique<QWidget>();
    HTHEME theme = wrapper.OpenTheme(window.get(), u"COMBOBOX");
    ASSERT_NE(theme, nullptr);
    // The window goes first, while the wrapper still holds its handle. CloseTheme must then find
    // nothing to close, and the wrapper must remain usable for another window.
    window.reset();
    EXPECT_EQ(OpenThemeCount(), 0); // released with its window
    EXPECT_EQ(wrapper.CloseTheme(false), 0);
    QWidget next;
    EXPECT_EQ(wrapper.OpenTheme(&next, nullptr), nullptr) << "an empty class list is the window's, QWidget";
    EXPECT_NE(wrapper.OpenTheme(&next, u"COMBOBOX"), nullptr);
}

TEST_F(ThemeTest, DrawsTheDropDownButtonInItsStates)
{
    CThemeWrapper wrapper;
    QWidget window;
    ASSERT_NE(wrapper.OpenTheme(&window, u"COMBOBOX"), nullptr);
    const QImage normal = Draw(wrapper, CBXS_NORMAL);
    const QImage pressed = Draw(wrapper, CBXS_PRESSED);
    const QImage disabled = Draw(wrapper, CBXS_DISABLED);
    // Same size and format as the images from Draw, so a difference can come from the pixels
    // alone.
    QImage blank(20, 20, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_NE(normal, blank);
    EXPECT_NE(normal, pressed);
    EXPECT_NE(normal, disabled);
    QImage image(4, 4, QImage::Format_RGB32);
    QPainter painter(&image);
    CDrawingSurface dc(&painter);
    const RECT rect{0, 0, 4, 4};
    // A theme is open here, so the error comes from part 2, which the library does not draw.
    EXPECT_EQ(wrapper.DrawBackground(&dc, 2, CBXS_NORMAL, rect, &rect), E_INVALIDARG);
}

/// The classic arrow: a raised face (white inner highlight, dark outer shadow) with an arrow in button text,
/// or, inactive, none in button text.
void ExpectClassicArrow(const QImage& image, const RECT& arrow, bool enabled)
{
    EXPECT_EQ(Pixel(image, arrow.left + 1, arrow.top + 1), AsRgb(GetSysColor(COLOR_BTNHIGHLIGHT)));
    // The right and bottom of a RECT lie just outside it, so minus one gives the last pixel
    // inside.
    EXPECT_EQ(Pixel(image, arrow.right - 1, arrow.bottom - 1), AsRgb(GetSysColor(COLOR_3DDKSHADOW)));
    int text = 0;
    // Two pixels are left out on each side, so the bevel cannot add to the count of arrow pixels.
    for (int y = arrow.top + 2; y < arrow.bottom - 2; ++y)
        for (int x = arrow.left + 2; x < arrow.right - 2; ++x)
            text += Pixel(image, x, y) == AsRgb(GetSysColor(COLOR_BTNTEXT)) ? 1 : 0;
    if (enabled)
        EXPECT_GE(text, 5);
    else
        EXPECT_EQ(text, 0);
}

TEST_F(ThemeTest, PickerDrawsTheClassicArrowWithoutTheLibraryAndTheThemedOneWithIt)
{
    NoteRecorder dialog;
    dialog.resize(200, 80);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QImage themed;
    RECT arrow{};
    {
        // This picker must be destroyed before the folder changes. A library still loaded would be
        // found by the second picker whatever the folder says.
        CColorPicker picker(&dialog);
        picker.setGeometry(10, 10, 80, 20);
        picker.PreSubclassWindow();
        picker.show();
        arrow = picker.GetArrowRect();
        themed = picker.grab().toImage();
        EXPECT_TRUE(LibraryLoaded());
    }
    EXPECT_FALSE(LibraryLoaded());

    SetThemeLibraryFolder("/nonexistent-folder");
    CColorPicker picker(&dialog);
    picker.setGeometry(10, 10, 80, 20);
    picker.PreSubclassWindow();
    picker.show();
    const QImage classic = picker.grab().toImage();
    ExpectClassicArrow(classic, arrow, true);
    // Compares the arrow's area alone. Its rectangle comes from the themed picker and fits the
    // classic one, which has the same geometry.
    const auto region = [&arrow](const QImage& image)
    { return image.copy(arrow.left, arrow.top, arrow.right - arrow.left, arrow.bottom - arrow.top); };
    EXPECT_NE(region(themed), region(classic));
    picker.setEnabled(false);
    ExpectClassicArrow(picker.grab().toImage(), arrow, false);
}
} // namespace
