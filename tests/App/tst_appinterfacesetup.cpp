// What start-up gives every window: Qt's own dialogs in Chinese (when the
// translations are installed), the program's icon and the interface font.
#include "TestSupport.h"

#include "MessageCapture.h"

#include "AppInterfaceSetup.h"
#include "Common/QtTranslations.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTemporaryDir>

namespace {
bool hasChinese(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}
} // namespace

class TstAppInterfaceSetup : public QObject {
    Q_OBJECT

private slots:
    // Before start-up's own set-up: a missing file is told once, and nothing
    // changes.
    void missingTranslationIsLoggedOnce()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("qtbase_zh_CN.qm"));
        MessageCapture log;
        QVERIFY(!QtTranslations::install(missing));
        QVERIFY(!QtTranslations::install(missing));
        int told = 0;
        for (const QString& line : log.lines())
            told += line.contains(missing) ? 1 : 0;
        QCOMPARE(told, 1);
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Look in:"));
    }

    void qtDialogsSpeakChinese()
    {
        setUpInterface();
        if (!QFile::exists(QtTranslations::filePath()))
            QSKIP(qPrintable(QStringLiteral("%1 is not installed (package qttranslations5-l10n)")
                                 .arg(QtTranslations::filePath())));
        const QString lookIn = QCoreApplication::translate("QFileDialog", "Look in:");
        QVERIFY2(hasChinese(lookIn), qPrintable(lookIn));

        // What the export's save dialog shows.
        QFileDialog dialog(nullptr, QStringLiteral("导出"));
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.show();
        QStringList labels;
        for (QLabel* label : dialog.findChildren<QLabel*>())
            labels << label->text();
        QVERIFY2(labels.contains(lookIn), qPrintable(labels.join(QLatin1Char('|'))));
        QStringList buttons;
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (!button->text().isEmpty())
                buttons << button->text();
        QVERIFY2(!buttons.contains(QStringLiteral("&Save")) && !buttons.contains(QStringLiteral("Save")),
                 qPrintable(buttons.join(QLatin1Char('|'))));
    }

    // Windows without an icon of their own carry the program's.
    void windowsCarryTheProgramIcon()
    {
        setUpInterface();
        QVERIFY(!QApplication::windowIcon().pixmap(32, 32).isNull());
        QWidget window;
        QVERIFY(!window.windowIcon().pixmap(32, 32).isNull());
        QCOMPARE(window.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
    }

    // The interface font at its own size, mapped to the CJK font here.
    void interfaceFontIsTheCjkFont()
    {
        setUpInterface();
        QCOMPARE(QApplication::font().pixelSize(), 13);
        QVERIFY2(QFontInfo(QApplication::font()).family().contains(QLatin1String("CJK")),
                 qPrintable(QFontInfo(QApplication::font()).family()));
    }
};

ZEL_TEST_MAIN(TstAppInterfaceSetup)
#include "tst_appinterfacesetup.moc"
