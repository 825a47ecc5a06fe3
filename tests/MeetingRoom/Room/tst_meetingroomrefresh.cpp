// Refreshing the room's parts for one attendee, the attendee panel's search,
// media warnings during a local recording, and the room's accessors and
// small operations.
#include "RoomFixture.h"

#include "Component/WidgetNoApply.h"
#include "MeetingRoom/Attendees/ApplyListWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ControllerTest;

class TstMeetingRoomRefresh : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // Hands the outcome back instead of checking it here: QVERIFY returns only from the function
    // it stands in, so the test itself has to check and stop before it touches a room that did not
    // open.
    [[nodiscard]] bool joinRoom()
    {
        return m_room.join(RoomTest::Join().settledOnly());
    }
    static CVideoCtrl* local() { return QGlobalData::Instance().GetLocalVideoCtrlPtr(); }
    // Another attendee's tile (the video area adds them; here the test does).
    static CVideoCtrl* remote()
    {
        QGlobalData& hub = QGlobalData::Instance();
        // A tile added by an earlier call is reused, so the retries of QTRY_VERIFY and later calls
        // in the same test get the same pointer and "r1" is not added twice.
        if (CVideoCtrl* tile = hub.GetVideoCtrPtrByUserID("r1"))
            return tile;
        auto* tile = new CVideoCtrl;
        tile->SetUserId("r1");
        FullCustomerInfo info;
        info.customer_id = 30555;
        info.device_id = "r1";
        info.nick_name = "李四";
        // Role 3 is a plain attendee, as in the attendee row of titleOfAPopupPanelByRole_data().
        info.role = 3;
        tile->SetFullCustomerInfo(info);
        // A tile the hub does not take gives null, which the callers' QTRY_VERIFY counts as not
        // ready yet.
        return hub.AddVideoCtrl("r1", tile) ? tile : nullptr;
    }
    ToolBarWidget* toolbar() { return room()->form()->toolbarWidget; }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Qt Test runs this after each data row too, also after a failed one, so the next join starts
    // from a closed room. The toasts go last, which also removes those raised while closing.
    void cleanup()
    {
        QVERIFY(m_room.close());
        clearToasts();
    }

    // The last column is how much the toolbar's invite counter must grow. Part 4 stands in two
    // rows, which shows that the attendee decides as well as the part: another attendee's
    // microphone adds 0, the local one adds 1.
    void updateUIPartTouchesTheInviteButton_data()
    {
        QTest::addColumn<int>("part");
        QTest::addColumn<bool>("self");
        QTest::addColumn<int>("inviteUpdates");
        QTest::newRow("hand state") << 3 << false << 1;
        // A number that is no known part must still refresh the button once rather than be
        // dropped.
        QTest::newRow("outside the range") << 42 << false << 1;
        QTest::newRow("mic of another attendee") << 4 << false << 0;
        QTest::newRow("camera of another attendee") << 5 << false << 0;
        QTest::newRow("local mic") << 4 << true << 1;
        QTest::newRow("tile mute") << 2 << false << 1;
    }
    void updateUIPartTouchesTheInviteButton()
    {
        QFETCH(int, part);
        QFETCH(bool, self);
        QFETCH(int, inviteUpdates);
        QVERIFY(joinRoom());
        QTRY_VERIFY(remote());
        CVideoCtrl* who = self ? local() : remote();
        // The counter may already have moved during the join, so only its growth from here on is
        // compared.
        const int before = toolbar()->inviteUpdates();
        room()->UpdateUIPart(static_cast<MeetingRoomUIPart>(part), who);
        QCOMPARE(toolbar()->inviteUpdates() - before, inviteUpdates);
        // A null record changes nothing at all.
        room()->UpdateUIPart(UIPart_HandState, nullptr);
        // Still measured from the first reading: in the hand state row the difference stays 1,
        // while a null record that got through would make it 2.
        QCOMPARE(toolbar()->inviteUpdates() - before, inviteUpdates);
    }

    // UpdateUIPart is given only the part and the tile, so the on or off state has to be on the
    // tile before the call; the toolbar then takes it from there.
    void localMicAndCameraReachTheToolbar()
    {
        QVERIFY(joinRoom());
        local()->SetOpenMic(true);
        room()->UpdateUIPart(UIPart_LocalMic, local());
        QVERIFY(toolbar()->isMicOn());
        // Switching back shows that the button follows the tile in both directions and is not just
        // turned on by a refresh.
        local()->SetOpenMic(false);
        room()->UpdateUIPart(UIPart_LocalMic, local());
        QVERIFY(!toolbar()->isMicOn());
        local()->SetOpenCamera(true);
        room()->UpdateUIPart(UIPart_LocalCamera, local());
        QVERIFY(toolbar()->isCameraOn());
    }

    // The close button keeps 36 pixels from its left edge to the panel's right edge in both sizes:
    // 520 - 36 = 484 for the host and 400 - 36 = 364 for the attendee. Only the attendee's title
    // carries the number of people.
    void titleOfAPopupPanelByRole_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("close");
        QTest::addColumn<bool>("countInTitle");
        QTest::newRow("host") << 1 << QSize(520, 500) << QPoint(484, 10) << false;
        QTest::newRow("attendee") << 3 << QSize(400, 460) << QPoint(364, 10) << true;
    }
    void titleOfAPopupPanelByRole()
    {
        QFETCH(int, role);
        QFETCH(QSize, size);
        QFETCH(QPoint, close);
        QFETCH(bool, countInTitle);
        QVERIFY(joinRoom());
        // The sizes below belong to the floating panel, so the style must be set before the
        // refresh; a docked panel keeps its geometry, as the next test shows.
        room()->m_emAttendeeStyle = ResizeableWindowStyle_Float;
        local()->SetRole(role);
        room()->UpdateUIPart(UIPart_AttendeeTitle, local());
        Ui::MeetingRoomDialog* f = room()->form();
        QCOMPARE(static_cast<QWidget*>(f->WidgetAttendeeAndChat)->size(), size);
        QCOMPARE(f->pushButtonCloseAttendeeAndChat->pos(), close);
        QCOMPARE(f->searchLineEdit->x(), 20);
        // The search field takes what the margins and the cancel button leave: 520 - 88 = 432 for
        // the host, 400 - 88 = 312 for the attendee.
        QCOMPARE(f->searchLineEdit->width(), size.width() - 88);
        QCOMPARE(f->pushButtonCancelSearch->size(), QSize(40, 34));
        // The number comes from the hub at the moment of comparison, so the test does not depend
        // on how many attendees the join brings.
        const QString title = countInTitle
                                  ? QStringLiteral("参会者(%1人)").arg(QGlobalData::Instance().GetAttendeeNum())
                                  : QStringLiteral("参会者");
        QCOMPARE(f->labelTitle->text(), title);
        // The same title refresh also passes the role on to the basic settings dialog.
        QCOMPARE(room()->GetBasicSettingDlgPtr()->role(), role);
    }

    // Role 1 would give a floating panel 520 x 500. With style 2 the size must stay as it was,
    // while the role still reaches the settings dialog, so the two effects of the refresh are
    // independent.
    void dockedPanelTitleKeepsTheGeometry()
    {
        QVERIFY(joinRoom());
        room()->m_emAttendeeStyle = 2;
        QWidget* container = room()->form()->WidgetAttendeeAndChat;
        const QSize before = container->size();
        local()->SetRole(1);
        room()->UpdateUIPart(UIPart_AttendeeTitle, local());
        QCOMPARE(container->size(), before);
        QCOMPARE(room()->GetBasicSettingDlgPtr()->role(), 1);
    }

    // The caption is compared only in rows where the list is hidden. Two captions are told apart:
    // a search that finds nothing among existing applications, and a page that has no applications
    // at all.
    void searchOfTheApplicationsPage_data()
    {
        QTest::addColumn<QStringList>("applications");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no match") << QStringList{"李四"} << "王" << false << "没有搜索结果";
        QTest::newRow("cleared, none") << QStringList{} << "" << false << "没有申请信息";
        QTest::newRow("match") << QStringList{"李四", "王五"} << "王" << true << "";
        // Tags in the typed text are taken literally: the name inside them must not be searched on
        // its own, and the caption is the same as for any other miss.
        QTest::newRow("markup") << QStringList{"李四"} << "<b>王</b>" << false << "没有搜索结果";
    }
    void searchOfTheApplicationsPage()
    {
        QFETCH(QStringList, applications);
        QFETCH(QString, text);
        QFETCH(bool, listShown);
        QFETCH(QString, caption);
        QVERIFY(joinRoom());
        Ui::MeetingRoomDialog* f = room()->form();
        f->frameAttendeeAndChat->show();
        room()->show();
        auto* apply = f->widgetApply->findChild<ApplyListWidget*>();
        QVERIFY(apply);
        int i = 0;
        for (const QString& name : applications) {
            tagApplyInfo info;
            info.strNickName = name.toStdString();
            // The counter is raised here and reused in the next line, so the first application
            // gets u1 with r1 and the second u2 with r2.
            info.strUserID = "u" + std::to_string(++i);
            info.strReqID = "r" + std::to_string(i);
            info.iApplyType = 2;
            apply->addApply(info);
        }
        // Page 2 holds the applications. It has to be chosen before typing, because the search
        // line serves whichever page is current.
        room()->slotAttendeeListPageBtnClick(2);
        // QLineEdit reports a change only when the text differs. Without this first text, setting
        // an empty text on an empty field would start no search in the cleared row.
        f->searchLineEdit->setText(QStringLiteral("x"));
        f->searchLineEdit->setText(text);
        // isHidden() reads the widget's own flag, so the result does not depend on whether its
        // parents are on screen. The list and the placeholder must be exact opposites.
        QCOMPARE(!f->widgetApply->isHidden(), listShown);
        QCOMPARE(!f->widgetNoApply->isHidden(), !listShown);
        if (!listShown)
            QCOMPARE(f->widgetNoApply->m_strText, caption);
    }

    // The start type matters only on page 1, where 0 searches the attendees with an open
    // microphone and 1 those who have not joined.
    void searchOfTheFirstTwoPagesGoesToTheHub_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("startType");
        QTest::newRow("all") << 0 << 0;
        QTest::newRow("not muted") << 1 << 0;
        QTest::newRow("not joined") << 1 << 1;
    }
    // Spies on all three search signals of the hub and expects exactly one of them, once, with the
    // typed text. Afterwards it changes pages to see that the text is stored per page and that the
    // cancel button clears it.
    void searchOfTheFirstTwoPagesGoesToTheHub()
    {
        QFETCH(int, page);
        QFETCH(int, startType);
        QVERIFY(joinRoom());
        QGlobalData& hub = QGlobalData::Instance();
        QSignalSpy all(&hub, &QGlobalData::sigSearchAttendeeListByText);
        QSignalSpy micOn(&hub, &QGlobalData::sigSearchAttendeeMicOnListByText);
        QSignalSpy unjoined(&hub, &QGlobalData::sigZelChatSearchUnJoinListByText);
        room()->slotAttendeeListPageBtnClick(page);
        CGlobal::m_startType = startType;
        room()->form()->searchLineEdit->setText(QStringLiteral("李"));
        // Set back before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the start type changed for the following tests.
        CGlobal::m_startType = 0;
        QSignalSpy* expected = page == 0 ? &all : (startType ? &unjoined : &micOn);
        QCOMPARE(expected->count(), 1);
        QCOMPARE(expected->at(0).at(0).toString(), QStringLiteral("李"));
        // A sum of 1 rules out the other two signals. The spies were in place before the page was
        // chosen, so it also says that changing the page sends no search by itself.
        QCOMPARE(all.count() + micOn.count() + unjoined.count(), 1);
        // Each page keeps its own text.
        room()->slotAttendeeListPageBtnClick(page == 0 ? 1 : 0);
        QCOMPARE(room()->form()->searchLineEdit->text(), QString());
        room()->slotAttendeeListPageBtnClick(page);
        QCOMPARE(room()->form()->searchLineEdit->text(), QStringLiteral("李"));
        room()->form()->pushButtonCancelSearch->click();
        QCOMPARE(room()->form()->searchLineEdit->text(), QString());
    }

    void notMutedButtonText()
    {
        QVERIFY(joinRoom());
        local()->SetOpenMic(true);
        room()->setPushButtonNotMuteText();
        // Both sides are evaluated again on each try, so the caption and the hub's count may
        // settle together.
        QTRY_COMPARE(room()->form()->pushButtonNotMute->text(),
                     QStringLiteral("未静音(%1人)").arg(QGlobalData::Instance().GetUserNotMuteCount()));
        // With start type 1 the same button stands for those who have not joined, so its caption
        // changes and the open microphone set above no longer counts.
        CGlobal::m_startType = 1;
        room()->setPushButtonNotMuteText();
        QTRY_COMPARE(room()->form()->pushButtonNotMute->text(), QStringLiteral("未入会(0人)"));
        CGlobal::m_startType = 0;
    }

    // Toast and end of recording are separate columns because they do not go together: 2108 ends
    // the recording with a message, 2109 ends it silently, and another code leaves it running.
    void mediaWarnings_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("toast");
        QTest::addColumn<bool>("ends");
        QTest::newRow("2108 start failed") << 2108 << true << true;
        QTest::newRow("2109 stopped") << 2109 << false << true;
        QTest::newRow("other") << 2110 << false << false;
    }
    void mediaWarnings()
    {
        QFETCH(int, code);
        QFETCH(bool, toast);
        QFETCH(bool, ends);
        QVERIFY(joinRoom());
        // Puts the room into the recording state directly; without it, the check that the flag is
        // cleared would prove nothing.
        room()->m_bRecording = true;
        auto* bar = room()->findChild<RecordFloatBar*>();
        QVERIFY(bar);
        const int before = bar->finishedCount();
        const QString text = QStringLiteral("warning");   // the handler only reads it
        // The second argument is the address of a QString passed as an integer, so the string has
        // to live until the call returns. It goes through uintptr_t, which is wide enough for a
        // pointer, before it becomes a long long.
        QCOMPARE(room()->OnWebrtcWarning(code, static_cast<long long>(reinterpret_cast<uintptr_t>(&text))), 0);
        QCOMPARE(bar->finishedCount() - before, ends ? 1 : 0);
        QCOMPARE(room()->m_bRecording, !ends);
        // Compared with the expected bool, not just verified, so the rows without a toast also
        // prove that none appeared.
        QCOMPARE(toastTexts().contains(QStringLiteral("启动录制失败，请重新再试")), toast);
    }

    // ---- accessors and small operations ----

    void helpButtonOnlyForViewersInAGroup_data()
    {
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("shown");
        QTest::newRow("viewer in a group") << "g1" << "VIEWER" << true;
        QTest::newRow("viewer outside groups") << "" << "VIEWER" << false;
        // The right is compared with its case, so "viewer" does not count as "VIEWER".
        QTest::newRow("lower case") << "g1" << "viewer" << false;
        QTest::newRow("group host") << "g1" << "HOST" << false;
    }
    void helpButtonOnlyForViewersInAGroup()
    {
        QFETCH(QString, group);
        QFETCH(QString, right);
        QFETCH(bool, shown);
        QVERIFY(joinRoom());
        ZelSim::setLocalGroup(group.toStdString());
        QVERIFY(room()->GetGroupDiscussionInPtr());
        room()->GetGroupDiscussionInPtr()->SetRightAuth(right);
        QCOMPARE(room()->IsShowHelpBtn(), shown);
        ZelSim::setLocalGroup("");
    }

    // An unknown id gives an empty nickname and a null tile instead of an error. For a known
    // attendee the lookup must return the very tile the hub holds, which is why pointers are
    // compared.
    void lookupsOfUnknownUsers()
    {
        QVERIFY(joinRoom());
        QCOMPARE(room()->GetMeetingNicknameByMeetingUserId("nobody"), std::string());
        QVERIFY(!room()->GetMeetingUserInfoById("nobody"));
        QTRY_VERIFY(remote());
        CVideoCtrl* other = remote();
        QCOMPARE(room()->GetMeetingNicknameByMeetingUserId(other->GetUserID()), other->GetNickName().toStdString());
        QCOMPARE(room()->GetMeetingUserInfo(*other->GetCustomerInfo()), other);
        QCOMPARE(room()->GetRoomToolbarPtr(), toolbar());
    }

    void tabButtonOfTheShownPageDoesNothing()
    {
        QVERIFY(joinRoom());
        Ui::MeetingRoomDialog* ui = room()->form();
        // The attendee page, opened from the toolbar.
        QTest::mouseClick(toolbar()->button(QStringLiteral("toolButtonAttendee")), Qt::LeftButton);
        QTRY_VERIFY(ui->pushButtonDrop->isVisible());
        // Index 0 is the attendee page, so the click on its tab below asks for what is already
        // shown.
        QCOMPARE(ui->stackedWidgetAttendeeAndChat->currentIndex(), 0);
        auto* drop = static_cast<QWidget*>(ui->pushButtonDrop);
        const QPoint before = drop->pos();
        // The side panel is shown anew only for the other page's tab.
        QSignalSpy panelShown(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigWBDialogShow);
        QTest::mouseClick(ui->pushButtonAttendee, Qt::LeftButton);
        QCOMPARE(panelShown.count(), 0);
        QCOMPARE(drop->pos(), before);
        QTest::mouseClick(ui->pushButtonChat, Qt::LeftButton);
        QTRY_COMPARE(panelShown.count(), 1);
        QVERIFY(panelShown.first().at(1).toBool());
        QPushButton* chat = ui->pushButtonChat;
        // The marker is aligned with the chosen tab by right edges, x plus width on both sides,
        // and is polled because it may move after the signal.
        QTRY_COMPARE(drop->x() + drop->width(), chat->x() + chat->width());
    }

    void themeMessage()
    {
        QVERIFY(joinRoom());
        // Two zeros carry no record; the handler must return without touching the theme.
        room()->OnModifyMeetingTheme(0, 0);
        QCOMPARE(room()->m_strMeetingTheme, std::string());
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->meeting_topic = "新主题";
        ZelSim::postRecord(WM_MODIFY_MEETING_THEME, record, 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(room()->m_strMeetingTheme, std::string("新主题"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::SetCurrentMeetingTheme", 1);
        QCOMPARE(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme(), std::string("新主题"));
        // The theme goes into the invitation link percent-encoded as UTF-8: three characters of
        // three bytes each give the nine escapes.
        QVERIFY(room()->m_qstrLongInviteUrl.contains(QStringLiteral("title=%E6%96%B0%E4%B8%BB%E9%A2%98")));
        // The receiver of the message has to release the posted record, so none may be left alive.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    void speechRecognitionAndCamera()
    {
        QVERIFY(joinRoom());
        QVERIFY(room()->GetSubtitleSettingDlgPtr());
        QSignalSpy languages(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSubtitleChangeLanguage);
        QSignalSpy recognition(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSubtitleStartRecognition);
        room()->OnOpenSpeechRecognition();
        QCOMPARE(languages.count(), 1);   // the spoken language of the dialog's choice
        const int system = room()->GetSubtitleSettingDlgPtr()->systemLanguage();
        // No language was picked in this test, so the dialog's system language is sent for both
        // arguments.
        QCOMPARE(languages.first(), (QVariantList{system, system}));
        room()->OnCloseSpeechRecognition();
        QCOMPARE(recognition.count(), 1);
        QCOMPARE(recognition.first().value(0), QVariant(false));
        // With the camera off, a restart must not turn it on. Only after the flag is set does the
        // second call stop the preview and start it again, once each.
        local()->SetOpenCamera(false);
        room()->ReStartCameraIfNeeded();
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartLocalPreviewEx", 0);
        local()->SetOpenCamera(true);
        room()->ReStartCameraIfNeeded();
        ZEL_COMPARE_CALLS("CZelRTCHelper::StopLocalPreviewEx", 1);
        ZEL_COMPARE_CALLS("CZelRTCHelper::StartLocalPreviewEx", 1);
        // The preview starts again with the renderer that draws the local tile.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::StartLocalPreviewEx")).value(0), QVariant(true));
    }

    // The same slot is called twice. While the connection holds it does nothing; once the
    // connection-lost toast exists, it leaves the meeting with a code and a text.
    void reconnectTimeoutLeavesOnlyWhileReconnecting()
    {
        QVERIFY(joinRoom());
        QSignalSpy shown(&QGlobalData::Instance(), &QGlobalData::sigShowMainWidget);
        room()->slot_RtcReconnectTimeout();
        QCOMPARE(shown.count(), 0);
        QVERIFY(ZelSim::dropMediaConnection());
        QVERIFY(ZelSim::settle());
        // The toast pointer marks that the room is reconnecting, so the test waits for it before
        // the timeout comes.
        QTRY_VERIFY(room()->m_pToastRTCConnectionLost);
        room()->slot_RtcReconnectTimeout();
        QCOMPARE(shown.count(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), 65564);
        QCOMPARE(shown.at(0).at(1).toString(), QStringLiteral("RTC信令断开！"));
    }

    // The tip is held back while the share status is 1 and comes through once it is 0. The
    // counter's growth is compared, since the join may have raised it.
    void groupDiscussTipOnlyWithoutShare()
    {
        QVERIFY(joinRoom());
        const int before = toolbar()->groupDiscussTips();
        ShareManager::GetInstance()->SetShareStatus(1);
        room()->OnSigGroupDiscussTip();
        QCOMPARE(toolbar()->groupDiscussTips(), before);
        ShareManager::GetInstance()->SetShareStatus(0);
        room()->OnSigGroupDiscussTip();
        QCOMPARE(toolbar()->groupDiscussTips(), before + 1);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomRefresh)
#include "tst_meetingroomrefresh.moc"
