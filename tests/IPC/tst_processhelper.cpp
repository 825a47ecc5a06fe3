// The shared-memory channel with the chat application, on the test's private
// segment names and semaphore keys. The test plays the chat application: it
// reads what the client sends and writes what the client receives. At the end
// every System V object of the channel is gone.

#include "TestSupport.h"

#include "../App/MessageCapture.h"
#include "../App/StderrCapture.h"
#include "Common/IpcEndpoints.h"
#include "Common/ProcessExit.h"
#include "QGlobalData.h"
#include "ZelChatComm/MySem.h"
#include "ZelChatComm/ProcessHelper.h"
#include "ZelChatComm/SysvOwner.h"
#include "ZelMeetingDLL.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>
#include <QSharedMemory>
#include <QSignalSpy>

#include <atomic>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The file Qt derives a System V key from, for a shared-memory text key.
QString qtKeyFile(const QString& key, const QString& prefix)
{
    // Qt's file name is the prefix, the key's ASCII letters and the SHA-1 of the whole key in hex.
    // For the key "a_1" that is the prefix, "a" and 40 hex digits.
    QString name = prefix;
    for (const QChar ch : key) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            name += ch;
    }
    // Hashing the unfiltered key keeps apart keys that differ only in characters the loop drops,
    // such as digits and underscores.
    name += QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir::tempPath() + QLatin1Char('/') + name;
}

// ftok reads the file's inode, so the file must exist at the time of the call; otherwise the key
// is -1.
key_t qtKey(const QString& file) { return ::ftok(QFile::encodeName(file).constData(), 'Q'); }

// Objects listed in /proc/sysvipc/shm or /proc/sysvipc/sem as (key, id),
// the first two columns. The id tells one object from a later one that
// another test process made under the same key: Qt derives keys from the
// inodes of files in the temporary folder, which are reused.
using SysvObject = QPair<qint64, qint64>;
QSet<SysvObject> sysvObjects(const char* table)
{
    QFile f(QString::fromLatin1(table));
    QSet<SysvObject> objects;
    if (!f.open(QIODevice::ReadOnly))
        return objects;
    // The whole table is read at once, since files in /proc report a size of 0 and reading goes on
    // until no more bytes come.
    for (const QByteArray& line : f.readAll().split('\n')) {
        // The columns are padded with blanks; simplified() reduces each run to one, so that
        // split() gives the key at 0 and the id at 1.
        const QList<QByteArray> columns = line.simplified().split(' ');
        bool keyOk = false;
        bool idOk = false;
        const qint64 key = columns.value(0).toLongLong(&keyOk);
        const qint64 id = columns.value(1).toLongLong(&idOk);
        // This drops the heading line, whose columns are words, and the empty piece after the last
        // newline, for which value() returns empty arrays.
        if (keyOk && idOk)
            objects << SysvObject(key, id);
    }
    return objects;
}

// The objects of the table made under the key.
QSet<SysvObject> sysvObjectsWithKey(const char* table, qint64 key)
{
    QSet<SysvObject> found;
    for (const SysvObject& object : sysvObjects(table)) {
        // The table prints keys as signed decimals and key_t is signed too, so a key with its top
        // bit set compares equal after widening to 64 bits.
        if (object.first == key)
            found << object;
    }
    return found;
}

// The size is passed because the contents hold zero bytes: built from the pointer alone,
// "\0\0\0\x04..." would end at its first byte and be empty.
QByteArray raw(const char* bytes, int size) { return QByteArray(bytes, size); }

// Another local user: job runs in a child process switched to the user
// "nobody" and its result is the child's exit code; -1 when this process
// cannot switch users (it is not root). The child of a threaded process may
// only make system calls, so the job gets everything ready-made.
constexpr int kCannotSwitch = -1;
template <typename Job> int asNobody(Job job)
{
    // The user is looked up before the fork, since getpwnam may take locks or allocate, which the
    // child of a threaded process must not do.
    const passwd* pw = ::getpwnam("nobody");
    if (::getuid() != 0 || !pw)
        return kCannotSwitch;
    const uid_t uid = pw->pw_uid;
    const gid_t gid = pw->pw_gid;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The order matters: once setuid has given up root, the process may no longer change its
        // groups. Exit code 100 is kept for a failed switch, so a job must not return it; the jobs
        // here return 0, 1 or 2. _exit also skips the exit handlers and buffers copied from the
        // parent.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(100);
        ::_exit(job());
    }
    int status = 0;
    // A failed fork, a child ended by a signal and the reserved code 100 all count as "cannot
    // switch", which makes the calling test skip rather than fail.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 100)
        return kCannotSwitch;
    return WEXITSTATUS(status);
}

// The System V key of a key file, made by whoever calls first (as Qt does).
key_t keyFromFile(const char* file)
{
    // O_EXCL makes open fail when the file is already there; that is no error here, because ftok
    // below only needs the file to exist, whoever made it.
    const int fd = ::open(file, O_CREAT | O_EXCL | O_WRONLY, 0644);
    if (fd >= 0)
        ::close(fd);
    return ::ftok(file, 'Q');
}

// What another user can do before the client: a semaphore set, open to everybody.
int foreignSemaphoreSet(key_t key, int value)
{
    // IPC_EXCL refuses a set that already exists, so result 0 proves that the calling user made
    // this one. The umask does not apply to System V objects, so mode 0666 takes effect as
    // written.
    const int id = ::semget(key, 1, IPC_CREAT | IPC_EXCL | 0666);
    if (id < 0)
        return 1;
    // On Linux the caller has to define the union for semctl's fourth argument itself.
    union {
        int val;
        semid_ds* buf;
    } arg;
    // For a lock semaphore, 0 means taken and 1 means free: with 0, anyone who waits for the lock
    // blocks.
    arg.val = value;
    return ::semctl(id, 0, SETVAL, arg) == 0 ? 0 : 2;
}

// A segment under a key file, open to everybody, holding bytes.
int foreignSegment(const char* file, const QByteArray& bytes)
{
    // The result tells the failed step when it comes back as an exit code: 1 for making the
    // segment, 2 for attaching it.
    const int id = ::shmget(keyFromFile(file), size_t(bytes.size()), IPC_CREAT | IPC_EXCL | 0666);
    if (id < 0)
        return 1;
    // shmat reports failure as the address -1, not as a null pointer.
    void* at = ::shmat(id, nullptr, 0);
    if (at == reinterpret_cast<void*>(-1))
        return 2;
    std::memcpy(at, bytes.constData(), size_t(bytes.size()));
    ::shmdt(at);
    // The segment and its bytes outlive the child that made them: detaching does not remove a
    // System V segment, only IPC_RMID does.
    return 0;
}

// Removes what foreignSemaphoreSet and foreignSegment made under the key file.
void removeForeign(const QString& file)
{
    // The key has to be taken before the file is removed below, as ftok fails without the file.
    // When the file was not made, the key is -1 and no object is touched.
    const key_t key = ::ftok(QFile::encodeName(file).constData(), 'Q');
    if (key != -1) {
        // Size 0 without IPC_CREAT only looks up what exists. Segments and semaphore sets have
        // separate key spaces, so one key file may stand for either kind and both are tried.
        // Removing the objects of "nobody" needs root, which the callers have once asNobody has
        // succeeded.
        const int shm = ::shmget(key, 0, 0);
        if (shm >= 0)
            ::shmctl(shm, IPC_RMID, nullptr);
        const int sem = ::semget(key, 0, 0);
        if (sem >= 0)
            ::semctl(sem, 0, IPC_RMID);
    }
    QFile::remove(file);
}

} // namespace

// The slots run in the order they are declared and share one CProcessHelper, so each leaves the
// channel ready for the next: the send semaphore back at 0, the chat segment released and the exit
// hook cleared. The refused lock must come before the first successful send, and the test that
// stops the listener after all tests that receive in this process.
class TstProcessHelper : public QObject {
    Q_OBJECT

    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The chat application's segment of the message being received.
    std::unique_ptr<QSharedMemory> m_chatSegment;
    QSet<SysvObject> m_shmKeys;   // System V objects Qt used for the two segments
    QSet<SysvObject> m_semKeys;   // and for their lock semaphores

    // Writes one message as the chat application does and posts it; the
    // segment stays until the next post or release().
    bool post(const QByteArray& content)
    {
        // The assignment destroys the previous QSharedMemory and so detaches it before create()
        // runs. Without that, the old segment would still exist under the same key and create()
        // would fail.
        m_chatSegment = std::make_unique<QSharedMemory>(IpcEndpoints::segmentMeetingToKestrove());
        if (!m_chatSegment->create(content.size()))
            return false;
        // The copy is made under the segment's lock, so a reader that takes the same lock sees the
        // whole message or nothing of it.
        m_chatSegment->lock();
        std::memcpy(m_chatSegment->data(), content.constData(), size_t(content.size()));
        m_chatSegment->unlock();
        // This has to happen while the segment exists, since its key files and table entries are
        // looked up. A failed check inside marks the test as failed but returns only from
        // rememberKeys, so the post still goes out.
        rememberKeys(IpcEndpoints::segmentMeetingToKestrove());
        // The semaphore is raised last: it wakes the listener, which must find a complete segment.
        return MySem_V(CProcessHelper::Instance()->ListenSemId()) == 0;
    }
    bool post(const QString& text) { return post(CProcessHelper::EncodeMessage(text)); }
    void release() { m_chatSegment.reset(); }

    // While a segment exists, its keys must be listed; at the end they must not.
    void rememberKeys(const QString& key)
    {
        // The key files exist as long as the segment does, so ftok can work out the same keys that
        // Qt used.
        const key_t shm = qtKey(qtKeyFile(key, QStringLiteral("qipc_sharedmemory_")));
        const key_t sem = qtKey(qtKeyFile(key, QStringLiteral("qipc_systemsem_")));
        const QSet<SysvObject> shmObjects = sysvObjectsWithKey("/proc/sysvipc/shm", shm);
        const QSet<SysvObject> semObjects = sysvObjectsWithKey("/proc/sysvipc/sem", sem);
        QVERIFY(!shmObjects.isEmpty());
        QVERIFY(!semObjects.isEmpty());
        // The sets grow over all tests and keep the ids of objects long removed, so that
        // cleanupTestCase can check the whole run.
        m_shmKeys += shmObjects;
        m_semKeys += semObjects;
    }

    // What the chat application reads from the client's segment.
    QString readSent()
    {
        // The attachment ends with this function. A reader that stayed attached would make the
        // client's next send fail, as sendWhileOldMessageIsHeldPostsNothing shows.
        QSharedMemory segment(IpcEndpoints::segmentKestroveToMeeting());
        if (!segment.attach(QSharedMemory::ReadOnly))
            return QStringLiteral("<no segment>");
        segment.lock();
        // The whole segment is copied, so the lock can be released before decoding. Bytes after
        // the announced length do no harm, because DecodeMessage ignores them.
        const QByteArray bytes(static_cast<const char*>(segment.constData()), segment.size());
        segment.unlock();
        // The two placeholder texts make a failed comparison show whether the segment was absent
        // or its contents could not be decoded.
        return CProcessHelper::DecodeMessage(bytes).value_or(QStringLiteral("<undecodable>"));
    }

private slots:
    void initTestCase()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        QGlobalData::Instance();
        CProcessHelper* helper = CProcessHelper::Instance();
        QVERIFY(helper->SendSemId() >= 0);
        QVERIFY(helper->ListenSemId() >= 0);
        QVERIFY(helper->IsListening());
        // Looking the sets up by key with size 0 and no flags creates nothing; equal ids prove
        // that the helper's sets are the ones under the configured keys.
        QCOMPARE(::semget(IpcEndpoints::semaphoreKeySend(), 0, 0), helper->SendSemId());
        QCOMPARE(::semget(IpcEndpoints::semaphoreKeyListen(), 0, 0), helper->ListenSemId());
    }

    void wireFormat()
    {
        // The format is a 32-bit big-endian count of bytes, not characters, then the text as
        // big-endian UTF-16. "AB" has 2 characters of 2 bytes, so the prefix is 4; U+4F60 below
        // gives prefix 2 and the bytes 4f 60.
        QCOMPARE(CProcessHelper::EncodeMessage(QStringLiteral("AB")), raw("\0\0\0\x04\0A\0B", 8));
        QCOMPARE(CProcessHelper::EncodeMessage(QStringLiteral("你")), raw("\0\0\0\x02\x4f\x60", 6));
    }

    void decode_data()
    {
        QTest::addColumn<QByteArray>("segment");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("text");
        const QString mixed = QStringLiteral("你好 hello");
        QTest::newRow("text") << CProcessHelper::EncodeMessage(mixed) << true << mixed;
        // The text has 8 characters, so its message takes 4 + 16 = 20 bytes. With the 16 zeros the
        // segment has 36, and decoding must stop at 20.
        QTest::newRow("segment larger than the text") << CProcessHelper::EncodeMessage(mixed) + QByteArray(16, '\0')
                                                      << true << mixed;
        // A null QString is not encoded as length zero: this row is refused, while the zero length
        // in the next one decodes to an empty text.
        QTest::newRow("empty text") << CProcessHelper::EncodeMessage(QString()) << false << "";
        QTest::newRow("zero length") << raw("\0\0\0\0", 4) << true << "";
        QTest::newRow("shorter than the prefix") << raw("\0\0\0", 3) << false << "";
        QTest::newRow("no bytes") << QByteArray() << false << "";
        // All three announced bytes are present, so only the odd count, half a UTF-16 unit, can
        // cause the refusal.
        QTest::newRow("odd byte count") << raw("\0\0\0\x03\0ab", 7) << false << "";
        QTest::newRow("length beyond the segment") << raw("\0\0\0\x08\0a", 6) << false << "";
        // 0x7ffffffe is 2147483646, an even number, so the check for odd counts does not catch it.
        // Adding the 4 bytes of the prefix would exceed a 32-bit int, so a bounds check done that
        // way would wrap round.
        QTest::newRow("huge length") << raw("\x7f\xff\xff\xfe\0a\0b", 8) << false << "";
    }
    void decode()
    {
        QFETCH(QByteArray, segment);
        QFETCH(bool, ok);
        QString why;
        const std::optional<QString> text = CProcessHelper::DecodeMessage(segment, &why);
        // The reason is checked only for refused contents; it must then be non-empty, as the
        // listener's log needs something to say.
        QCOMPARE(bool(text), ok);
        if (ok)
            QTEST(*text, "text");
        else
            QVERIFY(!why.isEmpty());
    }

    void renameInviteKeys_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");   // empty: refused
        QTest::newRow("the three keys") << R"({"name":"A","avatarUrl":"u","openId":"o"})"
                                        << R"({"zel_name":"A","zel_avatar_url":"u","zel_open_id":"o"})";
        // Only whole keys are matched: "nickname" and "username" contain "name" and stay, and so
        // do values that spell one of the keys.
        QTest::newRow("values and other keys untouched")
            << R"({"nickname":"name","title":"avatarUrl openId","username":"NAME"})"
            << R"({"nickname":"name","title":"avatarUrl openId","username":"NAME"})";
        // Keys match without regard to letter case, but the new names have one fixed spelling.
        QTest::newRow("letter case of keys") << R"({"Name":"x","OPENID":"y","AvatarURL":"z"})"
                                             << R"({"zel_name":"x","zel_open_id":"y","zel_avatar_url":"z"})";
        QTest::newRow("nested") << R"({"members":[{"name":"a","openId":"1"},{"name":"b"}],"room":{"name":"r"}})"
                                << R"({"members":[{"zel_name":"a","zel_open_id":"1"},{"zel_name":"b"}],"room":{"zel_name":"r"}})";
        QTest::newRow("not JSON") << "hello" << "";
        QTest::newRow("array") << "[1,2]" << "";
        QTest::newRow("trailing text") << R"({"name":"a"} x)" << "";
        QTest::newRow("empty") << "" << "";
    }
    void renameInviteKeys()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        const std::optional<std::string> out = CProcessHelper::RenameInviteKeys(json);
        // An empty expectation stands for a refusal, so a row that expects success needs a
        // non-empty text. Both sides are then compared as parsed JSON, so blanks and the order of
        // keys do not matter.
        QCOMPARE(bool(out), !expected.isEmpty());
        if (out)
            QCOMPARE(QJsonDocument::fromJson(QByteArray::fromStdString(*out)),
                     QJsonDocument::fromJson(expected.toUtf8()));
    }

    void renameKeepsLargeNumbersAndText()
    {
        // The number is above the largest signed 64-bit integer, 9223372036854775807, and has more
        // digits than a double can keep. The output is therefore searched as text: parsing it here
        // could round the number and hide a change.
        const std::optional<std::string> out =
            CProcessHelper::RenameInviteKeys(QStringLiteral(R"({"openId":12345678901234567890,"name":"张三"})"));
        QVERIFY(out);
        const QString text = QString::fromStdString(*out);
        QVERIFY(text.contains(QStringLiteral("12345678901234567890")));
        QVERIFY(text.contains(QStringLiteral("张三")));
    }

    // Sending waits for the segment's lock: one that another user made
    // before the first send, who could hold it for ever, is not taken.
    void sendRefusesLockOfAnotherUser()
    {
        // The path is built before the fork, because the child may not allocate. The job captures
        // it by reference, which holds because asNobody returns only after the child has ended.
        const QByteArray lockFile =
            QFile::encodeName(SysvOwner::segmentLockKeyFile(IpcEndpoints::segmentKestroveToMeeting()));
        CProcessHelper* helper = CProcessHelper::Instance();
        // Value 0 is a lock already taken, so a client that waited for it would hang here instead
        // of returning -1. If the client had already made its own lock semaphore, IPC_EXCL would
        // fail and the result would be 1.
        const int made = asNobody([&] { return foreignSemaphoreSet(keyFromFile(lockFile.constData()), 0); });
        if (made == kCannotSwitch)
            QSKIP("making IPC objects as another user needs root, to switch a child to the user nobody");
        QCOMPARE(made, 0);
        MessageCapture log;
        QCOMPARE(helper->SendShareData(QStringLiteral("ToastKvoMsg@x")), -1);
        // A refused send must not raise the semaphore, or the chat application would wake up with
        // nothing to read.
        QCOMPARE(MySem_GetVal(helper->SendSemId()), 0);
        QVERIFY(log.contains(QStringLiteral("another user")));
        // With the other user's set gone, the same helper sends again, so the refusal is not
        // remembered.
        removeForeign(QFile::decodeName(lockFile));
        QCOMPARE(helper->SendShareData(QStringLiteral("after")), 0);
        QCOMPARE(readSent(), QStringLiteral("after"));
        // Taking the post returns the semaphore to 0, which sendWritesSegmentAndPosts checks
        // before it sends.
        QCOMPARE(MySem_P(helper->SendSemId()), 0);
    }

    void sendWritesSegmentAndPosts_data()
    {
        QTest::addColumn<int>("sender");
        QTest::addColumn<QString>("expected");
        const QString t = QStringLiteral("会议已结束");
        QTest::newRow("plain") << 0 << QStringLiteral("kestrove_select_persons;[\"u1\",\"u2\"]");
        QTest::newRow("toast") << 1 << QStringLiteral("ToastKvoMsg@") + t;
        QTest::newRow("message box") << 2 << QStringLiteral("DisplayKvoMsg@") + t;
        QTest::newRow("modal message box") << 3 << QStringLiteral("DisplayKvoModelMsg@") + t;
    }
    void sendWritesSegmentAndPosts()
    {
        QFETCH(int, sender);
        QFETCH(QString, expected);
        CProcessHelper* helper = CProcessHelper::Instance();
        const int sem = helper->SendSemId();
        QCOMPARE(MySem_GetVal(sem), 0);
        const QString t = QStringLiteral("会议已结束");
        // The three helpers return nothing, so their success shows only in the semaphore and the
        // segment. Each puts its own command word and "@" before the text; the plain send passes
        // the text as it is.
        switch (sender) {
        case 0: QCOMPARE(helper->SendShareData(expected), 0); break;
        case 1: CProcessHelper::Toast2MeetingManager(t); break;
        case 2: CProcessHelper::MsgBox2MeetingManager(t); break;
        case 3: CProcessHelper::MsgBoxModel2MeetingManager(t); break;
        }
        // Exactly 1 means one post for one message; a second post would wake the reader for a
        // message that does not exist.
        QCOMPARE(MySem_GetVal(sem), 1);
        QCOMPARE(readSent(), expected);
        // The client's segment is still there at this point, which rememberKeys needs.
        rememberKeys(IpcEndpoints::segmentKestroveToMeeting());
        QCOMPARE(MySem_P(sem), 0);   // the chat application takes it
    }

    void sendWhileOldMessageIsHeldPostsNothing()
    {
        CProcessHelper* helper = CProcessHelper::Instance();
        const int sem = helper->SendSemId();
        QCOMPARE(helper->SendShareData(QStringLiteral("first")), 0);
        QCOMPARE(MySem_P(sem), 0);
        {
            // The chat application is still attached to the first message.
            QSharedMemory reader(IpcEndpoints::segmentKestroveToMeeting());
            // A segment lives as long as anyone is attached to it, so this reader keeps the first
            // message in place. The send must then report -1 and leave the semaphore at 0, or the
            // reader would take the old text for a new message.
            QVERIFY(reader.attach(QSharedMemory::ReadOnly));
            QCOMPARE(helper->SendShareData(QStringLiteral("second")), -1);
            QCOMPARE(MySem_GetVal(sem), 0);
        }
        // The reader was detached at the end of the block, so the same call now succeeds and its
        // post is the only one pending.
        QCOMPARE(helper->SendShareData(QStringLiteral("third")), 0);
        QCOMPARE(MySem_GetVal(sem), 1);
        QCOMPARE(readSent(), QStringLiteral("third"));
        QCOMPARE(MySem_P(sem), 0);
    }

    void raiseArrivesOnMainThread()
    {
        QGlobalData& hub = QGlobalData::Instance();
        QSignalSpy raise(&hub, &QGlobalData::sigRaiseMeetingRoom);
        QThread* emittedOn = nullptr;
        // A direct connection runs the lambda in the thread that emits, so it records the real
        // emitter. A queued one would run in this object's thread and show the main thread in any
        // case.
        const QMetaObject::Connection c = connect(
            &hub, &QGlobalData::sigRaiseMeetingRoom, this, [&emittedOn] { emittedOn = QThread::currentThread(); },
            Qt::DirectConnection);
        // The key is in capitals here and in small letters in later tests; both raise the window.
        QVERIFY(post(QStringLiteral(R"({"TYPE":"99999"})")));
        // wait() counts only signals that come after it starts. This works because the signal is
        // emitted on the main thread, whose event loop does not run between post() and wait().
        QVERIFY(raise.wait());
        // The lambda refers to a local variable, so the connection must not outlive this function.
        disconnect(c);
        release();
        QCOMPARE(emittedOn, qApp->thread());
    }

    void invitationIsRenamedByKeys()
    {
        // The journal of calls is shared by all tests; without clearing it, the count below would
        // include earlier ones.
        ZelSim::clearJournal();
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        QVERIFY(post(QStringLiteral("{\"name\":\"张三\",\"nickname\":\"name\",\"avatarUrl\":\"http:/"
                                    "/x/avatarUrl.png\",\"openId\":\"o1\",\"meetingNum\":\"123\"}")));
        QVERIFY(raise.wait());
        release();
        ZEL_COMPARE_CALLS("CZelSignalHelper::ZelchatInviteJoin", 1);
        const QString json = ZelSim::lastCall(QStringLiteral("CZelSignalHelper::ZelchatInviteJoin")).args.value(0).toString();
        const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
        QCOMPARE(o.value(QStringLiteral("zel_name")).toString(), QStringLiteral("张三"));
        QCOMPARE(o.value(QStringLiteral("nickname")).toString(), QStringLiteral("name"));
        QCOMPARE(o.value(QStringLiteral("zel_avatar_url")).toString(), QStringLiteral("http:/" "/x/avatarUrl.png"));
        QCOMPARE(o.value(QStringLiteral("zel_open_id")).toString(), QStringLiteral("o1"));
        QCOMPARE(o.value(QStringLiteral("meetingNum")).toString(), QStringLiteral("123"));
        // Five keys went in and five come out: the renamed keys replace the old ones instead of
        // being added beside them.
        QCOMPARE(o.size(), 5);
    }

    // Names and other texts of an invitation are data, never a command.
    void invitationNamingACommandIsAnInvitation_data()
    {
        QTest::addColumn<QString>("json");
        QTest::newRow("named like the exit") << QStringLiteral(R"({"name":"ExitKestrove","openId":"o1"})");
        QTest::newRow("token in a nickname") << QStringLiteral(R"({"name":"Li","note":"my freshToken pal"})");
        QTest::newRow("both") << QStringLiteral(R"({"persons":[{"name":"freshToken ExitKestrove"}]})");
    }
    void invitationNamingACommandIsAnInvitation()
    {
        QFETCH(QString, json);
        ZelSim::clearJournal();
        // The value is atomic because the hook may be called from a thread other than the one that
        // reads it.
        std::atomic<int> signal{0};
        ProcessExit::setHook([&signal](int s) { signal = s; });
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        QVERIFY(post(json));
        // An invitation raises the window too, so this wait shows that the message has been
        // handled. Without it, the zeros below could simply be early.
        QVERIFY(raise.wait());
        release();
        ProcessExit::setHook({});
        QCOMPARE(signal.load(), 0);
        ZEL_COMPARE_CALLS("CZelSignalHelper::ZelchatInviteJoin", 1);
        ZEL_COMPARE_CALLS("CZelAccountHelper::LoginWithDatas", 0);
    }

    void freshTokenLogsInAgainWithoutLeakingData()
    {
        ZelSim::clearJournal();
        MessageCapture log;
        // The login data carry a recognisable text that can be searched for in the log afterwards.
        CGlobal::Instance().saveLoginDatas("chat-login-secret-42");
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        QVERIFY(post(QStringLiteral("freshToken")));
        // The message is handled asynchronously, so the count is polled while the event loop runs.
        QTRY_COMPARE(ZelSim::callCount(QStringLiteral("CZelAccountHelper::LoginWithDatas")), 1);
        release();
        ZEL_COMPARE_CALLS("CGlobal::LoadInfo", 1);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelAccountHelper::LoginWithDatas")).args.value(0).toBool(), true);
        QCOMPARE(raise.count(), 0);
        // Only the first part of the text is searched for, so a shortened copy in the log would be
        // found as well.
        QVERIFY(!log.lines().join(QString()).contains(QStringLiteral("chat-login-secret")));
        ZelSim::settle();
    }

    void secretsOfReceivedJsonAreMasked()
    {
        MessageCapture log;
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        QVERIFY(post(QStringLiteral(R"({"name":"a","meetingPwd":"hidden-pw","token":"tok-secret"})")));
        QVERIFY(raise.wait());
        release();
        const QString all = log.lines().join(QLatin1Char('\n'));
        // This proves that the received message was logged at all; otherwise the two checks for
        // missing secrets would also pass on an empty log.
        QVERIFY(all.contains(QStringLiteral("string:")));
        QVERIFY(!all.contains(QStringLiteral("hidden-pw")));
        QVERIFY(!all.contains(QStringLiteral("tok-secret")));
    }

    // Each row gives the raw bytes and the reason expected in the log. In the row above the limit,
    // 524288 characters make 1048576 bytes of text, and the 4 bytes of the prefix push the segment
    // just over 1048576.
    void malformedContentsAreDropped_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("shorter than the prefix") << raw("\0\0", 2) << "shorter than its length prefix";
        // Prefix and text add up to 4 + 5 = 9 bytes, the size of the segment, so only the odd
        // count is at fault.
        QTest::newRow("odd byte count") << raw("\0\0\0\x05\0a\0b\0", 9) << "odd byte count";
        QTest::newRow("length beyond the segment") << raw("\0\0\0\x40\0a\0b", 8) << "length beyond the segment";
        QTest::newRow("null text") << raw("\xff\xff\xff\xff", 4) << "null text";
        // DecodeMessage accepts a zero length, as decode_data shows, so it is the listener that
        // drops an empty message.
        QTest::newRow("empty text") << raw("\0\0\0\0", 4) << "empty";
        QTest::newRow("not JSON") << CProcessHelper::EncodeMessage(QStringLiteral("hello chat")) << "not JSON";
        QTest::newRow("JSON array") << CProcessHelper::EncodeMessage(QStringLiteral("[\"name\"]"))
                                    << "not a JSON object";
        QTest::newRow("nested too deep") << CProcessHelper::EncodeMessage(QString(1001, QLatin1Char('[')))
                                         << "not JSON";
        // Dropped unread: the listener is at once ready for the next message.
        QTest::newRow("larger than the limit")
            << CProcessHelper::EncodeMessage(QString(CProcessHelper::kMaxSegmentBytes / 2, QLatin1Char('x')))
            << "larger than 1048576 bytes";
    }
    void malformedContentsAreDropped()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        ZelSim::clearJournal();
        MessageCapture log;
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        QVERIFY(post(content));
        QTRY_VERIFY(log.contains(QStringLiteral("share memory message dropped")));
        QVERIFY2(log.contains(reason), qPrintable(log.lines().join(QLatin1Char('\n'))));
        release();
        // The listener goes on: the next message is acted on.
        QVERIFY(post(QStringLiteral(R"({"type":"99999"})")));
        QVERIFY(raise.wait());
        release();
        // One raise for two messages: it belongs to the second, and the malformed one caused none.
        QCOMPARE(raise.count(), 1);
        ZEL_COMPARE_CALLS("CZelSignalHelper::ZelchatInviteJoin", 0);
    }

    // The semaphore keys are known to every local user: a set another user
    // made first, open to everybody, is not used; a set of the user's own
    // that others may use is closed to them.
    void semaphoreSetOfAnotherUserIsRefused()
    {
        // The offset keeps this test away from the channel's own two sets, which stay in use
        // meanwhile.
        const key_t key = IpcEndpoints::semaphoreKeySend() + 100;
        const int made = asNobody([key] { return foreignSemaphoreSet(key, 0); });
        if (made == kCannotSwitch)
            QSKIP("making a semaphore set as another user needs root, to switch a child to the user nobody");
        QCOMPARE(made, 0);
        // MySem_Init returns -1 below and so gives no id; the set is looked up here to be able to
        // remove it at the end.
        const int foreign = ::semget(key, 0, 0);
        QVERIFY(foreign >= 0);
        MessageCapture log;
        StderrCapture err;
        QCOMPARE(MySem_Init(key), -1);
        QVERIFY(log.contains(QStringLiteral("belongs to another user")));
        // The user at the terminal is told too, not only the log.
        const QString told = err.text();
        QVERIFY2(told.contains(QStringLiteral("the semaphore set of key %1 is not used: it belongs to another user").arg(key)),
                 qPrintable(told));
        QCOMPARE(::semctl(foreign, 0, IPC_RMID), 0);
    }

    void ownSemaphoreSetOpenToOthersIsClosed()
    {
        const key_t key = IpcEndpoints::semaphoreKeySend() + 101;
        const int made = ::semget(key, 1, IPC_CREAT | IPC_EXCL | 0666);
        QVERIFY(made >= 0);
        // The same id must come back: the set is kept and its mode changed, not replaced by a new
        // set.
        QCOMPARE(MySem_Init(key), made);
        semid_ds ds{};
        union {
            int val;
            semid_ds* buf;
        } arg;
        arg.buf = &ds;
        QCOMPARE(::semctl(made, 0, IPC_STAT, arg), 0);
        // The mask leaves only the nine permission bits, which must have gone from 0666 to 0600.
        QCOMPARE(int(ds.sem_perm.mode & 0777), 0600);
        MySem_Destroy(made);
    }

    // Another user writes "ExitKestrove" into the segment the client reads,
    // or holds the segment's lock; the client reads neither, obeys nothing
    // and goes on with the next message of its own user.
    void messageInObjectsOfAnotherUserIsNotRead_data()
    {
        QTest::addColumn<bool>("foreignLock");
        QTest::newRow("segment of another user") << false;
        QTest::newRow("lock of another user") << true;
    }
    void messageInObjectsOfAnotherUserIsNotRead()
    {
        QFETCH(bool, foreignLock);
        const QString key = IpcEndpoints::segmentMeetingToKestrove();
        // Both paths and the encoded message are made ready here, since the child process may not
        // allocate.
        const QByteArray segmentFile = QFile::encodeName(SysvOwner::segmentKeyFile(key));
        const QByteArray lockFile = QFile::encodeName(SysvOwner::segmentLockKeyFile(key));
        const QByteArray exit = CProcessHelper::EncodeMessage(QStringLiteral("ExitKestrove"));
        // The lock gets value 1, which is free, because post() below locks its own segment with
        // it; with 0 the test itself would block there.
        const int made = asNobody([&] {
            return foreignLock ? foreignSemaphoreSet(keyFromFile(lockFile.constData()), 1)
                               : foreignSegment(segmentFile.constData(), exit);
        });
        if (made == kCannotSwitch)
            QSKIP("making IPC objects as another user needs root, to switch a child to the user nobody");
        QCOMPARE(made, 0);

        std::atomic<int> signal{0};
        ProcessExit::setHook([&signal](int s) { signal = s; });
        MessageCapture log;
        QSignalSpy raise(&QGlobalData::Instance(), &QGlobalData::sigRaiseMeetingRoom);
        // With a foreign lock, the test's own segment carries the exit command. With a foreign
        // segment, the message is already in place under the key, so post() could not create its
        // own and only the semaphore is raised.
        if (foreignLock)
            QVERIFY(post(exit));
        else
            QCOMPARE(MySem_V(CProcessHelper::Instance()->ListenSemId()), 0);
        QTRY_VERIFY(log.contains(QStringLiteral("share memory message dropped")));
        QVERIFY(log.contains(QStringLiteral("another user")));
        release();
        // Both files are cleared in both cases; the call for objects that were not made finds no
        // key and does nothing to them. This must come before the next post(), which needs the key
        // free.
        removeForeign(QFile::decodeName(segmentFile));
        removeForeign(QFile::decodeName(lockFile));

        QVERIFY(post(QStringLiteral(R"({"type":"99999"})")));
        QVERIFY(raise.wait());
        release();
        ProcessExit::setHook({});
        // The exit command was posted before the message that raised the window, so a signal from
        // it would have been recorded by now.
        QCOMPARE(signal.load(), 0);
    }

    void exitWithoutMeetingEndsProgram()
    {
        std::atomic<int> signal{0};
        ProcessExit::setHook([&signal](int s) { signal = s; });
        QVERIFY(post(QStringLiteral("ExitKestrove")));
        // The hook receives the signal's number instead of the process being killed; 9 is SIGKILL.
        QTRY_COMPARE(signal.load(), 9);
        release();
        ProcessExit::setHook({});
    }

    // Once the program is ending, the next message is not acted on and the
    // listener ends at the following wake-up.
    void afterExitTheListenerStops()
    {
        QGlobalData& hub = QGlobalData::Instance();
        MessageCapture log;
        QSignalSpy raise(&hub, &QGlobalData::sigRaiseMeetingRoom);
        // The flag belongs to the shared QGlobalData, so it is set back at the end of the test.
        // The listener stays ended all the same.
        hub.m_bExitAPP = true;
        QVERIFY(post(QStringLiteral(R"({"type":"99999"})")));
        QTRY_VERIFY(log.contains(QStringLiteral("listener stops")));
        release();
        // The listener notices the flag on the first message but is then waiting on the semaphore
        // again, so it takes a second post to wake it and let it end.
        QVERIFY(post(QStringLiteral(R"({"type":"99999"})")));
        QTRY_VERIFY(!CProcessHelper::Instance()->IsListening());
        release();
        // A raise that was still queued for the main thread would be delivered here, so the count
        // of 0 below does not just come too early.
        QCoreApplication::processEvents();
        QCOMPARE(raise.count(), 0);
        hub.m_bExitAPP = false;
    }

    // System V objects outlive the process: the program's own end removes
    // the semaphore sets and the last message's segment with its lock.
    void exitRemovesTheChannelObjects()
    {
        // The child gets its own keys, base for sending and base + 1 for listening, and a segment
        // suffix with this process's id, so it does not touch the channel under test.
        const int base = IpcEndpoints::semaphoreKeySend() + 300;
        const QString suffix = QStringLiteral("_exit%1").arg(QCoreApplication::applicationPid());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZELMEETING_SEM_KEY_BASE"), QString::number(base));
        env.insert(QStringLiteral("ZELMEETING_SHM_SUFFIX"), suffix);
        env.insert(QStringLiteral("ZELMEETING_USER_DATA_DIR"), m_data->path());
        child.setProcessEnvironment(env);
        child.start(QStringLiteral(ZEL_IPC_SENDER_HELPER), {QStringLiteral("chatexit")});
        QVERIFY(child.waitForFinished(120000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("sent\n"));
        // Ending by a signal counts as CrashExit in QProcess. No destructors or exit handlers run
        // then, so the objects must be removed before the kill.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit); // its own kill
        for (const int key : {base, base + 1}) {
            // ENOENT shows that no set exists under the key; a set that merely could not be opened
            // would give another error.
            errno = 0;
            QCOMPARE(::semget(key, 0, 0), -1);
            QCOMPARE(errno, ENOENT);
        }
        const QString segment = QStringLiteral("share_memory_kestrove2meeting") + suffix;
        const key_t shm = qtKey(qtKeyFile(segment, QStringLiteral("qipc_sharedmemory_")));
        const key_t lock = qtKey(qtKeyFile(segment, QStringLiteral("qipc_systemsem_")));
        // A key of -1 means that the key file is gone, so there is nothing to look up. If the file
        // is still there, no object may exist under its key.
        QVERIFY(shm == -1 || sysvObjectsWithKey("/proc/sysvipc/shm", shm).isEmpty());
        QVERIFY(lock == -1 || sysvObjectsWithKey("/proc/sysvipc/sem", lock).isEmpty());
    }

    void cleanupTestCase()
    {
        // The test's own segment goes first, since its attachment would keep it alive and the
        // checks below would find it.
        release();
        CProcessHelper* helper = CProcessHelper::Instance();
        helper->Shutdown();
        QVERIFY(!helper->IsListening());
        // After Shutdown() a send must fail rather than make the channel's objects anew.
        QCOMPARE(helper->SendShareData(QStringLiteral("late")), -1);
        errno = 0;
        QCOMPARE(::semget(IpcEndpoints::semaphoreKeySend(), 0, 0), -1);
        QCOMPARE(errno, ENOENT);
        QCOMPARE(::semget(IpcEndpoints::semaphoreKeyListen(), 0, 0), -1);
        // Without remembered objects, the two checks for leftovers below would pass without
        // testing anything.
        QVERIFY(!m_shmKeys.isEmpty());
        QVERIFY(!m_semKeys.isEmpty());
        // Key and id are compared together, so an object that another process has since made under
        // a reused key is not taken for a leftover.
        QVERIFY(!sysvObjects("/proc/sysvipc/shm").intersects(m_shmKeys));
        QVERIFY(!sysvObjects("/proc/sysvipc/sem").intersects(m_semKeys));
        // The key files in the temporary folder are separate from the System V objects and have to
        // be gone as well.
        for (const QString& key : {IpcEndpoints::segmentKestroveToMeeting(), IpcEndpoints::segmentMeetingToKestrove()}) {
            QVERIFY(!QFile::exists(qtKeyFile(key, QStringLiteral("qipc_sharedmemory_"))));
            QVERIFY(!QFile::exists(qtKeyFile(key, QStringLiteral("qipc_systemsem_"))));
        }
        m_data.reset();
    }
};

ZEL_TEST_MAIN(TstProcessHelper)
#include "tst_processhelper.moc"
