// The two choices a download asks for (which archive the data go into, which patient record stays): the texts
// built from the records, and the dialogs (offscreen) reached through the patient dialogs seam, answered by
// working their controls.
#include "ChoiceDialogParts.h"
#include "InfoDifferentDialog.h"
#include "PatientDialogs.h"
#include "UpdateUserInfoDialog.h"

#include "PluginUi.h"
#include "TidewireTestLanguage.h"

#include "platform/dialogs/ModalDialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tidewire::patient;

// Every text is its own key, so that a shown text names the key it came from.
tidewire::LanguageSnapshot ChoiceTestLanguage()
{
    LanguageMap table = TidewireTestLanguage();
    for (const char* key : {"DialogDiff", "DDiffDevice", "DDiffUser", "DiffChoice", "DiffChoiceone", "DiffChoicetwo",
                            "DiffChoicethree", "DiffChoicefour", "UserUpdateTitle", "UserUpdateSelOne",
                            "UserUpdateSelTwo", "UserUpdateSelThree", "SerialNo", "Name", "Birthday", "Sex", "Height",
                            "Weight", "Phone", "Address", "Note", "Man", "Women", "SettingButtonOK", "DlgCancel"})
        table[key] = QString::fromLatin1(key);
    return std::make_shared<const LanguageMap>(table);
}

// A record's fields as raw bytes; a text as long as its field is stored without a terminator.
struct RecordSpec
{
    std::string name = "Ana Lee";
    uint8_t sex = 'F';
    uint8_t year = 71;
    uint8_t month = 3;
    uint8_t day = 9;
    std::string height = "162";
    std::string weight = "58";
    std::string phone = "(010)1234-5678";
    std::string address = "12 Harbour Road";
    std::string note = "Uses a full-face mask";
};

// Zero-fills the whole record first, so a text shorter than its field ends at a zero byte. put
// copies at most the field's width, so "Ana Lee" takes 7 of the name field's bytes, while a
// 32-byte name fills the field with no terminator.
PatientBytes makeRecord(const RecordSpec& spec)
{
    PatientBytes record;
    record.fill(0);
    const auto put = [&record](const std::string& text, FieldSpan field) {
        std::copy_n(text.begin(), std::min(text.size(), field.width), record.begin() + field.offset);
    };
    put(spec.name, kNameField);
    record[kSexAt] = spec.sex;
    record[kBirthYearAt] = spec.year;
    record[kBirthMonthAt] = spec.month;
    record[kBirthDayAt] = spec.day;
    put(spec.height, kHeightField);
    put(spec.weight, kWeightField);
    put(spec.phone, kPhoneField);
    put(spec.address, kAddressField);
    put(spec.note, kNoteField);
    return record;
}

TEST(ChoiceViews, ArchiveChoiceComparesSerialNameAndBirthdayTexts)
{
    // In that case both records carry this name but different sex bytes ('F' and 'M') right after
    // it. Equal texts and a same identity show that the name is read only within its 32 bytes.
    const std::string fullName(32, 'N');  // fills the field, followed by the sex byte
    struct Case
    {
        const char* what;
        RecordSpec device;
        const char* deviceSerial;
        RecordSpec archive;
        const char* archiveSerial;
        IdentityTexts expectedDevice;
        IdentityTexts expectedArchive;
        bool same;
    };
    // These are the identity texts of the default RecordSpec. Birth year byte 71 reads as 1971, so
    // the year counts from 1900, and the year-0 case below reads 1900-12-31.
    const IdentityTexts ana{QStringLiteral("08123456"), QStringLiteral("Ana Lee"), QStringLiteral("1971-03-09")};
    // The cases cover each identity text differing alone and erased (0xFF) birth years. An erased
    // year gives an empty birthday, and two of them compare equal even with different months. The
    // rest are a name that fills its field and an erased name, which reads as empty like the empty
    // serials.
    const std::vector<Case> cases = {
        {"all equal", {}, "08123456", {}, "08123456", ana, ana, true},
        {"serial differs", {}, "08123456", {}, "08123457", ana,
         {QStringLiteral("08123457"), ana.name, ana.birthday}, false},
        {"name differs", {.name = "Zo\xC3\xAB Lee"}, "08123456", {}, "08123456",
         {ana.serial, QString::fromUtf8("Zoë Lee"), ana.birthday}, ana, false},
        {"birthday differs", {}, "08123456", {.year = 0, .month = 12, .day = 31}, "08123456", ana,
         {ana.serial, ana.name, QStringLiteral("1900-12-31")}, false},
        {"one birthday erased", {.year = 0xFF}, "08123456", {}, "08123456", {ana.serial, ana.name, {}}, ana, false},
        {"both birthdays erased", {.year = 0xFF, .month = 1}, "08123456", {.year = 0xFF, .month = 2}, "08123456",
         {ana.serial, ana.name, {}}, {ana.serial, ana.name, {}}, true},
        {"unterminated names", {.name = fullName}, "08123456", {.name = fullName, .sex = 'M'}, "08123456",
         {ana.serial, QString::fromStdString(fullName), ana.birthday},
         {ana.serial, QString::fromStdString(fullName), ana.birthday}, true},
        {"erased name", {.name = "\xFF\xFF"}, "", {}, "", {{}, {}, ana.birthday}, {{}, ana.name, ana.birthday},
         false},
    };
    for (const Case& test : cases) {
        const ArchiveChoiceView view =
            MakeArchiveChoiceView(makeRecord(test.device), QString::fromLatin1(test.deviceSerial),
                                  makeRecord(test.archive), QString::fromLatin1(test.archiveSerial));
        SCOPED_TRACE(test.what);
        EXPECT_EQ(view.device.serial, test.expectedDevice.serial);
        EXPECT_EQ(view.device.name, test.expectedDevice.name);
        EXPECT_EQ(view.device.birthday, test.expectedDevice.birthday);
        EXPECT_EQ(view.archive.serial, test.expectedArchive.serial);
        EXPECT_EQ(view.archive.name, test.expectedArchive.name);
        EXPECT_EQ(view.archive.birthday, test.expectedArchive.birthday);
        // Across these cases sameIdentity is true only when all three texts match, and two empty
        // birthdays count as a match.
        EXPECT_EQ(view.sameIdentity, test.same);
    }
}

TEST(ChoiceViews, RecordChoiceReadsEachFieldWithinItsWidthAndCodePage)
{
    const auto language = ChoiceTestLanguage();
    // Each field exercises one reader. The name and address are UTF-8, the weight's 0xBD goes
    // through the code page, and the phone fills its 24 bytes with no terminator. The note's 127
    // letters plus the two-byte ü put the field's end between ü's bytes, so the note field is 128
    // bytes wide.
    const RecordSpec archiveSpec{.name = "Zo\xC3\xAB", .sex = 'M', .year = 100, .month = 1, .day = 2,
                                 .height = "180", .weight = "72\xBD",  // the code page's one-half
                                 .phone = std::string(24, '7'),        // fills the field, followed by the address
                                 .address = "Stra\xC3\x9F" "e 5", .note = std::string(127, 'n') + "\xC3\xBC"};
    const RecordChoiceView view = MakeRecordChoiceView(makeRecord(archiveSpec), makeRecord({}), language);
    const RecordTexts& archive = view.archive;
    EXPECT_EQ(archive.name, QString::fromUtf8("Zoë"));
    EXPECT_EQ(archive.sex, QStringLiteral("Man"));
    // Year byte 100 gives 2000. This view writes the birthday with dots and no zero padding,
    // unlike the archive choice's 1971-03-09.
    EXPECT_EQ(archive.birthday, QStringLiteral("2000.1.2"));
    EXPECT_EQ(archive.height, QStringLiteral("180"));
    EXPECT_EQ(archive.weight, QString::fromUtf8("72½"));
    // The phone stops at its field's end instead of running into the address bytes that follow it.
    EXPECT_EQ(archive.phone, QString(24, QLatin1Char('7')));
    EXPECT_EQ(archive.address, QString::fromUtf8("Straße 5"));
    // The note's last character is cut by the field's end: the whole ones and a replacement.
    EXPECT_EQ(archive.note, QString(127, QLatin1Char('n')) + QChar(0xFFFD));

    const RecordTexts& device = view.device;
    EXPECT_EQ(device.name, QStringLiteral("Ana Lee"));
    EXPECT_EQ(device.sex, QStringLiteral("Women"));
    EXPECT_EQ(device.birthday, QStringLiteral("1971.3.9"));
    EXPECT_EQ(device.phone, QStringLiteral("(010)1234-5678"));
    EXPECT_EQ(device.note, QStringLiteral("Uses a full-face mask"));

    // Only 'M' reads as Man; lower-case 'm', 'F', 'f', zero and 0xFF all show Women. A device
    // record with year byte 0xFF shows an empty birthday.
    for (const uint8_t sex : {uint8_t{'F'}, uint8_t{'f'}, uint8_t{'m'}, uint8_t{0}, uint8_t{0xFF}}) {
        const RecordChoiceView other = MakeRecordChoiceView(makeRecord({.sex = sex}), makeRecord({.year = 0xFF}),
                                                            language);
        EXPECT_EQ(other.archive.sex, QStringLiteral("Women")) << int(sex);
        EXPECT_EQ(other.device.birthday, QString()) << "erased birthday";
    }
}

// The green and red pixels of a mark as it paints.
struct MarkInk
{
    int green = 0;
    int red = 0;
};

// The mark has no meta-object of its own, so it is told apart from the other widgets by its type.
AgreementMark* markOf(const QDialog& dialog)
{
    // Searches every descendant and returns the first mark, or null when there is none.
    for (QWidget* widget : dialog.findChildren<QWidget*>())
        if (auto* mark = dynamic_cast<AgreementMark*>(widget))
            return mark;
    return nullptr;
}

// Renders the mark with grab and counts its strongly green and strongly red pixels. A dialog
// without a mark yields zero for both, which fails any test that expects red.
MarkInk inkOf(const QDialog& dialog)
{
    AgreementMark* mark = markOf(dialog);
    MarkInk ink;
    if (!mark)
        return ink;
    const QImage image = mark->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            // A pixel counts as green only when green is above 100 and red below 60, and as red
            // only when red is above 150 and green below 60. Mixed or grey pixels count as
            // neither.
            ink.green += colour.green() > 100 && colour.red() < 60 ? 1 : 0;
            ink.red += colour.red() > 150 && colour.green() < 60 ? 1 : 0;
        }
    return ink;
}

// Controls are found by their object name, which is the decimal control id. A missing control, or
// one of a different type, gives null.
template <typename Widget>
Widget* findControl(const QDialog& dialog, int id)
{
    return dialog.findChild<Widget*>(QString::number(id));
}

// Returns a placeholder naming the id instead of null, so a missing label shows up as a text
// mismatch in the failure message rather than a crash.
QString labelText(const QDialog& dialog, int id)
{
    const auto* label = findControl<QLabel>(dialog, id);
    return label ? label->text() : QStringLiteral("<missing %1>").arg(id);
}

// Sent synchronously to the dialog itself. A QDialog rejects on Escape, which the tests expect to
// end as Stop or as no answer.
void pressEscape(QDialog& dialog)
{
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &escape);
}

// The seam on the test's thread, with the modal run replaced by the test's answerer.
class ChoiceDialogsTest : public testing::Test
{
protected:
    // Installs the answerer for the next modal run; emplace first destroys any previous answerer,
    // so only one is active at a time. Each showing is counted in shown, and the dialog's result
    // after work is what the run receives, so the choice comes from however work closed the
    // dialog.
    void Answer(std::function<void(QDialog&)> work)
    {
        m_answerer.emplace([this, work = std::move(work)](QDialog& dialog) {
            ++shown;
            work(dialog);
            return dialog.result();
        });
    }

    // These are declared before dialogs, which is built from ui and language, and members are
    // initialised in declaration order.
    tidewire::PluginUi ui;
    tidewire::LanguageSnapshot language = ChoiceTestLanguage();
    PatientDialogs dialogs{ui, language};
    int shown = 0;

private:
    // Empty until Answer is called; the shutdown test installs one only to show that it is never
    // used.
    std::optional<platform::ScopedModalDialogAnswerer> m_answerer;
};

// Same serial, different names and an empty archive birthday, marked as not the same identity.
ArchiveChoiceView differentIdentities()
{
    return {{QStringLiteral("08123456"), QStringLiteral("Ana Lee"), QStringLiteral("1971-03-09")},
            {QStringLiteral("08123456"), QStringLiteral("Bo Lee"), QString()},
            false};
}

// Runs once with the identities marked different and once marked same. Only the mark changes:
// green with a tick when same, red when not. OK with the untouched default gives New both times.
TEST_F(ChoiceDialogsTest, InfoDifferentShowsBothIdentitiesAndTheMark)
{
    for (const bool same : {false, true}) {
        ArchiveChoiceView view = differentIdentities();
        view.sameIdentity = same;
        Answer([&](QDialog& dialog) {
            SCOPED_TRACE(same ? "same" : "different");
            EXPECT_EQ(dialog.objectName(), QStringLiteral("4002"));
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("DialogDiff"));
            EXPECT_EQ(findControl<QGroupBox>(dialog, IDC_DIFF_DEVICE_GROUP)->title(), QStringLiteral("DDiffDevice"));
            EXPECT_EQ(findControl<QGroupBox>(dialog, IDC_DIFF_ARCHIVE_GROUP)->title(), QStringLiteral("DDiffUser"));
            EXPECT_EQ(findControl<QGroupBox>(dialog, IDC_DIFF_CHOICE_GROUP)->title(), QStringLiteral("DiffChoice"));
            const std::vector<std::pair<int, QString>> texts = {
                {IDC_DIFF_DEVICE_SERIAL_LABEL, QStringLiteral("SerialNo")},
                {IDC_DIFF_ARCHIVE_BIRTHDAY_LABEL, QStringLiteral("Birthday")},
                {IDC_DIFF_DEVICE_SERIAL, QStringLiteral("08123456")},
                {IDC_DIFF_DEVICE_NAME, QStringLiteral("Ana Lee")},
                {IDC_DIFF_DEVICE_BIRTHDAY, QStringLiteral("1971-03-09")},
                {IDC_DIFF_ARCHIVE_SERIAL, QStringLiteral("08123456")},
                {IDC_DIFF_ARCHIVE_NAME, QStringLiteral("Bo Lee")},
                {IDC_DIFF_ARCHIVE_BIRTHDAY, QString()}};
            for (const auto& [id, text] : texts)
                EXPECT_EQ(labelText(dialog, id), text) << id;
            EXPECT_EQ(findControl<QRadioButton>(dialog, IDC_DIFF_CHOICE_FOUR)->text(), QStringLiteral("DiffChoicefour"));
            EXPECT_EQ(findControl<QPushButton>(dialog, IDC_DIFF_CANCEL)->text(), QStringLiteral("DlgCancel"));
            auto* ok = findControl<QPushButton>(dialog, IDC_DIFF_OK);
            EXPECT_TRUE(ok->isDefault());
            const MarkInk ink = inkOf(dialog);
            EXPECT_EQ(ink.green > 0, same);
            EXPECT_EQ(ink.red > 0, !same);
            ASSERT_NE(markOf(dialog), nullptr);
            EXPECT_EQ(markOf(dialog)->ShowsTick(), same);
            ok->click();
        });
        EXPECT_EQ(dialogs.RunInfoDifferentDialog(view), kArchiveChoiceNew);
    }
    EXPECT_EQ(shown, 2);
}

TEST_F(ChoiceDialogsTest, InfoDifferentOpensOnTheNewArchiveAndStopsUnlessAccepted)
{
    struct Case
    {
        const char* what;
        int click;  // a radio button to click first, 0 for none
        std::function<void(QDialog&)> end;
        int expected;
    };
    const auto clickOk = [](QDialog& dialog) { findControl<QPushButton>(dialog, IDC_DIFF_OK)->click(); };
    // Clicking the disabled first choice changes nothing, so OK still gives New. Cancel and Escape
    // give Stop even with the open archive chosen.
    const std::vector<Case> cases = {
        {"OK at once", 0, clickOk, kArchiveChoiceNew},
        {"the first way cannot be picked", IDC_DIFF_CHOICE_ONE, clickOk, kArchiveChoiceNew},
        {"the open archive", IDC_DIFF_CHOICE_THREE, clickOk, kArchiveChoiceOpen},
        {"stop", IDC_DIFF_CHOICE_FOUR, clickOk, kArchiveChoiceStop},
        {"Cancel", IDC_DIFF_CHOICE_THREE,
         [](QDialog& dialog) { findControl<QPushButton>(dialog, IDC_DIFF_CANCEL)->click(); }, kArchiveChoiceStop},
        {"Escape", IDC_DIFF_CHOICE_THREE, pressEscape, kArchiveChoiceStop},
    };
    for (const Case& test : cases) {
        Answer([&](QDialog& dialog) {
            SCOPED_TRACE(test.what);
            EXPECT_FALSE(findControl<QRadioButton>(dialog, IDC_DIFF_CHOICE_ONE)->isEnabled());
            // Every showing opens with the second choice checked, whatever the previous showing
            // ended on.
            for (const int id : {IDC_DIFF_CHOICE_ONE, IDC_DIFF_CHOICE_TWO, IDC_DIFF_CHOICE_THREE, IDC_DIFF_CHOICE_FOUR})
                EXPECT_EQ(findControl<QRadioButton>(dialog, id)->isChecked(), id == IDC_DIFF_CHOICE_TWO) << id;
            if (test.click)
                findControl<QRadioButton>(dialog, test.click)->click();
            test.end(dialog);
        });
        EXPECT_EQ(dialogs.RunInfoDifferentDialog(differentIdentities()), test.expected) << test.what;
    }
    EXPECT_EQ(shown, static_cast<int>(cases.size()));
}

TEST_F(ChoiceDialogsTest, UpdateUserInfoShowsBothRecordsWithTheCrossAndOnlyOk)
{
    // The first record is the archive's and the second the device's. The archive has a male
    // patient with a two-line address; the device has the default patient with an erased birth
    // year.
    const RecordChoiceView view =
        MakeRecordChoiceView(makeRecord({.name = "Bo Lee", .sex = 'M', .address = "1 Hill\nTown"}),
                             makeRecord({.year = 0xFF}), language);
    Answer([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("4007"));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("UserUpdateTitle"));
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        EXPECT_EQ(findControl<QGroupBox>(dialog, IDC_UPDATE_ARCHIVE_GROUP)->title(), QStringLiteral("DDiffUser"));
        EXPECT_EQ(findControl<QGroupBox>(dialog, IDC_UPDATE_DEVICE_GROUP)->title(), QStringLiteral("DDiffDevice"));
        const std::vector<std::pair<int, QString>> texts = {
            {4041, QStringLiteral("Name")},
            {4046, QStringLiteral("Weight")},
            {IDC_UPDATE_ARCHIVE_NAME, QStringLiteral("Bo Lee")},
            {IDC_UPDATE_ARCHIVE_SEX, QStringLiteral("Man")},
            {IDC_UPDATE_ARCHIVE_BIRTHDAY, QStringLiteral("1971.3.9")},
            {IDC_UPDATE_ARCHIVE_HEIGHT, QStringLiteral("162")},
            {IDC_UPDATE_ARCHIVE_WEIGHT, QStringLiteral("58")},
            {IDC_UPDATE_ARCHIVE_PHONE, QStringLiteral("(010)1234-5678")},
            {IDC_UPDATE_ARCHIVE_ADDRESS, QStringLiteral("1 Hill\nTown")},
            {IDC_UPDATE_DEVICE_NAME, QStringLiteral("Ana Lee")},
            {IDC_UPDATE_DEVICE_SEX, QStringLiteral("Women")},
            {IDC_UPDATE_DEVICE_BIRTHDAY, QString()},
            {IDC_UPDATE_DEVICE_ADDRESS, QStringLiteral("12 Harbour Road")}};
        for (const auto& [id, text] : texts)
            EXPECT_EQ(labelText(dialog, id), text) << id;
        // Both notes are read-only plain text boxes, and both hold the default note because
        // neither record set its own.
        for (const int id : {IDC_UPDATE_ARCHIVE_NOTE, IDC_UPDATE_DEVICE_NOTE}) {
            const auto* note = findControl<QPlainTextEdit>(dialog, id);
            ASSERT_NE(note, nullptr) << id;
            EXPECT_TRUE(note->isReadOnly());
            EXPECT_EQ(note->toPlainText(), QStringLiteral("Uses a full-face mask"));
        }
        // OK is the dialog's only push button and its default.
        const QList<QPushButton*> buttons = dialog.findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.front()->objectName(), QStringLiteral("4003"));
        EXPECT_TRUE(buttons.front()->isDefault());
        // In this dialog the mark always paints red, with no green.
        const MarkInk ink = inkOf(dialog);
        EXPECT_GT(ink.red, 0);
        EXPECT_EQ(ink.green, 0);
        buttons.front()->click();
    });
    EXPECT_EQ(dialogs.RunUpdateUserInfoDialog(view), kRecordChoiceArchive);
    EXPECT_EQ(shown, 1);
}

TEST_F(ChoiceDialogsTest, UpdateUserInfoOpensOnTheArchiveRecordEveryTime)
{
    struct Showing
    {
        int click;  // a radio button to click, 0 for none
        bool escape;
        std::optional<int> expected;
    };
    // Five showings in a row with the same view. The third choice with OK gives Stop, no click
    // gives Archive and the second choice gives Device. Escape gives no answer at all rather than
    // Stop.
    const std::vector<Showing> showings = {
        {IDC_UPDATE_CHOICE_THREE, false, kRecordChoiceStop},
        {0, false, kRecordChoiceArchive},
        {IDC_UPDATE_CHOICE_TWO, false, kRecordChoiceDevice},
        {IDC_UPDATE_CHOICE_THREE, true, std::nullopt},
        {0, false, kRecordChoiceArchive},
    };
    const RecordChoiceView view = MakeRecordChoiceView(makeRecord({}), makeRecord({.name = "Bo"}), language);
    for (std::size_t i = 0; i < showings.size(); ++i) {
        const Showing& showing = showings[i];
        Answer([&](QDialog& dialog) {
            SCOPED_TRACE(i);
            // Each showing opens on the first choice again, even after the one before ended on the
            // second or third.
            for (const int id : {IDC_UPDATE_CHOICE_ONE, IDC_UPDATE_CHOICE_TWO, IDC_UPDATE_CHOICE_THREE})
                EXPECT_EQ(findControl<QRadioButton>(dialog, id)->isChecked(), id == IDC_UPDATE_CHOICE_ONE) << id;
            if (showing.click)
                findControl<QRadioButton>(dialog, showing.click)->click();
            if (showing.escape)
                pressEscape(dialog);
            else
                findControl<QPushButton>(dialog, IDC_UPDATE_OK)->click();
        });
        EXPECT_EQ(dialogs.RunUpdateUserInfoDialog(view), showing.expected) << i;
    }
    EXPECT_EQ(shown, static_cast<int>(showings.size()));
}

TEST_F(ChoiceDialogsTest, ShuttingDownStopsWithoutShowingEither)
{
    // With shutdown begun, both runs return Stop without showing a dialog, even for an empty
    // RecordChoiceView, and this answerer is never called.
    Answer([](QDialog& dialog) { findControl<QPushButton>(dialog, IDC_DIFF_OK)->click(); });
    ui.BeginShutdown();
    EXPECT_EQ(dialogs.RunInfoDifferentDialog(differentIdentities()), kArchiveChoiceStop);
    EXPECT_EQ(dialogs.RunUpdateUserInfoDialog(RecordChoiceView{}), kRecordChoiceStop);
    EXPECT_EQ(shown, 0);
}

}  // namespace
