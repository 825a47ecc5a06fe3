// The navigation bar: the pressed look of the two large buttons and their
// ids, the title strip's buttons, and the avatar following the user.
#include "TestSupport.h"

#include "Component/PushButtonProfile.h"
#include "Component/WidgetMacTitle.h"
#include "MainUI/MainUiNavWgt.h"
#include "MainUI/MainUiNavWgtButton.h"
#include "QGlobalDataNames.h"
#include "QGlobalDataSignals.h"
#include "SDKSignal.h"
#include "ZelAccountHelper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QSignalSpy>

namespace {
// Signs in as the first account of the demo scenario with its nickname swapped, so a test can
// change the user by calling it again. A failed QVERIFY returns from this helper alone: the
// calling test is marked as failed but runs on.
void logInAs(const QString& nickname)
{
    // Qt's JSON objects and arrays are values, so first and accounts are copies. The changed
    // account has to go back into the array, and the array into doc, before the scenario is
    // loaded.
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray accounts = doc.value("accounts").toArray();
    QJsonObject first = accounts.at(0).toObject();
    first.insert("nickname", nickname);
    accounts.replace(0, first);
    doc.insert("accounts", accounts);
    QVERIFY(ZelSim::loadScenario(QJsonDocument(doc).toJson()));
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}
} // namespace

// Each test builds its own bar, so no pressed look carries over from one to the next.
class TstMainUiNavWgt : public QObject {
    Q_OBJECT

private slots:
    void largeButtonsMoveThePressedLook()
    {
        TestSupport::ScopedUserData data;
        MainUiNavWgt nav;
        // Fixes the starting look, and comes before the spy so that the spy counts nothing but the
        // clicks.
        nav.setSelectMeeting();
        QSignalSpy ids(&nav, &MainUiNavWgt::sigNavButtonClicked);
        nav.settingButton()->click();
        QVERIFY(nav.settingButton()->IsButtonPress());
        QVERIFY(!nav.meetingButton()->IsButtonPress());
        nav.meetingButton()->click();
        QVERIFY(nav.meetingButton()->IsButtonPress());
        QVERIFY(!nav.settingButton()->IsButtonPress());
        nav.profileButton()->click();
        QCOMPARE(ids.count(), 3);
        QCOMPARE(ids.at(0).first().toInt(), 2);
        QCOMPARE(ids.at(1).first().toInt(), 1);
        QCOMPARE(ids.at(2).first().toInt(), 0);
        QVERIFY(nav.isProfileChecked());

        // Selecting by code moves the look but emits no id: the count stays at the three clicks
        // above.
        nav.setSelectSetting();
        QVERIFY(nav.settingButton()->IsButtonPress());
        QCOMPARE(ids.count(), 3);
        QCOMPARE(nav.settingButton()->objectName(), QStringLiteral("settingButton2"));
        QCOMPARE(nav.meetingButton()->width(), 64);
    }

    void titleStripMinimisesAndCloses()
    {
        TestSupport::ScopedUserData data;
        MainUiNavWgt nav;
        // A child of a window that is not shown is never visible, so without this the check on the
        // hidden button below would prove nothing.
        nav.show();
        QSignalSpy min(&nav, &MainUiNavWgt::mySig_Min);
        QSignalSpy close(&nav, &MainUiNavWgt::mySig_Close);
        // Three ids go in and one signal of each kind comes out, so one of the ids leads to
        // neither.
        emit nav.macTitle()->myClickMacButton(1, nullptr);
        emit nav.macTitle()->myClickMacButton(2, nullptr);
        emit nav.macTitle()->myClickMacButton(0, nullptr);
        QCOMPARE(min.count(), 1);
        QCOMPARE(close.count(), 1);
        auto* max = nav.macTitle()->findChild<QPushButton*>("pushButton_max");
        QVERIFY(max && !max->isVisible());
    }

    void avatarFollowsTheUser()
    {
        TestSupport::ScopedUserData data;
        logInAs(QStringLiteral("张三"));
        MainUiNavWgt nav;
        QCOMPARE(nav.profileButton()->text(), QGlobalDataNames::getShortName(QStringLiteral("张三")));
        QVERIFY(nav.profileButton()->headIdx() >= 0);

        logInAs(QStringLiteral("Li Si"));
        emit QGlobalDataSignals::Instance().sigModifyNameSuccess();
        QCOMPARE(nav.profileButton()->text(), QGlobalDataNames::getShortName(QStringLiteral("Li Si")));

        // This refresh comes late: right after the signal the old name still stands, and
        // QTRY_COMPARE runs the event loop until the new one appears.
        logInAs(QStringLiteral("王五"));
        emit SDKSignal::Get()->sigSignalAccGetUserInfoSuccess();
        QCOMPARE(nav.profileButton()->text(), QGlobalDataNames::getShortName(QStringLiteral("Li Si")));
        QTRY_COMPARE(nav.profileButton()->text(), QGlobalDataNames::getShortName(QStringLiteral("王五")));

        // This nickname counts as nobody, although the helper has just verified the log-in: the
        // text is empty and the head index -1.
        logInAs(QStringLiteral("未登录"));
        nav.updateUserHead();
        QVERIFY(nav.profileButton()->text().isEmpty());
        QCOMPARE(nav.profileButton()->headIdx(), -1);
    }
};

ZEL_TEST_MAIN(TstMainUiNavWgt)
#include "tst_mainuinavwgt.moc"
