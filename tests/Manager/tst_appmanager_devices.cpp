// The application manager's devices: microphone and speaker lists, device
// changes, denied permissions and access requests; during a meeting, the
// audio settings' fall back named by the room.
#include "../Controller/ControllerTestSupport.h"

#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "NorvaneAppManager.h"
#include "ZelChatComm/ProcessHelper.h"

#include <QPushButton>
#include <QSignalSpy>

// Drives one application manager through simulated devices and permission reports and checks what
// comes out: rebuilt device lists, signals, library calls, log lines and prompts. A test usually
// sets the simulated state, lets the manager refresh or posts an event, settles the queue, then
// compares the journal of recorded calls with its data row. The manager, the helper's device lists
// and the permission boxes outlive the single test, so init and cleanup put shared state back
// around each one. Spies, log captures and journal clearing have to come after the preparation and
// before the step under test, or the preparation would be counted too.
Q_DECLARE_METATYPE(ZelSim::Device)

using namespace ControllerTest;

namespace {

using Devices = QList<ZelSim::Device>;

// The order matters: the first device lends its id to the default entry, so a list rebuilt from
// these two has "usb-mic" at positions 0 and 1 and "mic-0" at position 2.
const Devices kTwoMics{{"USB 麦克风", "usb-mic"}, {"内置麦克风", "mic-0"}};

// Returns the helper's own vector, not a copy, so a refresh shows through the reference. Kind 0 is
// the microphone list; every other kind gives the speaker list.
std::vector<RtcDeviceRecord>& listOf(int kind)
{
    return kind == 0 ? CZelRTCHelper::s_pRtcHelper->m_vecMicDevices : CZelRTCHelper::s_pRtcHelper->m_vecSpeakerDevices;
}

// Looks the box up through the manager published in QGlobalData, which is the fixture's. The
// result can be null while a kind has had no prompt, so callers check it or report a denial first.
QDlgMessageBox* boxOf(int tag)
{
    return QGlobalData::Instance().m_pAppManager->permissionBox(tag);
}

// The box must not be null. A box without the label gives an empty string, which then fails the
// comparison with the expected message instead of crashing the test.
QString boxMessage(QDlgMessageBox* box)
{
    auto* label = box->findChild<QLabel*>(QStringLiteral("labelMsg"));
    return label ? label->text() : QString();
}

// Hides the boxes without answering them, so no button's action is triggered. The boxes stay with
// their manager and may be shown again by the next test.
void hidePermissionBoxes()
{
    for (int tag : {27, 28, 29})
        if (QDlgMessageBox* box = boxOf(tag))
            box->hide();
}

} // namespace

// The functions ending in _data supply the rows for the test of the same name. Qt Test runs init
// and cleanup around each row, so rows don't have to undo the chat edition flag or the fake
// programs themselves.
class TestAppManagerDevices : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsStartWithTheDefaultEntry_data();
    void listsStartWithTheDefaultEntry();
    void missingCollectionKeepsTheList_data();
    void missingCollectionKeepsTheList();
    void deviceChanges_data();
    void deviceChanges();
    void deviceChangeWithoutRecordIsDropped();
    void fallbackOfTheAudioSettingsIsNamed();
    void permissionPrompts_data();
    void permissionPrompts();
    void repeatedDenialAnswersOnce();
    void missingPrivacySettingsSaysWhere_data();
    void missingPrivacySettingsSaysWhere();
    void grantedAccessClosesThePrompt_data();
    void grantedAccessClosesThePrompt();
    void grantedAccessLeavesOtherQuestions();
    void chatEditionAsksTheChatApplication_data();
    void chatEditionAsksTheChatApplication();
    void permissionBoxesGoWithTheManager();

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Created without a parent, so the fixture owns it and deletes it in cleanupTestCase.
    NorvaneAppManager* m_manager = nullptr;
    // A member, because startControllerTests is given its address and the counter has to outlast
    // that call.
    int m_exits = 0;
    // The desktop's settings program, a fake that records its arguments.
    std::unique_ptr<TestSupport::FakePrograms> m_desktop;
};

// The manager must be published in QGlobalData before the first test, since boxOf reaches it from
// there. The closing check stops the run early if there is no helper, which listOf would otherwise
// dereference.
void TestAppManagerDevices::initTestCase()
{
    m_data = startControllerTests(&m_exits);
    freshState("demo", false);
    m_manager = new NorvaneAppManager(nullptr);
    QGlobalData::Instance().m_pAppManager = m_manager;
    QVERIFY(CZelRTCHelper::s_pRtcHelper);
}

// Takes things down in dependency order: queued events run while the manager still exists, the
// published pointer is cleared before the manager is deleted so nobody finds a dangling one, and
// the user data goes last. Deleting a box pointer that is null does nothing.
void TestAppManagerDevices::cleanupTestCase()
{
    ZelSim::settle();
    QGlobalData::Instance().m_pAppManager = nullptr;
    delete m_manager;
    for (QDlgMessageBox* box : {QDlgMessageBox::s_pInst, QDlgMessageBox::s_pInst2, QDlgMessageBox::s_pInst3})
        delete box;
    CProcessHelper::Instance()->Shutdown();
    ProcessExit::setHook({});
    m_data.reset();
}

// Each row gets a new set of fake programs, so the runs recorded for the settings program start
// from zero and a row can expect exactly one.
void TestAppManagerDevices::init()
{
    freshState("demo", false);
    CGlobal::Instance().m_bIsZelChatMeeting = false;
    m_desktop = std::make_unique<TestSupport::FakePrograms>();
    m_desktop->add(QStringLiteral("gnome-control-center"));
}

// Runs after a failed test as well, so a prompt left open by an aborted check does not stay
// visible for the next one.
void TestAppManagerDevices::cleanup()
{
    hidePermissionBoxes();
    CGlobal::Instance().m_bIsZelChatMeeting = false;
    m_desktop.reset();
}

// The empty rows matter most: without devices there is no default entry either, so the expected
// size is 0 and not 1.
void TestAppManagerDevices::listsStartWithTheDefaultEntry_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Devices>("devices");
    QTest::newRow("no microphone") << 0 << Devices{};
    QTest::newRow("one microphone") << 0 << Devices{{"内置麦克风", "mic-0"}};
    QTest::newRow("two microphones") << 0 << kTwoMics;
    QTest::newRow("no speaker") << 1 << Devices{};
    QTest::newRow("two speakers") << 1 << Devices{{"耳机", "hp-1"}, {"内置扬声器", "spk-0"}};
}

void TestAppManagerDevices::listsStartWithTheDefaultEntry()
{
    QFETCH(int, kind);
    QFETCH(Devices, devices);
    // The simulated devices are set before the spies exist, so the counts at the end belong to the
    // refresh alone.
    ZelSim::setDevices(kind, devices);
    QSignalSpy mics(&QGlobalData::Instance(), &QGlobalData::sigHadRefreshMicDevices);
    QSignalSpy speakers(&QGlobalData::Instance(), &QGlobalData::sigHadRefreshSpeakDevices);

    if (kind == 0)
        m_manager->RefreshMicDevicesInfo();
    else
        m_manager->RefreshSpeakerDevicesInfo();

    const std::vector<RtcDeviceRecord>& list = listOf(kind);
    // The default entry adds one to a list that isn't empty: one microphone gives 2 entries, two
    // give 3, none gives 0.
    QCOMPARE(int(list.size()), devices.isEmpty() ? 0 : devices.size() + 1);
    if (!devices.isEmpty()) {
        QCOMPARE(QString::fromStdString(list[0].name), QStringLiteral("系统默认"));
        // The default entry has its own name but the id of the first device. With kTwoMics, entry
        // 0 is "系统默认" with the id "usb-mic".
        QCOMPARE(list[0].id, devices[0].id);
        QCOMPARE(list[0].index, 0);
        QCOMPARE(list[0].enumIndex, 0);
    }
    // Real devices follow the default entry, shifted by one: kTwoMics[1], "mic-0", is expected at
    // position 2 with index and enumIndex 2.
    for (int i = 0; i < devices.size(); ++i) {
        const RtcDeviceRecord& r = list[size_t(i) + 1];
        QCOMPARE(r.name, devices[i].name);
        QCOMPARE(r.id, devices[i].id);
        QCOMPARE(r.index, i + 1);
        QCOMPARE(r.enumIndex, i + 1);
        QVERIFY(r.extra.empty());
    }
    // Emitted also for an empty list.
    QCOMPARE(mics.count(), kind == 0 ? 1 : 0);
    // Each refresh announces its own list; the other kind's signal must stay silent, as listeners
    // would otherwise reload a list that did not change.
    QCOMPARE(speakers.count(), kind == 1 ? 1 : 0);
}

void TestAppManagerDevices::missingCollectionKeepsTheList_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("microphones") << 0;
    QTest::newRow("speakers") << 1;
}

// Tells a failed collection from an empty one. A first refresh fills the list with 3 entries, then
// the simulated devices are emptied and the library call is made to return 1. If the result were
// ignored, the list would shrink to 0.
void TestAppManagerDevices::missingCollectionKeepsTheList()
{
    QFETCH(int, kind);
    ZelSim::setDevices(kind, kTwoMics);
    kind == 0 ? m_manager->RefreshMicDevicesInfo() : m_manager->RefreshSpeakerDevicesInfo();
    QCOMPARE(listOf(kind).size(), size_t(3));

    ZelSim::setDevices(kind, {});
    ZelSim::setResult(kind == 0 ? QStringLiteral("CZelRTCHelper::GetMicDevicesList")
                                : QStringLiteral("CZelRTCHelper::GetSpeakerDevicesList"),
                      1);
    // Created after the first, successful refresh, whose signal would otherwise break the expected
    // total of 0.
    QSignalSpy mics(&QGlobalData::Instance(), &QGlobalData::sigHadRefreshMicDevices);
    QSignalSpy speakers(&QGlobalData::Instance(), &QGlobalData::sigHadRefreshSpeakDevices);
    LogCapture log;
    kind == 0 ? m_manager->RefreshMicDevicesInfo() : m_manager->RefreshSpeakerDevicesInfo();

    QCOMPARE(listOf(kind).size(), size_t(3));
    // The sum covers both signals at once: a list that was kept is not announced, whichever kind
    // was refreshed.
    QCOMPARE(mics.count() + speakers.count(), 0);
    QVERIFY(log.contains(QStringLiteral("the old one stays")));
}

// The device columns describe the state after the change; the last three columns are the calls
// expected from it. A reset is expected when the changed kind has no device left, not when one is
// still there.
void TestAppManagerDevices::deviceChanges_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Devices>("mics");
    QTest::addColumn<Devices>("speakers");
    QTest::addColumn<Devices>("cameras");
    QTest::addColumn<QStringList>("refreshed");   // device lists asked for
    QTest::addColumn<QVariantList>("hasMic");     // UpdateHasMic arguments
    QTest::addColumn<QStringList>("resets");

    const Devices mic{{"内置麦克风", "mic-0"}};
    const Devices speaker{{"内置扬声器", "spk-0"}};
    const Devices camera{{"内置摄像头", "cam-0"}};
    const QString micList = QStringLiteral("CZelRTCHelper::GetMicDevicesList");
    const QString speakerList = QStringLiteral("CZelRTCHelper::GetSpeakerDevicesList");
    QTest::newRow("microphone plugged in") << 0 << kTwoMics << speaker << camera << QStringList{micList}
                                           << QVariantList{true} << QStringList{};
    QTest::newRow("last microphone removed") << 0 << Devices{} << speaker << camera << QStringList{micList}
                                             << QVariantList{false} << QStringList{QStringLiteral("CZelRTCHelper::ResetCurMic")};
    // A speaker change asks for the speaker list alone, yet still reports the microphone's
    // presence. That value comes from the microphone list already held, hence true.
    QTest::newRow("speaker removed, microphone reported")
        << 1 << mic << Devices{} << camera << QStringList{speakerList} << QVariantList{true}
        << QStringList{QStringLiteral("CZelRTCHelper::ResetCurSpeaker")};
    QTest::newRow("camera removed") << 2 << mic << speaker << Devices{} << QStringList{} << QVariantList{}
                                    << QStringList{QStringLiteral("CZelRTCHelper::ResetCurCamera")};
    // No reset is expected here because a camera is still present; an unknown kind must not touch
    // the microphone or speaker lists.
    QTest::newRow("unknown kind is a camera") << 9 << mic << speaker << camera << QStringList{} << QVariantList{}
                                              << QStringList{};
}

// 2082 through the listener, as the library sends it.
void TestAppManagerDevices::deviceChanges()
{
    QFETCH(int, kind);
    QFETCH(Devices, mics);
    QFETCH(Devices, speakers);
    QFETCH(Devices, cameras);
    QFETCH(QStringList, refreshed);
    QFETCH(QVariantList, hasMic);
    QFETCH(QStringList, resets);
    // All three kinds are set for every row, so nothing from the row before can leak into the
    // presence line.
    ZelSim::setDevices(0, mics);
    ZelSim::setDevices(1, speakers);
    ZelSim::setDevices(2, cameras);
    // The presence reported follows the microphone list as last rebuilt.
    m_manager->RefreshMicDevicesInfo();
    // Must follow the refresh above, which itself asks for the microphone list and would add an
    // entry to the names compared below.
    ZelSim::clearJournal();
    LogCapture log;

    ZelSim::postDeviceChange(kind, "changed-device");
    QVERIFY(ZelSim::settle());

    // The partial name takes in every getter of the helper, so a camera row with an empty
    // expectation also proves that neither list was fetched.
    QCOMPARE(TestSupport::callNames(QStringLiteral("CZelRTCHelper::Get")), refreshed);
    QVariantList updates;
    // Collects the first argument of each call, so the comparison checks how often presence was
    // reported as well as its value. value(0) yields an invalid variant for a call without
    // arguments, which fails the comparison rather than reading out of range.
    for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("CZelSignalHelper::UpdateHasMic")))
        updates << c.args.value(0);
    QCOMPARE(updates, hasMic);
    QCOMPARE(TestSupport::callNames(QStringLiteral("CZelRTCHelper::ResetCur")), resets);
    // The line names all three kinds whichever one changed. For the row "last microphone removed"
    // it reads bHasMic: false, bHasSpeaker: true, bHasCamera: true.
    const QString presence = QStringLiteral("[APP]bHasMic: %1 ,bHasSpeaker: %2 ,bHasCamera: %3")
                                 .arg(mics.isEmpty() ? "false" : "true", speakers.isEmpty() ? "false" : "true",
                                      cameras.isEmpty() ? "false" : "true");
    QVERIFY2(log.contains(presence), qPrintable(log.lines().join(QLatin1Char('\n'))));
    if (kind == 0)
        QCOMPARE(int(listOf(0).size()), mics.isEmpty() ? 0 : mics.size() + 1);
}

// The microphone the user chose goes away during a meeting: the audio
// settings fall back to the system's default, and the room names the
// microphone now in use, though it is the one the library had saved.
void TestAppManagerDevices::fallbackOfTheAudioSettingsIsNamed()
{
    // The clock given to the audio settings reads this variable by reference, so raising it moves
    // their time without waiting. The clock has to be taken back before the function returns, as
    // the variable ends with it.
    qint64 now = 1'000'000;
    MeetingMoreSettingsAudioSettingDlg::SetRefreshClock([&now] { return now; });
    freshState("demo", true);
    CGlobal& settings = CGlobal::Instance();
    // The built-in microphone comes first on purpose: the default entry takes its id, so falling
    // back to the default later means the built-in one. The USB microphone lands at position 2.
    ZelSim::setDevices(0, {{"内置麦克风", "mic-0"}, {"USB 麦克风", "usb-mic"}});
    m_manager->RefreshMicDevicesInfo();
    // The user chose the USB microphone, and the library opened it.
    QCOMPARE(listOf(0).at(2).name, std::string("USB 麦克风"));
    CZelRTCHelper::s_pRtcHelper->RTCReStartMicIfNeeded(2, false);
    // Name and id are both set so that the saved choice agrees with the microphone started at
    // position 2 just before.
    settings.m_qstrMicName = QStringLiteral("USB 麦克风");
    settings.SetAudioRealInputID("usb-mic");
    {
        // The inner block ends the quick start helper as soon as the room is ready; the device
        // reports below run without it.
        QuickRoomInit quick;
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, false, nullptr), 0);
        QVERIFY(waitForRoomReady());
    }
    MeetingRoomDialog* r = room();
    QVERIFY(r && r->GetAudioSettingDlgPtr());
    // A report of the list as it is: the settings keep the USB microphone.
    ZelSim::postDeviceChange(0, "usb-mic", 1);
    QVERIFY(ZelSim::settle());
    QTRY_COMPARE(settings.m_qstrMicName, QStringLiteral("USB 麦克风"));

    // Moves the injected clock from 1000000 to 1001001, so the removal comes at a later time than
    // the report before it.
    now += 1001;
    ZelSim::setDevices(0, {{"内置麦克风", "mic-0"}});
    // Toasts from joining or from the first report must not count towards the single one expected
    // at the end.
    clearToasts();
    ZelSim::postDeviceChange(0, "usb-mic", 4);
    QVERIFY(ZelSim::settle());
    // The setting takes the default entry's name, while the toast checked below names the device
    // behind it: the only one left is "mic-0", the built-in microphone.
    QTRY_COMPARE(settings.m_qstrMicName, QStringLiteral("系统默认"));
    QVERIFY(r->GetAudioSettingDlgPtr()->IsUseMicChange());
    QTRY_COMPARE(toastCount(QStringLiteral("正在使用内置麦克风作为麦克风")), 1);

    // Takes back the clock that refers to the local variable, before the room is closed and the
    // function ends.
    MeetingMoreSettingsAudioSettingDlg::SetRefreshClock({});
    closeRoom();
    // The list belongs to the helper and outlives this test, so it is rebuilt once the room is
    // closed, with the default entry and one built-in microphone.
    ZelSim::setDevices(0, {{"内置麦克风", "1"}});
    m_manager->RefreshMicDevicesInfo();
}

void TestAppManagerDevices::deviceChangeWithoutRecordIsDropped()
{
    ZelSim::clearJournal();
    LogCapture log;
    // Calls the handler directly, past the listener, to pass 0 in place of a record. The journal
    // must stay empty afterwards: the event is dropped before any recorded call is made.
    m_manager->OnDeviceChange(0, 0);
    QVERIFY(log.contains(QStringLiteral("without device record, dropped")));
    QVERIFY(TestSupport::callNames().isEmpty());
}

// Each kind has a fixed tag and page: the tag is 27 plus the kind, and the page equals the kind,
// so the camera is 1, 28 and 1. Cancel rows carry page -1, and their pane is not looked at.
void TestAppManagerDevices::permissionPrompts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accept");
    QTest::addColumn<int>("page");   // security preferences page opened, -1 none
    QTest::addColumn<QString>("pane");   // the settings program's page argument

    const QString screen = QStringLiteral("没有录屏权限，是否在安全偏好中授权？");
    const QString camera = QStringLiteral("点击\"马上授权\"，授权摄像头权限；若已授权，退出程序重新打开后才生效");
    const QString mic = QStringLiteral("点击\"马上授权\"，授权麦克风权限；若已授权，退出程序重新打开后才生效");
    QTest::newRow("screen recording, grant") << 0 << 27 << screen << true << 0 << QStringLiteral("privacy");
    QTest::newRow("screen recording, cancel") << 0 << 27 << screen << false << -1 << QString();
    QTest::newRow("camera, grant") << 1 << 28 << camera << true << 1 << QStringLiteral("camera");
    QTest::newRow("camera, cancel") << 1 << 28 << camera << false << -1 << QString();
    QTest::newRow("microphone, grant") << 2 << 29 << mic << true << 2 << QStringLiteral("microphone");
    QTest::newRow("microphone, cancel") << 2 << 29 << mic << false << -1 << QString();
}

void TestAppManagerDevices::permissionPrompts()
{
    QFETCH(int, kind);
    QFETCH(int, tag);
    QFETCH(QString, message);
    QFETCH(bool, accept);
    QFETCH(int, page);
    QFETCH(QString, pane);

    // The report is delivered through the event queue, so the box can be looked up only after
    // settling.
    ZelSim::reportPermissionDenied(kind);
    QVERIFY(ZelSim::settle());

    QDlgMessageBox* box = boxOf(tag);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->m_iMsgTag, tag);
    QCOMPARE(boxMessage(box), message);
    QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->text(), QStringLiteral("马上授权"));
    QCOMPARE(box->cancelButton()->text(), QStringLiteral("取消"));
    // Each kind has its own box.
    for (int other : {27, 28, 29})
        if (other != tag && boxOf(other))
            QVERIFY(boxOf(other) != box);
    // From here the journal holds just what the answer causes, not what led to the prompt.
    ZelSim::clearJournal();

    LogCapture log;
    QTest::mouseClick(accept ? box->okButton() : box->cancelButton(), Qt::LeftButton);

    QVERIFY(!box->isVisible());
    // Both answers pass through the manager's handler; granting and cancelling differ in whether a
    // preferences page is opened, which the next check counts.
    QCOMPARE(log.contains(QStringLiteral("[APP]NorvaneAppManager::onEndDlgMsg iEndType:")), true);
    QCOMPARE(TestSupport::callNames(QStringLiteral("PlatformOperateMac::openMacSecuritySetting")).size(),
             page < 0 ? 0 : 1);
    if (page >= 0) {
        QCOMPARE(ZelSim::lastCall(QStringLiteral("PlatformOperateMac::openMacSecuritySetting")).args,
                 QVariantList{page});
        // The desktop's settings were started at the permission's page.
        QTRY_COMPARE(m_desktop->args(QStringLiteral("gnome-control-center")), QStringList{pane});
        QCOMPARE(m_desktop->runs(QStringLiteral("gnome-control-center")).size(), 1);
    }
}

// However often the library reports a denial, one answer opens one page.
void TestAppManagerDevices::repeatedDenialAnswersOnce()
{
    // Three reports share the camera's one box. Were they queued as separate questions, the single
    // click below would not settle them all.
    for (int i = 0; i < 3; ++i)
        ZelSim::reportPermissionDenied(1);
    QVERIFY(ZelSim::settle());
    ZelSim::clearJournal();
    QTest::mouseClick(boxOf(28)->okButton(), Qt::LeftButton);
    ZEL_COMPARE_CALLS("PlatformOperateMac::openMacSecuritySetting", 1);
    // Tags of other questions are not the manager's.
    emit QGlobalData::Instance().sigEndDlgMessage(0, 10);
    // The journal was not cleared in between, so 1 is still the page opened by the click; the
    // foreign tag 10 added none.
    ZEL_COMPARE_CALLS("PlatformOperateMac::openMacSecuritySetting", 1);
}

// The last column is the place name the notice inserts between its brackets, one for each
// permission.
void TestAppManagerDevices::missingPrivacySettingsSaysWhere_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("where");
    QTest::newRow("screen recording") << 0 << 27 << QStringLiteral("屏幕录制");
    QTest::newRow("camera") << 1 << 28 << QStringLiteral("摄像头");
    QTest::newRow("microphone") << 2 << 29 << QStringLiteral("麦克风");
}

// A desktop without a settings program: the user is told where to grant it.
void TestAppManagerDevices::missingPrivacySettingsSaysWhere()
{
    QFETCH(int, kind);
    QFETCH(int, tag);
    QFETCH(QString, where);
    m_desktop = std::make_unique<TestSupport::FakePrograms>();   // no program in it
    ZelSim::reportPermissionDenied(kind);
    QVERIFY(ZelSim::settle());
    // The pointer stays valid for the whole test because the notice reuses this box rather than
    // opening a second one.
    QDlgMessageBox* box = boxOf(tag);
    ZelSim::clearJournal();
    // Starts after the prompt is shown and so counts two answers: the one to the prompt and the
    // one to the notice.
    QSignalSpy ends(&QGlobalData::Instance(), &QGlobalData::sigEndDlgMessage);

    QTest::mouseClick(box->okButton(), Qt::LeftButton);

    // The attempt to open the page is still recorded; that no program could be started shows in
    // the notice that follows.
    ZEL_COMPARE_CALLS("PlatformOperateMac::openMacSecuritySetting", 1);
    QVERIFY(box->isVisible());
    // The tag changes together with the text. If the box kept its permission tag, acknowledging
    // the notice would be taken for another grant and try to open the page again.
    QCOMPARE(box->m_iMsgTag, int(MsgDlgBox_Tip));
    QCOMPARE(boxMessage(box), QStringLiteral("未找到系统隐私设置，请在系统设置的隐私（%1）中授权").arg(where));
    QCOMPARE(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"))->text(), QStringLiteral("我知道了"));
    QVERIFY(!box->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"))->isVisible());

    // Taking note of it opens nothing more.
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    QVERIFY(!box->isVisible());
    ZEL_COMPARE_CALLS("PlatformOperateMac::openMacSecuritySetting", 1);
    QCOMPARE(ends.count(), 2);
    // The second argument of the signal is the tag, so the second answer is shown to belong to the
    // notice.
    QCOMPARE(ends.at(1).at(1).toInt(), int(MsgDlgBox_Tip));
}

void TestAppManagerDevices::grantedAccessClosesThePrompt_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("granted");
    QTest::newRow("camera granted") << 1 << true;
    QTest::newRow("camera refused") << 1 << false;
    QTest::newRow("microphone granted") << 2 << true;
    QTest::newRow("microphone refused") << 2 << false;
}

void TestAppManagerDevices::grantedAccessClosesThePrompt()
{
    QFETCH(int, kind);
    QFETCH(bool, granted);
    // The rows use kinds 1 and 2 alone, so whatever isn't the camera is the microphone's box, tag
    // 29.
    const int tag = kind == 1 ? 28 : 29;
    ZelSim::reportPermissionDenied(kind);
    QVERIFY(ZelSim::settle());
    QVERIFY(boxOf(tag)->isVisible());
    // The decision is set before the request, since the request reads it while the queue settles.
    ZelSim::setAccessGranted(kind, granted);
    ZelSim::clearJournal();

    ZelSim::requestAccess(kind);
    QVERIFY(ZelSim::settle());

    ZEL_COMPARE_CALLS("PlatformOperateMac::GetCameraAccess", kind == 1 ? 1 : 0);
    ZEL_COMPARE_CALLS("PlatformOperateMac::GetMicAccess", kind == 2 ? 1 : 0);
    if (granted) {
        // The close is queued by the decision and may run later than settle, so the check retries
        // instead of looking once.
        QTRY_VERIFY(!boxOf(tag)->isVisible());
    } else {
        // A close would have been queued by the decision, which has run.
        QCoreApplication::sendPostedEvents();
        QVERIFY(boxOf(tag)->isVisible());
    }
    // Closing is not a grant: no preferences page.
    ZEL_COMPARE_CALLS("PlatformOperateMac::openMacSecuritySetting", 0);
}

// Another question on the camera's box by now (such as the notice that
// follows an answer) stays.
void TestAppManagerDevices::grantedAccessLeavesOtherQuestions()
{
    ZelSim::reportPermissionDenied(1);
    QVERIFY(ZelSim::settle());
    QDlgMessageBox* box = boxOf(28);
    // Reuses the camera's box for a question with tag 10. The box is still the one filed under 28,
    // so the tag it carries now is what tells the two questions apart.
    box->CustomizeDialog(QStringLiteral("确定结束会议？"), QStringLiteral("结束"), QStringLiteral("取消"), 10,
                         QStringLiteral("提示"));
    QSignalSpy ends(&QGlobalData::Instance(), &QGlobalData::sigEndDlgMessage);

    ZelSim::requestAccess(1);
    QVERIFY(ZelSim::settle());
    QCoreApplication::sendPostedEvents();   // the close queued by the grant

    QVERIFY(box->isVisible());
    QCOMPARE(box->m_iMsgTag, 10);
    // Without an end signal, nobody was told that the question had been answered.
    QCOMPARE(ends.count(), 0);
}

// A manager's boxes are its own: shown again after a close it is the same
// box, one per kind, and they go with the manager.
void TestAppManagerDevices::permissionBoxesGoWithTheManager()
{
    // This manager is not published in QGlobalData, so boxOf still asks the fixture's manager, and
    // the two can be compared.
    auto* manager = new NorvaneAppManager(nullptr);
    ZelSim::reportPermissionDenied(1);
    QVERIFY(ZelSim::settle());
    // A QPointer turns null when its object is destroyed, which is how the end of the test sees
    // that the boxes are gone.
    QPointer<QDlgMessageBox> camera = manager->permissionBox(28);
    QVERIFY(camera && camera->isVisible());
    QVERIFY(camera != boxOf(28));
    // A box is made when its kind is first denied, so the microphone has none yet.
    QVERIFY(!manager->permissionBox(29));

    QTest::keyClick(camera, Qt::Key_Escape);
    QVERIFY(!camera->isVisible());
    ZelSim::reportPermissionDenied(1);
    ZelSim::reportPermissionDenied(2);
    QVERIFY(ZelSim::settle());
    // Closing with Escape hid the box without destroying it; the next denial shows the same object
    // again.
    QCOMPARE(manager->permissionBox(28), camera.data());
    QVERIFY(camera->isVisible());
    QPointer<QDlgMessageBox> microphone = manager->permissionBox(29);
    QVERIFY(microphone && microphone != camera && microphone->isVisible());

    delete manager;
    QVERIFY(!camera);
    QVERIFY(!microphone);
}

void TestAppManagerDevices::chatEditionAsksTheChatApplication_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("camera") << 1 << QStringLiteral("@ReqCameraAccess");
    QTest::newRow("microphone") << 2 << QStringLiteral("@ReqMicrophoneAccess");
}

void TestAppManagerDevices::chatEditionAsksTheChatApplication()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    // Switches to the chat edition for this row; cleanup sets the flag back, even if a check below
    // fails.
    CGlobal::Instance().m_bIsZelChatMeeting = true;
    LogCapture log;

    ZelSim::requestAccess(kind);
    QVERIFY(ZelSim::settle());

    // The request is seen through the log: the manager writes the message it shares with the chat
    // application, "@ReqCameraAccess" for the camera.
    QVERIFY2(log.contains(QStringLiteral("sharing memory string: ") + message),
             qPrintable(log.lines().join(QLatin1Char('\n'))));
    // With the chat application asked, the manager must not request access from the platform
    // itself, for either kind.
    ZEL_COMPARE_CALLS("PlatformOperateMac::GetCameraAccess", 0);
    ZEL_COMPARE_CALLS("PlatformOperateMac::GetMicAccess", 0);
}

ZEL_TEST_MAIN(TestAppManagerDevices)
#include "tst_appmanager_devices.moc"
