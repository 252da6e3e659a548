#pragma once
// The home view: a painted start page with four action areas (create an archive, open an archive,
// communication settings, download from the device) and, below them, the recent-file list, whose rows
// open a file with a double-click. Its actions go to the main frame as WM_FRAME_REQUEST records.
// Building it ends the work on the open data: the current source is closed and destroyed.
#include "app/shell/View.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <array>
#include <string>

class QPrinter;
class QTableWidget;

namespace platform {
class DrawContext;
}

inline constexpr unsigned ID_FILE_PRINT = 57607;
inline constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
inline constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;

struct HomeArea
{
    QRect rect;          // view client coordinates, right and bottom edges outside
    int requestCode;     // sent on a click
    const char* name;    // plug-in item run by the request
    int timerId;         // hover timer
    const char* tipKey;  // language key of the balloon tip
};

// The areas in the order the hover test uses them: A, B, D, C.
const std::array<HomeArea, 4>& HomeAreas();

// The labels of the home page picture, in the language's face, onto the picture's own context.
void DrawHomePageLabels(platform::DrawContext& dc);

class CQuillonPlatformView : public CView
{
public:
    explicit CQuillonPlatformView(QWidget* frame);
    ~CQuillonPlatformView() override;

    void OnInitialUpdate() override;
    // The print commands: the page as on screen, on the chosen printer, the default one, or a preview.
    bool OnCommand(unsigned commandId) override;
    // The recent-file list goes back to the frame, no longer answered by this view.
    void OnReplaced() override;

    // Hover timer `timerId` (0 to 3) ran out: shows the balloon tip of its area.
    void OnTimer(int timerId);
    bool IsHoverTimerActive(int timerId) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct Pictures
    {
        QImage top, bottom, leftColumn, logo, page;
    };

    void OnDraw(QPainter& painter);
    void OnFilePrint(bool askForPrinter);
    void PrintPage(QPrinter& printer);
    void DrawPage(QPainter& painter);
    void PlaceRecentFileList();
    void StopHover();
    void OnRecentFileDoubleClicked(int row);
    void SendFrameRequest(int code, const std::string& name, const QString& path);

    Pictures m_pictures;
    std::array<int, 4> m_hoverFlags{};
    std::array<QTimer, 4> m_hoverTimers;
    QPointer<QTableWidget> m_recentFileList;  // the program-wide list while this view shows it
};
