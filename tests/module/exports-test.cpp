// The module's exported functions, found by name in the built module as the host finds them.
#include "core/extension.h"
#include "platform/draw/drawing-surface.h"

#include <gtest/gtest.h>

#include <QColor>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace
{
// Loads the module once for the whole suite; the tests share the handle and reach the exports only
// through Function.
class Module : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const char* path = std::getenv("KALO_MODULE");
        ASSERT_NE(path, nullptr) << "KALO_MODULE is not set";
        // RTLD_NOW resolves the module's undefined functions at once, so a missing one fails here
        // with a message instead of in the middle of a test. RTLD_LOCAL keeps its symbols from
        // serving libraries loaded later.
        s_handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(s_handle, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        if (s_handle)
            dlclose(s_handle);
        s_handle = nullptr;
    }
    // F is a function type, such as TextFunction, not a pointer. ASSERT macros need a void
    // function, so a missing name is only recorded here and null returned; callers must assert
    // before calling.
    template <typename F> static F* Function(const char* name)
    {
        void* symbol = dlsym(s_handle, name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<F*>(symbol);
    }
    static void* s_handle;
};
void* Module::s_handle = nullptr;

using TextFunction = int(char16_t*, unsigned);
} // namespace

TEST_F(Module, ToolbarTextIsCutToTheCapacity)
{
    auto* getText = Function<TextFunction>("GetToolbarText");
    ASSERT_NE(getText, nullptr);
    char16_t buffer[100];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(getText(buffer, 100), 13);
    EXPECT_EQ(std::u16string(buffer), u"Kalo Calendar");
    // Refilled because the first call wrote 14 units; otherwise the check of buffer[5] would see
    // old text.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(getText(buffer, 5), 5);
    EXPECT_EQ(std::u16string(buffer), u"Kalo");
    EXPECT_EQ(buffer[5], u'#'); // nothing written past the capacity
    EXPECT_EQ(getText(buffer, 14), 13);
    EXPECT_EQ(std::u16string(buffer), u"Kalo Calendar");
    // The capacity includes the terminator. The 13 characters fit in 14 units, but a capacity of
    // 13 leaves room for 12. Both calls return 13, so that result alone does not tell whole text
    // from cut text.
    EXPECT_EQ(getText(buffer, 13), 13);
    EXPECT_EQ(std::u16string(buffer), u"Kalo Calenda");
    buffer[0] = u'#';
    EXPECT_EQ(getText(buffer, 0), 0);
    EXPECT_EQ(buffer[0], u'#');
}

TEST_F(Module, DescriptionIsCutToTheCapacity)
{
    auto* getDescription = Function<TextFunction>("GetDescription");
    ASSERT_NE(getDescription, nullptr);
    char16_t buffer[100];
    // The text has 36 characters, so this capacity drops the last one for the terminator, yet the
    // result equals that of the uncut call below.
    EXPECT_EQ(getDescription(buffer, 36), 36);
    EXPECT_EQ(std::u16string(buffer), u"Simple Modern-looking Event Calenda");
    EXPECT_EQ(getDescription(buffer, 100), 36);
    EXPECT_EQ(std::u16string(buffer), u"Simple Modern-looking Event Calendar");
}

TEST_F(Module, ObjectsAreCreatedWithDefaultsAndDeleted)
{
    auto* create = Function<CMarvaneExtension*()>("CreateExtensionObject");
    auto* destroy = Function<void(CMarvaneExtension*)>("DeleteExtensionObject");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(destroy, nullptr);
    destroy(nullptr); // no effect
    CMarvaneExtension* object = create();
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetVersion(), 10);
    EXPECT_EQ(object->m_nFontSize, 14);
    EXPECT_EQ(object->m_arrEvents.GetSize(), 10);
    EXPECT_EQ(object->m_nBreakpoint, -1);
    // An object made by the module goes back through the module's own delete function, not through
    // delete in the test.
    destroy(object);
}

TEST_F(Module, ToolbarBitmapComesFromTheModulesResources)
{
    auto* getBitmap = Function<HBITMAP()>("GetToolbarBitmap");
    ASSERT_NE(getBitmap, nullptr);
    HBITMAP bitmap = getBitmap();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->image.width(), 16);
    EXPECT_EQ(bitmap->image.height(), 16);
    // The size alone would also fit a blank image; one known pixel shows that the picture itself
    // was loaded.
    EXPECT_EQ(bitmap->image.pixelColor(11, 9), QColor(0x87, 0x73, 0xC1));
    DeleteObject(bitmap);         // the bitmap belongs to the caller
    HBITMAP second = getBitmap(); // a new bitmap each time
    ASSERT_NE(second, nullptr);
    DeleteObject(second);
}
