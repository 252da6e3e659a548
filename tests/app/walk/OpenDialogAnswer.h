#pragma once
// The person at the Open dialog: "Choose folder" answered with a folder that holds one user file, its row chosen,
// "Open". Counts the dialogs it answered.
#include "platform/dialogs/FilePicker.h"
#include "platform/dialogs/ModalDialog.h"
#include "tests/support/WaitWithEvents.h"

#include <QDialog>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <chrono>

class OpenDialogAnswer
{
public:
    explicit OpenDialogAnswer(const QString& folder) : m_folder(folder) {}

    int DialogsAnswered() const { return m_dialogs; }

private:
    int Answer(QDialog& dialog)
    {
        ++m_dialogs;
        const auto loaded = [&dialog] { return !dialog.property("loading").toBool(); };
        EXPECT_TRUE(testsupport::WaitWithEvents(loaded, std::chrono::seconds(60)));
        dialog.findChild<QPushButton*>(QStringLiteral("4089"))->click();  // Choose folder
        EXPECT_TRUE(testsupport::WaitWithEvents(loaded, std::chrono::seconds(60)));
        auto* list = dialog.findChild<QTableWidget*>(QStringLiteral("4091"));
        EXPECT_EQ(list->rowCount(), 1);
        list->selectRow(0);
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();  // Open
        return dialog.result();
    }

    QString m_folder;
    int m_dialogs = 0;
    platform::ScopedFilePickAnswerer m_folderPicker{[this](const platform::FilePickRequest& request) {
        EXPECT_EQ(request.kind, platform::PickKind::Folder);
        return m_folder;
    }};
    platform::ScopedModalDialogAnswerer m_openDialog{[this](QDialog& dialog) { return Answer(dialog); }};
};
