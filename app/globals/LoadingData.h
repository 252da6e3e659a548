#pragma once
// The modeless progress window that the data sources show while they load a file. They send it
// WM_LOADING_RANGE and WM_LOADING_POS (value in lParam, wParam 0; both return 1) through
// platform::SendMessage, show it before and hide it after loading.
#include "platform/messaging/MessageTarget.h"

#include <QDialog>

class QProgressBar;

inline constexpr uint32_t WM_LOADING_RANGE = platform::WM_USER + 208;
inline constexpr uint32_t WM_LOADING_POS = platform::WM_USER + 210;

// Control ids, also the widgets' object names.
inline constexpr int IDD_LOADING = 180;
inline constexpr int IDC_LOADING_PROGRESS = 4082;

class CLoadingData : public QDialog, public platform::MessageTarget
{
public:
    CLoadingData();

    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

    void OnSetRange(int range);
    void OnSetPos(int position);

    int Range() const { return m_range; }
    int Position() const { return m_position; }
    QProgressBar* Progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void CentreOnScreen();

    QProgressBar* m_progress;
    int m_range = 0;
    int m_position = 0;
};
