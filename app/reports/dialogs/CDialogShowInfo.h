#pragma once
// The patient's full record, shown read-only: name, sex, birthday, height, weight, phone, address and note.
// The caller fills `texts` and the eight input texts, then runs the dialog; nothing is saved.
#include "LanguageMap.h"

#include <QDialog>
#include <QString>

class CDialogShowInfo : public QDialog
{
public:
    // Edit ids, also the edits' object names.
    static constexpr int IDC_NOTE = 1021;
    static constexpr int IDC_ADDRESS = 1022;
    static constexpr int IDC_NAME = 1023;
    static constexpr int IDC_BIRTHDAY = 1024;
    static constexpr int IDC_WEIGHT = 1025;
    static constexpr int IDC_SEX = 1026;
    static constexpr int IDC_HEIGHT = 1027;
    static constexpr int IDC_PHONE = 1028;

    explicit CDialogShowInfo(QWidget* parent);

    // Builds the controls from `texts` and the input texts and runs the dialog modally; IDOK or IDCANCEL.
    int DoModal();

    LanguageMap texts;
    QString name;
    QString birthday;
    QString height;
    QString weight;
    QString note;
    QString address;
    QString sex;
    QString phone;

private:
    void OnInitDialog();
    QString Text(const std::string& key) const;
};
