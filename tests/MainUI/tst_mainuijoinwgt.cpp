// The join panel: stored microphone and camera choices, the joined-number
// history with its clearing, and the checks before a join.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/LoadingWgt.h"
#include "Component/MeetingRoomCombox.h"
#include "DataManager.h"
#include "Dialog/QDlgMessageBox.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/SelectButton.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

namespace {
// A key that was never written gives an empty string, which equals neither "1" nor "0", so a
// missing store cannot pass for a choice.
QString stored(const QString& key)
{
    QSettings ini(MainUIMeetingJoinWgt::ChoiceFilePath(), QSettings::IniFormat);
    return ini.value(key).toString();
}

// Has to come before addHistory(), which files its numbers under the customer id of the account
// logged in.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// Numbers count up from 100000000 and the last one inserted is the newest, so the panel lists it
// first: seven entries put 100000006 at the top. A count of 0 adds nothing.
void addHistory(int count)
{
    const std::string customer = CZelAccountHelper::GetInstance()->GetCustomerId();
    for (int i = 0; i < count; ++i)
        DataManager::GetInstance()->InsertMeetingHistoryRecord(std::to_string(100000000 + i), customer);
}

// Returns every row in order, including the clearing entry or the note shown for an empty history,
// not just the numbers.
QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}
} // namespace

// Works the join panel as a user would and checks the three places where its effects land: the
// choice file, the history in DataManager, and the calls and toasts recorded by the test support.
// Each test has its own ScopedUserData, declared first so that it outlives the panel. History
// tests log in, add numbers and only then build the panel. show() fills a short list and
// InitControl(), which the tests call after it, fills the full one. Message tests post with the
// panel hidden and shown, as it may react only while visible.
class TstMainUiJoinWgt : public QObject {
    Q_OBJECT

private slots:
    // With no choice stored, the microphone starts off and the camera on.
    void choicesDefaultWithoutAFile()
    {
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        QVERIFY(!panel.micCheck()->isChecked());
        QVERIFY(panel.camCheck()->isChecked());
    }

    // Every toggle is in the file when the next one comes, and the last one
    // is what the file keeps.
    void quickTogglesStoreTheLastChoice()
    {
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        // The file is read right after each click with no waiting, so a delayed write would fail
        // here. The count is odd: after 25 clicks the microphone is on and the camera off, the
        // reverse of the defaults. The second panel can therefore match only by reading the file.
        for (int i = 0; i < 25; ++i) {
            panel.micCheck()->click();
            QCOMPARE(stored(QStringLiteral("JoinMeeting/IsOpenMic")),
                     panel.micCheck()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            panel.camCheck()->click();
            QCOMPARE(stored(QStringLiteral("JoinMeeting/IsOpenCam")),
                     panel.camCheck()->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
        MainUIMeetingJoinWgt again;
        QCOMPARE(again.micCheck()->isChecked(), panel.micCheck()->isChecked());
        QCOMPARE(again.camCheck()->isChecked(), panel.camCheck()->isChecked());
    }

    // The stand-in name "电脑用户" stored as the join name is never put
    // into the name field when the sub-page is entered; a real one is.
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
        TestSupport::ScopedUserData data;
        logIn();
        QGlobalFunc::SaveJoinMeetingName(stored);
        // Saving the name finishes later than the call that starts it. The panel must not read it
        // before then, or it would find the earlier name.
        QVERIFY(QGlobalFunc::WaitJoinMeetingNameSaved());
        MainUIMeetingJoinWgt panel;
        panel.nameEdit()->setText(QStringLiteral("王五"));
        panel.show();
        panel.InitControl();
        QCOMPARE(panel.nameEdit()->text(), shown);
    }

    // Seven numbers are stored. After show() the box has five of them plus the clearing entry, 6
    // rows, with that entry at index 5. After InitControl() it has all seven plus the entry, 8
    // rows. No row is chosen in advance, so the number field does not start with an old number.
    void showListsFiveThenInitControlListsAll()
    {
        TestSupport::ScopedUserData data;
        logIn();
        addHistory(7);
        MainUIMeetingJoinWgt panel;
        panel.show();
        QCOMPARE(panel.numberBox()->count(), 6);
        QCOMPARE(panel.numberBox()->itemText(5), QStringLiteral("清空历史记录"));
        panel.InitControl();
        QCOMPARE(panel.numberBox()->count(), 8);
        QCOMPARE(panel.numberBox()->itemText(0), QStringLiteral("100000006"));
        QCOMPARE(panel.numberBox()->currentIndex(), -1);
    }

    void noHistoryOffersNothingToChoose()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUIMeetingJoinWgt panel;
        panel.show();
        QCOMPARE(items(panel.numberBox()), QStringList{QStringLiteral("没有可选择的会议记录")});
        QCOMPARE(panel.numberBox()->currentIndex(), -1);
        // The note is a row of the box but not a number: choosing it must fall back to no choice
        // and leave the field empty, or its text could be taken for a meeting number.
        panel.numberBox()->setCurrentIndex(0);
        QCOMPARE(panel.numberBox()->currentIndex(), -1);
        QVERIFY(panel.numberBox()->currentText().isEmpty());
    }

    // The question ends with OK, Cancel, another end type, or is never
    // answered because another raiser takes the shared box: only OK clears,
    // and the clearing entry never stays in the number field.
    void clearingAsksFirst_data()
    {
        QTest::addColumn<int>("endType");   // -1: the box goes on to another question
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<int>("current");
        const QStringList kept{QStringLiteral("100000001"), QStringLiteral("100000000"), QStringLiteral("清空历史记录")};
        QTest::newRow("ok empties") << 0 << QStringList{QStringLiteral("没有可选择的会议记录")} << -1;
        QTest::newRow("cancel keeps") << 1 << kept << 0;
        QTest::newRow("other end keeps") << 2 << kept << 0;
        QTest::newRow("box taken over") << -1 << kept << 0;
    }
    void clearingAsksFirst()
    {
        QFETCH(int, endType);
        QFETCH(QStringList, after);
        QFETCH(int, current);
        TestSupport::ScopedUserData data;
        logIn();
        addHistory(2);
        MainUIMeetingJoinWgt panel;
        panel.show();
        panel.InitControl();
        // Two numbers take rows 0 and 1, so row 2 is the clearing entry. Choosing it raises the
        // question at once.
        panel.numberBox()->setCurrentIndex(2);   // "清空历史记录"
        QDlgMessageBox* box = QDlgMessageBox::s_pInst;
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->m_iMsgTag, int(MsgDlgBox_ClearJoinHistory));
        // Choosing the entry only asks: nothing may be deleted before the answer.
        QCOMPARE(ZelSim::callCount(QStringLiteral("DataManager::ClearMeetingHistoryByCustomerID")), 0);
        if (endType >= 0) {
            // The answer is given by its signal, with the tag of this question, so each end type
            // can be tried, including one that is neither OK nor Cancel.
            emit QGlobalDataSignals::Instance().sigEndDlgMessage(endType, MsgDlgBox_ClearJoinHistory);
        } else {
            // The shared box is given another question with another tag, and that one is
            // confirmed. This OK must not be taken as consent to clear the history.
            box->CustomizeDialog(QStringLiteral("别的问题"), QStringLiteral("确定"), QString(), MsgDlgBox_Tip,
                                 QStringLiteral("提示"));
            QTest::mouseClick(box->okButton(), Qt::LeftButton);
        }
        QCOMPARE(items(panel.numberBox()), after);
        // When the history is kept, the box falls back to row 0, the newest number. When it was
        // cleared, only the note is left and nothing is chosen.
        QCOMPARE(panel.numberBox()->currentIndex(), current);
        QVERIFY(!panel.numberBox()->currentText().contains(QStringLiteral("清空历史记录")));
        QCOMPARE(ZelSim::callCount(QStringLiteral("DataManager::ClearMeetingHistoryByCustomerID")), endType == 0 ? 1 : 0);
        // The box is shared and outlives this row, so it is hidden to keep it from covering the
        // next one.
        box->hide();
    }

    // Each row leaves out one text and supplies the other, so the toast can be traced to a single
    // check. A name of blanks alone counts as missing.
    void joinRefusesMissingTexts_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no number") << "" << "张三" << "请输入会议号";
        QTest::newRow("blank name") << "123456789" << "   " << "请设置入会名称";
    }
    void joinRefusesMissingTexts()
    {
        QFETCH(QString, number);
        QFETCH(QString, name);
        QFETCH(QString, toast);
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        panel.show();
        panel.numberBox()->setEditText(number);
        panel.nameEdit()->setText(name);
        ToastProbe::clearToasts();
        // The button is not disabled for a missing text; the refusal comes on the click.
        QVERIFY(panel.joinButton()->isEnabled());
        QTest::mouseClick(panel.joinButton(), Qt::LeftButton);
        QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
        QVERIFY(panel.isEnabled());
        // Pending work is let through before counting, so a request that was sent late after all
        // would still be seen.
        QVERIFY(ZelSim::settle());
        QCOMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg")), 0);
    }

    void joinGoesToTheController()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUIMeetingJoinWgt panel;
        panel.show();
        panel.numberBox()->setEditText(QStringLiteral("123456789"));
        panel.nameEdit()->setText(QStringLiteral("张三"));
        QVERIFY(panel.joinButton()->isEnabled());
        QTest::mouseClick(panel.joinButton(), Qt::LeftButton);
        // While the join runs, the spinner shows and the button is disabled, so a second click
        // cannot send a second request.
        QVERIFY(panel.spinner()->isVisible());
        QVERIFY(!panel.joinButton()->isEnabled());
        // The request does not leave within the click, so its arrival is waited for.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelSignalHelper::EnterMeetingReg")), 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelSignalHelper::EnterMeetingReg")).args.value(0).toString(),
                 QStringLiteral("123456789"));
        // The success signal ends the waiting state. Without it the spinner would stay.
        emit QGlobalDataSignals::Instance().sigJoinMeetingSuccess();
        QVERIFY(!panel.spinner()->isVisible());
        QVERIFY(panel.isEnabled());
    }

    void numberBoxTakesDigitsOnly()
    {
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        panel.show();
        // The letters are dropped and the digits after them still count. Of the 15 digits typed
        // the first 12 are kept, giving 123456789012.
        QTest::keyClicks(panel.numberBox()->lineEdit(), QStringLiteral("12ab3456789012345"));
        QCOMPARE(panel.numberBox()->currentText(), QStringLiteral("123456789012"));
    }

    void emojiInTheNameIsRefused()
    {
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        // A valid name goes in first, so that the refused change has something to fall back to.
        // The whole change is undone, not just the emoji cut off.
        panel.nameEdit()->setText(QStringLiteral("李四"));
        panel.nameEdit()->setText(QStringLiteral("李四") + QString::fromUtf8("\xF0\x9F\x98\x80"));
        QCOMPARE(panel.nameEdit()->text(), QStringLiteral("李四"));
        // Length is not what refuses the name above: two characters and an emoji of two UTF-16
        // units make 4, well under 16.
        QCOMPARE(panel.nameEdit()->maxLength(), 16);
    }

    void notStartedOnlyWhileShown()
    {
        TestSupport::ScopedUserData data;
        MainUIMeetingJoinWgt panel;
        // Disabled by hand, as it would be while a join runs, so that the message's effect on the
        // button can be seen.
        panel.joinButton()->setEnabled(false);
        ToastProbe::clearToasts();
        ZelSim::post(2194);
        QVERIFY(ZelSim::settle());
        QVERIFY(!panel.joinButton()->isEnabled());
        QVERIFY(ToastProbe::toastTexts().isEmpty());
        panel.show();
        // Disabled again after show(), as showing may itself enable the button and hide whether
        // the message did.
        panel.joinButton()->setEnabled(false);
        ZelSim::post(2194);
        QVERIFY(ZelSim::settle());
        QVERIFY(panel.joinButton()->isEnabled());
        QCOMPARE(ToastProbe::toastTexts(), QStringList{QStringLiteral("会议未开始，请与会议发起人确认")});
    }

    // Typing, deleting and typing again into the number field: every key
    // reaches the field, and a deleted number opens no list.
    void deletedNumberLeavesTheKeysToTheField_data()
    {
        QTest::addColumn<int>("history");
        QTest::newRow("no history") << 0;
        QTest::newRow("joined before") << 2;
    }
    void deletedNumberLeavesTheKeysToTheField()
    {
        QFETCH(int, history);
        TestSupport::ScopedUserData data;
        logIn();
        addHistory(history);
        MainUIMeetingJoinWgt panel;
        panel.show();
        // The keys go to whatever holds the keyboard focus, so the window has to be active before
        // the field is clicked and typed into.
        QVERIFY(QTest::qWaitForWindowActive(&panel, TestWaits::kHangMs));
        panel.InitControl();
        ComboBoxListForMainUi* box = panel.numberBox();
        QTest::mouseClick(box->lineEdit(), Qt::LeftButton);

        TestSupport::typeIntoKeyboardFocus(QStringLiteral("1000"));
        QCOMPARE(box->currentText(), QStringLiteral("1000"));
        // The joined numbers that begin so are offered under the field.
        QCOMPARE(box->popupList()->isVisible(), history > 0);
        // One Backspace for each of the four digits. They too go through the keyboard focus, so an
        // open list that kept the keys would show up here.
        for (int i = 0; i < 4; ++i)
            TestSupport::keyIntoKeyboardFocus(Qt::Key_Backspace);
        QVERIFY(box->currentText().isEmpty());
        QVERIFY(!box->popupList()->isVisible());
        // Typed without clicking the field again, to show it kept the focus. No stored number
        // begins with 456, so the list stays closed even with a history.
        TestSupport::typeIntoKeyboardFocus(QStringLiteral("456"));
        QCOMPARE(box->currentText(), QStringLiteral("456"));
        QVERIFY(!box->popupList()->isVisible());
    }

    // The main window minimised and brought back keeps the typed number.
    void minimisedMainWindowKeepsTheNumber()
    {
        TestSupport::ScopedUserData data;
        logIn();
        // The full main window is used because minimising it hides and shows the pages inside, and
        // refilling the number box on the way back must not overwrite the text.
        MainUiDlg main;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main, TestWaits::kHangMs));
        MainUiMeetingWgt* home = main.getMainUiMeetingWgtPtr();
        QTest::mousePress(home->itemButton(1), Qt::LeftButton);
        QTest::mouseRelease(home->itemButton(1), Qt::LeftButton);
        MainUIMeetingJoinWgt* panel = home->getMainUIMeetingJoinWgtPtr();
        QTRY_VERIFY(panel->isVisible());
        QTest::mouseClick(panel->numberBox()->lineEdit(), Qt::LeftButton);
        TestSupport::typeIntoKeyboardFocus(QStringLiteral("987654321"));
        QCOMPARE(panel->numberBox()->currentText(), QStringLiteral("987654321"));

        main.showMinimized();
        // The window system may apply the change of state later, so both changes are waited for.
        // Otherwise the number could be checked before the window was ever minimised.
        QTRY_VERIFY(main.isMinimized());
        main.showNormal();
        QTRY_VERIFY(!main.isMinimized());
        QCOMPARE(panel->numberBox()->currentText(), QStringLiteral("987654321"));
    }
};

ZEL_PROGRAM_TEST_MAIN(TstMainUiJoinWgt)
#include "tst_mainuijoinwgt.moc"
