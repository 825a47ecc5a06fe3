// Who shares what as the room decides it: the kind of a share stream, what a
// resynchronisation does against signalling's share holders, and the one
// share a share-code entry starts.
#include "TestSupport.h"

#include "MeetingRoom/Session/RoomShares.h"

namespace {

// Holders board, screen, window; "me" is the local user, "" nobody.
std::vector<RoomShares::Holder> holders(const QString& board, const QString& screen, const QString& window)
{
    std::vector<RoomShares::Holder> result;
    const std::pair<RoomShares::Kind, QString> all[] = {
        {RoomShares::KindBoard, board}, {RoomShares::KindScreen, screen}, {RoomShares::KindWindow, window}};
    for (const auto& entry : all) {
        RoomShares::Holder holder;
        holder.kind = entry.first;
        holder.bHeld = !entry.second.isEmpty();
        holder.bLocal = entry.second == QLatin1String("me");
        holder.strUserID = entry.second.toStdString();
        result.push_back(holder);
    }
    return result;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<RoomShares::Holder>)

class TstRoomShares : public QObject {
    Q_OBJECT

private slots:
    // The first held share (board, screen, window) wins: a local one the
    // room no longer shares is ended in signalling; another's share is shown
    // unless it already is; nothing held drops what is shown.
    void resync_data()
    {
        QTest::addColumn<std::vector<RoomShares::Holder>>("held");
        QTest::addColumn<int>("shownKind");
        QTest::addColumn<QString>("shownUser");
        QTest::addColumn<bool>("selfSharing");
        QTest::addColumn<int>("holder");
        QTest::addColumn<bool>("closeSignalling");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<bool>("show");
        const int screen = RoomShares::KindScreen;
        const int board = RoomShares::KindBoard;
        QTest::newRow("nobody shares") << holders("", "", "") << screen << "u1" << false << -1 << false << true
                                       << false;
        QTest::newRow("shown already") << holders("", "u1", "") << screen << "u1" << false << 1 << false << false
                                       << false;
        QTest::newRow("shown already, local share running")
            << holders("", "u1", "") << screen << "u1" << true << 1 << false << true << false;
        QTest::newRow("another sharer") << holders("", "u2", "") << screen << "u1" << false << 1 << false << true
                                        << true;
        QTest::newRow("same sharer, other kind") << holders("", "", "u1") << screen << "u1" << false << 2 << false
                                                 << true << true;
        QTest::newRow("nothing shown yet") << holders("u3", "", "") << 0 << "" << false << 0 << false << true << true;
        QTest::newRow("board before screen") << holders("u3", "u1", "") << board << "u3" << false << 0 << false
                                             << false << false;
        QTest::newRow("local holder, no longer sharing")
            << holders("", "me", "") << screen << "u1" << false << 1 << true << false << false;
        QTest::newRow("local holder, sharing") << holders("", "me", "") << 0 << "" << true << 1 << false << false
                                               << false;
    }
    void resync()
    {
        QFETCH(std::vector<RoomShares::Holder>, held);
        QFETCH(int, shownKind);
        QFETCH(QString, shownUser);
        QFETCH(bool, selfSharing);
        QFETCH(int, holder);
        QFETCH(bool, closeSignalling);
        QFETCH(bool, drop);
        QFETCH(bool, show);
        const RoomShares::Resync step = RoomShares::resync(held, shownKind, shownUser.toStdString(), selfSharing);
        QCOMPARE(step.iHolder, holder);
        QCOMPARE(step.bCloseSignalling, closeSignalling);
        QCOMPARE(step.bDropShown, drop);
        QCOMPARE(step.bShowHolder, show);
    }

    // Once per room, and not while leaving or for an ordinary entry.
    void shareCodeShareStartsOnce_data()
    {
        QTest::addColumn<bool>("byShareCode");
        QTest::addColumn<bool>("leaving");
        QTest::addColumn<bool>("starts");
        QTest::newRow("share-code entry") << true << false << true;
        QTest::newRow("while leaving") << true << true << false;
        QTest::newRow("ordinary entry") << false << false << false;
    }
    void shareCodeShareStartsOnce()
    {
        QFETCH(bool, byShareCode);
        QFETCH(bool, leaving);
        QFETCH(bool, starts);
        RoomShares shares;
        QCOMPARE(shares.startsShareCodeShare(byShareCode, leaving), starts);
        // The media room entered again: a share that started never starts twice.
        QCOMPARE(shares.startsShareCodeShare(true, false), !starts);
    }
};

ZEL_TEST_MAIN(TstRoomShares)
#include "tst_roomshares.moc"
