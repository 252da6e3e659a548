#pragma once
// The program's frame opening data files: card sets and headers written into a temporary folder, the open
// request sent as the home view and the device plug-in send it, and the database's recent files read back.
#include "ShellFixture.h"

#include "DBClass.h"
#include "FrameRequest.h"
#include "IRelaymint.h"
#include "app/globals/Globals.h"
#include "app/shell/MainFrame.h"
#include "app/shell/QuillonPlatformApp.h"
#include "app/shell/View.h"
#include "platform/bytes/ByteFields.h"
#include "tests/support/cardgen_cardset.h"

#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

// Stands in for the daily view, which the frame switches to after an open.
class DailyViewStandIn : public CView
{
public:
    using CView::CView;
};

// A file of `size` bytes that starts with a 44-byte header of these words.
inline std::vector<uint8_t> HeaderFile(uint32_t magic, uint32_t version, uint32_t headerSize, size_t size)
{
    std::vector<uint8_t> bytes(size, 0);
    platform::ByteWriter out(bytes);
    out.le32(0, magic);
    out.le32(4, version);
    out.le32(12, headerSize);
    return bytes;
}

class OpenFileTest : public ShellTest
{
protected:
    explicit OpenFileTest(const char* hostLibrary = "libQuillonNoSuchHost.so") : m_app(hostLibrary) {}

    void SetUp() override
    {
        ASSERT_TRUE(m_files.isValid());
        ASSERT_TRUE(m_app.InitInstance({}));
        m_frame = m_app.MainFrame();
        IRelaymint* broker = nullptr;
        m_frame->GetInstanceObject(&broker);
        ASSERT_NE(broker, nullptr);
        broker->GetDBObject(&m_db);
        ASSERT_NE(m_db, nullptr);
        // No file of the test is on a removable drive unless the test says so.
        m_frame->SetRemovableDrives(platform::RemovableDrives({m_files.filePath(QStringLiteral("no-sys")),
                                                               m_files.filePath(QStringLiteral("no-mounts")), {}}));
        gLanguageMap["FileError"] = QStringLiteral("Not a data file");
        gLanguageMap["CallNoRegisterInfo"] = QStringLiteral("Register the patient?");
    }

    // A card set of three days in March 2012 with the patient's name, as NAME.usr/.idx/.BPD.
    static cardgen::CardSet ThreeDays(const std::string& patient = "Ann")
    {
        cardgen::CardSet set;
        for (int day = 3; day <= 5; ++day)
            set.user.day(cardgen::marchDay(day, 300));
        cardgen::PatientFields fields;
        fields.name = patient;
        set.user.patient(fields);
        return set;
    }
    QString Write(const cardgen::CardSet& set, const std::string& name) const
    {
        return QString::fromStdString(set.write(m_files.path().toStdString(), name).string());
    }
    QString WriteBytes(const QString& name, const std::vector<uint8_t>& bytes) const
    {
        const QString path = m_files.filePath(name);
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        return path;
    }

    // Sends an open request for `path` with the frame's broker, as the device plug-in does.
    _FrameRequest Open(const QString& path, uint8_t followUp = 0, uint8_t runNamed = 0, const std::string& name = {})
    {
        _FrameRequest request;
        request.code = FRAME_REQ_OPEN_FILE;
        request.param1 = 1;
        request.param2 = 1;
        request.path = path;
        m_frame->GetInstanceObject(&request.broker);
        request.runNamed = runNamed;
        request.name = name;
        request.followUp = followUp;
        platform::SendMessage(m_frame, WM_FRAME_REQUEST, 0, reinterpret_cast<intptr_t>(&request));
        return request;
    }
    void Record(const QString& path) const
    {
        QString name = path;
        m_db->UpdateFile(&name);
    }
    QStringList DatabaseFiles() const { return QueryColumn(QStringLiteral("SELECT FileName FROM rootviewinfo")); }
    static QStringList ListedFiles()
    {
        QStringList names;
        for (int row = 0; gRecentFileList && row < gRecentFileList->rowCount(); ++row)
            names << gRecentFileList->item(row, 0)->text();
        return names;
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const platform::MessageBoxRequest& box : m_boxes)
            texts << box.text;
        return texts;
    }

    QTemporaryDir m_files;
    CQuillonPlatformApp m_app;
    CMainFrame* m_frame = nullptr;
    DBClass* m_db = nullptr;
};
