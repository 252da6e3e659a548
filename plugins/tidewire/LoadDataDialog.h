#pragma once
// CLoadData: shown while an archive file is read back. No caption: only the check picture; its progress
// bar takes the range and positions but is never shown.
#include "platform/messaging/MessageTarget.h"

#include <QDialog>
#include <QImage>

class QProgressBar;

namespace tidewire {

class CLoadData final : public QDialog, public platform::MessageTarget
{
public:
    CLoadData();

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void OnLoadRange(int maximum);
    void OnLoadPos(int position);

    int Maximum() const { return m_maximum; }
    int Position() const { return m_position; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QProgressBar* m_bar;
    QImage m_picture;
    int m_maximum = 0;
    int m_position = 0;
};

}  // namespace tidewire
