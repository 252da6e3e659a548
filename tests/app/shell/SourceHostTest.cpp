// The card source opened through the program's host: what the open came to reaches the program's globals and
// its message boxes.
#include "ShellFixture.h"

#include <QTemporaryDir>

#include "app/charts/PressureColorScale.h"
#include "app/data/cardsource/CDataIOShell.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramSourceHost.h"
#include "tests/support/cardgen_cardset.h"
#include "tests/support/cardgen_dayblocks.h"

namespace {

TEST_F(ShellTest, AnOpenedCardSetSetsTheProgramsDateWindows)
{
    QTemporaryDir folder;
    cardgen::CardSet set;
    // Three days, the 3rd to the 5th of March. The checks below expect them in 2012, with a day
    // count of 3.
    for (int day = 3; day <= 5; ++day)
        set.user.day(cardgen::marchDay(day, 300));
    const QString path = QString::fromStdString(set.write(folder.path().toStdString()).string());

    // Each global starts at a value the open must overwrite (or, for gIsBilevel, keep), so every
    // check below shows what the open wrote.
    gSelectFrom = quillon::DateTime(1970, 1, 1);
    gSelectTo = quillon::DateTime(2127, 12, 31);
    gPeriodIndex = 4;
    gIsBilevel = 1;
    ProgramSourceHost host;
    CDataIOShell source(host);
    ASSERT_TRUE(source.Open(path));
    EXPECT_EQ(source.GetDayCount(), 3);
    EXPECT_EQ(gSelectFrom, quillon::DateTime(2000, 1, 1)) << "the window starts no earlier than a card can store";
    EXPECT_EQ(gDataFirstDay, quillon::DateTime(2012, 3, 3));
    EXPECT_EQ(gShowFrom, gDataFirstDay);
    EXPECT_EQ(gDataLastDay, quillon::DateTime(2012, 3, 5));
    EXPECT_EQ(gShowTo, gDataLastDay);
    EXPECT_EQ(gPeriodIndex, 0);
    EXPECT_EQ(gIsBilevel, 1) << "a file whose device records do not say leaves the flag as it was";
    EXPECT_TRUE(m_boxes.empty());

    // A missing file fails the open and raises exactly one message box, whose text names the file.
    ASSERT_FALSE(source.Open(folder.path() + QStringLiteral("/missing.usr")));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_TRUE(m_boxes[0].text.contains(QStringLiteral("missing.usr")));
    EXPECT_EQ(gDataFirstDay, quillon::DateTime(2012, 3, 3)) << "a failed open changes no window";
}

TEST_F(ShellTest, TheHostHandsTheProgramStateToTheSource)
{
    // The host is built before the globals are set, so each check shows that it reads their values
    // at the time of the call.
    ProgramSourceHost host;
    gPressureColorScale[5].SetColor(0x123456);
    gDailyPanelWidth = 420;
    gDailyColumns = 7;
    gSystemSettings.isShowInvalid = 1;
    gLanguageMap["to"] = QStringLiteral("bis");
    EXPECT_EQ(host.PressureColor(5), 0x123456u);
    EXPECT_EQ(host.DayListLayout().valuesWidth, 420);
    EXPECT_EQ(host.DayListLayout().count, 7);
    // isShowInvalid set to 1 makes DropDeletedDays true.
    EXPECT_TRUE(host.DropDeletedDays());
    EXPECT_EQ(host.LanguageText("to"), QStringLiteral("bis"));

    CursorReadout readout;
    readout.time = QStringLiteral("13:30");
    readout.spo2 = QStringLiteral("93");
    host.CursorReadoutChanged(readout);
    EXPECT_EQ(gCursorTimeText, QStringLiteral("13:30"));
    EXPECT_EQ(gCursorSpO2Text, QStringLiteral("93"));
    // An empty readout clears the cursor texts.
    host.CursorReadoutChanged({});
    EXPECT_TRUE(gCursorTimeText.isEmpty());

    // The pressure colour and the day-list layout are not part of the fixture's reset, so they are
    // put back here.
    gPressureColorScale[5].SetColor(0);
    gDailyPanelWidth = gDailyColumns = 0;
    gSystemSettings.isShowInvalid = 0;
    gLanguageMap.erase("to");
}

}  // namespace
