#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/PathLines.h"
#include "platform/dialogs/WidgetFace.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <utility>

namespace platform {
namespace {

MessageBoxAnswerer& MessageBoxAnswererSlot()
{
    static MessageBoxAnswerer answerer;
    return answerer;
}

// A message box whose lines keep the file paths its text names whole (`LayOutPaths`), widening for them as far as
// the screen lets it. The box sizes itself anew as it shows and at every request for a new layout (its buttons'
// deferred polish brings one after it has shown), the text then as wide as half the screen at most: each time,
// once it has done so, the box widens again. Its text stays the message itself, so that what a user selects in it
// is what it says, and Ctrl+C copies the whole message where no part of it is selected.
class PathKeepingMessageBox : public QMessageBox
{
public:
    PathKeepingMessageBox(Icon icon, const QString& title, const QString& text, QWidget* owner)
        : QMessageBox(icon, title, text, NoButton, owner), m_message(text)
    {
    }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)
            KeepPathsWhole(event->type() == QEvent::Show);
        return handled;
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!event->matches(QKeySequence::Copy)) {
            QMessageBox::keyPressEvent(event);
            return;
        }
        const QLabel* label = Label();
        QGuiApplication::clipboard()->setText(label && label->hasSelectedText() ? label->selectedText() : m_message);
    }

private:
    QLabel* Label() const { return findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

    // Widens the box for the paths, within the screen; as it shows, the widened box is centred on its owner anew,
    // inside the screen.
    void KeepPathsWhole(bool showing)
    {
        QLabel* label = Label();
        if (!label || !label->wordWrap())
            return;  // each line of the text stands whole
        layout()->activate();
        const int textWidth = label->contentsRect().width();
        const int widest = textWidth + screen()->availableGeometry().width() - frameGeometry().width();
        const PathLines lines = LayOutPaths(m_message, label->font(), textWidth, widest);
        if (lines.text != text()) {
            setText(lines.text);  // the box takes the size it gives the text again
            layout()->activate();
        }
        const int boxWidth = width() + lines.width - label->contentsRect().width();
        const QSize size(boxWidth, layout()->totalHeightForWidth(boxWidth));
        if (size != this->size())
            setFixedSize(size);
        if (showing)
            adjustPosition(parentWidget());
    }

    QString m_message;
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
