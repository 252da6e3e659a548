// The Config files shipped beside the program: they read as intended, and every library Plugin.xml lists
// that the build makes loads through the platform loader and has the plug-in exports.
#include "host/config/ConfigFiles.h"
#include "platform/library/SharedLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

QString ShippedFile(const char* name)
{
    // Resolves the name under the Config folder beside the running test binary.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Config/") + QString::fromLatin1(name));
}

TEST(ShippedConfig, PluginListNamesTheDevicePluginFirstAndEveryBuiltLibraryLoads)
{
    std::vector<PluginListEntry> plugins;
    // Any outcome other than Read stops the test, because the rest of it needs the list.
    ASSERT_EQ(ReadPluginList(ShippedFile(kPluginListFile), &plugins), XmlReadOutcome::Read);
    std::vector<std::string> libraries;
    for (const PluginListEntry& entry : plugins)
        libraries.push_back(entry.library);
    EXPECT_EQ(libraries, (std::vector<std::string>{"libTidewire.so", "libEmail.so"}));

    for (const std::string& library : libraries) {
        const QString built = QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromStdString(library));
        if (!QFileInfo::exists(built))
            continue;  // the plug-in is not part of this build
        const platform::SharedLibrary loaded = platform::SharedLibrary::load(library);
        ASSERT_TRUE(loaded) << library << ": " << loaded.error();
        // Each plug-in library has to export both CreateObject and FreeObject.
        EXPECT_NE(loaded.symbol("CreateObject"), nullptr) << library;
        EXPECT_NE(loaded.symbol("FreeObject"), nullptr) << library;
    }
}

TEST(ShippedConfig, SystemMenuHasTheOptionPopupSecondAndTheLanguageCommands)
{
    std::vector<_MenuItem> tree;
    ASSERT_EQ(ReadSystemMenu(ShippedFile(kSystemMenuFile), &tree), XmlReadOutcome::Read);
    ASSERT_GE(tree.size(), 2u);
    // The second top-level popup is Option, and the language commands are looked for inside it.
    EXPECT_EQ(tree[1].name, "Option");
    std::vector<int> languageCommands;
    // Only nested popups of Option contribute, so Option's direct items are left out.
    for (const _MenuItem& child : tree[1].children)
        if (child.IsNestedPopup())
            for (const _MenuItem& item : child.children)
                languageCommands.push_back(item.id);
    std::vector<int> expected;
    for (int id = 50501; id <= 50512; ++id)
        expected.push_back(id);
    // Twelve consecutive ids, 50501 to 50512, one for each shipped language file.
    EXPECT_EQ(languageCommands, expected);

    std::map<std::string, bool> hidden;
    // The hidden-menu list only has to read; its contents are not checked.
    EXPECT_EQ(ReadHiddenMenuNames(ShippedFile(kHiddenMenuFile), &hidden), XmlReadOutcome::Read);
}

}  // namespace
