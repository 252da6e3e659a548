// The file paths a message names, as the message box keeps them whole: a path begins at a word with a slash and
// goes on over the blanks of a file's or a folder's name, but not into the words of the message around it.
#include "platform/dialogs/PathLines.h"

#include <gtest/gtest.h>

namespace {

QStringList PathsOf(const QString& text)
{
    QStringList paths;
    for (const platform::TextSpan& path : platform::PathsIn(text))
        paths << text.sliced(path.start, path.end - path.start);
    return paths;
}

struct PathsCase
{
    const char* text;
    QStringList paths;
};

}  // namespace

TEST(PathsInAMessage, APathGoesOnOverTheBlanksOfItsNamesButNotIntoTheMessage)
{
    const PathsCase cases[] = {
        {"of this patient: /home/t/Files/QD240001Demo Patient.USR. Update it with the data?",
         {QStringLiteral("/home/t/Files/QD240001Demo Patient.USR.")}},
        {"is kept as /home/t/QD240001Demo Patient.USR.20261215-233802.old.",
         {QStringLiteral("/home/t/QD240001Demo Patient.USR.20261215-233802.old.")}},
        {"The folder /home/John Smith/My Old Documents/Quillon holds it",
         {QStringLiteral("/home/John Smith/My Old Documents/Quillon")}},
        {"The file /a/b cannot be read. Try /c/d.usr again.", {QStringLiteral("/a/b"), QStringLiteral("/c/d.usr")}},
        {"/tmp/x is kept as /tmp/y.old", {QStringLiteral("/tmp/x"), QStringLiteral("/tmp/y.old")}},
        {"The file /a/b\nPatient.USR is gone", {QStringLiteral("/a/b")}},
        {"Files in /data/cards, such as card.usr", {QStringLiteral("/data/cards,")}},
        {"kept as /tmp/ux/DEMO.USR.20261215-233802.old. Choose another folder.",
         {QStringLiteral("/tmp/ux/DEMO.USR.20261215-233802.old.")}},
        {"No path here, just a file.usr.", {}},
    };
    for (const PathsCase& example : cases)
        EXPECT_EQ(PathsOf(QString::fromUtf8(example.text)), example.paths) << example.text;
}
