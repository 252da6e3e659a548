// The message box as a person reads it on the offscreen platform: a file's path that the message names stands
// whole on one line of the box, however the words around it wrap.
#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The lines the label shows its text in, at its width and face, without the characters that take no room.
QStringList ShownLines(const QLabel& label)
{
    QTextLayout layout(label.text(), label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
    }
    layout.endLayout();
    return lines;
}

TEST(MessageBox, APathItNamesStandsWholeOnOneLine)
{
    const QString path = QStringLiteral("/tmp/ux/home/flip-archive/DEMO.USR.20261215-233802.old");
    const QString text = QStringLiteral("This file was written anew in the current format. The file as it was is kept as ") +
                         path + QLatin1Char('.');
    QStringList lines;
    QString shownText;
    QTimer reader;
    reader.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!label || !label->isVisible())
            return;
        lines = ShownLines(*label);
        shownText = label->text();
        box->accept();
    });
    reader.start(10);
    platform::ShowMessageBox(text);

    EXPECT_EQ(shownText.remove(QChar(0x2060)), text);
    ASSERT_GT(lines.size(), 1) << "the message wraps";
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(path); }))
        << lines.join(QLatin1Char('|')).toStdString();
}

}  // namespace
