// The one table of the library's messages: every id the controller or the
// room handled keeps its handler side and the release rule of its payload.
#include "TestSupport.h"

#include "Common/LibraryMessageTable.h"
#include "Controller/LibraryMessageRoutes.h"

#include <QSet>
#include <QtTest>

#include <iterator>

using Owner = LibraryMessageRoutes::Owner;

// Holds the library's message table against a fixed list of expected answers. One test goes from
// the list to the table: each listed id is looked up with LibraryMessageRoutes::ownerOf and
// LibraryMessageTable::payloadOf. Another goes the other way and looks for table ids that the list
// lacks, and a third asks for ids that have no row. The expected answers come from kRows, which
// spells out owner and payload, and from two lists of bare room ids whose answers follow from the
// list they stand in. The metatype declarations let both enums travel as QTest columns.
Q_DECLARE_METATYPE(Owner)
Q_DECLARE_METATYPE(LibraryPayload)

namespace {

// One id with its two expected answers. The id is a plain int so that named constants and bare
// numbers can share one test column.
struct Row {
    int id;
    Owner owner;
    LibraryPayload payload;
};

// As the controller's switch and the room's payload list had them.
const Row kRows[] = {
    {WM_SIGNAL_NEED_PWD, Owner::Controller, LibraryPayload::Record},
    {WM_JOINED_MEETING_BROADCAST, Owner::Controller, LibraryPayload::Record},
    {WM_MODIFY_OTHER_NICKNAME, Owner::Controller, LibraryPayload::Record},
    {WM_SET_HOST, Owner::Controller, LibraryPayload::Record},
    {WM_ONLY_INTERNAL_MEMBER_ALLOWED, Owner::Controller, LibraryPayload::None},
    {WM_ORGANIZATION_CHANGED, Owner::Controller, LibraryPayload::None},
    {WM_KICKOUT_OR_OVER, Owner::Both, LibraryPayload::None},
    {WM_JOINED_MEETING, Owner::Controller, LibraryPayload::Record},
    {WM_RTC_EXIT_ROOM, Owner::Both, LibraryPayload::None},
    {WM_SIGNAL_NORIGHT_TO_SETALL, Owner::Controller, LibraryPayload::None},
    {WM_OWNER_MEETING_EXIST, Owner::Controller, LibraryPayload::OwnerMeetingText},
    {WM_MODIFY_MEETING_THEME, Owner::Controller, LibraryPayload::Record},
    {WM_SPEECH_RECOGNITION_CLOSE, Owner::Controller, LibraryPayload::None},
    {WM_SPEECH_RECOGNITION_OPEN, Owner::Controller, LibraryPayload::None},
    {WM_SIGNAL_RIGHT_INSUFFICIENT, Owner::Controller, LibraryPayload::Record},
    {WM_MEETING_NOT_START, Owner::Controller, LibraryPayload::None},
    {WM_MEETING_HISTORY_RECORD1, Owner::Controller, LibraryPayload::None},
    {WM_MEETING_HISTORY_RECORD2, Owner::Controller, LibraryPayload::None},
    {WM_RECORD_SAVED, Owner::Controller, LibraryPayload::None},
    {IM_CONNECT_SUCCESS, Owner::Controller, LibraryPayload::None},
    {IM_CONNECT_FAIL, Owner::Controller, LibraryPayload::None},
    {WM_SIGNAL_TOKEN_INVALID, Owner::Controller, LibraryPayload::None},
    {WM_SET_CUSTOMER_GROUP_RIGHT, Owner::Controller, LibraryPayload::Record},
    {WM_SYNC_DISCUSS_GROUP_SETTING, Owner::Controller, LibraryPayload::Record},
    {WM_SYNC_DISCUSS_GROUP_MEMBER, Owner::Controller, LibraryPayload::Record},
    {WM_SYNC_ASK_HELP_LIST, Owner::Controller, LibraryPayload::Record},
    {WM_START_DISCUSS, Owner::Controller, LibraryPayload::Record},
    {WM_DISCUSS_ALL_CHAT, Owner::Controller, LibraryPayload::Record},
    {WM_ASSIST_QUALITY_GROUP, Owner::Controller, LibraryPayload::Record},
    {WM_ASSIST_TRANSLATION_GROUP, Owner::Controller, LibraryPayload::Record},
    {WM_ASSIST_ROOM, Owner::Controller, LibraryPayload::Record},
    {WM_ASSIST_ROOM_DROPPED, Owner::Controller, LibraryPayload::None},
    {WM_SYNC_MEETING_TIME, Owner::Controller, LibraryPayload::Record},
    {WM_MEETING_AUTO_END, Owner::Controller, LibraryPayload::Record},
    {WM_WEBRTC_ERROR, Owner::Room, LibraryPayload::ErrorText},
    {WM_WEBRTC_WARNING, Owner::Room, LibraryPayload::WarningText},
    {WM_USER_AUDIO_AVAILABLE, Owner::Room, LibraryPayload::UserIdText},
    {WM_USER_VIDEO_AVAILABLE, Owner::Room, LibraryPayload::UserIdText},
    {WM_USER_SHARE_AVAILABLE, Owner::Room, LibraryPayload::UserIdText},
    {WM_NEW_LOCAL_SENTENCE, Owner::Room, LibraryPayload::SentenceText},
    {WM_RTC_NET_STATS, Owner::Room, LibraryPayload::NetStats},
    {WM_CHAT_MESSAGE, Owner::Room, LibraryPayload::ChatRecord},
    {WM_USERS_AUDIO_VOLUME, Owner::Room, LibraryPayload::VolumeRecord},
    {WM_DEVICE_CHANGE, Owner::Room, LibraryPayload::LibraryOwned},
    {WM_RTC_STATISTICS, Owner::Room, LibraryPayload::LibraryOwned},
    {WM_QRCODE_SHORT_URL, Owner::Elsewhere, LibraryPayload::ShortUrl},
    {WM_QRCODE_LONG_URL, Owner::Elsewhere, LibraryPayload::LibraryOwned},
    {WM_MEETING_HISTORY_PAGE, Owner::Elsewhere, LibraryPayload::LibraryOwned},
    {WM_APPOINTMENT_PAGE, Owner::Elsewhere, LibraryPayload::LibraryOwned},
};

// The room's ids with a record in wParam, and those with nothing to release.
const int kRoomRecordIds[] = {2061, 2063, 2064, 2066, 2067, 2068, 2070, 2071, 2072, 2073, 2089, 2090, 2091, 2092,
                              2093, 2094, 2095, 2096, 2097, 2098, 2099, 2100, 2101, 2102, 2106, 2107, 2108, 2109,
                              2117, 2118, 2119, 2120, 2121, 2122, 2123, 2124, 2125, 2126, 2134, 2135, 2136, 2137,
                              2138, 2140, 2141, 2144, 2145, 2146, 2161, 2162, 2163, 2165, 2166, 2167, 2168, 2173,
                              2198, 2199, 2200, 2218, 2219, 2220, 2221, 2222, 2223, 2224};
// An id belongs in one of the three tables. If it stood in two with different answers, it would
// give two data rows, and one of them would fail.
const int kRoomPlainIds[] = {2083, 2111, 2112, 2113, 2114, 2115, 2116, 2139, 2142, 2143, 2152, 2172, 2191, 2213};

} // namespace

class TstLibraryMessageRoutes : public QObject {
    Q_OBJECT
private slots:
    // Each data row is named after its id in decimal, so a failure names the message. Id 2083, for
    // example, gives the row "2083", which expects Room and None.
    void everyFormerIdKeepsItsSideAndRelease_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<Owner>("owner");
        QTest::addColumn<LibraryPayload>("payload");
        for (const Row& row : kRows)
            QTest::addRow("%d", row.id) << row.id << row.owner << row.payload;
        // The bare ids have no answers beside them, so the loop supplies the pair: Room and Record
        // here, Room and None in the loop below.
        for (int id : kRoomRecordIds)
            QTest::addRow("%d", id) << id << Owner::Room << LibraryPayload::Record;
        for (int id : kRoomPlainIds)
            QTest::addRow("%d", id) << id << Owner::Room << LibraryPayload::None;
    }
    // The two lookups are separate functions, so both are asked. QCOMPARE leaves the function when
    // it fails, so a wrong owner hides the payload check for that id.
    void everyFormerIdKeepsItsSideAndRelease()
    {
        QFETCH(int, id);
        QFETCH(Owner, owner);
        QFETCH(LibraryPayload, payload);
        QCOMPARE(LibraryMessageRoutes::ownerOf(id), owner);
        QCOMPARE(LibraryMessageTable::payloadOf(id), payload);
    }

    // Every row is one of the ids above: nothing was added on the way.
    void noRowBeyondTheFormerIds()
    {
        // A set counts an id once even if the lists repeat it, and the size compare at the end
        // relies on that.
        QSet<int> known;
        for (const Row& row : kRows)
            known << row.id;
        for (int id : kRoomRecordIds)
            known << id;
        for (int id : kRoomPlainIds)
            known << id;
        // Names the exact id when the table has one that the lists do not know; the size compare
        // alone would only show that the numbers differ.
        for (int id : LibraryMessageTable::kIds)
            QVERIFY2(known.contains(id), qPrintable(QString::number(id)));
        // Once each table id is known to be listed, equal sizes also mean that no listed id is
        // missing from a table without repeats.
        QCOMPARE(known.size(), int(std::size(LibraryMessageTable::kIds)));
    }

    // The ids come from different sides of the table: 2062 lies in the gap between the listed 2061
    // and 2063, 2023 and 2234 lie outside the listed numbers, and -5 checks that a negative id
    // gets the same plain answer.
    void idsNoRowNamesHaveNoSide_data()
    {
        QTest::addColumn<int>("id");
        // The cast keeps the cell's type equal to the int column, which QTest checks when the row
        // is filled.
        QTest::newRow("log-in") << int(WM_LOGIN_SUCCESS);
        QTest::newRow("unnamed in range") << 2062;
        QTest::newRow("below") << 2023;
        QTest::newRow("above") << 2234;
        QTest::newRow("negative") << -5;
    }
    // Owner::None means that there is no row. It differs from Owner::Elsewhere, which a message
    // such as WM_QRCODE_SHORT_URL has together with a payload to release.
    void idsNoRowNamesHaveNoSide()
    {
        QFETCH(int, id);
        QCOMPARE(LibraryMessageRoutes::ownerOf(id), Owner::None);
        QCOMPARE(LibraryMessageTable::payloadOf(id), LibraryPayload::None);
    }
};

ZEL_TEST_MAIN(TstLibraryMessageRoutes)
#include "tst_librarymessageroutes.moc"
