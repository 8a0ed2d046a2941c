// The resizable dialog base, on the page chooser and on a dialog of the test's own.
#include "tests/support/gui-test-support.h"

#include "controls/resizable-dialog.h"
#include "platform/base/resources.h"
#include "ui/select-page-dialog.h"

#include <QPushButton>
#include <QSizeGrip>
#include <QTreeWidget>

namespace
{
// A dialog whose template already holds a size grip, and whose table names a missing control.
constexpr char kGripTemplate[] = "900 DIALOGEX 0, 0, 200, 100\n"
                                 "STYLE DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU\n"
                                 "CAPTION \"Own grip\"\n"
                                 "FONT 8, \"MS Shell Dlg\"\n"
                                 "BEGIN\n"
                                 "    EDITTEXT 10,7,7,186,14\n"
                                 "    CONTROL \"\",59393,\"ScrollBar\",0x1C,190,90,10,10\n"
                                 "END\n";

// A small dialog built from template 900. It supplies the layout table through GetLayoutTable and
// starts the layout itself in OnInitDialog, so the test can choose the InitLayout arguments.
class COwnGripDialog : public CResizableDialog
{
public:
    COwnGripDialog() : CResizableDialog(900, nullptr) {}
    [[nodiscard]] const LAYOUT_ENTRY* GetLayoutTable() const override
    {
        // The entry with id -1 ends the table. It is static because the caller receives a pointer
        // that must outlive this call.
        static constexpr LAYOUT_ENTRY table[] = {{10, LAYOUT_STRETCH_RIGHT}, {77, LAYOUT_MOVE_DOWN}, {-1, 0}};
        return table;
    }

protected:
    BOOL OnInitDialog() override
    {
        CResizableDialog::OnInitDialog();
        // Follows the base class's OnInitDialog. The template's style has no WS_THICKFRAME, so the
        // border that lets the dialog grow comes from this argument.
        InitLayout(TRUE, FALSE, WS_THICKFRAME);
        return TRUE;
    }
};

// The expected geometry after the dialog grows by dx and dy. For a 30 by 40 rectangle at (10, 20)
// and a change of 100 and 50, stretching gives 130 by 90 at the same place, while moving gives the
// same size at (110, 70).
QRect Shifted(const QRect& r, int dx, int dy, bool stretch)
{
    return stretch ? QRect(r.x(), r.y(), r.width() + dx, r.height() + dy) : r.translated(dx, dy);
}

// Events are processed before returning, so the geometry read afterwards reflects the new size.
void ResizeBy(QWidget& dialog, int dx, int dy)
{
    dialog.resize(dialog.width() + dx, dialog.height() + dy);
    ProcessEvents();
}
} // namespace

TEST(ResizableDialog, GrowingThePageChooserStretchesTheTreeAndMovesTheButtonsAndGrip)
{
    CTemporaryConfig config;
    CScriptedServices services;
    CSiteStructure site;
    CSelectPageDialog dialog;
    dialog.m_pSiteStructure = &site;
    // Registered before DoModal and run while the dialog is open, when its controls exist and have
    // been laid out. The click on Cancel at the end lets DoModal return.
    services.OnModal(
        [&](QDialog&)
        {
            const QRect tree = dialog.m_tree->geometry();
            QWidget* okButton = dialog.GetDlgItem(IDOK);
            QWidget* cancelButton = dialog.GetDlgItem(IDCANCEL);
            ASSERT_TRUE(okButton && cancelButton);
            const QRect ok = okButton->geometry();
            const QRect cancel = cancelButton->geometry();
            QSizeGrip* sizeGrip = dialog.Grip();
            ASSERT_NE(sizeGrip, nullptr);
            const QRect grip = sizeGrip->geometry();
            EXPECT_EQ(grip.bottomRight(), dialog.rect().bottomRight()) << "the grip sits in the corner";
            EXPECT_EQ(tree, dialog.Units().Map({7, 8, 285, 221}));
            // The size the dialog opens with becomes its minimum, which the attempt to shrink it
            // below relies on.
            EXPECT_EQ(dialog.minimumSize(), dialog.size());
            const QSize initial = dialog.size();

            ResizeBy(dialog, 100, 50);
            EXPECT_EQ(dialog.m_tree->geometry(), Shifted(tree, 100, 50, true));
            EXPECT_EQ(okButton->geometry(), Shifted(ok, 100, 50, false));
            EXPECT_EQ(cancelButton->geometry(), Shifted(cancel, 100, 50, false));
            EXPECT_EQ(sizeGrip->geometry(), Shifted(grip, 100, 50, false));

            // Back to the first size puts everything back; smaller is not allowed.
            ResizeBy(dialog, -100, -50);
            EXPECT_EQ(dialog.m_tree->geometry(), tree);
            // Asks for 40 pixels less each way; the minimum size holds the dialog at its first
            // size.
            dialog.resize(initial.width() - 40, initial.height() - 40);
            ProcessEvents();
            EXPECT_EQ(dialog.size(), initial);

            dialog.showMaximized();
            ProcessEvents();
            EXPECT_FALSE(sizeGrip->isVisible()) << "maximised";
            // The maximised size depends on the screen, so the distance from OK's top left to the
            // dialog's lower right corner is compared instead of a fixed shift.
            EXPECT_EQ(QPoint(dialog.width(), dialog.height()) - okButton->geometry().topLeft(),
                      QPoint(initial.width(), initial.height()) - ok.topLeft())
                << "OK keeps its distance to the corner";
            dialog.showNormal();
            ProcessEvents();
            EXPECT_TRUE(sizeGrip->isVisible()) << "restored";
            Click(Control<QPushButton>(&dialog, IDCANCEL));
        });
    dialog.DoModal();
}

TEST(ResizableDialog, ATemplateWithItsOwnGripGetsNoSecondOneAndUnknownIdsAreIgnored)
{
    // Declared outside the inner block so that template 900 stays available until the dialog built
    // from it has been destroyed.
    const CTestDialogResource resource(900, kGripTemplate);
    {
        CScriptedServices services;
        COwnGripDialog dialog;
        services.OnModal(
            [&](QDialog&)
            {
                // Grip() reports only a grip that the layout added itself, so it is null here,
                // while the search below still finds the one from the template.
                EXPECT_EQ(dialog.Grip(), nullptr);
                EXPECT_EQ(dialog.findChildren<QSizeGrip*>().size(), 1);
                ASSERT_EQ(dialog.Layout().size(), 1u) << "only the edit: the id 77 names no control";
                EXPECT_EQ(dialog.Layout()[0].nID, 10);
                // With a fixed size the maximum would equal the current width.
                EXPECT_GT(dialog.maximumWidth(), dialog.width()) << "the sizing border was added";
                QWidget* edit = dialog.GetDlgItem(10);
                const QRect before = edit->geometry();
                QWidget* ownGrip = dialog.GetDlgItem(IDC_SIZE_GRIP);
                const QRect gripBefore = ownGrip->geometry();
                ResizeBy(dialog, 30, 20);
                // The entry stretches to the right only: 30 pixels wider, but the 20 pixels of
                // extra height leave it alone.
                EXPECT_EQ(edit->geometry(),
                          QRect(before.x(), before.y(), before.width() + 30, before.height()));
                EXPECT_EQ(ownGrip->geometry(), gripBefore) << "a grip from the template is not in the table";
                dialog.EndDialog(IDCANCEL);
            });
        dialog.DoModal();
    }
}
