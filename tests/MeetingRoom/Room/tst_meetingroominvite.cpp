// The invitation link the room builds (never logging the password), the
// placeholder tiles of invited chat contacts, and the room's look for the
// local user's own share.
#include "LanAddress.h"
#include "RoomFixture.h"
#include "SharePickerDriver.h"

#include "MainUI/MainUIMeetingShareDlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Share/DlgSelectShareSource.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Share/ShareDesktopScreenFrame.h"
#include "MeetingRoom/Toolbar/ToolBarWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "MeetingRoom/Shell/WindowTitleWidget.h"
#include "ZelChatUnJoinPerson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QNetworkAccessManager>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

using namespace ControllerTest;

// Drives a joined meeting room with simulated service events and checks what it makes of them: the
// long invitation address and its short link, the placeholder tiles of invited contacts, and the
// frame around the local user's share. Events go in through ZelSim as records, broadcasts or SDK
// signals; ZelSim::settle() has them handled before the checks, and the QTRY_ macros wait for what
// comes later. The room, the tile hub and the share state are reached through process-wide
// singletons, so cleanup() puts the flags back and closes the room after every test function and
// data row.
class TstMeetingRoomInvite : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // One fixture serves all test functions, so the room of one test has to be closed in cleanup()
    // before the next one joins.
    RoomTest::RoomFixture m_room;

    // Reports a failed join as false and is marked nodiscard, so that the caller checks it with
    // QVERIFY in the test function itself: QVERIFY returns without a value and cannot be used in a
    // function returning bool.
    [[nodiscard]] bool joinRoom(const char* number = "100000001", bool chat = false)
    {
        RoomTest::Join how;
        how.number = number;
        if (!m_room.join(how.settledOnly()))
            return false;
        // The chat flags are set once the join has succeeded. Both are global and outlive the
        // room; cleanup() sets them back.
        if (chat) {
            CGlobal::m_startType = 1;
            CGlobal::Instance().m_bIsZelChatMeeting = true;
        }
        return true;
    }
    // Takes the signal as a member pointer, so one helper serves each chat signal that carries a
    // JSON text. A failing QVERIFY here marks the test as failed but returns from this helper
    // only.
    static void emitChat(void (SDKSignal::*signal)(QString), const QString& json)
    {
        // The signal and the text are captured by value, so the lambda holds its own copies
        // whenever and wherever it is run.
        ZelSim::emitSignal([signal, json](SDKSignal* sdk) { emit(sdk->*signal)(json); });
        QVERIFY(ZelSim::settle());
    }
    // Wraps a single contact in an array, the shape the invitation signal is given in these tests.
    // The name goes in as it is; QJsonDocument does the JSON escaping, so markup or quotes cannot
    // break the text.
    static QString invite(const QString& name, const QString& openId)
    {
        QJsonObject o{{"name", name}, {"openId", openId}, {"avatarUrl", ""}};
        return QString::fromUtf8(QJsonDocument(QJsonArray{o}).toJson(QJsonDocument::Compact));
    }
    // Tiles of invited contacts handed to the screen module (attendees' tiles
    // may still be added by the join's tile thread).
    static int placeholderAdds()
    {
        int n = 0;
        // Argument 1 is the tile's id. value() gives an invalid variant for a call with fewer
        // arguments; that reads as an empty text and is not counted.
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("ZELScreen_AddPerson")))
            n += c.args.value(1).toString().startsWith(QStringLiteral("unjoined_")) ? 1 : 0;
        return n;
    }
    // Gives null when the hub has no tile of that id, which the tests use as the sign that a
    // placeholder is absent. A contact's id is "unjoined_" followed by the open id: "o-1" is found
    // as "unjoined_o-1".
    static CVideoCtrl* tileOf(const std::string& id)
    {
        return QGlobalData::Instance().GetVideoCtrPtrByUserID(id);
    }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    // Qt Test runs this after each data row too, and also when the test failed half-way, so state
    // set in a test is put back here and not at the test's end.
    void cleanup()
    {
        CGlobal::m_startType = 0;
        CGlobal::Instance().m_bIsZelChatMeeting = false;
        ShareManager::GetInstance()->SetShareStatus(0);
        QGlobalData::Instance().SetMySelfShare(false);
        ExtendScreenManager::GetInstance()->SetUserDualMode(false);
        QVERIFY(m_room.close());
        // Cleared after the room is closed, so that a toast raised by the closing is not found by
        // the next test's toast checks.
        clearToasts();
    }

    // ---- invitation link ----

    void urlEncoding_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("unreserved") << QByteArray("Az09-._~") << "Az09-._~";
        // The encoding works on UTF-8 bytes: each of the two characters is three bytes and so
        // three escapes. The space becomes %20, not a plus sign.
        QTest::newRow("space and chinese") << QByteArray("周 会") << "%E5%91%A8%20%E4%BC%9A";
        QTest::newRow("syntax") << QByteArray("a&b=c?#+/") << "a%26b%3Dc%3F%23%2B%2F";
        // The byte FF cannot occur in UTF-8. It is replaced by U+FFFD, whose bytes are EF BF BD,
        // so the result is not %FF.
        QTest::newRow("invalid utf-8") << QByteArray("\xff") << "%EF%BF%BD";
        QTest::newRow("markup") << QByteArray("<b>x</b>") << "%3Cb%3Ex%3C%2Fb%3E";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void urlEncoding()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, encoded);
        QCOMPARE(MeetingRoomDialog::UrlEncode(text.toStdString()), encoded);
        // ToHexMy() turns the value of one hex digit into its character. 9 and 10 are the two
        // sides of the step from digits to letters, and the letters are upper case.
        QCOMPARE(MeetingRoomDialog::ToHexMy(9), static_cast<unsigned char>('9'));
        QCOMPARE(MeetingRoomDialog::ToHexMy(10), static_cast<unsigned char>('A'));
    }

    void longAddressAfterTheJoin()
    {
        // Joins through the controller and not through joinRoom(), so that the address is looked
        // at as the ordinary join leaves it.
        freshState("demo", true);
        QCOMPARE(controller()->JoinMeeting(QStringLiteral("小明"), QStringLiteral("100000001"), true, true, nullptr), 0);
        QVERIFY(ZelSim::settle());
        QTRY_VERIFY(room());
        QVERIFY(ZelSim::settle());
        // Checked before GetShortInviteUrl() is called by hand below: an address that is filled
        // here was built by the join.
        QVERIFY(!room()->m_qstrLongInviteUrl.isEmpty());
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetShortURL")) >= 1);
        // Builds the address once more, so that it and the expected nickname below are taken from
        // the same state of the local tile.
        room()->GetShortInviteUrl();
        const QString url = room()->m_qstrLongInviteUrl;
        // The same order the room uses for the nickname: the local tile's name, and the account's
        // when that is empty.
        QString name = QGlobalData::Instance().GetLocalVideoCtrlPtr()->GetNickName();
        if (name.isEmpty())
            name = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
        const QString nick = MeetingRoomDialog::UrlEncode(name.toStdString());
        // The order of the parameters matters to other tests here: the title comes last, so they
        // can check it with endsWith(). Without a password the pwd parameter stays in the address
        // with nothing behind it.
        QCOMPARE(url, QStringLiteral("https://meeting.example.com/invite?meetingId=100000001&nickname=") + nick
                          + QStringLiteral("&pwd=&title=%E4%BA%A7%E5%93%81%E5%91%A8%E4%BC%9A"));
        QVERIFY(!url.contains(QStringLiteral("appointmentId")));
        QVERIFY(ZelSim::callCount(QStringLiteral("CZelSignalHelper::GetShortURL")) >= 1);
        // The short link is asked for with exactly the long address the room keeps; a difference
        // would make the two lead to different invitations.
        QCOMPARE(lastArgs(QStringLiteral("CZelSignalHelper::GetShortURL")).value(0).toString(), url);
    }

    void passwordIsNeverLogged()
    {
        QVERIFY(joinRoom());
        // Started after the join, so the lines checked below are those written from the password
        // change on.
        LogCapture log;
        QVERIFY(ZelSim::changeMeetingPassword("73 8&291"));
        QVERIFY(ZelSim::settle());
        // The space becomes %20 and the ampersand %26. Left as it is, the ampersand would end the
        // pwd parameter after "73 8".
        QTRY_VERIFY(room()->m_qstrLongInviteUrl.contains(QStringLiteral("&pwd=73%208%26291&")));
        // The address must have been logged at all; otherwise the loop below would pass just
        // because there was no such line.
        QVERIFY(log.contains(QStringLiteral("[APP]longUrl:")));
        for (const QString& line : log.lines()) {
            // Looks for the password in two forms: encoded, as it stands in the address, and below
            // as a piece of the plain text.
            QVERIFY2(!line.contains(QStringLiteral("73%208%26291")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("8&291")), qPrintable(line));
        }
    }

    // A new password gives a new short link: the room keeps it, and the
    // invitation window shows it when it is open (else at its next opening).
    void newShortLinkReachesTheOpenInvitation_data()
    {
        QTest::addColumn<bool>("open");
        QTest::newRow("invitation open") << true;
        QTest::newRow("invitation closed") << false;
    }
    void newShortLinkReachesTheOpenInvitation()
    {
        QFETCH(bool, open);
        QVERIFY(joinRoom());
        const QString before = room()->meetingLink();
        MainUIMeetingShareDlg* invitation = room()->GetMeetingShareDlgPtr();
        QVERIFY(invitation);
        if (open) {
            room()->form()->toolbarWidget->button(QStringLiteral("toolButtonInvite"))->click();
            QTRY_VERIFY(invitation->isVisible());
        }
        // Read after the window has opened, if it does, but before the password changes, so it
        // cannot hold the new link yet.
        const QString shownBefore = invitation->invitationText();
        QVERIFY(ZelSim::changeMeetingPassword("5566"));
        QVERIFY(ZelSim::settle());
        // The expected link is taken from the library after the change and is not a fixed text.
        const QString link = QString::fromStdString(CZelSignalHelper::GetInstance()->GetShortURLText());
        QVERIFY(!link.isEmpty());
        // Shows that the link really changed. With an equal one the comparison below would be met
        // by the old value.
        QVERIFY(link != before);
        QTRY_COMPARE(room()->meetingLink(), link);
        if (open) {
            QTRY_VERIFY(invitation->invitationText().contains(link));
        } else {
            // The room holds the new link by now, but the text of the closed window has not been
            // refilled with it.
            QVERIFY(!invitation->invitationText().contains(link));
            QVERIFY(shownBefore.isEmpty() || !shownBefore.contains(link));
        }
        invitation->hide();
    }

    void emptyNicknameUsesTheAccountName()
    {
        QVERIFY(joinRoom());
        // The name is emptied after the join, so the address has to be built again by hand for the
        // account's name to be used.
        QGlobalData::Instance().GetLocalVideoCtrlPtr()->SetNickName(QString());
        room()->GetShortInviteUrl();
        const QString account = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
        // With an empty account name the search below would look for "&nickname=&" and would not
        // show which name was taken.
        QVERIFY(!account.isEmpty());
        // The closing ampersand marks the end of the value, so a longer name with the same start
        // does not match.
        QVERIFY(room()->m_qstrLongInviteUrl.contains(QStringLiteral("&nickname=")
                                                     + MeetingRoomDialog::UrlEncode(account.toStdString()) + "&"));
    }

    void longThemeWithMarkupStaysOneAddress()
    {
        QVERIFY(joinRoom());
        // The topic is 32 characters of markup, ampersand and space plus 200 times "a": 232 bytes,
        // below the 255 at which tooLongThemeIsCut() expects a cut, so it must arrive whole.
        const std::string theme = "<script>alert(1)</script>&pwd=x " + std::string(200, 'a');
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->meeting_topic = theme;
        ZelSim::postRecord(WM_MODIFY_MEETING_THEME, record, 1);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(room()->m_strMeetingTheme, theme);
        const QString url = room()->m_qstrLongInviteUrl;
        // Four parameters have three ampersands between them. The one inside the topic has to be
        // encoded, or it would add a second pwd parameter.
        QCOMPARE(url.count(QLatin1Char('&')), 3);
        QVERIFY(!url.contains(QLatin1Char('<')) && !url.contains(QLatin1Char(' ')));
        QVERIFY(url.endsWith(QString(200, QLatin1Char('a'))));
        // The record is handed over with the post, and its receiver has to release it. The count
        // going back to 0 shows that none is left over.
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    // A host's topic longer than the service gives one is cut where it comes
    // in, at a character's start: the title, the library and the
    // invitation's link all take the cut one.
    void tooLongThemeIsCut()
    {
        QVERIFY(joinRoom());
        std::string theme;
        // Makes 300000 bytes, far above the limit.
        for (int i = 0; i < 100000; ++i)
            theme += "题";   // 3 bytes
        stMsgContent* record = ZelSim::makeRecord("{}");
        record->meeting_topic = theme;
        ZelSim::postRecord(WM_MODIFY_MEETING_THEME, record, 1);
        QVERIFY(ZelSim::settle());
        // 255 bytes are 85 characters of 3 bytes each, so the cut falls between two characters and
        // the rest is still valid UTF-8.
        const std::string cut = theme.substr(0, 255);
        QTRY_COMPARE(room()->m_strMeetingTheme, cut);
        QCOMPARE(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme(), cut);
        QCOMPARE(room()->meetingTopic(), QString::fromStdString(cut));
        // The address is built from the cut topic, so it ends with the 85th character's escapes.
        QVERIFY(room()->m_qstrLongInviteUrl.endsWith(MeetingRoomDialog::UrlEncode(cut)));
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    // The host renames the meeting through the service: the room, the
    // library and the invitation all take the new topic.
    void topicChangeReachesTheInvitation()
    {
        QVERIFY(joinRoom());
        const QString topic = QStringLiteral("季度复盘会");
        // The room must start with another topic, or the checks below would pass without any
        // change.
        QVERIFY(room()->meetingTopic() != topic);
        // The change goes in as a service message with the topic as its text, not as a ready-made
        // record as in the two tests above.
        ZelSim::Message change;
        change.id = WM_MODIFY_MEETING_THEME;
        change.text = topic.toStdString();
        ZelSim::broadcast(change);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(room()->meetingTopic(), topic);
        QCOMPARE(QString::fromStdString(CZelSignalHelper::GetInstance()->GetCurrentMeetingTheme()), topic);
        QVERIFY(room()->m_qstrLongInviteUrl.endsWith(QStringLiteral("&title=")
                                                     + MeetingRoomDialog::UrlEncode(topic.toStdString())));
        MainUIMeetingShareDlg* invitation = room()->GetMeetingShareDlgPtr();
        QVERIFY(invitation);
        room()->form()->toolbarWidget->button(QStringLiteral("toolButtonInvite"))->click();
        QTRY_VERIFY(invitation->isVisible());
        // The window shows the topic as readable text, while the address has it percent-encoded.
        QVERIFY2(invitation->invitationText().contains(topic), qPrintable(invitation->invitationText()));
        invitation->hide();
        QTRY_COMPARE(ZelSim::liveRecords(), 0);
    }

    // ---- invited chat contacts ----

    void placeholderPerInvitedContact()
    {
        // The second argument makes it a chat meeting. In another meeting the same signal gives no
        // tile, as noPlaceholderOutsideChatMeetings() checks.
        QVERIFY(joinRoom("100000001", true));
        // Counted before the invitation, as the value that must still hold once the placeholder
        // exists.
        const int attendees = QGlobalData::Instance().GetAttendeeNum();
        emitChat(&SDKSignal::sigZelChatInViteJoinRep, invite(QStringLiteral("<b>王五</b>"), QStringLiteral("o-1")));
        CVideoCtrl* tile = tileOf("unjoined_o-1");
        QVERIFY(tile);
        // The markup has to come back unchanged: the name is kept as plain text, neither stripped
        // nor escaped.
        QCOMPARE(tile->GetNickName(), QStringLiteral("<b>王五</b>"));
        QCOMPARE(tile->GetRole(), 3);
        QCOMPARE(tile->GetIdentity(), 1);
        QCOMPARE(tile->m_iStatus, 10);
        QCOMPARE(tile->m_strOpenID, std::string("o-1"));
        QVERIFY(!tile->GetHeadImgBig().isNull());   // the hub's default head
        QCOMPARE(placeholderAdds(), 1);
        bool named = false;
        // Goes through all the calls because the tiles of attendees may stand in the same journal;
        // the id picks out the contact's own.
        for (const ZelSim::Call& c : ZelSim::calls(QStringLiteral("ZELScreen_AddPerson")))
            named = named || (c.args.value(1).toString() == QStringLiteral("unjoined_o-1")
                              && c.args.value(3).toString() == QStringLiteral("<b>王五</b>"));
        QVERIFY(named);
        // Placeholders are no attendees.
        QCOMPARE(QGlobalData::Instance().GetAttendeeNum(), attendees);
        QCOMPARE(room()->form()->pushButtonAllAttendee->text(), QStringLiteral("全部(%1人)").arg(attendees));

        // A second refresh only updates; a time-out keeps the placeholder.
        emitChat(&SDKSignal::sigZelChatCallTimeout, QStringLiteral("{\"zel_open_id\":\"o-1\"}"));
        QCOMPARE(placeholderAdds(), 1);
        QVERIFY(ZelSim::callCount(QStringLiteral("ZELScreen_SetUnjoinedPersonInfo")) >= 1);
        QCOMPARE(lastArgs(QStringLiteral("ZELScreen_SetUnjoinedPersonInfo")).value(3).toInt(), 11);
        // Comparing the pointers shows that the tile was kept and not replaced by a new one with
        // the same id.
        QCOMPARE(tileOf("unjoined_o-1"), tile);

        // Joined: the placeholder goes.
        emitChat(&SDKSignal::sigZelChatJoined, QStringLiteral("{\"zel_open_id\":\"o-1\"}"));
        QVERIFY(!tileOf("unjoined_o-1"));
        QCOMPARE(QGlobalData::Instance().GetZelChatUnjoinNum(), 0);
    }

    void badInvitationTextsChangeNothing_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("unknown contact joined") << "{\"zel_open_id\":\"nobody\"}";
        QTest::newRow("not json") << "<html><b>invite</b></html>";
        // Not valid JSON from its second character on, since an object's brace must be followed by
        // a key or the closing brace.
        QTest::newRow("10000 characters") << QString(10000, QLatin1Char('{'));
        // Valid JSON, but with an array where the contact's id should be a text.
        QTest::newRow("wrong shape") << "{\"zel_open_id\":[1,2]}";
    }
    void badInvitationTextsChangeNothing()
    {
        QFETCH(QString, json);
        QVERIFY(joinRoom("100000001", true));
        // A real contact is invited first, so that a bad text taken for a good one would have a
        // tile to remove or change.
        emitChat(&SDKSignal::sigZelChatInViteJoinRep, invite(QStringLiteral("赵六"), QStringLiteral("o-2")));
        QVERIFY(tileOf("unjoined_o-2"));
        // The same text goes through four different signals in one room, so the checks after the
        // loop cover the sum of their effects.
        for (auto signal : {&SDKSignal::sigZelChatJoined, &SDKSignal::sigZelChatDelUnjoin,
                            &SDKSignal::sigZelChatCallReject, &SDKSignal::sigZelChatInviteJoinBroadcast})
            emitChat(signal, json);
        QVERIFY(tileOf("unjoined_o-2"));
        QCOMPARE(QGlobalData::Instance().GetZelChatUnjoinNum(), 1);
    }

    void longNameOfAContact()
    {
        QVERIFY(joinRoom("100000001", true));
        // The character U+738B takes 3 bytes in UTF-8, so this name has 30000 bytes.
        const QString name(10000, QChar(0x738B));
        emitChat(&SDKSignal::sigZelChatInViteJoinRep, invite(name, QStringLiteral("o-3")));
        QVERIFY(tileOf("unjoined_o-3"));
        // Cut to the longest name the service allows: 255 bytes, 85 of these characters.
        QCOMPARE(tileOf("unjoined_o-3")->GetNickName(), name.left(85));
    }

    // An invited contact's avatar is fetched from the web only, and not
    // from this computer: an address of another kind (a file of this
    // computer, say) is not read, a listener of this computer is never
    // asked, also at its network address (the refusal is logged without the
    // query), a server on this network is (this computer's network address
    // taken for another machine's).
    void contactAvatarComesFromTheWebOnly_data()
    {
        // The rows are patterns: the test replaces LAN by this computer's network address and %1
        // by the port, which is known only once the listener runs.
        QTest::addColumn<QString>("address");   // %1: the listener's port
        QTest::addColumn<bool>("onThisNetwork");   // the listener: at the network address (LAN), or at loopback
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<QString>("refusal");   // the log line's start, then what it shows of the address
        QTest::newRow("https on this network") << "https://LAN:%1/a.png" << true << true << QString();
        QTest::newRow("http on this computer")
            << "http://127.0.0.1:%1/internal/admin?action=delete&who=victim" << false << false
            << "head image address refused, it is on this computer or its link: http://127.0.0.1:%1/internal/admin";
        QTest::newRow("this computer at its network address")
            << "http://LAN:%1/internal/admin?action=delete&who=victim" << true << false
            << "head image address refused, it is on this computer or its link: http://LAN:%1/internal/admin";
        QTest::newRow("this computer by name") << "https://localhost:%1/a.png?k=v" << false << false
                                               << "head image address refused, it is on this computer or its link: "
                                                  "https://localhost:%1/a.png";
        QTest::newRow("local file") << "file:///etc/hostname" << false << false << "head image address refused, scheme";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=" << false << false
                              << "head image address refused, scheme";
        QTest::newRow("path alone") << "/etc/hostname" << false << false << "head image address refused, scheme";
    }
    void contactAvatarComesFromTheWebOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, onThisNetwork);
        QFETCH(bool, fetched);
        QFETCH(QString, refusal);
        QTcpServer listener;
        // Held by a pointer because only the fetched row needs it. It lives to the end of the
        // test; without it the same network address counts as this computer and is refused, as
        // another row shows.
        std::unique_ptr<TestSupport::LanAsElsewhere> elsewhere;
        if (onThisNetwork) {
            const QHostAddress lan = TestSupport::lanAddress();
            if (lan.isNull())
                QSKIP("this machine has no address on a network");
            // No port is given, so the system picks a free one. That is why the addresses are
            // completed after this.
            QVERIFY(listener.listen(lan));
            address.replace(QStringLiteral("LAN"), lan.toString());
            refusal.replace(QStringLiteral("LAN"), lan.toString());
            if (fetched)
                elsewhere = std::make_unique<TestSupport::LanAsElsewhere>();
        } else {
            QVERIFY(listener.listen(QHostAddress::LocalHost));
        }
        // Rows without %1, such as the local file, come out of arg() unchanged.
        address = address.arg(listener.serverPort());
        refusal = refusal.arg(listener.serverPort());
        QVERIFY(joinRoom("100000001", true));
        QGlobalData& hub = QGlobalData::Instance();
        // Set up before the invitation is sent, so that a request answered at once is not missed.
        QSignalSpy done(&hub.m_netAccessUnJoin.manager(), &QNetworkAccessManager::finished);
        ControllerTest::LogCapture log;
        // Written out here because invite() has no parameter for the avatar's address.
        const QJsonObject o{{"name", QStringLiteral("周八")}, {"openId", QStringLiteral("o-5")}, {"avatarUrl", address}};
        emitChat(&SDKSignal::sigZelChatInViteJoinRep,
                 QString::fromUtf8(QJsonDocument(QJsonArray{o}).toJson(QJsonDocument::Compact)));
        // The tile is there in every row: a refused avatar does not cost the contact the
        // placeholder.
        QVERIFY(tileOf("unjoined_o-5"));
        // Asked for: still on its way, or answered already.
        const auto asked = [&] { return hub.m_mapZelChatNetReply.values().contains(QStringLiteral("o-5")) || !done.isEmpty(); };
        if (fetched) {
            // A connection that has arrived is proof enough. The listener never answers, so the
            // https row needs no certificate.
            QTRY_VERIFY_WITH_TIMEOUT(listener.hasPendingConnections(), TestWaits::kHangMs);
            QTRY_VERIFY(asked());
            return;
        }
        // Waits for either outcome, so that a wrongly sent request ends the wait early; the next
        // line then tells which one it was.
        QTRY_VERIFY_WITH_TIMEOUT(log.contains(refusal) || asked(), TestWaits::kHangMs);
        QVERIFY(log.contains(refusal));
        for (const QString& line : log.lines()) {
            // These are pieces of the query parts in the rows above. The refusal may show the
            // address up to its path, but nothing behind the question mark.
            if (line.contains(QStringLiteral("head image")))
                QVERIFY2(!line.contains(QStringLiteral("victim")) && !line.contains(QStringLiteral("k=v")), qPrintable(line));
        }
        QVERIFY(!asked());
        QVERIFY(!listener.hasPendingConnections());
    }

    void noPlaceholderOutsideChatMeetings()
    {
        QVERIFY(joinRoom());
        emitChat(&SDKSignal::sigZelChatInViteJoinRep, invite(QStringLiteral("孙七"), QStringLiteral("o-4")));
        QVERIFY(!tileOf("unjoined_o-4"));
        // emitChat() has already had the signal handled, so finding no call here is not just a
        // matter of looking too early.
        QCOMPARE(placeholderAdds(), 0);
    }

    // ---- the local user's share ----

    void shareFrame_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("toast");
        QTest::newRow("screen") << 1 << "正在共享屏幕给全部参会者，您可以通过菜单栏取消共享";
        QTest::newRow("window") << 2 << "正在共享窗口给全部参会者，您可以通过菜单栏取消共享";
        QTest::newRow("whiteboard") << 3 << "正在共享白板，如需取消请退出白板并点击关闭共享按钮";
        // The share itself is still started and reported with type 7; only the toast is missing.
        QTest::newRow("outside the range") << 7 << "";
    }
    void shareFrame()
    {
        QFETCH(int, type);
        QFETCH(QString, toast);
        QVERIFY(joinRoom());
        // For the other types the status starts at 0, so the comparison with the type below shows
        // that the room set it.
        ShareManager::GetInstance()->SetShareStatus(type == 3 ? 3 : 0);
        // A whiteboard is known as the local share once the picker confirmed it.
        if (type == 3)
            emit QGlobalDataSignals::Instance().sigShareSelectConfirm(type, 0);
        else
            room()->share_showShareFrame(type, false);
        ShareDesktopScreenFrame* frame = room()->GetShareDesktopFramePtr();
        QVERIFY(frame);
        const QRect rc = ExtendScreenManager::GetInstance()->GetInShareScreenRectForAnnonate();
        // The frame lies one pixel outside the shared area on every side: an area of 800x600 at
        // 0,0 gives a frame of 802x602 at -1,-1.
        QCOMPARE(frame->pos(), rc.topLeft() - QPoint(1, 1));
        QCOMPARE(frame->size(), rc.size() + QSize(2, 2));
        // For a whiteboard the frame exists and has its place, but is not shown.
        QCOMPARE(frame->isVisible(), type != 3);
        QCOMPARE(frame->shareWindow(), 0ull);   // no window chosen
        QCOMPARE(ShareManager::GetInstance()->GetShareStatus(), type);
        QVERIFY(room()->form()->toolbarWidget->isShareOn());
        QVERIFY(room()->form()->toolbarWidget->isHidden());
        QCOMPARE(lastArgs(QStringLiteral("ZELScreen_StartLocalShare")).value(1).toInt(), type);
        // Searches for the words the three share toasts begin with, so any of them would be found.
        if (toast.isEmpty())
            QVERIFY(toastTexts().filter(QStringLiteral("正在共享")).isEmpty());
        else
            QTRY_VERIFY(toastTexts().contains(toast));
    }

    // The user picks a window in the share picker and presses "share": the
    // share frame follows that window.
    void windowShareFollowsTheChosenWindow()
    {
        QVERIFY(joinRoom());
        // Set before the picker opens, so that it has a window to offer. 0x4711 is the value the
        // frame must end up with.
        ZelSim::setShareWindows({ZelSim::ShareSource{7, 0x4711, "文档"}});
        room()->form()->toolbarWidget->button(QStringLiteral("toolButtonShareScreen"))->click();
        DlgSelectShareSource* picker = room()->GetSelectShareSourcePtr();
        QVERIFY(picker);
        QTRY_VERIFY(picker->isVisible());
        QVERIFY(SharePickerDriver::choose(picker, SharePickerDriver::Kind::Window));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelRTCHelper::StartWindowShare")), 1);
        QVERIFY(room()->GetShareDesktopFramePtr());
        // The shareFrame test expects 0 here because no window was chosen; after the picker it has
        // to be the chosen one.
        QCOMPARE(room()->GetShareDesktopFramePtr()->shareWindow(), 0x4711ull);
    }
};

ZEL_TEST_MAIN(TstMeetingRoomInvite)
#include "tst_meetingroominvite.moc"
