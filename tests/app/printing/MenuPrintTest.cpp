// Printing as a user does it: the real frame with the real plug-in host and the shipped system menus, a demo
// card set opened into the daily view, and the menu bar's entries printing the daily report and a night's detail
// report through a PDF queue of a private CUPS scheduler, read back with pdftotext; the preview opened
// for real and closed.
#include "tests/app/printing/PrintingFixture.h"
#include "tests/support/CupsScheduler.h"
#include "tests/support/WaitWithEvents.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "app/reports/ReportTexts.h"
#include "app/reports/daily/DailyPrintLayout.h"
#include "app/reports/dialogs/CDetailPrintSelectDlg.h"
#include "app/reports/printing/PageFrame.h"
#include "platform/dialogs/ModalDialog.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/messaging/MessageTarget.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using testsupport::CupsScheduler;

[[maybe_unused]] testing::Environment* const gCupsScheduler = testing::AddGlobalTestEnvironment(new CupsScheduler);

// Answers the print-selection dialog with OK, its sections as they are ticked.
int ConfirmTheSections(QDialog& dialog)
{
    if (auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("1")))
        ok->click();
    return dialog.result();
}

class MenuPrintTest : public PrintingFixture
{
protected:
    static constexpr int kNights = 20;  // the demo card set's nights

    // A printing test: the printers ready, then the daily view of the demo nights.
    void StartPrintingFromTheDailyView()
    {
        RequirePrinters();
        if (IsSkipped() || HasFatalFailure())
            return;
        StartWithDailyView(kNights);
    }

    // A printing test starts with the scheduler's default printer and no PDF of an earlier test.
    void RequirePrinters()
    {
        CupsScheduler::RequireRunning();
        if (IsSkipped() || HasFatalFailure())
            return;
        QFile::remove(CupsScheduler::UserOptionsFile());
        QDir pdfs(CupsScheduler::PdfFolder());
        for (const QString& name : pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files))
            pdfs.remove(name);
    }

    bool EntryEnabled(const char* name)
    {
        QAction* entry = ActionNamed(QString::fromLatin1(name));
        if (!entry)
            return false;
        OpenPopupOf(entry);
        return entry->isEnabled();
    }

    static QString PrintedText(int* pages)
    {
        const QString pdf = testsupport::WaitForPdf(CupsScheduler::PdfFolder());
        EXPECT_FALSE(pdf.isEmpty()) << "no PDF arrived in " << CupsScheduler::PdfFolder().toStdString() << "\n"
                                    << testsupport::SchedulerReport();
        if (pdf.isEmpty())
            return {};
        const QRegularExpressionMatch count = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)\\n"))
                                                  .match(testsupport::RunTool(QStringLiteral("pdfinfo"), {pdf}));
        *pages = count.hasMatch() ? count.captured(1).toInt() : -1;
        return testsupport::PdfText(pdf);
    }

    // A double click on the first row of the day list, as the view is drawn, opens the night's detail view.
    void OpenTheFirstNight()
    {
        m_frame->ActiveView()->grab();
        const QPointF row(300, 136);
        QMouseEvent click(QEvent::MouseButtonDblClick, row, m_frame->ActiveView()->mapToGlobal(row), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_frame->ActiveView(), &click);
        ASSERT_TRUE(WaitUntil([this] { return m_frame->CurrentViewId() == VIEW_DETAIL; }));
    }
};

// A print the printer cannot take (here a PDF file in a folder that does not exist) is told to the user, not
// passed over as printed.
TEST_F(MenuPrintTest, APrintThePrinterCannotTakeIsTold)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    platform::ScopedModalDialogAnswerer sections(ConfirmTheSections);
    const QString pdf = m_files.filePath(QStringLiteral("no-such-folder/report.pdf"));
    platform::ScopedPrintAnswerer toFile([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    m_boxes.clear();
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    EXPECT_EQ(m_boxes.size(), 1u) << BoxTexts().join(u'|').toStdString();
    EXPECT_TRUE(BoxTexts().join(u'|').endsWith(QStringLiteral("The report could not be printed.")))
        << BoxTexts().join(u'|').toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// What the print dialog showed: its title and the texts of its labels, group boxes and buttons.
struct ShownDialog
{
    bool shown = false;
    QString title;
    QStringList texts;
};

ShownDialog TextsOf(QDialog& dialog)
{
    ShownDialog shown{true, dialog.windowTitle(), {}};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        shown.texts << label->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>())
        shown.texts << box->title();
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        shown.texts << button->text();
    return shown;
}

// Qt's dialogs speak the language chosen: the print dialog, opened with "Print..." from the menu as a user opens
// it, shows its title, its printer group, its properties button and its cancel button in the language the
// program started with, and in each language chosen later in the menu (Portuguese in Qt's Brazilian words, the
// only ones Qt has).
TEST_F(MenuPrintTest, ThePrintDialogSpeaksTheChosenLanguage)
{
    for (const char* file : {"Deutsch.la", "ruassia.la", "Portugal.la"})
        WriteProgramFile(QStringLiteral("Language/") + QString::fromLatin1(file),
                         ShippedFile(QStringLiteral("Language/") + QString::fromLatin1(file)));
    SeedLanguageSetting(QStringLiteral("Deutsch.la"));
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    platform::ScopedModalDialogAnswerer sections(ConfirmTheSections);

    struct Step
    {
        const char* entry;  // the language chosen in the menu first; none for the language started with
        const char* title;
        const char* printer;
        const char* properties;
        const char* cancel;
    };
    const Step steps[] = {
        {nullptr, "Drucken", "Drucker", "&Eigenschaften", "Abbrechen"},
        {"LangRussian", "\u041f\u0435\u0447\u0430\u0442\u044c", "\u041f\u0440\u0438\u043d\u0442\u0435\u0440",
         "\u0421&\u0432\u043e\u0439\u0441\u0442\u0432\u0430", "\u041e\u0442\u043c\u0435\u043d\u0430"},
        {"LangPortuguese", "Imprimir", "Impressora", "P&ropriedades", "Cancelar"},
        {"LangEnglish", "Print", "Printer", "P&roperties", "Cancel"},
        {"LangGerman", "Drucken", "Drucker", "&Eigenschaften", "Abbrechen"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.entry ? step.entry : "as started");
        if (step.entry) {
            ASSERT_TRUE(ChooseEntry(step.entry));
        }
        // The dialog is read once it shows, and cancelled.
        ShownDialog shown;
        QTimer watcher;
        QObject::connect(&watcher, &QTimer::timeout, [&shown] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog || shown.shown)
                return;
            shown = TextsOf(*dialog);
            dialog->reject();
        });
        watcher.start(20);
        ASSERT_TRUE(ChooseEntry("PrintCommand"));
        watcher.stop();
        ASSERT_TRUE(shown.shown) << "the print dialog was shown";
        EXPECT_EQ(shown.title, QString::fromUtf8(step.title));
        for (const char* text : {step.printer, step.properties, step.cancel})
            EXPECT_TRUE(shown.texts.contains(QString::fromUtf8(text)))
                << text << " among " << shown.texts.join(u'|').toStdString();
    }
}

// The wave settings chosen from the menu in German name the channels as the German language file does.
TEST_F(MenuPrintTest, TheWaveSettingsNameTheChannelsInTheChosenLanguage)
{
    WriteProgramFile(QStringLiteral("Language/Deutsch.la"), ShippedFile(QStringLiteral("Language/Deutsch.la")));
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(ChooseEntry("LangGerman"));
    QString title;
    QStringList names;
    platform::ScopedModalDialogAnswerer waveSettings([&](QDialog& dialog) {
        title = dialog.windowTitle();
        for (int channel = 0; channel < 8; ++channel)
            if (auto* name = dialog.findChild<QLabel*>(QStringLiteral("wave_name_%1").arg(channel)))
                names << name->text();
        return static_cast<int>(QDialog::Rejected);
    });
    ASSERT_TRUE(ChooseEntry("SettingWaveView"));
    EXPECT_EQ(title, QStringLiteral("Kurveneinstellungen"));
    EXPECT_EQ(names, (QStringList{"Druck", "Leckage", "Apnoe", "Fluss", "SpO2", "Atemzugvolumen", "Atemfrequenz",
                                  "Pulsfrequenz"}));
}

// ---- Pages compared as pictures ------------------------------------------------------------------------------

// The resolution the preview's pages and the printed PDF's pages are compared at.
constexpr int kCompareDpi = 300;

// The page the preview shows, drawn from its own scene at `dpi`: the preview lays its pages out one under the
// other, each paper in the printer's pixels from the item's position.
QImage PreviewPage(QPrintPreviewDialog& preview, int index, int dpi)
{
    const QPrinter& printer = *preview.printer();
    auto* view = preview.findChild<QGraphicsView*>();
    if (!view || !view->scene())
        return {};
    QList<QGraphicsItem*> pages = view->scene()->items();
    std::sort(pages.begin(), pages.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        return std::pair(a->pos().y(), a->pos().x()) < std::pair(b->pos().y(), b->pos().x());
    });
    if (index >= pages.size())
        return {};
    const QSizeF paper = printer.pageLayout().fullRectPixels(printer.resolution()).size();
    QImage image((paper * dpi / printer.resolution()).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->scene()->render(&painter, QRectF(image.rect()), QRectF(pages[index]->pos(), paper));
    return image;
}

QImage PrintedPage(const QString& pdf, int page, int dpi, const QString& folder)
{
    const QString base = folder + QStringLiteral("/printed-%1").arg(page);
    testsupport::RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                                      QString::number(page), QStringLiteral("-l"), QString::number(page),
                                                      QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf, base});
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// The area of the daily report's logical page from (left, top) to (right, bottom) on a page drawn at `dpi`.
QRect ReportArea(const QPageLayout& layout, int dpi, int left, int top, int right, int bottom)
{
    const QRect paint = layout.paintRectPixels(dpi);
    const double scale = double(paint.width()) / kPrintPageWidth;
    return QRect(QPoint(paint.left() + int(left * scale), paint.top() + int(top * scale)),
                 QPoint(paint.left() + int(right * scale), paint.top() + int(bottom * scale)));
}

// How two pictures of one page differ inside `area`: the drawn (not white) pixels of each, and those with no drawn
// pixel of the other picture within one pixel, which is the room rasterisers and anti-aliasing take.
struct InkComparison
{
    int inkA = 0;
    int inkB = 0;
    int unmatched = 0;
    double UnmatchedShare() const { return inkA + inkB == 0 ? 0 : double(unmatched) / (inkA + inkB); }
};

InkComparison CompareInk(const QImage& a, const QImage& b, const QRect& area)
{
    const auto drawn = [](const QImage& image, int x, int y) {
        return image.valid(x, y) && qGray(image.pixel(x, y)) < 224;
    };
    const auto drawnNear = [&drawn](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (drawn(image, x + dx, y + dy))
                    return true;
        return false;
    };
    InkComparison result;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (drawn(a, x, y)) {
                ++result.inkA;
                result.unmatched += drawnNear(b, x, y) ? 0 : 1;
            }
            if (drawn(b, x, y)) {
                ++result.inkB;
                result.unmatched += drawnNear(a, x, y) ? 0 : 1;
            }
        }
    }
    return result;
}

TEST_F(MenuPrintTest, ThePrintPopupComesFirstAndItsEntriesFollowTheActiveView)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(TopMenu(0), nullptr);
    EXPECT_EQ(TopMenu(0)->title(), QStringLiteral("Print"));
    EXPECT_EQ(Captions(TopMenu(0)), (QStringList{"Print...", "Print preview", "-", "Page setup..."}));
    EXPECT_EQ(TopMenu(1)->title(), QStringLiteral("Options")) << "the plug-ins' menus join the second popup";
    EXPECT_EQ(ActionNamed(QStringLiteral("PrintCommand"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));

    EXPECT_TRUE(EntryEnabled("PrintCommand"));
    EXPECT_TRUE(EntryEnabled("PrintPreviewCommand"));
    platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DETAIL, 0);
    EXPECT_TRUE(EntryEnabled("PrintCommand"));
    EXPECT_TRUE(EntryEnabled("PrintPreviewCommand"));
    platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_HOME, 0);
    EXPECT_FALSE(EntryEnabled("PrintCommand")) << "the home view has no report";
    EXPECT_FALSE(EntryEnabled("PrintPreviewCommand"));

    // A language switch re-captions the entries while they are grey; they still come back with the daily view.
    ASSERT_TRUE(ChooseEntry("LangGerman"));
    platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DAILY, 0);
    EXPECT_TRUE(EntryEnabled("PrintCommand"));
}

TEST_F(MenuPrintTest, CtrlPInTheDailyViewAsksForTheSections)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    int asked = 0;
    platform::ScopedModalDialogAnswerer sections([&asked](QDialog& dialog) {
        asked += dynamic_cast<CDetailPrintSelectDlg*>(&dialog) != nullptr;
        return static_cast<int>(QDialog::Rejected);
    });
    m_frame->show();
    m_frame->activateWindow();
    ASSERT_TRUE(WaitUntil([this] { return QApplication::activeWindow() == m_frame; }));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_P, Qt::ControlModifier, QStringLiteral("\x10"));
    QApplication::sendEvent(m_frame->ActiveView(), &press);
    EXPECT_EQ(asked, 1);
}

// In the daily view the frame has just opened, Ctrl+A and Ctrl+Z select and clear every day from whichever control
// has the focus; a date picker's text stays as it was.
TEST_F(MenuPrintTest, CtrlAAndCtrlZActInAFreshlyOpenedDailyView)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    const auto press = [](QWidget* target, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(target, &event);
    };
    auto* picker = m_frame->ActiveView()->findChild<QDateEdit*>(QStringLiteral("startPicker"));
    auto* period = m_frame->ActiveView()->findChild<QComboBox*>(QStringLiteral("periodCombo"));
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(period, nullptr);
    QLineEdit* pickerText = picker->findChild<QLineEdit*>();
    ASSERT_NE(pickerText, nullptr);
    pickerText->setFocus();
    press(pickerText, Qt::Key_A);
    EXPECT_EQ(gpData->GetSelectedDayCount(), 20);
    EXPECT_TRUE(pickerText->selectedText().isEmpty());
    press(period, Qt::Key_Z);
    EXPECT_EQ(gpData->GetSelectedDayCount(), 0);
    press(m_frame, Qt::Key_A);
    EXPECT_EQ(gpData->GetSelectedDayCount(), 20) << "from the frame itself";
}

TEST_F(MenuPrintTest, PrintFromTheMenuPrintsTheChosenSectionsOfTheDailyReportToThePdfQueue)
{
    StartPrintingFromTheDailyView();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString header = ReportText(PrintHeaderKey(*gpData));

    // The user leaves out the day list and the bar charts and prints on the printer the dialog offers.
    int asked = 0;
    platform::ScopedModalDialogAnswerer sections([&asked](QDialog& dialog) {
        ++asked;
        for (const char* box : {"1050", "1051"})
            if (auto* check = dialog.findChild<QCheckBox*>(QString::fromLatin1(box)))
                check->setChecked(false);
        return ConfirmTheSections(dialog);
    });
    QString offeredPrinter;
    platform::ScopedPrintAnswerer printDialog([&offeredPrinter](QPrinter& printer) {
        offeredPrinter = printer.printerName();
        return true;
    });
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(offeredPrinter, QStringLiteral("Alpha-PDF")) << "the first PDF queue became the default";

    int pages = 0;
    const QString text = PrintedText(&pages);
    EXPECT_EQ(pages, 2) << "statistics charts and statistics page";
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 / 2"))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 2 / 2")));
    EXPECT_TRUE(text.contains(header)) << header.toStdString();
    EXPECT_TRUE(text.contains(ReportText("CompanyName")));
}

// The preview needs no printer: it runs whether or not the scheduler could start.
TEST_F(MenuPrintTest, PrintPreviewFromTheMenuShowsTheFourSectionsWithoutAsking)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    int asked = 0;
    platform::ScopedModalDialogAnswerer sections([&asked](QDialog&) {
        ++asked;
        return static_cast<int>(QDialog::Rejected);
    });

    // The preview opens for real; once it shows, its pages are counted and it is closed.
    int previewPages = -1;
    ASSERT_TRUE(LookAtThePreview([&previewPages](QPrintPreviewDialog& preview) {
        if (auto* pages = preview.findChild<QPrintPreviewWidget*>())
            previewPages = pages->pageCount();
        return true;
    })) << "the preview was shown and closed";
    EXPECT_EQ(previewPages, 4) << "one day-list page, the bar charts, the statistics charts, the statistics page";
    EXPECT_EQ(asked, 0) << "the preview shows every section without the section dialog";
}

TEST_F(MenuPrintTest, PrintFromTheMenuPrintsTheDetailReportOfTheDoubleClickedNight)
{
    StartPrintingFromTheDailyView();
    if (IsSkipped() || HasFatalFailure())
        return;
    const QString header = ReportText(PrintHeaderKey(*gpData));

    OpenTheFirstNight();
    ASSERT_FALSE(HasFatalFailure());

    QString offeredPrinter;
    platform::ScopedPrintAnswerer printDialog([&offeredPrinter](QPrinter& printer) {
        offeredPrinter = printer.printerName();
        return true;
    });
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    EXPECT_EQ(offeredPrinter, QStringLiteral("Alpha-PDF"));

    int pages = 0;
    const QString text = PrintedText(&pages);
    ASSERT_GE(pages, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Page: 1 / %1").arg(pages))) << text.left(2000).toStdString();
    EXPECT_TRUE(text.contains(header)) << header.toStdString();
}

// The wave settings chosen from the menu while a night's detail view is shown: the view draws the saved change
// at once (it reads the configuration at every paint), without leaving and entering it again.
TEST_F(MenuPrintTest, ASavedWaveSettingShowsAtOnceInTheOpenDetailView)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            paints += event->type() == QEvent::Paint;
            return false;
        }
    } counter;
    platform::SendMessage(m_frame, WM_SWITCH_VIEW, VIEW_DETAIL, 0);
    m_frame->ActiveView()->installEventFilter(&counter);
    m_frame->show();
    // The view's first paint asks for a second one; after both nothing is pending.
    ASSERT_TRUE(WaitUntil([&counter] { return counter.paints >= 2; }));
    for (int round = 0; round < 10; ++round)
        QCoreApplication::processEvents();
    counter.paints = 0;
    platform::ScopedModalDialogAnswerer waveSettings([](QDialog& dialog) {
        if (auto* visible = dialog.findChild<QCheckBox*>(QStringLiteral("wave_visible_0")))
            visible->click();
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("wave_buttons")))
            buttons->button(QDialogButtonBox::Ok)->click();
        return dialog.result();
    });
    ASSERT_TRUE(ChooseEntry("SettingWaveView"));
    EXPECT_TRUE(WaitUntil([&counter] { return counter.paints > 0; })) << "the view is drawn again after the dialog";
    m_frame->ActiveView()->removeEventFilter(&counter);
}

// The preview shows what is printed: the day-list page and the bar-chart page of the preview, reached from the
// menu, drawn at the resolution the printed PDF of the same report is read at, hold the same pixels (within a
// pixel) over the day list's grid and rows and over the first bar chart.
TEST_F(MenuPrintTest, PrintPreviewShowsTheDayListAndTheBarChartsAsTheyArePrinted)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    // Every day selected with Ctrl+A, so that the charts have bars.
    QKeyEvent selectAll(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier);
    QApplication::sendEvent(m_frame, &selectAll);
    ASSERT_EQ(gpData->GetSelectedDayCount(), 20);
    QImage previewed[2];
    QPageLayout layout;
    QString previewJob;
    ASSERT_TRUE(LookAtThePreview([&](QPrintPreviewDialog& preview) {
        auto* pages = preview.findChild<QPrintPreviewWidget*>();
        if (!pages || pages->pageCount() < 2)
            return false;
        for (int index = 0; index < 2; ++index)
            previewed[index] = PreviewPage(preview, index, kCompareDpi);
        layout = preview.printer()->pageLayout();
        previewJob = preview.printer()->docName();
        return true;
    })) << "the preview was shown and closed";
    EXPECT_EQ(previewJob, QCoreApplication::applicationName() + QStringLiteral(" - Daily report"));

    // The same report printed on the same paper into a PDF file, every section chosen.
    platform::ScopedModalDialogAnswerer sections(ConfirmTheSections);
    const QString pdf = m_files.filePath(QStringLiteral("report.pdf"));
    platform::ScopedPrintAnswerer toFile([&pdf, &layout](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(layout);
        return true;
    });
    ASSERT_TRUE(ChooseEntry("PrintCommand"));

    struct Area
    {
        const char* what;
        int page;
        QRect logical;  // left, top, right, bottom on the report's logical page
    };
    const Area areas[] = {
        {"the day list's hour grid and rows", 1,
         QRect(QPoint(kPrintLeft, kPrintTop), QPoint(kPrintLeft + kPrintListWidth, kPrintTop + 20 * 24))},
        {"the pressure distribution chart", 2,
         QRect(QPoint(kPrintLeft, kPrintTop), QPoint(kPrintPageWidth - kPrintLeft, kPrintTop + 300))},
    };
    for (const Area& area : areas) {
        SCOPED_TRACE(area.what);
        const QImage& preview = previewed[area.page - 1];
        const QImage printed = PrintedPage(pdf, area.page, kCompareDpi, m_files.path());
        ASSERT_FALSE(preview.isNull());
        ASSERT_FALSE(printed.isNull()) << pdf.toStdString();
        // The two papers are rounded to whole pixels each its own way.
        const QSize rounding = preview.size() - printed.size();
        ASSERT_LE(std::abs(rounding.width()), 1);
        ASSERT_LE(std::abs(rounding.height()), 1);
        const QRect pixels = ReportArea(layout, kCompareDpi, area.logical.left(), area.logical.top(),
                                        area.logical.right(), area.logical.bottom());
        const InkComparison ink = CompareInk(preview, printed, pixels);
        EXPECT_GT(ink.inkB, pixels.width() * 4) << "the printed page holds a drawing there";
        // The two rasterisers place an anti-aliased glyph edge or a slanted line up to a pixel apart; beyond that
        // the pages agree to a few pixels in a hundred thousand. Two thousandths leaves room for other faces.
        EXPECT_LT(ink.UnmatchedShare(), 0.002) << "preview ink " << ink.inkA << ", printed ink " << ink.inkB
                                               << ", unmatched " << ink.unmatched;
    }
}

// The printed day list is the same report whichever page of the daily view is on the screen: printed from the
// day list, the bar charts, the statistics charts and the statistics page (each reached through the view's left
// panel, printed through the menu), its pages carry the column captions and the values of every row.
TEST_F(MenuPrintTest, ThePrintedDayListCarriesItsValuesFromEveryPage)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    platform::ScopedModalDialogAnswerer sections([](QDialog& dialog) {
        for (const char* box : {"1051", "1052", "1053"})
            if (auto* check = dialog.findChild<QCheckBox*>(QString::fromLatin1(box)))
                check->setChecked(false);
        return ConfirmTheSections(dialog);
    });
    QString pdf;
    platform::ScopedPrintAnswerer toFile([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    struct Page
    {
        const char* name;
        int entryY;  // the page's entry in the view's left panel
        int page;    // the page the entry shows
    };
    const Page pages[] = {{"day list", 180, 0}, {"bar charts", 210, 1}, {"statistics charts", 240, 7},
                          {"statistics", 270, 11}};
    // The values of a row follow its date on the row's line: start, mean and 95th-percentile pressure, leak,
    // usage and AHI of this auto-CPAP card set.
    const QRegularExpression row(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)\\s+([0-9.]+\\s+){4}\\d\\d:\\d\\d\\s+[0-9.]+\\s*$"),
        QRegularExpression::MultilineOption);
    QString printedFromTheList;
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        CView* view = m_frame->ActiveView();
        view->grab();  // the panel's entries are placed as the view is drawn
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const QPointF entry(150, page.entryY);
            QMouseEvent click(type, entry, view->mapToGlobal(entry), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view, &click);
        }
        ASSERT_EQ(gDailyPage, page.page);
        pdf = m_files.filePath(QStringLiteral("%1.pdf").arg(page.page));
        ASSERT_TRUE(ChooseEntry("PrintCommand"));
        const QString text = testsupport::PdfText(pdf);
        for (const char* caption : {"ShowInit", "ShowMean", "ShowP95", "ShowLeak", "ShowCommp", "AHI"})
            EXPECT_TRUE(text.contains(gLanguageMap[caption])) << caption << "\n" << text.toStdString();
        QStringList dates;
        for (QRegularExpressionMatchIterator rows = row.globalMatch(text); rows.hasNext();)
            dates << rows.next().captured(1);
        EXPECT_EQ(dates.size(), 20) << text.toStdString();
        EXPECT_EQ(dates.value(0).toStdString(), "2012-06-11");
        if (page.page == 0)
            printedFromTheList = text;
        else
            EXPECT_EQ(text.toStdString(), printedFromTheList.toStdString()) << "the same report as from the day list";
    }
}

// The printed day list in German reads back as it is written: a caption whose letters the face would join
// ("Mittel", its "tt") keeps every letter in the file's text, so that a search of the printed report finds it.
TEST_F(MenuPrintTest, ThePrintedDayListsTextIsFoundAsItReads)
{
    WriteProgramFile(QStringLiteral("Language/Deutsch.la"), ShippedFile(QStringLiteral("Language/Deutsch.la")));
    SeedLanguageSetting(QStringLiteral("Deutsch.la"));
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(gLanguageMap["ShowMean"], QStringLiteral("Mittel"));
    platform::ScopedModalDialogAnswerer sections([](QDialog& dialog) {
        for (const char* box : {"1051", "1052", "1053"})
            if (auto* check = dialog.findChild<QCheckBox*>(QString::fromLatin1(box)))
                check->setChecked(false);
        return ConfirmTheSections(dialog);
    });
    const QString pdf = m_files.filePath(QStringLiteral("list.pdf"));
    platform::ScopedPrintAnswerer toFile([&pdf](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    const QString text = testsupport::PdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    for (const char* caption : {"ShowInit", "ShowMean", "ShowP95", "ShowLeak", "ShowCommp", "AHI"})
        EXPECT_TRUE(text.contains(gLanguageMap[caption]))
            << caption << " \"" << gLanguageMap[caption].toStdString() << "\" in\n" << text.toStdString();
}

// Each print job is named after the program and the report: the daily report, and the detail report of a night
// with its date as the view shows it.
TEST_F(MenuPrintTest, PrintJobsAreNamedAfterTheProgramAndTheReport)
{
    StartWithDailyView(kNights);
    ASSERT_FALSE(HasFatalFailure());
    const QString program = QCoreApplication::applicationName();
    ASSERT_FALSE(program.isEmpty());
    platform::ScopedModalDialogAnswerer sections(ConfirmTheSections);
    QString job;
    platform::ScopedPrintAnswerer printDialog([&job](QPrinter& printer) {
        job = printer.docName();
        return false;
    });
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    EXPECT_EQ(job, program + QStringLiteral(" - Daily report"));

    const int firstRowDay = gpData->GetTopDayIndex();
    OpenTheFirstNight();
    ASSERT_FALSE(HasFatalFailure());
    int ahi = 0, sni = 0, ai = 0, cai = 0;
    PackedDate first = 0;
    gpData->GetDayEventIndices(firstRowDay, &ahi, &sni, &ai, &cai, &first);
    job.clear();
    ASSERT_TRUE(ChooseEntry("PrintCommand"));
    const QDate night((first >> 9) + 2000, (first >> 5) & 0x0F, first & 0x1F);
    EXPECT_EQ(job, program + QStringLiteral(" - Night of ") + night.toString(QStringLiteral("yyyy-MM-dd ")) +
                       QLocale::c().dayName(night.dayOfWeek()))
        << job.toStdString();
}

}  // namespace
