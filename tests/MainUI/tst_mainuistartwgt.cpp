// The start panel: the fields filled at show, the name and password checks
// before a start, the emoji guard, the join range of personal accounts, and
// the start button held back around other meetings.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "MainUI/DlgMeetingRange.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QCheckBox>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {
// Signs in and makes sure of it before a test goes on. The sign-in is finished by settle(), so the
// state can be checked only after that.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
    // With the start request silenced, checksBeforeTheStart can still count it and finds the
    // button disabled after settling.
    ZelSim::setSilent(QStringLiteral("CZelSignalHelper::SponsorMeetingReg"));
}
} // namespace

class TstMainUiStartWgt : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Qt Test runs init() and cleanup() around each data row too, so what one row stores is not
    // carried into the next by this object.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // The limit lives in the CGlobal singleton and would outlast the test. An empty limit is
        // the four-digit rule the other tests expect.
        CGlobal::Instance().SetSignalSysCfgPwdLimit(QString());
        m_data.reset();
    }

    void showFillsTheFields_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("placeholder");
        // The same saved password is used in both rows: without a limit "123456" is cut to "1234",
        // with "2" all six digits stay.
        QTest::newRow("four digits") << "" << "123456" << "1234" << "请设置4位数字密码";
        QTest::newRow("up to six") << "2" << "123456" << "123456" << "请设置4~6位数字密码";
    }
    void showFillsTheFields()
    {
        QFETCH(QString, limit);
        QFETCH(QString, saved);
        QFETCH(QString, shown);
        QFETCH(QString, placeholder);
        logIn();
        CGlobal::Instance().SetSignalSysCfgPwdLimit(limit);
        // Limit and password are both stored before the panel is made, because the fields take
        // them over when it is shown.
        CGlobal::Instance().SaveLocalStartPwd(saved);
        MainUIMeetingStartWgt panel;
        panel.show();
        QCOMPARE(panel.passwordEdit()->text(), shown);
        QCOMPARE(panel.passwordEdit()->placeholderText(), placeholder);
        QCOMPARE(panel.nameEdit()->text(), QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName()));
        QCOMPARE(panel.meetingNoLabel()->text(),
                 QStringLiteral("（会议号：%1）")
                     .arg(QString::fromStdString(CZelSignalHelper::GetInstance()->GetUserRoomID())));
        ZEL_COMPARE_CALLS("CGlobal::LoadJoinCloseCamera", 1);
        // At least once, not exactly once, so that a request made outside the panel, such as
        // during sign-in, does not fail the test.
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelAccountHelper::GetUserInfoV2")) >= 1);
    }

    // The empty password field's hint is drawn lighter than the name typed
    // in the field under it.
    void thePasswordHintLooksUntyped()
    {
        logIn();
        // An empty saved password leaves the field to its hint, while the name is filled from the
        // account, which gives the two kinds of text to compare.
        CGlobal::Instance().SaveLocalStartPwd(QString());
        MainUIMeetingStartWgt panel;
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel, TestWaits::kHangMs));
        QVERIFY(panel.passwordEdit()->text().isEmpty());
        QVERIFY(!panel.nameEdit()->text().isEmpty());
        // No caret in the picture.
        panel.passwordEdit()->clearFocus();
        panel.nameEdit()->clearFocus();
        // The lightness of the darkest pixel of what the field draws inside
        // its border.
        const auto darkestInk = [](QLineEdit* edit) {
            // The loops below leave out 4 pixels on each side, or the border could be taken for
            // the darkest ink.
            const QImage image = edit->grab().toImage();
            int darkest = 255;
            for (int y = 4; y < image.height() - 4; ++y)
                for (int x = 4; x < image.width() - 4; ++x)
                    darkest = qMin(darkest, QColor(image.pixel(x, y)).lightness());
            return darkest;
        };
        const int hint = darkestInk(panel.passwordEdit());
        const int typed = darkestInk(panel.nameEdit());
        // An empty white field measures 255 and would pass the next check more easily than a real
        // hint, so it is ruled out first.
        QVERIFY2(hint < 250, "no hint drawn");
        // A hint drawn in full #BCBDBF has a lightness of about 189, so the typed name must reach
        // 129 or darker.
        QVERIFY2(hint - typed >= 60, qPrintable(QStringLiteral("hint %1, typed %2").arg(hint).arg(typed)));
        QCOMPARE(panel.passwordEdit()->palette().color(QPalette::PlaceholderText), QColor(0xBC, 0xBD, 0xBF));
    }

    void checksBeforeTheStart_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("toast");   // "" : handed to the controller
        // The password is empty here, which is allowed by the next row, so the toast can come from
        // the name alone.
        QTest::newRow("blank name") << "" << "   " << "" << "名字不能为空";
        QTest::newRow("no password") << "" << "张三" << "" << "";
        QTest::newRow("four digits") << "" << " 张三 " << "1234" << "";
        QTest::newRow("three digits") << "" << "张三" << "123" << "密码为空或者4位数字";
        QTest::newRow("six, limit 2") << "2" << "张三" << "123456" << "";
        // Five digits lie inside the range, which shows that the limit "2" takes 4 to 6 digits and
        // not just the two ends.
        QTest::newRow("five, limit 2") << "2" << "张三" << "12345" << "";
        QTest::newRow("two, limit 2") << "2" << "张三" << "12" << "密码为空或者4~6位数字";
    }
    void checksBeforeTheStart()
    {
        QFETCH(QString, limit);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, toast);
        logIn();
        CGlobal::Instance().SetSignalSysCfgPwdLimit(limit);
        MainUIMeetingStartWgt panel;
        panel.show();
        // Set after show(), which fills the fields itself and would overwrite these values.
        panel.nameEdit()->setText(name);
        panel.passwordEdit()->setText(password);
        // The field must have taken the password whole. Were it cut to four digits, "123456" would
        // be tested as "1234" and the row would prove nothing.
        QCOMPARE(panel.passwordEdit()->text(), password);
        // Clears earlier toasts, so that one found below was caused by this click.
        ToastProbe::clearToasts();
        QTest::mouseClick(panel.startButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        if (toast.isEmpty()) {
            ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 1);
            // The first argument is the name without outer blanks: " 张三 " is handed over as "张三".
            QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::SponsorMeetingReg")).args.value(0).toString(),
                     name.trimmed());
            ZEL_COMPARE_CALLS("CGlobal::SaveLocalStartPwd", 1);
            // The button stays disabled after a start is handed over, with the timer set to 3
            // seconds, so a second click cannot send the request again at once.
            QVERIFY(!panel.startButton()->isEnabled());
            QCOMPARE(panel.enableTimer()->interval(), 3000);
            QCOMPARE(CGlobal::Instance().GetLocalStartPwd(), password);
        } else {
            // A refused start leaves no trace: no request, no saved password, and the button stays
            // enabled for another try.
            QVERIFY(ToastProbe::toastShows(toast));
            ZEL_COMPARE_CALLS("CZelSignalHelper::SponsorMeetingReg", 0);
            ZEL_COMPARE_CALLS("CGlobal::SaveLocalStartPwd", 0);
            QVERIFY(panel.startButton()->isEnabled());
        }
    }

    void emojiLeavesTheNameAlone()
    {
        MainUIMeetingStartWgt panel;
        panel.nameEdit()->setText(QStringLiteral("李雷"));
        // insert() puts the character at the cursor, behind the name, and the field has to end
        // with exactly the name it had. The panel is not shown, so no stored name interferes.
        panel.nameEdit()->insert(QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(panel.nameEdit()->text(), QStringLiteral("李雷"));
    }

    // The stand-in name "电脑用户" stored as the join name is never put
    // into the field; a real stored name is.
    void computerUserIsNotShownAsName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("computer user") << "电脑用户" << "王五";
        QTest::newRow("a real name") << "赵六" << "赵六";
    }
    void computerUserIsNotShownAsName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        logIn();
        QGlobalFunc::SaveJoinMeetingName(stored);
        // Saving may still be under way when the call returns, so the test waits before reading
        // the name back.
        QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
        QCOMPARE(QGlobalFunc::GetJoinMeetingName(), stored);
        MainUIMeetingStartWgt panel;
        // A name already in the field before show() tells the rows apart: "王五" stays when the
        // stored name is passed over, and gives way to "赵六" otherwise.
        panel.nameEdit()->setText(QStringLiteral("王五"));
        panel.show();
        QCOMPARE(panel.nameEdit()->text(), shown);
    }

    void joinRangeOnlyForOrganisations_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("scope");
        QTest::newRow("personal account") << 0 << 0;
        QTest::newRow("organisation") << 5 << 1;
    }
    void joinRangeOnlyForOrganisations()
    {
        QFETCH(int, company);
        QFETCH(int, scope);
        QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
        QJsonArray accounts = doc.value("accounts").toArray();
        QJsonObject demo = accounts.at(0).toObject();
        demo.insert("companyId", company);
        // Qt's JSON values are copies, so the changed account has to be put back into the array,
        // and the array into the document, to take effect.
        accounts.replace(0, demo);
        doc.insert("accounts", accounts);
        // Loaded before logIn(), so that the sign-in already meets the changed company.
        QVERIFY(ZelSim::loadScenario(QJsonDocument(doc).toJson()));
        logIn();
        // A stored range of 1 is present in both rows, so the 0 of a personal account comes from
        // the rule and not from an empty setting.
        CGlobal::Instance().SaveLocalMeetingRange(1);
        MainUIMeetingStartWgt panel;
        panel.show();
        QCOMPARE(panel.GetMeetingScope(), scope);
        QTest::mouseClick(panel.advanceButton(), Qt::LeftButton);
        QVERIFY(panel.meetingRange()->isVisible());
        QVERIFY(!panel.advanceButton()->isVisible());
        // The panel opens for a personal account too, but without the range box.
        QCOMPARE(panel.meetingRange()->rangeBox()->isVisible(), company != 0);
        // QRect::bottom() is the last row inside the rectangle, so 1 is added to get below it,
        // then a gap of 3. A panel from y 100 with height 50 has bottom 149 and puts the button at
        // 153.
        QCOMPARE(panel.startButton()->y(), panel.meetingRange()->geometry().bottom() + 1 + 3);
        QTest::mouseClick(panel.meetingRange()->hideButton(), Qt::LeftButton);
        QVERIFY(!panel.meetingRange()->isVisible());
        QVERIFY(panel.advanceButton()->isVisible());
        QCOMPARE(panel.startButton()->y(), panel.advanceButton()->geometry().bottom() + 1 + 20);
    }

    void rangeChoiceIsStored()
    {
        MainUIMeetingStartWgt panel;
        // The panel is not shown here, so it must react to the signal from its construction on,
        // both selecting the range and storing it.
        emit QGlobalDataSignals::Instance().sigSaveMeetingRange(1);
        QCOMPARE(panel.meetingRange()->GetSelectRangeIdx(), 1);
        QCOMPARE(CGlobal::Instance().LoadLocalMeetingRange(), 1);
    }

    void buttonHeldBackAroundOtherMeetings()
    {
        MainUIMeetingStartWgt panel;
        QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
        emit hub.sigCanNotJoinMeeting();
        QVERIFY(!panel.startButton()->isEnabled());
        QCOMPARE(panel.enableTimer()->interval(), 10000);
        // The release also stops the timer, so no time-out of this hold is pending when the next
        // begins.
        emit hub.sigCanJoinMeeting();
        QVERIFY(panel.startButton()->isEnabled());
        QVERIFY(!panel.enableTimer()->isActive());
        // A number other than 0 stands for an existing meeting and holds the button back; 0
        // releases it.
        emit hub.sigReturnMeetingExist(101);
        QVERIFY(!panel.startButton()->isEnabled());
        emit hub.sigReturnMeetingExist(0);
        QVERIFY(panel.startButton()->isEnabled());
    }

    void choicesOfTheBoxesAreStored()
    {
        MainUIMeetingStartWgt panel;
        panel.micCheck()->setChecked(false);
        QVERIFY(!CGlobal::Instance().GetStartMicSet());
        // A second panel, made after the change and not shown, must start from the stored choice.
        // Its camera box is still checked, so the two boxes are stored apart.
        MainUIMeetingStartWgt again;
        QVERIFY(!again.micCheck()->isChecked());
        QVERIFY(again.cameraCheck()->isChecked());
    }
};

ZEL_TEST_MAIN(TstMainUiStartWgt)
#include "tst_mainuistartwgt.moc"
