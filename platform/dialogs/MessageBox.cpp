#include "platform/dialogs/MessageBox.h"

#include "platform/dialogs/PathLines.h"
#include "platform/dialogs/WidgetFace.h"

#include <QCoreApplication>
#include <QGridLayout>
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

// A message box whose lines keep the file paths its text names whole (`LayOutPaths`): once the box has taken the
// size it gives its text, it widens for them as far as the screen lets it. Its text stays the message itself,
// so that what a user selects in it is what it says.
class PathKeepingMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !label->wordWrap())
            return;  // each line of the text stands whole
        layout()->activate();
        const int widest = label->contentsRect().width() + screen()->availableGeometry().width() - width();
        const PathLines lines = LayOutPaths(text(), label->font(), label->contentsRect().width(), widest);
        if (lines.text != text()) {
            setText(lines.text);  // the box takes the size it gives the text again
            layout()->activate();
        }
        const int boxWidth = width() + lines.width - label->contentsRect().width();
        setFixedSize(boxWidth, layout()->totalHeightForWidth(boxWidth));
    }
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
                              request.text, QMessageBox::NoButton, request.owner);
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
