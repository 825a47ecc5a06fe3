// The program's drop-down lists answer the keys of a list while they are
// open, under the program's own application object: the arrows move the
// mark in the list and leave the box's value alone, Return takes the marked
// row into the box and closes the list, Escape closes it and changes
// nothing. The keys reach the box, which keeps the focus; the hub hears no
// Escape of the meeting windows.
#include "SettingsWindowFixture.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "DataManager.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUi_Setting_AudioWgt.h"
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"
#include "ZelSim.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <functional>
#include <iterator>
#include <memory>

namespace {

// Where the user opens a list: the box, its list shown as he opened it.
struct Opened {
    ComboBoxListForMainUi* box = nullptr;
    std::shared_ptr<void> keeps;   // the window the box lies in
};

bool shownAndExposed(MeetingRoomComboxList* list)
{
    if (!list->isVisible() || !QTest::qWaitForWindowExposed(list, TestWaits::kHangMs))
        return false;
    // The rows get their places when painted.
    list->grab();
    return true;
}

// A box of a settings page, clicked.
Opened settingsBox(int navId, const std::function<ComboBoxListForMainUi*(QWidget*)>& boxOf)
{
    auto window = std::make_shared<SettingsWindowFixture>();
    if (!window->open())
        return {};
    ComboBoxListForMainUi* box = boxOf(window->choose(navId));
    if (!box || !QTest::qWaitForWindowActive(box->window(), TestWaits::kHangMs))
        return {};
    QTest::mouseClick(box, Qt::LeftButton);
    return {box, window};
}

Opened meetingRoomPage()
{
    return settingsBox(MainUISettingWgt::NavMeetingRoom, [](QWidget* page) {
        auto* p = qobject_cast<MainUi_Setting_MeetingRoomWgt*>(page);
        return p ? p->muteModeBox() : nullptr;
    });
}

Opened audioPage()
{
    RtcHelper::instance()->m_vecSpeakerDevices = {
        {"系统默认", "spk-a", 0, 0, {}}, {"扬声器甲", "spk-a", 1, 1, {}}, {"扬声器乙", "spk-b", 2, 2, {}}};
    CGlobal::Instance().m_qstrSpeakerName = QStringLiteral("系统默认");
    CGlobal::Instance().SetAudioRealOutputID("spk-a");
    return settingsBox(MainUISettingWgt::NavAudio, [](QWidget* page) {
        auto* p = qobject_cast<MainUi_Setting_AudioWgt*>(page);
        return p ? p->speakerBox() : nullptr;
    });
}

// The join panel's number: three joined numbers begin as typed.
Opened joinHistory()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    ZelSim::settle();
    const std::string customer = CZelAccountHelper::GetInstance()->GetCustomerId();
    for (int i = 0; i < 3; ++i)
        DataManager::GetInstance()->InsertMeetingHistoryRecord(std::to_string(100000000 + i), customer);
    auto panel = std::make_shared<MainUIMeetingJoinWgt>();
    panel->show();
    if (!QTest::qWaitForWindowActive(panel.get(), TestWaits::kHangMs))
        return {};
    panel->InitControl();
    ComboBoxListForMainUi* box = panel->numberBox();
    QTest::mouseClick(box->lineEdit(), Qt::LeftButton);
    TestSupport::typeIntoKeyboardFocus(QStringLiteral("1000"));
    return {box, panel};
}

const struct {
    const char* name;
    Opened (*open)();
} kRows[] = {
    {"settings 会议室 page", meetingRoomPage},
    {"settings 音频 page", audioPage},
    {"join-number history", joinHistory},
};

// A key pressed where the user types: in the box, which keeps the focus on
// a desktop while its list is open (the headless platform activates every
// window it shows, the list too, and leaves none active once it is gone).
void press(ComboBoxListForMainUi* box, Qt::Key key) { QTest::keyClick(box, key); }

// The row the list marks for the keys.
int markedRow(const MeetingRoomComboxList* list)
{
    for (int i = 0; i < list->Count(); ++i)
        if (list->itemState(i) == ComboxItemInfo::Hovered || list->itemState(i) == ComboxItemInfo::SelectedHovered)
            return i;
    return -1;
}

} // namespace

class TstListKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
    }
    void cleanup()
    {
        ZelSim::reset();
        m_data.reset();
    }

    void openListAnswersItsKeys_data()
    {
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(kRows)); ++i)
            QTest::newRow(kRows[i].name) << i;
    }
    void openListAnswersItsKeys()
    {
        QFETCH(int, row);
        QVERIFY(qobject_cast<QMyGlobalApplication*>(QCoreApplication::instance()));
        const Opened opened = kRows[row].open();
        QVERIFY2(opened.box, "the box was not there to open");
        ComboBoxListForMainUi* box = opened.box;
        MeetingRoomComboxList* list = box->popupList();
        QVERIFY2(shownAndExposed(list), "the list did not open");
        QVERIFY(list->Count() >= 2);
        QSignalSpy escapes(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigPressKeyEsc);
        const QString before = box->currentText();
        const int beforeIndex = box->currentIndex();

        // Down twice, Up once: the mark moves in the list, the box stays.
        press(box, Qt::Key_Down);
        const int first = markedRow(list);
        QVERIFY2(first >= 0, "Down marked no row of the list");
        press(box, Qt::Key_Down);
        press(box, Qt::Key_Up);
        QCOMPARE(markedRow(list), first);
        QVERIFY(list->isVisible());
        QCOMPARE(box->currentText(), before);
        QCOMPARE(box->currentIndex(), beforeIndex);

        // Escape closes it and changes nothing.
        press(box, Qt::Key_Escape);
        QVERIFY2(!list->isVisible(), "Escape left the list open");
        QCOMPARE(box->currentText(), before);
        QCOMPARE(escapes.count(), 0);

        // Opened again as the user opens it (a click on the box, or the
        // number typed differently), Return takes the marked row.
        if (box->lineEdit())
            press(box, Qt::Key_Backspace);
        else
            QTest::mouseClick(box, Qt::LeftButton);
        QVERIFY2(shownAndExposed(list), "the list did not open again");
        press(box, Qt::Key_Down);
        const int marked = markedRow(list);
        QVERIFY2(marked >= 0, "Down marked no row of the list");
        const QString chosen = list->itemText(marked);
        press(box, Qt::Key_Return);
        QVERIFY2(!list->isVisible(), "Return left the list open");
        QCOMPARE(box->currentText(), chosen);
        QCOMPARE(escapes.count(), 0);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstListKeys)
#include "tst_listkeys.moc"
