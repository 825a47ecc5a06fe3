// The rows of the menu of actions on one attendee paint themselves: the text
// in the palette's colour, an action that puts somebody out in the exit
// colour, and the row lights up under the pointer.
#include "Common/GenerateResources.h"
#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"

#include "TestSupport.h"
#include "ZelMeetingDLL.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Whether some pixel of the image is within a few steps of the colour: the
// cores of the glyphs are drawn in the pen's colour.
bool hasColour(const QImage& img, const QColor& colour)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 8 && qAbs(c.green() - colour.green()) <= 8
                && qAbs(c.blue() - colour.blue()) <= 8)
                return true;
        }
    return false;
}
} // namespace

class TstMoreMenuItem : public QObject {
    Q_OBJECT

private slots:
    void textColourFollowsTheExitStyle_data()
    {
        QTest::addColumn<bool>("exit");
        QTest::newRow("put out") << true;
        QTest::newRow("rename") << false;
    }
    void textColourFollowsTheExitStyle()
    {
        QFETCH(bool, exit);
        MoreMenuItem item;
        item.resize(MoreMenuWidget::kWidth, MoreMenuWidget::kItemHeight);
        item.SetButtonParam(QString(), exit ? QStringLiteral("请出会议") : QStringLiteral("改名"), exit);
        const QImage img = item.grab().toImage();
        QCOMPARE(hasColour(img, QColor(GenerateResources::GetFontColorExit())), exit);
        QCOMPARE(hasColour(img, QColor(GenerateResources::GetFontColor(false))), !exit);
    }

    void rowLightsUnderThePointer()
    {
        QWidget host;
        host.resize(200, 60);
        host.setStyleSheet(QStringLiteral("background: #202020;"));
        auto* item = new MoreMenuItem(&host);
        item->setGeometry(0, 0, MoreMenuWidget::kWidth, MoreMenuWidget::kItemHeight);
        item->SetButtonParam(QString(), QStringLiteral("改名"), false);
        const QRgb atRest = item->grab().toImage().pixel(2, 2);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(item, &enter);
        QVERIFY(item->grab().toImage().pixel(2, 2) != atRest);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(item, &leave);
        QCOMPARE(item->grab().toImage().pixel(2, 2), atRest);
    }

    void attendeeMenuPutsOutInTheExitColour()
    {
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info;
        info.iLocalRole = 1;
        info.iRole = 3;
        info.qstrUserID = QStringLiteral("u20001");
        menu.setCurrentContactAndStatus(info);
        auto* putOut = qobject_cast<MoreMenuItem*>(menu.itemByText(QStringLiteral("请出会议")));
        QVERIFY(putOut);
        QVERIFY(putOut->isExitStyle());
        auto* rename = qobject_cast<MoreMenuItem*>(menu.itemByText(QStringLiteral("改名")));
        QVERIFY(rename);
        QVERIFY(!rename->isExitStyle());
    }

    // The own row's microphone item follows the microphone's state (outside a
    // meeting the library lets the user open it) and hands the wish back on
    // a press, without a request of its own to the library.
    void ownMicrophoneItemHandsTheWishBack_data()
    {
        QTest::addColumn<bool>("open");
        QTest::addColumn<QString>("text");
        QTest::newRow("closed") << false << QStringLiteral("取消静音");
        QTest::newRow("open") << true << QStringLiteral("静音");
    }
    void ownMicrophoneItemHandsTheWishBack()
    {
        QFETCH(bool, open);
        QFETCH(QString, text);
        MoreMenuWidget menu;
        MORE_MENU_CONTACT_INFO info;
        info.bIsSelf = true;
        info.bOpenMic = open;
        menu.setCurrentContactAndStatus(info);
        menu.show();
        // What the row asks of the library, nothing else.
        ZelSim::clearJournal();
        QToolButton* item = menu.itemByText(text);
        QVERIFY2(item, qPrintable(menu.visibleItems().join(QLatin1Char(','))));
        QSignalSpy wish(&menu, &MoreMenuWidget::sigMenuOpenMicClicked);
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(wish.count(), 1);
        QCOMPARE(menu.currentContact().bOpenMic, !open);
        QVERIFY(ZelSim::journal().isEmpty());
    }
};

ZEL_TEST_MAIN(TstMoreMenuItem)
#include "tst_moremenuitem.moc"
