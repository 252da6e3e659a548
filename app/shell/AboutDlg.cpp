/*
 * Builds the about box in code at a fixed 460 by 260: two labels, a default OK button that
 * accepts, and a two-column, row-selecting module table. Captions and headers go through
 * CStringService, which shows a visible mark for a missing string. The constructor calls
 * OnInitDialog last, because the table's rectangle is computed from width() and height().
 */
#include "app/shell/AboutDlg.h"

#include "app/shell/StringTable.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int kWidth = 460;
constexpr int kHeight = 260;
}

QTableWidget* ControlService::CreateControl(int id, QWidget* parent, const QRect& rect)
{
    if (!parent)
        return nullptr;
    // The table is created with its parent, so Qt's object tree deletes it along with the dialog.
    auto* list = new QTableWidget(parent);
    list->setObjectName(QString::number(id));
    list->setGeometry(rect);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    return list;
}

QString CStringService::LoadResString(int id)
{
    const QString text = LoadStringResource(id);
    return text.isEmpty() ? QStringLiteral("Resource Error!") : text;
}

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent), m_line1(new QLabel(this)), m_line2(new QLabel(this)), m_ok(new QPushButton(this))
{
    setObjectName(QString::number(IDD_ABOUTBOX));
    setFixedSize(kWidth, kHeight);
    m_line1->setObjectName(QString::number(IDC_ABOUT_LINE1));
    m_line1->setGeometry(60, 10, kWidth - 70, 20);
    m_line2->setObjectName(QString::number(IDC_ABOUT_LINE2));
    m_line2->setGeometry(60, 32, kWidth - 70, 20);
    m_ok->setObjectName(QString::number(IDOK_BUTTON));
    m_ok->setGeometry(kWidth - 90, kHeight - 36, 80, 26);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    OnInitDialog();
}

void CAboutDlg::OnInitDialog()
{
    setWindowTitle(LoadResString(IDS_ABOUT_CAPTION));
    m_ok->setText(LoadResString(IDS_ABOUT_OK));
    m_line1->setText(LoadResString(IDS_ABOUT_TITLE_LINE));
    m_line2->setText(LoadResString(IDS_ABOUT_SECOND_LINE));

    // At 460 by 260 the table spans (10, 60) to (449, 209) inclusive, leaving the bottom strip for
    // the OK button.
    m_moduleList = CreateControl(0, this, QRect(QPoint(10, 60), QPoint(width() - 10 - 1, height() - 50 - 1)));
    m_moduleList->setColumnCount(2);
    m_moduleList->setHorizontalHeaderLabels({LoadResString(IDS_PLUGIN_NAME), LoadResString(IDS_PLUGIN_VERSION)});
    m_moduleList->setColumnWidth(0, 200);
    m_moduleList->setColumnWidth(1, 200);
    m_moduleList->setRowCount(1);
    m_moduleList->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Manage Moudle")));
    m_moduleList->setItem(0, 1, new QTableWidgetItem(QStringLiteral("1.0.0.1")));
    m_moduleList->sortItems(0, Qt::DescendingOrder);
}
