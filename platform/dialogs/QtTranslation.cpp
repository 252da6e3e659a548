/*
 * Installs the catalogue of Qt's own texts for a locale name in place of the last one, remembered
 * in one static record of translator, locale name and outcome. UseQtTranslation finds and loads
 * the file; Replace installs the new translator before deleting the old, so the two overlap rather
 * than leaving a gap.
 */
#include "platform/dialogs/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform {
namespace {

// Qt's widgets, print support and standard buttons take their texts from this catalogue.
constexpr QLatin1StringView kCatalogueStem("qtbase_");

struct InstalledTranslation
{
    QPointer<QTranslator> translator;
    QString localeName;
    QtTranslation translation;
};

InstalledTranslation& Installed()
{
    static InstalledTranslation installed;
    return installed;
}

// The catalogue of the name, of its language alone, or of the language in another territory, in this order.
QString CatalogueFor(const QString& localeName)
{
    const QDir folder(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    const QString language = localeName.section(u'_', 0, 0);
    // For "pt_PT" it tries qtbase_pt_PT.qm, then qtbase_pt.qm, then the first qtbase_pt_*.qm in
    // name order, such as qtbase_pt_BR.qm.
    for (const QString& name : {localeName, language}) {
        const QString file = kCatalogueStem + name + QLatin1String(".qm");
        if (folder.exists(file))
            return folder.filePath(file);
    }
    const QStringList kin =
        folder.entryList({kCatalogueStem + language + QLatin1String("_*.qm")}, QDir::Files, QDir::Name);
    return kin.isEmpty() ? QString() : folder.filePath(kin.first());
}

// Installs `translator` (null for none) in place of the one installed before.
void Replace(QTranslator* translator, const QString& localeName, const QtTranslation& translation)
{
    InstalledTranslation& installed = Installed();
    if (translator)
        QCoreApplication::installTranslator(translator);
    // Deleting a QTranslator takes it out of the application's list.
    delete installed.translator.data();
    installed = {translator, localeName, translation};
}

}  // namespace

QtTranslation UseQtTranslation(const QString& localeName)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return {QtTranslationOutcome::NotInstalled, {}};
    const InstalledTranslation& installed = Installed();
    // Only a live translator counts as cached: after an empty name or a failed load none is held,
    // so the same name is looked up again.
    if (installed.translator && localeName == installed.localeName)
        return installed.translation;
    if (localeName.isEmpty()) {
        Replace(nullptr, localeName, {QtTranslationOutcome::English, {}});
        return Installed().translation;
    }
    const QString catalogue = CatalogueFor(localeName);
    // Parented to the application, the translator dies with it; the QPointer then reads null.
    auto* translator = new QTranslator(application);
    if (catalogue.isEmpty() || !translator->load(catalogue)) {
        delete translator;
        Replace(nullptr, QString(), {QtTranslationOutcome::NotInstalled, catalogue});
        return Installed().translation;
    }
    Replace(translator, localeName, {QtTranslationOutcome::Loaded, catalogue});
    return Installed().translation;
}

}  // namespace platform
