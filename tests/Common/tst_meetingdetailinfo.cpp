// The past-meeting record shown to the user: an empty record, its display
// number, names that are replaced rather than appended, and a copy of every
// field.
#include "TestSupport.h"

#include "Common/MeetingDetailInfo.h"

namespace {
// One builder fills a record with known values, and the slots check it against a default record,
// against a second call of the builder or against fixed values. The builder returns by value, so a
// slot may change its own record and still call it again for an untouched reference. Most values
// go in through setters, while several checks read the public fields directly, which also covers
// what a setter does to its input on the way.
MeetingDetailInfo filled()
{
    MeetingDetailInfo info;
    info.SetAppointmentId(7);
    info.SetCustomerId(90001);
    info.SetTitle(QStringLiteral("周会"));
    info.SetStartTime(QDateTime::fromMSecsSinceEpoch(1700000000000));
    // 3,600,000 ms after the start, so the meeting lasts one hour and the two times can't be mixed
    // up unnoticed.
    info.SetEndTime(QDateTime::fromMSecsSinceEpoch(1700003600000));
    info.SetType(QStringLiteral("语音会议"));
    info.SetPassword(QStringLiteral("1234"));
    info.SetCount(3);
    info.SetNames({QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    info.SetUrl(QStringLiteral("https://n.example/7.xlsx"));
    // Kept in the grouped form "123 456 789", so later checks of m_strMeetingID compare that form,
    // not this text.
    info.SetMeetingID(QStringLiteral("123456789"));
    // The same instant as the start time, in raw milliseconds; it is set directly, so the record
    // doesn't rely on SetStartTime to fill it.
    info.m_llStartTime = 1700000000000;
    return info;
}
} // namespace

class TstMeetingDetailInfo : public QObject {
    Q_OBJECT

private slots:
    void emptyRecord()
    {
        const MeetingDetailInfo info;
        QCOMPARE(info.GetAppointmentId(), 0);
        QCOMPARE(info.GetCustomerId(), 0);
        QCOMPARE(info.GetCount(), 0);
        QCOMPARE(info.m_llStartTime, 0LL);
        QVERIFY(info.GetTitle().isEmpty() && info.GetType().isEmpty() && info.GetUrl().isEmpty());
        QVERIFY(info.GetNames().isEmpty());
        QVERIFY(info.m_dtStartTime.isNull() && info.m_dtEndTime.isNull());
        QVERIFY(info.m_strMeetingID.empty());
    }

    void numberInDisplayForm_data()
    {
        QTest::addColumn<QString>("number");
        QTest::newRow("plain") << "123456789";
        // The blanks given are dropped before the digits are grouped in threes: " 123 45 6789 "
        // becomes "123456789", then "123 456 789".
        QTest::newRow("with spaces") << " 123 45 6789 ";
    }
    void numberInDisplayForm()
    {
        QFETCH(QString, number);
        MeetingDetailInfo info;
        info.SetMeetingID(number);
        QCOMPARE(info.m_strMeetingID, std::string("123 456 789"));
    }

    void clearKeepsAllButTheNames()
    {
        MeetingDetailInfo info = filled();
        info.Clear();
        QVERIFY(info.GetNames().isEmpty());
        // A fresh record serves as reference, because the cleared one can no longer show what it
        // held.
        const MeetingDetailInfo ref = filled();
        QCOMPARE(info.GetTitle(), ref.GetTitle());
        QCOMPARE(info.m_dtStartTime, ref.m_dtStartTime);
        QCOMPARE(info.GetAppointmentId(), ref.GetAppointmentId());
        QCOMPARE(info.GetCount(), ref.GetCount());
        QCOMPARE(info.GetUrl(), ref.GetUrl());
        QCOMPARE(info.m_strMeetingID, ref.m_strMeetingID);
    }

    void namesAreReplaced()
    {
        MeetingDetailInfo info = filled();
        const QList<QString> names{QStringLiteral("丁")};
        info.SetNames(names);
        // Set twice on a record that already has three names: appending would leave five entries,
        // replacing leaves one.
        info.SetNames(names);
        QCOMPARE(info.GetNames(), names);
        // An empty list replaces too; it doesn't mean "leave the names as they are".
        info.SetNames({});
        QVERIFY(info.GetNames().isEmpty());
    }

    void assignmentCopiesEveryField()
    {
        const MeetingDetailInfo source = filled();
        MeetingDetailInfo copy;
        // A separate statement, so that operator= runs; written as an initialiser it would be the
        // copy constructor.
        copy = source;
        QCOMPARE(copy.GetAppointmentId(), 7);
        QCOMPARE(copy.GetCustomerId(), 90001);
        QCOMPARE(copy.GetTitle(), source.GetTitle());
        QCOMPARE(copy.m_dtStartTime, source.m_dtStartTime);
        QCOMPARE(copy.m_dtEndTime, source.m_dtEndTime);
        QCOMPARE(copy.GetType(), source.GetType());
        QCOMPARE(copy.GetPassword(), source.GetPassword());
        QCOMPARE(copy.GetCount(), 3);
        QCOMPARE(copy.GetNames(), source.GetNames());
        QCOMPARE(copy.GetUrl(), source.GetUrl());
        QCOMPARE(copy.m_strMeetingID, source.m_strMeetingID);
        QCOMPARE(copy.m_llStartTime, source.m_llStartTime);
        // The copy constructor is the second way to copy a record, reached here through
        // make_unique.
        std::unique_ptr<MeetingDetailInfo> owned = std::make_unique<MeetingDetailInfo>(source);
        QCOMPARE(owned->GetTitle(), source.GetTitle());
    }
};

ZEL_TEST_MAIN(TstMeetingDetailInfo)
#include "tst_meetingdetailinfo.moc"
