#pragma once
// The about box: two lines of text and a list of modules.
#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;
class QTableWidget;

// Creates a control only when it has a parent.
class ControlService
{
public:
    virtual ~ControlService() = default;
    // A report-style list with control id `id` at `rect` in `parent`, or null without a parent.
    QTableWidget* CreateControl(int id, QWidget* parent, const QRect& rect);
};

// Loads string resources, with a visible mark where one is missing.
class CStringService
{
public:
    virtual ~CStringService() = default;
    // String `id` of the program's table; "Resource Error!" when it is missing or empty.
    QString LoadResString(int id);
};

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_LINE1 = 1000;
inline constexpr int IDC_ABOUT_LINE2 = 1001;
inline constexpr int IDOK_BUTTON = 1;

class CAboutDlg : public QDialog, public ControlService, public CStringService
{
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QTableWidget* ModuleList() const { return m_moduleList; }

private:
    void OnInitDialog();

    QLabel* m_line1;
    QLabel* m_line2;
    QPushButton* m_ok;
    QTableWidget* m_moduleList = nullptr;
};
