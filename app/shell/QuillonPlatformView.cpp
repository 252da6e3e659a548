/*
 * Paints the home page from five pictures and language texts, and turns hovers over the four
 * HomeAreas into delayed tooltips and clicks into WM_FRAME_REQUEST records sent to the window. It
 * lends the program-wide recent-file table gRecentFileList to itself while shown: the constructor
 * takes the table as a child, OnInitialUpdate fills and connects it, and OnReplaced or the
 * destructor hand it back. Hover runs one single-shot timer per area, with m_hoverFlags marking
 * the area the pointer is in, so a timer starts only when an area is entered. Printing reuses
 * OnDraw, with the painter's window mapped onto the paper.
 */
#include "app/shell/QuillonPlatformView.h"

#include "CIDataIO.h"
#include "FrameRequest.h"
#include "app/globals/Globals.h"
#include "app/globals/ProgramFiles.h"
#include "app/shell/RecentFiles.h"
#include "platform/dialogs/PrintDialog.h"
#include "platform/draw/QPainterContext.h"
#include "platform/messaging/MessageTarget.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QTableWidget>
#include <QToolTip>

namespace {

// How long the pointer must stay in an area before its tip appears.
constexpr int kHoverDelayMs = 500;
// The y at which the page picture and the logo start, just below the 50-pixel top strip.
constexpr int kPageTop = 50;
constexpr int kPageFontHeight = 15;  // cell height of the page's labels

// The page's labels: language key and the centre of the text's top edge, in page coordinates.
struct PageLabel
{
    const char* key;
    int x;
    int y;
};
// Each x is the centre of its text, because DrawHomePageLabels draws with TA_CENTER.
constexpr std::array<PageLabel, 5> kPageLabels{{
    {"Simplenew", 70, 300},
    {"Download", 500, 300},
    {"Setting", 340, 300},
    {"Simpleopen", 200, 300},
    {"print", 655, 300},
}};

// Turns edges into QRect's width and height form: (50, 250, 120, 330) gives a 70×80 rect whose
// contains() takes x up to 119 and y up to 329.
QRect FromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

QImage LoadPicture(const char* name)
{
    return QImage(ProgramImagePath(QString::fromLatin1(name)));
}

// Two columns, for the name and the date, with whole-row single selection and no editing; the
// frame is the parent, so the table outlives any one home view.
QTableWidget* CreateRecentFileList(QWidget* frame)
{
    auto* list = new QTableWidget(0, 2, frame);
    list->setObjectName(QString::number(IDC_RECENT_FILE_LIST));
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(true);
    list->setIconSize(QSize(18, 18));
    list->verticalHeader()->hide();
    list->horizontalHeader()->setStretchLastSection(true);
    list->setHorizontalHeaderLabels({QString(), QString()});
    return list;
}

}  // namespace

const std::array<HomeArea, 4>& HomeAreas()
{
    // Static, so the pointer that mouseMoveEvent keeps to an area stays valid; each timerId
    // indexes m_hoverTimers and m_hoverFlags and so lies in 0..3.
    static const std::array<HomeArea, 4> areas{{
        {FromEdges(50, 250, 120, 330), FRAME_REQ_CREATE_ARCHIVE, "CreateArchive", 0, "NewArichiveTip"},
        {FromEdges(160, 250, 230, 330), FRAME_REQ_OPEN_ARCHIVE, "OpenArchive", 1, "OpenArichiveTip"},
        {FromEdges(320, 250, 400, 330), FRAME_REQ_SETTING_COMMU, "SettingCommu", 2, "SettingTip"},
        {FromEdges(470, 250, 550, 330), FRAME_REQ_DOWNLOAD, "Download", 3, "DownloadDataTip"},
    }};
    return areas;
}

CQuillonPlatformView::CQuillonPlatformView(QWidget* frame) : CView(frame)
{
    // The source is closed before it is deleted, and the global is set to null so later code finds
    // no open data.
    if (gpData) {
        gpData->Close();
        delete gpData;
        gpData = nullptr;
    }

    // The table is made once and shared: each later home view reparents the same widget to itself.
    if (!gRecentFileList)
        gRecentFileList = CreateRecentFileList(frame);
    m_recentFileList = gRecentFileList;
    m_recentFileList->setParent(this);
    m_recentFileList->show();

    m_pictures.top = LoadPicture("main/topbk.bmp");
    m_pictures.bottom = LoadPicture("main/bkbottombk.bmp");
    m_pictures.leftColumn = LoadPicture("main/leftbk.bmp");
    m_pictures.logo = LoadPicture("main/logo.bmp");
    m_pictures.page = LoadPicture("main/left.bmp");

    setMouseTracking(true);
    // The lambda captures the index, so each timer reports which area ran out.
    for (int id = 0; id < static_cast<int>(m_hoverTimers.size()); ++id) {
        m_hoverTimers[id].setSingleShot(true);
        m_hoverTimers[id].setInterval(kHoverDelayMs);
        connect(&m_hoverTimers[id], &QTimer::timeout, this, [this, id] { OnTimer(id); });
    }
}

CQuillonPlatformView::~CQuillonPlatformView()
{
    // The list outlives the view: it goes back to the frame.
    if (m_recentFileList && m_recentFileList->parent() == this) {
        m_recentFileList->hide();
        m_recentFileList->setParent(parentWidget());
    }
}

void CQuillonPlatformView::OnReplaced()
{
    StopHover();
    if (!m_recentFileList)
        return;
    // Drops the double-click connection, so the retired view no longer answers the table.
    disconnect(m_recentFileList, nullptr, this, nullptr);
    // A new home view may have taken the list already.
    if (m_recentFileList->parent() == this) {
        m_recentFileList->hide();
        // The window rather than the parent, because RetireView unparents this view right after
        // OnReplaced.
        m_recentFileList->setParent(window());
    }
    m_recentFileList = nullptr;
}

void CQuillonPlatformView::OnInitialUpdate()
{
    // Each pair becomes one FRAME_REQ_ENABLE_COMMAND: the first three commands are disabled on the
    // home page and the last three enabled.
    const std::pair<const char*, int> commandStates[] = {
        {"SettingDevice", 0}, {"SettingWaveView", 0}, {"wavePrintSet", 0},
        {"DeviceTime", 1},    {"Download", 1},        {"Time", 1},
    };
    for (const auto& [name, enable] : commandStates) {
        _FrameRequest request;
        request.code = FRAME_REQ_ENABLE_COMMAND;
        request.param1 = 1;
        request.param2 = 1;
        request.name = name;
        request.enable = enable;
        platform::SendMessage(window(), WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
    }

    if (!m_recentFileList)
        return;
    ShowRecentFiles(m_recentFileList);
    // Connected here and undone in OnReplaced, so only the view that shows the table answers its
    // double-clicks.
    connect(m_recentFileList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { OnRecentFileDoubleClicked(row); });
    PlaceRecentFileList();
}

void CQuillonPlatformView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Areas that no picture covers, and the whole view when no picture loaded, show white.
    painter.fillRect(rect(), Qt::white);
    OnDraw(painter);
}

void CQuillonPlatformView::OnDraw(QPainter& painter)
{
    // Small slices of the pictures are stretched across the view. At H = 700 the bottom strip is
    // drawn at y 367 with height 124 and the logo shows in full; at H ≤ 576 no strip is drawn and
    // the logo loses its last 10 rows. At W = 1280 the left column is 257 wide and starts at x
    // 712; up to W = 1023 it is not drawn.
    const int W = width();
    const int H = height();
    const Pictures& p = m_pictures;
    if (!p.top.isNull())
        painter.drawImage(QRect(0, 0, W, 50), p.top, QRect(0, 0, 2, 55));
    if (!p.bottom.isNull() && H - 576 > 0)
        painter.drawImage(QRect(0, 367, W, H - 576), p.bottom, QRect(0, 0, 5, 416));
    if (!p.leftColumn.isNull() && W - 1023 > 0)
        painter.drawImage(QRect(712, kPageTop, W - 1023, p.leftColumn.height()), p.leftColumn,
                          QRect(0, 0, 1, 362));
    if (!p.logo.isNull()) {
        const int shown = H - 576 <= 0 ? p.logo.height() - 10 : p.logo.height();
        painter.drawImage(QPoint(W - p.logo.width(), kPageTop), p.logo, QRect(0, 0, p.logo.width(), shown));
    }
    DrawPage(painter);
}

// The page picture with its labels, drawn into a copy of the picture and then copied to the view.
void CQuillonPlatformView::DrawPage(QPainter& painter)
{
    if (m_pictures.page.isNull())
        return;
    // Converted to RGB32, a format QPainter can draw on, which an indexed bitmap is not; the
    // stored picture stays without labels, so repeated paints never label it twice.
    QImage page = m_pictures.page.convertToFormat(QImage::Format_RGB32);
    {
        // The block ends dc before the page is drawn to the view.
        platform::QPainterContext dc(page, false);
        DrawHomePageLabels(dc);
    }
    painter.drawImage(QPoint(0, kPageTop), page);
}

void DrawHomePageLabels(platform::DrawContext& dc)
{
    platform::Font font;
    font.height = kPageFontHeight;
    font.weight = platform::FW_NORMAL;  // the page asks for weight 12, which selects the regular face
    font.faceName = gLanguageMap["SystemFont"];
    dc.SelectObject(font);
    dc.SetBkMode(platform::TRANSPARENT);
    dc.SetTextAlign(platform::TA_CENTER | platform::TA_TOP);
    for (const PageLabel& label : kPageLabels)
        dc.TextOut(label.x, label.y, gLanguageMap[label.key]);
    dc.FillRect(platform::RECT{50, 430, 130, 510}, platform::Brush::Solid(platform::RGB(0, 0, 0)));
}

bool CQuillonPlatformView::OnCommand(unsigned commandId)
{
    // Any other id returns false and is left unhandled.
    switch (commandId) {
    case ID_FILE_PRINT:
        OnFilePrint(true);
        return true;
    case ID_FILE_PRINT_DIRECT:
        OnFilePrint(false);
        return true;
    case ID_FILE_PRINT_PREVIEW: {
        // The preview draws through PrintPage, the same path as printing.
        QPrinter printer(QPrinter::HighResolution);
        platform::ShowPrintPreview(printer, this, [this](QPrinter& target) { PrintPage(target); });
        return true;
    }
    default:
        return false;
    }
}

void CQuillonPlatformView::OnFilePrint(bool askForPrinter)
{
    QPrinter printer(QPrinter::HighResolution);
    // Print always asks for a printer; the direct command asks only when ReadyPrinter finds the
    // printer not ready. A false return prints nothing.
    const platform::PrinterChoice choice =
        askForPrinter ? platform::PrinterChoice::Always : platform::PrinterChoice::WhenNotReady;
    if (!platform::ReadyPrinter(printer, choice, this))
        return;
    PrintPage(printer);
}

// The page as the view shows it, scaled to fit the paper.
void CQuillonPlatformView::PrintPage(QPrinter& printer)
{
    QPainter painter(&printer);
    // A painter that could not begin on the printer, or a view with no size, prints nothing; the
    // size check also keeps scaled() away from an empty size.
    if (!painter.isActive() || width() <= 0 || height() <= 0)
        return;
    const QRect paper = painter.viewport();
    // For example, a 1280×800 view on a 4800×6600 viewport scales to 4800×3000, keeping the ratio
    // of 1.6; setWindow(rect()) then maps OnDraw's view pixels onto that area.
    const QSize fitted = size().scaled(paper.size(), Qt::KeepAspectRatio);
    painter.setViewport(QRect(paper.topLeft(), fitted));
    painter.setWindow(rect());
    painter.fillRect(rect(), Qt::white);
    OnDraw(painter);
}

void CQuillonPlatformView::resizeEvent(QResizeEvent* event)
{
    CView::resizeEvent(event);
    if (!m_recentFileList)
        return;
    // The name column takes all but 230 pixels (794 at W = 1024, and never below 0), and the date
    // column stretches over the rest.
    m_recentFileList->setColumnWidth(0, std::max(0, width() - 230));
    PlaceRecentFileList();
}

// Below the page, or at the foot of a tall view; always inside the view.
void CQuillonPlatformView::PlaceRecentFileList()
{
    if (!m_recentFileList)
        return;
    const int W = width();
    const int H = height();
    const int pageHeight = m_pictures.page.height();
    int top = 0;
    int height = 0;
    // With a page 300 high and H = 500, top is 382 and the height of 162 is clamped to 118. In a
    // tall view the height always works out to 211: at H = 700, top is 535 and the height is
    // clamped to 165.
    if (H - 576 <= 0) {
        top = pageHeight + 82;
        height = H - pageHeight - 38;
    } else {
        top = H - 576 + 411;
        height = H - (H - 576) - 365;
    }
    // Keeps the table inside the view and never of negative height.
    height = std::max(0, std::min(height, H - top));
    m_recentFileList->setGeometry(2, top, std::max(0, W - 4), height);
}

void CQuillonPlatformView::mouseMoveEvent(QMouseEvent* event)
{
    // The first area that contains the point wins; the four rectangles do not overlap.
    const QPoint point = event->position().toPoint();
    const HomeArea* hovered = nullptr;
    for (const HomeArea& area : HomeAreas()) {
        if (area.rect.contains(point)) {
            hovered = &area;
            break;
        }
    }
    setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (hovered) {
        // The timer starts only on entering an area (its flag still 0) while no tooltip shows, so
        // moving inside an area does not restart the delay; the flags then mark this area alone.
        if (m_hoverFlags[hovered->timerId] == 0 && !QToolTip::isVisible())
            m_hoverTimers[hovered->timerId].start();
        m_hoverFlags.fill(0);
        m_hoverFlags[hovered->timerId] = 1;
    } else {
        StopHover();
    }
    CView::mouseMoveEvent(event);
}

void CQuillonPlatformView::StopHover()
{
    // Stops every timer, clears every flag and hides any tip, so the next entry into an area
    // starts the delay afresh.
    for (QTimer& timer : m_hoverTimers)
        timer.stop();
    m_hoverFlags.fill(0);
    QToolTip::hideText();
}

void CQuillonPlatformView::OnTimer(int timerId)
{
    for (const HomeArea& area : HomeAreas()) {
        if (area.timerId != timerId)
            continue;
        // The tip is anchored at the centre of the area's top edge, e.g. (85, 250) for the first
        // area, mapped to screen coordinates.
        const QPoint tip(area.rect.left() + area.rect.width() / 2, area.rect.top());
        QToolTip::showText(mapToGlobal(tip), gLanguageMap[area.tipKey], this);
        m_hoverTimers[timerId].stop();
    }
}

bool CQuillonPlatformView::IsHoverTimerActive(int timerId) const
{
    // at() throws std::out_of_range for an id outside 0..3.
    return m_hoverTimers.at(timerId).isActive();
}

void CQuillonPlatformView::mousePressEvent(QMouseEvent* event)
{
    CView::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // A left click ends any hover first, so no tip appears after the click.
    StopHover();
    const QPoint point = event->position().toPoint();
    for (const HomeArea& area : HomeAreas())
        if (area.rect.contains(point))
            SendFrameRequest(area.requestCode, area.name, QString());
}

void CQuillonPlatformView::OnRecentFileDoubleClicked(int row)
{
    // With no recent files, or a negative row, nothing is sent; the request carries the text of
    // column 0 as the path.
    if (gRecentFiles.empty() || row < 0 || !m_recentFileList)
        return;
    // item() is null for a row past the table's end.
    const QTableWidgetItem* item = m_recentFileList->item(row, 0);
    if (!item)
        return;
    SendFrameRequest(FRAME_REQ_OPEN_FILE, "OpenArchive", item->text());
}

void CQuillonPlatformView::SendFrameRequest(int code, const std::string& name, const QString& path)
{
    _FrameRequest request;
    request.code = code;
    request.param1 = 1;
    request.param2 = 1;
    request.path = path;
    request.runNamed = 1;
    request.name = name;
    // A file the frame opens itself (no plug-in opened it for the named command) goes on to the daily view, as
    // a file the plug-in opens does.
    request.followUp = code == FRAME_REQ_OPEN_FILE ? 1 : 0;
    platform::SendMessage(window(), WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
}
