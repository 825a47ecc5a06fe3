// Phone-code and QR sign-in of the account service, answered by the
// simulated service (sim/FlowsLogin.cpp), and the QR images.
#include "CGlobal.h"
#include "QRCodeHelper.h"
#include "Singleton.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "sim/FlowsLogin.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QImage>
#include <QRandomGenerator>

#include <qrencode.h>

#include <memory>

using namespace ZelSimInternal;

namespace {
// Must be spelled exactly as LoginAnonymous enters itself, because IsAnonyousLogining looks up its
// pending answers by this name. A different spelling would make it report false all the time.
const QString kLoginAnonymous = QStringLiteral("CZelAccountHelper::LoginAnonymous");
// One name for entering the poll and for cancelling its delayed job, so that cancelScheduledScan
// finds what StartPollQrCodeV2 submitted.
const QString kStartPoll = QStringLiteral("CZelAccountHelper::StartPollQrCodeV2");

// The short address of 2192: the receiver deletes it.
const PayloadKind<std::string> kShortUrl{"shortUrl", Owner::Receiver};

constexpr int kQuietZoneModules = 4;
constexpr int kModulePx = 6;

// The address comes from the text alone: the first 8 base64 characters, that is 48 bits, of its
// SHA-1 digest. The same URL gives the same short address each time, and no table is kept to lead
// back to the long one.
std::string shortAddress(const std::string& url)
{
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(url), QCryptographicHash::Sha1);
    return "https://sim.invalid/s/" +
           digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).left(8).toStdString();
}
} // namespace

// No flag of its own: the log-in counts as running while an answer to LoginAnonymous is still
// pending.
bool CZelAccountHelper::IsAnonyousLogining() const
{
    return service().pendingAnswers(kLoginAnonymous) > 0;
}

void CZelAccountHelper::SetRefreshTokenEvents()
{
    enter(QStringLiteral("CZelAccountHelper::SetRefreshTokenEvents"));
}

void CZelAccountHelper::GetAuthCodeV2(const std::string& phone, bool bBeforeLogin, bool bResetPwd)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::GetAuthCodeV2"), {qs(phone), bBeforeLogin, bResetPwd});
    if (sw.result.value_or(0) != 0)
        return;
    // A copy, because the sending time comes on top of the scripted delay: a scripted 200 ms
    // becomes 200 + kSmsSendDelayMs.
    Switch send = sw;
    send.delayMs += kSmsSendDelayMs;
    service().submit(send, [phone](SimState& s) { flowSendAuthCode(s, phone); });
}

// A scripted failure returns without submitting anything, so the caller gets no answer at all. The
// purpose is handed to the flow as given.
void CZelAccountHelper::LoginWithPhoneV2(const std::string& phone, const std::string& code, int purpose)
{
    // The code is a credential: only its presence goes into the journal.
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::LoginWithPhoneV2"), {qs(phone), !code.empty(), purpose});
    if (sw.result.value_or(0) != 0)
        return;
    service().submit(sw, [phone, code, purpose](SimState& s) { flowPhoneLogin(s, phone, code, purpose); });
}

std::string CZelAccountHelper::GetQRSinginQRURLV2()
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::GetQRSinginQRURLV2"));
    if (sw.result.value_or(0) != 0)
        return {};
    // A fresh ticket each time, so an old picture never signs in.
    const quint64 ticket = QRandomGenerator::global()->generate64();
    // Padded to 16 hex digits so that the address has the same length for every ticket: 255 gives
    // 00000000000000ff.
    return "https://sim.invalid/qrlogin?ticket=" + QByteArray::number(ticket, 16).rightJustified(16, '0').toStdString();
}

// An answer is submitted in every case. After a scripted failure or for an empty URL its payload
// is null, so the receiver has to check before reading it.
void CZelAccountHelper::QueryShortUrlV2(const std::string& url)
{
    const Switch sw = enter(QStringLiteral("CZelAccountHelper::QueryShortUrlV2"), {qs(url)});
    const bool ok = sw.result.value_or(0) == 0 && !url.empty();
    service().submit(sw, [ok, url](SimState&) {
        // Allocated only when posted, so a dropped answer leaks nothing; the receiver deletes it.
        service().postOwned(WM_QRCODE_SHORT_URL, kShortUrl,
                            ok ? std::make_unique<std::string>(shortAddress(url)) : nullptr);
    });
}

namespace {
// The job keeps the service it was given to: it runs on that service's thread.
void cancelScheduledScan()
{
    Service* origin = &service();
    origin->run([origin](SimState&) { origin->cancelDelayed(kStartPoll); });
}
} // namespace

void CZelAccountHelper::StartPollQrCodeV2()
{
    const Switch sw = enter(kStartPoll);
    if (sw.result.value_or(0) != 0)
        return;
    int run = 0;
    std::string account;
    int afterMs = 0;
    // The mark, the new run number and the scripted scan are handled in one visit to the state.
    // The copies are needed because the job is submitted after that visit has ended.
    service().withState([&](SimState& s) {
        s.login.qrPolling = true;
        run = ++s.login.qrPollRun;
        account = s.login.qrScanAccount;
        afterMs = s.login.qrScanAfterMs;
    });
    // A restart replaces the scan scheduled by the earlier start.
    cancelScheduledScan();
    // Without a scripted account nobody scans: polling stays marked as on and no job is queued.
    if (account.empty())
        return;
    Switch scan = sw;
    // The scan's own wait is added to the scripted delay: 100 ms and 500 ms make 600 ms. The
    // submit has to come after the cancelling above, which goes by the same name and would
    // otherwise remove this scan too.
    scan.delayMs += afterMs;
    service().submit(scan, [run, account](SimState& s) { flowQrScan(s, run, account); });
}

void CZelAccountHelper::StopPoolQrCodeV2()
{
    enter(QStringLiteral("CZelAccountHelper::StopPoolQrCodeV2"));
    // The number is raised before the delayed job is cancelled, so a scan that has already left
    // the queue carries an outdated run.
    service().withState([](SimState& s) {
        s.login.qrPolling = false;
        ++s.login.qrPollRun;
    });
    cancelScheduledScan();
}

bool CGlobal::JudgeFirstCloseApp()
{
    const Switch sw = enter(QStringLiteral("CGlobal::JudgeFirstCloseApp"));
    // The scripted result is the answer here and not an error code: without one the call returns
    // false, and any value but 0 returns true.
    return sw.result.value_or(0) != 0;
}

// Works during the call and returns false on any failure. Null text and null path are taken as
// empty, and both are refused before anything is encoded.
bool CQRCodeHelper::GenerateQR(const char* text, const char* filePath)
{
    const QString path = QString::fromUtf8(filePath ? filePath : "");
    const Switch sw = enter(QStringLiteral("CQRCodeHelper::GenerateQR"), {QString::fromUtf8(text ? text : ""), path});
    if (sw.result.value_or(0) != 0)
        return false;
    if (!text || !*text) {
        qWarning().noquote() << "[SDK]GenerateQR no text to encode";
        return false;
    }
    if (path.isEmpty()) {
        qWarning().noquote() << "[SDK]GenerateQR no file path";
        return false;
    }
    // Version 0 lets the library pick the smallest size that fits, and the final 1 keeps upper and
    // lower case. The library allocates the code, so its own QRcode_free must release it.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(QRcode_encodeString(text, 0, QR_ECLEVEL_M, QR_MODE_8, 1),
                                                         &QRcode_free);
    if (!code) {
        qWarning().noquote() << "[SDK]GenerateQR cannot encode a text of" << qstrlen(text) << "bytes";
        return false;
    }
    // Black modules on white, with the quiet zone readers need around the code.
    const int modules = code->width;
    // The quiet zone counts on both sides: the smallest code, 21 modules wide, gives (21 + 8) * 6
    // = 174 pixels.
    const int side = (modules + 2 * kQuietZoneModules) * kModulePx;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QRgb black = qRgb(0, 0, 0);
    for (int my = 0; my < modules; ++my) {
        for (int mx = 0; mx < modules; ++mx) {
            // Only the lowest bit of a module's byte is its colour, 1 for black; the other bits
            // describe the module's role and must be masked out.
            if (!(code->data[my * modules + mx] & 1))
                continue;
            // Module 0 starts behind the quiet zone at 4 * 6 = 24 and fills pixels 24 to 29.
            const int x0 = (mx + kQuietZoneModules) * kModulePx;
            const int y0 = (my + kQuietZoneModules) * kModulePx;
            for (int y = y0; y < y0 + kModulePx; ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                std::fill(line + x0, line + x0 + kModulePx, black);
            }
        }
    }
    // The format is fixed, so a BMP is written whatever the extension of the path.
    if (!image.save(path, "BMP")) {
        qWarning().noquote() << "[SDK]GenerateQR cannot write" << path;
        return false;
    }
    return true;
}
