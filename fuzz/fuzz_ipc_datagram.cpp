// A datagram of the single-instance channel, as the first instance reads it
// from a later instance (or any local process).
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "IPCThread.h"
#include "QGlobalFunc.h"
#include "SchemeUrl.h"

#include <QRegularExpression>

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
    const QByteArray datagram(reinterpret_cast<const char*>(data), int(size));
    CGlobal& g = CGlobal::Instance();
    g.m_qstrRoomPwd.clear();

    FuzzSupport::startCapture();
    g_channel->HandleDatagram(datagram, true, qint64(size), 40000);
    const QString log = FuzzSupport::stopCapture();

    // The room password of an accepted invitation is not in the log.
    const QString pwd = g.m_qstrRoomPwd;
    const int nul = datagram.indexOf('\0');
    const QString text = QString::fromLocal8Bit(nul < 0 ? datagram : datagram.left(nul));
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

    // Too large or from another user: never acted on.
    g.m_qstrRoomPwd.clear();
    g_channel->HandleDatagram(datagram, false, qint64(size), 40000);
    FUZZ_CHECK(g.m_qstrRoomPwd.isEmpty());
    return 0;
}
