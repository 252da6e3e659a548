#pragma once
// The print-section dialog of the daily report: four check boxes (day list, bar charts, statistics charts,
// statistics page), all checked at the start. After OK, `sections` holds the chosen sections' page numbers in
// the order 0, 1, 7, 11; Cancel leaves it as it was.
#include <QDialog>

#include <vector>

class QCheckBox;
class QPushButton;

class CDetailPrintSelectDlg : public QDialog
{
public:
    // Check box and button ids, also the controls' object names.
    static constexpr int IDC_DAY_LIST = 1050;
    static constexpr int IDC_BAR_CHARTS = 1051;
    static constexpr int IDC_STATISTICS_CHARTS = 1052;
    static constexpr int IDC_STATISTICS = 1053;

    explicit CDetailPrintSelectDlg(QWidget* parent);

    // Runs the dialog modally; IDOK (1) or IDCANCEL (2).
    int DoModal();

    std::vector<int> sections;

private:
    void OnOK();

    struct Choice
    {
        QCheckBox* box;
        int section;
    };
    std::vector<Choice> m_choices;
};
