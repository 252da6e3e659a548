// libEmail.so through dlopen, driven in the host's documented order.
#include "IKernelPluginLayer.h"
#include "ModalAnswerer.h"
#include "platform/library/SharedLibrary.h"
#include "platform/profile/ProfileFile.h"
#include "platform/secrets/SecretBox.h"
#include "tests/support/ScratchHome.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

namespace emailtests {
namespace {

using CreateFunction = void(IKernelPluginLayer**);

// Loads libEmail.so for each test and resolves CreateObject and FreeObject, which share the
// signature taking an IKernelPluginLayer**.
class EmailPluginLoad : public testing::Test
{
protected:
    void SetUp() override
    {
        library = platform::SharedLibrary::load("libEmail.so");
        // A fatal failure in SetUp skips the test body, and the loader's error text is printed
        // with it.
        ASSERT_TRUE(library) << library.error();
        create = library.function<CreateFunction>("CreateObject");
        release = library.function<CreateFunction>("FreeObject");
        ASSERT_TRUE(create && release);
    }

    // Members are destroyed in reverse order, so the library is unloaded before the scratch home
    // goes away.
    testsupport::ScratchHome home;
    platform::SharedLibrary library;
    CreateFunction* create = nullptr;
    CreateFunction* release = nullptr;
};

TEST_F(EmailPluginLoad, AnswersTheContractInTheHostsOrder)
{
    IKernelPluginLayer* plugin = nullptr;
    create(&plugin);
    ASSERT_NE(plugin, nullptr);
    IKernelPluginLayer* const first = plugin;
    // A second CreateObject must hand back the same object rather than a new one.
    create(&plugin);
    EXPECT_EQ(plugin, first);

    QString splash = QStringLiteral("unchanged");
    plugin->Initialize(&splash);
    // Initialize must leave the splash text untouched.
    EXPECT_EQ(splash, QStringLiteral("unchanged"));
    LanguageMap english{{"Email", "E-mail"}, {"EmailOneName", "Send e-mail"}, {"EmailSetting", "Mail client"}};
    plugin->SetLanguage(&english);
    plugin->SetParent(nullptr, nullptr);
    const _ItemName info = plugin->GetInfo();
    EXPECT_EQ(info.name, "Email");
    EXPECT_EQ(info.caption, QStringLiteral("E-mail"));
    _PluginMenuInfo menu;
    plugin->GetMenuInfo(&menu);
    // Two menu entries, with only the first on the toolbar.
    EXPECT_TRUE(menu.inMenu[0] && menu.inMenu[1] && menu.onToolbar[0] && !menu.onToolbar[1]);
    EXPECT_EQ(menu.itemCount, 2);
    EXPECT_EQ(menu.toolbarButtonCount, 1);
    EXPECT_EQ(menu.popupName, kPluginPopupOption);
    QImage strip;
    plugin->GetBitmap(&strip);
    EXPECT_EQ(strip.width(), 35);
    EXPECT_EQ(strip.height(), 35);

    const _ItemName send = plugin->GetItem(0);
    EXPECT_EQ(send.name, "EmailOneName");
    EXPECT_EQ(plugin->GetItem(1).name, "EmailSetting");
    // Indexes just outside the two items, on either side, give an empty name and caption.
    for (int index : {-1, 2}) {
        EXPECT_TRUE(plugin->GetItem(index).name.empty());
        EXPECT_TRUE(plugin->GetItem(index).caption.isEmpty());
    }
    LanguageMap german{{"EmailOneName", "E-Mail senden"}};
    plugin->SetLanguage(&german);
    // _ItemName holds its own caption, so one fetched earlier keeps the English text after the
    // language changes, while a new GetItem returns the German one.
    EXPECT_EQ(send.caption, QStringLiteral("Send e-mail"));  // a kept caption is the plug-in's copy at that time
    EXPECT_EQ(plugin->GetItem(0).caption, QStringLiteral("E-Mail senden"));

    plugin->Execute("Other");
    plugin->Uninitialize();
    // FreeObject sets the pointer to null, and calling it again with that null pointer leaves it
    // null.
    release(&plugin);
    EXPECT_EQ(plugin, nullptr);
    release(&plugin);
    EXPECT_EQ(plugin, nullptr);
}

TEST_F(EmailPluginLoad, TheSettingCommandStoresTheChoiceInTheUsersConfigFolder)
{
    IKernelPluginLayer* plugin = nullptr;
    create(&plugin);
    ASSERT_NE(plugin, nullptr);
    LanguageMap table;
    plugin->SetLanguage(&table);
    // On a fresh home the tick starts clear, so one click on 23039 sets it. The built-in sender
    // chosen as the default should store Profile{1, 1}.
    ModalAnswerer answerer([](QWidget* dialog) {
        dialog->findChild<QAbstractButton*>(QStringLiteral("23041"))->click();
        dialog->findChild<QAbstractButton*>(QStringLiteral("23039"))->click();
        dialog->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    plugin->Execute("EmailSetting");
    EXPECT_EQ(answerer.shown, QStringList{QStringLiteral("23004")});
    // The object is released before the profile is read, and the stored values must already be
    // there.
    release(&plugin);

    const QString profile = home.path() + QStringLiteral("/.local/share/Quillon/Config/Email.INI");
    EXPECT_EQ(platform::ReadProfileInt(profile, QStringLiteral("Email"), QStringLiteral("HasDefault"), -1), 1);
    EXPECT_EQ(platform::ReadProfileInt(profile, QStringLiteral("Email"), QStringLiteral("Client"), -1), 1);
}

TEST_F(EmailPluginLoad, LoadingTwiceLeavesTheCryptoLibraryUsable)
{
    // Each round loads and unloads its own handle on top of the fixture's, and the fixture's
    // handle is dropped last. The SecretBox seal and open round trip afterwards shows the crypto
    // library still works in this process.
    for (int round = 0; round < 2; ++round) {
        platform::SharedLibrary again = platform::SharedLibrary::load("libEmail.so");
        ASSERT_TRUE(again);
        IKernelPluginLayer* plugin = nullptr;
        again.function<CreateFunction>("CreateObject")(&plugin);
        ASSERT_NE(plugin, nullptr);
        again.function<CreateFunction>("FreeObject")(&plugin);
    }
    library = {};
    const platform::SecretBox box(home.path() + QStringLiteral("/Secret.key"), "test");
    const auto sealed = box.seal("still works");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(box.open(*sealed), QByteArray("still works"));
}

}  // namespace
}  // namespace emailtests
