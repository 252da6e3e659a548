// When a print job asks the user for the printer: always for Print, and for Print direct only where no job can
// begin on the printer as it stands. The test program's print system has no printer (the test main sees to
// that, whatever the machine has): a printer writes PDF, with or without its file named. With a default printer
// see tests/app/reports/cups.
#include "platform/dialogs/PrintDialog.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

TEST(ReadyPrinter, AsksForThePrinterWhenChosenOrWhenItIsNotReady)
{
    using platform::PrinterChoice;
    ASSERT_EQ(QPrinterInfo::availablePrinterNames(), QStringList()) << "the machine's printers reach the test";
    struct Case
    {
        PrinterChoice choice;
        bool fileNamed;
        bool answer;  // the dialog's answer when it is shown
        bool asked;
        bool ready;
    };
    const Case cases[] = {
        {PrinterChoice::Always, true, true, true, true},
        {PrinterChoice::Always, true, false, true, false},
        {PrinterChoice::WhenNotReady, true, false, false, true},
        {PrinterChoice::WhenNotReady, false, true, true, true},
        {PrinterChoice::WhenNotReady, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "always " << (c.choice == PrinterChoice::Always) << ", file named "
                                        << c.fileNamed << ", answer " << c.answer);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.fileNamed ? QStringLiteral("/tmp/ready-printer-test.pdf") : QString());
        int asked = 0;
        const platform::ScopedPrintAnswerer dialog([&](QPrinter&) {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(platform::ReadyPrinter(printer, c.choice, nullptr), c.ready);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
    }
}

}  // namespace
