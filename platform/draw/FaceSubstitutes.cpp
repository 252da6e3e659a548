#include "platform/draw/FaceSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <mutex>

namespace platform {

namespace {

struct Substitute {
    const char16_t* face;
    const char16_t* standIn;
};

// Same advance widths, ascent and descent as the face they stand in for (Liberation, Carlito); the CJK
// faces share the CJK face installed with the program.
constexpr Substitute kSubstitutes[] = {
    {u"Arial", u"Liberation Sans"},
    {u"Helvetica", u"Liberation Sans"},
    {u"MS Sans Serif", u"Liberation Sans"},
    {u"Microsoft Sans Serif", u"Liberation Sans"},
    {u"Times New Roman", u"Liberation Serif"},
    {u"Courier New", u"Liberation Mono"},
    {u"Calibri", u"Carlito"},
    {u"SimSun", u"WenQuanYi Micro Hei"},
    {u"NSimSun", u"WenQuanYi Micro Hei"},
    {u"\u5b8b\u4f53", u"WenQuanYi Micro Hei"},          // SimSun's own name
    {u"Microsoft YaHei", u"WenQuanYi Micro Hei"},
    {u"\u5fae\u8f6f\u96c5\u9ed1", u"WenQuanYi Micro Hei"},  // Microsoft YaHei's own name
    {u"SimHei", u"WenQuanYi Micro Hei"},
    {u"Gulim", u"WenQuanYi Micro Hei"},
    {u"\uad74\ub9bc", u"WenQuanYi Micro Hei"},          // Gulim's own name
    {u"Dotum", u"WenQuanYi Micro Hei"},
    {u"Malgun Gothic", u"WenQuanYi Micro Hei"},
};

// Whether the machine has a face; asked of the font database once per face and process, as the question
// goes through the font configuration's substitution rules each time.
bool FaceInstalled(const QString& face)
{
    static std::mutex lock;
    static QHash<QString, bool> known;
    const std::lock_guard guard(lock);
    const auto found = known.constFind(face);
    if (found != known.constEnd())
        return *found;
    const bool installed = QFontDatabase::hasFamily(face);
    known.insert(face, installed);
    return installed;
}

} // namespace

QString InstalledFaceFor(const QString& face)
{
    if (face.isEmpty())
        return {};
    if (FaceInstalled(face))
        return face;
    for (const Substitute& substitute : kSubstitutes) {
        const QString standIn = QString::fromUtf16(substitute.standIn);
        if (face.compare(QString::fromUtf16(substitute.face), Qt::CaseInsensitive) == 0 && FaceInstalled(standIn))
            return standIn;
    }
    return {};
}

void InstallFaceSubstitutes()
{
    for (const Substitute& substitute : kSubstitutes) {
        const QString face = QString::fromUtf16(substitute.face);
        const QString standIn = QString::fromUtf16(substitute.standIn);
        if (!QFont::substitutes(face).contains(standIn))
            QFont::insertSubstitution(face, standIn);
    }
}

} // namespace platform
