// The strip of window dots of frameless windows.
#include "KitTestSupport.h"

#include "Component/WidgetMacTitle.h"

#include <QPushButton>
#include <QSignalSpy>

// Drives a strip of three round window buttons and checks its layout, painted pixels and click
// signals. The rows of dots_data give each button's object name, x position, type number and fill
// colour, and feed both the painting test and the click test. The other tests switch buttons off
// and on again while a spy counts myClickMacButton. Each test builds its own strip, so no state
// passes from one to the next.
class TstWidgetMacTitle : public QObject {
    Q_OBJECT

    static QPushButton* dot(WidgetMacTitle& strip, const QString& name)
    {
        return strip.findChild<QPushButton*>(name);
    }

    // Adds up the differences of the three channels and ignores alpha: 0 means equal, 765 is black
    // against white. The close colour (238, 77, 75) is 17 + 178 + 180 = 375 away from white.
    static int colourDistance(const QColor& a, const QColor& b)
    {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    }

private slots:
    void startsHiddenWithItsShape()
    {
        QWidget owner;
        WidgetMacTitle strip(&owner);
        // Showing a parent also shows its children, except those hidden explicitly. The strip must
        // exist before this call, or its hidden state would prove nothing.
        owner.show();
        QVERIFY(!strip.isVisible());
        QVERIFY(strip.isHidden());
        QCOMPARE(strip.size(), QSize(66, 28));
        QCOMPARE(strip.objectName(), QStringLiteral("WidgetMacTitle"));
        QCOMPARE(strip.windowTitle(), QStringLiteral("Form"));
        QCOMPARE(strip.findChildren<QPushButton*>().size(), 3);
    }

    void dots_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("type");
        QTest::addColumn<QColor>("fill");
        QTest::newRow("close") << QStringLiteral("pushButton_close") << 8 << 0 << QColor(0xEE, 0x4D, 0x4B);
        QTest::newRow("min") << QStringLiteral("pushButton_min") << 28 << 1 << QColor(0xF5, 0xB8, 0x3D);
        QTest::newRow("max") << QStringLiteral("pushButton_max") << 48 << 2 << QColor(0x3D, 0xC1, 0x63);
    }
    void dots()
    {
        QFETCH(QString, name);
        QFETCH(int, x);
        QFETCH(QColor, fill);
        WidgetMacTitle strip;
        QPushButton* pBtn = dot(strip, name);
        QVERIFY(pBtn);
        QCOMPARE(pBtn->geometry(), QRect(x, 8, 12, 12));
        QVERIFY(pBtn->text().isEmpty());

        strip.show();
        QVERIFY(QTest::qWaitForWindowExposed(&strip, TestWaits::kHangMs));
        // The plain dot shows its picture; hovering swaps in the "_Tag" one
        // with the dot's symbol across its middle.
        const QImage plain = pBtn->grab().toImage();
        // The centre may be up to 39 away from the fill, while the hover check below needs more
        // than 60, so no single picture can pass both.
        QVERIFY2(colourDistance(plain.pixelColor(6, 6), fill) < 40, qPrintable(plain.pixelColor(6, 6).name()));
        QCOMPARE(plain.pixelColor(0, 0).alpha(), 0);
        QTest::mouseMove(pBtn, QPoint(6, 6));
        QTRY_VERIFY(colourDistance(pBtn->grab().toImage().pixelColor(6, 6), fill) > 60);
        // This point is inside the strip but right of and below the last dot, which ends at x 59
        // and y 19, so the button gets its leave event.
        QTest::mouseMove(&strip, QPoint(64, 26));
        QTRY_COMPARE(pBtn->grab().toImage(), plain);
    }

    void clickReportsTypeAndButton_data() { dots_data(); }
    void clickReportsTypeAndButton()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QWidget owner;
        auto* pStrip = new WidgetMacTitle(&owner);
        // Undoes the strip's own hiding, so that it appears together with its owner.
        pStrip->show();
        owner.show();
        QSignalSpy spy(pStrip, &WidgetMacTitle::myClickMacButton);
        QPushButton* pBtn = dot(*pStrip, name);
        QTest::mouseClick(pBtn, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), type);
        QCOMPARE(spy.at(0).at(1).value<QPushButton*>(), pBtn);
    }

    void disabledCloseStaysVisibleAndSilent()
    {
        WidgetMacTitle strip;
        strip.show();
        QSignalSpy spy(&strip, &WidgetMacTitle::myClickMacButton);
        strip.enableClose(false);
        QPushButton* pClose = dot(strip, QStringLiteral("pushButton_close"));
        QVERIFY(pClose->isVisible());
        QVERIFY(!pClose->isEnabled());
        QTest::mouseClick(pClose, Qt::LeftButton);
        QCOMPARE(spy.size(), 0);

        // The second half shows that the zero above came from the disabled button and not from a
        // spy that hears nothing.
        strip.enableClose(true);
        QTest::mouseClick(pClose, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
    }

    void disabledMinAndMaxDisappear_data()
    {
        QTest::addColumn<bool>("min");
        QTest::newRow("min") << true;
        QTest::newRow("max") << false;
    }
    void disabledMinAndMaxDisappear()
    {
        QFETCH(bool, min);
        WidgetMacTitle strip;
        strip.show();
        QSignalSpy spy(&strip, &WidgetMacTitle::myClickMacButton);
        QPushButton* pBtn = dot(strip, min ? QStringLiteral("pushButton_min") : QStringLiteral("pushButton_max"));
        min ? strip.enableMin(false) : strip.enableMax(false);
        QVERIFY(!pBtn->isVisible());
        QVERIFY(!pBtn->isEnabled());
        QTest::mouseClick(pBtn, Qt::LeftButton);
        QCOMPARE(spy.size(), 0);
        // Nothing is re-laid out.
        QCOMPARE(dot(strip, QStringLiteral("pushButton_max"))->x(), 48);
        QCOMPARE(dot(strip, QStringLiteral("pushButton_min"))->x(), 28);

        min ? strip.enableMin(true) : strip.enableMax(true);
        QVERIFY(pBtn->isVisible());
        QTest::mouseClick(pBtn, Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        // Entry 0 is the click after re-enabling, because the click on the disabled button
        // recorded nothing.
        QCOMPARE(spy.at(0).at(0).toInt(), min ? 1 : 2);
    }
};

ZEL_KIT_TEST_MAIN(TstWidgetMacTitle)
#include "tst_widgetmactitle.moc"
