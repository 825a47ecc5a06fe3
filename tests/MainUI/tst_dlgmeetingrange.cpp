// The start options pop-up: the rows it shows per account, the per-account
// switches stored at once, the screenshot ban forcing the watermark, the join
// range following the hub, and the hover bubble of the information icon.
#include "TestSupport.h"

#include "CGlobal.h"
#include "Component/MessageTip.h"
#include "MainUI/DlgMeetingRange.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Every test gets a new user data scope and a finished log-in, because the panel's switches are
// stored under the customer ID of the signed-in user. The tests work the panel's boxes and then
// compare three views: the widgets, the values CGlobal loads back, and the arguments of the last
// recorded call. The join range takes another path, arriving by a hub signal and passed on by the
// panel's own signal.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Asks for the ID at each call, so it is of use only after logIn.
std::string customer()
{
    return CZelAccountHelper::GetInstance()->GetLoginUserCustomerID();
}

// The name is written with its class, as in "CGlobal::SetJoinCloseCamera"; the arguments come in
// call order, here the value and then the customer ID.
QVariantList lastArgs(const char* name)
{
    return ZelSim::lastCall(QString::fromLatin1(name)).args;
}
} // namespace

class TstDlgMeetingRange : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        // The scope comes first, so that it is already in place while the account signs in.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        logIn();
    }
    // Ends the old scope before init makes the next. Assignment alone would construct the new one
    // first and destroy the old one afterwards.
    void cleanup() { m_data.reset(); }

    // An account with a company starts its camera row 80 pixels lower, at 90 instead of 10, as the
    // range label and box are visible only there.
    void rowsFollowTheAccount_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("cameraY");
        QTest::newRow("personal") << 0 << 10;
        QTest::newRow("organisation") << 7 << 90;
    }
    void rowsFollowTheAccount()
    {
        QFETCH(int, company);
        QFETCH(int, cameraY);
        DlgMeetingRange panel;
        // Set before show, so the panel is laid out for this account when the checks below read
        // it.
        panel.m_iCompanyId = company;
        panel.show();
        QCOMPARE(panel.rangeBox()->isVisible(), company != 0);
        QCOMPARE(panel.rangeLabel()->isVisible(), company != 0);
        QCOMPARE(panel.cameraBox()->geometry().topLeft(), QPoint(panel.rangeLabel()->x(), cameraY));
        // Each position is worked out from the row above: 15 pixels between the boxes, none
        // between the last box and the button.
        const int watermarkY = cameraY + panel.cameraBox()->height() + 15;
        QCOMPARE(panel.watermarkBox()->y(), watermarkY);
        const int forbidY = watermarkY + panel.watermarkBox()->height() + 15;
        QCOMPARE(panel.forbidBox()->y(), forbidY);
        QCOMPARE(panel.hideButton()->y(), forbidY + panel.forbidBox()->height());
        // QRect's bottom is top plus height minus 1, hence the 1; the 4 is the margin. A button at
        // y 100 with height 30 has its bottom at 129 and gives a panel height of 134.
        QCOMPARE(panel.height(), panel.hideButton()->geometry().bottom() + 1 + 4);
        QCOMPARE(panel.hideButton()->x(), (panel.width() - panel.hideButton()->width()) / 2);
        QCOMPARE(panel.forbidTip()->pos(),
                 QPoint(panel.forbidBox()->geometry().right() + 1, panel.forbidBox()->y() + 2));
    }

    void switchesAreStoredPerCustomer()
    {
        DlgMeetingRange panel;
        panel.show();
        QVERIFY(!panel.cameraBox()->isChecked());
        panel.cameraBox()->setChecked(true);
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        QCOMPARE(lastArgs("CGlobal::SetJoinCloseCamera"), (QVariantList{true, QString::fromStdString(customer())}));
        QVERIFY(CGlobal::Instance().LoadJoinCloseCamera(customer()));
        // Showing the panel again must not bring back the unchecked start.
        panel.hide();
        panel.show();
        QVERIFY(panel.cameraBox()->isChecked());
    }

    void screenshotBanForcesTheWatermark()
    {
        DlgMeetingRange panel;
        panel.show();
        // Makes sure the watermark is off first, so the check after the ban proves that the ban
        // switched it on.
        QVERIFY(!panel.watermarkBox()->isChecked());
        panel.forbidBox()->setChecked(true);
        QVERIFY(panel.watermarkBox()->isChecked());
        QVERIFY(!panel.watermarkBox()->isEnabled());
        QVERIFY(CGlobal::Instance().LoadShareWatermark(customer()));
        QVERIFY(CGlobal::Instance().LoadForbidScreenShot(customer()));
        // Lifting the ban only unlocks the watermark box; the watermark stays on until the user
        // clears it.
        panel.forbidBox()->setChecked(false);
        QVERIFY(panel.watermarkBox()->isEnabled());
        QVERIFY(panel.watermarkBox()->isChecked());
        QVERIFY(!CGlobal::Instance().LoadForbidScreenShot(customer()));
        QCOMPARE(lastArgs("CGlobal::SetForbidScreenShot"), (QVariantList{false, QString::fromStdString(customer())}));
    }

    void storedBanShowsTheWatermarkLocked()
    {
        // The stored pair contradicts itself, ban on and watermark off. Showing the panel must
        // settle it, in the boxes and in the stored value as well.
        CGlobal::Instance().SetShareWatermark(false, customer());
        CGlobal::Instance().SetForbidScreenShot(true, customer());
        DlgMeetingRange panel;
        panel.show();
        QVERIFY(panel.forbidBox()->isChecked());
        QVERIFY(panel.watermarkBox()->isChecked());
        QVERIFY(!panel.watermarkBox()->isEnabled());
        QVERIFY(CGlobal::Instance().LoadShareWatermark(customer()));
    }

    void rangeFollowsTheHub_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("scope");
        QTest::addColumn<int>("emitted");
        // An accepted scope is passed on once even if it is already shown, and a change of the
        // selection adds one more: 0 to 1 gives two signals, 1 to 1 gives one. Scope 5 is dropped
        // and leaves the selection alone.
        QTest::newRow("other range") << 0 << 1 << 2;
        QTest::newRow("same range") << 1 << 1 << 1;
        QTest::newRow("unknown range") << 1 << 5 << 0;
    }
    void rangeFollowsTheHub()
    {
        QFETCH(int, shown);
        QFETCH(int, scope);
        QFETCH(int, emitted);
        DlgMeetingRange panel;
        panel.SetSelectRange(shown);
        // Attached after the starting range is set, as that call may emit the same signal.
        QSignalSpy spy(&panel, &DlgMeetingRange::sigSaveMeetingRange);
        emit QGlobalDataSignals::Instance().sigSaveMeetingRange(scope);
        QCOMPARE(spy.count(), emitted);
        // Fits this table, where 1 is the only accepted scope; a row with another valid scope
        // needs an expectation of its own.
        QCOMPARE(panel.GetSelectRangeIdx(), scope == 1 ? 1 : shown);
    }

    void settingTheShownRangeEmitsNothing()
    {
        DlgMeetingRange panel;
        QSignalSpy spy(&panel, &DlgMeetingRange::sigSaveMeetingRange);
        // A new panel already stands at range 0, so this call changes nothing.
        panel.SetSelectRange(0);
        QCOMPARE(spy.count(), 0);
        panel.SetSelectRange(1);
        QCOMPARE(spy.count(), 1);
    }

    void bubbleAboveTheIcon()
    {
        DlgMeetingRange panel;
        panel.show();
        QLabel* icon = panel.forbidTip();
        // The event is sent to the icon directly, so the real mouse pointer plays no part;
        // sendEvent returns after delivery and the bubble can be checked at once.
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(icon, &enter);
        MessageTip* tip = panel.tipBubble();
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->tipsContents(), QStringLiteral("开启此功能，将同步开启会议水印"));
        // The bubble is centred on the icon, and its lower edge meets the icon's top.
        QCOMPARE(tip->pos(), QPoint(icon->x() + icon->width() / 2 - tip->width() / 2, icon->y() - tip->height()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(icon, &leave);
        QVERIFY(!tip->isVisible());
    }

    void hideButtonClosesThroughTheHub()
    {
        DlgMeetingRange panel;
        QSignalSpy spy(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigMainUiShowMeetingRange);
        panel.show();
        QTest::mouseClick(panel.hideButton(), Qt::LeftButton);
        // Checked before at(0), which needs a recorded signal; a failing comparison leaves the
        // test here.
        QCOMPARE(spy.count(), 1);
        // The button asks for closing by sending false through the hub; whether the panel itself
        // is hidden is not checked.
        QCOMPARE(spy.at(0).at(0).toBool(), false);
    }
};

ZEL_TEST_MAIN(TstDlgMeetingRange)
#include "tst_dlgmeetingrange.moc"
