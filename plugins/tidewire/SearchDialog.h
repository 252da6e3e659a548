#pragma once
// CAutoCheckDlg: shown while the serial ports are searched for the device. No caption: the upper part of
// the check picture with one status line over it, green while trying or when found, red when nothing
// answered; each status replaces the previous one. Each search shows it in the middle of the program's window.
#include "platform/messaging/MessageTarget.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>

namespace platform {
class DrawContext;
}

namespace tidewire {

inline constexpr int IDD_AUTO_CHECK = 4017;

// Its object name is its template number; its accessible description is the status line.
class CAutoCheckDlg final : public QDialog, public platform::MessageTarget
{
public:
    CAutoCheckDlg();

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // The program's window, over whose middle the dialog shows (the screen's middle without one).
    void SetProgramWindow(QWidget* window) { m_programWindow = window; }
    void ShowStatus(const QString& text, bool ok);

    const QString& StatusText() const { return m_text; }
    bool StatusOk() const { return m_ok; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
    QPointer<QWidget> m_programWindow;
    QString m_text;
    bool m_ok = true;
};

// Draws the picture's upper part (full width, height less 50 rows) at the top left and the status line at
// (10, 20) in Arial 15, green (0, 128, 0) when ok, else red; a missing picture leaves a plain background.
void DrawSearchStatus(platform::DrawContext& dc, const QImage& picture, const QString& text, bool ok);

}  // namespace tidewire
