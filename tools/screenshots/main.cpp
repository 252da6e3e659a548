// quillon-screenshots: writes every page of the daily view and the detail view, in every language of the
// program's language folder, over a demo memory-card file set and a demo archive, with one day and with every
// day selected, as PNG files into a folder. It paints the views offscreen at the client area they have on a
// 1024 x 768 screen, and selects the days as a user does, with a click in the day list or "Select all".
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/detailview/CDetail.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// The views' client area on a 1024 x 768 screen, under the main window's menu bar and toolbar.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 706;
constexpr int kClickedRow = 3;

bool LoadLanguage(const QString& folder, const QString& file)
{
    const std::optional<int> command = LanguageCommandOfFile(file);
    if (!command)
        return false;
    gLanguageMap.clear();
    if (ReadLanguageFile(folder + u'/' + file, &gLanguageMap) != XmlReadOutcome::Read)
        return false;
    gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];  // as the host derives it for a pressure in cmH2O
    gLanguageId = *command;
    return true;
}

// A click on a row of the day list (rows of 24 pixels from y 124).
void ClickDayListRow(QWidget& view, int row)
{
    const QPoint point(400, 124 + 24 * row + 12);
    QMouseEvent press(QEvent::MouseButtonPress, point, view.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, view.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
}

// The widget as the screen shows it; painted twice, as the views place their scroll bars while they paint.
bool Save(QWidget& widget, const QString& path)
{
    widget.grab();
    if (widget.grab().save(path, "PNG"))
        return true;
    std::fprintf(stderr, "quillon-screenshots: cannot write %s\n", qPrintable(path));
    return false;
}

struct Selection {
    const char* name;
    std::function<void(CCDiaily&)> select;
};

const Selection kSelections[] = {
    {"one-day", [](CCDiaily& view) { ClickDayListRow(view, kClickedRow); }},
    {"every-day", [](CCDiaily& view) { view.OnCommand(ID_DAILY_SELECT_ALL); }},
};

const struct {
    const char* name;
    unsigned command;
} kPages[] = {{"day-list", ID_DAILY_LIST},
              {"bar-charts", ID_DAILY_BAR_CHARTS},
              {"statistics-charts", ID_DAILY_PRESSURE_TREND},
              {"statistics", ID_DAILY_STATISTICS}};

// The pages of one file in the language loaded, named from `prefix`; false where one could not be written.
bool WriteFilePages(CIDataIO& source, const QString& path, const QString& prefix)
{
    const CIDataIO* previous = gpData;
    gpData = &source;
    const std::shared_ptr<void> restore(nullptr, [previous](void*) { gpData = const_cast<CIDataIO*>(previous); });
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    if (!source.Open(path)) {
        std::fprintf(stderr, "quillon-screenshots: cannot open %s\n", qPrintable(path));
        return false;
    }
    source.SelectAllDays(true);
    bool written = true;
    CCDiaily view(nullptr, DailyFrameLink{nullptr, [path] { return path; }, nullptr});
    view.resize(kClientWidth, kClientHeight);
    view.OnInitialUpdate();
    for (const Selection& selection : kSelections) {
        view.OnCommand(ID_DAILY_LIST);
        view.grab();  // the list as the user sees it before clicking
        selection.select(view);
        for (const auto& page : kPages) {
            view.OnCommand(page.command);
            written &= Save(view, prefix + QStringLiteral("-%1-%2.png").arg(selection.name, page.name));
        }
    }
    // The detail view of the last night of the list with detail records, the day the list's double-click opens.
    int row = view.VisibleRows() - 1;
    while (row >= 0 && !(source.SelectDayAtRow(row) && source.HasDetailData()))
        --row;
    if (row < 0)
        return written;
    source.CalcDayMinutes();
    gDayHasDetail = 1;
    CDetail detail(nullptr);
    detail.resize(kClientWidth, kClientHeight);
    detail.OnInitialUpdate();
    written &= Save(detail, prefix + QStringLiteral("-detail.png"));
    gDayHasDetail = 0;
    return written;
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() > 2 || (arguments.size() == 2 && arguments[1].startsWith(u'-'))) {
        std::fprintf(stderr, "usage: quillon-screenshots [FOLDER]\n"
                             "Writes every daily page and the detail view, in every language, with one day and every\n"
                             "day selected, over a demo card set and a demo archive, as PNG files into FOLDER\n"
                             "(default: screenshots).\n");
        return 2;
    }
    const QString out = arguments.size() == 2 ? arguments[1] : QStringLiteral("screenshots");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "quillon-screenshots: cannot make %s\n", qPrintable(out));
        return 1;
    }
    QTemporaryDir scratch;
    const std::string cardFolder = scratch.filePath(QStringLiteral("card")).toStdString();
    QDir().mkpath(QString::fromStdString(cardFolder));
    const QString card = QString::fromStdString(demo::DemoCardSet({}).write(cardFolder).string());
    const QString archive = scratch.filePath(QStringLiteral("DEMO.USR"));
    if (!archivegen::writeFile(archive.toStdString(), demo::DemoArchive({}).build().bytes)) {
        std::fprintf(stderr, "quillon-screenshots: cannot write the demo archive\n");
        return 1;
    }

    const QString languages = QCoreApplication::applicationDirPath() + QStringLiteral("/Language");
    bool written = true;
    int count = 0;
    for (const QString& file : QDir(languages).entryList({QStringLiteral("*.la")}, QDir::Files, QDir::Name)) {
        if (!LoadLanguage(languages, file))
            continue;
        ++count;
        const QString language = file.section(u'.', 0, 0).toLower();
        ProgramSourceHost host;
        {
            CDataIOShell source(host);
            written &= WriteFilePages(source, card, out + u'/' + language + QStringLiteral("-card"));
        }
        {
            CDataIO source(host);
            written &= WriteFilePages(source, archive, out + u'/' + language + QStringLiteral("-archive"));
        }
    }
    std::printf("%d languages written into %s\n", count, qPrintable(QDir(out).absolutePath()));
    return written && count > 0 ? 0 : 1;
}
