// "Print to file" in the print dialog, chosen by a person at the real dialog on the offscreen platform: the file
// it offers is the job's name in the user's documents folder, and the pages land there.
#include "platform/dialogs/PrintDialog.h"
#include "tests/support/ScratchHome.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The person at the print dialog: picks "Print to file" among the printers, notes the file offered, and prints.
class PrintToFilePerson
{
public:
    PrintToFilePerson()
    {
        m_timer.callOnTimeout([this] { Look(); });
        m_timer.start(10);
    }

    const QString& Offered() const { return m_offered; }
    bool Printed() const { return m_printed; }

private:
    void Look()
    {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        auto* printers = dialog ? dialog->findChild<QComboBox*>(QStringLiteral("printers")) : nullptr;
        auto* file = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("filename")) : nullptr;
        if (!printers || !file || m_printed)
            return;
        if (!m_picked) {
            const int toFile = printers->count() - 1;  // the last entry writes a PDF file
            ASSERT_GE(toFile, 0);
            printers->setCurrentIndex(toFile);
            m_picked = true;
            return;  // the person reads the field after the dialog has followed the choice
        }
        m_offered = file->text();
        m_printed = true;
        for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) {
                print->click();
                return;
            }
        dialog->accept();
    }

    QTimer m_timer;
    bool m_picked = false;
    bool m_printed = false;
    QString m_offered;
};

TEST(PrintToFile, OffersTheJobsNameInTheDocumentsFolderAndWritesThere)
{
    const testsupport::ScratchHome home;
    const QString documents = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("Documents"));
    ASSERT_TRUE(QDir().mkpath(documents));
    const struct
    {
        const char* job;
        const char* file;  // in the documents folder
    } cases[] = {
        {"Quillon - Daily report", "Quillon - Daily report.pdf"},
        {"Quillon - Night 1/2", "Quillon - Night 1-2.pdf"},
        {"", "print.pdf"},
    };
    for (const auto& test : cases) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QString::fromUtf8(test.job));
        PrintToFilePerson person;
        ASSERT_TRUE(platform::ReadyPrinter(printer, platform::PrinterChoice::Always, nullptr)) << test.job;
        ASSERT_TRUE(person.Printed()) << test.job;
        const QString expected = QDir(documents).filePath(QString::fromUtf8(test.file));
        EXPECT_EQ(person.Offered().toStdString(), expected.toStdString()) << test.job;
        EXPECT_EQ(printer.outputFileName().toStdString(), expected.toStdString()) << test.job;
        {
            QPainter pages(&printer);
            ASSERT_TRUE(pages.isActive()) << test.job;
            pages.drawText(100, 100, QStringLiteral("Day list"));
        }
        EXPECT_GT(QFileInfo(expected).size(), 0) << test.job;
    }
}

}  // namespace
