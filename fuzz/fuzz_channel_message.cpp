// What a connection to the single-instance channel delivers, as the first
// instance reads it (bounded, in the pieces the socket hands over) and acts
// on it.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "IPCThread.h"
#include "QGlobalFunc.h"
#include "Common/IpcReceiver.h"
#include "SchemeUrl.h"

#include <QRegularExpression>

#include <sys/socket.h>
#include <unistd.h>

namespace {
IPCThread* g_channel = nullptr;

// The text without its secret parts, as sent and decoded: a secret found
// there is not the masker's to hide.
QString withoutSecretParts(const QString& text)
{
    QStringList kept;
    for (const QString& part : text.split(QLatin1Char('&'))) {
        const QString key = part.section(QLatin1Char('='), 0, 0).section(QLatin1Char('?'), -1).toLower();
        if (key != QLatin1String("pwd") && key != QLatin1String("meetingpwd") && key != QLatin1String("sign"))
            kept << part;
    }
    // The other values are logged decoded, too.
    const QString raw = kept.join(QLatin1Char('&'));
    return raw + QLatin1Char('\n') + QString::fromUtf8(QByteArray::fromPercentEncoding(raw.toUtf8()));
}
// The bytes through a connected pair of sockets and the receiver's bounded
// read, as a connection that sends them and ends.
IpcReceiver::Read readThrough(const QByteArray& sent, QByteArray& read)
{
    int pair[2];
    FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) == 0);
    qint64 written = 0;
    bool ended = false;
    IpcReceiver::Read r = IpcReceiver::Read::More;
    while (r == IpcReceiver::Read::More) {
        if (written < sent.size()) {
            const ssize_t n = ::send(pair[0], sent.constData() + written, size_t(sent.size() - written), MSG_DONTWAIT);
            if (n > 0)
                written += n;
        } else if (!ended) {
            ::shutdown(pair[0], SHUT_WR);
            ended = true;
        }
        r = IpcReceiver::readSome(pair[1], read, IPCThread::kMaxMessage);
    }
    ::close(pair[0]);
    ::close(pair[1]);
    return r;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    g_channel = new IPCThread;
    FuzzHub::stopWorkerAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray message(reinterpret_cast<const char*>(data), int(size));
    CGlobal& g = CGlobal::Instance();
    g.m_qstrRoomPwd.clear();

    QByteArray read;
    const IpcReceiver::Read r = readThrough(message, read);
    // Within the bound the message arrives whole; beyond it, never acted on.
    if (qint64(size) > IPCThread::kMaxMessage) {
        FUZZ_CHECK(r == IpcReceiver::Read::TooLarge);
        FUZZ_CHECK(read.size() == IPCThread::kMaxMessage + 1);
        return 0;
    }
    FUZZ_CHECK(r == IpcReceiver::Read::Ended);
    FUZZ_CHECK(read == message);

    FuzzSupport::startCapture();
    g_channel->HandleMessage(read);
    const QString log = FuzzSupport::stopCapture();

    // The room password of an accepted invitation is not in the log.
    const QString pwd = g.m_qstrRoomPwd;
    const int nul = message.indexOf('\0');
    const QString text = QString::fromLocal8Bit(nul < 0 ? message : message.left(nul));
    const QString vocabulary = QStringLiteral(
        "redaMsg [APP] qstrScheme iPos HandleLumoQZelMeetingScheme HandleKestlinkMeeting qstrParam qstrRoomID "
        "qstrPwd qstrLaunchType dropped iType qstrThirdPlatformID qstrThirdUserID qstrCompanyCode "
        "qstrThirdUserName qstrMeetingID qstrSign Unsupport msg lumoqzelmeeting kestrove meeting "
        "roomid pwd launchtype type thirdPlatformId thirdUserId companyCode thirdUserName meetingId meetingPwd sign");
    // Every word of it: a password may hold characters that end a value elsewhere.
    const QStringList words = pwd.split(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), Qt::SkipEmptyParts);
    for (const QString& word : words) {
        if (FuzzSupport::traceableSecret(word, vocabulary) && !withoutSecretParts(text).contains(word))
            FUZZ_CHECK(!log.contains(word));
    }

    // As the program does before it ends: a partner launch's name is saved.
    FUZZ_CHECK(QGlobalFunc::WaitJoinMeetingNameSaved(10000));
    return 0;
}
