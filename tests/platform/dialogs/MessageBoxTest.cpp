// The message box as a person reads it on the offscreen platform: a file's path that the message names stands
// whole on one line of the box where the screen is wide enough for it, and breaks at its slashes inside the
// screen where it is not; selecting the box's text and copying it gives the message as it was written.
#include "platform/dialogs/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The lines the label shows its text in, at its width and face.
QStringList ShownLines(const QLabel& label)
{
    QString text = label.text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << label.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void PressKeys(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(widget, &release);
}

struct ShownBox
{
    QStringList lines;  // of its text
    QString copied;     // its whole text selected and copied
    int width = 0;
    int screenWidth = 0;
};

// The box as it shows the text; the person selects all its text with the keyboard and copies it.
ShownBox Show(const QString& text)
{
    ShownBox shown;
    QTimer reader;
    reader.callOnTimeout([&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        auto* label = box ? box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")) : nullptr;
        if (!label || !label->isVisible())
            return;
        shown.lines = ShownLines(*label);
        shown.width = box->frameGeometry().width();
        shown.screenWidth = box->screen()->availableGeometry().width();
        QGuiApplication::clipboard()->clear();
        label->setFocus();
        PressKeys(label, Qt::Key_A, Qt::ControlModifier);
        PressKeys(label, Qt::Key_C, Qt::ControlModifier);
        shown.copied = QGuiApplication::clipboard()->text();
        box->accept();
    });
    reader.start(10);
    platform::ShowMessageBox(text);
    return shown;
}

QString Joined(const ShownBox& shown)
{
    return shown.lines.join(QLatin1Char('|'));
}

}  // namespace

TEST(MessageBox, APathThatFitsTheScreenStandsWholeOnOneLineAndCopiesAsItReads)
{
    const QString kept = QStringLiteral("/tmp/ux/home/flip-archive/DEMO.USR.20261215-233802.old");
    const QString text = QStringLiteral("This file was written anew in the current format. The file as it was is kept as ") +
                         kept + QLatin1Char('.');
    const ShownBox shown = Show(text);
    EXPECT_EQ(shown.copied.toStdString(), text.toStdString());
    ASSERT_GT(shown.lines.size(), 1) << "the message wraps";
    EXPECT_TRUE(std::any_of(shown.lines.begin(), shown.lines.end(), [&](const QString& line) { return line.contains(kept); }))
        << Joined(shown).toStdString();
    EXPECT_LE(shown.width, shown.screenWidth);

    // A path nearly as wide as the screen: it still stands whole, on a line of its own where need be.
    QString wide = QStringLiteral("/home/user/data");
    while (QFontMetrics(QApplication::font()).horizontalAdvance(wide + QStringLiteral("/folder")) < shown.screenWidth * 3 / 4)
        wide += QStringLiteral("/folder");
    wide += QStringLiteral("/DEMO.USR");
    const QString wideText = QStringLiteral("The file cannot be written. The file as it was is kept as ") + wide +
                             QStringLiteral(". Choose another folder for the files of this card.");
    const ShownBox wideShown = Show(wideText);
    EXPECT_EQ(QString(wideShown.copied).replace(u'\n', u' ').toStdString(), wideText.toStdString())
        << "only a blank may break onto a line of its own";
    EXPECT_TRUE(wideShown.copied.contains(wide));
    EXPECT_TRUE(std::any_of(wideShown.lines.begin(), wideShown.lines.end(),
                            [&](const QString& line) { return line.contains(wide); }))
        << Joined(wideShown).toStdString();
    EXPECT_LE(wideShown.width, wideShown.screenWidth);
}

TEST(MessageBox, APathWiderThanTheScreenBreaksAtItsSlashesInsideTheScreenAndCopiesAsItReads)
{
    QString path;
    while (path.size() < 319)
        path += QStringLiteral("/abcdefghij");
    path += QStringLiteral("/DEMO.USR1.old");
    ASSERT_EQ(path.size(), 333);
    const QString text = QStringLiteral("The file as it was is kept as ") + path + QLatin1Char('.');
    const ShownBox shown = Show(text);
    EXPECT_EQ(shown.copied.toStdString(), text.toStdString());
    EXPECT_LT(shown.width, shown.screenWidth);
    ASSERT_GT(shown.lines.size(), 2);
    for (qsizetype i = 0; i + 1 < shown.lines.size(); ++i)
        EXPECT_TRUE(shown.lines[i].endsWith(u'/')) << "line " << i << ": " << Joined(shown).toStdString();
}
