// The quality monitor's attendee picker on its own, fed by the hub's
// attendee order: the rows and their states, the search, choosing by a
// press, the fall-back when the chosen attendee leaves, no attendees and
// very many.
#include "TestSupport.h"

#include "MeetingRoom/Settings/DlgQosUserSearch.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

QGlobalData& hub() { return QGlobalData::Instance(); }

CVideoCtrl* addTile(const std::string& id, const QString& name, bool mic, bool camera, bool hasMic = true)
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    info.customer_id = 7000 + int(hub().GetUserVideoMap().size());
    info.device_id = id;
    info.role = 3;
    info.identity = 1;
    tile->SetFullCustomerInfo(info);
    tile->SetNickName(name);
    tile->SetHasMic(hasMic);
    tile->SetHasCamera(true);
    tile->SetOpenMic(mic);
    tile->SetOpenCamera(camera);
    hub().AddVideoCtrl(id, tile);
    return tile;
}

void setOrder(const std::vector<CVideoCtrl*>& tiles)
{
    QGlobalData::AttendeeSnapshot snapshot;
    snapshot.vecAttendee = tiles;
    hub().SetAttendeeSnapshot(snapshot);
}

QStringList names(const std::vector<QosPersonData>& rows)
{
    QStringList out;
    for (const QosPersonData& row : rows)
        out << row.qstrName;
    return out;
}

// Presses the row where it is painted; false when it is not in view.
bool pressRow(listAttendeeWgt* list, const QString& name)
{
    list->grab();
    for (const QosPersonData& row : list->paintedRows()) {
        if (row.qstrName == name && list->rect().intersects(row.rcRow)) {
            QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, row.rcRow.center());
            return true;
        }
    }
    return false;
}

} // namespace

class TstQosUserSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<DlgQosUserSearch> m_picker;

    listAttendeeWgt* list() const { return m_picker->list(); }

private slots:
    void init()
    {
        hub().CleanAllUserVideoMap();
        setOrder({});
        m_picker = std::make_unique<DlgQosUserSearch>();
    }
    void cleanup()
    {
        m_picker.reset();
        setOrder({});
        hub().CleanAllUserVideoMap();
    }

    void rowsFollowTheOrderWithTheirStates()
    {
        CVideoCtrl* anna = addTile("u2", QStringLiteral("Anna"), true, false);
        CVideoCtrl* mute = addTile("u3", QStringLiteral("无麦克风"), false, true, false);
        setOrder({anna, mute});
        m_picker->UpdateAttendeeList();
        const std::vector<QosPersonData>& rows = list()->allRows();
        QCOMPARE(names(rows), (QStringList{QStringLiteral("默认"), QStringLiteral("Anna"), QStringLiteral("无麦克风")}));
        QVERIFY(rows[0].bIsDefault && rows[0].bSelected && rows[0].qstrUserId.isEmpty());
        QCOMPARE(rows[1].iAudioState, 1);
        QCOMPARE(rows[1].iCameraState, 0);
        QCOMPARE(rows[2].iAudioState, 2);   // no microphone
        QCOMPARE(rows[2].iCameraState, 1);
        QVERIFY(m_picker->GetSelectedPerson().bIsDefault);
    }

    // No attendee at all: the default row alone, and choosing it works.
    void noAttendees()
    {
        m_picker->UpdateAttendeeList();
        QCOMPARE(names(list()->allRows()), QStringList{QStringLiteral("默认")});
        m_picker->show();
        QSignalSpy chosen(m_picker.get(), &DlgQosUserSearch::sigAttendeeItemSelected);
        QVERIFY(pressRow(list(), QStringLiteral("默认")));
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!m_picker->isVisible());
    }

    // A press chooses the row, the picker hides and keeps its filter.
    void pressChoosesAndHides()
    {
        CVideoCtrl* anna = addTile("u2", QStringLiteral("Anna"), true, true);
        CVideoCtrl* lisa = addTile("u3", QStringLiteral("lisa"), false, false);
        CVideoCtrl* bob = addTile("u4", QStringLiteral("Bob"), false, false);
        setOrder({anna, lisa, bob});
        m_picker->UpdateAttendeeList();
        m_picker->show();
        TestSupport::typeText(m_picker->searchEdit(), QStringLiteral("a"));
        QVERIFY(m_picker->searchEdit()->actions().contains(m_picker->clearAction()));
        list()->grab();
        QCOMPARE(names(list()->paintedRows()), (QStringList{QStringLiteral("Anna"), QStringLiteral("lisa")}));
        QSignalSpy chosen(m_picker.get(), &DlgQosUserSearch::sigAttendeeItemSelected);
        QVERIFY(pressRow(list(), QStringLiteral("lisa")));
        QCOMPARE(chosen.count(), 1);
        QVERIFY(!m_picker->isVisible());
        QCOMPARE(m_picker->GetSelectedPerson().qstrUserId, QStringLiteral("u3"));
        // Shown again: the same filter and rows.
        m_picker->show();
        QCOMPARE(m_picker->searchEdit()->text(), QStringLiteral("a"));
        list()->grab();
        QCOMPARE(names(list()->paintedRows()), (QStringList{QStringLiteral("Anna"), QStringLiteral("lisa")}));
        // Clearing the text shows every row again, and the choice stays.
        m_picker->clearAction()->trigger();
        QVERIFY(!m_picker->searchEdit()->actions().contains(m_picker->clearAction()));
        QCOMPARE(list()->shownRows().size(), size_t(4));
        m_picker->UpdateAttendeeList();
        QCOMPARE(m_picker->GetSelectedPerson().qstrUserId, QStringLiteral("u3"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("latin, any case") << "A" << QStringList{"Anna", "lisa"};
        QTest::newRow("chinese by containment") << "会议" << QStringList{"会议室终端"};
        QTest::newRow("the default row too") << "默" << QStringList{"默认"};
        QTest::newRow("no pinyin") << "hys" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        setOrder({addTile("u2", QStringLiteral("Anna"), true, true), addTile("u3", QStringLiteral("lisa"), true, true),
                  addTile("u5", QStringLiteral("会议室终端"), true, true)});
        m_picker->UpdateAttendeeList();
        m_picker->show();
        TestSupport::typeText(m_picker->searchEdit(), text);
        list()->grab();
        QCOMPARE(names(list()->paintedRows()), found);
    }

    // With a filter, the first result is what "the first row" means.
    void selectDefaultTakesTheFirstResult()
    {
        setOrder({addTile("u2", QStringLiteral("Anna"), true, true), addTile("u3", QStringLiteral("lisa"), true, true)});
        m_picker->UpdateAttendeeList();
        m_picker->SelectDefaultItem();
        QVERIFY(m_picker->GetSelectedPerson().bIsDefault);
        m_picker->searchEdit()->setText(QStringLiteral("lisa"));
        m_picker->SelectDefaultItem();
        QCOMPARE(m_picker->GetSelectedPerson().qstrUserId, QStringLiteral("u3"));
    }

    // The chosen attendee leaves: the next rebuild goes back to the default.
    void chosenLeaves()
    {
        CVideoCtrl* anna = addTile("u2", QStringLiteral("Anna"), true, true);
        setOrder({anna});
        m_picker->UpdateAttendeeList();
        m_picker->show();
        QVERIFY(pressRow(list(), QStringLiteral("Anna")));
        QCOMPARE(m_picker->GetSelectedPerson().qstrUserId, QStringLiteral("u2"));
        hub().DeleteVideoCtrlByUserID("u2");   // the order still names the deleted tile
        m_picker->UpdateAttendeeList();
        QCOMPARE(names(list()->allRows()), QStringList{QStringLiteral("默认")});
        QVERIFY(m_picker->GetSelectedPerson().bIsDefault);
        QVERIFY(!list()->allRows()[0].bSelected);
    }

    // Two thousand attendees: every row is there, the wheel reaches the last
    // and stops there, and a press after scrolling picks the row under it.
    void manyAttendees()
    {
        std::vector<CVideoCtrl*> tiles;
        for (int i = 0; i < 2000; ++i)
            tiles.push_back(addTile("m" + std::to_string(i), QStringLiteral("成员%1").arg(i), i % 2 == 0, false));
        setOrder(tiles);
        m_picker->UpdateAttendeeList();
        m_picker->show();
        QCOMPARE(list()->allRows().size(), size_t(2001));
        const int end = 2001 * listAttendeeWgt::kRowHeight - list()->height();
        // A notch moves the list 15 px.
        TestSupport::wheelOver(list(), -120);
        QCOMPARE(list()->startPosition(), 15);
        for (int i = 0; i < 5000 && list()->startPosition() < end; ++i)
            TestSupport::wheelOver(list(), -1200);
        QCOMPARE(list()->startPosition(), end);
        TestSupport::wheelOver(list(), -120);
        QCOMPARE(list()->startPosition(), end);
        QVERIFY(pressRow(list(), QStringLiteral("成员1999")));
        QCOMPARE(m_picker->GetSelectedPerson().qstrUserId, QStringLiteral("m1999"));
    }

    // A short list has no scroll bar and does not move under the wheel.
    void shortListDoesNotScroll()
    {
        setOrder({addTile("u2", QStringLiteral("Anna"), true, true)});
        m_picker->UpdateAttendeeList();
        m_picker->show();
        TestSupport::wheelOver(list(), -120);
        QCOMPARE(list()->startPosition(), 0);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstQosUserSearch)
#include "tst_qosusersearch.moc"
