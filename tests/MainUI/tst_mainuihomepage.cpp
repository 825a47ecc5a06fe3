// The meeting home page and its list manager: the six items in their
// places, one selected at a time, the sub-page of each, the reset of the
// lists when leaving them, scheduling done, the stack's height after any
// number of resizes, the address book asked on the first show, and the
// manager's pages switched by their signals and the library's messages.
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Component/ComboBoxListForMainUi.h"
#include "MainUI/MainUIMeetingJoinWgt.h"
#include "MainUI/MainUIMeetingStartWgt.h"
#include "MainUI/MainUIScreenShareWgt.h"
#include "MainUI/MainUiControlAssistant.h"
#include "MainUI/MainUiMeetingAppointMeeting.h"
#include "MainUI/MainUiMeetingHistoryDetailWgt.h"
#include "MainUI/MainUIMeetingToAttendBlankWgt.h"
#include "MainUI/MainUiMeetingMyMeetingFrm.h"
#include "MainUI/MainUiMeetingPlannedWgt.h"
#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiMyMeetingManagerFrm.h"
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"
#include "MainUI/MeetingCycleWgt.h"
#include "MainUI/SelectButton.h"
#include "QGlobalData.h"
#include "ThreadCallSignalSDK.h"
#include "ZelAccountHelper.h"
#include "ZelSignalListener.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {
// The demo accounts with n planned meetings (ids from 600), none of them mine.
QByteArray withPlanned(int n)
{
    // Only the "appointments" key of the demo document is replaced, so its accounts and other
    // settings stay usable for logIn(). Entry i gets id 600 + i, number 7 followed by 10000000 +
    // i, and a start 30 + i minutes ahead: i = 1 gives id 601 and number 710000001. With n = 0 the
    // list is empty.
    QJsonObject doc = QJsonDocument::fromJson(ZelSim::demoScenario()).object();
    QJsonArray list;
    for (int i = 0; i < n; ++i)
        list.append(QJsonObject{{"id", 600 + i}, {"number", QStringLiteral("7%1").arg(10000000 + i)},
                                {"title", QStringLiteral("计划%1").arg(i)}, {"organizer", "90002"},
                                {"startMinutesFromNow", 30 + i}, {"code", QStringLiteral("k%1").arg(i)}});
    doc.insert("appointments", list);
    return QJsonDocument(doc).toJson();
}

// A failed QVERIFY in here marks the test as failed but returns only from this helper, so the
// calling test still runs on. A scenario has to be loaded before this call if the log-in is to
// work with it.
void logIn()
{
    CZelAccountHelper::GetInstance()->ProcessLogin(0);
    QVERIFY(ZelSim::settle());
    QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
}

// The worker's requests and their answers over before the stand-in is reset.
struct DrainWorkerAtEnd {
    // The empty functor is queued behind whatever the worker already has, and the blocking call
    // returns only once it has run. The answers posted back to this thread are then delivered by
    // sendPostedEvents(). The worker must live in another thread, or the blocking call would
    // deadlock. Without a worker only the posted events are delivered.
    ~DrainWorkerAtEnd()
    {
        if (QObject* worker = QGlobalData::Instance().m_pThreadCallSignalSDK)
            QMetaObject::invokeMethod(worker, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents();
    }
};

// Goes through the button's own mouse handling, so the button draws itself selected. That differs
// from calling mySlotWhichItemSelect() from code, which switches the page but leaves a new button
// other than item 0 undrawn.
void click(SelectButton* b)
{
    QTest::mousePress(b, Qt::LeftButton);
    QTest::mouseRelease(b, Qt::LeftButton);
}
} // namespace

// Drives a real MainUiMeetingWgt through its item buttons, its signals and the library's messages,
// and reads the result from the current item, the stacked widget and the simulator's journal of
// calls. Each test declares its ScopedUserData before the page, so the page is destroyed first and
// the data outlives it. Tests that need planned meetings load the scenario before logging in, and
// log in before building the page. Where calls are counted, the journal is cleared just before the
// step under test, so that earlier pulls do not count.
class TstMainUiHomePage : public QObject {
    Q_OBJECT

private slots:
    // Only the address-book test asks the worker.
    void init() { QGlobalData::Instance().m_bGetContactListTag = true; }

    // The id is not the visual order: item 5 stands at 244, above item 4 at 294. The first five
    // places are 51 pixels apart (40, 91, 142, 193, 244), the last one 50 below. Ids are what
    // itemButton() and currentItem() use, so moving a button must not renumber it.
    void itemsStandInTheirPlaces_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("y");
        QTest::newRow("my meetings") << 0u << "我的会议" << 40;
        QTest::newRow("join") << 1u << "加入会议" << 91;
        QTest::newRow("start") << 2u << "发起会议" << 142;
        QTest::newRow("schedule") << 3u << "预约会议" << 193;
        QTest::newRow("share screen") << 4u << "屏幕共享" << 294;
        QTest::newRow("control assistant") << 5u << "会控助手" << 244;
    }
    // The page is neither shown nor clicked, so this is the state the constructor leaves: item 0
    // selected and drawn so, with the list manager on top of the stack.
    void itemsStandInTheirPlaces()
    {
        QFETCH(uint, id);
        QFETCH(QString, text);
        QFETCH(int, y);
        TestSupport::ScopedUserData data;
        MainUiMeetingWgt page;
        SelectButton* b = page.itemButton(id);
        QCOMPARE(b->text(), text);
        QCOMPARE(b->pos(), QPoint(0, y));
        QCOMPARE(b->isSelected(), id == 0);
        QCOMPARE(page.currentItem(), 0u);
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getMeetingManagerFrm()));
    }

    // Leaving the lists drops what they held once; coming back pulls them
    // once.
    void clickingSwitchesPagesAndResetsListsOnce()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(withPlanned(2)));
        logIn();
        MainUiMeetingWgt page;
        page.resize(860, 602);
        page.show();
        MainUiMeetingMyMeetingFrm* lists = page.getMeetingManagerFrm()->listsFrm();
        // Set up after the page is built and shown, so the count of 1 checked further down belongs
        // to the one later click on item 0.
        QSignalSpy selected(page.itemButton(0), &SelectButton::mySigSelected);
        QCOMPARE(lists->plannedRecordCount(), 2);
        // "0" is the cursor of a list not pulled yet. It must have moved here, or the check for
        // "0" after leaving the lists would prove nothing.
        QVERIFY(lists->appointCursor() != QLatin1String("0"));

        // Filled while the share page is still hidden, to show that entering the page empties the
        // field.
        page.getScreenShareWgt()->codeEdit()->setText(QStringLiteral("ABC123"));
        click(page.itemButton(4));
        QCOMPARE(lists->plannedRecordCount(), 0);
        QCOMPARE(lists->appointCursor(), QStringLiteral("0"));
        // Cleared once the lists have been left, so the counts below cover the moves among the
        // other pages and then the return.
        ZelSim::clearJournal();
        QCOMPARE(page.currentItem(), 4u);
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getScreenShareWgt()));
        QVERIFY(page.getScreenShareWgt()->codeEdit()->text().isEmpty());
        QVERIFY(page.itemButton(4)->isSelected());
        QVERIFY(!page.itemButton(0)->isSelected());

        click(page.itemButton(5));
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getControlAssistant()));
        QVERIFY(!page.itemButton(4)->isSelected());
        click(page.itemButton(5));   // already selected: nothing
        QCOMPARE(page.currentItem(), 5u);

        click(page.itemButton(2));
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getMainUIMeetingStartWgtPtr()));
        click(page.itemButton(1));
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getMainUIMeetingJoinWgtPtr()));
        click(page.itemButton(3));
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getAppointMeeting()));

        // Going through items 5, 2, 1 and 3 has not pulled the list: only the return to item 0 may
        // do so, and exactly once.
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 0);
        click(page.itemButton(0));
        QCOMPARE(selected.count(), 1);
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getMeetingManagerFrm()));
        QVERIFY(lists->isVisible());
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 1);
        QCOMPARE(lists->plannedItems().size(), 2);

        // From code: the previous button is released, the new one not drawn
        // selected (but for item 0).
        page.mySlotWhichItemSelect(2);
        QVERIFY(!page.itemButton(0)->isSelected());
        QVERIFY(!page.itemButton(2)->isSelected());
        // Item 0 is the exception: selecting it from code also draws its button selected.
        // schedulingDoneShowsTheLists() relies on the same outcome.
        page.mySlotWhichItemSelect(0);
        QVERIFY(page.itemButton(0)->isSelected());
        // Editing a meeting leads to the schedule form, so the current item becomes 3 without a
        // click on its button.
        page.editMetting(7);
        QCOMPARE(page.currentItem(), 3u);
    }

    // The form's success signal is emitted directly, with no form filled in. The page has to react
    // within the emission, as nothing waits before the checks. Button 3 was drawn selected by a
    // real click, so this also shows that the old button is released when the switch comes from a
    // signal.
    void schedulingDoneShowsTheLists()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingWgt page;
        page.show();
        click(page.itemButton(3));
        QVERIFY(page.itemButton(3)->isSelected());
        emit page.getAppointMeeting()->sigAppointMeetingSuccess();
        QCOMPARE(page.currentItem(), 0u);
        QVERIFY(!page.itemButton(3)->isSelected());
        QVERIFY(page.itemButton(0)->isSelected());
        QCOMPARE(page.stack()->currentWidget(), static_cast<QWidget*>(page.getMeetingManagerFrm()));
        QVERIFY(page.getMeetingManagerFrm()->listsFrm()->isVisible());
    }

    // The schedule form, the control assistant and the list manager's
    // detail pages are built on their first use, each once; built on their
    // parents, they still take the looks their style sheets give them.
    void hiddenPagesComeOnFirstUse()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingWgt page;
        page.resize(860, 602);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page, TestWaits::kHangMs));
        // findChildren() searches the whole tree below the page and only sees objects that exist,
        // so the check cannot itself create a page the way a building getter could.
        QVERIFY(page.findChildren<MainUiMeetingAppointMeeting*>().isEmpty());
        QVERIFY(page.findChildren<MainUiControlAssistant*>().isEmpty());
        QVERIFY(page.findChildren<MainUiMeetingHistoryDetailWgt*>().isEmpty());
        QVERIFY(page.findChildren<MainUi_Meeting_ScheduleMeetingWgt*>().isEmpty());
        QVERIFY(page.findChildren<MeetingCycleWgt*>().isEmpty());

        click(page.itemButton(1));
        // The pixel size comes from the style sheet. It is read after the page has been entered,
        // when the styles have been applied.
        QCOMPARE(page.getMainUIMeetingJoinWgtPtr()->numberBox()->font().pixelSize(), 14);
        click(page.itemButton(3));
        QCOMPARE(page.findChildren<MainUiMeetingAppointMeeting*>().size(), 1);
        MainUiMeetingAppointMeeting* form = page.getAppointMeeting();
        QVERIFY(form->isVisible());
        // A page added to the stack late must still fill it entirely, not keep the default size of
        // a new widget.
        QCOMPARE(form->geometry(), page.stack()->rect());
        QCOMPARE(form->findChild<QScrollArea*>()->verticalScrollBar()->width(), 8);
        click(page.itemButton(5));
        QCOMPARE(page.findChildren<MainUiControlAssistant*>().size(), 1);
        QVERIFY(page.getControlAssistant()->isVisible());
        // Coming back to the form must find the existing one: a count of 2 would mean a second
        // form was built and anything typed into the first was lost from view.
        click(page.itemButton(3));
        QCOMPARE(page.findChildren<MainUiMeetingAppointMeeting*>().size(), 1);
        QCOMPARE(page.findChildren<MainUiControlAssistant*>().size(), 1);
        // Entering the form and the assistant must not build the list manager's detail page as a
        // side effect; it is still unused here.
        QVERIFY(page.findChildren<MainUi_Meeting_ScheduleMeetingWgt*>().isEmpty());
    }

    // Repeating 602 catches a height worked out from the stack's own last height, which would
    // shrink with every event. The second row checks that growing leaves no remainder once the
    // page is small again.
    void stackHeightFollowsThePage_data()
    {
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("same size again") << QList<int>{602, 602, 602, 602};
        QTest::newRow("grow and shrink") << QList<int>{602, 700, 650, 602};
    }
    // The event is sent straight to the page, whose own size does not change, so the height has to
    // come from the event. 28 and 15 are taken off: 602 gives 559, 700 gives 657 and 650 gives
    // 607.
    void stackHeightFollowsThePage()
    {
        QFETCH(QList<int>, heights);
        TestSupport::ScopedUserData data;
        MainUiMeetingWgt page;
        for (int h : heights) {
            QResizeEvent event(QSize(860, h), page.size());
            QApplication::sendEvent(&page, &event);
            QCOMPARE(page.stack()->height(), h - 28 - 15);
        }
    }

    void addressBookAskedOnFirstShow()
    {
        TestSupport::ScopedUserData data;
        // Declared between the data and the page, so at the end the page goes first, then the
        // worker is drained, and the user data is released last.
        DrainWorkerAtEnd drain;
        // init() has set the tag, which holds the request back. Resetting it arms the next show:
        // the first show asks, the second does not, and after another reset the next show asks
        // again, which makes two in all.
        QGlobalData::Instance().ResetGetContactListTag();
        QSignalSpy asked(&QGlobalData::Instance(), &QGlobalData::sigSDKThreadReqGetContactList);
        MainUiMeetingWgt page;
        page.show();
        page.hide();
        page.show();
        QCOMPARE(asked.count(), 1);
        QGlobalData::Instance().ResetGetContactListTag();
        page.hide();
        page.show();
        QCOMPARE(asked.count(), 2);
        QGlobalData::Instance().m_bGetContactListTag = true;
    }

    // The same message is posted twice, first with the lists on top and then with the share page
    // on top. Only the second is passed on, as signal value 65546 with the message's first
    // parameter, 5, as its second argument. The listener's signal is emitted directly, so no
    // waiting is needed.
    void screenShareJoinIsRelayedOnlyWhileShown()
    {
        TestSupport::ScopedUserData data;
        MainUiMeetingWgt page;
        page.show();
        QSignalSpy relayed(&page, &MainUiMeetingWgt::MainUiMeetingSignal);
        emit CZelSignalListener::GetInstance()->PostMsg(2079, 5, 0);
        QCOMPARE(relayed.count(), 0);
        click(page.itemButton(4));
        emit CZelSignalListener::GetInstance()->PostMsg(2079, 5, 0);
        QCOMPARE(relayed.count(), 1);
        QCOMPARE(relayed.first().at(0).toInt(), 65546);
        QCOMPARE(relayed.first().at(1).toUInt(), 5u);
    }

    // A meeting cancelled elsewhere (2187): while the lists' manager is
    // hidden nothing happens; while it shows, its other pages close, the
    // planned list is pulled anew and the toast says so.
    void managerCancellationReportOnlyWhileShown()
    {
        TestSupport::ScopedUserData data;
        QVERIFY(ZelSim::loadScenario(withPlanned(2)));
        logIn();
        MainUiMeetingWgt page;
        page.show();
        MainUiMyMeetingManagerFrm* manager = page.getMeetingManagerFrm();
        MainUiMeetingMyMeetingFrm* lists = manager->listsFrm();
        QCOMPARE(lists->plannedItems().size(), 2);
        // The change form takes over the id it is handed. 3 is none of the planned ids 600 and
        // 601, so the check on modifyId() cannot be met by a listed meeting.
        emit manager->scheduleDetail()->sigScheduleMeetingSignalUpdate(3, nullptr);
        QVERIFY(manager->changeForm()->isVisible());
        QCOMPARE(manager->changeForm()->modifyId(), 3);

        // Leaves the manager, so that the first cancellation arrives while it is hidden. The
        // toasts and the journal are cleared after the move, as the move is not under test.
        click(page.itemButton(1));
        ToastProbe::clearToasts();
        ZelSim::clearJournal();
        ZelSim::cancelAppointmentElsewhere(600);
        QVERIFY(ZelSim::settle());
        QVERIFY(!lists->isVisible());
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 0);
        QVERIFY(!ToastProbe::toastShows(QStringLiteral("取消成功")));

        click(page.itemButton(0));
        QVERIFY(lists->isVisible());
        // The change form is opened again so that the lists are covered when the second
        // cancellation arrives. The report must then close the form and bring the lists back.
        emit manager->scheduleDetail()->sigScheduleMeetingSignalUpdate(3, nullptr);
        QVERIFY(!lists->isVisible());
        // Returning to item 0 may have pulled the list already, so the journal is cleared to let
        // the count of 1 stand for the cancellation's own pull.
        ZelSim::clearJournal();
        ZelSim::cancelAppointmentElsewhere(601);
        QVERIFY(ZelSim::settle());
        QVERIFY(lists->isVisible());
        QVERIFY(!manager->changeForm()->isVisible());
        ZEL_COMPARE_CALLS("MeetingApi_GetAttendList", 1);
        QCOMPARE(ToastProbe::toastCount(QStringLiteral("取消成功")), 1);
        // Both planned meetings are gone by now: 600 was cancelled while the manager was hidden,
        // 601 while it showed. The new pull therefore brings nothing, and the blank page takes the
        // list's place.
        QVERIFY(lists->plannedItems().isEmpty());
        QVERIFY(lists->toAttendBlankPage());
    }

    // The request comes over the global signal, not from a page of the manager, and covers the
    // lists. Going back leads to the schedule detail and not to the lists, although the lists were
    // what showed before.
    void recurrencePageReturnsToTheDetail()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingWgt page;
        page.show();
        MainUiMyMeetingManagerFrm* manager = page.getMeetingManagerFrm();
        emit QGlobalData::Instance().sigShowMeetingCycle(QStringLiteral("周会"), QStringLiteral("每周一"), 0,
                                                       QStringLiteral("r1"), 0);
        QVERIFY(manager->cyclePage()->isVisible());
        QCOMPARE(manager->cyclePage()->seriesId(), QStringLiteral("r1"));
        QVERIFY(!manager->listsFrm()->isVisible());
        manager->cyclePage()->on_pbBack_clicked();
        QVERIFY(manager->scheduleDetail()->isVisible());
        QVERIFY(!manager->cyclePage()->isVisible());
    }

    void refusedExportPullsThePastListAgain()
    {
        TestSupport::ScopedUserData data;
        logIn();
        MainUiMeetingWgt page;
        page.show();
        // Showing the page may pull lists too, so the journal is cleared to count only what the
        // export signal sets off. The request is expected within the emission, as nothing waits
        // before the count.
        ZelSim::clearJournal();
        emit page.getMeetingManagerFrm()->historyDetail()->myMeetingSignalExportSummary(1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::GetHistoryInfoApi", 1);
    }
};

ZEL_TEST_MAIN(TstMainUiHomePage)
#include "tst_mainuihomepage.moc"
