// The daily view's construction, controls and initial update.
#include "app/views/daily/CCDiaily.h"

#include "CIDataIO.h"
#include "DBClass.h"
#include "FrameRequest.h"
#include "IRelaymint.h"
#include "app/charts/PressureColorScale.h"
#include "app/globals/Globals.h"
#include "app/views/daily/DailyText.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QKeyEvent>

namespace {

// The colours of the pressure scale, one per whole pressure unit (0x00BBGGRR).
constexpr platform::COLORREF kPressureColors[PressureColorScale::cellCount] = {
    0xFFFFFF, 0xE0E0E0, 0xC0C0C0, 0xA0A0A0, 0x808080, 0x050000, 0x800000, 0xA00000, 0xC00000,
    0xFF0000, 0xFF2000, 0xFF4000, 0xFF8000, 0xFFC000, 0xFFE000, 0x9CAA16, 0x73B526, 0x81C65B,
    0x40C59C, 0x26E1D8, 0x22EDF6, 0x22FFFF, 0x00E0FF, 0x00A0FF, 0x0070FF, 0x0000FF};

// The form's controls in pixels (its dialog units at the form's font: x * 1.5, y * 1.625).
constexpr QRect kStartPickerPlace(92, 42, 96, 24);
constexpr QRect kEndPickerPlace(92, 76, 95, 24);
constexpr QRect kPeriodComboPlace(92, 109, 95, 24);
constexpr QRect kListPlaceholderPlace(356, 10, 12, 273);
constexpr QRect kPagePlaceholderPlace(425, 10, 12, 273);

constexpr uint32_t kVerticalBarStyle = 0x50000101;

// The least size the view's fixed places need: the pressure legend's last cell on the right, the device
// serial number at the foot of the left panel. The frame scrolls the view where its inside is smaller.
constexpr QSize kLeastSize(880, 620);

QDateEdit* NewPicker(QWidget* parent, const QRect& place, const char* name)
{
    auto* picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setGeometry(place);
    picker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setCalendarPopup(true);
    // A typed date counts when the editing ends, not at every digit.
    picker->setKeyboardTracking(false);
    return picker;
}

}  // namespace

CCDiaily::CCDiaily(QWidget* frame, DailyFrameLink link) : CView(frame), m_link(std::move(link))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    if (m_link.broker) {
        DBClass* db = nullptr;
        m_link.broker->GetDBObject(&db);
        if (db)
            db->GetSystemSettings(&gSystemSettings);
        m_link.broker->GetSystemObject(&m_sys);
    }
    for (int i = 0; i < PressureColorScale::cellCount; ++i)
        gPressureColorScale[i].SetColor(kPressureColors[i]);
    m_chartOffset = gDailyPage != 0 ? 150 : 0;
    CreateControls();
}

CCDiaily::~CCDiaily() = default;

QSize CCDiaily::minimumSizeHint() const
{
    return kLeastSize;
}

// The selection keys of the whole main window while the view is shown, with Alt not held: Ctrl+A selects every
// day, Ctrl+Z clears the selection. The key press is taken before the control with the focus sees it (a date
// picker would select its text), and its shortcut override is accepted so that no shortcut takes the key.
// Also the pointer entering one of the view's controls, which tells the view nothing: for Qt the pointer is still
// inside the view.
bool CCDiaily::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter) {
        const auto* entered = qobject_cast<QWidget*>(watched);
        if (entered && entered != this && isAncestorOf(entered))
            PointerGone();
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return CView::eventFilter(watched, event);
    const auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != window())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers();
    if (!modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier) ||
        (key->key() != Qt::Key_A && key->key() != Qt::Key_Z))
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        m_selectAllState = key->key() == Qt::Key_A;
        SelectAll(m_selectAllState);
    }
    return true;
}

void CCDiaily::CreateControls()
{
    m_startPicker = NewPicker(this, kStartPickerPlace, "startPicker");
    m_endPicker = NewPicker(this, kEndPickerPlace, "endPicker");
    m_periodCombo = new QComboBox(this);
    m_periodCombo->setObjectName(QStringLiteral("periodCombo"));
    m_periodCombo->setGeometry(kPeriodComboPlace);
    m_listPlaceholder = new QWidget(this);
    m_listPlaceholder->setGeometry(kListPlaceholderPlace);
    m_pagePlaceholder = new QWidget(this);
    m_pagePlaceholder->setGeometry(kPagePlaceholderPlace);

    // Only the user's own choices arrive here: code sets the controls with their signals blocked.
    connect(m_startPicker, &QDateEdit::dateChanged, this, [this] { OnDateChange(); });
    connect(m_endPicker, &QDateEdit::dateChanged, this, [this] { OnDateChange(); });
    connect(m_periodCombo, &QComboBox::activated, this, [this](int entry) { OnPeriodChange(entry); });

    // Ctrl+A and Ctrl+Z reach the view before whichever control of the window has the focus.
    QCoreApplication::instance()->installEventFilter(this);

    const auto handler = [this](uint32_t message, int code, int position, ScrollBar* bar) {
        OnScroll(message, code, position, bar);
    };
    m_listBar.Create(kVerticalBarStyle, this, m_listPlaceholder, 1016, false);
    m_listBar.SetBackColor(0xFFEFCE);
    m_listBar.SetGreyMarks(1);
    m_listBar.SetHandler(handler);
    m_pageBar.Create(kVerticalBarStyle, this, m_pagePlaceholder, 7101, false);
    m_pageBar.SetBackColor(0xFFEFCE);
    m_pageBar.SetGreyMarks(1);
    m_pageBar.SetHandler(handler);
    m_pageBar.hide();
}

void CCDiaily::SendMenuState(const char* name, int enable)
{
    _FrameRequest request;
    request.code = FRAME_REQ_ENABLE_COMMAND;
    request.param1 = 1;
    request.param2 = 1;
    request.name = name;
    request.enable = enable;
    platform::SendMessage(m_link.frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
}

void CCDiaily::OnReplaced()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_tipTimer.stop();
    m_listBar.SetHandler({});
    m_pageBar.SetHandler({});
}

void CCDiaily::OnInitialUpdate()
{
    SendMenuState("SettingView", 1);
    if (gpData && gpData->IsSDCard()) {
        const bool locked = gpData->GetModelFamilyText() == QLatin1String("Kv2") && gpData->IsSettingEditable() == 0;
        SendMenuState("SettingDevice", locked ? 0 : 1);
    }
    FillPeriodCombo();
    {
        const QSignalBlocker blocker(m_periodCombo);
        m_periodCombo->setCurrentIndex(gPeriodIndex);
    }
    SetPickers(gShowFrom.toQDate(), gShowTo.toQDate());
    ReadPickers();
    if (gpData) {
        gpData->SetCompliantDaysOnly(gpData->IsCompliantDaysOnly() != 0);
        m_maxFirstVisible = gpData->GetDayCount() - 2;
    }
    update();
}

void CCDiaily::FillPeriodCombo()
{
    const QSignalBlocker blocker(m_periodCombo);
    const int selected = m_periodCombo->currentIndex();
    m_periodCombo->clear();
    m_periodCombo->addItem(DailyText("LastDateCustomer"));
    const struct {
        int number;
        const char* key;
    } entries[] = {{1, "LastDateDay"}, {7, "LastDateDays"}, {30, "LastDateDays"},
                   {3, "LastDateMonths"}, {6, "LastDateMonths"}, {12, "LastDateMonths"}};
    for (const auto& entry : entries)
        m_periodCombo->addItem(QString::number(entry.number) + QStringLiteral("  ") + DailyText(entry.key));
    m_periodCombo->setCurrentIndex(selected);
}

int CCDiaily::PlacePeriodBox(int labelWidth)
{
    constexpr int kLabelLeft = 5;
    constexpr int kLabelGap = 4;      // between the label's end and the box
    constexpr int kLeastBoxLeft = 48; // the label keeps this much, on two lines or in a smaller face
    constexpr qreal kLeastPoints = 8;
    constexpr int kFieldInset = 6;    // the style draws the shown entry a little inside its text field
    const auto widestEntry = [this](const QFont& face) {
        const QFontMetrics metrics(face);
        int widest = 0;
        for (int i = 0; i < m_periodCombo->count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(m_periodCombo->itemText(i)));
        return widest + kFieldInset;
    };
    // The width of the box's text field when the box is `width` wide.
    const auto fieldWidth = [this](int width) {
        QStyleOptionComboBox option;
        option.initFrom(m_periodCombo);
        option.rect = QRect(0, 0, width, kPeriodComboPlace.height());
        return m_periodCombo->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, m_periodCombo)
            .width();
    };
    const int right = kPeriodComboPlace.x() + kPeriodComboPlace.width();
    // The left edge at which the box shows every entry in `face`.
    const auto leftFor = [&](const QFont& face) {
        const int widest = widestEntry(face);
        int left = right - (widest + kPeriodComboPlace.width() - fieldWidth(kPeriodComboPlace.width()));
        while (left > 0 && fieldWidth(right - left) < widest)
            --left;
        return left;
    };
    QFont face = QApplication::font(m_periodCombo);
    int left = std::min(kPeriodComboPlace.x(), std::max(leftFor(face), kLabelLeft + labelWidth + kLabelGap));
    while (leftFor(face) < left && face.pointSizeF() > kLeastPoints)
        face.setPointSizeF(std::max(kLeastPoints, face.pointSizeF() - 0.5));
    left = std::max(kLeastBoxLeft, std::min(left, leftFor(face)));
    if (m_periodCombo->font() != face)
        m_periodCombo->setFont(face);
    const QRect place(left, kPeriodComboPlace.y(), right - left, kPeriodComboPlace.height());
    if (m_periodCombo->geometry() != place)
        m_periodCombo->setGeometry(place);
    return left - kLabelGap / 2;
}

QString CCDiaily::FilePath() const
{
    return m_link.filePath ? m_link.filePath() : QString();
}
