// quillon-screenshots: writes every page of the daily view and the detail view, in every language of the
// program's language folder, over a demo memory-card file set and a demo archive, with one day and with every
// day selected, as PNG files into a folder. It paints the views offscreen at the client area they have on a
// 1024 x 768 screen, selects the days as a user does, with a click in the day list or "Select all", and opens the
// detail view with a double-click in the day list.
#include "app/data/archivesource/CDataIO.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "tools/demo-card/DemoArchive.h"
#include "tools/demo-card/DemoCardSet.h"
#include "tools/screenshots/ScreenshotPages.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <optional>

namespace {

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
