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
#include <QMessageBox>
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
    const QString& Refusal() const { return m_refusal; }

private:
    void Look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* refusal = qobject_cast<QMessageBox*>(modal)) {
            // The dialog refused the file: the person notes why, and gives up on printing.
            m_refusal = refusal->text();
            refusal->reject();
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (dialog && !m_refusal.isEmpty()) {
            dialog->reject();
            return;
        }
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
        // Pressed after this look, so that what the press opens is seen at the next one.
        for (QDialogButtonBox* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* print = buttons->button(QDialogButtonBox::Ok)) {
                QMetaObject::invokeMethod(print, &QPushButton::click, Qt::QueuedConnection);
                return;
            }
        QMetaObject::invokeMethod(dialog, &QDialog::accept, Qt::QueuedConnection);
    }

    QTimer m_timer;
    bool m_picked = false;
    bool m_printed = false;
    QString m_offered;
    QString m_refusal;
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
        const bool ready = platform::ReadyPrinter(printer, platform::PrinterChoice::Always, nullptr);
        const QString expected = QDir(documents).filePath(QString::fromUtf8(test.file));
        EXPECT_EQ(person.Offered().toStdString(), expected.toStdString()) << test.job;
        ASSERT_TRUE(ready && person.Printed()) << test.job << ": " << person.Refusal().toStdString();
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
