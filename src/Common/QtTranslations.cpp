/*
 * Loads Qt's Chinese translation and installs it on the application object, remembering the
 * translator so that repeated calls change nothing. Without an application object install returns
 * false and logs nothing.
 */
#include "Common/QtTranslations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace QtTranslations {

namespace {
constexpr char kBaseName[] = "qtbase_zh_CN";

QPointer<QTranslator>& installed()
{
    // The application object owns the translator; when it deletes it, this pointer turns null and
    // install can load again for a new application object.
    static QPointer<QTranslator> translator;
    return translator;
}
} // namespace

QString filePath()
{
    return QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath)).filePath(QLatin1String(kBaseName) +
                                                                                 QStringLiteral(".qm"));
}

bool install(const QString& file)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (installed())
        return true;
    static bool s_bReported = false;
    auto* translator = new QTranslator(app);
    if (!translator->load(file)) {
        delete translator;
        if (!s_bReported) {
            s_bReported = true;
            qWarning().noquote() << "[APP]Qt's Chinese texts not loaded from" << file
                                 << "(package qttranslations5-l10n): Qt's own dialogs stay English";
        }
        return false;
    }
    app->installTranslator(translator);
    // Set only after a successful load, so a failed call can be retried with another file.
    installed() = translator;
    return true;
}

} // namespace QtTranslations
