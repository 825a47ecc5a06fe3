// The toolbar's bubbles (invite, group discussion, help) and the room's
// blue hint: when they appear, where, what a press does and when they go.
#include "TestSupport.h"

#include "Component/MessageTip.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Shell/MyBlueToolTip.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"

#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {
// Restores the skin flag a test changes.
struct SkinScope {
    // This initialiser runs before the constructor body, so previous already holds the old flag
    // when the body overwrites it.
    bool previous = QGlobalFunc::m_bIsNewSkin;
    explicit SkinScope(bool bLight) { QGlobalFunc::m_bIsNewSkin = bLight; }
    ~SkinScope() { QGlobalFunc::m_bIsNewSkin = previous; }
};

// qobject_cast gives null for a null pointer and for a widget of another class, so one QVERIFY on
// the result checks that the bubble exists and what type it is.
MessageTip* asTip(QWidget* w) { return qobject_cast<MessageTip*>(w); }
} // namespace

// Bubble presses and time-outs are played by emitting the MessageTip's own signals, so the tests
// cover what the toolbar does in answer, not where in the bubble a press lands.
class TstToolbarTips : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Owns the toolbar through Qt's parent-child tree. m_toolbar is a borrowed pointer that
    // dangles as soon as this is reset, which is why cleanup() nulls it first.
    std::unique_ptr<QWidget> m_room;
    ToolBarWidget* m_toolbar = nullptr;

    // A room-like parent holding the toolbar at its bottom, as the room does.
    ToolBarWidget* makeToolbar()
    {
        m_room = std::make_unique<QWidget>();
        m_room->resize(1280, 720);
        m_toolbar = new ToolBarWidget(m_room.get());
        // Puts the toolbar's top at 720 - 83 = 637, flush with the room's lower edge.
        m_toolbar->setGeometry(0, 720 - 83, 1280, 83);
        m_room->show();
        // Delivers the events queued by show(), so that the placement done in answer to them has
        // run before the test looks at any position.
        QCoreApplication::processEvents();
        return m_toolbar;
    }
    ToolbarButton* btn(const char* name) { return m_toolbar->button(QLatin1String(name)); }
    // Gives room coordinates, because the bubbles are children of the room and their geometry is
    // compared in that system.
    QPoint anchorOf(const char* name) { return btn(name)->mapTo(m_room.get(), QPoint(0, 0)); }

    // The arrow zone (x 60 to 74) of the invite button, pressed where the
    // pointer finds it: on the button, not on a neighbour.
    void pressInviteArrow()
    {
        ToolbarButton* invite = btn("toolButtonInvite");
        // x 67 is the middle of the arrow zone: (60 + 74) / 2.
        const QPoint arrow(67, invite->height() / 2);
        // childAt() wants the parent's coordinates and returns the topmost child there, so a
        // neighbour overlapping the arrow fails here instead of silently taking the press.
        QCOMPARE(invite->parentWidget()->childAt(invite->mapToParent(arrow)), static_cast<QWidget*>(invite));
        QTest::mouseClick(invite, Qt::LeftButton, Qt::NoModifier, arrow);
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // The widgets go first and the user data last, so destructors and the deferred deletions
        // run below still find that data in place.
        m_toolbar = nullptr;
        m_room.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_data.reset();
    }

    // ---- invite tip ----------------------------------------------------------------

    void darkSkinShowsTheInviteTipOnce()
    {
        // Set before the toolbar is built, because with the dark skin the invite bubble comes up
        // by itself.
        SkinScope skin(false);
        makeToolbar();
        // The first placement made it.
        QTRY_VERIFY(m_toolbar->inviteTip());
        MessageTip* tip = asTip(m_toolbar->inviteTip());
        QVERIFY(tip);
        QCOMPARE(tip->tipsContents(), QStringLiteral("邀请更多人加入会议"));
        QCOMPARE(tip->tipsType(), MessageTips_Invite);
        QVERIFY(tip->isVisible());
        QCOMPARE(tip->parentWidget(), m_room.get());
        // Placed over the invite button: 200 wide, centred, 16 px above it.
        const QPoint anchor = anchorOf("toolButtonInvite");
        // With a button 74 px wide, for example, the bubble would start (200 - 74) / 2 = 63 px
        // left of the button's left edge.
        QCOMPARE(tip->geometry(), QRect(anchor.x() - (200 - btn("toolButtonInvite")->width()) / 2,
                                        anchor.y() - tip->height() - 16, 200, tip->height()));
        // Its time-out (10 s) closes it; later placements never show it again.
        emit tip->sigCloseMessageTip();
        // Runs a pending deleteLater() at once; the null check that follows needs the bubble
        // really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_toolbar->inviteTip());
        // Both argument values are tried, since neither may bring a closed bubble back.
        m_toolbar->showInvateTip(false);
        m_toolbar->showInvateTip(true);
        QVERIFY(!m_toolbar->inviteTip());
    }

    void lightSkinArrowOpensAndClosesTheInviteTip()
    {
        SkinScope skin(true);
        // The arrow is the host's and the administrator's.
        QGlobalData& hub = QGlobalData::Instance();
        // Has to come before the pointer is fetched, which is then checked for null.
        hub.InitLocalVideoCtrl();
        CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
        QVERIFY(local);
        const int role = local->GetRole();
        // The role is in place before the toolbar is built, so the invite button has its arrow
        // when hasArrow() is checked.
        local->SetRole(1);
        // The video control belongs to the global hub and outlives this test. The guard puts the
        // role back even when a failed check returns early.
        auto restoreRole = qScopeGuard([local, role] { local->SetRole(role); });
        makeToolbar();
        QVERIFY(btn("toolButtonInvite")->hasArrow());
        // Unlike in the dark skin, building the toolbar brings up no bubble here; the arrow press
        // has to.
        QVERIFY(!m_toolbar->inviteTip());
        QSignalSpy invite(m_toolbar, &ToolBarWidget::sigInviteClicked);
        pressInviteArrow();
        MessageTip* tip = asTip(m_toolbar->inviteTip());
        QVERIFY(tip);
        QCOMPARE(tip->tipsContents(), QStringLiteral("复制入会信息"));
        const QPoint anchor = anchorOf("toolButtonInvite");
        // Centred, then shifted 20 px right. For a button 74 px wide that is (156 - 74) / 2 - 20 =
        // 21 px left of its edge.
        QCOMPARE(tip->geometry().x(), anchor.x() - (156 - btn("toolButtonInvite")->width()) / 2 + 20);
        QCOMPARE(tip->width(), 156);
        // Pressing it invites without choosing people.
        emit tip->sigClickMessageTip();
        QCOMPARE(invite.count(), 1);
        QCOMPARE(invite.first().at(0).toBool(), false);
        // A move re-places it; the arrow again closes it.
        m_toolbar->showInvateTip(false);
        QVERIFY(m_toolbar->inviteTip());
        pressInviteArrow();
        // No event loop runs between press and check: the accessor must be null as soon as the
        // press returns.
        QVERIFY(!m_toolbar->inviteTip());
        QVERIFY(!btn("toolButtonInvite")->isArrowUp());
    }

    // ---- group-discussion tip ---------------------------------------------------------

    void groupDiscussTipIsOneBubble()
    {
        makeToolbar();
        // Takes away the invite bubble of the first placement, leaving the group bubble as the one
        // under test.
        m_toolbar->HidePopupTip();
        // Set before the first showing, whose timer takes this value.
        m_toolbar->setTipHideMs(1500);
        QSignalSpy clicked(m_toolbar, &ToolBarWidget::sigGrouDiscussClicked);
        m_toolbar->ShowGroupDiscussTip();
        // A QPointer turns null if the widget is deleted, which lets the last check tell a hidden
        // bubble from a destroyed one.
        QPointer<QWidget> first = m_toolbar->groupDiscussTip();
        QVERIFY(first);
        // If the second call restarted the timer, the bubble would stay for 60 s and the
        // QTRY_VERIFY below, which waits 5 s by default, would fail.
        m_toolbar->setTipHideMs(60000);
        m_toolbar->ShowGroupDiscussTip();
        QCOMPARE(m_toolbar->groupDiscussTip(), first.data());
        MessageTip* tip = asTip(first);
        QCOMPARE(tip->tipsContents(), QStringLiteral("分组讨论已开始，请尽快加入"));
        QVERIFY(tip->isVisible());
        const QPoint anchor = anchorOf("toolButtonMore");
        // Centred over the button and then 7 px further left, unlike the help bubble, which has no
        // such shift.
        QCOMPARE(tip->x(), anchor.x() - (tip->width() - btn("toolButtonMore")->width()) / 2 - 7);
        QCOMPARE(tip->y(), anchor.y() - tip->height() - 16);
        emit tip->SigClickGroupDiscussTip();
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!tip->isVisible());
        // Shown again: the first call's timer hides it, whatever later calls did.
        tip->show();
        QTRY_VERIFY(!tip->isVisible());
        QVERIFY(first);
    }

    void morePressHidesGroupAndHelpTips()
    {
        makeToolbar();
        m_toolbar->HidePopupTip();
        m_toolbar->ShowGroupDiscussTip();
        m_toolbar->ShowDiscussHelpTip();
        // Both are visible together: showing the help bubble does not displace the group one.
        QVERIFY(m_toolbar->groupDiscussTip()->isVisible());
        QVERIFY(m_toolbar->helpTip()->isVisible());
        m_toolbar->on_toolButtonMore_clicked();
        QVERIFY(!m_toolbar->groupDiscussTip()->isVisible());
        QVERIFY(!m_toolbar->helpTip()->isVisible());
    }

    // ---- help tip ------------------------------------------------------------------------

    void helpTipPressAsksForHelp_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::newRow("no request yet") << false;
        QTest::newRow("a request pending") << true;
    }
    void helpTipPressAsksForHelp()
    {
        QFETCH(bool, pending);
        makeToolbar();
        m_toolbar->HidePopupTip();
        // An empty string means that no request is pending. It is set before the bubble is
        // pressed, as the press decides by it.
        QGlobalData::Instance().m_qstrClickHelp2 = pending ? QStringLiteral("req-1") : QString();
        QSignalSpy help(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToolbarClickHelp);
        m_toolbar->ShowDiscussHelpTip();
        MessageTip* tip = asTip(m_toolbar->helpTip());
        QVERIFY(tip);
        QCOMPARE(tip->tipsContents(), QStringLiteral("可以邀请主持人加入讨论组帮助您"));
        const QPoint anchor = anchorOf("toolButtonHelp");
        QCOMPARE(tip->x(), anchor.x() - (tip->width() - btn("toolButtonHelp")->width()) / 2);
        emit tip->sigClickDiscussHelpTip();
        QVERIFY(!tip->isVisible());
        QCOMPARE(help.count(), 1);
        // Without a pending request the press sends true and asks for help; with "req-1" pending
        // it sends false and withdraws it.
        QCOMPARE(help.first().at(0).toBool(), !pending);
        QVERIFY(QGlobalData::Instance().m_qstrClickHelp2.isEmpty());
    }

    void hidePopupTipClosesAll()
    {
        SkinScope skin(false);
        makeToolbar();
        // Waits for the bubble to exist first; otherwise the null check at the end would pass
        // without anything having been closed.
        QTRY_VERIFY(m_toolbar->inviteTip());
        m_toolbar->ShowGroupDiscussTip();
        m_toolbar->ShowDiscussHelpTip();
        m_toolbar->HidePopupTip();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!m_toolbar->inviteTip());
        // The group and help bubbles are hidden but kept, so their accessors can still be
        // dereferenced, while the invite bubble is destroyed.
        QVERIFY(!m_toolbar->groupDiscussTip()->isVisible());
        QVERIFY(!m_toolbar->helpTip()->isVisible());
    }

    void visibleTipKeepsTheToolbarShown()
    {
        makeToolbar();
        qint64 now = 1000000;
        // A clock set by hand lets six seconds pass without waiting for them.
        m_toolbar->setClock([&now] { return now; });
        m_toolbar->HidePopupTip();
        m_toolbar->ShowGroupDiscussTip();
        // Near the top of the desktop and so off the toolbar, since a pointer resting on it would
        // also keep it shown.
        QCursor::setPos(10, 10);
        m_toolbar->onTimerCheckHide();
        now += 6000;
        // 6000 ms is over the five-second idle limit, so the visible bubble is what keeps the
        // toolbar here. Once it is hidden, the same wait hides the toolbar.
        m_toolbar->onTimerCheckHide();
        QVERIFY(m_toolbar->isVisible());
        m_toolbar->HidePopupTip();
        now += 6000;
        m_toolbar->onTimerCheckHide();
        QVERIFY(!m_toolbar->isVisible());
    }

    // ---- the room's blue hint ----------------------------------------------------------

    void blueToolTipForm()
    {
        MyBlueToolTip tip;
        QCOMPARE(tip.objectName(), QStringLiteral("MyBlueToolTip"));
        QCOMPARE(tip.size(), QSize(178, 38));
        QCOMPARE(tip.text(), QStringLiteral("点击获取二维码邀请参会"));
        auto* inner = tip.findChild<QWidget*>(QStringLiteral("widget"));
        QVERIFY(inner);
        // The inner widget is as wide as the hint but 38 - 35 = 3 px lower.
        QCOMPARE(inner->size(), QSize(178, 35));
        tip.setText(QStringLiteral("别的"));
        QCOMPARE(tip.text(), QStringLiteral("别的"));
    }
};

// The Q_OBJECT class is declared in a .cpp, so its generated .moc has to be included at the end,
// after the class definition.
ZEL_TEST_MAIN(TstToolbarTips)
#include "tst_toolbartips.moc"
