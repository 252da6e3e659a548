/*
 * Proposes a PDF file, named after the job, in the documents folder, and fills it into the print
 * dialog once the dialog has filled its own field.
 */
#include "platform/dialogs/PrintFileOffer.h"

#include "platform/folders/Folders.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

namespace platform {

QString OfferedPrintFile(const QPrinter& printer)
{
    const QString documents = documentsFolder();
    if (documents.isEmpty())
        return {};
    QString name = printer.docName().trimmed();
    // Slashes become dashes so the name cannot reach into a subfolder.
    name.replace(u'/', u'-');
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = QStringLiteral("print");
    return QDir(documents).filePath(name + QStringLiteral(".pdf"));
}

void OfferPrintFile(QPrintDialog& dialog, const QPrinter& printer)
{
    const QString offered = OfferedPrintFile(printer);
    if (offered.isEmpty() || !printer.outputFileName().isEmpty())
        return;
    // The zero timeout runs the lambda from the event loop, after exec has shown the dialog.
    QTimer::singleShot(0, &dialog, [&dialog, offered] {
        if (auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename")))
            field->setText(offered);
    });
}

}  // namespace platform
