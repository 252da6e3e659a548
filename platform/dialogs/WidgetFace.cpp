#include "platform/dialogs/WidgetFace.h"

#include "platform/draw/FaceSubstitutes.h"

#include <QApplication>
#include <QFontMetrics>

namespace platform {
namespace {

// Room for a window manager's caption buttons (close, and on some desktops minimise and maximise).
constexpr int kCaptionButtonsWidth = 120;

constexpr const char* kThemedWidgets[] = {"QMenu", "QMenuBar", "QMessageBox", "QTipLabel", "QHeaderView"};

}  // namespace

void UseWidgetFace(const QString& face)
{
    const QString installed = InstalledFaceFor(face);
    if (installed.isEmpty())
        return;
    const auto use = [&](const char* widgetClass) {
        QFont font = QApplication::font(widgetClass);
        if (font.family() == installed)
            return;
        font.setFamilies({installed});
        QApplication::setFont(font, widgetClass);
    };
    use(nullptr);
    // The desktop's theme gives these their own fonts, which the application's face does not reach.
    for (const char* widgetClass : kThemedWidgets)
        use(widgetClass);
}

int TitleWidth(const QString& title, QFont font)
{
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) * 5 / 4 + kCaptionButtonsWidth;
}

} // namespace platform
