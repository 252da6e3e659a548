// The print preview as a user meets it on a machine without printers, where a print goes to a PDF file: the
// real frame with the real plug-in host and the shipped system menus, a demo card set opened into the daily view,
// and the preview opened with the menu's "Print preview", wide enough for its whole toolbar within the screen,
// its own page set-up button opening the page set-up the menu's "Page setup..." opens.
#include "tests/app/printing/PrintingFixture.h"
#include "tests/support/QtMessageLog.h"
#include "tests/support/WaitWithEvents.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "PrinterSelection.h"
#include "app/globals/Globals.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/messaging/MessageTarget.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <chrono>

namespace {

// The preview's tool button for Qt's action `text`, as the toolbar shows it.
QToolButton* PreviewButton(QPrintPreviewDialog& preview, const char* text)
{
    auto* toolbar = preview.findChild<QToolBar*>();
    const QString shown = QCoreApplication::translate("QPrintPreviewDialog", text);
    for (QAction* action : preview.findChildren<QAction*>())
        if (toolbar && action->text() == shown)
            return qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    return nullptr;
}

// What a page set-up dialog showed: its title and whether it offers the orientation by our controls.
struct PageSetUpSeen
{
    int times = 0;
    QString title;
    bool ownControls = false;
};

class PrintPreviewTest : public PrintingFixture
{
protected:
    PrintPreviewTest()
    {
        qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
        qApp->setProperty(kSelectedPrinterProperty, QVariant());
    }
    ~PrintPreviewTest() override
    {
        qApp->setProperty(kSelectedPageLayoutProperty, QVariant());
        qApp->setProperty(kSelectedPrinterProperty, QVariant());
    }

    // Starts the program and opens ten nights of a demo card set in the daily view, with no printer of the system.
    void StartWithDailyView()
    {
        ASSERT_EQ(QPrinter().outputFormat(), QPrinter::PdfFormat) << "no printer of the system";
        PrintingFixture::StartWithDailyView(10);
    }
};

// The preview opens with its whole toolbar in view, the Print button among the buttons and none behind the
// toolbar's extension, and its window within the screen's available area.
TEST_F(PrintPreviewTest, ThePreviewOpensWithItsWholeToolbarWithinTheScreen)
{
    StartWithDailyView();
    ASSERT_FALSE(HasFatalFailure());
    bool printButtonShown = false;
    bool extensionShown = true;
    int pagesHeight = 0;
    QRect frame;
    QRect screen;
    ASSERT_TRUE(LookAtThePreview([&](QPrintPreviewDialog& preview) {
        auto* toolbar = preview.findChild<QToolBar*>();
        const QToolButton* print = PreviewButton(preview, "Print");
        printButtonShown = toolbar && print && print->isVisible() && toolbar->rect().contains(print->geometry());
        const auto* extension = preview.findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        extensionShown = extension && extension->isVisible();
        if (const auto* pages = preview.findChild<QPrintPreviewWidget*>())
            pagesHeight = pages->height();
        frame = preview.frameGeometry();
        screen = preview.screen()->availableGeometry();
        return true;
    })) << "the preview was shown and closed";
    EXPECT_TRUE(printButtonShown) << "the Print button stands on the toolbar";
    EXPECT_FALSE(extensionShown) << "no button hides behind the toolbar's extension";
    EXPECT_GE(pagesHeight * 2, frame.width()) << "the pages shown at least half as high as the preview is wide";
    EXPECT_TRUE(screen.contains(frame)) << "the preview at " << frame.x() << "," << frame.y() << " " << frame.width()
                                        << "x" << frame.height() << " within " << screen.width() << "x"
                                        << screen.height();
}

// The preview's own page set-up button opens the page set-up that the menu's "Page setup..." opens, for PDF
// output our own dialog, without Qt's warning that its dialog serves no such printer; the landscape page chosen
// there is shown at once, and the program's page set up from the menu stays as it was.
TEST_F(PrintPreviewTest, ThePreviewsPageSetUpButtonOpensTheMenusPageSetUp)
{
    StartWithDailyView();
    ASSERT_FALSE(HasFatalFailure());
    testsupport::QtMessageLog messages;
    PageSetUpSeen fromMenu;
    PageSetUpSeen fromPreview;
    PageSetUpSeen* current = &fromMenu;
    platform::ScopedModalDialogAnswerer answer([&](QDialog& dialog) {
        ++current->times;
        current->title = dialog.windowTitle();
        auto* landscape = dialog.findChild<QRadioButton*>(QStringLiteral("page_landscape"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("page_buttons"));
        current->ownControls = landscape && buttons;
        if (!current->ownControls || current == &fromMenu)
            return static_cast<int>(QDialog::Rejected);
        landscape->click();
        buttons->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    ASSERT_TRUE(ChooseEntry("wavePrintSet"));
    ASSERT_EQ(fromMenu.times, 1) << "the menu's page set-up";

    current = &fromPreview;
    int qtsPageSetUp = 0;
    bool clicked = false;
    bool closed = false;
    QPageLayout::Orientation shownOrientation = QPageLayout::Portrait;
    bool landscapeChecked = false;
    QTimer watcher;
    watcher.callOnTimeout([&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
        if (modal && !preview) {
            ++qtsPageSetUp;  // a dialog the answerer never saw
            qobject_cast<QDialog*>(modal)->reject();
            return;
        }
        if (!preview || !preview->isVisible() || closed)
            return;
        if (!clicked) {
            clicked = true;
            QToolButton* pageSetUp = PreviewButton(*preview, "Page setup");
            ASSERT_NE(pageSetUp, nullptr);
            // Clicked as the watcher returns, so that it sees a dialog the click may keep open.
            QTimer::singleShot(0, pageSetUp, [pageSetUp] { pageSetUp->click(); });
            return;
        }
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
            shownOrientation = pages->orientation();
        const QToolButton* landscape = PreviewButton(*preview, "Landscape");
        landscapeChecked = landscape && landscape->isChecked();
        closed = true;
        preview->reject();
    });
    watcher.start(20);
    ASSERT_TRUE(ChooseEntry("PrintPreviewCommand"));
    watcher.stop();
    ASSERT_TRUE(closed) << "the preview was shown and closed";

    EXPECT_EQ(qtsPageSetUp, 0) << "Qt's page set-up opened from the preview";
    EXPECT_EQ(fromPreview.times, 1) << "the program's page set-up opened from the preview";
    EXPECT_TRUE(fromMenu.ownControls);
    EXPECT_EQ(fromPreview.ownControls, fromMenu.ownControls);
    EXPECT_EQ(fromPreview.title.toStdString(), fromMenu.title.toStdString());
    EXPECT_EQ(messages.containing(QStringLiteral("non-native printers")).join(u'|').toStdString(), "");
    EXPECT_EQ(shownOrientation, QPageLayout::Landscape) << "the pages shown anew on the landscape page";
    EXPECT_TRUE(landscapeChecked) << "the preview's orientation buttons follow the choice";
    EXPECT_FALSE(qApp->property(kSelectedPageLayoutProperty).isValid()) << "the program's page stays as it was";
}

}  // namespace
