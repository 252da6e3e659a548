#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/PathLines.h"
#include "platform/dialogs/WidgetFace.h"

#include <QClipboard>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMargins>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {
namespace {

MessageBoxAnswerer& MessageBoxAnswererSlot()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

// A message box whose lines keep the file paths its text names whole (`LayOutPaths`), widening for them as far as
// the screen lets it, its frame included. The box lays itself out once, to its final size, and takes its place
// before its window shows, so that the window manager places a box that fits and nothing moves or resizes it
// afterwards: its size follows from the message and the screen alone, and the message box's own sizing (which
// would narrow it again at each later layout request) is left out. Its text is the message itself, or where the box
// breaks a line before a path or inside a word wider than the box can be, the message with that blank turned into a
// line break and a line break put inside that word, shown as plain text; whatever road a copy of the text takes
// (Ctrl+C in the text or elsewhere in the box, the selection a middle click pastes), it gives the message as it was
// written, and Ctrl+C copies the whole message where no part of it is selected.
class PathKeepingMessageBox : public QMessageBox
{
public:
    PathKeepingMessageBox(Icon icon, const QString& title, const QString& text, QWidget* owner)
        : QMessageBox(icon, title, text, NoButton, owner), m_message(text), m_lines{0, text, {}}
    {
        setTextFormat(Qt::PlainText);  // a message is plain text, whatever the names it holds look like
        connect(QGuiApplication::clipboard(), &QClipboard::changed, this, &PathKeepingMessageBox::KeepCopyAsWritten);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != QEvent::LayoutRequest)
            return QMessageBox::event(event);
        const bool handled = QDialog::event(event);
        if (isVisible())
            LayOut();
        return handled;
    }

    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);  // its buttons, escape button and sizing
        if (event->spontaneous())
            return;
        if (QLabel* label = Label())
            label->setWordWrap(label->wordWrap());  // undoes the breaks anywhere the sizing may have set
        LayOut();
        Place();
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        QGuiApplication::clipboard()->setText(Selected().value_or(m_message));
    }

private:
    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // The part of the message selected in the box's text, where there is one: the text is the message with the
    // line breaks of its lines (`InMessage`).
    std::optional<QString> Selected() const
    {
        const QLabel* label = Label();
        if (!label || !label->hasSelectedText())
            return std::nullopt;
        const qsizetype start = label->selectionStart();
        const TextSpan selected = InMessage(m_lines, {start, start + label->selectedText().size()});
        return m_message.mid(selected.start, selected.end - selected.start);
    }

    // The text's own copy of its selected part holds the line breaks the box made, and an ordinary blank for each
    // non-breaking one: the clipboard gets the part of the message as written.
    void KeepCopyAsWritten(QClipboard::Mode mode)
    {
        const std::optional<QString> selected = Selected();
        if (!selected)
            return;
        QString copied = Label()->selectedText();
        copied.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
        copied.replace(QChar::Nbsp, u' ');
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (copied != *selected && clipboard->text(mode) == copied)
            clipboard->setText(*selected, mode);
    }

    // The margins the window manager's frame adds around a window: as large as around the program's other windows,
    // and no less than a title bar and borders commonly take.
    QMargins FrameMargins() const
    {
        QMargins margins(10, 40, 10, 10);
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window == this || !window->isVisible())
                continue;
            const QRect frame = window->frameGeometry();
            const QRect inside = window->geometry();
            margins = QMargins(std::max(margins.left(), inside.left() - frame.left()),
                               std::max(margins.top(), inside.top() - frame.top()),
                               std::max(margins.right(), frame.right() - inside.right()),
                               std::max(margins.bottom(), frame.bottom() - inside.bottom()));
        }
        return margins;
    }

    // The box's size from its message and the screen: the text on one line where that keeps the box within half
    // the screen (500 at most); else wrapped, as wide as the paths need (`LayOutPaths`), the box with its frame no
    // wider than the screen.
    void LayOut()
    {
        QLabel* label = Label();
        if (!label)
            return;
        const QRect area = screen()->availableGeometry();
        const QMargins frame = FrameMargins();
        layout()->activate();
        const int chrome = width() - label->contentsRect().width();  // the icon's, the margins' and spacing's width
        const int least = std::min(area.width() / 2, 500) - chrome;
        const int most = area.width() - frame.left() - frame.right() - chrome;
        const QFontMetrics metrics(label->font());
        int oneLine = 0;
        for (const QString& paragraph : m_message.split(u'\n'))
            oneLine = std::max(oneLine, metrics.horizontalAdvance(paragraph));
        const bool wrap = oneLine > least;
        m_lines = wrap ? LayOutPaths(m_message, label->font(), least, most) : PathLines{oneLine, m_message, {}};
        if (label->wordWrap() != wrap)
            label->setWordWrap(wrap);
        if (label->text() != m_lines.text)
            label->setText(m_lines.text);
        layout()->activate();
        const int boxWidth = std::min(std::max(chrome + m_lines.width, layout()->totalMinimumSize().width()),
                                      area.width() - frame.left() - frame.right());
        const int boxHeight = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(boxWidth)
                                                            : layout()->totalMinimumSize().height();
        if (size() != QSize(boxWidth, boxHeight))
            setFixedSize(boxWidth, boxHeight);
        layout()->activate();
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);  // laid out already
    }

    // Centred on its owner's window (or the screen), the box with its frame inside the screen; the window manager
    // puts the frame around the box where it stands.
    void Place()
    {
        const QRect area = screen()->availableGeometry();
        const QMargins frame = FrameMargins();
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QRect framed(QPoint(), size().grownBy(frame));
        framed.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : area.center());
        framed.moveLeft(std::clamp(framed.left(), area.left(), std::max(area.left(), area.right() + 1 - framed.width())));
        framed.moveTop(std::clamp(framed.top(), area.top(), std::max(area.top(), area.bottom() + 1 - framed.height())));
        move(framed.topLeft() + QPoint(frame.left(), frame.top()));
    }

    QString m_message;
    PathLines m_lines;  // the message's lines in the box
};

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
    PathKeepingMessageBox box(ToQtIcon(request.icon),
                              request.caption.isEmpty() ? QCoreApplication::applicationName() : request.caption,
                              request.text, request.owner);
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
