// The application list as a host meets it: one painted row per applicant and
// kind, newest on top; the agree and refuse buttons answer by request id;
// settled applications go; the search filters by name.
#include "MeetingRoom/Attendees/ApplyListWidget.h"

#include "TestSupport.h"

#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// QSignalSpy hands its recorded arguments out as QVariant. This declaration, with the registration
// in initTestCase, is what lets agreeAndRefuseByMouse unpack the request id with
// value<std::string>().
Q_DECLARE_METATYPE(std::string)

namespace {
// The customer id is the same for every applicant, so two applications differ here by user id,
// kind, request id and name. A list that told people apart by customer id would fold u1 and u2
// into one row and fail the "two users" case.
tagApplyInfo apply(const char* user, int type, const char* req, const char* name = "李四")
{
    tagApplyInfo info;
    info.strNickName = name;
    info.strReqID = req;
    info.strUserID = user;
    info.iCustomerID = 30001;
    info.iApplyType = type;
    return info;
}

// The rows as the user sees them, top first.
QList<DlgAttendeeApplyItem*> shownRows(ApplyListWidget* list)
{
    // The walk goes through the scroll area's layout, so the result is in screen order, not in the
    // order of adding. The trailing spacer has no widget and drops out at the cast. isVisible() is
    // also false while a parent is hidden, so this finds rows only in a list that was shown first.
    QList<DlgAttendeeApplyItem*> out;
    QLayout* layout = list->scrollArea()->widget()->layout();
    for (int i = 0; i < layout->count(); ++i)
        if (auto* row = qobject_cast<DlgAttendeeApplyItem*>(layout->itemAt(i)->widget()))
            if (row->isVisible())
                out << row;
    return out;
}

QStringList requestsShown(ApplyListWidget* list)
{
    QStringList out;
    for (DlgAttendeeApplyItem* row : shownRows(list))
        out << QString::fromStdString(row->getRequestId());
    return out;
}
} // namespace

class TstApplyList : public QObject {
    Q_OBJECT
    std::unique_ptr<ApplyListWidget> m_list;

    // Replaces the list of an earlier call and returns null when the window is not exposed in
    // time. The caller has to QVERIFY the result itself, because a failed QVERIFY leaves just the
    // function it stands in.
    ApplyListWidget* shown()
    {
        m_list = std::make_unique<ApplyListWidget>();
        m_list->resize(320, 300);
        m_list->show();
        return QTest::qWaitForWindowExposed(m_list.get(), TestWaits::kHangMs) ? m_list.get() : nullptr;
    }

private slots:
    void initTestCase() { qRegisterMetaType<std::string>(); }
    // QtTest runs this after every test function and data row, failed ones too, so no window is
    // carried into the next case.
    void cleanup() { m_list.reset(); }

    void newestOnTopOneRowPerUserAndKind_data()
    {
        QTest::addColumn<QList<int>>("types");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("top");
        QTest::newRow("speak twice") << QList<int>{2, 2} << QStringList{"u1", "u1"} << QStringList{"r2"};
        QTest::newRow("speak and camera") << QList<int>{2, 3} << QStringList{"u1", "u1"} << QStringList{"r2", "r1"};
        QTest::newRow("two users") << QList<int>{2, 2, 1} << QStringList{"u1", "u2", "u1"}
                                   << QStringList{"r3", "r2", "r1"};
        QTest::newRow("repeat moves up") << QList<int>{2, 1, 2} << QStringList{"u1", "u1", "u1"}
                                         << QStringList{"r3", "r2"};
    }
    void newestOnTopOneRowPerUserAndKind()
    {
        QFETCH(QList<int>, types);
        QFETCH(QStringList, users);
        ApplyListWidget* list = shown();
        QVERIFY(list);
        // Request ids are numbered from r1 in the order of adding, so users needs at least as many
        // entries as types. For "repeat moves up", r1 (kind 2) and r2 (kind 1) come first; r3
        // repeats kind 2 for the same user, replaces r1 and goes on top, which leaves r3, r2.
        for (int i = 0; i < types.size(); ++i)
            list->addApply(apply(users[i].toUtf8().constData(), types[i], QByteArray("r").append(QByteArray::number(i + 1)).constData()));
        QFETCH(QStringList, top);
        QTRY_COMPARE(requestsShown(list), top);
        QCOMPARE(list->getApplyCount(), requestsShown(list).size());
        // The spacer stays last.
        QLayout* layout = list->scrollArea()->widget()->layout();
        QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
    }

    void settledElsewhereRemovesThatKindOnly()
    {
        ApplyListWidget* list = shown();
        QVERIFY(list);
        list->addApply(apply("u1", 1, "r1"));
        list->addApply(apply("u1", 2, "r2"));
        list->addApply(apply("u2", 1, "r3"));
        // The request id stays empty on purpose: the row is matched by user and kind. Of the three
        // rows, u1 with kind 1 goes, while u1 with kind 2 and u2 with kind 1 stay.
        tagApplyInfo settled;
        settled.strUserID = "u1";
        settled.iApplyType = 1;
        list->updateApplyList(settled);
        QTRY_COMPARE(requestsShown(list), (QStringList{"r3", "r2"}));
        QCOMPARE(list->getApplyCount(), 2);
    }

    void agreeAndRefuseByMouse_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agree") << true;
        QTest::newRow("refuse") << false;
    }
    void agreeAndRefuseByMouse()
    {
        QFETCH(bool, agree);
        ApplyListWidget* list = shown();
        QVERIFY(list);
        list->addApply(apply("u1", 2, "r1"));
        list->addApply(apply("u2", 3, "r2"));
        QSignalSpy agreed(list, &ApplyListWidget::sigAgreeBtnClick);
        QSignalSpy refused(list, &ApplyListWidget::sigRefuseBtnClick);
        DlgAttendeeApplyItem* row = list->items().first();   // r1, the lower row
        // The button rectangles come from painting and are null before it, as
        // unpaintedRowIgnoresClicks shows, so the row is painted before they are read.
        row->repaint();
        const QRect button = agree ? row->agreeRect() : row->refuseRect();
        QVERIFY(!button.isNull());
        // The answered row is deleted, so the raw pointer must not be used after the click. The
        // QPointer turns null on deletion and lets the wait below see it.
        QPointer<DlgAttendeeApplyItem> guard(row);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, button.center());
        QCOMPARE(agreed.size(), agree ? 1 : 0);
        QCOMPARE(refused.size(), agree ? 0 : 1);
        // Both arms are lvalues of the same type, so the reference binds to the chosen spy itself;
        // a QSignalSpy cannot be copied.
        const QSignalSpy& answered = agree ? agreed : refused;
        QCOMPARE(answered.at(0).at(0).value<std::string>(), std::string("r1"));
        QCOMPARE(list->getApplyCount(), 1);
        QTRY_VERIFY(!guard);   // gone once its click was handled
        QCOMPARE(requestsShown(list), QStringList{"r2"});
    }

    // At a width of 320 the buttons cover x 236 to 263 and 276 to 303, and y 11 to 38. The points
    // all have y 25, level with the buttons, so a miss is decided by x alone; 312, for example,
    // lies right of the refuse button.
    void clicksBesideTheButtonsDoNothing_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right margin") << QPoint(320 - 8, 25);
        QTest::newRow("kind text") << QPoint(180, 25);
        QTest::newRow("name") << QPoint(70, 25);
        QTest::newRow("avatar") << QPoint(30, 25);
    }
    void clicksBesideTheButtonsDoNothing()
    {
        QFETCH(QPoint, at);
        ApplyListWidget* list = shown();
        QVERIFY(list);
        list->addApply(apply("u1", 2, "r1"));
        DlgAttendeeApplyItem* row = list->items().first();
        // The buttons are placed from the right edge, so the width is fixed at 320 to make the
        // rectangles and the points of the data table hold, whatever width the layout gave the
        // row.
        row->resize(320, DlgAttendeeApplyItem::kHeight);
        row->repaint();
        QCOMPARE(row->agreeRect(), QRect(236, 11, 28, 28));
        QCOMPARE(row->refuseRect(), QRect(276, 11, 28, 28));
        QSignalSpy agreed(list, &ApplyListWidget::sigAgreeBtnClick);
        QSignalSpy refused(list, &ApplyListWidget::sigRefuseBtnClick);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(agreed.size() + refused.size(), 0);
        QCOMPARE(list->getApplyCount(), 1);
    }

    void unpaintedRowIgnoresClicks()
    {
        ApplyListWidget list;   // never shown
        list.addApply(apply("u1", 2, "r1"));
        DlgAttendeeApplyItem* row = list.items().first();
        QVERIFY(row->agreeRect().isNull());
        QSignalSpy agreed(&list, &ApplyListWidget::sigAgreeBtnClick);
        // On a painted row 320 wide this point would hit the agree button.
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, QPoint(250, 25));
        QCOMPARE(agreed.size(), 0);
    }

    // An answer for an application no row holds still goes out; it is logged.
    void answerWithoutItsRow()
    {
        ApplyListWidget* list = shown();
        QVERIFY(list);
        QSignalSpy agreed(list, &ApplyListWidget::sigAgreeBtnClick);
        // The expectation has to be set before the call that logs. QtTest fails the test if the
        // warning does not come, so this checks the logging as well as silencing it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no row holds the request id")));
        list->slotAgreeBtnClicked("gone");
        QCOMPARE(agreed.size(), 1);
    }

    void searchByName_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("empty shows all") << QString() << QStringList{"r3", "r2", "r1"};
        QTest::newRow("part of a name") << QStringLiteral("Li") << QStringList{"r3", "r1"};
        QTest::newRow("letter case counts") << QStringLiteral("li") << QStringList{};
        QTest::newRow("markup as text") << QStringLiteral("<b>") << QStringList{"r2"};
    }
    void searchByName()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        // QFETCH above declares a local variable named shown that hides the member function, hence
        // the this->.
        ApplyListWidget* list = this->shown();
        QVERIFY(list);
        list->addApply(apply("u1", 2, "r1", "Li Lei"));
        list->addApply(apply("u2", 2, "r2", "<b>王</b>"));
        list->addApply(apply("u3", 2, "r3", "Lily"));
        // The return value is the number of rows left showing. Rows are compared without waiting,
        // so the filter must take effect before the call returns.
        QCOMPARE(list->searchApplyByText(text), shown.size());
        QCOMPARE(requestsShown(list), shown);
    }

    // A filter holds until the next search: a new row shows whatever its name.
    void rowAddedWhileFilteredShows()
    {
        ApplyListWidget* list = shown();
        QVERIFY(list);
        list->addApply(apply("u1", 2, "r1", "Li Lei"));
        QCOMPARE(list->searchApplyByText(QStringLiteral("nobody")), 0);
        list->addApply(apply("u2", 2, "r2", "王五"));
        QTRY_COMPARE(requestsShown(list), QStringList{"r2"});
    }

    void clearThenAddShowsOneRow()
    {
        ApplyListWidget* list = shown();
        QVERIFY(list);
        list->addApply(apply("u1", 2, "r1"));
        list->addApply(apply("u2", 2, "r2"));
        list->clearApplyList();
        QCOMPARE(list->getApplyCount(), 0);
        // Kind 0 is a real kind with a text of its own, so zero cannot be used to mean "no kind";
        // an unknown kind such as 7 gives an empty text.
        list->addApply(apply("u3", 0, "r3"));
        QTRY_COMPARE(requestsShown(list), QStringList{"r3"});
        QLayout* layout = list->scrollArea()->widget()->layout();
        QVERIFY(layout->itemAt(layout->count() - 1)->spacerItem());
        QCOMPARE(DlgAttendeeApplyItem::KindText(0), QStringLiteral("申请录制"));
        QCOMPARE(DlgAttendeeApplyItem::KindText(7), QString());
    }
};

ZEL_TEST_MAIN(TstApplyList)
#include "tst_applylist.moc"
