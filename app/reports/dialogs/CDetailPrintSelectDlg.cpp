/*
 * Builds a dialog of four checked boxes in a two-column grid, with OK and Cancel buttons. OnOK
 * collects the section numbers of the checked boxes into `sections` and then accepts. DoModal
 * turns the result into IDOK or IDCANCEL.
 */
#include "app/reports/dialogs/CDetailPrintSelectDlg.h"

#include "app/reports/ReportTexts.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

CDetailPrintSelectDlg::CDetailPrintSelectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ReportText("ReportSelection"));
    struct Entry
    {
        int id;
        const char* key;
        int section;
    };
    // Each box carries the page kind that the daily print plan uses, and the order of this array
    // fixes both the grid order and the order of `sections`.
    const Entry entries[] = {
        {IDC_DAY_LIST, "ShowImgList", 0},
        {IDC_BAR_CHARTS, "ShowImgZhu", 1},
        {IDC_STATISTICS_CHARTS, "ShowImgLine", 7},
        {IDC_STATISTICS, "Statistics", 11},
    };
    auto* grid = new QGridLayout;
    int index = 0;
    for (const Entry& entry : entries) {
        auto* box = new QCheckBox(ReportText(entry.key), this);
        box->setObjectName(QString::number(entry.id));
        box->setChecked(true);
        // index / 2 and index % 2 place the four boxes in two rows of two.
        grid->addWidget(box, index / 2, index % 2);
        m_choices.push_back({box, entry.section});
        ++index;
    }
    auto* ok = new QPushButton(ReportText("IDOK"), this);
    // The object names 1 and 2 match the values of IDOK and IDCANCEL.
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(ReportText("IDCANCEL"), this);
    cancel->setObjectName(QStringLiteral("2"));
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
}

int CDetailPrintSelectDlg::DoModal()
{
    return platform::RunModalDialog(*this) == QDialog::Accepted ? platform::IDOK : platform::IDCANCEL;
}

void CDetailPrintSelectDlg::OnOK()
{
    // Cleared first so that earlier contents do not remain; if every box is unchecked, `sections`
    // ends up empty, and PreparePrinting treats that as a refusal.
    sections.clear();
    for (const Choice& choice : m_choices) {
        if (choice.box->isChecked())
            sections.push_back(choice.section);
    }
    accept();
}
