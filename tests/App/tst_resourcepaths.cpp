// Every resource the sources name is in the built resources: style sheets
// and images named as ":/..." texts, in url(...) of style sheets, through
// the image-path placeholder of the style sheets, and paths completed at
// run time ("%1" in a pattern, or a folder to which a name is added); the
// images named by their place in the palette's skin folder (the list of
// SkinImages) in the folders of both skins.
#include "TestSupport.h"

#include "Common/GenerateResources.h"
#include "Common/SkinImages.h"
#include "Component/ComponentResources.h"
#include "Component/DateTimeResources.h"
#include "Component/KitResources.h"
#include "Dialog/ConfirmResources.h"
#include "Login/LoginHostResources.h"
#include "Login/LoginResources.h"
#include "MainUI/MainUiResources.h"
#include "MeetingRoom/Attendees/CheckInResources.h"
#include "MeetingRoom/Breakout/BreakoutResources.h"
#include "MeetingRoom/Settings/MeetingSettingsResources.h"
#include "MeetingRoom/Settings/QualityResources.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Subtitles/SubtitleResources.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>

namespace {
// Where each resource path is named: path -> first file naming it.
QMap<QString, QString> namedPaths()
{
    static const QRegularExpression kQuoted(QStringLiteral("\"(:/[^\"\\\\]*)"));
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*\"?(:/[^\")\\\\]*)"));
    static const QRegularExpression kFormIcon(QStringLiteral(">(:/[^<]*)<"));
    static const QRegularExpression kSkinPath(QStringLiteral("#ImgPath/([^\")]*)"));
    QMap<QString, QString> out;
    const QDir root(QStringLiteral(ZEL_SOURCE_DIR));
    QDirIterator it(root.path(), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qss"),
                                  QStringLiteral("*.ui")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        const QString where = root.relativeFilePath(file.fileName());
        for (const QRegularExpression* re : {&kQuoted, &kUrl, &kFormIcon}) {
            for (auto m = re->globalMatch(text); m.hasNext();)
                out.insert(m.next().captured(1).trimmed(), where);
        }
        // The dark palette's image folder; the placeholder names the folder
        // alone where a name is added to it at run time.
        if (where.endsWith(QLatin1String(".qss"))) {
            for (auto m = kSkinPath.globalMatch(text); m.hasNext();)
                out.insert(QStringLiteral(":/Image/") + m.next().captured(1).trimmed(), where);
        }
    }
    return out;
}

bool present(const QString& path)
{
    if (path.endsWith(QLatin1Char('/')))
        return QDir(path).exists();
    const QFileInfo info(path);
    if (!info.fileName().contains(QRegularExpression(QStringLiteral("%\\d"))))
        return QFile::exists(path);
    // A pattern: at least one resource of that folder fits it.
    QStringList parts;
    for (const QString& part : info.fileName().split(QRegularExpression(QStringLiteral("%\\d"))))
        parts << QRegularExpression::escape(part);
    const QString pattern = parts.join(QStringLiteral("[^/]+"));
    const QRegularExpression fits(QRegularExpression::anchoredPattern(pattern));
    for (const QString& name : QDir(info.path()).entryList(QDir::Files))
        if (fits.match(name).hasMatch())
            return true;
    return false;
}
} // namespace

class TstResourcePaths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initCommonResources();
        initComponentResources();
        initDateTimeResources();
        initKitResources();
        initConfirmResources();
        initLoginHostResources();
        initLoginPageResources();
        MainUiResources::init();
        MeetingRoomResources::init();
        CheckInResources::init();
        BreakoutResources::init();
        MeetingSettingsResources::init();
        QualityResources::init();
        SubtitleResources::init();
    }

    void everyNamedResourceIsBuiltIn()
    {
        const QMap<QString, QString> named = namedPaths();
        // The scan itself found the sources.
        QVERIFY(named.contains(QStringLiteral(":/qss/mainuimeetingjoinwgt.qss")));
        QStringList missing;
        for (auto it = named.cbegin(); it != named.cend(); ++it)
            if (!present(it.key()))
                missing << QStringLiteral("%1 (named in %2)").arg(it.key(), it.value());
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }

    // What the sources join with the skin's folder at run time is there in
    // the folder of either skin.
    void everySkinImageIsBuiltInForBothSkins()
    {
        QVERIFY(std::size(SkinImages::kAll) > 50);
        QStringList missing;
        for (const char* name : SkinImages::kAll)
            for (const char* skin : {":/Image/", ":/Image/skin2/"})
                if (!QFile::exists(QLatin1String(skin) + QLatin1String(name)))
                    missing << QLatin1String(skin) + QLatin1String(name);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral("\n"))));
    }
};

ZEL_TEST_MAIN(TstResourcePaths)
#include "tst_resourcepaths.moc"
