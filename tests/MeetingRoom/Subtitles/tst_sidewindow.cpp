// The room's side window, opened as the user opens it (the more menu's AI
// summary, live subtitles shown in the side position): tabs, their menus and
// what each item does, the room widened and narrowed for it, the subtitle
// history it shows, the room's size rule keeping room for it; the
// meeting-lock icons, also after the attendee count changed; and the caption
// list of the local user's own sentences with what it hands to the screen
// module.
#include "RoomFixture.h"
#include "SideWindowDriver.h"

#include "../../Manager/ManagerTestSupport.h"

#include "Component/ContactWgt.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/WidgetFullScreenButton.h"
#include "MeetingRoom/Subtitles/Caption_Right_Wgt.h"
#include "MeetingRoom/Subtitles/DlgAISummary.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndSubtitle.h"
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace ControllerTest;
using namespace SideWindowDriver;

namespace {

bool answer(const QString& textPart)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<DlgLumoMsgBox*>(w))
            if (box->isVisible())
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text().contains(textPart)) {
                        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("pushButtonOK")), Qt::LeftButton);
                        return true;
                    }
    return false;
}

bool clickMoreRow(const char* name)
{
    ToolBarMoreWidget* menu = room()->GetToolBarMorePtr();
    menu->hide();
    ToolbarButton* more = room()->GetToolbarWidget()->button(QStringLiteral("toolButtonMore"));
    if (!more)
        return false;
    more->click();
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, TestWaits::kHangMs))
        return false;
    ToolbarMoreButton* row = menu->item(name);
    if (!row || row->isHidden())
        return false;
    row->click();
    return true;
}

MeetingRoomSideWnd* side() { return room()->GetSideWndPtr(); }

QStringList tabTexts()
{
    QStringList out;
    for (MeetingRoomSideWndTopTabButton* b : side()->tabBar()->buttons())
        out << b->text();
    return out;
}

QStringList menuTexts(MeetingRoomSideWndTabMenu* menu)
{
    QStringList out;
    for (const MeetingRoomSideWndTabMenu::Item& item : menu->items())
        out << item.text;
    return out;
}

} // namespace

class TstSideWindow : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    int m_exits = 0;
    RoomTest::RoomFixture m_room;
    NorvaneAppManager* m_manager = nullptr;

    [[nodiscard]] bool joinWithSubtitles()
    {
        if (!m_room.join(RoomTest::Join::asHost()))
            return false;
        if (!clickMoreRow("toolButton_openV2Subtitle") || !answer(QStringLiteral("确定开启字幕？")))
            return false;
        return ZelSim::settle() && QTest::qWaitFor([] { return CGlobalSubtitleData::bOpenV2Subtitle; }, TestWaits::kHangMs);
    }
    [[nodiscard]] static bool askSummary()
    {
        if (!clickMoreRow("toolButton_aiSummary") || !answer(QStringLiteral("确定使用AI将会议内容进行总结？")))
            return false;
        return ZelSim::settle() && QTest::qWaitFor([] { return tab(room(), 1) && side()->isVisible(); }, TestWaits::kHangMs);
    }

private slots:
    void initTestCase()
    {
        m_data = startControllerTests(&m_exits);
        m_manager = new NorvaneAppManager(nullptr);
        QGlobalDataProcess::Instance().m_pAppManager = m_manager;
    }
    void cleanupTestCase()
    {
        QVERIFY(m_room.close());
        ManagerTest::destroyManager(m_manager);
        m_data.reset();
    }
    void init() { CGlobalSubtitleData::Reset(); }
    void cleanup()
    {
        if (DlgLumoMsgBox* tip = DlgLumoMsgBox::NonblockTip())
            tip->hide();
        clearToasts();
        QVERIFY(m_room.close());
    }

    // The summary asked for in a normal room is a tab of the side window;
    // the room grows by the side window's width and, the tab closed from its
    // menu, shrinks back. The tab's button goes once the press is handled.
    void summaryTabWidensTheRoomAndItsCloseNarrowsIt()
    {
        QVERIFY(joinWithSubtitles());
        const int before = room()->width();
        QVERIFY(askSummary());
        QCOMPARE(tabTexts(), QStringList{QStringLiteral("AI总结")});
        QCOMPARE(side()->pages()->currentIndex(), 1);
        QTRY_COMPARE(room()->width(), before + 319);
        QCOMPARE(side()->width(), 319);
        QVERIFY(!room()->GetDlgAISummaryPtr()->isVisible());

        QPointer<MeetingRoomSideWndTopTabButton> button = tab(room(), 1);
        MeetingRoomSideWndTabMenu* menu = openMenu(button);
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu), (QStringList{QStringLiteral("弹出"), QStringLiteral("关闭")}));
        QCOMPARE(menu->height(), 88);
        menu->hide();
        QSignalSpy closed(&QGlobalData::Instance(), &QGlobalDataSignals::sigCloseAISummary);
        QVERIFY(pressMenuItem(button, QStringLiteral("关闭")));
        QCOMPARE(closed.count(), 1);
        QCOMPARE(side()->GetTabCount(), 0);
        QCOMPARE(side()->GetCurTabType(), -1);
        QVERIFY(!side()->isVisible());
        QTRY_VERIFY(button.isNull());
        QTRY_COMPARE(room()->width(), before);
    }

    // Subtitles in the side position open the subtitle tab; with the summary
    // too, two tabs share the bar, and closing the selected one selects the
    // other. Popping the subtitles out sets the floating position first.
    void twoTabsAndPoppingTheSubtitlesOut()
    {
        CGlobalSubtitleData::iPosition = 1;
        QVERIFY(joinWithSubtitles());
        QTRY_VERIFY(tab(room(), 0) && side()->isVisible());
        QVERIFY(askSummary());
        QCOMPARE(tabTexts(), (QStringList{QStringLiteral("字幕"), QStringLiteral("AI总结")}));
        QCOMPARE(side()->GetCurTabType(), 1);
        const int half = side()->tabBar()->width() / 2;
        QCOMPARE(tab(room(), 0)->geometry(), QRect(0, 0, half, 40));

        MeetingRoomSideWndTabMenu* menu = openMenu(tab(room(), 0));
        QVERIFY(menu);
        QCOMPARE(menuTexts(menu), (QStringList{QStringLiteral("弹出"), QStringLiteral("设置"), QStringLiteral("关闭")}));
        QCOMPARE(menu->height(), 120);
        menu->hide();
        QCOMPARE(side()->GetCurTabType(), 0);
        QCOMPARE(side()->pages()->currentIndex(), 0);

        int positionWhenAsked = -1;
        QMetaObject::Connection probe = connect(&QGlobalData::Instance(), &QGlobalDataSignals::sigOpenV2Subtitle, this,
                                                [&positionWhenAsked] { positionWhenAsked = CGlobalSubtitleData::iPosition; });
        QVERIFY(pressMenuItem(tab(room(), 0), QStringLiteral("弹出")));
        disconnect(probe);
        QCOMPARE(positionWhenAsked, 0);
        QCOMPARE(tabTexts(), QStringList{QStringLiteral("AI总结")});
        QCOMPARE(side()->GetCurTabType(), 1);
        QTRY_COMPARE(tab(room(), 1)->width(), side()->tabBar()->width());
        QVERIFY(side()->isVisible());
    }

    // With the attendee panel open, the side window takes its place: the
    // panel closes and the room keeps its width.
    void attendeePanelHandsItsPlaceToTheSideWindow()
    {
        QVERIFY(joinWithSubtitles());
        ToolbarButton* attendees = room()->GetToolbarWidget()->button(QStringLiteral("toolButtonAttendee"));
        QVERIFY(attendees);
        attendees->click();
        QTRY_VERIFY(room()->form()->frameAttendeeAndChat->isVisible());
        const int before = room()->width();
        QVERIFY(askSummary());
        QVERIFY(!room()->form()->frameAttendeeAndChat->isVisible());
        QCOMPARE(room()->width(), before);
        QTest::qWait(50);   // and no later step changes it
        QCOMPARE(room()->width(), before);
    }

    // The summary's buttons in the side window: copy and save only with a
    // real text, summarise again only when not loading.
    void summaryButtonsFollowTheSummary()
    {
        QVERIFY(joinWithSubtitles());
        QVERIFY(askSummary());
        ZelSim::startSummaryRound();
        ZelSim::summaryPiece("会议讨论了发布计划。");
        ZelSim::summaryEnd(0);
        QTRY_COMPARE(CGlobalSubtitleData::qstrAISummary, QStringLiteral("会议讨论了发布计划。"));
        QTRY_VERIFY(side()->copyButton()->isEnabled());
        QVERIFY(side()->saveButton()->isEnabled());
        QVERIFY(side()->againButton()->isEnabled());
        QVERIFY(side()->summaryTip()->isVisible());
        ZelSim::startSummaryRound();
        ZelSim::summaryEnd(0);   // a round that collected nothing
        QTRY_COMPARE(CGlobalSubtitleData::qstrAISummary, QStringLiteral("请您多说一些会议内容，再使用AI总结"));
        QTRY_VERIFY(!side()->copyButton()->isEnabled());
        QVERIFY(!side()->saveButton()->isEnabled());
    }

    // Sharing starts: the summary tab closes, and with it the side window.
    void sharingClosesTheSummaryTab()
    {
        QVERIFY(joinWithSubtitles());
        QVERIFY(askSummary());
        QSignalSpy closed(&QGlobalData::Instance(), &QGlobalDataSignals::sigCloseAISummary);
        emit QGlobalData::Instance().sigLocalShare(true);
        QVERIFY(!tab(room(), 1));
        QVERIFY(!side()->isVisible());
        QVERIFY(closed.count() >= 1);
    }

    // A full-screen room empties the side window (the subtitles float again)
    // and takes the summary in its dialog.
    void fullScreenRoomUsesTheFloatingWindows()
    {
        CGlobalSubtitleData::iPosition = 1;
        QVERIFY(joinWithSubtitles());
        QTRY_VERIFY(tab(room(), 0) && side()->isVisible());
        QTest::mouseClick(room()->GetFullScreenButtonPtr(), Qt::LeftButton);
        QVERIFY(room()->isFullScreenOn());
        QTRY_VERIFY(!side()->isVisible());
        QCOMPARE(side()->GetTabCount(), 0);
        QCOMPARE(CGlobalSubtitleData::iPosition, 0);
        if (!clickMoreRow("toolButton_aiSummary") || !answer(QStringLiteral("确定使用AI将会议内容进行总结？")))
            QFAIL("the summary could not be asked for");
        QTRY_VERIFY(room()->GetDlgAISummaryPtr()->isVisible());
        QVERIFY(!tab(room(), 1));
        QVERIFY(!side()->isVisible());
        QTest::mouseClick(room()->GetFullScreenButtonPtr(), Qt::LeftButton);
        QVERIFY(!room()->isFullScreenOn());
    }

    // The history page shows what was said, rendered off the main thread,
    // and the view follows new lines.
    void subtitleTabShowsTheHistory()
    {
        CGlobalSubtitleData::iPosition = 1;
        QVERIFY(joinWithSubtitles());
        QTRY_VERIFY(tab(room(), 0) && side()->isVisible());
        MeetingRoomSideWndSubtitle* page = side()->subtitlePage();
        QSignalSpy heights(page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        for (int i = 0; i < 30; ++i) {
            ZelSim::SpeechLine line;
            line.wordId = "w" + std::to_string(i);
            line.userId = "u2";
            line.name = "王五";
            line.zh = "第" + std::to_string(i) + "句，说得长一些好让历史超过一屏";
            ZelSim::speak(line);
        }
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!heights.isEmpty() && heights.last().at(0).toInt() > side()->subtitleArea()->height());
        QTRY_VERIFY(page->hasScrollBar());
        QTRY_COMPARE(page->minimumHeight(), heights.last().at(0).toInt());
        QScrollBar* bar = side()->subtitleArea()->verticalScrollBar();
        QTRY_COMPARE(bar->value(), bar->maximum());
        QVERIFY(side()->followsSubtitles());
    }

    // Locking the meeting shows the small icon right of the attendee
    // button's text; unlocking hides both icons.
    void lockIconsFollowTheMeetingLock()
    {
        QVERIFY(m_room.join(RoomTest::Join::asHost()));
        QLabel* buttonIcon = room()->meetingLockButtonIcon();
        QVERIFY(buttonIcon);
        QVERIFY(!buttonIcon->isVisible());
        QVERIFY(ZelSim::setMeetingLock(true));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(buttonIcon->isVisibleTo(room()->form()->pushButtonAttendee));
        QPushButton* attendee = room()->form()->pushButtonAttendee;
        const QFontMetrics metrics(attendee->font());
        QCOMPARE(buttonIcon->x(),
                 metrics.horizontalAdvance(attendee->text()) - metrics.horizontalAdvance(QStringLiteral("  ")) + 4);
        QVERIFY(ZelSim::setMeetingLock(false));
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(!buttonIcon->isVisibleTo(attendee));
        QVERIFY(!room()->meetingLockTitleIcon()->isVisibleTo(room()->form()->showTitlewidget));
    }

    // The attendee button's count grows a digit once the attendee list is
    // refreshed: the lock icon moves to the end of the new text.
    void lockIconFollowsTheCountOnTheButton()
    {
        QVERIFY(m_room.join());   // an ordinary attendee sees the count
        QVERIFY(ZelSim::setMeetingLock(true));
        QVERIFY(ZelSim::settle());
        QPushButton* attendee = room()->form()->pushButtonAttendee;
        QLabel* icon = room()->meetingLockButtonIcon();
        const auto iconAtTheTextsEnd = [&] {
            const QFontMetrics metrics(attendee->font());
            return icon->isVisibleTo(attendee)
                   && icon->x() == metrics.horizontalAdvance(attendee->text())
                                       - metrics.horizontalAdvance(QStringLiteral("  ")) + 4;
        };
        QTRY_VERIFY(iconAtTheTextsEnd());
        QGlobalData& hub = QGlobalData::Instance();
        for (int i = 0; hub.GetAttendeeNum() < 10; ++i) {
            const int before = hub.GetAttendeeNum();
            ZelSim::joinAttendee("u5000" + std::to_string(i), "来宾" + std::to_string(i));
            QVERIFY(ZelSim::settle());
            QTRY_VERIFY(hub.GetAttendeeNum() > before);
        }
        QTRY_VERIFY(attendee->text().contains(QStringLiteral("(10人)")));
        QTRY_VERIFY(iconAtTheTextsEnd());
    }

    // With the side window docked, the room's size rule for its screen (a
    // change of the screen's scale runs it) keeps room for the window.
    void sizeRuleKeepsRoomForTheSideWindow()
    {
        QVERIFY(joinWithSubtitles());
        QVERIFY(askSummary());
        MeetingRoomDialog* r = room();
        QTRY_VERIFY(side()->isVisible());
        QVERIFY(!r->form()->frameAttendeeAndChat->isVisible());
        r->TestResizeMeetingRoom();
        QCOMPARE(r->minimumWidth(), r->m_iMinWidth + 319);
        QCOMPARE(r->width(), r->m_iMinWidth + 319);
    }

    // The local user's sentences: a report of a known number replaces its
    // block's text, names and words are plain text, and the screen module
    // gets each report in UTF-8.
    void ownSentencesListAsCaptions()
    {
        QVERIFY(m_room.join(RoomTest::Join::asHost()));
        MeetingRoomDialog* r = room();
        r->ShowSubtitle(true, false);
        Caption_Right_Wgt* captions = r->GetCaptionRightPtr();
        ToolbarButton* mic = r->form()->toolbarWidget->button(QStringLiteral("toolButtonMic"));
        if (!r->form()->toolbarWidget->GetMicStatus())
            mic->click();
        QVERIFY(r->form()->toolbarWidget->GetMicStatus());
        ZelSim::clearJournal();
        ZelSim::postLocalSentence(QStringLiteral("<b>大家</b>"), 5);
        ZelSim::postLocalSentence(QStringLiteral("<b>大家</b>好 & 再见"), 5);
        ZelSim::postLocalSentence(QStringLiteral("第二句"), 6);
        ZelSim::postLocalSentence(QStringLiteral("负数"), -2);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(captions->captionList()->count(), 3);
        QCOMPARE(captions->blockAt(0)->captionLabel()->text(), QStringLiteral("<b>大家</b>好 & 再见"));
        QCOMPARE(captions->blockAt(0)->captionLabel()->textFormat(), Qt::PlainText);
        QVERIFY(captions->blockAt(0)->nameLabel()->text().endsWith(QStringLiteral("  (主持人,  我)")));
        QCOMPARE(captions->blockAt(2)->captionLabel()->text(), QStringLiteral("负数"));
        const QList<ZelSim::Call> sent = ZelSim::calls(QStringLiteral("ZELScreen_AddSentence"));
        QCOMPARE(sent.size(), 4);
        QCOMPARE(sent[1].args.at(1).toInt(), 5);
        QCOMPARE(sent[1].args.at(4).toString(), QStringLiteral("<b>大家</b>好 & 再见"));
        QCOMPARE(sent[3].args.at(1).toInt(), -2);
    }

    // The list on its own: at most 16 numbers are remembered; an older one
    // appends a new block, and so does every negative one.
    void captionListRemembersSixteenNumbers()
    {
        Caption_Right_Wgt list;
        captionInfor info;
        info.qstrNickName = QStringLiteral("小明");
        info.iRole = 2;
        info.bIsSelf = true;
        for (int id = 1; id <= 17; ++id) {
            info.qstrText = QString::number(id);
            list.addCaption(info, id);
        }
        QCOMPARE(list.captionList()->count(), 17);
        info.qstrText = QStringLiteral("again");
        list.addCaption(info, 17);
        QCOMPARE(list.captionList()->count(), 17);
        QCOMPARE(list.blockAt(16)->captionLabel()->text(), QStringLiteral("again"));
        list.addCaption(info, 1);
        QCOMPARE(list.captionList()->count(), 18);
        list.addCaption(info, -1);
        list.addCaption(info, -1);
        QCOMPARE(list.captionList()->count(), 20);
        QCOMPARE(list.blockAt(0)->nameLabel()->text(), QStringLiteral("小明  (管理员)"));
    }
};

ZEL_TEST_MAIN(TstSideWindow)
#include "tst_sidewindow.moc"
