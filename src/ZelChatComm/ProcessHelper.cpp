/*
 * Exchanges text messages with another program through one shared-memory segment per direction,
 * each paired with a semaphore. A send encodes the text, replaces the segment's content and posts;
 * the listener thread wakes on a post, copies and checks the bytes, and queues the text to the
 * main thread, which treats it as an invitation or a command. The first Instance call sets up both
 * semaphores and the listener. Shutdown removes the semaphores, which breaks the listener's wait,
 * and makes later sends fail.
 */
#include "ProcessHelper.h"
#include "Common/ProcessExit.h"

#include "Common/AppWindows.h"
#include "Common/IpcEndpoints.h"
#include "Common/JsonText.h"
#include "Common/LogMask.h"
#include "MySem.h"
#include "QGlobalData.h"
#include "SysvOwner.h"
#include "ZelMeetingDLL.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QThread>
#include <QtEndian>

#include <json/json.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// The whole key must match, in any letter case: "OpenID" becomes "zel_open_id", while "nickname"
// stays. The new names match none of the three, so renaming twice changes nothing more.
std::string renamedKey(const std::string& key)
{
    const QString k = QString::fromStdString(key);
    if (k.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
        return "zel_name";
    if (k.compare(QLatin1String("avatarUrl"), Qt::CaseInsensitive) == 0)
        return "zel_avatar_url";
    if (k.compare(QLatin1String("openId"), Qt::CaseInsensitive) == 0)
        return "zel_open_id";
    return key;
}

// Works from the innermost values outwards and builds a new object, so no members change while
// they are being walked. Keys that differ only in case, such as "Name" and "name", end up as one,
// and the later in the walk wins.
void renameKeys(Json::Value& value)
{
    if (value.isObject()) {
        Json::Value renamed(Json::objectValue);
        for (const std::string& key : value.getMemberNames()) {
            Json::Value child = value[key];
            renameKeys(child);
            renamed[renamedKey(key)] = child;
        }
        value.swap(renamed);
    } else if (value.isArray()) {
        for (Json::Value& child : value)
            renameKeys(child);
    }
}

bool setWhy(QString* why, const char* text)
{
    if (why)
        *why = QString::fromLatin1(text);
    return false;
}

} // namespace

CProcessHelper* CProcessHelper::Instance()
{
    // Never destroyed: the listener may run until the process ends. System V
    // objects outlive the process: they go on its way out.
    static CProcessHelper* const s_instance = [] {
        auto* helper = new CProcessHelper;
        // Registered inside the static's initializer, so the step is added once however many
        // threads call Instance.
        ProcessExit::addLastStep([helper] { helper->Shutdown(); });
        return helper;
    }();
    return s_instance;
}

CProcessHelper::CProcessHelper() : m_sendSegment(std::make_unique<QSharedMemory>())
{
    // Both sets exist before the first send, so no post is lost to an id of -1.
    m_iSendSemId = MySem_Init(IpcEndpoints::semaphoreKeySend());
    m_iListenSemId = MySem_Init(IpcEndpoints::semaphoreKeyListen());
    // Sending does not depend on this set and stays possible without a listener.
    if (m_iListenSemId < 0) {
        qWarning("[APP]share memory: no listen semaphore, nothing will be received");
        return;
    }
    // Set before the thread exists, so that a Shutdown right after construction still waits for
    // it. The listener clears it as its last act.
    m_bListening = true;
    std::thread([this] { ListenShareData(); }).detach();
}

// QDataStream writes a big-endian 32-bit byte count, then UTF-16 text: "Hi" becomes 00 00 00 04 00
// 48 00 69, eight bytes in all.
QByteArray CProcessHelper::EncodeMessage(const QString& text)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << text;
    return bytes;
}

// Checks the length prefix by hand before QDataStream acts on it. Bytes after the text are
// accepted, so a segment may be larger than its message.
std::optional<QString> CProcessHelper::DecodeMessage(const QByteArray& segment, QString* why)
{
    if (segment.size() < 4) {
        setWhy(why, "shorter than its length prefix");
        return std::nullopt;
    }
    const quint32 length = qFromBigEndian<quint32>(segment.constData());
    // The mark QDataStream writes for a null QString. It is odd too, so it must be tested before
    // the parity check to get its own reason.
    if (length == 0xFFFFFFFFu) {
        setWhy(why, "null text");
        return std::nullopt;
    }
    // Each UTF-16 unit takes two bytes.
    if (length % 2) {
        setWhy(why, "odd byte count");
        return std::nullopt;
    }
    // The subtraction cannot wrap, since sizes under 4 are already refused. In a 10-byte segment a
    // prefix of 6 fits, and 8 is dropped.
    if (length > quint32(segment.size() - 4)) {
        setWhy(why, "length beyond the segment");
        return std::nullopt;
    }
    QDataStream in(segment);
    QString text;
    in >> text;
    if (in.status() != QDataStream::Ok) {
        setWhy(why, "unreadable text");
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> CProcessHelper::RenameInviteKeys(const QString& json, QString* why)
{
    Json::Value root;
    if (!JsonText::parse(JsonText::Kind::ChatApp, json, root)) {
        setWhy(why, "not JSON");
        return std::nullopt;
    }
    // An array would parse as well, but only an object counts as an invitation; the caller uses
    // this result to tell invitations from commands.
    if (!root.isObject()) {
        setWhy(why, "not a JSON object");
        return std::nullopt;
    }
    renameKeys(root);
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    writer["emitUTF8"] = true;
    return Json::writeString(writer, root);
}

int CProcessHelper::SendShareData(const QString& text)
{
    // Senders on different threads take turns, from replacing the segment up to the post.
    QMutexLocker lock(&m_sendMutex);
    if (!m_sendSegment) {
        qWarning("[APP]share memory channel is shut down");
        return -1;
    }
    const QString key = IpcEndpoints::segmentKestroveToMeeting();
    m_sendSegment->setKey(key);
    // The last send stayed attached because Qt removes a segment when its last user detaches,
    // which would lose an unread message. It is let go now, since create fails while a segment of
    // the key exists.
    if (m_sendSegment->isAttached() && !m_sendSegment->detach()) {
        qWarning("Could not detach sharing memory");
        return -1;
    }
    // Creating the segment waits for its lock: a lock another user holds
    // would stop this thread for good.
    QString why;
    if (!SysvOwner::segmentLockIsOwn(key, &why)) {
        SysvOwner::sayRefused(QStringLiteral("[APP]share memory: nothing sent, ") + why);
        return -1;
    }

    const QByteArray bytes = EncodeMessage(text);
    const int size = bytes.size();
    if (size == 0 || !m_sendSegment->create(size, QSharedMemory::ReadWrite)) {
        qWarning().noquote() << "Could not create sharing memory, err:" << m_sendSegment->errorString()
                             << m_sendSegment->error() << ",size:" << size;
        // A leftover segment of the key goes when its last user detaches;
        // one of another user is left alone.
        if (!SysvOwner::segmentIsOwn(key, &why)) {
            SysvOwner::sayRefused(QStringLiteral("[APP]share memory: nothing sent, ") + why);
            return -1;
        }
        // If no other process is attached, this makes us the last user and the detach removes the
        // segment. If one still is, the segment stays and the second create fails.
        m_sendSegment->attach(QSharedMemory::ReadWrite);
        m_sendSegment->detach();
        if (!m_sendSegment->create(size, QSharedMemory::ReadWrite)) {
            qWarning().noquote() << "222 Could not create sharing memory, err:" << m_sendSegment->errorString();
            // Posting now would make the chat application read an old message.
            return -1;
        }
    }

    m_sendSegment->lock();
    std::memcpy(m_sendSegment->data(), bytes.constData(), size_t(qMin(m_sendSegment->size(), size)));
    m_sendSegment->unlock();
    qInfo().noquote() << "sharing memory key:" << m_sendSegment->key()
                      << "; sharing memory string:" << LogMask::maskText(text);
    // Posted only after the copy is complete and unlocked, so a reader woken by it finds the whole
    // message.
    return MySem_V(m_iSendSemId) == 0 ? 0 : -1;
}

void CProcessHelper::Toast2MeetingManager(const QString& text)
{
    Instance()->SendShareData(QStringLiteral("ToastKvoMsg") + QLatin1Char('@') + text);
}

void CProcessHelper::MsgBox2MeetingManager(const QString& text)
{
    Instance()->SendShareData(QStringLiteral("DisplayKvoMsg") + QLatin1Char('@') + text);
}

void CProcessHelper::MsgBoxModel2MeetingManager(const QString& text)
{
    Instance()->SendShareData(QStringLiteral("DisplayKvoModelMsg") + QLatin1Char('@') + text);
}

void CProcessHelper::ListenShareData()
{
    for (;;) {
        const int semId = m_iListenSemId;
        // The id is read anew each round because Shutdown swaps it for -1; that value counts as a
        // removed set and skips the wait.
        const int err = semId < 0 ? EIDRM : MySem_P(semId);
        // A signal broke the wait and no post was taken, so waiting again loses nothing.
        if (err == EINTR)
            continue;
        if (err) {
            // The set is gone (or unusable): waiting again would fail at once.
            qWarning() << "[APP]share memory listener ends, errno:" << err;
            break;
        }
        // Looked at only after a wait: a stop requested by the message handler takes effect at the
        // next post, whose message is left unread, or when the set is removed.
        if (m_bStop) {
            qInfo("[APP]share memory listener ends");
            break;
        }
        readSegmentAndQueue();
    }
    m_bListening = false;
}

void CProcessHelper::readSegmentAndQueue()
{
    // The key is known to every local user: only a segment (and lock) this
    // user made alone is read.
    const QString key = IpcEndpoints::segmentMeetingToKestrove();
    QString why;
    if (!SysvOwner::segmentLockIsOwn(key, &why) || !SysvOwner::segmentIsOwn(key, &why)) {
        SysvOwner::sayRefused(QStringLiteral("[APP]share memory message dropped: ") + why);
        return;
    }
    QSharedMemory segment(key);
    if (!segment.attach(QSharedMemory::ReadWrite)) {
        qWarning("error 123");
        qWarning() << segment.error();
        return;
    }
    // Checked before the copy, so the limit also bounds the memory taken. Exactly 1048576 bytes
    // still pass.
    if (segment.size() > kMaxSegmentBytes) {
        qWarning().noquote() << "[APP]share memory message dropped: larger than" << kMaxSegmentBytes
                             << "bytes, size:" << segment.size();
        segment.detach();
        return;
    }
    segment.lock();
    // A private copy made under the lock: the other program cannot change the bytes while they are
    // checked and decoded.
    const QByteArray bytes(static_cast<const char*>(segment.constData()), segment.size());
    segment.unlock();
    segment.detach();

    const std::optional<QString> text = DecodeMessage(bytes, &why);
    if (!text || text->isEmpty()) {
        qWarning().noquote() << "[APP]share memory message dropped:" << (text ? QStringLiteral("empty") : why)
                             << ", size:" << bytes.size();
        return;
    }
    qInfo().noquote() << "string:" << LogMask::maskText(*text);
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    const QString message = *text;
    // Runs later on the thread of the application object; the listener does not wait for it. The
    // text is captured by value because the local is gone by then.
    QMetaObject::invokeMethod(app, [this, message] { OnHandleReceiveData(message); }, Qt::QueuedConnection);
}

// The order of the tests decides what a message means: the exit state first, then the raise
// marker, then any JSON object as an invitation, and only then the command words.
void CProcessHelper::OnHandleReceiveData(const QString& text)
{
    QGlobalData& hub = QGlobalData::Instance();
    if (hub.m_bExitAPP) {
        // The meeting the chat application started is over: listen no more.
        qInfo("[APP]share memory message after exit, listener stops");
        m_bStop = true;
        return;
    }
    const bool inMeeting = AppWindows::meetingRoom() != nullptr;

    // A plain text search: with a space after the colon it does not match, and the message goes on
    // to the invitation test.
    if (text.contains(QLatin1String("\"type\":\"99999\""), Qt::CaseInsensitive)) {
        emit hub.sigRaiseMeetingRoom();
        return;
    }
    // An invitation carries people's names and other free texts: only a
    // message that is no invitation is read as a command, so that nobody's
    // name can end the program or stand in for a new token.
    QString why;
    const std::optional<std::string> invite = RenameInviteKeys(text, &why);
    if (invite) {
        CZelSignalHelper::GetInstance()->ZelchatInviteJoin(*invite);
        emit hub.sigRaiseMeetingRoom();
        return;
    }
    // Found anywhere in the text and tested before "freshToken", so a message with both words
    // exits.
    if (text.contains(QLatin1String("ExitKestrove"), Qt::CaseInsensitive)) {
        if (inMeeting)
            emit hub.sigExitMeeting();
        else if (m_exitAction)
            m_exitAction();
        else
            QGlobalData::AppHandleExit();
        return;
    }
    if (text.contains(QLatin1String("freshToken"), Qt::CaseInsensitive)) {
        CGlobal& g = CGlobal::Instance();
        g.LoadInfo();
        CZelAccountHelper* account = CZelAccountHelper::GetInstance();
        // Set before the login call, so the flag is already in place for whatever the login sets
        // off.
        if (inMeeting)
            account->m_bReLoginInMeeting = true;
        account->LoginWithDatas(g.getLoginDatas());
        return;
    }
    qWarning().noquote() << "[APP]share memory message dropped:" << why;
}

void CProcessHelper::SetExitAction(std::function<void()> action)
{
    m_exitAction = std::move(action);
}

void CProcessHelper::Shutdown()
{
    m_bStop = true;
    // The exchange hands each id out once, so a second Shutdown finds -1 and removes nothing
    // again.
    const int listen = m_iListenSemId.exchange(-1);
    const int send = m_iSendSemId.exchange(-1);
    // The listener's wait fails once its set is gone, and it ends.
    if (listen >= 0)
        MySem_Destroy(listen);
    if (send >= 0)
        MySem_Destroy(send);
    {
        // Waits for a send in progress; later sends find no segment object and return -1.
        QMutexLocker lock(&m_sendMutex);
        m_sendSegment.reset();
    }
    QElapsedTimer clock;
    clock.start();
    // The listener is detached and cannot be joined, so its flag is polled every 5 ms, for about 2
    // seconds at most.
    while (m_bListening && clock.elapsed() < 2000)
        QThread::msleep(5);
}
