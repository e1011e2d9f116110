/*
 * Loads Qt's translation file for a locale; the Polish set-up changes the default locale first,
 * because the load then takes its locale from that default.
 */
#include "translations.h"

#include "applog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kolva {

bool installQtTranslation(const QLocale &locale)
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        if (locale.language() != QLocale::English && locale.language() != QLocale::C)
            qCInfo(lcApp) << "no Qt translation for" << locale.name();
        return false;
    }
    // The application object is the translator's parent, so release() leaves the deleting to it;
    // after a failed load the unique_ptr deletes the translator instead.
    return QCoreApplication::installTranslator(translator.release());
}

bool usePolishLocale()
{
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    return installQtTranslation(QLocale());
}

} // namespace kolva
