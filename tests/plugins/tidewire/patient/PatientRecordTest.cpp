// The patient record's field codecs, the registration form's checks and the form itself (offscreen).
#include "PatientTestSupport.h"
#include "RegisterForm.h"

#include "platform/dialogs/BalloonTip.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace tidewire::patient;

// Each test starts from a record filled with kErased, so a byte a write should not touch can be
// told apart from one it set (see the check after the field below).
PatientBytes erasedRecord()
{
    PatientBytes record;
    record.fill(kErased);
    return record;
}

// Copies the whole field, terminators included, so a test can compare the text up to the first
// zero and still look at the field's last byte.
std::string fieldBytes(const PatientBytes& record, FieldSpan field)
{
    const auto bytes = fieldOf(record, field);
    return std::string(bytes.begin(), bytes.end());
}

TEST(PatientFieldCodecs, ReadWithinTheFieldAndCutOnCharacters)
{
    PatientBytes record = erasedRecord();
    // The name field starts at offset 0 and is 32 bytes wide (its last byte, 31, is checked in the
    // next test), so these bytes fill it without a terminator and the read must stop at the
    // field's end.
    const std::string fullName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";  // 32 bytes, no terminator
    std::copy(fullName.begin(), fullName.end(), record.begin());
    EXPECT_EQ(readUtf8Field(fieldOf(record, kNameField)), QString::fromStdString(fullName));
    // Erased bytes read as an empty text in both codecs.
    EXPECT_EQ(readLegacyField(fieldOf(record, kHeightField)), QString());  // erased
    EXPECT_EQ(readUtf8Field(fieldOf(record, kNoteField)), QString());

    struct Case
    {
        QString text;
        FieldSpan field;
        bool legacy;
        std::string stored;  // up to the first terminator
    };
    // Eleven characters of three UTF-8 bytes each make 33 bytes, one more than the name field
    // holds, so the writer keeps ten characters (30 bytes) and the terminator rather than part of
    // the eleventh.
    const QString elevenHan = QString::fromUtf8("一二三四五六七八九十壹");  // 33 bytes of UTF-8
    // The stored lengths show the widths: 30 digits keep 23 in the phone field, 300 letters keep
    // 255 in the address field, and 2 + 127 bytes of note keep 2 + 125; each field's last byte is
    // reserved for the terminator. Full-width parentheses are stored as ASCII ones.
    const std::vector<Case> cases = {
        {elevenHan, kNameField, false, elevenHan.left(10).toStdString()},  // cut before the character that overflows
        {QString::fromUtf8("é€"), kHeightField, true, "\xE9\x80"},
        {QString::fromUtf8("（010）1234-5678"), kPhoneField, true, "(010)1234-5678"},
        {QString(30, QLatin1Char('1')), kPhoneField, true, std::string(23, '1')},
        {QString(300, QLatin1Char('a')), kAddressField, false, std::string(255, 'a')},
        {QString::fromUtf8("ü") + QString(127, QLatin1Char('n')), kNoteField, false,
         "\xC3\xBC" + std::string(125, 'n')},
    };
    for (const Case& test : cases) {
        PatientBytes written = erasedRecord();
        // The flag picks the codec; legacy fields store one byte per character in these cases.
        if (test.legacy)
            writeLegacyField(test.text, fieldOf(written, test.field));
        else
            writeUtf8Field(test.text, fieldOf(written, test.field));
        const std::string stored = fieldBytes(written, test.field);
        EXPECT_EQ(stored.substr(0, stored.find('\0')), test.stored) << test.text.toStdString();
        // The field's last byte is zero however long the text was.
        EXPECT_EQ(stored.back(), '\0');
        // The byte just past the field must still be erased, showing the write stayed inside it; a
        // field that ends the record has no such byte to check.
        const std::size_t beyond = test.field.offset + test.field.width;
        if (beyond < written.size()) {
            EXPECT_EQ(written[beyond], kErased) << "beyond the field";
        }
    }

    // A field that ends inside a character reads the whole characters and replacements for the rest.
    PatientBytes cut = erasedRecord();
    const std::string han = elevenHan.toStdString();
    // 32 of the 33 bytes: ten whole characters plus the first two bytes of the eleventh.
    std::copy_n(han.begin(), 32, cut.begin());
    const QString read = readUtf8Field(fieldOf(cut, kNameField));
    EXPECT_TRUE(read.startsWith(elevenHan.left(10)));
    // Whatever follows the ten characters is only replacement characters; their count depends on
    // how the decoder treats the cut bytes, so only their kind is checked.
    EXPECT_EQ(read.mid(10), QString(read.size() - 10, QChar(0xFFFD)));
}

TEST(PatientFieldCodecs, WholeRecordSexAndBirthday)
{
    // An erased record decodes to empty texts, no birthday and the female sex, and
    // deviceHoldsPatient rejects it.
    const Patient erased = readPatient(erasedRecord());
    EXPECT_TRUE(erased.name.isEmpty() && erased.phone.isEmpty() && erased.note.isEmpty());
    EXPECT_TRUE(erased.female);
    EXPECT_FALSE(erased.birthday);
    EXPECT_FALSE(deviceHoldsPatient(erasedRecord()));

    Patient patient;
    patient.name = QStringLiteral("Ana O'Neil");
    patient.birthday = QDate(1980, 2, 29);
    patient.height = QStringLiteral("170");
    PatientBytes record = erasedRecord();
    writePatient(patient, record);
    // A Patient whose female flag was never set writes 'M'.
    EXPECT_EQ(record[kSexAt], 'M');
    // Birthday bytes 33–35 hold the year less 1900 (1980 gives 80), then the month and the day.
    EXPECT_EQ((std::array<uint8_t, 3>{record[33], record[34], record[35]}), (std::array<uint8_t, 3>{80, 2, 29}));
    // The last byte of each text field is zeroed on every write, also for texts left empty.
    for (std::size_t last : {31u, 51u, 67u, 91u, 347u, 475u})
        EXPECT_EQ(record[last], 0) << last;
    const Patient back = readPatient(record);
    EXPECT_EQ(back.name, patient.name);
    EXPECT_EQ(back.birthday, patient.birthday);
    EXPECT_FALSE(back.female);

    // No birthday and dates outside the range the checks accept (1899 and 2155) are all written as
    // three 0xFF bytes.
    for (const std::optional<QDate>& none : {std::optional<QDate>(), std::optional<QDate>(QDate(2155, 1, 1)),
                                             std::optional<QDate>(QDate(1899, 12, 31))}) {
        patient.birthday = none;
        patient.female = true;
        writePatient(patient, record);
        EXPECT_EQ((std::array<uint8_t, 3>{record[33], record[34], record[35]}),
                  (std::array<uint8_t, 3>{0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(record[kSexAt], 'F');
    }
    record[33] = 80;
    // With year 80 and day 29 kept, month 0 or 13 reads back as no birthday.
    for (uint8_t month : std::initializer_list<uint8_t>{0, 13}) {
        record[34] = month;
        EXPECT_FALSE(readBirthday(record)) << int(month);
    }
    // Every sex byte tried other than 'M' reads as female, lowercase, zero and erased included.
    for (uint8_t sex : std::initializer_list<uint8_t>{'F', 'f', 0, 0xFF}) {
        record[kSexAt] = sex;
        EXPECT_TRUE(readPatient(record).female) << int(sex);
    }
}

// Each check returns the language key of its failure, or nullopt when the text passes; the name
// limit matches the 32-byte field (ten Han characters pass, eleven fail), and an empty height or
// phone passes.
TEST(RegisterFormChecks, EachFieldAgainstItsLimits)
{
    using Expect = CheckFailure;
    const QString tenHan = QString::fromUtf8("一二三四五六七八九十");
    const std::vector<std::pair<CheckFailure, Expect>> cases = {
        {CheckName(QString()), "NullNameTip"},
        {CheckName(tenHan + QString::fromUtf8("壹")), "LangNameTip"},
        {CheckName(tenHan), std::nullopt},
        {CheckHeight(QStringLiteral("170")), std::nullopt},
        {CheckHeight(QString()), std::nullopt},
        {CheckHeight(QStringLiteral("170cm")), "NumHeightTip"},
        {CheckHeight(QStringLiteral("1.7")), "NumHeightTip"},
        {CheckWeight(QStringLiteral("-5")), "NumWeightTip"},
        {CheckPhone(QStringLiteral("(010)1234-5678")), std::nullopt},
        {CheckPhone(QString::fromUtf8("（010）1234-5678")), std::nullopt},
        {CheckPhone(QString()), std::nullopt},
        {CheckPhone(QStringLiteral("1234")), "ErrorPhone"},
        {CheckPhone(QStringLiteral("12345a")), "ErrorPhone"},
        {CheckPhone(QStringLiteral("123 456")), "ErrorPhone"},
        {CheckPhone(QString(24, QLatin1Char('1'))), "ErrorPhone"},
        {CheckBirthday(QDate(1899, 12, 31)), "ErrorBirthdaySmall"},
        {CheckBirthday(QDate(1900, 1, 1)), std::nullopt},
        {CheckBirthday(QDate(2155, 1, 1)), "ErrorBirthdayLarge"},
        {CheckAddress(QString(255, QLatin1Char('a'))), std::nullopt},
        {CheckAddress(QString(256, QLatin1Char('a'))), "LangAddrTip"},
        {CheckNote(QString(128, QLatin1Char('a'))), "LangNoteTip"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].first, cases[i].second) << "case " << i;
}

class RegisterFormTest : public testing::Test
{
protected:
    template <typename Widget>
    Widget* control(int id)
    {
        // Controls are found by their object name, which is the control id written in decimal.
        return form.findChild<Widget*>(QString::number(id));
    }

    std::vector<QString> tips;
    // Declared before the form, the recorder is already catching balloon tips while the form is
    // built and outlives it when the fixture is destroyed; every tip must carry the warning icon.
    platform::ScopedBalloonTipRecorder recorder{[this](const platform::BalloonTipRequest& request) {
        EXPECT_EQ(request.icon, platform::BalloonIcon::Warning);
        tips.push_back(request.text);
    }};
    // The form gets the test language, whose keys read as their own names, so tips compare with
    // plain key strings.
    CRegisterUserInfo form{std::make_shared<const LanguageMap>(PatientTestLanguage()), nullptr};
};

TEST_F(RegisterFormTest, AcceptanceRunsTheChecksInOrderAndStoresTrimmedTexts)
{
    control<QLineEdit>(IDC_REG_NAME)->setText(QStringLiteral("  Ana  "));
    control<QLineEdit>(IDC_REG_PHONE)->setText(QStringLiteral("12"));
    control<QLineEdit>(IDC_REG_HEIGHT)->setText(QStringLiteral("1.7"));
    // A phone of "12" and a height of "1.7" both fail, yet only the phone's tip appears:
    // acceptance stops at the first failing check, and the phone is checked before the height.
    form.accept();  // the Enter key
    EXPECT_EQ(tips, std::vector<QString>{QStringLiteral("ErrorPhone")});
    EXPECT_EQ(form.result(), QDialog::Rejected);

    control<QLineEdit>(IDC_REG_PHONE)->setText(QString::fromUtf8("（010）1234"));
    control<QLineEdit>(IDC_REG_HEIGHT)->setText(QStringLiteral("170"));
    // Index 1 is the female entry, stored as 'F' below.
    control<QComboBox>(IDC_REG_SEX)->setCurrentIndex(1);
    control<QDateEdit>(IDC_REG_BIRTHDAY)->setDate(QDate(1980, 2, 29));
    control<QPushButton>(IDC_REG_OK)->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    PatientBytes record = erasedRecord();
    // The name is stored trimmed ("Ana" then a zero) and the full-width parentheses as ASCII.
    form.StoreRecord(record);
    EXPECT_EQ(fieldBytes(record, kNameField).substr(0, 4), std::string("Ana\0", 4));
    EXPECT_EQ(fieldBytes(record, kPhoneField).substr(0, 10), std::string("(010)1234\0", 10));
    EXPECT_EQ(record[kSexAt], 'F');
    EXPECT_EQ(record[kBirthYearAt], 80);
}

TEST_F(RegisterFormTest, LeavingAFieldChecksItUnlessForCancel)
{
    form.show();
    QApplication::setActiveWindow(&form);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &form) << "the form opens with no control focused";
    auto* name = control<QLineEdit>(IDC_REG_NAME);
    name->setFocus();
    QApplication::processEvents();
    // Moving focus from the name to Cancel shows no tip even though the name is empty.
    control<QPushButton>(IDC_REG_CANCEL)->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(tips.empty());
    name->setFocus();
    QApplication::processEvents();
    // Moving focus from the empty name to the phone field shows the empty-name tip.
    control<QLineEdit>(IDC_REG_PHONE)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(tips, std::vector<QString>{QStringLiteral("NullNameTip")});
}

TEST_F(RegisterFormTest, LoadingARecordWithoutBirthdayKeepsTodayAndAnyOtherSexIsWomen)
{
    PatientBytes record = erasedRecord();
    writeUtf8Field(QStringLiteral("Ana"), fieldOf(record, kNameField));
    record[kSexAt] = 'f';
    record[kBirthYearAt] = 80;
    // Month 13 makes the birthday unreadable, so the date control keeps the current date, and 'f'
    // selects index 1.
    record[kBirthMonthAt] = 13;
    form.LoadRecord(record);
    EXPECT_EQ(control<QLineEdit>(IDC_REG_NAME)->text(), QStringLiteral("Ana"));
    EXPECT_EQ(control<QPlainTextEdit>(IDC_REG_NOTE)->toPlainText(), QString());  // erased note
    EXPECT_EQ(control<QComboBox>(IDC_REG_SEX)->currentIndex(), 1);
    EXPECT_EQ(control<QDateEdit>(IDC_REG_BIRTHDAY)->date(), QDate::currentDate());
}

}  // namespace
