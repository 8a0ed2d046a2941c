// The dialogs as the host reaches them: through the built module (Properties is operation 3;
// the page chooser has its own entry point for the harness), and through kalo-host's commands.
// The module shows its dialogs modally on its own; a queued script drives each one from
// inside its modal loop, the way a user would.
#include "host/calendar.h"
#include "host/member-listing.h"
#include "host/module.h"

#include "tests/support/host-test-support.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

// The module reads the host's registry key and profile name from here, as from kalo-host.
extern "C" __attribute__((visibility("default"))) void KaloHostApplicationNames(const char16_t** registryKey,
                                                                                const char16_t** profileName)
{
    *registryKey = u"Kalo Module Test";
    *profileName = u"module-test";
}

namespace
{
using SelectPageFn = int (*)(QWidget*, const char16_t*, const char16_t*, CString*, CString*);

const char16_t* const kSite =
    u"<site><folder name=\"News\"><page name=\"Archive\" url=\"news/archive.html\"/>"
    u"</folder><page name=\"Home\" url=\"index.html\"/></site>";

// Runs `script` on the modal dialog once its loop runs.
void WhenModal(std::function<void(QWidget&)> script)
{
    QTimer::singleShot(0,
                       [script = std::move(script)]
                       {
                           QWidget* dialog = QApplication::activeModalWidget();
                           ASSERT_NE(dialog, nullptr);
                           script(*dialog);
                       });
}

QWidget* ById(QWidget& dialog, int id)
{
    for (QWidget* w : dialog.findChildren<QWidget*>())
        if (w->property("kaloControlId").toInt() == id)
            return w;
    ADD_FAILURE() << "no control " << id;
    return nullptr;
}

QPushButton* Button(QWidget& dialog, const QString& text)
{
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text)
            return b;
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

std::string Members(IExtensionObject& object)
{
    return FormatMembers(DecodeRecord(StoreRecord(object)), RECT{0, 0, 800, 600}, true);
}

QTreeWidgetItem* Find(QTreeWidget* tree, const QString& label)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(label, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.front();
}

// Takes the files the desktop is asked to open, in place of the desktop's handler: the module's
// own dialog services hand "open this file" to Qt, which asks the handler of the "file" scheme.
class OpenedFiles : public QObject
{
    Q_OBJECT

public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    std::vector<std::string> paths;

public slots:
    void open(const QUrl& url) { paths.push_back(url.toLocalFile().toStdString()); }
};

// A real X server of the test's own (Xvfb) on the first free display, stopped at the end.
class XServer
{
public:
    XServer()
    {
        int ready[2];
        if (pipe(ready) != 0)
            throw std::runtime_error("pipe failed");
        m_pid = fork();
        if (m_pid == 0)
        {
            close(ready[0]);
            const std::string fd = std::to_string(ready[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ready[1]);
        // Xvfb writes the number of its display once it takes connections.
        std::string number;
        char c = 0;
        while (read(ready[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ready[0]);
        if (number.empty())
        {
            Stop();
            throw std::runtime_error("Xvfb did not start");
        }
        m_display = ":" + number;
    }
    ~XServer() { Stop(); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    [[nodiscard]] const std::string& Display() const { return m_display; }

    void Stop()
    {
        if (m_pid <= 0)
            return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Asks every shown top-level window titled `title` to close, as a window manager's close box
// does (WM_DELETE_WINDOW), again until `ended` (which may wait a moment) says its program ended:
// a request that comes while the dialog is still being shown is lost. False when the program
// did not end within the time.
bool CloseWindow(const std::string& display, const std::string& title, const std::function<bool()>& ended,
                 std::chrono::seconds within)
{
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> c(
        xcb_connect(display.c_str(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(c.get()))
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c.get())).data->root;
    const xcb_atom_t protocols = Atom(c.get(), "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(c.get(), "WM_DELETE_WINDOW");
    const auto deadline = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c.get(), xcb_query_tree(c.get(), root), nullptr), &std::free);
        const xcb_window_t* windows = tree ? xcb_query_tree_children(tree.get()) : nullptr;
        for (int i = 0; tree && i < xcb_query_tree_children_length(tree.get()); ++i)
        {
            const std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(c.get(), xcb_get_window_attributes(c.get(), windows[i]),
                                                nullptr),
                &std::free);
            const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
                xcb_get_property_reply(c.get(),
                                       xcb_get_property(c.get(), 0, windows[i], XCB_ATOM_WM_NAME,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                       nullptr),
                &std::free);
            if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !name ||
                std::string(static_cast<const char*>(xcb_get_property_value(name.get())),
                            static_cast<size_t>(xcb_get_property_value_length(name.get()))) != title)
                continue;
            xcb_client_message_event_t event{};
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = windows[i];
            event.type = protocols;
            event.data.data32[0] = deleteWindow;
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c.get(), 0, windows[i], XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&event));
        }
        xcb_flush(c.get());
        if (ended())
            return true;
    }
    return false;
}

// Sets (or, with no value, unsets) environment variables for its lifetime.
class ScopedEnvironment
{
public:
    explicit ScopedEnvironment(const std::vector<std::pair<std::string, std::optional<std::string>>>& values)
    {
        for (const auto& [name, value] : values)
        {
            const char* old = std::getenv(name.c_str());
            m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            Set(name, value);
        }
    }
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : m_saved)
            Set(name, value);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void Set(const std::string& name, const std::optional<std::string>& value)
    {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

class ModuleDialogs : public testing::Test
{
protected:
    void SetUp() override { setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1); }
    void TearDown() override { unsetenv("XDG_CONFIG_HOME"); }
    ScratchFolder m_config;
    CExtensionModule m_module{CExtensionModule::DefaultPath()};
};
} // namespace

TEST_F(ModuleDialogs, PropertiesChangesTheObjectOnOkOnly)
{
    ExtensionObjectPtr object = m_module.Create();
    object->LoadBreakpointData(768, 0);
    const std::string before = Members(*object);
    for (const char* button : {"Cancel", "OK"})
    {
        WhenModal(
            [button](QWidget& sheet)
            {
                EXPECT_EQ(sheet.windowTitle(), QStringLiteral("KaloCalendar"));
                auto* language = qobject_cast<QComboBox*>(ById(sheet, 1040));
                ASSERT_NE(language, nullptr);
                language->setFocus();
                QTest::keyClick(language, Qt::Key_Down);
                QTest::keyClick(language, Qt::Key_Down);
                EXPECT_EQ(language->currentText(), QStringLiteral("de"));
                QTest::mouseClick(Button(sheet, QString::fromLatin1(button)), Qt::LeftButton);
            });
        object->Properties(nullptr);
        if (std::string(button) == "Cancel")
        {
            EXPECT_EQ(Members(*object), before);
        }
    }
    const std::string after = Members(*object);
    EXPECT_NE(after.find("m_strLanguage = de\n"), std::string::npos) << after;
    EXPECT_NE(after.find("m_mapBreakpoints[768] = 14\n"), std::string::npos) << after;
}

TEST_F(ModuleDialogs, TheGeneralPageEditsTheEventList)
{
    ExtensionObjectPtr object = m_module.Create();
    WhenModal(
        [](QWidget& sheet)
        {
            auto* list = qobject_cast<QTreeWidget*>(ById(sheet, 1030));
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(list->isVisible());
            EXPECT_EQ(list->columnCount(), 8);
            ASSERT_EQ(list->topLevelItemCount(), 10);
            EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("All Day Event"));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->topLevelItem(0)).center());
            QTest::mouseClick(Button(sheet, QStringLiteral("Move Down")), Qt::LeftButton);
            QTest::mouseClick(Button(sheet, QStringLiteral("OK")), Qt::LeftButton);
        });
    object->Properties(nullptr);
    const std::string members = Members(*object);
    EXPECT_NE(members.find("m_arrEvents[1] = All Day Event|"), std::string::npos) << members;
    EXPECT_NE(members.find("||||#3788d8|\n"), std::string::npos) << "written back with seven fields";
}

TEST_F(ModuleDialogs, HelpOpensTheManualTheBuildWroteBesideTheModule)
{
    const OpenedFiles opened;
    ExtensionObjectPtr object = m_module.Create();
    WhenModal(
        [](QWidget& sheet)
        {
            QTest::mouseClick(Button(sheet, QStringLiteral("Help")), Qt::LeftButton);
            QTest::mouseClick(Button(sheet, QStringLiteral("Cancel")), Qt::LeftButton);
        });
    object->Properties(nullptr);
    ASSERT_EQ(opened.paths, std::vector<std::string>{KALO_MANUAL});
    EXPECT_EQ(ReadBytes(KALO_MANUAL).substr(0, 5), "%PDF-");
}

TEST_F(ModuleDialogs, ThePageChooserReturnsThePageAndRemembersTheFolderInTheHostsProfile)
{
    void* handle = dlopen(CExtensionModule::DefaultPath().c_str(), RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    auto* select = reinterpret_cast<SelectPageFn>(dlsym(handle, "KaloSelectPage"));
    dlclose(handle);
    ASSERT_NE(select, nullptr);

    WhenModal(
        [](QWidget& dialog)
        {
            auto* tree = dialog.findChild<QTreeWidget*>();
            ASSERT_NE(tree, nullptr);
            QTreeWidgetItem* news = Find(tree, QStringLiteral("News"));
            ASSERT_NE(news, nullptr);
            EXPECT_FALSE(news->isExpanded());
            const QRect r = tree->visualItemRect(news);
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                              QPoint(r.left() - tree->indentation() / 2, r.center().y()));
            ASSERT_TRUE(news->isExpanded());
            const QPoint home = tree->visualItemRect(Find(tree, QStringLiteral("Home"))).center();
            QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, home);
            QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, home);
        });
    CString name;
    CString url;
    EXPECT_EQ(select(nullptr, kSite, u"", &name, &url), 1);
    EXPECT_EQ(name.ToUtf8(), "Home");
    EXPECT_EQ(url.ToUtf8(), "index.html");

    // Opened again without a page, it opens the folder expanded last time; Cancel returns 2.
    WhenModal(
        [](QWidget& dialog)
        {
            auto* tree = dialog.findChild<QTreeWidget*>();
            ASSERT_NE(tree, nullptr);
            EXPECT_TRUE(Find(tree, QStringLiteral("News"))->isExpanded());
            QTest::mouseClick(Button(dialog, QStringLiteral("Cancel")), Qt::LeftButton);
        });
    EXPECT_EQ(select(nullptr, kSite, u"", &name, &url), 2);
}

TEST(HostDialogCommands, WithoutADisplayTheySaySoAndChangeNothing)
{
    const ScratchFolder folder;
    const std::string project = folder / "site.kalo";
    ASSERT_EQ(RunHost({"new", project}).status, 0);
    const std::string bytes = ReadBytes(project);
    WriteBytes(folder / "site.xml", "<site><page name=\"Home\" url=\"index.html\"/></site>");
    const struct
    {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"edit", project},
         "kalo-host edit: the properties dialog needs a display, but QT_QPA_PLATFORM is offscreen\n"},
        {{"select-page", "--site", folder / "site.xml"},
         "kalo-host select-page: the page chooser needs a display, but QT_QPA_PLATFORM is offscreen\n"},
        {{"select-page"},
         "kalo-host select-page: --site FILE is needed: the site structure to choose from\n"},
        {{"edit", project, "--breakpoint", "wide"}, "kalo-host edit: bad --breakpoint 'wide'"},
    };
    for (const auto& c : cases)
    {
        const HostRun run = RunHost(c.args);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.err.substr(0, std::string(c.error).size()), c.error);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(ReadBytes(project), bytes);
}

#include "dialogs-test.moc"

// A designer's session on a display without a runtime folder: the dialog opens and closes with
// no word from Qt, and nothing is left in the temporary folder.
TEST(HostDialogCommands, EditOnADisplayWithoutARuntimeFolderSaysOnlyWhatChanged)
{
    const ScratchFolder folder;
    const std::string project = folder / "site.kalo";
    ASSERT_EQ(RunHost({"new", project}).status, 0);
    const ScratchFolder temp;
    const ScratchFolder config;
    XServer x;
    const ScopedEnvironment environment({{"DISPLAY", x.Display()},
                                         {"QT_QPA_PLATFORM", std::nullopt},
                                         {"XDG_RUNTIME_DIR", std::nullopt},
                                         {"TMPDIR", temp.path().string()},
                                         {"XDG_CONFIG_HOME", config.path().string()}});
    std::future<HostRun> edit = std::async(std::launch::async,
                                           [&project] {
                                               return RunHost({"edit", project});
                                           });
    const bool closed = CloseWindow(
        x.Display(), "KaloCalendar",
        [&edit] { return edit.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready; },
        std::chrono::seconds(120));
    if (!closed)
        x.Stop(); // kalo-host ends with its display
    const HostRun run = edit.get();
    ASSERT_TRUE(closed) << run.err;
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "calendar 1: nothing changed\n");
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
