// The custom-layout editor: its list of attendees, the cells of layout
// type 1, drops of an entry's payload on a cell, and what it does with
// drops it must not take.
#include "TestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/DlgLayoutAddAttendee.h"
#include "MeetingRoom/Video/DlgLayoutWindow.h"
#include "MeetingRoom/Video/LayoutContactFrame.h"
#include "QGlobalData.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

namespace {
// Puts the name and role into the record's customer info and the colour index into m_iFaceColor,
// then hands the record to the hub. A refused id comes back as null, so callers wrap the call in
// QVERIFY. cleanup() deletes by a fixed list of ids, so a new id used here has to be added there.
CVideoCtrl* addTile(const std::string& userId, const char* nick, int role, int color)
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(userId);
    FullCustomerInfo info;
    info.device_id = userId;
    info.nick_name = nick;
    info.role = role;
    tile->SetFullCustomerInfo(info);
    tile->m_iFaceColor = color;
    return QGlobalData::Instance().AddVideoCtrl(userId, tile) ? tile : nullptr;
}

// The press position is fixed at (3, 4), which payloadRoundTrip() expects to read back; a change
// here has to be made there too.
QByteArray payloadFor(const QString& userId, const QString& name, int color)
{
    DlgLayoutAddAttendee::Payload p;
    p.pressPos = QPoint(3, 4);
    p.userId = userId;
    p.name = name;
    p.colorIndex = color;
    // A pixmap made from a size alone has undefined pixels, so it is filled before it is encoded.
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    return DlgLayoutAddAttendee::encodePayload(picture, p);
}

// The editor with its drag handlers callable: a test cannot run a real drag.
struct DragEditor : DlgLayoutAddAttendee {
    using DlgLayoutAddAttendee::dragEnterEvent;
    using DlgLayoutAddAttendee::dragMoveEvent;
    using DlgLayoutAddAttendee::dropEvent;
};

// dropPayload() and the drag events take positions relative to the editor, so the cell's own
// middle, (111, 96) for a cell of 222 by 192, is mapped up to it. mapTo() needs the editor to be
// an ancestor of the cell.
QPoint centreOf(DlgLayoutAddAttendee& editor, DlgLayoutWindow* cell)
{
    return cell->mapTo(&editor, QPoint(cell->width() / 2, cell->height() / 2));
}
} // namespace

// Each test builds its own editor, but the attendees come from the hub, a singleton that outlives
// the test, which is why cleanup() takes the records out again. Tests that use cells first show
// the editor and call showLayoutType(1). Drops mostly go straight to dropPayload(), whose last
// argument says whether the drag began in the editor; only dragEventsFollowTheMimeType() goes
// through the Qt event handlers.
class TstLayoutEditor : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

    // InitLocalVideoCtrl() has to run first, since the pointer fetched after it is used without a
    // check.
    void setLocal(const char* nick, int role)
    {
        QGlobalData& hub = QGlobalData::Instance();
        hub.InitLocalVideoCtrl();
        CVideoCtrl* local = hub.GetLocalVideoCtrlPtr();
        FullCustomerInfo info;
        info.device_id = "me";
        info.nick_name = nick;
        info.role = role;
        local->SetFullCustomerInfo(info);
        local->SetUserId("me");
        local->m_iFaceColor = 2;
    }

private slots:
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // Runs after every test, also those that added none of these ids, so deleting an unknown
        // id has to be harmless.
        for (const char* id : {"u2", "u1", "u3"})
            QGlobalData::Instance().DeleteVideoCtrlByUserID(id);
        // Dropped only after the records are out of the hub, the reverse of the order in which
        // they were set up.
        m_data.reset();
    }

    void listHasTheLocalAttendeeFirst_data()
    {
        QTest::addColumn<int>("localRole");
        QTest::addColumn<QString>("localName");
        // The host and administrator suffixes take the place of the one for oneself: the local
        // attendee gets that only with role 3, where any other attendee gets no suffix at all.
        QTest::newRow("host") << 1 << "小明(主持人)";
        QTest::newRow("administrator") << 2 << "小明(管理员)";
        QTest::newRow("attendee") << 3 << "小明(我)";
    }
    void listHasTheLocalAttendeeFirst()
    {
        QFETCH(int, localRole);
        QFETCH(QString, localName);
        setLocal("小明", localRole);
        // Added as u2, u1, u3, so that the ascending order checked below cannot simply be the
        // order of insertion.
        QVERIFY(addTile("u2", "乙", 1, 1));
        QVERIFY(addTile("u1", "甲", 3, 3));
        QVERIFY(addTile("u3", "丙", 2, 7));
        DlgLayoutAddAttendee editor;
        editor.updateContact();
        QCOMPARE(editor.contactCount(), 4);
        const QList<LayoutContactFrame*>& entries = editor.entries();
        QCOMPARE(entries.at(0)->m_qstrName, localName);
        QCOMPARE(entries.at(0)->labelLetter()->text(), QStringLiteral("小"));
        // Then ascending user id, a suffix only for host and administrator.
        QCOMPARE(entries.at(1)->m_qstrName, QStringLiteral("甲"));
        QCOMPARE(entries.at(2)->m_qstrName, QStringLiteral("乙(主持人)"));
        QCOMPARE(entries.at(3)->m_qstrName, QStringLiteral("丙(管理员)"));
        QCOMPARE(entries.at(3)->m_iColorIndex, 7);
        // Colour index 7 has to come out as this colour in the entry's style sheet;
        // dropFillsTheCellUnderThePointer() checks index 0 in the same way on a cell.
        QVERIFY(entries.at(3)->labelColor()->styleSheet().contains(QStringLiteral("#76AAFF")));
        QCOMPARE(entries.at(1)->size(), QSize(200, 34));
        // Rebuilt, not appended.
        editor.updateContact();
        QCOMPARE(editor.contactCount(), 4);
    }

    // A name with markup in it (a partner platform's user name, say) is
    // shown as written, tags and all, in the list and in a cell.
    void namesWithMarkupShowAsWritten()
    {
        // QLabel's default text format guesses from the content, and tags like these make it
        // choose rich text. Role 3 adds the suffix that the expected name below ends with.
        setLocal("<b>小明</b><img src=x>", 3);
        const QString name = QStringLiteral("<b>小明</b><img src=x>(我)");
        DlgLayoutAddAttendee editor;
        editor.show();
        editor.updateContact();
        editor.showLayoutType(1);
        QLabel* entryName = editor.entries().at(0)->labelName();
        // text() returns the string as set in either format, so this comparison alone would also
        // pass for a label that renders the tags; the width check below tells the two apart.
        QCOMPARE(entryName->text(), name);
        DlgLayoutWindow* cell = editor.cells().at(0);
        QVERIFY(editor.dropPayload(payloadFor(QStringLiteral("me"), name, 2), centreOf(editor, cell), true));
        QCOMPARE(cell->labelNickName()->text(), name);
        // As wide as the written text: rich text would hide the tags.
        for (QLabel* label : {entryName, cell->labelNickName()}) {
            const int written = label->fontMetrics().horizontalAdvance(name);
            QVERIFY2(label->sizeHint().width() >= written,
                     qPrintable(QStringLiteral("%1 is %2 px wide, the written name %3 px")
                                    .arg(label->objectName())
                                    .arg(label->sizeHint().width())
                                    .arg(written)));
        }
    }

    void typeOneShowsSixCells()
    {
        DlgLayoutAddAttendee editor;
        QCOMPARE(editor.size(), QSize(960, 574));
        QCOMPARE(editor.cells().size(), 8);
        // isVisible() is true only when the ancestors are shown as well, so without this every
        // cell would count as hidden.
        editor.show();
        // Type 2 shows no cell here, so the visible cells further down are the work of the call
        // with type 1.
        editor.showLayoutType(2);
        for (DlgLayoutWindow* cell : editor.cells())
            QVERIFY(!cell->isVisible());
        editor.showLayoutType(1);
        for (int i = 0; i < 8; ++i) {
            DlgLayoutWindow* cell = editor.cells().at(i);
            QCOMPARE(cell->objectName(), QStringLiteral("LayoutWindow%1").arg(i));
            // Eight cells exist whatever the type; type 1 uses the first six and has to leave 6
            // and 7 hidden.
            if (i >= 6) {
                QVERIFY(!cell->isVisible());
                continue;
            }
            QVERIFY(cell->isVisible());
            // Three cells to a row with gaps of 4: steps of 226 = 222 + 4 across and 196 = 192 + 4
            // down. Cell 4 is column 1, row 1, so it sits at (12 + 226, 41 + 196) = (238, 237).
            QCOMPARE(cell->geometry(), QRect(12 + 226 * (i % 3), 41 + 196 * (i / 3), 222, 192));
            QCOMPARE(cell->windowIndex(), i);
            QCOMPARE(cell->layoutType(), 1);
            QCOMPARE(cell->labelNickName()->text(), QStringLiteral("待添加"));
        }
        DlgLayoutWindow* cell = editor.cells().at(0);
        // The 36 pixel badge is centred across the cell: (222 - 36) / 2 = 93.
        QCOMPARE(cell->labelColor()->geometry(), QRect(93, 68, 36, 36));
        QCOMPARE(cell->labelNickName()->y(), 114);
        QCOMPARE(cell->deleteButton()->y(), 164);
    }

    void dropFillsTheCellUnderThePointer()
    {
        DlgLayoutAddAttendee editor;
        editor.show();
        editor.showLayoutType(1);
        DlgLayoutWindow* target = editor.cells().at(4);
        const QByteArray bytes = payloadFor(QStringLiteral("u1"), QStringLiteral("甲"), 0);
        QVERIFY(editor.dropPayload(bytes, centreOf(editor, target), true));
        QVERIFY(target->isFilled());
        QCOMPARE(target->userId(), QStringLiteral("u1"));
        QCOMPARE(target->labelLetter()->text(), QStringLiteral("甲"));
        QCOMPARE(target->labelNickName()->text(), QStringLiteral("甲"));
        QVERIFY(target->labelColor()->styleSheet().contains(QStringLiteral("#7D63EE")));
        // The same attendee on a second cell; a drop on a filled cell replaces it.
        QVERIFY(editor.dropPayload(bytes, centreOf(editor, editor.cells().at(0)), true));
        QVERIFY(editor.cells().at(0)->isFilled());
        QVERIFY(editor.dropPayload(payloadFor(QStringLiteral("u2"), QStringLiteral("乙"), 1), centreOf(editor, target), true));
        QCOMPARE(target->userId(), QStringLiteral("u2"));
        // Hover: filled cells show the delete button, empty ones nothing.
        target->setMouseMoveStyleSheet(true);
        QVERIFY(target->deleteButton()->isVisible());
        QVERIFY(target->frame()->styleSheet().contains(QStringLiteral("#E24C4C")));
        DlgLayoutWindow* empty = editor.cells().at(5);
        empty->setMouseMoveStyleSheet(true);
        QVERIFY(!empty->deleteButton()->isVisible());
        // Reopening keeps the cells.
        editor.hide();
        editor.show();
        editor.updateContact();
        // Neither refilling the list nor laying out the same type again may empty a cell the user
        // has filled.
        editor.showLayoutType(1);
        QCOMPARE(target->userId(), QStringLiteral("u2"));
    }

    // Drops the editor must not take: a log line or nothing, no cell filled, no crash.
    void badDropsFillNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fromEditor");
        QTest::addColumn<bool>("onCell");
        // A payload that would be accepted, so the first two rows can fail only through the source
        // or the position, and the cut ones only through what was cut off.
        const QByteArray good = payloadFor(QStringLiteral("u1"), QStringLiteral("甲"), 0);
        QTest::newRow("foreign source") << good << false << true;
        QTest::newRow("outside every cell") << good << true << false;
        QTest::newRow("empty bytes") << QByteArray() << true << true;
        QTest::newRow("cut short") << good.left(good.size() / 2) << true << true;
        QTest::newRow("picture cut short") << good.left(20) << true << true;
        // The length is given, 4 bytes plus 7 letters, because the text starts with a zero byte:
        // without it QByteArray would stop there and the row would repeat the one with empty
        // bytes.
        QTest::newRow("garbage") << QByteArray("\x00\x00\x00\x01garbage", 11) << true << true;
    }
    void badDropsFillNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fromEditor);
        QFETCH(bool, onCell);
        DlgLayoutAddAttendee editor;
        editor.show();
        editor.showLayoutType(1);
        DlgLayoutWindow* target = editor.cells().at(1);
        // The third column ends at 12 + 452 + 222 = 686 in the cells' parent, while x = 900 is
        // still inside the editor's width of 960, so this drop lands on the dialog but on no cell.
        const QPoint pos = onCell ? centreOf(editor, target) : QPoint(900, 300);
        QVERIFY(!editor.dropPayload(bytes, pos, fromEditor));
        // Looks at every cell, not just the target, so a payload that ends up in the wrong cell is
        // noticed too.
        for (DlgLayoutWindow* cell : editor.cells())
            QVERIFY(!cell->isFilled());
    }

    void dragEventsFollowTheMimeType()
    {
        DragEditor editor;
        editor.show();
        editor.showLayoutType(1);
        DlgLayoutWindow* target = editor.cells().at(2);
        const QPoint pos = centreOf(editor, target);
        QMimeData plain;
        plain.setText(QStringLiteral("x"));
        QDragEnterEvent enter(pos, Qt::CopyAction, &plain, Qt::LeftButton, Qt::NoModifier);
        // Accepted beforehand, so that the refusal checked below must come from the handler. The
        // move event further down starts out ignored for the same reason.
        enter.accept();
        editor.dragEnterEvent(&enter);
        QVERIFY(!enter.isAccepted());
        QMimeData ours;
        ours.setData(QLatin1String(DlgLayoutAddAttendee::kMimeType), payloadFor(QStringLiteral("u1"), QStringLiteral("甲"), 0));
        QDragMoveEvent move(pos, Qt::CopyAction | Qt::MoveAction, &ours, Qt::LeftButton, Qt::NoModifier);
        move.ignore();
        editor.dragMoveEvent(&move);
        QVERIFY(move.isAccepted());
        // The highlight belongs to the cell under the pointer alone; the next check takes cell 0
        // as one that must stay plain.
        QVERIFY(target->frame()->styleSheet().contains(QStringLiteral("#5998FF")));
        QVERIFY(!editor.cells().at(0)->frame()->styleSheet().contains(QStringLiteral("#5998FF")));
        // A drop from another source with that type fills no cell.
        QDropEvent drop(pos, Qt::CopyAction | Qt::MoveAction, &ours, Qt::LeftButton, Qt::NoModifier);
        // No QDrag is running, so the event has no source widget and counts as foreign although
        // its type and bytes are right.
        editor.dropEvent(&drop);
        QVERIFY(!target->isFilled());
        QVERIFY(!drop.isAccepted());
    }

    void payloadRoundTrip()
    {
        DlgLayoutAddAttendee::Payload p;
        QVERIFY(DlgLayoutAddAttendee::decodePayload(payloadFor(QStringLiteral("u9"), QStringLiteral("名字"), 3), &p));
        QCOMPARE(p.userId, QStringLiteral("u9"));
        QCOMPARE(p.name, QStringLiteral("名字"));
        QCOMPARE(p.colorIndex, 3);
        QCOMPARE(p.pressPos, QPoint(3, 4));
        // A null picture is a valid payload too.
        QVERIFY(DlgLayoutAddAttendee::decodePayload(DlgLayoutAddAttendee::encodePayload(QPixmap(), p), &p));
    }

    void buttonsOnlyHide()
    {
        DlgLayoutAddAttendee editor;
        for (const char* name : {"pushButtonClose", "pushButtonCancel", "pushButtonComfirm"}) {
            // Shown anew in each round, because the click of the round before has hidden it.
            editor.show();
            // findChild() matches the object name letter for letter, so the names above must stay
            // spelled as the widgets are. An unknown one gives null, and QVERIFY ends the test
            // before the click.
            auto* b = editor.findChild<QPushButton*>(QLatin1String(name));
            QVERIFY(b);
            b->click();
            QVERIFY(!editor.isVisible());
        }
    }
};

ZEL_TEST_MAIN(TstLayoutEditor)
#include "tst_layouteditor.moc"
