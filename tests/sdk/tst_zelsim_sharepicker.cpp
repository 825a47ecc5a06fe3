// The stand-in's side of the share picker and the room's share reactions:
// the display and window collections (thumbnails, missing buffers and
// entries, windows without id), the scenario's sources, the window and
// whiteboard requests, a host ending another member's share, the close
// calls after the capture stopped, and the broadcasts a test posts.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "TestSupport.h"

#include "PlatformOperateMac.h"
#include "ZelSim.h"

namespace {
// The two rooms differ in the local user's role: Amy owns 100 and is its host, while 200 belongs
// to u9 and she is an attendee. Tests choose the role by the room number. Cat (u3) is in both as
// the other sharer.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "100", "topic": "own", "owner": "u1",
      "attendees": [ { "userId": "u3", "nickname": "Cat" } ] },
    { "number": "200", "topic": "other", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 },
                     { "userId": "u3", "nickname": "Cat" } ] }
  ]
})";

CZelRTCHelper* rtcHelper()
{
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;   // the library's helper; a reset deletes it
    return CZelRTCHelper::s_pRtcHelper;
}

// A copy of what a message carried. The record behind a message is released as soon as it is
// delivered, so the tests compare these copies and do not touch the pointer.
struct Seen {
    // The message's number, such as 2119.
    int id = 0;
    // Device id of the record's customer, the one who acts. Empty if the message had no record.
    std::string first;
    // Device id of the record's target, the one acted upon; empty if there is none.
    std::string second;
    uintptr_t l = 0;
    // True if the message came with a record. It tells a record with empty ids apart from a
    // message without one.
    bool record = false;
};
} // namespace

class TstZelSimSharePicker : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Filled by the handler that join installs, in the order of delivery.
    QVector<Seen> m_seen;

    // Installs a handler that copies and frees each message, then logs in and joins the room. The
    // handler captures this object and goes on working for the rest of the test, so everything
    // after join is recorded as well. It must be in place before the login, whose messages may
    // also carry data to free.
    void join(const char* number, MsgRecorder& rec)
    {
        rec.onEach = [this](const MsgRecorder::Msg& m) {
            // The starting entry stands for a message without a record: the ids are empty and the
            // flag is false.
            Seen seen{m.id, {}, {}, m.l, false};
            if (m.id == WM_USER_SHARE_AVAILABLE) {
                // This message carries a char array and not a record, so it needs delete[] and has
                // to be sorted out before the size test below.
                delete[] reinterpret_cast<char*>(m.w);
            } else if (m.w > 0xffff) {
                // Values up to 0xffff are plain numbers; larger ones are taken as pointers to a
                // record. The inner name rec hides the recorder here.
                auto* rec = reinterpret_cast<stMsgContent*>(m.w);
                seen = {m.id, rec->customer.device_id, rec->target.device_id, m.l, true};
                // The release comes after both ids were copied into seen; reading the record later
                // would touch freed memory.
                ZelReleaseMsgContent(rec);
            }
            m_seen << seen;
        };
        QVERIFY(SimSession::logInAndJoin(number));
        // Both lists are emptied so that a test can compare exact contents and counts without the
        // messages of joining.
        rec.msgs.clear();
        m_seen.clear();
    }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup() { m_data.reset(); }

    void collectionsHandOutEntries()
    {
        ZelSim::ShareSource wide(0, 0, "1");
        wide.thumbWidth = 1920;
        wide.thumbHeight = 1080;
        ZelSim::ShareSource bare(0, 0, "2");
        // A thumbnail of zero size gives an entry without an image buffer. The entry itself is
        // still handed out.
        bare.thumbWidth = 0;
        bare.thumbHeight = 0;
        ZelSim::ShareSource gone(0, 0, "3");
        // An absent source is counted, but asking for its entry gives null. This is the case of a
        // display that goes away between counting and reading, so a count of 3 here yields two
        // entries.
        gone.absent = true;
        ZelSim::setShareDisplays({wide, bare, gone});
        IZelShareSourceCollection* displays = rtcHelper()->GetDisplaySourceCollection();
        QCOMPARE(displays->GetCount(), 3);
        IZelShareSourceEntry* first = displays->GetEntry(0);
        IZelShareSourceEntry* second = displays->GetEntry(1);
        QVERIFY(first && second);
        // The counter follows entries that were handed out and not yet released. Two were fetched
        // so far, though the collection counts three.
        QCOMPARE(ZelSim::liveShareSourceEntries(), 2);
        // Display names are read in the local 8-bit encoding, while the window titles and owner
        // names below are read as UTF-8.
        QCOMPARE(QString::fromLocal8Bit(first->GetDisplayName()), QStringLiteral("1"));
        QCOMPARE(first->GetWindowId(), 0ull);
        const ZelShareImageBuffer* image = first->GetImageBuffer();
        QVERIFY(image && image->pixels);
        QCOMPARE(image->width, 1920);
        QCOMPARE(image->height, 1080);
        // The top byte of the first pixel must be 255, as for 0xFF000000 shifted right by 24.
        QCOMPARE(image->pixels[0] >> 24, 0xFFu);
        QVERIFY(!second->GetImageBuffer());
        // None of the three null results may count as a live entry. The counter falls to 0 after
        // the two releases below, which would fail if a null result had been counted.
        QVERIFY(!displays->GetEntry(2));    // gone
        QVERIFY(!displays->GetEntry(3));    // past the list
        QVERIFY(!displays->GetEntry(-1));
        // An entry goes back to the collection it came from; the caller does not delete it.
        displays->ReleaseEntry(first);
        displays->ReleaseEntry(second);
        QCOMPARE(ZelSim::liveShareSourceEntries(), 0);

        ZelSim::setShareWindows({ZelSim::ShareSource(0, 0x77, "编辑器", "文本编辑器"), ZelSim::ShareSource(0, 0, "")});
        IZelShareSourceCollection* windows = rtcHelper()->GetWindowSourceCollection();
        QCOMPARE(windows->GetCount(), 2);
        IZelShareSourceEntry* w = windows->GetEntry(0);
        QCOMPARE(w->GetWindowId(), 0x77ull);
        QCOMPARE(QString::fromUtf8(w->GetTitle()), QStringLiteral("编辑器"));
        QCOMPARE(QString::fromUtf8(w->GetOwnerName()), QStringLiteral("文本编辑器"));
        windows->ReleaseEntry(w);
        // A window without an id is still an entry and not null. Code that walks the list has to
        // check the id 0 itself, and the entry needs its release like the others.
        IZelShareSourceEntry* noId = windows->GetEntry(1);
        QCOMPARE(noId->GetWindowId(), 0ull);
        windows->ReleaseEntry(noId);
        QCOMPARE(ZelSim::liveShareSourceEntries(), 0);
    }

    void theScenarioListsSources()
    {
        // This load takes the place of the scenario from init. It has no accounts or rooms, since
        // the sources can be read without a meeting.
        QVERIFY(ZelSim::loadScenario(R"({
  "shareSources": {
    "displays": [ { "name": "内置屏", "thumbnail": [320, 200] }, { "name": "投影", "thumbnail": null },
                  { "name": "断开", "absent": true } ],
    "windows": [ { "id": 4660, "title": "笔记", "owner": "记事本", "thumbnail": [0, 0], "rect": [10, 20, 300, 200] },
                 { "id": 0, "title": "无编号" } ] } })"));
        IZelShareSourceCollection* displays = rtcHelper()->GetDisplaySourceCollection();
        QCOMPARE(displays->GetCount(), 3);
        IZelShareSourceEntry* d = displays->GetEntry(0);
        QCOMPARE(d->GetImageBuffer()->width, 320);
        displays->ReleaseEntry(d);
        d = displays->GetEntry(1);
        // A null thumbnail in the scenario means no image buffer. The size [0, 0] of the first
        // window below has the same effect.
        QVERIFY(!d->GetImageBuffer());
        displays->ReleaseEntry(d);
        QVERIFY(!displays->GetEntry(2));
        IZelShareSourceCollection* windows = rtcHelper()->GetWindowSourceCollection();
        QCOMPARE(windows->GetCount(), 2);
        IZelShareSourceEntry* w = windows->GetEntry(0);
        QCOMPARE(w->GetWindowId(), 4660ull);
        QVERIFY(!w->GetImageBuffer());
        windows->ReleaseEntry(w);
        QRect rc;
        // The rectangle is looked up by window id, not through the collection entry. The four
        // numbers are x, y, width and height, so [10, 20, 300, 200] ends up as QRect(10, 20, 300,
        // 200).
        PlatformOperateMac::Get()->GetMacWindowRect(4660, rc);
        QCOMPARE(rc, QRect(10, 20, 300, 200));
    }

    void badSourcesAreScenarioErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Holds a word that the error text must contain, which is the name of the field at fault,
        // not the full message.
        QTest::addColumn<QString>("error");
        // A display has a "name"; "title" belongs to windows, so the same key is valid in one list
        // and an error in the other.
        QTest::newRow("unknown field") << QByteArray(R"({"shareSources": {"displays": [ {"title": "x"} ]}})") << "title";
        QTest::newRow("huge thumbnail") << QByteArray(R"({"shareSources": {"displays": [ {"thumbnail": [5000, 10]} ]}})")
                                        << "thumbnail";
        QTest::newRow("thumbnail of one number") << QByteArray(R"({"shareSources": {"windows": [ {"thumbnail": [5]} ]}})")
                                                 << "thumbnail";
        QTest::newRow("negative id") << QByteArray(R"({"shareSources": {"windows": [ {"id": -4} ]}})") << "id";
        // A width of 0 is enough to make the rectangle empty, although the height is 5.
        QTest::newRow("empty rectangle") << QByteArray(R"({"shareSources": {"windows": [ {"id": 4, "rect": [0, 0, 0, 5]} ]}})")
                                         << "rect";
    }
    void badSourcesAreScenarioErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QString why;
        QVERIFY(!ZelSim::loadScenario(json, &why));
        QVERIFY2(why.contains(error), qPrintable(why));
    }

    void windowAndWhiteboardRequestsAreAnswered_data()
    {
        QTest::addColumn<QString>("room");
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("direct");
        // The exact messages in their order. A window request is answered by 2111 if granted or
        // 2112 if refused; a granted whiteboard gives the two messages 2115 and 2117.
        QTest::addColumn<QVector<int>>("answers");
        // The host is granted the window even with direct sharing off. The attendee below with the
        // same setting is refused.
        QTest::newRow("host, window") << "100" << true << false << QVector<int>{2111};
        QTest::newRow("host, whiteboard") << "100" << false << false << QVector<int>{2115, 2117};
        QTest::newRow("attendee, window refused") << "200" << true << false << QVector<int>{2112};
        QTest::newRow("attendee, whiteboard, direct") << "200" << false << true << QVector<int>{2115, 2117};
    }
    void windowAndWhiteboardRequestsAreAnswered()
    {
        QFETCH(QString, room);
        QFETCH(bool, window);
        QFETCH(bool, direct);
        QFETCH(QVector<int>, answers);
        MsgRecorder rec;
        // The temporary byte array lives until the end of this full statement, so the pointer into
        // it stays valid during the call to join.
        join(room.toLatin1().constData(), rec);
        QVERIFY(ZelSim::setShareDirectly(direct));
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        // The call returns 0 in the refused row as well: the return value tells about sending, and
        // the decision comes as a message.
        QCOMPARE(window ? signal->RequestpermissionShareWindow() : signal->RequestpermissionShareBroad(), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), answers);
    }

    void aScreenRequestIsAnswered()
    {
        MsgRecorder rec;
        join("100", rec);
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShareScreen(1920, 1080, 2, 1), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), (QVector<int>{WM_SHARE_SCREEN_APPLY}));
        // The local user is expected at the front of the member list; 1 is the kind of a screen
        // share.
        QCOMPARE(ZelSim::meeting().members.front().share, 1);
        // The forced result belongs to the window request by name. The screen request above ran
        // before it was set.
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::RequestpermissionShareWindow"), 9);
        QCOMPARE(CZelSignalHelper::GetInstance()->RequestpermissionShareWindow(), 9);
    }

    // The capture stops first; the meeting still hears of the end from the
    // signalling, once, and everybody gets it.
    void closeAfterTheCaptureStoppedStillTellsTheMeeting_data()
    {
        QTest::addColumn<bool>("window");
        QTest::newRow("screen") << false;
        QTest::newRow("window") << true;
    }
    void closeAfterTheCaptureStoppedStillTellsTheMeeting()
    {
        QFETCH(bool, window);
        MsgRecorder rec;
        join("100", rec);
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        if (window)
            signal->RequestpermissionShareWindow();
        else
            signal->RequestpermissionShareScreen(1920, 1080, 2, 1);
        QVERIFY(ZelSim::settle());
        // Drops the grant, so what is counted below comes from the closing calls alone.
        m_seen.clear();
        if (window) {
            // The capture stop comes before the signalling close, and the close is called twice.
            // The first close must still send the broadcast although the capture has ended; the
            // second must add nothing.
            rtcHelper()->StopWindowShare();
            signal->CloseShareWindow();
            signal->CloseShareWindow();
        } else {
            rtcHelper()->StopDisplayShare();
            signal->CloseShareScreen();
            signal->CloseShareScreen();
        }
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_seen.size(), 1);
        // The end of a window share is 2120 and that of a screen share 2119. One entry in total
        // shows that neither the capture stop nor the second close sent its own.
        QCOMPARE(m_seen.first().id, window ? 2120 : 2119);
        QCOMPARE(m_seen.first().first, std::string("u1"));
    }

    void aHostEndsAnothersShare_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("id");
        // The kind given to startAttendeeShare decides the broadcast: 1 ends with 2123 and 2 with
        // 2124.
        QTest::newRow("screen") << 1 << 2123;
        QTest::newRow("window") << 2 << 2124;
    }
    void aHostEndsAnothersShare()
    {
        QFETCH(int, kind);
        QFETCH(int, id);
        MsgRecorder rec;
        join("100", rec);
        QVERIFY(ZelSim::startAttendeeShare("u3", kind));
        QVERIFY(ZelSim::settle());
        m_seen.clear();
        CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
        QCOMPARE(signal->CloseCurrentRemoteShare(), 0);
        QVERIFY(ZelSim::settle());
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(m_seen.first().id, id);
        // The record names the host u1 as the one who acts and u3 as the one whose share was
        // ended.
        QCOMPARE(m_seen.first().first, std::string("u1"));
        QCOMPARE(m_seen.first().second, std::string("u3"));
        // The share info of the ended kind has to be cleared too; a customer id of 0 stands for
        // nobody sharing.
        QCOMPARE((kind == 1 ? signal->GetScreenShareInfo() : signal->GetWindowShareInfo()).customer_id, 0);
        for (const ZelSim::Member& m : ZelSim::meeting().members)
            QCOMPARE(m.share, 0);
        // Nobody shares now: nothing more to end.
        m_seen.clear();
        // With no share left the call still returns 0, but no broadcast follows.
        QCOMPARE(signal->CloseCurrentRemoteShare(), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(m_seen.isEmpty());
    }

    void anAttendeeEndsNobodysShare()
    {
        MsgRecorder rec;
        join("200", rec);
        QVERIFY(ZelSim::startAttendeeShare("u3", 1));
        QVERIFY(ZelSim::settle());
        m_seen.clear();
        // In room 200 the local user is not the host. The call returns 0 as it does for a host, so
        // the refusal can be seen just from the missing broadcast.
        QCOMPARE(CZelSignalHelper::GetInstance()->CloseCurrentRemoteShare(), 0);
        QVERIFY(ZelSim::settle());
        QVERIFY(m_seen.isEmpty());
        ZelSim::setResult(QStringLiteral("CZelSignalHelper::CloseCurrentRemoteShare"), 3);
        QCOMPARE(CZelSignalHelper::GetInstance()->CloseCurrentRemoteShare(), 3);
    }

    void shareBroadcastsArePosted_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("acting");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("lParam");
        // The expected return value of postShareBroadcast. When it is false, no message at all may
        // arrive.
        QTest::addColumn<bool>("posted");
        QTest::newRow("2118") << 2118 << "u3" << "" << 0 << true;
        QTest::newRow("2121, a new share") << 2121 << "u9" << "" << 2 << true;
        QTest::newRow("2124 by the host") << 2124 << "u9" << "u3" << 0 << true;
        // Empty ids are allowed. The message still comes with a record, whose two device ids are
        // empty.
        QTest::newRow("no customers") << 2119 << "" << "" << 0 << true;
        // u77 is not in the room, and the broadcast is posted all the same with that id in the
        // record. A receiver has to cope with customers it does not know.
        QTest::newRow("a stranger") << 2120 << "u77" << "" << 5 << true;
        QTest::newRow("screenshot ban") << 2200 << "u9" << "" << 1 << true;
        QTest::newRow("watermark") << 2199 << "u9" << "" << 0 << true;
        // 2125 and 2117 lie just outside the accepted run from 2118 to 2124. The rows 2199 and
        // 2200 show that the accepted numbers are not one single range.
        QTest::newRow("not a share broadcast") << 2125 << "u9" << "u1" << 0 << false;
        QTest::newRow("below") << 2117 << "u9" << "" << 0 << false;
    }
    void shareBroadcastsArePosted()
    {
        QFETCH(int, id);
        QFETCH(QString, acting);
        QFETCH(QString, target);
        QFETCH(int, lParam);
        QFETCH(bool, posted);
        MsgRecorder rec;
        join("200", rec);
        QCOMPARE(ZelSim::postShareBroadcast(id, acting.toStdString(), target.toStdString(), lParam), posted);
        QVERIFY(ZelSim::settle());
        // The rejected rows end here, because first() on an empty list would be invalid.
        if (!posted) {
            QVERIFY(m_seen.isEmpty());
            return;
        }
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(m_seen.first().id, id);
        // Separates a record with empty ids from no record, which the two id checks below could
        // not tell apart.
        QVERIFY(m_seen.first().record);
        QCOMPARE(QString::fromStdString(m_seen.first().first), acting);
        QCOMPARE(QString::fromStdString(m_seen.first().second), target);
        // The l value has to pass through unchanged, for example 5 in the row with the stranger.
        QCOMPARE(m_seen.first().l, uintptr_t(lParam));
    }
};

ZEL_TEST_MAIN(TstZelSimSharePicker)
#include "tst_zelsim_sharepicker.moc"
