// The two report dialogs on the offscreen platform: the section choice and the read-only patient record.
#include "app/reports/dialogs/CDetailPrintSelectDlg.h"
#include "app/reports/dialogs/CDialogShowInfo.h"
#include "platform/dialogs/MessageBox.h"
#include "platform/dialogs/ModalDialog.h"
#include "tests/app/reports/ReportsFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

using namespace reportstest;

namespace {

// One row of the section test: the checkbox ids to untick, whether OK is clicked instead of
// Cancel, and the sections and DoModal result expected afterwards.
struct SectionCase
{
    const char* name;
    // Ids are checkbox object names in decimal; the answerer finds each box through
    // QString::number(id).
    std::vector<int> unchecked;
    bool ok;
    std::vector<int> expected;
    int result;
};

class SectionDialogTest : public testing::TestWithParam<SectionCase>
{
};

TEST_P(SectionDialogTest, CheckedBoxesGiveTheSections)
{
    const SectionCase& c = GetParam();
    ScriptedSource source;
    ScopedReportGlobals globals(&source);
    QWidget parent;
    CDetailPrintSelectDlg dialog(&parent);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Print report"));
    // The answerer runs while the dialog is shown, and the test expects what it returns, the
    // dialog's own result after the click, to come back from DoModal.
    platform::ScopedModalDialogAnswerer answer([&c](QDialog& shown) {
        const auto boxes = shown.findChildren<QCheckBox*>();
        EXPECT_EQ(boxes.size(), 4);
        for (QCheckBox* box : boxes)
            EXPECT_TRUE(box->isChecked()) << "every box starts checked";
        for (const int id : c.unchecked)
            shown.findChild<QCheckBox*>(QString::number(id))->setChecked(false);
        // Buttons are found by object name, "1" for OK and "2" for Cancel.
        shown.findChild<QPushButton*>(c.ok ? QStringLiteral("1") : QStringLiteral("2"))->click();
        return shown.result();
    });
    EXPECT_EQ(dialog.DoModal(), c.result);
    EXPECT_EQ(dialog.sections, c.expected);
    // The dialog object is still in scope after DoModal, so its children can be read once the
    // modal run has ended.
    EXPECT_EQ(dialog.findChild<QCheckBox*>(QStringLiteral("1051"))->text(), QStringLiteral("Bar charts"));
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("2"))->text(), QStringLiteral("Cancel"));
}

// Traced: with all four boxes ticked sections are {0, 1, 7, 11}; unticking 1050 to 1052 leaves
// only 1053, giving {11}; with 1051 unticked and Cancel clicked, sections stay empty although
// three boxes are ticked.
INSTANTIATE_TEST_SUITE_P(
    Choices, SectionDialogTest,
    testing::Values(SectionCase{"AllChecked", {}, true, {0, 1, 7, 11}, platform::IDOK},
                    SectionCase{"StatisticsOnly", {1050, 1051, 1052}, true, {11}, platform::IDOK},
                    SectionCase{"NoneChecked", {1050, 1051, 1052, 1053}, true, {}, platform::IDOK},
                    SectionCase{"CancelKeepsNothing", {1051}, false, {}, platform::IDCANCEL}),
    [](const testing::TestParamInfo<SectionCase>& info) { return std::string(info.param.name); });

TEST(PatientInfoDialog, ShowsEightReadOnlyFields)
{
    QWidget parent;
    CDialogShowInfo dialog(&parent);
    dialog.texts = EnglishTexts();
    // A null name must show as an empty field, which compares equal to QString() in the expected
    // map.
    dialog.name = QString();
    dialog.sex = QStringLiteral("Female");
    dialog.birthday = QStringLiteral("1960-04-02");
    dialog.height = QStringLiteral("170");
    dialog.weight = QStringLiteral("65");
    dialog.phone = QStringLiteral("+49 30 1234");
    // The CRLF here must reach the edit as a plain \n, as the expected map shows, while the note's
    // bare \n passes unchanged.
    dialog.address = QStringLiteral("Main Street 1\r\n10115 Berlin");
    dialog.note = QStringLiteral("CPAP since 2010\nmask: nasal");
    std::map<int, QString> shown;
    bool allReadOnly = true;
    QStringList captions;
    QString title;
    QString okText;
    // Edits are keyed by their object name read as a number, so each IDC_ constant in the expected
    // map must be that field's object name.
    platform::ScopedModalDialogAnswerer answer([&](QDialog& d) {
        title = d.windowTitle();
        for (QLineEdit* edit : d.findChildren<QLineEdit*>()) {
            shown[edit->objectName().toInt()] = edit->text();
            // allReadOnly stays true only if every line edit and plain text edit found is
            // read-only.
            allReadOnly = allReadOnly && edit->isReadOnly();
        }
        for (QPlainTextEdit* edit : d.findChildren<QPlainTextEdit*>()) {
            shown[edit->objectName().toInt()] = edit->toPlainText();
            allReadOnly = allReadOnly && edit->isReadOnly();
        }
        for (QLabel* label : d.findChildren<QLabel*>())
            captions << label->text();
        okText = d.findChild<QPushButton*>(QStringLiteral("1"))->text();
        d.findChild<QPushButton*>(QStringLiteral("1"))->click();
        return d.result();
    });
    EXPECT_EQ(dialog.DoModal(), platform::IDOK);
    EXPECT_EQ(dialog.parentWidget(), &parent);
    EXPECT_EQ(title, QStringLiteral("Patient information"));
    EXPECT_EQ(okText, QStringLiteral("OK"));
    EXPECT_TRUE(allReadOnly);
    const std::map<int, QString> expected = {
        {CDialogShowInfo::IDC_NOTE, QStringLiteral("CPAP since 2010\nmask: nasal")},
        {CDialogShowInfo::IDC_ADDRESS, QStringLiteral("Main Street 1\n10115 Berlin")},
        {CDialogShowInfo::IDC_NAME, QString()},
        {CDialogShowInfo::IDC_BIRTHDAY, QStringLiteral("1960-04-02")},
        {CDialogShowInfo::IDC_WEIGHT, QStringLiteral("65")},
        {CDialogShowInfo::IDC_SEX, QStringLiteral("Female")},
        {CDialogShowInfo::IDC_HEIGHT, QStringLiteral("170")},
        {CDialogShowInfo::IDC_PHONE, QStringLiteral("+49 30 1234")},
    };
    EXPECT_EQ(shown, expected);
    // Eight captions, one per field; only two are checked by their text.
    EXPECT_EQ(captions.size(), 8);
    EXPECT_TRUE(captions.contains(QStringLiteral("Name:")));
    EXPECT_TRUE(captions.contains(QStringLiteral("Address:")));
}

}  // namespace
