// The painted check-in list as the user meets it: rows, the thin scrollbar
// and its limits, the wheel and the two drags, the tinted row under the
// mouse, the row icons and shortened names, and the count it announces.
#include "MeetingRoom/Attendees/MeetingRoomCheckInList.h"

#include "TestSupport.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// The window height is chosen against rows of 45 px: eight rows take 360 px and fit into 371, nine
// take 405 and do not. Changing it shifts the expected numbers below.
constexpr int kW = 520;
constexpr int kH = 371;

// The caller gets a raw pointer: the tests either hand it to AddOneSignIn and leave it alone from
// then on, or put it into a unique_ptr. The default type and device give a row with the PC icon.
tagCheckInItem* row(const QString& uuid, int type = 0, int device = 5)
{
    auto* item = new tagCheckInItem;
    item->qstrUuid = uuid;
    item->qstrNick = QStringLiteral("参会者 ") + uuid;
    item->iType = type;
    item->iDeviceType = device;
    item->qstrTime = QStringLiteral("10:00:00");
    return item;
}

// sendEvent delivers the event before it returns, so a test can check the scroll position on the
// next line. The pixel delta stays empty, which leaves the angle as the only distance; a negative
// one scrolls down.
void wheel(QWidget* w, int angleY)
{
    QWheelEvent e(QPointF(10, 10), w->mapToGlobal(QPoint(10, 10)), QPoint(), QPoint(0, angleY), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}
} // namespace

class TstCheckInList : public QObject {
    Q_OBJECT
    std::unique_ptr<MeetingRoomCheckInList> m_list;

    // Returns null when the window is not exposed in time, so callers check the pointer with
    // QVERIFY before using it. m_list keeps the ownership and the pointer is good until cleanup().
    MeetingRoomCheckInList* shown(int rows)
    {
        m_list = std::make_unique<MeetingRoomCheckInList>();
        m_list->resize(kW, kH);
        m_list->show();
        if (!QTest::qWaitForWindowExposed(m_list.get(), TestWaits::kHangMs))
            return nullptr;
        // The uuids have to differ, because rows with the same uuid and type become one and the
        // list would be shorter than asked for.
        for (int i = 0; i < rows; ++i)
            m_list->AddOneSignIn(row(QStringLiteral("u%1").arg(i)));
        // repaint() paints at once, while update() would wait for the event loop; the tests read
        // the painted scrollbar right after this returns.
        m_list->repaint();
        return m_list.get();
    }

private slots:
    // Qt Test runs this after each data row as well, and also after a failed check, so no rows or
    // scroll position reach the next one.
    void cleanup() { m_list.reset(); }

    void scrollbarOnlyWhenTheRowsOverflow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<bool>("painted");
        // The expected thumb is the view height squared over the height of the rows, cut to a
        // whole number: 371 * 371 / 405 gives 339 and / 1800 gives 76. Eight rows give 382, more
        // than the view, so nothing is painted. Without rows there is no height to divide by, and
        // the value is the view height plus 10.
        QTest::newRow("none") << 0 << kH + 10 << false;
        QTest::newRow("eight fit") << 8 << 382 << false;
        QTest::newRow("nine overflow") << 9 << 339 << true;
        QTest::newRow("forty") << 40 << 76 << true;
    }
    void scrollbarOnlyWhenTheRowsOverflow()
    {
        QFETCH(int, rows);
        MeetingRoomCheckInList* list = shown(rows);
        QVERIFY(list);
        QTEST(list->scrollbarHeight(), "thumb");
        QTEST(!list->scrollbarRect().isNull(), "painted");
    }

    void wheelStopsAtBothEnds()
    {
        MeetingRoomCheckInList* list = shown(20);
        QVERIFY(list);
        wheel(list, -120);   // one step down: 15 px
        QCOMPARE(list->curStartPosY(), 15);
        // The end is at 20 * 45 - 371 = 529 px, reached after 36 steps of 15 px. A hundred steps
        // would be 1500 px, so both loops push well past their limit.
        for (int i = 0; i < 100; ++i)
            wheel(list, -120);
        QCOMPARE(list->curStartPosY(), 20 * 45 - kH);
        for (int i = 0; i < 100; ++i)
            wheel(list, 120);
        QCOMPARE(list->curStartPosY(), 0);
    }

    void fewRowsDoNotScroll()
    {
        MeetingRoomCheckInList* list = shown(3);
        QVERIFY(list);
        // Ten steps at once would be 150 px, but three rows fill only 135 of the 371 px and leave
        // nothing to scroll.
        wheel(list, -1200);
        QCOMPARE(list->curStartPosY(), 0);
    }

    // Emptied while scrolled down, the list is at the top without a
    // scrollbar, and says so in the count: the title must not keep the old one.
    void clearAfterScrolling()
    {
        MeetingRoomCheckInList* list = shown(30);
        QVERIFY(list);
        // Thirty rows can scroll up to 30 * 45 - 371 = 979 px, so 500 is taken as it is.
        list->setCurStartPosY(500);
        QCOMPARE(list->curStartPosY(), 500);
        // The spy starts after the rows are in, so it counts only what clearing announces.
        QSignalSpy count(list, &MeetingRoomCheckInList::sigSigninNum);
        list->ClearCheckInList();
        list->repaint();
        QCOMPARE(list->count(), 0);
        QCOMPARE(list->curStartPosY(), 0);
        QVERIFY(list->scrollbarRect().isNull());
        QCOMPARE(count.size(), 1);
        QCOMPARE(count.at(0).at(0).toInt(), 0);
    }

    void oneRowPerAttendeeAndKind_data()
    {
        QTest::addColumn<QStringList>("uuids");
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<int>("rows");
        // Uuid and type together decide whether a row is a repeat: the same uuid with another type
        // is a row of its own. Repeats need not be neighbours, as the "others" case shows.
        QTest::newRow("repeated") << QStringList{"u1", "u1"} << QList<int>{0, 0} << 1;
        QTest::newRow("update and event") << QStringList{"u1", "u1"} << QList<int>{0, 1} << 2;
        QTest::newRow("others") << QStringList{"u1", "u2", "u1", "u2"} << QList<int>{0, 0, 0, 0} << 2;
        // An empty uuid identifies nobody, so such rows are not merged.
        QTest::newRow("no uuid") << QStringList{"", ""} << QList<int>{0, 0} << 2;
    }
    void oneRowPerAttendeeAndKind()
    {
        QFETCH(QStringList, uuids);
        QFETCH(QList<int>, types);
        QFETCH(int, rows);
        MeetingRoomCheckInList* list = shown(0);
        QVERIFY(list);
        QSignalSpy count(list, &MeetingRoomCheckInList::sigSigninNum);
        for (int i = 0; i < uuids.size(); ++i)
            list->AddOneSignIn(row(uuids[i], types[i]));
        QCOMPARE(list->count(), rows);
        // Only the last announcement counts here, since rows added one by one may announce several
        // times.
        QCOMPARE(count.last().at(0).toInt(), rows);
        // A whole list with the same repeats gives the same rows, announced once.
        std::vector<tagCheckInItem> items;
        for (int i = 0; i < uuids.size(); ++i) {
            std::unique_ptr<tagCheckInItem> r(row(uuids[i], types[i]));
            items.push_back(*r);
        }
        // The list still holds the rows added above. If the new ones were appended, the case
        // without uuids would end with four rows instead of two.
        count.clear();
        list->ReplaceCheckInList(std::move(items));
        QCOMPARE(list->count(), rows);
        QCOMPARE(count.size(), 1);
        QCOMPARE(count.at(0).at(0).toInt(), rows);
    }

    void iconOfARow_data()
    {
        using Icon = MeetingRoomCheckInList::Icon;
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("device");
        QTest::addColumn<int>("icon");
        // The icon column holds ints, so the enum values are cast here and again in the check.
        // Device numbers outside the computer, phone and TV cases fall back to Web, including
        // negative ones and 9 and 51, which lie next to known numbers.
        QTest::newRow("computer 5") << 0 << 5 << int(Icon::PC);
        QTest::newRow("computer 50") << 0 << 50 << int(Icon::PC);
        QTest::newRow("phone 2") << 0 << 2 << int(Icon::Phone);
        QTest::newRow("phone 40") << 0 << 40 << int(Icon::Phone);
        QTest::newRow("tv 8") << 0 << 8 << int(Icon::TV);
        QTest::newRow("web 0") << 0 << 0 << int(Icon::Web);
        QTest::newRow("web 9") << 0 << 9 << int(Icon::Web);
        QTest::newRow("web 51") << 0 << 51 << int(Icon::Web);
        QTest::newRow("web -1") << 0 << -1 << int(Icon::Web);
        // The type is decided before the device: device 2 alone would give Phone.
        QTest::newRow("screen beats phone") << 1 << 2 << int(Icon::Screen);
    }
    void iconOfARow()
    {
        QFETCH(int, type);
        QFETCH(int, device);
        std::unique_ptr<tagCheckInItem> item(row(QStringLiteral("u"), type, device));
        QTEST(int(MeetingRoomCheckInList::iconFor(*item)), "icon");
    }

    void longNamesShortened()
    {
        MeetingRoomCheckInList* list = shown(0);
        QVERIFY(list);
        QCOMPARE(list->displayName(QStringLiteral("王五")), QStringLiteral("王五"));
        // Eighty wide characters are too long for the row. The result must be shorter even with
        // the three dots counted in.
        const QString longName(80, QChar(0x738B));
        const QString shortened = list->displayName(longName);
        QVERIFY(shortened.endsWith(QStringLiteral("...")));
        QVERIFY(shortened.size() < longName.size());
    }

    void rowUnderTheMouseIsTinted()
    {
        MeetingRoomCheckInList* list = shown(5);
        QVERIFY(list);
        // y = 65 lies 20 px inside the second row, which spans 45 to 89, hence index 1.
        QTest::mouseMove(list, QPoint(100, 45 + 20));
        // The move may arrive only through the event loop, so this check retries; the leave event
        // below is sent directly and can be checked at once.
        QTRY_COMPARE(list->hoverItem(), list->itemAt(1));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(list, &leave);
        QVERIFY(!list->hoverItem());
    }

    void draggingTheThumbAndTheRows()
    {
        MeetingRoomCheckInList* list = shown(40);
        QVERIFY(list);
        const QRect thumb = list->scrollbarRect();
        QVERIFY(!thumb.isNull());
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, thumb.center());
        // A move during a drag has no button of its own but lists the left one as held; without
        // that it would look like plain hovering.
        QMouseEvent move(QEvent::MouseMove, QPointF(thumb.center().x(), kH / 2), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list, &move);
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, QPoint(thumb.center().x(), kH / 2));
        // Stopping halfway down leaves room below, so the second drag is not cut off at the end of
        // the list.
        const int dragged = list->curStartPosY();
        QVERIFY(dragged > 0);

        // Rows follow the mouse: moving up scrolls down.
        QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, QPoint(100, 200));
        QMouseEvent up(QEvent::MouseMove, QPointF(100, 150), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list, &up);
        QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, QPoint(100, 150));
        // The mouse went from y = 200 to 150, so the rows move by the same 50 px, added to where
        // the first drag ended.
        QCOMPARE(list->curStartPosY(), dragged + 50);
    }
};

ZEL_TEST_MAIN(TstCheckInList)
#include "tst_checkinlist.moc"
