// A switch of language with the daily view's bar-charts page showing, as the user meets it in a program started
// for it: the program shows the demo card set's bar charts in English, then the switch to German, to Hungarian,
// and (as the floor) to English again, does what the main frame does on a language command (the host's reading
// of the language file, the frame taking the language) and paints the page in the new language.
#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/Globals.h"
#include "app/globals/LanguageHyphenation.h"
#include "app/globals/ProgramSourceHost.h"
#include "app/views/daily/CCDiaily.h"
#include "host/config/LanguageChoice.h"
#include "host/config/LanguageFile.h"
#include "tests/benchmarks/BenchmarkMain.h"
#include "tests/benchmarks/NewProgram.h"
#include "tools/demo-card/DemoCardSet.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The views' client area on a 1024 x 768 screen, under the main window's menu bar and toolbar.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 706;
// The language commands of Options, Language.
constexpr unsigned kEnglish = 50502;
constexpr unsigned kGerman = 50505;
constexpr unsigned kHungarian = 50512;

// What the host and the frame do on a language command: the language file read over the table, the pressure
// unit derived, the frame's language taken.
bool TakeLanguage(unsigned command)
{
    const std::optional<QString> file = LanguageFileOfCommand(command);
    if (!file)
        return false;
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/Language/") + *file;
    if (ReadLanguageFile(path, &gLanguageMap) != XmlReadOutcome::Read)
        return false;
    gLanguageMap["UnKnowUnit"] = gLanguageMap["cmH20"];
    gLanguageId = static_cast<int32_t>(command);
    ReadHyphenationAhead(gLanguageId);
    return true;
}

struct BarChartsShowing
{
    QTemporaryDir folder;
    ProgramSourceHost host;
    std::unique_ptr<CDataIOShell> source;
    std::unique_ptr<CCDiaily> view;
};

std::unique_ptr<BarChartsShowing> showing;

// The program started in English with the demo card set open and its bar-charts page painted.
bool ShowBarChartsInEnglish()
{
    if (!TakeLanguage(kEnglish))
        return false;
    showing = std::make_unique<BarChartsShowing>();
    const QString user = QString::fromStdString(demo::DemoCardSet({}).write(showing->folder.path().toStdString()).string());
    showing->source = std::make_unique<CDataIOShell>(showing->host);
    gpData = showing->source.get();
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    if (!showing->source->Open(user))
        return false;
    showing->source->SelectAllDays(true);
    showing->view = std::make_unique<CCDiaily>(nullptr, DailyFrameLink{nullptr, [user] { return user; }, nullptr});
    showing->view->resize(kClientWidth, kClientHeight);
    showing->view->OnInitialUpdate();
    showing->view->OnCommand(ID_DAILY_BAR_CHARTS);
    showing->view->grab();
    showing->view->grab();  // the page as the screen shows it, its scroll bars placed
    return true;
}

// The switch and the page painted in the new language.
newprogram::Use SwitchTo(unsigned command)
{
    return {ShowBarChartsInEnglish, [command] {
                if (!TakeLanguage(command))
                    std::abort();
                showing->view->OnLanguageChanged();
                benchmark::DoNotOptimize(showing->view->grab());
            }};
}

const newprogram::Registration toEnglish("switchToEnglish", SwitchTo(kEnglish));
const newprogram::Registration toGerman("switchToGerman", SwitchTo(kGerman));
const newprogram::Registration toHungarian("switchToHungarian", SwitchTo(kHungarian));

void switchLanguageToEnglish(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "switchToEnglish");
}
BENCHMARK(switchLanguageToEnglish)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void switchLanguageToGerman(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "switchToGerman");
}
BENCHMARK(switchLanguageToGerman)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void switchLanguageToHungarian(benchmark::State& state)
{
    newprogram::RunFirstUses(state, "switchToHungarian");
}
BENCHMARK(switchLanguageToHungarian)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

// The views are widgets: a QApplication.
int main(int argc, char** argv)
{
    return RunBenchmarksWith<QApplication>(argc, argv);
}
