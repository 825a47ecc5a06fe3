// Toasts: entry points, placement, life and the hub's stack.
#include "KitTestSupport.h"
#include "WindowChecks.h"

#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "HubToasts.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ToastProbe.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

// Calls the toast entry points and checks the outcome from several sides: the toast itself, the
// stack in g_vecToast, and the hub's add and delete signals, which initTestCase() hooks up to the
// recording lists. The lists are shared by the tests, so cleanup() closes the remaining toasts
// through drain() and empties the lists before the next test. Long lifetimes such as 60000 ms keep
// a toast alive while it is examined; short ones let a test wait for its end.
class TstToast : public QObject {
    Q_OBJECT

    // Every toast the hub was asked to stack, with its position at that moment.
    QList<QPointer<Toast>> m_added;
    // Runs parallel to m_added: the same index means the same toast. The position has to be saved
    // at the signal because later toasts move the earlier ones down the stack.
    QList<QPoint> m_addedPos;
    QList<QPointer<Toast>> m_extra;   // toasts that bypass the stack
    // Raw pointers are enough here, as the entries are only counted or compared as addresses and
    // never dereferenced; the toast behind one may be gone.
    QList<Toast*> m_deleted;          // sigToastDelete
    QMetaObject::Connection m_addConn;
    QMetaObject::Connection m_delConn;
    bool m_bSkinBefore = false;

    // Null both when nothing was added and when the newest toast has since been destroyed, because
    // the QPointer clears itself.
    Toast* lastAdded() const { return m_added.isEmpty() ? nullptr : m_added.last().data(); }

    // Closes what is left the way the room does and waits for the deletions.
    bool drain()
    {
        // Works on a copy, so a slot that appends to m_added during the loop cannot disturb the
        // iteration.
        QList<QPointer<Toast>> all = m_added + m_extra;
        for (const QPointer<Toast>& p : all) {
            if (p)
                emit QGlobalDataSignals::Instance().sigToastRemove(p);
        }
        // A deleteLater() only posts an event. Sending the DeferredDelete events here destroys the
        // toasts before the check below, without waiting for the event loop to return.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<Toast>& p : all) {
            if (p)
                return false;
        }
        // Also catches a toast that is still stacked but was recorded in neither list.
        return g_vecToast.isEmpty();
    }

    // The fade is looked up as a child object of the toast. A null result means the toast has no
    // fade, which is how the tests tell a fading toast from one ended by a timer.
    static QPropertyAnimation* fadeOf(Toast* pToast)
    {
        return pToast->findChild<QPropertyAnimation*>();
    }

private slots:
    void initTestCase()
    {
        // The skin flag is static and chartBackgroundFollowsPalette() changes it, so the value
        // found at the start is kept for cleanup() to put back.
        m_bSkinBefore = QGlobalFunc::m_bIsNewSkin;
        // Sender and receiver live in the same thread, so the slot runs inside the emit: a toast
        // added during a show call is already recorded when that call returns.
        m_addConn = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this, [this](Toast* p) {
            m_added << QPointer<Toast>(p);
            m_addedPos << (p ? p->pos() : QPoint());
        });
        m_delConn = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastDelete, this,
                            [this](Toast* p) { m_deleted << p; });
    }

    // Each test starts in a turn of the event loop of its own: toasts count per turn.
    void init() { QCoreApplication::processEvents(); }
    // Draining comes first because it reads m_added and m_extra, and because the deletions it
    // causes are themselves recorded in m_deleted. Clearing earlier would lose track of live
    // toasts and leave stale entries for the next test.
    void cleanup()
    {
        QVERIFY(drain());
        m_added.clear();
        m_addedPos.clear();
        m_extra.clear();
        m_deleted.clear();
        QGlobalFunc::m_bIsNewSkin = m_bSkinBefore;
    }

    void construction()
    {
        Toast toast;
        QCOMPARE(toast.workingStyle(), ToastStyle_Default);
        QVERIFY(toast.windowFlags().testFlag(Qt::Dialog));
        QVERIFY(toast.windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(toast.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
        // Above every window: a dialog raised after it shows must not cover it.
        QVERIFY(toast.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // A notice window of its own: opaque (see Component/WindowKind.h).
        QCOMPARE(WindowKind::kindOf(&toast), WindowKind::Kind::Notice);
        QVERIFY(!toast.testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(toast.testAttribute(Qt::WA_ShowWithoutActivating));
        QCOMPARE(toast.focusPolicy(), Qt::NoFocus);
        QCOMPARE(toast.minimumSize(), QSize(200, 20));
        // The limit of a toast that was just constructed; those from showTipMeetingRoom() and
        // showTip() are 44 high, as the tests below check.
        QCOMPARE(toast.maximumHeight(), 42);
        QVERIFY(toast.styleSheet().contains(QLatin1String("QFrame#frame[css=meetingroom]")));

        QVERIFY(toast.findChild<QFrame*>(QStringLiteral("frame")));
        auto* pImage = toast.findChild<QLabel*>(QStringLiteral("toastImageLabel"));
        auto* pText = toast.findChild<QLabel*>(QStringLiteral("toastTextLabel"));
        QVERIFY(pImage && pText);
        // The toast was never shown, so isVisible() would be false for every child. isHidden() is
        // true only for a child that was itself hidden.
        QVERIFY(pImage->isHidden());
        QCOMPARE(pText->text(), QStringLiteral("TextLabel"));
        QCOMPARE(pText->alignment(), Qt::AlignCenter);

        toast.setText(QStringLiteral("网络已断开"));
        QCOMPARE(pText->text(), QStringLiteral("网络已断开"));
        toast.setImage(QStringLiteral(":/Image/video/tishi_2x.png"));
        // Giving an image path does not bring the image label out;
        // showTipIsCentredStayOnTopAndFades() checks the same through showTip().
        QVERIFY(pImage->isHidden());
    }

    void styleSetsNamedState_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("state");
        // A null string matches an empty css property and a missing one alike, since an invalid
        // QVariant also converts to an empty string.
        QTest::newRow("default") << int(ToastStyle_Default) << QString();
        QTest::newRow("meeting room") << int(ToastStyle_MeetingRoom) << QStringLiteral("meetingroom");
        QTest::newRow("chart") << int(ToastStyle_Chart) << QString();
    }
    void styleSetsNamedState()
    {
        QFETCH(int, style);
        QFETCH(QString, state);
        Toast toast;
        toast.setWorkingStyleSheet(QZelMeetingToastStyle(style));
        QCOMPARE(int(toast.workingStyle()), style);
        QCOMPARE(toast.findChild<QFrame*>(QStringLiteral("frame"))->property("css").toString(), state);
        QCOMPARE(toast.findChild<QLabel*>(QStringLiteral("toastTextLabel"))->property("css").toString(), state);
    }

    void chartBackgroundFollowsPalette_data()
    {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("light") << true << QColor(0x00, 0xAA, 0xA6);
        QTest::newRow("dark") << false << QColor(0x59, 0x98, 0xFF);
    }
    void chartBackgroundFollowsPalette()
    {
        QFETCH(bool, light);
        QFETCH(QColor, colour);
        QGlobalFunc::m_bIsNewSkin = light;
        // The chart toast lies inside its parent and lets it show through.
        QWidget parent;
        // The size fixes the sample point: the chart toast takes its parent's width and is 32
        // high, so (120, 16) is the middle of 240 x 32.
        parent.resize(240, 40);
        // The toast is a child of the local parent and is destroyed with it, so it needs no entry
        // in m_extra.
        Toast* chart = Toast::showTipChart(QStringLiteral("/tmp"), 0, &parent, 60000);
        chart->setWorkingStyleSheet(ToastStyle_Chart);
        const QImage image = chart->grab().toImage();
        const QColor centre = image.pixelColor(120, 16);
        // An alpha of 229 is about nine tenths of 255. The small margins here and on the colour
        // channels allow for rounding in a see-through pixel.
        QVERIFY2(qAbs(centre.alpha() - 229) <= 2, qPrintable(QString::number(centre.alpha())));
        QVERIFY2(qAbs(centre.red() - colour.red()) <= 3 && qAbs(centre.green() - colour.green()) <= 3
                     && qAbs(centre.blue() - colour.blue()) <= 3,
                 qPrintable(centre.name()));
        QVERIFY(image.pixelColor(0, 0).alpha() > 0);   // square corners

        // A toast of its own is an opaque window whose mask rounds its corners.
        Toast toast;
        toast.setWorkingStyleSheet(ToastStyle_MeetingRoom);
        toast.resize(240, 32);
        toast.show();
        // The mask is waited for rather than read straight after show(). Once it exists, the
        // corner pixel must be cut away and the middle kept.
        QTRY_VERIFY(!toast.mask().isEmpty());
        QVERIFY(!toast.mask().contains(QPoint(0, 0)));
        QVERIFY(toast.mask().contains(QPoint(120, 16)));
    }

    void adjustPos_data()
    {
        QTest::addColumn<int>("pos");
        QTest::addColumn<QPoint>("expected");
        // Widget (100, 50) 300 x 200, toast 200 x 30.
        QTest::newRow("top left") << int(Toast::POS_TOP_LEFT) << QPoint(100, 50);
        // Centred vertically: 50 + (200 - 30) / 2 = 135.
        QTest::newRow("left") << int(Toast::POS_LEFT) << QPoint(100, 135);
        QTest::newRow("bottom left") << int(Toast::POS_BOTTOM_LEFT) << QPoint(100, 220);
        // Centred horizontally: 100 + (300 - 200) / 2 = 150.
        QTest::newRow("top") << int(Toast::POS_TOP) << QPoint(150, 50);
        QTest::newRow("center") << int(Toast::POS_CENTER) << QPoint(150, 135);
        QTest::newRow("bottom") << int(Toast::POS_BOTTOM) << QPoint(150, 220);
        QTest::newRow("top right") << int(Toast::POS_TOP_RIGHT) << QPoint(200, 50);
        QTest::newRow("right") << int(Toast::POS_RIGHT) << QPoint(200, 135);
        // The far edges coincide: 100 + 300 - 200 = 200 across and 50 + 200 - 30 = 220 down.
        QTest::newRow("bottom right") << int(Toast::POS_BOTTOM_RIGHT) << QPoint(200, 220);
    }
    void adjustPos()
    {
        QFETCH(int, pos);
        QFETCH(QPoint, expected);
        QWidget container;
        container.resize(600, 400);
        QWidget target(&container);
        target.setGeometry(100, 50, 300, 200);
        Toast toast;
        toast.resize(200, 30);
        toast.adjustPos(&target, Toast::E_POS(pos));
        QCOMPARE(toast.geometry(), QRect(expected, QSize(200, 30)));

        toast.adjustPos(nullptr, Toast::E_POS(pos));   // nothing to place against
        QCOMPARE(toast.geometry(), QRect(expected, QSize(200, 30)));
    }

    void meetingRoomToastLivesAndIsDeleted_data()
    {
        QTest::addColumn<bool>("fade");
        QTest::newRow("fade") << true;
        QTest::newRow("timer") << false;
    }
    void meetingRoomToastLivesAndIsDeleted()
    {
        QFETCH(bool, fade);
        const QString text = QStringLiteral("主持人已将您静音");
        // Held in a QPointer, because the toast destroys itself after 60 ms and the test detects
        // that by the pointer turning null.
        QPointer<Toast> pToast = Toast::showTipMeetingRoom(text, nullptr, nullptr, QString(), 60, fade);
        QVERIFY(pToast);
        QCOMPARE(lastAdded(), pToast.data());
        // Index 0 is the newest toast. value() gives null on an empty stack, so a failure is
        // reported instead of hitting an out-of-range access.
        QCOMPARE(g_vecToast.value(0), pToast.data());
        QVERIFY(pToast->isVisible());
        QCOMPARE(pToast->height(), 44);
        auto* pLabel = pToast->findChild<QLabel*>(QStringLiteral("toastTextLabel"));
        QCOMPARE(pLabel->text(), text);
        QVERIFY(pToast->width() >= QFontMetrics(pLabel->font()).horizontalAdvance(text));
        QCOMPARE(pToast->workingStyle(), ToastStyle_MeetingRoom);
        QVERIFY(pToast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(fadeOf(pToast) != nullptr, fade);

        int iClosed = 0;
        // Starts outside the valid range 0 to 1, so a close that was never signalled cannot pass
        // for a real opacity.
        qreal opacityAtClose = -1;
        connect(pToast, &Toast::on_close_event, this, [&] {
            ++iClosed;
            // The opacity has to be read inside the signal handler, while the toast still exists;
            // afterwards only this copy is left.
            opacityAtClose = pToast->windowOpacity();
        });
        QTRY_VERIFY(pToast.isNull());
        QCOMPARE(iClosed, 1);
        QCOMPARE(m_deleted.size(), 1);
        // Compared in whole tenths, since a window's opacity is stored in coarse steps and may
        // come back slightly off the value set.
        QVERIFY(g_vecToast.isEmpty());
        // A fade ends at 0.5; without one the toast stays fully opaque.
        QCOMPARE(qRound(opacityAtClose * 10), fade ? 5 : 10);
    }

    void fadeHoldsTwoSeconds_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<QVariantList>("steps");
        QTest::newRow("1000 ms: even fade") << 1000 << QVariantList{0.0, 1.0};
        QTest::newRow("2000 ms: even fade") << 2000 << QVariantList{0.0, 1.0};
        // Above 2000 ms an extra key marks the end of the hold, at 2000 / ms of the duration: 2000
        // / 3000 is two thirds, and 2000 / 8000 is 0.25 in the next row. At 2000 ms or less there
        // is no such key.
        QTest::newRow("3000 ms") << 3000 << QVariantList{0.0, 2.0 / 3.0, 1.0};
        QTest::newRow("8000 ms") << 8000 << QVariantList{0.0, 0.25, 1.0};
    }
    void fadeHoldsTwoSeconds()
    {
        QFETCH(int, ms);
        QFETCH(QVariantList, steps);
        Toast* pToast = Toast::showTipMeetingRoom(QStringLiteral("x"), nullptr, nullptr, QString(), ms, true);
        QPropertyAnimation* pFade = fadeOf(pToast);
        QVERIFY(pFade);
        QCOMPARE(pFade->propertyName(), QByteArray("windowOpacity"));
        QCOMPARE(pFade->duration(), ms);
        const QVariantAnimation::KeyValues keys = pFade->keyValues();
        QCOMPARE(keys.size(), steps.size());
        for (int i = 0; i < keys.size(); ++i) {
            QVERIFY(qAbs(keys.at(i).first - steps.at(i).toDouble()) < 1e-6);
            // Every key but the last has opacity 0.8. With three keys the first two are equal,
            // which makes the hold; with two keys the fade towards 0.5 begins at once.
            QCOMPARE(keys.at(i).second.toDouble(), i + 1 < keys.size() ? 0.8 : 0.5);
        }
        // Rounding accepts roughly 0.75 to 0.85. An even fade over 1000 ms loses 0.3 in all, so it
        // stays in that range for about its first 167 ms.
        QTRY_COMPARE(qRound(pToast->windowOpacity() * 10), 8);
    }

    void zeroOrNegativeDurationEndsAtOnce_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<bool>("fade");
        QTest::newRow("0 fade") << 0 << true;
        QTest::newRow("0 timer") << 0 << false;
        QTest::newRow("-5 fade") << -5 << true;
        QTest::newRow("-5 timer") << -5 << false;
    }
    void zeroOrNegativeDurationEndsAtOnce()
    {
        QFETCH(int, ms);
        QFETCH(bool, fade);
        // Neither 0 nor a negative time may leave a toast standing for good, whether its end comes
        // from the fade or from the timer.
        QPointer<Toast> pToast = Toast::showTipMeetingRoom(QStringLiteral("x"), nullptr, nullptr, QString(), ms, fade);
        QTRY_VERIFY(pToast.isNull());
        QVERIFY(g_vecToast.isEmpty());
    }

    void givenWidgetReplacesReferenceWindow()
    {
        QWidget anchor;
        anchor.setGeometry(100, 80, 400, 300);
        Toast* pToast = Toast::showTipMeetingRoom(QStringLiteral("已复制"), &anchor, nullptr, QString(), 60000, false);
        QCOMPARE(m_addedPos.size(), 1);
        // The anchor is never shown, yet its geometry counts. The toast is already centred when
        // the hub receives it: vertically 80 + (300 - 44) / 2 = 208, and horizontally by its own
        // width, which depends on the text.
        QCOMPARE(m_addedPos.first(), QPoint(100 + (400 - pToast->width()) / 2, 80 + (300 - 44) / 2));
    }

    // Shown, it stays over the window or the widget it is about.
    void staysOverTheGivenWidget_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("a window") << false;
        QTest::newRow("a widget in a window") << true;
    }
    void staysOverTheGivenWidget()
    {
        QFETCH(bool, child);
        QWidget window;
        window.setGeometry(100, 80, 600, 400);
        QWidget part(&window);
        part.setGeometry(50, 40, 200, 100);
        window.show();
        // The frame is only known once the window is really on screen, and the expected centre of
        // the window row is taken from frameGeometry().
        QVERIFY(QTest::qWaitForWindowExposed(&window, TestWaits::kHangMs));
        QWidget* over = child ? &part : &window;
        QPointer<Toast> pToast =
            Toast::showTipMeetingRoom(QStringLiteral("聊天消息为空"), over, nullptr, QString(), 60000, false);
        QTRY_VERIFY(pToast && pToast->isVisible());
        // A window as the user sees it, with its frame.
        const QPoint centre = child ? over->mapToGlobal(over->rect().center()) : window.frameGeometry().center();
        // One pixel of difference is allowed because QRect::center() rounds when a size is even.
        QVERIFY2((pToast->geometry().center() - centre).manhattanLength() <= 1,
                 qPrintable(QStringLiteral("the toast is centred at %1, %2, not at %3, %4")
                                .arg(pToast->geometry().center().x())
                                .arg(pToast->geometry().center().y())
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    // Its rounded corners show nothing but the toast, over whatever lies under it.
    void cornersShowOnlyTheToast()
    {
        QPointer<Toast> pToast =
            Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), nullptr, nullptr, QString(), 60000, false);
        QTRY_VERIFY(pToast && pToast->isVisible());
        // isVisible() can be true before the window system has exposed the window, so exposure is
        // awaited separately.
        QVERIFY(QTest::qWaitForWindowExposed(pToast, TestWaits::kHangMs));
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::backgroundShown(pToast));
    }

    // The window manager takes a notice as part of the window the user is
    // in; one that belongs to another window is flagged as asking for
    // attention and listed in the task bar.
    void belongsToTheActiveWindow()
    {
        QWidget dialog;
        dialog.setWindowTitle(QStringLiteral("会议设置"));
        dialog.setGeometry(100, 80, 400, 300);
        dialog.show();
        dialog.activateWindow();
        // The dialog must be active before the toast is made: no widget is passed, so the active
        // window is the only link between the two.
        QVERIFY(QTest::qWaitForWindowActive(&dialog, TestWaits::kHangMs));
        QPointer<Toast> pToast =
            Toast::showTipMeetingRoom(QStringLiteral("网络连接成功"), nullptr, nullptr, QString(), 60000, false);
        QTRY_VERIFY(pToast && pToast->isVisible());
        QVERIFY(pToast->windowHandle());
        QCOMPARE(pToast->windowHandle()->transientParent(), dialog.windowHandle());
    }

    // Six toasts in one turn of the event loop: five show at once, the sixth
    // with the next turn; the oldest then leaves the stack and ends, and the
    // five newest stay, stacked downward from the newest 10 pixels apart.
    void stackKeepsFiveNewestFirst()
    {
        QList<QPointer<Toast>> returned;
        for (int i = 0; i < 6; ++i)
            returned << Toast::showTipMeetingRoom(QStringLiteral("提示 %1").arg(i), nullptr, nullptr, QString(), 60000, false);
        QCOMPARE(g_vecToast.size(), 5);
        // The sixth call has to wait for the next turn, so it has no toast to return yet and gives
        // null. Callers must be ready for that.
        QVERIFY(returned.at(5).isNull());
        // Taken while the toast is alive; after it has ended, the pointer serves only for the
        // comparison with m_deleted.
        Toast* const pOldest = returned.first().data();
        int closed = 0;
        // Connected before the event loop runs again, since the next turn already pushes this
        // toast out and closes it.
        connect(pOldest, &Toast::on_close_event, this, [&closed] { ++closed; });

        QTRY_COMPARE(m_added.size(), 6);
        QCOMPARE(ToastProbe::textsOf(m_added.last()), QStringList{QStringLiteral("提示 5")});
        QCOMPARE(g_vecToast.size(), 5);
        QCOMPARE(closed, 1);
        QCOMPARE(m_deleted, QList<Toast*>{pOldest});
        QTRY_VERIFY(returned.first().isNull());
        // m_added runs from oldest to newest and g_vecToast the other way: stack index 0 is
        // m_added[5], index 4 is m_added[1], and m_added[0] has left.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(g_vecToast.at(i), m_added.at(5 - i).data());
        for (int i = 1; i < 5; ++i) {
            const Toast* pAbove = g_vecToast.at(i - 1);
            const Toast* pToast = g_vecToast.at(i);
            QCOMPARE(pToast->y(), pAbove->y() + pAbove->height() + 10);
            // Restacking changes only the height on screen; the horizontal position stays the one
            // recorded when the toast was added.
            QCOMPARE(pToast->x(), m_addedPos.at(5 - i).x());
        }
        QVERIFY(drain());
        // One deletion for the toast pushed out earlier and five for those drained just now.
        QCOMPARE(m_deleted.size(), 6);
    }

    // A burst of toasts builds no more than the stack shows: each turn of the
    // event loop five at most, the newest waiting ones kept; what would have
    // left the stack unseen is never built, what leaves it ends at once, and
    // the five newest texts are what stays on screen.
    void aBurstBuildsOnlyWhatShows()
    {
        for (int i = 0; i < 50; ++i)
            Toast::showTipMeetingRoom(QStringLiteral("提示 %1").arg(i), nullptr, nullptr, QString(), 60000, true);
        QTRY_COMPARE(m_added.isEmpty() ? QStringList() : ToastProbe::textsOf(m_added.last()),
                     QStringList{QStringLiteral("提示 49")});
        QStringList stacked;
        for (const Toast* pToast : qAsConst(g_vecToast))
            stacked << ToastProbe::textsOf(pToast);
        QCOMPARE(stacked, (QStringList{"提示 49", "提示 48", "提示 47", "提示 46", "提示 45"}));
        // Five are built at once. Of the 45 left waiting only the newest five are kept, and they
        // follow in a later turn, which makes ten at most.
        QVERIFY(m_added.size() <= 10);
        for (const QPointer<Toast>& p : qAsConst(m_added)) {
            if (!g_vecToast.contains(p.data()))
                QTRY_VERIFY(p.isNull());
        }
        // Every toast built beyond the five on the stack must have been reported as deleted.
        QCOMPARE(m_deleted.size(), m_added.size() - 5);
        // Looks at the real top-level widgets too, to find a toast that was built or left over
        // without being on the stack.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<Toast*>(w) || g_vecToast.contains(static_cast<Toast*>(w)));
    }

    void eachToastEndsWithItsOwnTime()
    {
        // Lifetimes run from 30 to 90 ms, and odd indexes fade while even ones use the timer, so
        // both kinds of ending overlap on one stack.
        for (int i = 0; i < 7; ++i)
            Toast::showTipMeetingRoom(QStringLiteral("提示"), nullptr, nullptr, QString(), 30 + 10 * i, i % 2);
        // All seven get built: five go up at once and the two waiting ones are within the five
        // that may wait, so neither is dropped.
        QTRY_COMPARE(m_added.size(), 7);
        for (const QPointer<Toast>& p : qAsConst(m_added))
            QTRY_VERIFY(p.isNull());
        QVERIFY(g_vecToast.isEmpty());
    }

    void showTipIsCentredStayOnTopAndFades()
    {
        Toast::showTip(QStringLiteral("保存成功"), nullptr, QStringLiteral(":/Image/video/tishi_2x.png"), 60);
        // Fetched through the add signal, which has already been recorded by the time showTip()
        // returns.
        QPointer<Toast> pToast = lastAdded();
        QVERIFY(pToast);
        QVERIFY(pToast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(pToast->findChild<QLabel*>(QStringLiteral("toastImageLabel"))->isHidden());
        QCOMPARE(pToast->height(), 44);
        QVERIFY(fadeOf(pToast));
        // Without any application window the toast sits in the middle of the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // A pixel either way is allowed for the rounding of odd and even sizes.
        QVERIFY(qAbs(pToast->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(pToast->geometry().center().y() - screen.center().y()) <= 1);
        QTRY_VERIFY(pToast.isNull());
    }

    void showTipNewIgnoresAllButText_data()
    {
        QTest::addColumn<int>("overload");
        QTest::newRow("ints") << 0;
        QTest::newRow("floats") << 1;
        QTest::newRow("position") << 2;
    }
    void showTipNewIgnoresAllButText()
    {
        QFETCH(int, overload);
        QWidget anchor;
        const QString text = QStringLiteral("邀请已发送");
        // The three overloads differ in how they take a position: as ints, as floats or as an
        // anchor point with offsets. Each is given a time of 10, which the last check shows to be
        // ignored.
        if (overload == 0)
            Toast::showTipNew(&anchor, text, 40, 50, QStringLiteral(":/Image/none.png"), 10);
        else if (overload == 1)
            Toast::showTipNew(&anchor, text, 0.5f, 0.25f, QString(), 10);
        else
            Toast::showTipNew(&anchor, text, Toast::POS_TOP_RIGHT, 3, 4, QString(), 10);
        Toast* pToast = lastAdded();
        QVERIFY(pToast);
        QCOMPARE(pToast->findChild<QLabel*>(QStringLiteral("toastTextLabel"))->text(), text);
        QVERIFY(pToast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(fadeOf(pToast));
        // The fade lasts 3000 ms whatever time was passed in, which also keeps the raw pointer
        // valid during these checks.
        QCOMPARE(fadeOf(pToast)->duration(), 3000);
    }

    void screenCenter_data()
    {
        QTest::addColumn<bool>("primary");
        QTest::newRow("primary") << true;
        QTest::newRow("other screen, single screen") << false;
    }
    void screenCenter()
    {
        QFETCH(bool, primary);
        Toast::showTipScreenCenter(QStringLiteral("讨论组即将结束"), primary, QString(), 60000);
        Toast* pToast = lastAdded();
        QVERIFY(pToast);
        QVERIFY(pToast->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Both rows expect the primary screen: with a single screen, asking for another one must
        // still land there.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // QRect::right() is left + width - 1, so a screen 1920 wide starting at 0 has its centre
        // at (0 + 1919) / 2 = 959. The integer rounding has to match for the exact comparison
        // below.
        const QPoint centre((screen.left() + screen.right()) / 2, (screen.top() + screen.bottom()) / 2);
        QCOMPARE(m_addedPos.last(), QPoint(centre.x() - pToast->width() / 2, centre.y() - 44 / 2));
    }

    void chartToast_data()
    {
        QTest::addColumn<bool>("withParent");
        QTest::newRow("parent") << true;
        QTest::newRow("no parent") << false;
    }
    void chartToast()
    {
        QFETCH(bool, withParent);
        QWidget parent;
        parent.resize(400, 300);
        parent.show();
        QPointer<Toast> pToast =
            Toast::showTipChart(QStringLiteral("/tmp/chat"), 0, withParent ? &parent : nullptr, 80);
        // The hub never hears of a chart toast, so it is noted by hand for drain() to close if a
        // check fails before it ends by itself.
        m_extra << pToast;
        QVERIFY(pToast);
        QVERIFY(m_added.isEmpty());   // not on the hub's stack
        QVERIFY(g_vecToast.isEmpty());
        QCOMPARE(pToast->workingStyle(), ToastStyle_Chart);
        QVERIFY(pToast->findChild<QFrame*>(QStringLiteral("frame"))->isHidden());
        auto* pLabel = pToast->findChild<QLabel*>(QStringLiteral("chartTextLabel"));
        auto* pButton = pToast->findChild<QPushButton*>(QStringLiteral("chartLinkButton"));
        QVERIFY(pLabel && pButton);
        QCOMPARE(pLabel->text(), QStringLiteral("聊天已保存！"));
        QCOMPARE(pLabel->geometry(), QRect(16, 6, 100, 20));
        QCOMPARE(pButton->text(), QStringLiteral("打开文件夹"));
        QCOMPARE(pButton->size(), QSize(90, 20));
        if (withParent) {
            QVERIFY(!pToast->isWindow());
            // The notice spans the parent's width and begins 37 above its bottom edge; being 32
            // high, it leaves a gap of 5 below.
            QCOMPARE(pToast->geometry(), QRect(0, 300 - 37, 400, 32));
            // The button is 90 wide and starts 110 from the right edge, which leaves 20 beside it.
            QCOMPARE(pButton->pos(), QPoint(400 - 110, 6));
        } else {
            QCOMPARE(pToast->geometry(), QRect(0, 0, 1, 1));
            QCOMPARE(pButton->pos(), QPoint(0, 0));
        }
        QVERIFY(pToast->isVisible());
        QTRY_VERIFY(pToast.isNull());
    }

    void toastDeletedElsewhereLeavesTheStack()
    {
        Toast* pFirst = Toast::showTipMeetingRoom(QStringLiteral("a"), nullptr, nullptr, QString(), 60000, false);
        Toast::showTipMeetingRoom(QStringLiteral("b"), nullptr, nullptr, QString(), 60000, false);
        QCOMPARE(g_vecToast.size(), 2);
        // Deleted directly, without the remove signal: destruction alone has to take the toast off
        // the stack, or g_vecToast would keep a dangling pointer.
        delete pFirst;
        QCOMPARE(g_vecToast.size(), 1);
        // pFirst no longer points to an object here and is used only as an address to search for.
        QVERIFY(!g_vecToast.contains(pFirst));
        // Restacking must not touch the deleted toast.
        Toast::showTipMeetingRoom(QStringLiteral("c"), nullptr, nullptr, QString(), 60000, false);
        QCOMPARE(g_vecToast.size(), 2);
    }

    void nullToastsAreIgnored()
    {
        // A null toast must get through every slot, the recorder above included, which stores an
        // empty position for it.
        emit QGlobalDataSignals::Instance().sigToastAdd(nullptr);
        emit QGlobalDataSignals::Instance().sigToastRemove(nullptr);
        Toast::posToast(nullptr);
        QVERIFY(g_vecToast.isEmpty());
        QVERIFY(m_deleted.isEmpty());
    }

    void posToastStacksAToast()
    {
        auto* pToast = new Toast(nullptr, false, true);
        // Noted before it is stacked, so that drain() can close this hand-made toast even if the
        // add signal never reports it.
        m_extra << pToast;
        Toast::posToast(pToast);
        QCOMPARE(g_vecToast.value(0), pToast);
    }
};

ZEL_KIT_TEST_MAIN(TstToast)
#include "tst_toast.moc"
