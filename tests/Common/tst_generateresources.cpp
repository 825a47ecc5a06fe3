// Palettes, the style-sheet loader and named states.
#include "KitTestSupport.h"

#include "Common/GenerateResources.h"
#include "QGlobalFunc.h"

#include <QFile>
#include <QFrame>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {

struct GetterRow {
    const char* name;
    std::function<QString()> get;
    const char* light;
    const char* dark;
};

const QVector<GetterRow>& getterRows()
{
    using G = GenerateResources;
    static const QVector<GetterRow> rows = {
        {"GetDlgBkColor", &G::GetDlgBkColor, "#FFFFFF", "#2A2E36"},
        {"GetDlgBkColorWithApha", &G::GetDlgBkColorWithApha, "#FFFFFF", "#ED2A2E36"},
        {"GetWidgetBkColor", &G::GetWidgetBkColor, "#F7F7F7", "#2A2E36"},
        {"GetPopDlgBkColor", &G::GetPopDlgBkColor, "#FFFFFF", "#383C44"},
        {"GetTabBkColor", &G::GetTabBkColor, "#EBEBEC", "#2A2E36"},
        {"GetFontColor", [] { return G::GetFontColor(); }, "#262626", "#E6E9ED"},
        {"GetFontColor(true)", [] { return G::GetFontColor(true); }, "#262626", "#262626"},
        {"GetFontColorExit", &G::GetFontColorExit, "#EE4D4B", "#EE4D4B"},
        {"GetFontColorLight", &G::GetFontColorLight, "#595959", "#E0E0E0"},
        {"GetBtnOkColor", &G::GetBtnOkColor, "#00AAA6", "#5998FF"},
        {"GetBtnOkColorNormal", &G::GetBtnOkColorNormal, "#00AAA6", "#5998FF"},
        {"GetBtnOkDisableColor", &G::GetBtnOkDisableColor, "#6600AAA6", "#665998FF"},
        {"GetBtnOkColorHover", &G::GetBtnOkColorHover, "#14B0AC", "#69A2FF"},
        {"GetBtnOkColorPressed", &G::GetBtnOkColorPressed, "#009895", "#4F88E5"},
        {"GetBtnCancelColor", &G::GetBtnCancelColor, "#E0E0E0", "#565E6C"},
        {"GetBtnCancelColorBorder", [] { return G::GetBtnCancelColorBorder(false); }, "#E0E0E0", "#565E6C"},
        {"GetBtnCancelColorBorder(true)", [] { return G::GetBtnCancelColorBorder(true); }, "#E0E0E0", "#E0E0E0"},
        {"GetBtnCancelColorNormal", [] { return G::GetBtnCancelColorNormal(false); }, "transparent", "#565E6C"},
        {"GetBtnCancelColorNormal(true)", [] { return G::GetBtnCancelColorNormal(true); }, "transparent",
         "transparent"},
        {"GetBtnCancelColorHover", &G::GetBtnCancelColorHover, "#F7F7F7", "#565E6C"},
        {"GetBtnCancelColorPressed", &G::GetBtnCancelColorPressed, "#F0F0F0", "#565E6C"},
        {"GetBtnCancelDisableColor", &G::GetBtnCancelDisableColor, "#66E0E0E0", "#66565E6C"},
        {"GetFontColorTip", &G::GetFontColorTip, "#BFBFBF", "#4B4F58"},
    };
    return rows;
}

// Token, light value, dark value, for every placeholder the loader knows.
struct TokenRow {
    const char* token;
    const char* light;
    const char* dark;
};

const TokenRow kTokenRows[] = {
    {"#dlgbkcolor", "#FFFFFF", "#2A2E36"},
    {"#dlgbk2color", "#FFFFFF", "#ED2A2E36"},
    {"#widgetbkcolor", "#F7F7F7", "#2A2E36"},
    {"#popdlgbkcolor", "#FFFFFF", "#383C44"},
    {"#tabbkcolor", "#EBEBEC", "#2A2E36"},
    {"#fontcolor", "#262626", "#E6E9ED"},
    {"#ExitFontcolor", "#EE4D4B", "#EE4D4B"},
    {"#lightfontcolor", "#595959", "#E0E0E0"},
    {"#btnokcolor", "#00AAA6", "#5998FF"},
    {"#disablebtnokcolor", "#6600AAA6", "#665998FF"},
    {"#hoverbtnokcolor", "#14B0AC", "#69A2FF"},
    {"#pressedbtnokcolor", "#009895", "#4F88E5"},
    {"#btncancelcolor", "#E0E0E0", "#565E6C"},
    {"#btncancelbordercolor", "#E0E0E0", "#565E6C"},
    {"#btncancelnormalcolor", "transparent", "#565E6C"},
    {"#btncancelhovercolor", "#F7F7F7", "#565E6C"},
    {"#btncancelpressedcolor", "#F0F0F0", "#565E6C"},
    {"#disalbebtncancelcolor", "#66E0E0E0", "#66565E6C"},
    {"#msgbkcolor", "#FFFFFF", "#4B4F58"},
    {"#cbobkcolor", "#E0E0E0", "#4B4F58"},
    {"#tipfontcolor", "#BFBFBF", "#4B4F58"},
    {"#SPAFB1B3", "#595959", "#AFB1B3"},
};

} // namespace

class TstGenerateResources : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    bool m_bSkinBefore = false;
    int m_iFile = 0;

    // Writes the text to a fresh file and returns its path.
    QString writeQss(const QString& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("s%1.qss").arg(++m_iFile));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(text.toUtf8());
        return path;
    }

    QString load(const QString& text, bool bLight)
    {
        QGlobalFunc::m_bIsNewSkin = bLight;
        return GenerateResources::LoadQss(writeQss(text));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_bSkinBefore = QGlobalFunc::m_bIsNewSkin;
    }
    void cleanup() { QGlobalFunc::m_bIsNewSkin = m_bSkinBefore; }

    void gettersFollowTheSkin_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("expected");
        for (int i = 0; i < getterRows().size(); ++i) {
            const GetterRow& r = getterRows().at(i);
            QTest::addRow("%s light", r.name) << i << true << QString::fromLatin1(r.light);
            QTest::addRow("%s dark", r.name) << i << false << QString::fromLatin1(r.dark);
        }
    }
    void gettersFollowTheSkin()
    {
        QFETCH(int, row);
        QFETCH(bool, light);
        QFETCH(QString, expected);
        QGlobalFunc::m_bIsNewSkin = light;
        const QString value = getterRows().at(row).get();
        QCOMPARE(value, expected);
        if (value != QLatin1String("transparent"))
            QVERIFY(QColor(value).isValid());
    }

    void placeholderFilledFromPalette_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("expected");
        for (const TokenRow& r : kTokenRows) {
            QTest::addRow("%s light", r.token) << QString::fromLatin1(r.token) << true << QString::fromLatin1(r.light);
            QTest::addRow("%s dark", r.token) << QString::fromLatin1(r.token) << false << QString::fromLatin1(r.dark);
        }
    }
    void placeholderFilledFromPalette()
    {
        QFETCH(QString, token);
        QFETCH(bool, light);
        QFETCH(QString, expected);
        const QString sheet = QStringLiteral("QLabel#lbl {\n    color: %1;\n}\n");
        QCOMPARE(load(sheet.arg(token), light), sheet.arg(expected));
        // Written in capitals the token is replaced too.
        QCOMPARE(load(sheet.arg(token.toUpper()), light), sheet.arg(expected));
    }

    void imageTokensFollowTheSkin_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QString>("expected");
        QTest::newRow("light") << true
                               << QStringLiteral("QComboBox::down-arrow { image: url(:/Image/skin2/xialasanjiao_2x.png); }\n"
                                                 "QListView::item:selected { image: url(:/Image/skin2/combox_select_blue3X.png); }\n");
        QTest::newRow("dark") << false
                              << QStringLiteral("QComboBox::down-arrow { image: url(:/Image/xialajiantou_try.png); }\n"
                                                "QListView::item:selected { image: url(:/Image/selected.png); }\n");
    }
    void imageTokensFollowTheSkin()
    {
        QFETCH(bool, light);
        QFETCH(QString, expected);
        const QString sheet = QStringLiteral("QComboBox::down-arrow { image: url(#ImgPath/#xiala.png); }\n"
                                             "QListView::item:selected { image: url(#imgpath/#cboselected.png); }\n");
        QCOMPARE(load(sheet, light), expected);
    }

    void sameSheetDiffersOnlyAtTokens()
    {
        const QString sheet = QStringLiteral("QDialog { background-color: #dlgbkcolor; border: 1px solid #123456; }\n"
                                             "QPushButton#btnOk { color: #ExitFontcolor; background: #btnokcolor; }\n");
        QCOMPARE(load(sheet, true), QStringLiteral("QDialog { background-color: #FFFFFF; border: 1px solid #123456; }\n"
                                                   "QPushButton#btnOk { color: #EE4D4B; background: #00AAA6; }\n"));
        QCOMPARE(load(sheet, false), QStringLiteral("QDialog { background-color: #2A2E36; border: 1px solid #123456; }\n"
                                                    "QPushButton#btnOk { color: #EE4D4B; background: #5998FF; }\n"));
    }

    void fontNamesRewritten()
    {
        const QString sheet = QStringLiteral("QLabel { font-family: \"微软雅黑\"; }\nQLineEdit { font-family: \"microsoft yahei\"; }\n");
        QCOMPARE(load(sheet, false), QStringLiteral("QLabel { font-family: \"PingFangSC-Regular\"; }\n"
                                                    "QLineEdit { font-family: \"PingFangSC-Regular\"; }\n"));
    }

    void tokenInsideObjectNameIsRewritten()
    {
        // Plain substring replacement: object names must not contain a token.
        QCOMPARE(load(QStringLiteral("QLabel#fontcolorLabel { color: #fontcolor; }"), false),
                 QStringLiteral("QLabel#E6E9EDLabel { color: #E6E9ED; }"));
    }

    void unknownPlaceholderGivesEmptySheet_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::newRow("unknown token") << QStringLiteral("QLabel { color: #nosuchcolor; }");
        QTest::newRow("after a known one") << QStringLiteral("QLabel { color: #fontcolor; background: #bkcolour; }");
        QTest::newRow("bad hex length") << QStringLiteral("QLabel { color: #12345; }");
        QTest::newRow("inline declarations") << QStringLiteral("color: #fontcolr;");
    }
    void unknownPlaceholderGivesEmptySheet()
    {
        QFETCH(QString, sheet);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[APP\\]LoadQss unknown placeholder")));
        QVERIFY(load(sheet, false).isEmpty());
    }

    void selectorsAndCommentsAreNoPlaceholders()
    {
        const QString sheet = QStringLiteral("/* #dialog, #card */\nQFrame#frame[css=meetingroom] { color: #FFF; "
                                             "background: #80FFFFFF; }\ncolor: #ABCDEF;");
        QCOMPARE(load(sheet, true), sheet);
    }

    void missingPathGivesEmptySheetAndClearsWidget()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("QWidget { color: red; }"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[APP\\]LoadQss no such style sheet")));
        GenerateResources(&widget, QStringLiteral(":/qss/no/such.qss"));
        QVERIFY(widget.styleSheet().isEmpty());

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[APP\\]LoadQss no such style sheet")));
        QVERIFY(GenerateResources::LoadQss(QString()).isEmpty());
    }

    void widgetVariants()
    {
        QGlobalFunc::m_bIsNewSkin = false;
        const QString path = writeQss(QStringLiteral("QWidget { color: #fontcolor; }"));
        GenerateResources(nullptr, path);   // nothing happens

        GenerateResources loader;
        QCOMPARE(loader.LoadQss(nullptr, path), -1);
        QWidget widget;
        QCOMPARE(loader.LoadQss(&widget, path), 0);
        QCOMPARE(widget.styleSheet(), QStringLiteral("QWidget { color: #E6E9ED; }"));

        QWidget other;
        GenerateResources(&other, path);
        QCOMPARE(other.styleSheet(), widget.styleSheet());
    }

    void toastSheetLoadsInBothPalettes_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("light") << true;
        QTest::newRow("dark") << false;
    }
    void toastSheetLoadsInBothPalettes()
    {
        QFETCH(bool, light);
        QGlobalFunc::m_bIsNewSkin = light;
        const QString sheet = GenerateResources::LoadQss(QStringLiteral(":/qss/Common/toast.qss"));
        QVERIFY(sheet.contains(QLatin1String("QFrame#frame[css=meetingroom]")));
        QVERIFY(sheet.contains(QLatin1String("PingFangSC-Regular")));
    }

    void imageResourcesExist_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("size");
        for (const char* colour : {"Red", "Yellow", "Green"}) {
            QTest::addRow("%s", colour) << QStringLiteral(":/Image/Mac_%1Point.png").arg(QLatin1String(colour)) << 24;
            QTest::addRow("%s tag", colour)
                << QStringLiteral(":/Image/Mac_%1Point_Tag.png").arg(QLatin1String(colour)) << 24;
        }
        QTest::newRow("tip icon") << QStringLiteral(":/Image/video/tishi_2x.png") << 32;
    }
    void imageResourcesExist()
    {
        QFETCH(QString, path);
        QFETCH(int, size);
        initCommonResources();
        initCommonResources();   // a second call changes nothing
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(size, size));
        QVERIFY(image.hasAlphaChannel());
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);                      // round, transparent corners
        QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    }

    void namedStates()
    {
        QFrame frame;
        frame.setObjectName(QStringLiteral("frame"));
        frame.resize(20, 20);
        frame.setStyleSheet(QStringLiteral("QFrame#frame { background-color: #FF0000; }\n"
                                           "QFrame#frame[css=blue] { background-color: #0000FF; }"));
        QCOMPARE(frame.grab().toImage().pixelColor(10, 10), QColor(Qt::red));

        GenerateResources::SetNamedQss(&frame, QStringLiteral("blue"));
        QCOMPARE(frame.property("css").toString(), QStringLiteral("blue"));
        QCOMPARE(frame.grab().toImage().pixelColor(10, 10), QColor(Qt::blue));

        GenerateResources::ClearNamedQss(&frame);
        QVERIFY(frame.property("css").isValid());
        QCOMPARE(frame.property("css").toString(), QString());
        QCOMPARE(frame.grab().toImage().pixelColor(10, 10), QColor(Qt::red));

        GenerateResources::SetNamedQss(nullptr, QStringLiteral("blue"));   // no crash
        GenerateResources::ClearNamedQss(nullptr);
    }

    void fontsAndMetrics()
    {
        const QFont f12 = GenerateResources::GeFont(12);
        QCOMPARE(f12, GenerateResources::GeFont(13));
        QCOMPARE(f12, GenerateResources::GeFont(14));
        QCOMPARE(f12.family(), QStringLiteral("PingFangSC-Regular"));
        // Pixels, as the style sheets give the labels beside the painted texts.
        QCOMPARE(f12.pixelSize(), 14);
        QCOMPARE(GenerateResources::GetFontFamily(), QStringLiteral("PingFangSC-Regular"));
        QCOMPARE(GenerateResources::GetTitleMargin(), 16);
    }

    void fontSubstitutions()
    {
        installFontSubstitutions();
        installFontSubstitutions();
        for (const QString& family :
             {QStringLiteral("PingFangSC-Regular"), QStringLiteral("微软雅黑"), QStringLiteral("Microsoft YaHei")}) {
            const QStringList substitutes = QFont::substitutes(family);
            QCOMPARE(substitutes.filter(QStringLiteral("Noto Sans CJK SC"), Qt::CaseInsensitive).size(), 1);
            // Text set in these families is drawn with a CJK font.
            const QFontInfo info(QFont(family, 14));
            QVERIFY2(info.family().startsWith(QLatin1String("Noto Sans CJK"), Qt::CaseInsensitive),
                     qPrintable(info.family()));
        }
    }
};

ZEL_KIT_TEST_MAIN(TstGenerateResources)
#include "tst_generateresources.moc"
