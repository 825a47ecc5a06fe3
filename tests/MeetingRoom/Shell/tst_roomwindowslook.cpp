// The meeting room and the windows it opens, under the fonts the program
// starts with: the room with its panels, the toolbar's menus and pickers,
// the settings dialogs, the leave question and a toast. No text is cut off
// by its widget, every window a task bar lists has a title and the icon, and
// no window shows its ground at its corners.
#include "RoomFixture.h"

#include "TestWaits.h"
#include "WindowChecks.h"

#include "AppInterfaceSetup.h"
#include "Login/AppDlgBase.h"
#include "MeetingRoom/Breakout/BreakoutEndWindows.h"
#include "MeetingRoom/Breakout/GroupDiscussionAssign.h"
#include "MeetingRoom/Breakout/GroupDiscussionPersonInfo.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionIn.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussionSetting.h"
#include "MeetingRoom/Settings/DlgNetCheck.h"
#include "MeetingRoom/Settings/DlgQosMonitor.h"
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"
#include "MeetingRoom/Subtitles/DlgAISummary.h"
#include "Dialog/ConfirmWidget3.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "Dialog/QDlgMessageBox.h"
#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Attendees/AttendeeWidget.h"
#include "Common/GenerateResources.h"
#include "MeetingRoom/Attendees/ChatMessageList.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/ResizeableWindowWidget.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Video/DlgLayoutSelection.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsAudioSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"
#include "MeetingRoom/Breakout/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"
#include "MeetingRoom/Settings/PopMenuCameraList.h"
#include "MeetingRoom/Settings/PopMenuMicList.h"
#include "MeetingRoom/Settings/PopMenuSpeakList.h"
#include "MeetingRoom/Settings/PopNetInfoDlg.h"
#include "MeetingRoom/Toolbar/RecordFloatBar.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <map>

using namespace ControllerTest;

namespace {
QString rectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

class TstRoomWindowsLook : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    RoomTest::RoomFixture m_room;

    // The room joined as an attendee, or by its owner, who hosts it.
    MeetingRoomDialog* joinRoom(bool host)
    {
        RoomTest::Join how = host ? RoomTest::Join::asHost() : RoomTest::Join();
        how.clearJournal = false;
        // Checked once the room is done opening and the roles are known.
        if (!m_room.join(how))
            return nullptr;
        if (!QTest::qWaitFor(
                [this, host] {
                    const CVideoCtrl* local = m_room.local();
                    return local && (host ? local->GetRole() == 1 : local->GetRole() >= 3);
                },
                60000))
            return nullptr;
        m_room.room()->show();
        return m_room.room();
    }

    static QStringList checkWindow(QWidget* w)
    {
        if (!w)
            return {QStringLiteral("a window is missing")};
        w->show();
        w->raise();
        const QStringList problems = WindowChecks::clippedTextsOfAllPages(w);
        w->hide();
        return problems;
    }

private slots:
    void initTestCase()
    {
        m_run.begin();
        setUpInterface();
    }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        hideBox();
        QVERIFY(m_room.close());
    }

    void roomTextsFit_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("attendee") << false;
        QTest::newRow("host") << true;
    }
    void roomTextsFit()
    {
        QFETCH(bool, host);
        MeetingRoomDialog* r = joinRoom(host);
        QVERIFY(r);
        ToolBarWidget* toolbar = r->GetRoomToolbarPtr();
        // The panel's strip as the role now known shows it (its host buttons).
        r->GetAttendeeWidgetPtr()->updateMyRole();
        QCOMPARE(r->GetAttendeeWidgetPtr()->muteAllButton()->isHidden(), !host);
        QStringList problems = WindowChecks::clippedTextsOfAllPages(r);
        // The attendee and chat panels, as their buttons open them.
        for (const char* panel : {"toolButtonAttendee", "toolButtonChat"}) {
            QTest::mouseClick(toolbar->button(QLatin1String(panel)), Qt::LeftButton);
            problems << WindowChecks::clippedTextsOfAllPages(r);
        }

        // The toolbar's more menu, as its button opens it.
        QTest::mouseClick(toolbar->button(QStringLiteral("toolButtonMore")), Qt::LeftButton);
        QTRY_VERIFY(r->GetToolBarMorePtr()->isVisible());
        problems << WindowChecks::clippedTextsOfAllPages(r->GetToolBarMorePtr());
        r->GetToolBarMorePtr()->hide();

        // The child windows the room keeps.
        QWidget* windows[] = {r->GetBasicSettingDlgPtr(),      r->GetAudioSettingDlgPtr(),
                              r->GetSubtitleSettingDlgPtr(),   r->GetGroupDiscussionPtr(),
                              r->GetMeetingShareDlgPtr(),      VideoSettingPopWindow::s_pInst,
                              r->GetPopMenuMicPtr(),           r->GetPopMenuSpeakPtr(),
                              r->GetPopMenuCameraPtr(),        r->GetLayoutSelectionPtr(),
                              r->GetSelectShareSourcePtr(),    r->GetMeetingRoomTitlePtr()->netInfoDlg(),
                              r->recordFloatBar()};
        for (QWidget* w : windows)
            problems << checkWindow(w);
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::unnamedWindows());
    }

    // The room's windows, each as the room builds it: the window's ground
    // shows nowhere, its corners cut as round as it paints them.
    void roomWindowsShowNoGround_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* name : {"net check", "quality monitor", "breakout setup", "breakout running",
                                 "breakout settings", "member assignment", "AI summary", "end breakout question",
                                 "minimised room", "breakout ending notice", "subtitle settings",
                                 "meeting settings", "audio settings", "video settings", "dual screens",
                                 "recording bar", "layout editor"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void roomWindowsShowNoGround()
    {
        QFETCH(QString, window);
        MeetingRoomDialog* r = joinRoom(true);
        QVERIFY(r);
        const auto breakout = [r] { return r->GetGroupDiscussionInPtr(); };
        const std::map<QString, std::function<QWidget*()>> find{
            {"net check", [] { return AppDlgBase::makeNetCheckDialog(true); }},
            // The title bar's network button, then the pop-up's quality button.
            {"quality monitor", [r]() -> QWidget* {
                 WindowTitleWidget* title = r->GetMeetingRoomTitlePtr();
                 QTest::mouseClick(title->signalButton(), Qt::LeftButton);
                 PopNetInfoDlg* pop = title->netInfoDlg();
                 if (!QTest::qWaitFor([pop] { return pop->isVisible(); }, TestWaits::kHangMs))
                     return nullptr;
                 QTest::mouseClick(pop->qosMonitorButton(), Qt::LeftButton);
                 return r->GetQosMonitorPtr();
             }},
            {"breakout setup", [r] { return r->GetGroupDiscussionPtr(); }},
            {"breakout running", breakout},
            {"breakout settings", [breakout] { return breakout()->settingDialog(); }},
            {"member assignment", [breakout] { return breakout()->tree()->assignDialog(); }},
            {"AI summary", [r] { return r->GetDlgAISummaryPtr(); }},
            {"end breakout question", [breakout] { return breakout()->breakDiscussion(); }},
            {"minimised room", [r] { return r->GetMinDialogPtr(); }},
            {"breakout ending notice", [breakout] { return breakout()->cutDownNotice(); }},
            {"subtitle settings", [r] { return r->GetSubtitleSettingDlgPtr(); }},
            {"meeting settings", [r] { return r->GetBasicSettingDlgPtr(); }},
            {"audio settings", [r] { return r->GetAudioSettingDlgPtr(); }},
            {"video settings", [] { return VideoSettingPopWindow::s_pInst; }},
            {"dual screens", [r] { return r->GetMultiDisplayDlgPtr(); }},
            {"recording bar", [r] { return r->recordFloatBar(); }},
            {"layout editor", [r] { return r->GetLayoutAddAttendeePtr(); }},
        };
        QPointer<QWidget> w = find.at(window)();
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w, TestWaits::kHangMs));
        WindowChecks::settle();
        const QStringList ground = WindowChecks::backgroundShown(w);
        w->hide();
        ZEL_VERIFY_NO_PROBLEMS(ground);
    }

    // The leave question of the leave button, and an in-room toast.
    void leaveQuestionAndToastTextsFit_data()
    {
        QTest::addColumn<bool>("host");
        QTest::newRow("attendee") << false;
        QTest::newRow("host") << true;
    }
    void leaveQuestionAndToastTextsFit()
    {
        QFETCH(bool, host);
        MeetingRoomDialog* r = joinRoom(host);
        QVERIFY(r);
        QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
        QWidget* question = nullptr;
        QTRY_VERIFY((question = host ? g_pDlgEndMeeting
                                     : static_cast<QWidget*>(QDlgMessageBox::s_pInst)) &&
                    question->isVisible());
        QStringList problems = WindowChecks::clippedTextsOfAllPages(question);
        question->hide();

        // This toast alone, living long enough to be looked at: the join's
        // own toasts end their lives meanwhile on a slow machine.
        const QPointer<Toast> toast =
            Toast::showTipMeetingRoom(QStringLiteral("主持人已将您静音"), r, nullptr, QString(), 120000, false);
        QVERIFY(toast);
        problems << WindowChecks::clippedTextsOfAllPages(toast);
        if (toast)
            emit QGlobalDataSignals::Instance().sigToastRemove(toast);
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::unnamedWindows());
    }

    // The attendee panel docked at the room's right edge, as its button
    // opens it: the search row's "取消" lies wholly inside the panel, not
    // cut by the panel's edge.
    void dockedSearchRowFitsThePanel()
    {
        MeetingRoomDialog* r = joinRoom(false);
        QVERIFY(r);
        QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonAttendee")), Qt::LeftButton);
        Ui::MeetingRoomDialog* f = r->form();
        QTRY_VERIFY(f->frameAttendeeAndChat->isVisible());
        QCOMPARE(r->m_emAttendeeStyle, int(ResizeableWindowStyle_Full));
        QPushButton* cancel = f->pushButtonCancelSearch;
        QTRY_VERIFY(cancel->isVisible());
        WindowChecks::settle();
        QCOMPARE(cancel->visibleRegion().boundingRect(), cancel->rect());
        QCOMPARE(f->searchLineEdit->visibleRegion().boundingRect(), f->searchLineEdit->rect());
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(f->searchWidget));
    }

    // The host's docked attendee panel: each page tab ("全部", "未静音",
    // "申请") shows its whole text inside the panel.
    void dockedPageTabsFitThePanel()
    {
        MeetingRoomDialog* r = joinRoom(true);
        QVERIFY(r);
        QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonAttendee")), Qt::LeftButton);
        Ui::MeetingRoomDialog* f = r->form();
        QTRY_VERIFY(f->frameAttendeeAndChat->isVisible());
        QCOMPARE(r->m_emAttendeeStyle, int(ResizeableWindowStyle_Full));
        QTRY_VERIFY(f->pushButtonApply->isVisible());
        WindowChecks::settle();
        QStringList problems;
        for (QPushButton* tab : {f->pushButtonAllAttendee, f->pushButtonNotMute, f->pushButtonApply}) {
            const int text = QFontMetrics(tab->font()).horizontalAdvance(tab->text());
            const QRect shown = tab->visibleRegion().boundingRect();
            if (text > tab->contentsRect().width() || shown != tab->rect())
                problems << QStringLiteral("%1: text %2 px, tab %3, shown %4 in the panel")
                                .arg(tab->text())
                                .arg(text)
                                .arg(rectText(tab->rect()), rectText(shown));
        }
        ZEL_VERIFY_NO_PROBLEMS(problems);
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(f->attendeeSelectWidget));
    }

    // A prompt over the room does not blend into it: its edge stands out
    // from its own face and from the room under it.
    void promptsStandOutFromTheRoom_data()
    {
        QTest::addColumn<bool>("leavePrompt");
        QTest::newRow("leave question") << true;
        QTest::newRow("notice") << false;
    }
    void promptsStandOutFromTheRoom()
    {
        QFETCH(bool, leavePrompt);
        MeetingRoomDialog* r = joinRoom(false);
        QVERIFY(r);
        QPointer<QWidget> box;
        if (leavePrompt) {
            QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonExitMeeting")), Qt::LeftButton);
            QTRY_VERIFY((box = QDlgMessageBox::s_pInst) && box->isVisible());
        } else {
            box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(QStringLiteral("提示"), QStringLiteral("分组讨论已结束"), nullptr,
                                                        r, true, QStringLiteral("确定"), QString());
            QTRY_VERIFY(box && box->isVisible());
        }
        WindowChecks::settle();
        const QImage face = box->grab().toImage();
        const QImage room = r->grab().toImage();
        const auto distance = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
        };
        // The middle of each side, the face a few pixels in.
        const int w = face.width();
        const int h = face.height();
        const QPoint edges[][2] = {{{w / 2, 0}, {w / 2, 6}},
                                   {{0, h / 2}, {6, h / 2}},
                                   {{w - 1, h / 2}, {w - 7, h / 2}},
                                   {{w / 2, h - 1}, {w / 2, h - 7}}};
        for (const auto& edge : edges) {
            const QColor rim = face.pixelColor(edge[0]);
            const QPoint under = r->mapFromGlobal(box->mapToGlobal(edge[0]));
            QVERIFY2(room.rect().contains(under), "the prompt lies over the room");
            QVERIFY2(distance(rim, face.pixelColor(edge[1])) > 60, qPrintable(rim.name()));
            QVERIFY2(distance(rim, room.pixelColor(under)) > 60,
                     qPrintable(rim.name() + QLatin1Char(' ') + room.pixelColor(under).name()));
        }
        if (!leavePrompt)
            delete box.data();
    }

    // The layout dialog's two buttons wear the colours of every other
    // dialog's OK and cancel buttons, a prompt's over the room for one.
    void layoutButtonsLookLikeThePrompts()
    {
        MeetingRoomDialog* r = joinRoom(false);
        QVERIFY(r);
        DlgLayoutSelection* layout = r->GetLayoutSelectionPtr();
        QVERIFY(layout);
        layout->show();
        QPointer<QWidget> box = DlgLumoMsgBox::ShowLumoNonblockMsgBox(
            QStringLiteral("提示"), QStringLiteral("分组讨论已结束"), nullptr, r, true, QStringLiteral("确定"),
            QStringLiteral("取消"));
        QTRY_VERIFY(box && box->isVisible());
        WindowChecks::settle();
        auto* ok = box->findChild<QPushButton*>(QStringLiteral("pushButtonOK"));
        auto* cancel = box->findChild<QPushButton*>(QStringLiteral("pushButtonCancel"));
        QVERIFY(ok && cancel);
        // The fill just inside the left edge, halfway down, and the edge itself.
        const auto fill = [](QPushButton* b) { return b->grab().toImage().pixelColor(5, b->height() / 2).name(); };
        const auto rim = [](QPushButton* b) { return b->grab().toImage().pixelColor(b->width() / 2, 0).name(); };
        QCOMPARE(fill(layout->applyButton()), fill(ok));
        QCOMPARE(fill(layout->cancelButton()), fill(cancel));
        QCOMPARE(rim(layout->cancelButton()), rim(cancel));
        layout->hide();
        delete box.data();
    }

    // The chat panel in the dark room is dark like the attendee panel, its
    // buttons in the room's colours, and the recipient picker writes as
    // large as the label beside it.
    void chatPanelTakesTheRoomsLook()
    {
        MeetingRoomDialog* r = joinRoom(false);
        QVERIFY(r);
        QTest::mouseClick(r->GetRoomToolbarPtr()->button(QStringLiteral("toolButtonChat")), Qt::LeftButton);
        ChatWidget* chat = r->GetChatWidgetPtr();
        QTRY_VERIFY(chat->isVisible());
        WindowChecks::settle();
        const QImage shot = chat->grab().toImage();
        const auto colourAt = [&](QWidget* w, const QPoint& p) { return shot.pixelColor(w->mapTo(chat, p)).name(); };
        QCOMPARE(colourAt(chat->messageList(), chat->messageList()->rect().center()),
                 GenerateResources::GetPopDlgBkColor().toLower());
        QCOMPARE(colourAt(chat->saveButton(), QPoint(4, 4)), GenerateResources::GetBtnCancelColorNormal().toLower());
        QCOMPARE(colourAt(chat->sendButton(), QPoint(4, 4)), GenerateResources::GetBtnOkColor().toLower());
        QCOMPARE(chat->sendToLabel()->palette().color(QPalette::WindowText).name(),
                 GenerateResources::GetFontColor().toLower());

        QLabel* label = chat->sendToLabel();
        QWidget* picker = chat->picker();
        const int labelInk = WindowChecks::inkIn(shot, QRect(label->mapTo(chat, QPoint()), label->size()), 150).bounds.height();
        // The picker's text, left of its arrow.
        const QRect pickerText(picker->mapTo(chat, QPoint(8, 0)), QSize(picker->width() - 31, picker->height()));
        const int pickerInk = WindowChecks::inkIn(shot, pickerText, 150).bounds.height();
        QVERIFY2(labelInk > 8 && qAbs(labelInk - pickerInk) <= 2,
                 qPrintable(QStringLiteral("label %1 px high, picker %2").arg(labelInk).arg(pickerInk)));
    }
};

ZEL_TEST_MAIN(TstRoomWindowsLook)
#include "tst_roomwindowslook.moc"
