// A paint never waits for a language's patterns: a word they had to break was drawn unbroken, and the main
// frame's view is drawn once more when they arrive. Here the dictionary is a pipe that gives the patterns only
// when the test writes them.
#include "ShellFixture.h"

#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "platform/hyphen/Hyphenation.h"
#include "tests/support/TimeBound.h"
#include "tests/support/WaitWithEvents.h"

#include <QEvent>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// Counts the paints a widget gets.
class PaintCount : public QObject
{
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

}  // namespace

class WordBreaksArrival : public ShellTest
{
protected:
    CQuillonPlatformApp m_app{"libQuillonNoSuchHost.so"};
};

TEST_F(WordBreaksArrival, TheViewIsDrawnAgainOnceTheLanguagesPatternsHaveArrived)
{
    ASSERT_TRUE(m_app.InitInstance({}));
    CMainFrame* frame = m_app.MainFrame();
    frame->show();
    PaintCount view(frame->ActiveView());
    ASSERT_TRUE(testsupport::WaitWithEvents([&] { return view.paints > 0; }, std::chrono::seconds(60)));
    // The window settled: no paint for a round of events.
    for (int settled = 0; settled < 10;) {
        const int paints = view.paints;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        settled = paints == view.paints ? settled + 1 : 0;
    }

    const testsupport::TimeBound bound(std::chrono::seconds(30));  // a paint that waited for the pipe would never end
    QTemporaryDir dictionaries;
    const QString pipe = dictionaries.filePath(QStringLiteral("hyph_zz_FRAME.dic"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    platform::Hyphenation::OverrideDictionaryFolder(dictionaries.path());
    const platform::Hyphenation& language = platform::Hyphenation::OfLanguage(QStringLiteral("zz_FRAME"));
    platform::Hyphenation::OverrideDictionaryFolder(std::nullopt);
    EXPECT_TRUE(language.BreaksInsideWords(QStringLiteral("Balkendiagramme")).isEmpty());
    const int paintsBefore = view.paints;

    QFile writer(pipe);
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write("UTF-8\nn1d\n");
    writer.close();
    EXPECT_TRUE(testsupport::WaitWithEvents([&] { return view.paints > paintsBefore; }, std::chrono::seconds(60)));
    EXPECT_EQ(language.BreaksInsideWords(QStringLiteral("Balkendiagramme")), QList<qsizetype>{6});
}
