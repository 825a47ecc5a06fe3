// The join-meeting page: the history of joined numbers and its commands, the
// name and number fields against any input, the join with its locked page,
// the kept choices and the way back.
#include "TestSupport.h"
#include "LoginPageFixture.h"

#include "CGlobal.h"
#include "Common/Toast.h"
#include "Common/WindowIds.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/MeetingRoomCombox.h"
#include "Controller/MeetingController.h"
#include "DataManager.h"
#include "Login/appjoinmeetingdlg.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingMsg.h"

#include "../App/MessageCapture.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {
// The two command rows of the number list. With no history the list holds just kNone; with joined
// numbers they come first and kClear stands last. Both sit in the same combo as the numbers, so
// the tests find them by text and by row index.
const QString kClear = QStringLiteral("清空历史记录");
const QString kNone = QStringLiteral("没有可选择的会议记录");
// Joins are counted by this log prefix, not by a recorded call. It has to stay equal to the text
// the controller logs: with a different text joinCalls would return 0, and joinChecks would then
// pass without proving that nothing was sent.
const QString kJoinLog = QStringLiteral("[APP]MeetingController::JoinMeeting qstrJoinName:");

// Counts the captured lines that begin with the join prefix, so the count covers just the lifetime
// of the given capture. Create the capture right before the action under test.
int joinCalls(const MessageCapture& log)
{
    int n = 0;
    for (const QString& line : log.lines())
        n += line.startsWith(kJoinLog) ? 1 : 0;
    return n;
}

// Puts a name into the settings file that the page reads when it opens, so call it before
// makeDialog(). The folder is created first because QSettings needs a place to write, and the
// value is on disk when the function returns, since the QSettings destructor flushes it.
void storeJoinName(const QString& name)
{
    const QString path = CGlobal::Instance().GetUserDataPath() + QStringLiteral("/user_data/sys_swtich_cfg.ini");
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings ini(path, QSettings::IniFormat);
    ini.setValue(QStringLiteral("Name/noLoginName"), name);
}
} // namespace

// The tests drive the real page through its widgets, found by object name, and judge it by what
// comes out: field texts, toasts, log lines, recorded calls and signals. Every test opens the page
// itself, after any history or stored name is in place, because the page takes these over at
// opening. The answers of the meeting service are simulated, so a join stays pending until a test
// emits the signal that ends it.
class TstJoinMeetingDlg : public QObject {
    Q_OBJECT

    LoginTest::LoginPage<AppJoinMeetingDlg> m_dlg;

    // Searches the whole widget tree below the page. The result is null when no widget has that
    // object name and type, and the callers use it unchecked, so renaming a widget in the form
    // means changing the names here too.
    template <typename T>
    T* child(const char* name) const
    {
        return m_dlg->findChild<T*>(QLatin1String(name));
    }
    ComboBoxListForMainUi* combo() const { return child<ComboBoxListForMainUi>("comboBox"); }
    QLineEdit* name() const { return child<QLineEdit>("lineEditMeetingName"); }
    QCheckBox* mic() const { return child<QCheckBox>("checkBoxMicrophone"); }
    QCheckBox* camera() const { return child<QCheckBox>("checkBoxCamera"); }
    QPushButton* joinButton() const { return child<QPushButton>("pushButtonJoinMeeting"); }

    // The row texts from top to bottom, command rows included, so a comparison checks order and
    // completeness at once.
    QStringList items() const
    {
        QStringList out;
        for (int i = 0; i < combo()->count(); ++i)
            out << combo()->itemText(i);
        return out;
    }

    void makeDialog() { m_dlg.open(); }

private slots:
    void init()
    {
        // No such meeting: the join request goes out and nothing answers.
        m_dlg.start({QStringLiteral("CZelSignalHelper::EnterMeetingReg")});
        // A scenario that fails to load fails init(), and Qt Test then skips the test function
        // instead of running it against the wrong rooms.
        QString error;
        QVERIFY2(ZelSim::loadScenario(R"({"rooms": []})", &error), qPrintable(error));
    }

    // Qt Test calls this after each test function and each data row, also after a failed one, so
    // no page is carried over into the next.
    void cleanup() { m_dlg.finish(); }

    void form()
    {
        makeDialog();
        QCOMPARE(child<QLabel>("labelTitle")->text(), QStringLiteral("加入会议"));
        QCOMPARE(child<QLabel>("labelTitle")->y(), 72);
        QCOMPARE(combo()->lineEdit()->placeholderText(), QStringLiteral("请输入会议号"));
        QCOMPARE(name()->placeholderText(), QStringLiteral("请设置您在会议中的名字"));
        QCOMPARE(mic()->text(), QStringLiteral("麦克风"));
        QCOMPARE(camera()->text(), QStringLiteral("摄像头"));
        QCOMPARE(joinButton()->geometry(), QRect(40, 307, 260, 44));
        QCOMPARE(combo()->GetPasterFilter(), ComboBoxListForMainUi::PASTE_FILTER_NUMBER);
        // Defaults of the library: microphone and camera on.
        QVERIFY(mic()->isChecked());
        QVERIFY(camera()->isChecked());
    }

    // The numbers are inserted in the order given and offered newest first: 111 then 222 gives
    // 222, 111 and the clear command.
    void history_data()
    {
        QTest::addColumn<QStringList>("joined");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("none") << QStringList() << QStringList{kNone};
        QTest::newRow("two") << QStringList{"111", "222"} << QStringList{"222", "111", kClear};
    }
    void history()
    {
        QFETCH(QStringList, joined);
        QFETCH(QStringList, offered);
        for (const QString& n : joined)
            DataManager::GetInstance()->InsertMeetingHistoryRecord(n.toStdString(), "");
        makeDialog();
        QCOMPARE(items(), offered);
        // Nothing is preselected. Otherwise the first row, a number or even a command text, would
        // stand in the field as if the user had typed it.
        QCOMPARE(combo()->currentIndex(), -1);
        QVERIFY(combo()->currentText().isEmpty());
    }

    // One record gives two rows, 111 at index 0 and the clear command at index 1. Choosing the
    // command empties both the list and the stored history, and leaves kNone as the one row, now
    // at index 0.
    void pickCommands()
    {
        DataManager::GetInstance()->InsertMeetingHistoryRecord("111", "");
        makeDialog();
        combo()->setCurrentIndex(1);   // "清空历史记录"
        QCOMPARE(items(), QStringList{kNone});
        // The clearing is asked for once, although the list is refilled while the selection change
        // is being handled.
        ZEL_COMPARE_CALLS("DataManager::ClearMeetingHistoryByCustomerID", 1);
        QVERIFY(DataManager::GetInstance()->GetHistroyList().empty());
        combo()->setCurrentIndex(0);   // the placeholder selects nothing
        QCOMPARE(combo()->currentIndex(), -1);
        QVERIFY(combo()->currentText().isEmpty());
    }

    // A number joined while the page is open goes in just above the last row: 555 lands before
    // kNone, then 666 between 555 and kNone. A number already listed is not added again. The
    // result is read right after the emit, so the page has to handle the signal directly and not
    // through the event loop.
    void joinedNumberAdded()
    {
        makeDialog();
        emit QGlobalDataSignals::Instance().sigAddMeetingIdToHistory(QStringLiteral("555"));
        QCOMPARE(items(), (QStringList{"555", kNone}));
        emit QGlobalDataSignals::Instance().sigAddMeetingIdToHistory(QStringLiteral("555"));
        emit QGlobalDataSignals::Instance().sigAddMeetingIdToHistory(QStringLiteral("666"));
        QCOMPARE(items(), (QStringList{"555", "666", kNone}));
        // An empty list has no last row to insert above; the number must still become row 0.
        combo()->clear();
        emit QGlobalDataSignals::Instance().sigAddMeetingIdToHistory(QStringLiteral("777"));
        QCOMPARE(items(), QStringList{"777"});
    }

    // The default name counts as no name, so the field stays empty and shows its placeholder. An
    // emoji in a stored name is cut out and the rest is kept, unlike an inserted one, which is
    // refused in nameInput.
    void storedName_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a name") << QStringLiteral("李雷") << QStringLiteral("李雷");
        QTest::newRow("the default name") << QStringLiteral("电脑用户") << QString();
        QTest::newRow("emoji dropped") << QString::fromUtf8("Ann😀") << QStringLiteral("Ann");
    }
    void storedName()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        storeJoinName(stored);
        makeDialog();
        QCOMPARE(name()->text(), shown);
    }

    // Typed or pasted, anything is either taken within the rules or refused
    // whole; nothing reaches the join unchecked.
    void nameInput_data()
    {
        // Blanks don't count towards the limit of sixteen: the first row is 16 letters and 15
        // blanks, 31 characters, and is taken whole. A refused text leaves the field empty and not
        // cut to sixteen, because the field was empty before the insert.
        QTest::addColumn<QString>("inserted");
        QTest::addColumn<QString>("result");
        QTest::newRow("sixteen with blanks") << QStringLiteral("a b c d e f g h i j k l m n o p")
                                            << QStringLiteral("a b c d e f g h i j k l m n o p");
        QTest::newRow("seventeen") << QString(17, QLatin1Char('x')) << QString();
        QTest::newRow("long paste") << QString(100000, QLatin1Char('y')) << QString();
        QTest::newRow("emoji") << QString::fromUtf8("😀") << QString();
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString();
    }
    void nameInput()
    {
        QFETCH(QString, inserted);
        QFETCH(QString, result);
        makeDialog();
        // Emptied first so that the result shows the inserted text alone, whatever name the page
        // filled in at opening.
        name()->clear();
        name()->insert(inserted);
        QCOMPARE(name()->text(), result);
    }

    // Here the text arrives key by key, so a refusal drops one character and keeps the rest: 12ab3
    // becomes 123, and the thirteenth digit is lost while the first twelve stay.
    void numberInput_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("twelve digits") << QStringLiteral("123456789012") << QStringLiteral("123456789012");
        QTest::newRow("thirteenth refused") << QStringLiteral("1234567890123") << QStringLiteral("123456789012");
        QTest::newRow("letters refused") << QStringLiteral("12ab3") << QStringLiteral("123");
    }
    void numberInput()
    {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        makeDialog();
        QTest::keyClicks(combo()->lineEdit(), typed);
        QCOMPARE(combo()->currentText(), result);
    }

    // Each row lacks one thing, so the toast tells which check refused the join. Three blanks
    // count as no name.
    void joinChecks_data()
    {
        QTest::addColumn<QString>("joinName");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("toast");
        QTest::newRow("no name") << QString() << QStringLiteral("123") << QStringLiteral("请设置入会名称");
        QTest::newRow("blank name") << QStringLiteral("   ") << QStringLiteral("123") << QStringLiteral("请设置入会名称");
        QTest::newRow("no number") << QStringLiteral("Li") << QString() << QStringLiteral("请输入会议号");
    }
    void joinChecks()
    {
        QFETCH(QString, joinName);
        QFETCH(QString, number);
        QFETCH(QString, toast);
        makeDialog();
        name()->setText(joinName);
        combo()->setEditText(number);
        // Toasts shown while the page was opened or filled are dropped here, so the list compared
        // below holds the answer to the click alone.
        ToastProbe::clearToasts();
        MessageCapture log;
        QTest::mouseClick(joinButton(), Qt::LeftButton);
        QCOMPARE(ToastProbe::toastTexts(), QStringList{toast});
        QCOMPARE(joinCalls(log), 0);
        // A join refused by the checks must not lock the page, or the user could not correct the
        // field.
        QVERIFY(!m_dlg->isLoading());
    }

    // One join while the page is locked; the lock ends by the controller's
    // success or the time-out, whichever comes first.
    void oneJoinWhileLocked()
    {
        makeDialog();
        name()->setText(QStringLiteral("Li"));
        combo()->setEditText(QStringLiteral("987654321"));
        MessageCapture log;
        QTest::mouseClick(joinButton(), Qt::LeftButton);
        QVERIFY(m_dlg->isLoading());
        QVERIFY(!m_dlg->isEnabled());
        // The direct call gets past the disabled button and tests the guard inside joinMeeting()
        // itself; the click after it tests the way through the locked widget. Together with the
        // first click that makes three attempts and one logged join.
        m_dlg->joinMeeting();
        QTest::mouseClick(joinButton(), Qt::LeftButton);
        QCOMPARE(joinCalls(log), 1);
        QVERIFY(log.contains(QStringLiteral("qstrRoomNo: \"987654321\"")));
        auto* timer = m_dlg->findChild<QTimer*>(QStringLiteral("loadingTimer"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 3500);
        // The success comes before the 3500 ms have passed. It has to stop the timer as well as
        // unlock the page, or the time-out would still fire on a page already released.
        emit QGlobalDataSignals::Instance().sigJoinMeetingSuccess();
        QVERIFY(!m_dlg->isLoading());
        QVERIFY(m_dlg->isEnabled());
        QVERIFY(!timer->isActive());
    }

    void notStarted_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::newRow("visible") << true;
        QTest::newRow("hidden") << false;
    }
    // The same message reaches a visible and a hidden page, and just the visible one may show the
    // toast.
    void notStarted()
    {
        QFETCH(bool, visible);
        makeDialog();
        m_dlg->setVisible(visible);
        ToastProbe::clearToasts();
        ZelSim::post(WM_MEETING_NOT_START);
        // The posted message is handled while settling. Without this step the toasts would be read
        // too early, and the hidden row would pass for the wrong reason.
        QVERIFY(ZelSim::settle());
        QCOMPARE(ToastProbe::toastTexts(),
                 visible ? QStringList{QStringLiteral("会议未开始，请与会议发起人确认")} : QStringList());
    }

    // The choices of a started meeting become the next defaults.
    void choicesKept()
    {
        makeDialog();
        // The two boxes get different states, so a mix-up of microphone and camera would show.
        mic()->setChecked(false);
        camera()->setChecked(true);
        emit MeetingController::Instance()->MeetingStarted();
        // The stored values are the opposite of the boxes: microphone unchecked is stored as mute
        // true, camera checked as camera off false.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetKeepMute")).args, QVariantList{true});
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetKeepCameraOff")).args, QVariantList{false});
        m_dlg->hide();
        // Both boxes are turned against the stored choices before the reset, so the states checked
        // below can come just from resetDefault() and not from what was left in the boxes.
        mic()->setChecked(true);
        camera()->setChecked(false);
        m_dlg->resetDefault();
        QVERIFY(!mic()->isChecked());
        QVERIFY(camera()->isChecked());
    }

    // Typing, deleting and typing again into the number field: every key
    // reaches the field, and a deleted number opens no list.
    void deletedNumberLeavesTheKeysToTheField_data()
    {
        // Both joined numbers begin with 1000, so typing that opens the list of matches; without
        // history there is nothing to offer and the list stays closed.
        QTest::addColumn<QStringList>("joined");
        QTest::newRow("no history") << QStringList();
        QTest::newRow("joined before") << QStringList{"100000001", "100000002"};
    }
    void deletedNumberLeavesTheKeysToTheField()
    {
        QFETCH(QStringList, joined);
        for (const QString& n : joined)
            DataManager::GetInstance()->InsertMeetingHistoryRecord(n.toStdString(), "");
        makeDialog();
        // Keyboard focus needs an active window, and the keys below go to whichever widget has the
        // focus. That is the point of the test: a list that took the focus would swallow them,
        // while keys sent straight to the field would hide it.
        QVERIFY(QTest::qWaitForWindowActive(m_dlg.get(), TestWaits::kHangMs));
        QTest::mouseClick(combo()->lineEdit(), Qt::LeftButton);

        TestSupport::typeIntoKeyboardFocus(QStringLiteral("1000"));
        QCOMPARE(combo()->currentText(), QStringLiteral("1000"));
        QCOMPARE(combo()->popupList()->isVisible(), !joined.isEmpty());
        // Four backspaces for the four digits typed. The emptied field has to close the list, and
        // the digits typed next must still arrive in the field.
        for (int i = 0; i < 4; ++i)
            TestSupport::keyIntoKeyboardFocus(Qt::Key_Backspace);
        QVERIFY(combo()->currentText().isEmpty());
        QVERIFY(!combo()->popupList()->isVisible());
        TestSupport::typeIntoKeyboardFocus(QStringLiteral("456"));
        QCOMPARE(combo()->currentText(), QStringLiteral("456"));
    }

    void back()
    {
        makeDialog();
        combo()->setEditText(QStringLiteral("123"));
        QSignalSpy manage(m_dlg.get(), &AppJoinMeetingDlg::appJoinMeetingDlgManageSignal);
        // The label reacts to the press itself, with no release needed. The page then asks its
        // host for the start page through the signal, and the typed number is gone for the next
        // visit.
        QTest::mousePress(child<QLabel>("labelBack"), Qt::LeftButton);
        QCOMPARE(manage.count(), 1);
        QCOMPARE(manage.first().first().toInt(), int(APP_MSG_HOST_SHOW_STARTUP));
        QVERIFY(m_dlg->meetingNumberText().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included below, after the class.
ZEL_PROGRAM_TEST_MAIN(TstJoinMeetingDlg)
#include "tst_joinmeetingdlg.moc"
