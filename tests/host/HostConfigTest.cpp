// The readers of the Config files: Plugin.xml, SystemMenu.xml, HideMenu.xml, over small files in a
// temporary folder, malformed ones included.
#include "host/config/ConfigFiles.h"
#include "host/config/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

// Fixture for the reader tests: each test gets its own temporary folder, and SetUp calls
// KeepXmlWhiteSpace before any file is read. The plug-in list test below expects a library text
// with its leading space and trailing newline intact.
class ConfigFileTest : public testing::Test
{
protected:
    void SetUp() override { KeepXmlWhiteSpace(); }

    // Every call writes to the same file.xml and truncates it, so each call replaces the previous
    // content and returns the same path. A failed open is recorded as a test failure, but the path
    // is still returned.
    QString Write(const QByteArray& content)
    {
        const QString path = m_folder.filePath(QStringLiteral("file.xml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        return path;
    }

    QTemporaryDir m_folder;
};

// The tree as a compact text: top entries separated by " "; a child is "name:id", "-" for a separator
// (with its name when it has one), a nested popup "name^parent{items}".
// Inside a nested popup every item is a command.
std::string Describe(const _MenuItem& entry, bool topLevel, bool insideNested = false)
{
    // Only outside nested popups does an entry without an id read as a separator. Inside one it
    // falls through to the command form, so an unnamed-id item z shows as "z:0".
    if (!topLevel && entry.IsSeparator() && !insideNested)
        return entry.name.empty() ? "-" : "-" + entry.name;
    // Top-level entries never stop here: they always reach the brace form below, even when empty.
    if (!topLevel && !entry.IsNestedPopup())
        return entry.name + ":" + std::to_string(entry.id);
    // Example: a popup "Sub" whose parent is "A" opens as "Sub^A{". An empty parent adds no caret.
    std::string text = entry.name + (entry.parent.empty() ? "" : "^" + entry.parent) + "{";
    for (size_t i = 0; i < entry.children.size(); ++i)
        text += (i ? "|" : "") + Describe(entry.children[i], false, !topLevel);
    return text + "}";
}

std::string Describe(const std::vector<_MenuItem>& tree)
{
    std::string text;
    for (const _MenuItem& entry : tree)
        text += (text.empty() ? "" : " ") + Describe(entry, true);
    return text;
}

TEST_F(ConfigFileTest, SystemMenuFilesBecomeTheirTrees)
{
    // Each row gives a label for failure messages, the content of the first Menu element, and the
    // tree Describe must produce. For example, MSGID "57606.9" truncates to 57606, and an Item
    // without MSGID becomes the separator "-x". Of the hostile numbers only "65535.5" survives, as
    // 65535. "Top^A" shows that a popup's first attribute names it and its last gives the parent.
    // "B{-|b:2}" shows that a Popup without attributes is dropped with its items, while an
    // attribute-less Item is an unnamed separator.
    const struct
    {
        const char* name;
        const char* menu;  // the content of the menu element
        const char* tree;
    } rows[] = {
        {"items, separators, fractions", R"(<P name="File"><I MSGID="57601" name="Open"/><I name="x"/><I MSGID="57606.9" n="Setup"/></P>)",
         "File{Open:57601|-x|Setup:57606}"},
        {"only MSGID names the item by its number", R"(<P name="File"><I MSGID="57606.9"/></P>)", "File{57606.9:57606}"},
        {"nested after the parent's own items", R"(<P name="A"><I MSGID="1" name="a"/></P><P name="B"><I MSGID="2" name="b"/></P><P k="Sub" parent="A"><I MSGID="3" name="s"/><I name="z"/></P>)",
         "A{a:1|Sub^A{s:3|z:0}} B{b:2}"},
        {"empty parent stays top-level", R"(<P name="A"/><P name="Sub" parent=""/>)", "A{} Sub{}"},
        {"parent later in the file stays top-level", R"(<P name="Sub" parent="A"/><P name="A"/>)", "Sub^A{} A{}"},
        {"first and last attribute, whatever their names", R"(<P b="Top" c="x" d="A"/><P e="A"><I f="1" MSGID="7" g="last"/></P>)",
         "Top^A{} A{last:7}"},
        {"comments and text between entries", R"(<!-- c --><P name="A">text<!-- c --><I MSGID="5" name="e"/></P> more)", "A{e:5}"},
        {"attribute-less entries", R"(<P><I MSGID="1" name="lost"/></P><P name="B"><I/><I MSGID="2" name="b"/></P>)", "B{-|b:2}"},
        {"hostile command numbers", R"(<P name="A"><I MSGID="1e12" name="a"/><I MSGID="nan" name="b"/><I MSGID="inf" name="c"/><I MSGID="-1e30" name="d"/><I MSGID="-3" name="e"/><I MSGID="65535.5" name="f"/><I MSGID="x" name="g"/></P>)",
         "A{-a|-b|-c|-d|-e|f:65535|-g}"},
    };
    for (const auto& row : rows) {
        std::vector<_MenuItem> tree;
        // A second Menu element holding a popup named "ignored" follows every row, and no expected
        // tree contains it, so only the first Menu is read.
        const QString path = Write(QByteArray("<?xml version=\"1.0\"?><Root><Menu>") + row.menu +
                                   "</Menu><Menu><P name=\"ignored\"/></Menu></Root>");
        // Every row, hostile numbers included, must still count as a successful read.
        EXPECT_EQ(ReadSystemMenu(path, &tree), XmlReadOutcome::Read) << row.name;
        EXPECT_EQ(Describe(tree), row.tree) << row.name;
    }
}

TEST_F(ConfigFileTest, MissingAndMalformedFilesGiveEmptyResults)
{
    std::vector<_MenuItem> tree;
    std::vector<PluginListEntry> plugins;
    std::map<std::string, bool> hidden;
    const QString missing = m_folder.filePath(QStringLiteral("none.xml"));
    EXPECT_EQ(ReadSystemMenu(missing, &tree), XmlReadOutcome::Missing);
    EXPECT_EQ(ReadPluginList(missing, &plugins), XmlReadOutcome::Missing);
    EXPECT_EQ(ReadHiddenMenuNames(missing, &hidden), XmlReadOutcome::Missing);
    // An empty file, an unclosed element, a mismatched end tag and a document of only a comment
    // each count as Malformed for both readers.
    for (const char* broken : {"", "<Root><Menu><P name=\"A\">", "<Root><Menu></Root>", "<!-- only a comment -->"}) {
        const QString path = Write(broken);
        EXPECT_EQ(ReadSystemMenu(path, &tree), XmlReadOutcome::Malformed) << broken;
        EXPECT_EQ(ReadPluginList(path, &plugins), XmlReadOutcome::Malformed) << broken;
    }
    // A root without a Menu, and an empty Menu, are both read successfully and yield no entries.
    EXPECT_EQ(ReadSystemMenu(Write("<Root/>"), &tree), XmlReadOutcome::Read);
    EXPECT_EQ(ReadSystemMenu(Write("<Root><Menu/></Root>"), &tree), XmlReadOutcome::Read);
    // After all these reads the containers are still empty, so neither a missing nor a malformed
    // file adds anything.
    EXPECT_TRUE(tree.empty());
    EXPECT_TRUE(plugins.empty());
    EXPECT_TRUE(hidden.empty());
}

// A file that ends in the lead byte of a UTF-8 sequence (two, three and four bytes long), inside an unfinished
// text or behind the whole document: the reader never steps past the file's bytes (the sanitizer build checks).
TEST_F(ConfigFileTest, AFileEndingInAUtf8LeadByteIsReadWithinItsBytes)
{
    // These are lead bytes of two-, three- and four-byte sequences, each placed as the very last
    // byte of the file.
    for (const char lead : {'\xC3', '\xE2', '\xF0'}) {
        LanguageMap table;
        // A lead byte ending an unclosed text gives Malformed and leaves the table empty.
        EXPECT_EQ(ReadLanguageFile(Write(QByteArray("<Language><Text key=\"a\">b") + lead), &table),
                  XmlReadOutcome::Malformed);
        EXPECT_TRUE(table.empty());
        // Behind a complete document the reader may accept or reject the stray byte. Only Missing
        // is excluded, since the file exists.
        const XmlReadOutcome behind =
            ReadLanguageFile(Write(QByteArray("<Language><Text key=\"a\">b</Text></Language>") + lead), &table);
        EXPECT_NE(behind, XmlReadOutcome::Missing);
        std::vector<_MenuItem> tree;
        // Here the lead byte ends an unterminated attribute value.
        EXPECT_EQ(ReadSystemMenu(Write(QByteArray("<Root><Menu><Popup name=\"") + lead), &tree),
                  XmlReadOutcome::Malformed);
    }
}

TEST_F(ConfigFileTest, PluginListKeepsDocumentOrderAndTextsAsWritten)
{
    std::vector<PluginListEntry> plugins;
    // Element names play no part. Each child of the root is an entry: its first child's text is
    // the library, its second's is `second`, and any third is ignored. The comment adds no entry,
    // so four are read, and `<m/>` gives an empty library.
    ASSERT_EQ(ReadPluginList(Write("<x><zz><a>libOne.so</a><b>first</b></zz><!-- c -->"
                                   "<aa><q>libTwo.so</q></aa>"
                                   "<m/>"
                                   "<n><r> lib Three.so\n</r><s>3</s><t>ignored</t></n></x>"),
                             &plugins),
              XmlReadOutcome::Read);
    ASSERT_EQ(plugins.size(), 4u);
    EXPECT_EQ(plugins[0].library, "libOne.so");
    EXPECT_EQ(plugins[0].second, "first");
    EXPECT_EQ(plugins[1].library, "libTwo.so");
    EXPECT_EQ(plugins[1].second, "");
    EXPECT_EQ(plugins[2].library, "");
    EXPECT_EQ(plugins[3].library, " lib Three.so\n");

    // 1030 entries are written, but reading stops at kMaxPlugins. The last one kept is lib1023.so,
    // the 1024th, since numbering starts at 0.
    QByteArray many = "<x>";
    for (int i = 0; i < 1030; ++i)
        many += "<p><l>lib" + QByteArray::number(i) + ".so</l></p>";
    plugins.clear();
    ASSERT_EQ(ReadPluginList(Write(many + "</x>"), &plugins), XmlReadOutcome::Read);
    ASSERT_EQ(plugins.size(), kMaxPlugins);
    EXPECT_EQ(plugins.back().library, "lib1023.so");
}

TEST_F(ConfigFileTest, HiddenNamesStopAtTheFirstEmptyName)
{
    std::map<std::string, bool> hidden;
    // Only the first list is read, so "Other" is absent. The unnamed `<e/>` ends reading, so
    // "Three" is dropped although it follows. The comment is skipped, and each kept name maps to
    // true.
    ASSERT_EQ(ReadHiddenMenuNames(Write("<r><g><l><e name=\"One\"/><!-- c --><e name=\"Two\"/><e/><e name=\"Three\"/></l>"
                                        "<l><e name=\"Other\"/></l></g></r>"),
                                  &hidden),
              XmlReadOutcome::Read);
    EXPECT_EQ(hidden, (std::map<std::string, bool>{{"One", true}, {"Two", true}}));
}

TEST(MenuTreeLookup, FindTopMenuIndexMatchesTopLevelNamesExactly)
{
    // Entries 1 and 2 share the name "Option" and entry 0 has an empty name, to test first-match
    // and empty-name handling.
    std::vector<_MenuItem> tree(3);
    tree[0].name = "";
    tree[1].name = "Option";
    tree[1].children.resize(1);
    tree[1].children[0].name = "Nested";
    tree[2].name = "Option";
    // An empty name never matches, even though tree[0] is named "". The match is the first,
    // case-sensitive, top-level name only: index 1 rather than 2, and children are not searched. A
    // null tree gives -1.
    EXPECT_EQ(FindTopMenuIndex("", &tree), -1);
    EXPECT_EQ(FindTopMenuIndex("Option", &tree), 1);
    EXPECT_EQ(FindTopMenuIndex("option", &tree), -1);
    EXPECT_EQ(FindTopMenuIndex("Nested", &tree), -1);
    EXPECT_EQ(FindTopMenuIndex("Option", nullptr), -1);
}

TEST(MenuTreeLookup, MsgIdTextsBecomeCommandIds)
{
    // The text is read as a number and truncated toward zero: "57606.9" gives 57606, "1e3" gives
    // 1000, and a leading space is accepted. Text that is not a number, and values outside
    // 0..65535 such as 65536, 1e12 or -inf, give 0, the same as "0" itself.
    const std::pair<const char*, int> rows[] = {
        {"57606", 57606}, {"57606.9", 57606}, {" 42", 42}, {"0", 0},     {"", 0},       {"abc", 0},
        {"1e3", 1000},    {"1e12", 0},        {"nan", 0},  {"-inf", 0},  {"-0.5", 0},   {"65536", 0},
    };
    for (const auto& [text, id] : rows)
        EXPECT_EQ(CommandIdOfMsgId(text), id) << text;
    EXPECT_EQ(CommandIdOfMsgId(nullptr), 0);
}

}  // namespace
