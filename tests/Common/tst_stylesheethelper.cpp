// The style-sheet declaration editor: which declaration a name finds, how it
// is rewritten or appended, and the corner radii it sets on a widget.
#include "KitTestSupport.h"

#include "Common/StyleSheetHelper.h"

#include <QWidget>

// A helper holds a style sheet as plain text and edits it by searching for a name, a colon and
// everything up to the next semicolon. The first tables check the text after one addProp or
// deleteProp. The later slots bring in a widget: the constructor only copies its sheet, while
// setBorderRadius also writes the result back.
class TstStyleSheetHelper : public QObject {
    Q_OBJECT

private slots:
    void addProp_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        // The first "border" is followed by "-", not a colon, so the search goes on to the real
        // declaration. The blank before its semicolon goes with the old value.
        QTest::newRow("name must be followed by a colon")
            << "border-bottom-right-radius : asdfsa2 2px ;border: 1px solid #ffffff ;" << "border"
            << "2px solid #000000" << "border-bottom-right-radius : asdfsa2 2px ;border: 2px solid #000000;";
        QTest::newRow("blanks before the colon") << "color  : red;" << "color" << "blue" << "color: blue;";
        QTest::newRow("up to the first semicolon") << "color:red;background:#fff;" << "color" << "blue"
                                                   << "color: blue;background:#fff;";
        // Nothing requires the name to start a word: "radius" matches the tail of the longer name,
        // and the part before it stays.
        QTest::newRow("name found as a substring") << "border-top-left-radius: 4px;" << "radius" << "8px"
                                                   << "border-top-left-radius: 8px;";
        // The text found, "color:red;", is replaced wherever it occurs, whatever rule it stands
        // in.
        QTest::newRow("every copy of the found text") << "#a{color:red;}#b{color:red;}" << "color" << "blue"
                                                      << "#a{color: blue;}#b{color: blue;}";
        // The first match is "color:red;", and "color:green;" is a different text, so the second
        // rule keeps its colour.
        QTest::newRow("only the found text") << "#a{color:red;}#b{color:green;}" << "color" << "blue"
                                             << "#a{color: blue;}#b{color:green;}";
        // An appended declaration starts on a new line and has no blank after the colon, while a
        // rewritten one gets a blank. The rows below rely on this difference.
        QTest::newRow("absent: appended without a blank") << "#a{}" << "background" << "#f5f5f5"
                                                          << "#a{}\nbackground:#f5f5f5;";
        QTest::newRow("empty sheet") << "" << "color" << "red" << "\ncolor:red;";
        // Without a semicolon there is no match, so the old declaration stays and the new one is
        // added after it.
        QTest::newRow("no closing semicolon: a second declaration") << "color: red" << "color" << "blue"
                                                                    << "color: red\ncolor:blue;";
        QTest::newRow("the name's case counts") << "Color:red;" << "color" << "blue" << "Color:red;\ncolor:blue;";
        // As a pattern, "c.lor" would match "color"; the name is taken literally, so it is absent
        // and gets appended.
        QTest::newRow("pattern characters are plain text") << "color:red;" << "c.lor" << "blue"
                                                           << "color:red;\nc.lor:blue;";
        // Unescaped, a lone bracket would make an invalid pattern.
        QTest::newRow("unbalanced bracket in the name") << "color:red;" << "(" << "x" << "color:red;\n(:x;";
        QTest::newRow("no name: unchanged") << "color:red;" << "" << "blue" << "color:red;";
    }

    void addProp()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        StyleSheetHelper helper;
        helper.setStyleSheet(sheet);
        helper.addProp(name, value);
        QCOMPARE(helper.styleSheet(), expected);
    }

    void deleteProp_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("removed") << "color:red;background:#fff;" << "background" << "color:red;";
        // As with addProp, each copy of the found text goes, and the empty rules stay.
        QTest::newRow("every copy") << "#a{color:red;}#b{color:red;}" << "color" << "#a{}#b{}";
        QTest::newRow("absent") << "background:#fff;" << "color" << "background:#fff;";
        // The closing semicolon is part of what is searched for, so this declaration isn't found.
        QTest::newRow("no closing semicolon") << "color:red" << "color" << "color:red";
        QTest::newRow("no name") << "color:red;" << "" << "color:red;";
    }

    void deleteProp()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        StyleSheetHelper helper;
        helper.setStyleSheet(sheet);
        helper.deleteProp(name);
        QCOMPARE(helper.styleSheet(), expected);
    }

    void startsFromTheWidgetsSheet()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("background:#ffffff;"));
        StyleSheetHelper helper(&widget);
        QCOMPARE(helper.styleSheet(), QStringLiteral("background:#ffffff;"));
        // Hover look of an address-book row: the widget's own sheet, one property changed.
        helper.addProp(QStringLiteral("background"), QStringLiteral("#f5f5f5"));
        QCOMPARE(helper.styleSheet(), QStringLiteral("background: #f5f5f5;"));
        // The helper edits its own copy; the widget changes only if the caller sets the sheet
        // back.
        QCOMPARE(widget.styleSheet(), QStringLiteral("background:#ffffff;"));
        // A null widget gives an empty sheet, the same as no widget at all.
        QCOMPARE(StyleSheetHelper(nullptr).styleSheet(), QString());
        QCOMPARE(StyleSheetHelper().styleSheet(), QString());
    }

    void setBorderRadius()
    {
        QWidget widget;
        widget.setStyleSheet(QStringLiteral("background:#fff;"));
        StyleSheetHelper helper;
        // Shows that setBorderRadius starts from the widget's sheet: this text is gone from the
        // result.
        helper.setStyleSheet(QStringLiteral("ignored"));
        // The four different values pin the argument order: top left, top right, bottom left,
        // bottom right.
        helper.setBorderRadius(&widget, 1, 2, 3, 4);
        QCOMPARE(widget.styleSheet(),
                 QStringLiteral("background:#fff;\nborder-top-left-radius:1px;\nborder-top-right-radius:2px;"
                                "\nborder-bottom-left-radius:3px;\nborder-bottom-right-radius:4px;"));
        // Again: the declarations are rewritten in place, not added twice.
        helper.setBorderRadius(&widget, 8, 0, -1, 10);
        QCOMPARE(widget.styleSheet(),
                 QStringLiteral("background:#fff;\nborder-top-left-radius: 8px;\nborder-top-right-radius: 0px;"
                                "\nborder-bottom-left-radius: -1px;\nborder-bottom-right-radius: 10px;"));
        QCOMPARE(helper.styleSheet(), widget.styleSheet());

        helper.setBorderRadius(nullptr, 1, 1, 1, 1);   // no widget: nothing, no crash
        // The helper's sheet is also left as it was after the last real widget.
        QCOMPARE(helper.styleSheet(), widget.styleSheet());
    }

    void selfCheck()
    {
        StyleSheetHelper helper;
        // test() leaves its result in the helper's sheet, which is the same text the first addProp
        // row expects.
        helper.test();
        QCOMPARE(helper.styleSheet(),
                 QStringLiteral("border-bottom-right-radius : asdfsa2 2px ;border: 2px solid #000000;"));
    }
};

ZEL_KIT_TEST_MAIN(TstStyleSheetHelper)
#include "tst_stylesheethelper.moc"
