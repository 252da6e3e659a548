#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/WidgetFace.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <utility>

namespace platform {
namespace {

MessageBoxAnswerer& MessageBoxAnswererSlot()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

// The text as the box shows it: a path it names (a word with a slash) breaks nowhere, so that a file's path reads
// whole on one line; a word joiner stands between each two of its characters. Other words wrap as before.
QString WithPathsUnbroken(const QString& text)
{
    constexpr char16_t kWordJoiner = 0x2060;
    QString shown;
    shown.reserve(text.size() * 2);
    qsizetype wordStart = 0;
    while (wordStart < text.size()) {
        qsizetype wordEnd = wordStart;
        while (wordEnd < text.size() && !text[wordEnd].isSpace())
            ++wordEnd;
        const QStringView word = QStringView(text).sliced(wordStart, wordEnd - wordStart);
        const bool isPath = word.contains(QLatin1Char('/'));
        for (qsizetype i = 0; i < word.size(); ++i) {
            shown += word[i];
            if (isPath && i + 1 < word.size() && !word[i].isHighSurrogate())
                shown += QChar(kWordJoiner);
        }
        qsizetype spaceEnd = wordEnd;
        while (spaceEnd < text.size() && text[spaceEnd].isSpace())
            ++spaceEnd;
        shown += QStringView(text).sliced(wordEnd, spaceEnd - wordEnd);
        wordStart = spaceEnd;
    }
    return shown;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

int ShowQtMessageBox(const MessageBoxRequest& request)
{
    QMessageBox box(ToQtIcon(request.icon),
                    request.caption.isEmpty() ? QCoreApplication::applicationName() : request.caption,
                    WithPathsUnbroken(request.text), QMessageBox::NoButton, request.owner);
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        break;
    }
    // The box is as wide as its title needs: a spacer across the box's grid holds it open.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box.windowTitle(), box.font()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    switch (box.exec()) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: return request.buttons == MessageButtons::YesNo ? IDNO : IDCANCEL;
    }
}

}  // namespace

int ShowMessageBox(const MessageBoxRequest& request)
{
    if (MessageBoxAnswererSlot())
        return MessageBoxAnswererSlot()(request);
    return ShowQtMessageBox(request);
}

int ShowMessageBox(const QString& text, MessageButtons buttons)
{
    MessageBoxRequest request;
    request.text = text;
    request.buttons = buttons;
    return ShowMessageBox(request);
}

ScopedMessageBoxAnswerer::ScopedMessageBoxAnswerer(MessageBoxAnswerer answerer)
    : m_previous(std::exchange(MessageBoxAnswererSlot(), std::move(answerer)))
{
}

ScopedMessageBoxAnswerer::~ScopedMessageBoxAnswerer()
{
    MessageBoxAnswererSlot() = std::move(m_previous);
}

}  // namespace platform
