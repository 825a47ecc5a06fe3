// The stand-in's screen module: tiles, layout modes and their geometry read
// from the widget tree, the marks a tile draws, clicks, the message callback
// (queued on the GUI thread), handles from other threads, and frames: copied
// without blocking, bad ones dropped with a log line; the small
// picture-in-picture window and the whiteboard notice.
#include "KitTestSupport.h"

#include "ZELScreenMod2.h"
#include "ZelSim.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QThread>

#include <map>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// One call of the module's callback, kept as it came. The record is the pointer handed to
// ZELScreen_AddPerson(), carried as an integer, so rec(i) cast the same way finds it again.
struct Message {
    unsigned id;
    unsigned long kind;
    unsigned long record;
};
// The callback is a plain function with no argument for the test object, so what it receives is
// kept at file level. init() clears it, otherwise messages would carry over from test to test.
std::vector<Message> s_messages;
// A test sets this around a call during which the module must not call back. The two flags below
// are the outcome; they stay set once raised and are checked in cleanup(), so a breach anywhere in
// a test is seen.
bool s_insideCall = false;
bool s_messageDuringCall = false;
bool s_messageOffMain = false;

// Only notes the message and the circumstances it came in. It makes no checks itself, since a
// failed QVERIFY would merely return from this function and not from the test.
bool onMessage(unsigned int id, unsigned long kind, unsigned long record)
{
    s_messageDuringCall = s_messageDuringCall || s_insideCall;
    s_messageOffMain = s_messageOffMain || QThread::currentThread() != qApp->thread();
    s_messages.push_back({id, kind, record});
    return true;
}

// A null record stands for messages of any record. This is why record() starts at 0x100: with
// plain numbers rec(0) would be null and a count for person 0 would become a count for everybody.
int messages(unsigned id, void* record = nullptr)
{
    int n = 0;
    // The comparison yields 0 or 1, so adding it counts the matches.
    for (const Message& m : s_messages)
        n += m.id == id && (!record || m.record == reinterpret_cast<unsigned long>(record));
    return n;
}

// Tiles are found by object name among the direct children of the screen dialog. These are the
// widgets that exist, not the people in the meeting: with 60 people in the equal split there are
// 25.
QList<QWidget*> tiles(void* h)
{
    QDlgScreen* screen = static_cast<ZELScreenHandle*>(h)->pDlgMain->GetDlgScreenPtr();
    return screen->findChildren<QWidget*>(QStringLiteral("zelScreenTile"), Qt::FindDirectChildrenOnly);
}

// Gives null for a person without a widget, either because the view has not caught up or because
// the person is on a page not built yet. Callers therefore wait with QTRY_VERIFY before they use
// the result.
QWidget* tileOf(void* h, const QString& userId)
{
    for (QWidget* w : tiles(h))
        if (w->property("userId").toString() == userId)
            return w;
    return nullptr;
}

// isVisible() is true only when the parents are shown as well, so this depends on init() having
// shown the host widget.
QList<QWidget*> visibleTiles(void* h)
{
    QList<QWidget*> out;
    for (QWidget* w : tiles(h))
        if (w->isVisible())
            out << w;
    return out;
}

// An I420 frame of one colour (the luma and chroma given).
struct TestFrame {
    // The frame only points into this buffer, so the object has to live until the call that reads
    // it has returned. A copy of the struct would still point at the pixels of the one it was
    // copied from.
    std::vector<uint8_t> pixels;
    ZelCloudRTCVideoFrame frame;
    TestFrame(int w, int h, uint8_t y, uint8_t u, uint8_t v)
    {
        // One byte of luma per pixel, then a quarter of that for each chroma plane. For 64 by 36
        // this makes 2304 + 576 + 576 = 3456 bytes, which is also the length given. Both sides
        // must be even for the quarters to be right.
        pixels.assign(size_t(w * h), y);
        pixels.insert(pixels.end(), size_t(w * h / 4), u);
        pixels.insert(pixels.end(), size_t(w * h / 4), v);
        frame.width = w;
        frame.height = h;
        frame.data = pixels.data();
        frame.length = uint32_t(pixels.size());
    }
};

// Searches from the newest message backwards. When there is none it gives the largest value, so
// that a missing message is not mistaken for kind 0, which shareTileReportsItsPlace() expects as a
// real answer.
unsigned long lastKind(unsigned id)
{
    for (auto it = s_messages.rbegin(); it != s_messages.rend(); ++it)
        if (it->id == id)
            return it->kind;
    return ~0ul;
}

int record(int i) { return 0x100 + i; }
// Goes through quintptr because an int may be narrower than a pointer. The result is a mark to
// compare with and must not be dereferenced.
void* rec(int i) { return reinterpret_cast<void*>(quintptr(record(i))); }

// The view follows what the calls of the GUI thread queued, and its messages
// arrive (queued in turn by the view's sync).
void followView()
{
    // This only delivers events already posted and returns without waiting, unlike the QTRY
    // macros. It suits steps whose exact effect is compared, and several rounds are made for what
    // the handlers post in turn.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
}

// What the user sees of a view: the tiles shown, where, large or not, with
// their names, and the page buttons.
QStringList shownView(void* h)
{
    // Gives one line of text per shown tile, beginning with the user id, and then exactly two
    // lines for the page buttons. Callers depend on this form: one takes the user id off the first
    // line, another subtracts 2 from the size to get the number of tiles.
    QStringList out;
    for (QWidget* w : visibleTiles(h)) {
        const QRect g = w->geometry();
        out << QStringLiteral("%1 %2,%3 %4x%5 %6 %7")
                   .arg(w->property("userId").toString())
                   .arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())
                   .arg(w->property("big").toBool() ? QStringLiteral("big") : QStringLiteral("small"))
                   .arg(w->property("shortName").toString());
    }
    // The order of child widgets depends on when they were made, so the lines are sorted to make
    // two views comparable. This happens before the buttons are added, which keeps those at the
    // end.
    out.sort();
    QDlgScreen* screen = static_cast<ZELScreenHandle*>(h)->pDlgMain->GetDlgScreenPtr();
    // A visible button ends its line with 1, a hidden one with 0, so a page too many or too few
    // shows up as a difference too.
    for (const char* button : {"zelScreenPrevPage", "zelScreenNextPage"})
        out << QStringLiteral("%1 %2").arg(QLatin1String(button)).arg(screen->findChild<QWidget*>(QLatin1String(button))->isVisible());
    return out;
}

// The records whose tiles the module last reported hidden (a tile is shown
// until reported otherwise).
QSet<unsigned long> reportedHidden()
{
    // Replays the messages in order, so a tile hidden and later shown again ends up outside the
    // set. A person's removal takes nothing out of it, which is why callers that remove people
    // intersect the result with those still present.
    QSet<unsigned long> hidden;
    for (const Message& m : s_messages) {
        if (m.id == ZELSCREEN_MSG_TILE_HIDDEN)
            hidden.insert(m.record);
        else if (m.id == ZELSCREEN_MSG_TILE_SHOWN)
            hidden.remove(m.record);
    }
    return hidden;
}

} // namespace

class TstZelSimScreen : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Parent of the module's dialog. It is owned here, while the handle below belongs to the
    // module and has to be given back with ZELScreen_Release() first.
    std::unique_ptr<QWidget> m_host;
    void* m_h = nullptr;

    // The number i fixes both the record and the argument after the join time, which is kept
    // within 0 to 3: person 6 gets 2 and record 0x106. Returns the play handle, or null when the
    // module refuses the person.
    void* add(int i, const char* userId, const char* name, long long joinTime = 0, int status = 1)
    {
        void* p = ZELScreen_AddPerson(m_h, userId, "", name, joinTime, i % 4, rec(i), status);
        return p;
    }
    // Join times rise with the index, which fixes the order of the tiles. Waiting for n widgets
    // works for up to 25 people, because the equal split a view starts in builds no more than one
    // page. A check that fails in here ends only this helper, not the calling test.
    void addMany(int n)
    {
        for (int i = 0; i < n; ++i)
            QVERIFY(add(i, QByteArray("u" + QByteArray::number(i)).constData(), "某人", i));
        QTRY_COMPARE(tiles(m_h).size(), n);
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        // Cleared before ZELScreen_Init(), so that anything reported from the first moment of the
        // new view is kept.
        s_messages.clear();
        s_insideCall = s_messageDuringCall = s_messageOffMain = false;
        m_host = std::make_unique<QWidget>();
        m_host->resize(1280, 720);
        // Shown before the module is set up; under a hidden host no tile would count as visible.
        m_host->show();
        m_h = ZELScreen_Init(m_host.get(), "/tmp", onMessage);
        QVERIFY(m_h);
    }
    void cleanup()
    {
        // The view goes before its parent widget. releasedHandleIsRefused() leaves a null handle
        // here, since it has released the view itself.
        ZELScreen_Release(m_h);
        m_host.reset();
        // Checked only after the release, so callbacks made while the view is taken down are
        // judged by the same rules.
        QCOMPARE(s_messageDuringCall, false);
        QCOMPARE(s_messageOffMain, false);
        m_data.reset();
    }

    // Pins the layout of the handle: read as an array of pointers, its second slot must be the
    // main dialog. Other tests reach the same dialog through the pDlgMain member of
    // ZELScreenHandle.
    void handleCarriesTheMainDialog()
    {
        QDlgMain* dlg = static_cast<QDlgMain*>(static_cast<void**>(m_h)[1]);
        QVERIFY(dlg);
        QCOMPARE(dlg->parentWidget(), m_host.get());
        QVERIFY(dlg->GetDlgScreenPtr());
        QCOMPARE(dlg->GetDlgScreenPtr()->parentWidget(), dlg);
        // Leaves one pixel free on either side of the 1280 wide host. The dialog must take exactly
        // this rectangle and the screen dialog must fill it.
        ZELScreen_MoveWindow(m_h, QRect(1, 0, 1278, 720), 1);
        QCOMPARE(dlg->geometry(), QRect(1, 0, 1278, 720));
        QCOMPARE(dlg->GetDlgScreenPtr()->size(), QSize(1278, 720));
    }

    // Picture in picture on: the small window shows only while the room is
    // out of sight, at the lower right of the work area of the room's screen.
    void picInPicWindowShowsOnlyWhileTheRoomIsOutOfSight_data()
    {
        QTest::addColumn<int>("hidden");   // 0 minimised, 1 own share, 2 whiteboard
        QTest::addColumn<bool>("elsewhere");   // that share on the other screen
        QTest::addColumn<bool>("shown");
        QTest::newRow("minimised") << 0 << false << true;
        QTest::newRow("own share") << 1 << false << true;
        QTest::newRow("own share on the other screen") << 1 << true << false;
        QTest::newRow("whiteboard") << 2 << false << true;
        QTest::newRow("whiteboard on the other screen") << 2 << true << false;
    }
    // Turns picture in picture on, takes the room out of sight in the way the row names and brings
    // it back. Then it does the same with picture in picture off, where the window has to stay
    // away.
    void picInPicWindowShowsOnlyWhileTheRoomIsOutOfSight()
    {
        QFETCH(int, hidden);
        QFETCH(bool, elsewhere);
        QFETCH(bool, shown);
        QVERIFY(add(1, "u1", "某人"));
        QWidget* pip = ZELScreen_GetPicInPicWidgetPtr(m_h);
        QVERIFY(pip);
        ZELScreen_ShowPicInPic(m_h, true);
        QTRY_COMPARE(tiles(m_h).size(), 1);
        // Switching the mode on is not enough: the room is still in sight at this point.
        QVERIFY(!pip->isVisible());
        // One function for both directions, so that each way of hiding is undone by its own
        // counterpart. For the whiteboard the closing call names nobody.
        const auto hide = [&](bool on) {
            switch (hidden) {
            case 0: ZELScreen_SetMeetingRoomMinimized(m_h, on); break;
            case 1: on ? ZELScreen_StartLocalShare(m_h, 1, elsewhere) : ZELScreen_StopLocalShare(m_h); break;
            default: ZELScreen_ShareWhiteBoard(m_h, on ? "u1" : "", on, elsewhere); break;
            }
        };
        hide(true);
        QTRY_COMPARE(pip->isVisible(), shown);
        if (shown) {
            const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
            // A gap of 20 pixels to the right and bottom of the work area, measured to the
            // window's outer frame. QRect::bottomRight() lies one pixel inside on both sides of
            // the comparison, so that cancels out.
            QCOMPARE(pip->frameGeometry().bottomRight(), avail.bottomRight() - QPoint(20, 20));
        }
        hide(false);
        QTRY_VERIFY(!pip->isVisible());
        // Picture in picture off: never.
        ZELScreen_ShowPicInPic(m_h, false);
        hide(true);
        // QTRY_VERIFY would succeed at once here, before the module had a chance to show anything.
        // So everything queued is worked off first, and only then is the window checked.
        QVERIFY(ZelSim::settle());
        QCoreApplication::processEvents();
        QVERIFY(!pip->isVisible());
    }

    // A whiteboard named over the tiles until its close, which may name its
    // user or nobody; another user's close leaves it.
    void whiteboardNoticeEndsWithItsClose()
    {
        QCOMPARE(ZelSim::screenShareNotice(m_h), QString());
        ZELScreen_ShareWhiteBoard(m_h, "u2", true, false);
        QCOMPARE(ZelSim::screenShareNotice(m_h), QStringLiteral("正在共享白板"));
        // u3 is not the one who opened the whiteboard, so the notice has to stay.
        ZELScreen_ShareWhiteBoard(m_h, "u3", false, false);
        QCOMPARE(ZelSim::screenShareNotice(m_h), QStringLiteral("正在共享白板"));
        ZELScreen_ShareWhiteBoard(m_h, "", false, false);
        QCOMPARE(ZelSim::screenShareNotice(m_h), QString());
        ZELScreen_ShareWhiteBoard(m_h, "u2", true, false);
        ZELScreen_ShareWhiteBoard(m_h, "u2", false, false);
        QCOMPARE(ZelSim::screenShareNotice(m_h), QString());
        // Sharing one's own window has a notice of its own and needs no user id.
        ZELScreen_StartLocalShare(m_h, 2, false);
        QCOMPARE(ZelSim::screenShareNotice(m_h), QStringLiteral("您正在共享窗口"));
        // Asking without a view is allowed and gives no text.
        QCOMPARE(ZelSim::screenShareNotice(nullptr), QString());
    }

    void tilesFollowAddsAndRemovals()
    {
        // The two names cover both rules for the short name: a Chinese name keeps its last two
        // characters, a Latin one its first two letters with a capital in front.
        void* a = add(0, "u1", "张三丰");
        void* b = add(1, "u2", "alice");
        QVERIFY(a && b && a != b);
        // A user id already present and an empty one are refused with a null handle, and neither
        // may leave a tile behind, as the count of 2 shows.
        QVERIFY(!add(2, "u1", "again"));   // one tile per person
        QVERIFY(!add(3, "", "nobody"));
        QTRY_COMPARE(tiles(m_h).size(), 2);
        QCOMPARE(tileOf(m_h, "u1")->property("shortName").toString(), QStringLiteral("三丰"));
        QCOMPARE(tileOf(m_h, "u2")->property("shortName").toString(), QStringLiteral("Al"));
        // The tile carries the play handle that AddPerson returned, so a widget can be traced back
        // to the handle that the calls take.
        QCOMPARE(tileOf(m_h, "u1")->property("playHandle").value<quintptr>(), quintptr(a));
        ZELScreen_DelPerson(m_h, a);
        QTRY_COMPARE(tiles(m_h).size(), 1);
        QVERIFY(!tileOf(m_h, "u1"));
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Chinese names and digits are cut from the end, where the given name or the differing
        // digits stand; Latin ones from the start. Surrounding blanks do not count, and an empty
        // name gives an empty short name.
        QTest::newRow("chinese") << "欧阳小明" << "小明";
        QTest::newRow("digits") << "13800138000" << "00";
        QTest::newRow("latin") << "bob smith" << "Bo";
        QTest::newRow("trimmed") << "  李四 " << "李四";
        QTest::newRow("empty") << "" << "";
    }

    void shortNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Calls the module directly because the name has to reach it as the row gives it, in
        // UTF-8. The same user id serves every row, as each one starts with a new view.
        QVERIFY(ZELScreen_AddPerson(m_h, "u1", "", name.toUtf8().constData(), 0, 0, rec(0), 1));
        QTRY_VERIFY(tileOf(m_h, "u1"));
        QCOMPARE(tileOf(m_h, "u1")->property("shortName").toString(), expected);
    }

    void modesAndGeometry_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("visible");
        QTest::addColumn<int>("big");
        QTest::addColumn<bool>("nextPage");
        QTest::newRow("equal split, 4") << 1 << 4 << 4 << 0 << false;
        // A single tile has the view to itself and counts as large even in the equal split.
        QTest::newRow("equal split, 1") << 1 << 1 << 1 << 1 << false;
        // Six tiles fit on a page, so two of the eight are left for the next one and the button
        // for it must be there.
        QTest::newRow("six tiles, 8") << 2 << 8 << 6 << 0 << true;
        QTest::newRow("eight tiles, 8") << 3 << 8 << 8 << 0 << false;
        // Only one small tile lies on the large one; the third person is not shown, and there is
        // no further page for them.
        QTest::newRow("picture in picture, 3") << 4 << 3 << 2 << 1 << false;
        QTest::newRow("speaker left, 4") << 5 << 4 << 4 << 1 << false;
        QTest::newRow("speaker top, 4") << 6 << 4 << 4 << 1 << false;
        QTest::newRow("speaker bottom, 4") << 7 << 4 << 4 << 1 << false;
        // Neither of the two speakers' tiles is marked large, so the checks that need a single
        // main tile do not apply to this row.
        QTest::newRow("two speakers, 4") << 8 << 4 << 4 << 0 << false;
    }

    // Checks first what holds for every layout: the number of tiles, their staying inside the view
    // and the number of large ones. What only some layouts promise follows, chosen by the mode
    // number.
    void modesAndGeometry()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(int, visible);
        QFETCH(int, big);
        QFETCH(bool, nextPage);
        addMany(count);
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        QCOMPARE(ZELScreen_GetCurMode(m_h), mode);
        QVERIFY(ZelSim::settle());   // the view follows the mode
        QTRY_COMPARE(visibleTiles(m_h).size(), visible);
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        const QRect view = screen->rect();
        int bigCount = 0;
        // Stays null when no tile is large. That is enough for the blocks below, as big is 1 in
        // the rows of modes 4 to 7.
        QWidget* main = nullptr;
        for (QWidget* w : visibleTiles(m_h)) {
            QVERIFY2(view.contains(w->geometry()), qPrintable(QStringLiteral("tile outside the view")));
            if (w->property("big").toBool()) {
                ++bigCount;
                main = w;
            }
        }
        QCOMPARE(bigCount, big);
        // Grid modes never overlap; speaker modes put the large tile where the mode says.
        if (mode <= 3 || mode >= 5) {
            // Compares each pair once. Mode 4 is left out by the condition above, because there
            // the small tile lies on the large one on purpose.
            const QList<QWidget*> shown = visibleTiles(m_h);
            for (int i = 0; i < shown.size(); ++i)
                for (int j = i + 1; j < shown.size(); ++j)
                    QVERIFY(!shown[i]->geometry().intersects(shown[j]->geometry()));
        }
        // The other tiles have to lie wholly on one side of the large one. QRect::right() and
        // bottom() name the last pixel inside, so a strict comparison means that not even one row
        // or column is shared.
        if (main && mode >= 5 && mode <= 7) {
            for (QWidget* w : visibleTiles(m_h)) {
                if (w == main)
                    continue;
                if (mode == 5)
                    QVERIFY(w->geometry().left() > main->geometry().right());
                if (mode == 6)
                    QVERIFY(w->geometry().top() > main->geometry().bottom());
                if (mode == 7)
                    QVERIFY(w->geometry().bottom() < main->geometry().top());
            }
        }
        if (mode == 4) {
            // In picture in picture the large tile takes the whole view and the small one lies
            // within it.
            QCOMPARE(main->geometry(), view);
            for (QWidget* w : visibleTiles(m_h))
                if (w != main)
                    QVERIFY(main->geometry().contains(w->geometry()));
        }
        QCOMPARE(screen->findChild<QWidget*>(QStringLiteral("zelScreenNextPage"))->isVisible(), nextPage);
        // Tiles off the page are reported hidden, queued on the GUI thread.
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_HIDDEN), count - visible);
    }

    void pagesTurnAndReportTiles()
    {
        addMany(8);
        // The change of mode moves two tiles off the page. With the flag set, a report made from
        // inside the call would be noticed in cleanup(); the messages have to come later, from the
        // event loop.
        s_insideCall = true;
        QVERIFY(ZELScreen_SetCurMode(m_h, 2));
        s_insideCall = false;
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_HIDDEN), 2);
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("zelScreenNextPage")), Qt::LeftButton);
        // Eight people at six per page leave two for the second page.
        QTRY_COMPARE(visibleTiles(m_h).size(), 2);
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_SHOWN), 2);
        // The counts add up over the test: two tiles were hidden by the mode, and the six of the
        // first page are hidden by turning it.
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_HIDDEN), 2 + 6);
    }

    // Tiles off the page shown keep following their state, and a removal
    // moves the next one onto the page.
    void tilesOffThePageFollowTheirState()
    {
        std::vector<void*> handles;
        for (int i = 0; i < 8; ++i)
            handles.push_back(add(i, QByteArray("u" + QByteArray::number(i)).constData(), "某人", i));
        QTRY_COMPARE(tiles(m_h).size(), 8);
        QVERIFY(ZELScreen_SetCurMode(m_h, 2));
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_HIDDEN), 2);
        // With six per page u6 and u7 are on the second page. Their widgets exist already from the
        // equal split before, so their properties can be read while they are hidden.
        QVERIFY(!tileOf(m_h, "u7")->isVisible());
        ZELScreen_SetPersonInfo(m_h, handles[7], false, 3, "王小明");
        QTRY_COMPARE(tileOf(m_h, "u7")->property("shortName").toString(), QStringLiteral("小明"));

        // Removing the first person moves everyone up by one: u6 comes onto the page shown and u7
        // is left alone on the second. Only the record of u6 may be reported as shown.
        ZELScreen_DelPerson(m_h, handles[0]);
        QTRY_VERIFY(!tileOf(m_h, "u0"));
        QTRY_VERIFY(tileOf(m_h, "u6")->isVisible());
        QCOMPARE(visibleTiles(m_h).size(), 6);
        QTRY_COMPARE(messages(ZELSCREEN_MSG_TILE_SHOWN, rec(6)), 1);
        QVERIFY(!tileOf(m_h, "u7")->isVisible());
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("zelScreenNextPage")), Qt::LeftButton);
        QTRY_VERIFY(tileOf(m_h, "u7")->isVisible());
        QCOMPARE(visibleTiles(m_h).size(), 1);
        QCOMPARE(tileOf(m_h, "u7")->property("shortName").toString(), QStringLiteral("小明"));
    }

    // Joins and leaves on the page shown and on pages not shown: the view
    // shows what a view built afresh from the same tiles shows, and reports
    // the same tiles hidden.
    void changesShowAsAFreshView_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("six tiles") << 2;
        QTest::newRow("equal split") << 1;
        QTest::newRow("speaker left") << 5;
        QTest::newRow("speaker top") << 6;
        QTest::newRow("two speakers") << 8;
    }

    // Makes a series of changes one by one, then builds a second view from the people who remain
    // and compares the two. Any shortcut the view takes for small changes must lead to the same
    // tiles, places and reports as building everything anew.
    void changesShowAsAFreshView()
    {
        QFETCH(int, mode);
        struct Person {
            int i;
            QByteArray userId;
            QByteArray name;
            long long joinTime;
        };
        // The test's own account of who is in the meeting, kept in step by the two functions
        // below. It outlives the first view and is what the second one is filled from, while the
        // handles are of use only to the view that gave them out.
        std::map<int, Person> people;   // by record number
        std::map<int, void*> handles;
        const auto join = [&](int i, long long joinTime) {
            Person person{i, "u" + QByteArray::number(i), "某人" + QByteArray::number(i), joinTime};
            handles[i] = add(i, person.userId.constData(), person.name.constData(), joinTime);
            QVERIFY(handles[i]);
            people[i] = person;
        };
        const auto leave = [&](int i) {
            ZELScreen_DelPerson(m_h, handles[i]);
            handles.erase(i);
            people.erase(i);
        };
        // Join times run from 1000 to 1790 in steps of 10, which leaves gaps for the later joins
        // that have to land between two people.
        for (int i = 0; i < 80; ++i)
            join(i, 1000 + 10 * i);
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        followView();
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        auto* next = screen->findChild<QWidget*>(QStringLiteral("zelScreenNextPage"));
        // Two clicks lead to the third page, so there are people both ahead of and behind the page
        // shown.
        for (int turn = 0; turn < 2; ++turn)
            QTest::mouseClick(next, Qt::LeftButton);
        followView();
        const QStringList before = shownView(m_h);

        join(100, 5000);        // last, on a page not shown
        followView();
        leave(79);              // off the page shown
        followView();
        leave(3);               // ahead of the page shown: it moves up by one
        followView();
        const QStringList shownNow = shownView(m_h);
        // Takes the person of the first tile shown, whoever that is in this mode. A line starting
        // with "u13 " is cut at the blank, loses its "u" and gives record number 13.
        leave(QString(shownNow.first()).split(QLatin1Char(' ')).first().mid(1).toInt());   // one on the page
        followView();
        // 1005 falls between the first person at 1000 and the next at 1010.
        join(101, 1005);        // early: everything after it moves down by one
        followView();
        ZELScreen_SetPersonInfo(m_h, handles[60], false, 3, "王小明");   // off the page, renamed
        people[60].name = "王小明";
        followView();
        // 1015 puts this person right behind u1, who leaves in the next line. No event is handled
        // between the two calls, so the view has to work out both together.
        join(102, 1015);
        leave(1);               // two changes in one sync
        followView();
        // Guards the comparison below: if the view had ignored the changes, two views could agree
        // without having shown anything.
        QVERIFY(shownView(m_h) != before);
        const QStringList changed = shownView(m_h);
        // Of those still there.
        QSet<unsigned long> present;
        for (const auto& entry : people)
            present.insert(reinterpret_cast<unsigned long>(rec(entry.first)));
        // People who left may still be in the reports from before their removal, and the new view
        // never knew them. Without taking them out the two sets could not be equal.
        const QSet<unsigned long> hidden = reportedHidden() & present;

        // The same tiles given to a view made afresh, on the same page.
        ZELScreen_Release(m_h);
        m_h = ZELScreen_Init(m_host.get(), "/tmp", onMessage);
        QVERIFY(m_h);
        // The messages of the first view are dropped only now that it has been released, so the
        // reports read at the end are those of the second view alone.
        s_messages.clear();
        // The people are added by record number and not by join time. Records 101 and 102 come
        // last yet belong near the front, so the view has to order them by the time.
        for (const auto& entry : people)
            QVERIFY(add(entry.second.i, entry.second.userId.constData(), entry.second.name.constData(),
                        entry.second.joinTime));
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        followView();
        screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        next = screen->findChild<QWidget*>(QStringLiteral("zelScreenNextPage"));
        // The page is not part of what was handed over, so the new view has to be turned to the
        // same one.
        for (int turn = 0; turn < 2; ++turn)
            QTest::mouseClick(next, Qt::LeftButton);
        followView();
        QCOMPARE(changed, shownView(m_h));
        // Of the 80 people four left and three joined, which makes 79. The last two lines of the
        // view are buttons, the rest are tiles, and whoever has no tile must be reported hidden:
        // with six tiles shown that is 73.
        QCOMPARE(hidden.size(), int(people.size()) - (changed.size() - 2));
        QCOMPARE(hidden, reportedHidden());
    }

    // Thousands of tiles come at once: the view takes them a slice at a
    // time, the event loop running between slices, and ends as a view given
    // the same tiles a few at a time shows them, each tile off the page
    // reported hidden once.
    void aCrowdIsFollowedInSlices_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("changesMeanwhile");
        QTest::newRow("equal split") << 1 << false;
        QTest::newRow("speaker left") << 5 << false;
        QTest::newRow("joins, leaves and a rename meanwhile") << 1 << true;
    }

    // Adds 3000 people in one go and lets a function that keeps queueing itself watch the reports
    // grow. Afterwards the result is compared with a second view that was given the same people in
    // small portions.
    void aCrowdIsFollowedInSlices()
    {
        QFETCH(int, mode);
        QFETCH(bool, changesMeanwhile);
        constexpr int kCrowd = 3000;
        std::map<int, std::pair<QByteArray, long long>> people;   // name and join time by record number
        std::map<int, void*> handles;
        const auto join = [&](int i, long long joinTime) {
            const QByteArray name = "某人" + QByteArray::number(i);
            handles[i] = add(i, QByteArray("u" + QByteArray::number(i)).constData(), name.constData(), joinTime);
            QVERIFY(handles[i]);
            people[i] = {name, joinTime};
        };
        // Set ahead of the joins, so that the whole crowd is laid out in the mode under test and
        // no change of mode adds reports of its own.
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        for (int i = 0; i < kCrowd; ++i)
            join(i, 1000 + 10 * i);
        // Turns of the event loop while the view catches up: each sees how
        // many tiles were reported hidden so far.
        std::vector<int> seen;
        // The turns go with this function: one still queued as it returns
        // would run later on what it has left.
        QObject turns;
        // Each turn notes how many tiles are reported hidden and queues the next one. It is held
        // by reference and runs only from the event loop, so it does not recurse; the number of
        // turns is capped at 1000 to come to an end.
        std::function<void()> turn = [&] {
            seen.push_back(reportedHidden().size());
            // The third turn is meant to fall in the middle of the catching up, when some tiles
            // have been reported and others have not. The changes touch both kinds, and the lists
            // are kept in step for the view built later.
            if (seen.size() == 3 && changesMeanwhile) {
                ZELScreen_DelPerson(m_h, handles[0]);   // on the page
                ZELScreen_DelPerson(m_h, handles[kCrowd - 1]);   // not reported yet
                handles.erase(0);
                handles.erase(kCrowd - 1);
                people.erase(0);
                people.erase(kCrowd - 1);
                // 1005 is ahead of record 1 at 1010, and record 0 has just left, so this person
                // comes first of all. The next one's 999999 lies behind the last of the crowd.
                join(kCrowd, 1005);   // early: on the page
                join(kCrowd + 1, 999999);   // last
                ZELScreen_SetPersonInfo(m_h, handles[kCrowd - 2], false, 3, "王小明");
                people[kCrowd - 2].first = "王小明";
            }
            if (seen.size() < 1000)
                QMetaObject::invokeMethod(&turns, turn, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&turns, turn, Qt::QueuedConnection);
        // A page of the equal split holds 25 tiles. For the other mode the number is read from the
        // view itself and 0 stands for that.
        const int shownCount = mode == 1 ? 25 : 0;
        QTRY_VERIFY(!visibleTiles(m_h).isEmpty());
        // The row with changes takes out two people and adds two, so there are 3000 whether or not
        // the third turn has run by now. In the equal split 2975 of them must be hidden.
        const int expectedHidden = int(people.size()) - (shownCount ? shownCount : visibleTiles(m_h).size());
        QTRY_COMPARE(reportedHidden().size(), expectedHidden);
        // A number strictly between none and all proves that the event loop ran while the reports
        // were still under way. Had the view done all its work in one piece, the turns would have
        // seen only 0 and the final count.
        QVERIFY2(std::any_of(seen.begin(), seen.end(), [&](int n) { return n > 0 && n < expectedHidden; }),
                 "the event loop got no turn while the tiles were being reported");
        // Reports may be spread over several slices, but no person still present may be reported
        // twice.
        for (const auto& entry : people)
            QVERIFY(messages(ZELSCREEN_MSG_TILE_HIDDEN, rec(entry.first)) <= 1);
        followView();
        const QStringList shown = shownView(m_h);
        QSet<unsigned long> present;
        for (const auto& entry : people)
            present.insert(reinterpret_cast<unsigned long>(rec(entry.first)));
        const QSet<unsigned long> hidden = reportedHidden() & present;

        // The same tiles given to a view made afresh, a few at a time.
        ZELScreen_Release(m_h);
        m_h = ZELScreen_Init(m_host.get(), "/tmp", onMessage);
        QVERIFY(m_h);
        s_messages.clear();
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        int added = 0;
        for (const auto& entry : people) {
            QVERIFY(add(entry.first, QByteArray("u" + QByteArray::number(entry.first)).constData(),
                        entry.second.first.constData(), entry.second.second));
            // After each hundred people the view gets to follow, so that this one never has a
            // large backlog to cut into slices. The people come by record number, and the join
            // times have to put the two late ones in place.
            if (++added % 100 == 0)
                followView();
        }
        followView();
        QCOMPARE(shownView(m_h), shown);
        QCOMPARE(reportedHidden(), hidden);
    }

    // A join or a leave on a page not shown makes no widget and leaves the
    // page shown as it was; the newcomer is reported hidden.
    void changesOffThePageMakeNoWidget_data()
    {
        QTest::addColumn<bool>("joining");
        QTest::newRow("join") << true;
        QTest::newRow("leave") << false;
    }

    // Sixty people fill the first page and leave 35 who have no widget. The test adds one more at
    // the end, or removes one from the middle of those, and expects no new widget and no change on
    // the page.
    void changesOffThePageMakeNoWidget()
    {
        QFETCH(bool, joining);
        std::vector<void*> handles;
        for (int i = 0; i < 60; ++i)
            handles.push_back(add(i, QByteArray("u" + QByteArray::number(i)).constData(), "某人", i));
        followView();
        QCOMPARE(tiles(m_h).size(), 25);   // the first page of the equal split
        const QStringList before = shownView(m_h);
        // Only messages caused by the one change are to be counted below.
        s_messages.clear();
        if (joining)
            QVERIFY(add(60, "u60", "后来者", 60));
        else
            ZELScreen_DelPerson(m_h, handles[40]);
        followView();
        QCOMPARE(tiles(m_h).size(), 25);
        QCOMPARE(shownView(m_h), before);
        // The newcomer must be reported hidden once, although no widget is made for them. In the
        // other row nobody has record 60, so nothing may be reported for it.
        QCOMPARE(messages(ZELSCREEN_MSG_TILE_HIDDEN, rec(60)), joining ? 1 : 0);
        QCOMPARE(messages(ZELSCREEN_MSG_TILE_SHOWN), 0);
    }

    void refusalsSayWhy_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        QTest::newRow("everybody looks at a tile") << 0 << int(ZELSCREEN_MSG_REFUSED_ALLLOOK);
        QTest::newRow("the view is locked") << 1 << int(ZELSCREEN_MSG_REFUSED_LOCKED);
        QTest::newRow("a share is shown") << 2 << int(ZELSCREEN_MSG_REFUSED_SHARE);
    }

    // While everybody looks at one tile, the view is locked or a share is shown, the layout cannot
    // be changed. The call must return false, leave the mode at its initial 1 and give the reason
    // in a message.
    void refusalsSayWhy()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        void* p = add(0, "u1", "甲");
        if (kind == 0)
            ZELScreen_AllLook(m_h, p, true);
        else if (kind == 1)
            ZELScreen_LockLook(m_h, p, true);
        else
            QVERIFY(add(1, "sharescreen_u1", "甲的共享"));
        // The reason must not be given from inside the refused call either, but queued, as any
        // other message.
        s_insideCall = true;
        QVERIFY(!ZELScreen_SetCurMode(m_h, 3));
        s_insideCall = false;
        QCOMPARE(ZELScreen_GetCurMode(m_h), 1);
        QTRY_COMPARE(messages(unsigned(id)), 1);
        QCOMPARE(ZELScreen_IsUserShare(m_h), kind == 2);
        QVERIFY(!ZELScreen_SetCurMode(m_h, 12));   // no such layout
    }

    // Goes through the ways a tile becomes the large one and which of them wins. Each step lifts
    // the former hold before it tries the next, so the tile that turns large can only be due to
    // the call just made.
    void marksOnTheTiles()
    {
        void* p = add(0, "u1", "甲");
        void* q = add(1, "u2", "乙");
        QVERIFY(ZELScreen_SetCurMode(m_h, 6));
        ZELScreen_SetVoiceActivateByUserID(m_h, "u2");
        QTRY_VERIFY(tileOf(m_h, "u2") && tileOf(m_h, "u2")->property("big").toBool());
        ZELScreen_LockLook(m_h, p, true);   // the local lock wins over the voice
        QTRY_VERIFY(tileOf(m_h, "u1")->property("big").toBool());
        QVERIFY(!tileOf(m_h, "u2")->property("big").toBool());
        ZELScreen_LockLook(m_h, p, false);
        // The look of everybody points at u2, so the large tile must move over from u1, whose lock
        // was just lifted.
        ZELScreen_AllLook(m_h, q, true);
        QTRY_VERIFY(tileOf(m_h, "u2")->property("big").toBool());
        ZELScreen_AllLook(m_h, q, false);
        ZELScreen_CancelVoiceActivate(m_h);
        ZELScreen_FocusByUserID(m_h, "u1");
        QTRY_VERIFY(tileOf(m_h, "u1")->property("big").toBool());
    }

    // A change of a tile that keeps its place shows on it; the same call
    // again leaves it as it is.
    void aChangeShowsOnATileThatKeepsItsPlace_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("shortName");
        QTest::newRow("muted") << 0 << QStringLiteral("甲乙");
        QTest::newRow("no microphone") << 1 << QStringLiteral("甲乙");
        QTest::newRow("renamed") << 2 << QStringLiteral("丙丁");
        QTest::newRow("made host") << 3 << QStringLiteral("甲乙");
        QTest::newRow("speaking") << 4 << QStringLiteral("甲乙");
    }
    // Compares pictures of the tile before the change, after it and after the same call once more.
    // The first pair has to differ, which catches a view that skips a tile because its place is
    // unchanged; the second has to be equal.
    void aChangeShowsOnATileThatKeepsItsPlace()
    {
        QFETCH(int, change);
        QFETCH(QString, shortName);
        void* p = add(0, "u1", "甲乙");
        add(1, "u2", "某人");
        followView();
        QWidget* tile = tileOf(m_h, "u1");
        QVERIFY(tile && tile->isVisible());
        // Kept so that a difference between the pictures can be put down to what is drawn and not
        // to a new size.
        const QRect place = tile->geometry();
        const QImage before = tile->grab().toImage();
        // Held as a function because the second call has to be exactly the first one again. All
        // branches have to return the same type, as the lambda's own is deduced from them.
        const auto apply = [&] {
            switch (change) {
            case 0:
                return ZELScreen_SetMute(m_h, p, true);
            case 1:
                return ZELScreen_SetHasMic(m_h, p, false);
            case 2:
                return ZELScreen_SetPersonInfo(m_h, p, false, 3, "丙丁");
            case 3:
                return ZELScreen_SetPersonInfo(m_h, p, false, 1, "甲乙");
            default:
                return ZELScreen_SetVolume(m_h, p, 80);
            }
        };
        apply();
        followView();
        QCOMPARE(tile->geometry(), place);
        const QImage changed = tile->grab().toImage();
        QVERIFY(changed != before);
        QCOMPARE(tile->property("shortName").toString(), shortName);
        apply();
        followView();
        QVERIFY(tile->grab().toImage() == changed);
    }

    // The local speaker's sentence lies on the speaker's avatar colour.
    void theSentenceTakesItsSpeakersColour()
    {
        add(0, "u1", "甲");
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        // The order 0, 2, 2, 0 covers a change of colour, the same colour twice in a row and the
        // way back, so a colour kept from an earlier sentence would be noticed.
        for (const auto& said : {std::make_pair(0, QColor(0x5b, 0x8f, 0xf9)), std::make_pair(2, QColor(0xf6, 0xbd, 0x16)),
                                 std::make_pair(2, QColor(0xf6, 0xbd, 0x16)), std::make_pair(0, QColor(0x5b, 0x8f, 0xf9))}) {
            ZELScreen_AddSentence(m_h, 1, said.first, "甲", "大家好");
            followView();
            auto* sentence = screen->findChild<QWidget*>(QStringLiteral("zelScreenSentence"));
            QVERIFY(sentence && sentence->isVisible());
            // Two pixels in from the corner lies background and not text.
            QCOMPARE(QColor(sentence->grab().toImage().pixel(2, 2)), said.second);
        }
    }

    void avatarOrFrame()
    {
        void* p = add(0, "u1", "甲");
        QTRY_VERIFY(tileOf(m_h, "u1"));
        QWidget* tile = tileOf(m_h, "u1");
        // The avatar circle of colour 0 in the middle until video is shown.
        QImage shot = tile->grab().toImage();
        // The circle's diameter is a third of the shorter side. The point taken is 10 pixels below
        // its upper edge, clear of the initials in the middle: in a picture of 1280 by 720 the
        // diameter is 240 and the row is 360 - 120 + 10 = 250.
        const int d = std::min(shot.width(), shot.height()) / 3;
        QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2 - d / 2 + 10)), QColor(0x5b, 0x8f, 0xf9));
        TestFrame red(64, 36, 81, 90, 240);   // red in I420
        // Played before the tile is set to show video. The frame must not appear yet, but it must
        // not be lost either: no other is played before the tile shows video below.
        ZELScreen_PlayFrame(m_h, p, &red.frame);
        ZelSim::settle();
        QVERIFY(!tile->property("showsVideo").toBool());   // not shown before Preview
        ZELScreen_Preview(m_h, p, true);
        QTRY_VERIFY(tile->property("showsVideo").toBool());
        shot = tile->grab().toImage();
        const QColor middle(shot.pixel(shot.width() / 2, shot.height() / 3));
        // Limits and not exact values, because the conversion from I420 and the scaling round.
        QVERIFY2(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60, qPrintable(middle.name()));
    }

    // A frame shown smaller or larger than its size keeps its picture: the
    // left half red, the right half blue, each where it belongs.
    void frameKeepsItsPictureAtTheTilesSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("larger than the tile") << 1280 << 720;
        QTest::newRow("smaller than the tile") << 64 << 36;
    }
    // Builds a frame by hand with two halves of different colour, so that a picture that is
    // mirrored, shifted or has its planes mixed up gives a wrong colour at a known place.
    void frameKeepsItsPictureAtTheTilesSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        void* p = add(0, "u1", "甲");
        QTRY_VERIFY(tileOf(m_h, "u1"));
        QWidget* tile = tileOf(m_h, "u1");
        // Red (81, 90, 240) left, blue (41, 240, 110) right, in I420.
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 3 / 2);
        // The planes follow each other without gaps. At 1280 by 720 the luma takes 921600 bytes, u
        // starts there, and v follows 230400 bytes later at 1152000.
        uint8_t* u = pixels.data() + size_t(width) * size_t(height);
        uint8_t* v = u + size_t(width / 2) * size_t(height / 2);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const bool left = x < width / 2;
                pixels[size_t(y) * size_t(width) + size_t(x)] = left ? 81 : 41;
                // Four pixels share one chroma sample, so it is written only for the upper left
                // one of each block of two by two. At width 64 the pixel at x 2, y 2 gives index 1
                // * 32 + 1 = 33.
                if (x % 2 == 0 && y % 2 == 0) {
                    const size_t c = size_t(y / 2) * size_t(width / 2) + size_t(x / 2);
                    u[c] = left ? 90 : 240;
                    v[c] = left ? 240 : 110;
                }
            }
        ZelCloudRTCVideoFrame frame;
        frame.width = width;
        frame.height = height;
        frame.data = pixels.data();
        frame.length = uint32_t(pixels.size());
        ZELScreen_Preview(m_h, p, true);
        ZELScreen_PlayFrame(m_h, p, &frame);
        QTRY_VERIFY(tile->property("showsVideo").toBool());
        const QImage shot = tile->grab().toImage();
        // Works out where the picture has to lie: as large as fits the tile with its proportions
        // kept, and centred, with the rest left as a margin.
        const QSize shown = QSize(width, height).scaled(tile->size(), Qt::KeepAspectRatio);
        const QRect video(QPoint((tile->width() - shown.width()) / 2, (tile->height() - shown.height()) / 2), shown);
        const int row = video.top() + video.height() / 3;
        // A quarter and three quarters of the width are the middles of the two halves, far from
        // the edge where scaling mixes the colours.
        const QColor red(shot.pixel(video.left() + video.width() / 4, row));
        const QColor blue(shot.pixel(video.left() + video.width() * 3 / 4, row));
        QVERIFY2(red.red() > 200 && red.green() < 60 && red.blue() < 60, qPrintable(red.name()));
        QVERIFY2(blue.blue() > 200 && blue.red() < 60 && blue.green() < 60, qPrintable(blue.name()));
        // The picture reaches the edges of where it is shown.
        QVERIFY(QColor(shot.pixel(video.left() + 1, row)).red() > 200);
        QVERIFY(QColor(shot.pixel(video.right() - 1, row)).blue() > 200);
    }

    // A tile without video: its initials inside the circle, its name bar
    // inside the tile with the name's text inside the bar, the badges and the
    // more button's three dots inside the tile, in every tile size.
    void marksFitTheirTile_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("count");
        QTest::addColumn<QSize>("host");
        QTest::newRow("one tile, large") << 1 << 1 << QSize(1280, 720);
        QTest::newRow("grid of six") << 1 << 6 << QSize(1280, 720);
        QTest::newRow("strip below the speaker") << 6 << 6 << QSize(1280, 720);
        QTest::newRow("strip beside the speaker") << 5 << 5 << QSize(1280, 720);
        QTest::newRow("small room") << 1 << 4 << QSize(420, 240);
    }
    // The tile publishes the rectangles of what it draws as properties, and the test checks how
    // they lie to each other. Only the dots of the more button are looked for in the picture
    // itself.
    void marksFitTheirTile()
    {
        QFETCH(int, mode);
        QFETCH(int, count);
        QFETCH(QSize, host);
        m_host->resize(host);
        // Resizing the host does not move the module's dialog in this test, so the dialog is given
        // the new size as well.
        ZELScreen_MoveWindow(m_h, QRect(QPoint(0, 0), host), 1);
        // Long, short, Latin and numeric names, so that the bar has to deal with each. There are
        // six, which is also the largest count among the rows.
        const char* names[] = {"欧阳小明同学", "bob smith", "13800138000", "李四", "王五", "赵主持"};
        std::vector<void*> handles;
        for (int i = 0; i < count; ++i)
            handles.push_back(add(i, QByteArray("u" + QByteArray::number(i)).constData(), names[i], i));
        QVERIFY(ZELScreen_SetCurMode(m_h, mode));
        // Makes the first person the large tile in the speaker modes.
        ZELScreen_LockLook(m_h, handles.front(), true);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(visibleTiles(m_h).size(), count);
        for (QWidget* tile : visibleTiles(m_h)) {
            const QString who = tile->property("userId").toString();
            // The grab paints the tile at its present size, and the rectangles are read only
            // afterwards.
            const QImage shot = tile->grab().toImage();
            const QRect inside = tile->rect();
            const QRect bar = tile->property("nameBarRect").toRect();
            const QRect name = tile->property("nameTextRect").toRect();
            QVERIFY2(!bar.isEmpty() && inside.contains(bar), qPrintable(who));
            QVERIFY2(!name.isEmpty() && bar.contains(name), qPrintable(who));
            QVERIFY2(!tile->property("nameText").toString().isEmpty(), qPrintable(who));
            const QRect avatar = tile->property("avatarRect").toRect();
            const QRect initials = tile->property("initialsRect").toRect();
            QVERIFY2(!initials.isEmpty() && avatar.contains(initials), qPrintable(who));
            QVERIFY2(inside.contains(avatar), qPrintable(who));
            // A tile may have no badges at all; then there is nothing to check here.
            for (const QVariant& badge : tile->property("badgeRects").toList())
                QVERIFY2(inside.contains(badge.toRect()) && !badge.toRect().intersects(bar), qPrintable(who));
            // The more button, beside the bar: three white dots on its middle row.
            const QRect more = tile->property("moreRect").toRect();
            QVERIFY2(inside.contains(more) && !more.intersects(bar), qPrintable(who));
            // Counts runs of light pixels along the middle row and not the pixels: a dot is
            // counted where light follows dark. The sequence dark, light, light, dark, light makes
            // two.
            int dots = 0;
            bool inDot = false;
            for (int x = more.left(); x <= more.right(); ++x) {
                const bool white = QColor(shot.pixel(x, more.center().y())).lightness() > 180;
                dots += white && !inDot;
                inDot = white;
            }
            QVERIFY2(dots == 3, qPrintable(QStringLiteral("%1: %2 dots").arg(who).arg(dots)));
        }
    }

    void badFramesAreDroppedWithALogLine_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<QString>("why");
        QTest::newRow("no size") << 0 << 0 << 0 << true << "no or huge size";
        // 63 by 35 would need 3307 bytes and the buffer has 3456, so the frame is not too short
        // and only the odd sides can be the reason.
        QTest::newRow("odd size") << 63 << 35 << 0 << true << "odd size";
        // The length is far too small for this size as well. The expected text shows that the size
        // is judged first, before anything is worked out from it.
        QTest::newRow("huge") << 4000 << 2200 << 0 << true << "no or huge size";
        // 64 by 36 needs 3456 bytes; the frame claims 3446.
        QTest::newRow("short") << 64 << 36 << 10 << true << "shorter than its size";
        QTest::newRow("no data") << 64 << 36 << 0 << false << "no picture";
    }

    // Feeds one unusable frame to a tile that is ready to show video, and expects one log line
    // with the reason and a tile still without video.
    void badFramesAreDroppedWithALogLine()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, shortBy);
        QFETCH(bool, withData);
        QFETCH(QString, why);
        void* p = add(0, "u1", "甲");
        ZELScreen_Preview(m_h, p, true);
        QTRY_VERIFY(tileOf(m_h, "u1"));
        std::vector<uint8_t> pixels(64 * 36 * 3 / 2, 128);
        ZelCloudRTCVideoFrame frame;
        frame.width = width;
        frame.height = height;
        frame.data = withData ? pixels.data() : nullptr;
        // The length never exceeds the real buffer, whatever size the row claims, so the test
        // itself gives no false promise about its memory. The inner limit keeps a negative result
        // from becoming a huge unsigned number.
        frame.length = uint32_t(std::min<size_t>(pixels.size(), size_t(std::max(0, width * height * 3 / 2 - shortBy))));
        // Has to stand before the call. Qt Test fails the function when the announced warning does
        // not come, so this is the check for the log line and not just a way to silence it.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[SDK\\]ZELScreen_PlayFrame dropped a frame: %1").arg(why)));
        ZELScreen_PlayFrame(m_h, p, &frame);
        ZelSim::settle();
        QVERIFY(!tileOf(m_h, "u1")->property("showsVideo").toBool());
    }

    void framesForUnknownHandlesAreDropped()
    {
        TestFrame frame(64, 36, 128, 128, 128);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[SDK\\]ZELScreen_PlayFrame dropped a frame: unknown play handle")));
        // The view is real but has never given out this play handle.
        ZELScreen_PlayFrame(m_h, reinterpret_cast<void*>(0x42), &frame.frame);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[SDK\\]ZELScreen_PlayFrame dropped a frame: unknown screen handle")));
        // The address of a plain int serves as a handle the module never made. It has to be
        // refused by comparing it with the known ones, since there is no handle behind it to read.
        int notAModule = 0;
        ZELScreen_PlayFrame(&notAModule, reinterpret_cast<void*>(0x42), &frame.frame);
        QTest::ignoreMessage(QtWarningMsg, "[SDK]ZELScreen_SetMute: unknown screen handle, ignored");
        ZELScreen_SetMute(&notAModule, nullptr, true);
    }

    // PlayFrame copies and returns: a thousand frames pass while the GUI
    // thread does nothing, and nothing is called back meanwhile.
    void playFrameNeitherBlocksNorCallsBack()
    {
        void* p = add(0, "u1", "甲");
        ZELScreen_Preview(m_h, p, true);
        QTRY_VERIFY(tileOf(m_h, "u1"));
        // Lets everything caused by the setup arrive first, so that the number of messages taken
        // next is a fair starting point.
        ZelSim::settle();
        const size_t before = s_messages.size();
        QSignalSpy mic(static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr(), &QDlgScreen::dlgScreenMicClick);
        // The frames come from a thread of their own, and one frame object is used for all
        // thousand calls; each call must be done with it when it returns.
        std::thread render([this, p] {
            TestFrame frame(64, 36, 81, 90, 240);
            for (int i = 0; i < 1000; ++i)
                ZELScreen_PlayFrame(m_h, p, &frame.frame);
        });
        // The GUI thread is held up here until the last frame is handed over. If PlayFrame waited
        // for the GUI thread, the two would wait for each other and the test would hang.
        render.join();   // the GUI thread handled no event meanwhile
        QCOMPARE(s_messages.size(), before);
        QCOMPARE(mic.count(), 0);
        // Now that events are handled again, at least one of the frames has to reach the tile.
        QTRY_VERIFY(tileOf(m_h, "u1")->property("showsVideo").toBool());
        // Counted, not kept, in the journal.
        QVERIFY(ZelSim::callCount(QStringLiteral("ZELScreen_PlayFrame")) >= 1000);
        QVERIFY(ZelSim::calls(QStringLiteral("ZELScreen_PlayFrame")).isEmpty());
    }

    // A tile removed while frames pour in flat out: no frame reaches it
    // afterwards (ASan would see a freed frame or tile).
    void tileRemovedWhileFramesPourIn()
    {
        // What goes wrong here depends on timing, so it is tried twenty times. The same user id
        // can be added each time because its former tile was removed.
        for (int round = 0; round < 20; ++round) {
            void* p = add(0, "u1", "甲");
            QVERIFY(p);
            ZELScreen_Preview(m_h, p, true);
            // Written by the GUI thread and read by the other, hence atomic.
            std::atomic<bool> stop{false};
            std::thread render([this, p, &stop] {
                TestFrame frame(32, 18, 81, 90, 240);
                while (!stop)
                    ZELScreen_PlayFrame(m_h, p, &frame.frame);
            });
            // Waits until video is really shown, so that the removal falls into a running stream
            // and not before its first frame.
            QTRY_VERIFY(tileOf(m_h, "u1") && tileOf(m_h, "u1")->property("showsVideo").toBool());
            ZELScreen_DelPerson(m_h, p);
            QTRY_VERIFY(!tileOf(m_h, "u1"));
            // The frames are stopped only once the tile has gone. Until then they keep coming for
            // a handle that is no longer valid, which is the case this test is about.
            stop = true;
            render.join();
        }
    }

    void handlesFromAnyThread()
    {
        // Given its full size up front, so the worker only fills existing places. The vector is
        // read here after the join, when the worker can no longer write to it.
        std::vector<void*> handles(5, nullptr);
        std::thread worker([this, &handles] {
            for (int i = 0; i < 5; ++i) {
                handles[size_t(i)] = add(i, QByteArray("w" + QByteArray::number(i)).constData(), "远端");
                // The handle is used at once, before the GUI thread has made a widget for it, so
                // calls on a fresh handle have to be accepted too.
                ZELScreen_SetPersonInfo(m_h, handles[size_t(i)], false, i == 0 ? 1 : 3, "远端");
                ZELScreen_SetMute(m_h, handles[size_t(i)], true);
            }
            ZELScreen_JoinMeetingFinish(m_h);
        });
        worker.join();
        for (void* p : handles)
            QVERIFY(p);   // handed out before the GUI thread did anything
        // The widgets appear only when the GUI thread handles its events, and they must belong to
        // that thread, as Qt requires of widgets.
        QTRY_COMPARE(tiles(m_h).size(), 5);
        for (QWidget* w : tiles(m_h))
            QCOMPARE(w->thread(), qApp->thread());
    }

    // Walks through the places of a tile that react to the mouse, in one run because each step
    // starts from the state the last one left: the microphone, the more button, a click on a small
    // tile and the double click.
    void clicksOnATile()
    {
        void* p = add(0, "u1", "甲");
        add(1, "u2", "乙");
        QVERIFY(p);
        QVERIFY(ZELScreen_SetCurMode(m_h, 5));
        ZELScreen_FocusByUserID(m_h, "u1");
        QTRY_VERIFY(tileOf(m_h, "u2") && tileOf(m_h, "u2")->isVisible() && tileOf(m_h, "u1")->property("big").toBool());
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        QSignalSpy mic(screen, &QDlgScreen::dlgScreenMicClick);
        QSignalSpy more(screen, &QDlgScreen::dlgScreenMoreClick);
        QSignalSpy focus(screen, &QDlgScreen::dlgScreenSwitFocus);
        QWidget* big = tileOf(m_h, "u1");
        // The microphone is at the lower left: 14 pixels in and 12 up from the bottom edge.
        QTest::mouseClick(big, Qt::LeftButton, {}, QPoint(14, big->height() - 12));
        QCOMPARE(mic.count(), 1);
        // The signals carry the record given to AddPerson and not the play handle.
        QCOMPARE(mic.first().value(0).value<void*>(), rec(0));
        big->grab();
        QTest::mouseClick(big, Qt::LeftButton, {}, big->property("moreRect").toRect().center());
        QCOMPARE(more.count(), 1);
        QCOMPARE(more.first().value(0).value<void*>(), rec(0));
        // Pressed while its menu is open; the button stays for the next time.
        const auto pressedLook = [big] {
            const QRect r = big->property("moreRect").toRect();
            return QColor(big->grab().toImage().pixel(r.left() + 3, r.center().y())).blue() > 200;
        };
        QTRY_VERIFY(pressedLook());
        // The module does not learn by itself that the menu has closed; this call tells it, and
        // the button goes back to its normal look.
        ZELScreen_MoreInHide(m_h, p);
        QTRY_VERIFY(!pressedLook());
        QTest::mouseClick(big, Qt::LeftButton, {}, big->property("moreRect").toRect().center());
        QCOMPARE(more.count(), 2);
        // A click on the small tile makes it the large one.
        ZELScreen_FocusByUserID(m_h, "");
        QWidget* small = tileOf(m_h, "u2");
        QTest::mouseClick(small, Qt::LeftButton, {}, QPoint(small->width() / 2, 30));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(focus.first().value(0).value<void*>(), rec(1));
        QTRY_VERIFY(tileOf(m_h, "u2")->property("big").toBool());
        QVERIFY(!tileOf(m_h, "u1")->property("big").toBool());
        // A double click shows the tile alone and announces full screen.
        QTest::mouseDClick(tileOf(m_h, "u2"), Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(ZELScreen_GetCurMode(m_h), 9);
        QTRY_COMPARE(visibleTiles(m_h).size(), 1);
        QTRY_COMPARE(messages(ZELSCREEN_MSG_MODE), 1);
        // The number in the message is not the layout's own: the mode reads 9 here while the
        // message says 7.
        QCOMPARE(lastKind(ZELSCREEN_MSG_MODE), 7ul);
        // The second double click must return to the layout from before, the speaker mode 5, and
        // not to the initial one.
        QTest::mouseDClick(tileOf(m_h, "u2"), Qt::LeftButton, {}, QPoint(60, 40));
        QCOMPARE(ZELScreen_GetCurMode(m_h), 5);
        QTRY_COMPARE(messages(ZELSCREEN_MSG_MODE), 2);
        QCOMPARE(lastKind(ZELSCREEN_MSG_MODE), 5ul);
    }

    // A person who has not joined is added with an id beginning "unjoined_", a join time of -1 and
    // status 2. The tile then offers a button that asks for another invitation.
    void absentContactIsInvitedAgain()
    {
        void* p = add(3, "unjoined_o1", "丙", -1, 2);
        QVERIFY(p);
        QTRY_VERIFY(tileOf(m_h, "unjoined_o1"));
        QWidget* tile = tileOf(m_h, "unjoined_o1");
        // The button is 46 pixels below the middle of the tile.
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() / 2 + 46));
        QTRY_COMPARE(messages(ZELSCREEN_MSG_INVITE_AGAIN, rec(3)), 1);
        ZELScreen_SetUnjoinedPersonInfo(m_h, p, "丙", 0, nullptr, 0, 0);   // being called: no button
        // The tile has to lose its button before the same place is clicked again. The second
        // settle() then gives a message sent by mistake the time to arrive, so that the unchanged
        // count means something.
        ZelSim::settle();
        QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(tile->width() / 2, tile->height() / 2 + 46));
        ZelSim::settle();
        QCOMPARE(messages(ZELSCREEN_MSG_INVITE_AGAIN), 1);
    }

    void shareTileReportsItsPlace()
    {
        QDlgScreen* screen = static_cast<ZELScreenHandle*>(m_h)->pDlgMain->GetDlgScreenPtr();
        int geometries = 0;
        QRect last;
        // The signal hands out a reference, so the rectangle is copied to be compared later.
        connect(screen, &QDlgScreen::sigShareWgtGeometry, this, [&geometries, &last](QRect& r) {
            ++geometries;
            last = r;
        });
        void* s = add(1, "sharescreen_u1", "甲的共享");
        add(0, "u1", "甲");
        ZELScreen_SetShareWatermark(m_h, "乙 10.0.0.1 202612130000", false);
        // Adding the share, another person and the watermark must together lead to a single report
        // of the place.
        QTRY_COMPARE(geometries, 1);
        QCOMPARE(last.size(), tileOf(m_h, "sharescreen_u1")->size());
        QTRY_COMPARE(messages(ZELSCREEN_MSG_SHARE_MOVED), 1);
        QVERIFY(ZELScreen_IsUserShare(m_h));
        ZELScreen_DelPerson(m_h, s);
        QTRY_COMPARE(messages(ZELSCREEN_MSG_SHARE_MOVED), 2);
        // The end of the share is reported through the same message, with kind 0.
        QCOMPARE(lastKind(ZELSCREEN_MSG_SHARE_MOVED), 0ul);
        QVERIFY(!ZELScreen_IsUserShare(m_h));
    }

    void releasedHandleIsRefused()
    {
        void* p = add(0, "u1", "甲");
        // Released from another thread, so the dialog cannot be deleted on the spot. It must be
        // the GUI thread that does it, and the test waits for that below.
        std::thread worker([this] { ZELScreen_Release(m_h); });
        worker.join();
        QTRY_VERIFY(!m_host->findChild<QDlgMain*>());
        // The old handle has to be recognised as unknown at once, with a warning and a null
        // result. The same goes for a play handle that was valid in the released view.
        QTest::ignoreMessage(QtWarningMsg, "[SDK]ZELScreen_AddPerson: unknown screen handle, ignored");
        QVERIFY(!add(1, "u2", "乙"));
        TestFrame frame(8, 8, 1, 2, 3);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^\\[SDK\\]ZELScreen_PlayFrame dropped a frame: unknown screen handle")));
        ZELScreen_PlayFrame(m_h, p, &frame.frame);
        m_h = nullptr;   // released already
    }

    // With a null view the calls still have to work as far as the journal goes: AddPerson gives a
    // handle, the mode reads as the initial 1 and SetMute is recorded.
    void withoutAViewTheCallsAreJournalledOnly()
    {
        void* p = ZELScreen_AddPerson(nullptr, "u1", "", "甲", 0, 0, nullptr, 1);
        QVERIFY(p);
        ZELScreen_SetMute(nullptr, p, true);
        // Pointers are recorded only as given or not: false for the null view, true for the play
        // handle, and the last true is the mute flag.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("ZELScreen_SetMute")).args, (QVariantList{false, true, true}));
        QCOMPARE(ZELScreen_GetCurMode(nullptr), 1);
        // A result set by the test overrides the real one, so adding a person fails even though
        // the view and the arguments are in order.
        ZelSim::setResult(QStringLiteral("ZELScreen_AddPerson"), 1);
        QVERIFY(!add(0, "u1", "甲"));
    }
};

ZEL_KIT_TEST_MAIN(TstZelSimScreen)
#include "tst_zelsim_screen.moc"
