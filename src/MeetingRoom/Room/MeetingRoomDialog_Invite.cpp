// The meeting's invitation link: the long address the room builds and the
// short form the signalling service makes of it.
#include "MeetingRoom/Room/MeetingRoomDialog.h"

#include "Common/LogMask.h"
#include "Controller/MeetingController.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>

// Expects a value from 0 to 15; anything larger gives no hex digit. 9 becomes '9', 10 becomes 'A'
// and 15 becomes 'F'.
unsigned char MeetingRoomDialog::ToHexMy(unsigned char n)
{
    return static_cast<unsigned char>(n < 10 ? '0' + n : 'A' + n - 10);
}

// Percent-encodes each UTF-8 byte except the unreserved characters, so that '&', '=' or '#' in a
// value cannot break up the query. "a b" becomes "a%20b" and "中" becomes "%E4%B8%AD".
QString MeetingRoomDialog::UrlEncode(const std::string& strText)
{
    // Through UTF-16 and back: an invalid sequence becomes U+FFFD.
    const QByteArray bytes = QString::fromUtf8(strText.data(), int(strText.size())).toUtf8();
    QString qstrOut;
    // The longest possible result: every byte turned into three characters.
    qstrOut.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        // Plain char may be signed. Byte 0xE4 would then be negative, and shifting it would not
        // give the 14 that ToHexMy turns into 'E'.
        const unsigned char c = static_cast<unsigned char>(ch);
        const bool bUnreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
                                 || c == '-' || c == '.' || c == '_' || c == '~';
        if (bUnreserved) {
            qstrOut += QLatin1Char(char(c));
        } else {
            qstrOut += QLatin1Char('%');
            qstrOut += QLatin1Char(char(ToHexMy(c >> 4)));
            qstrOut += QLatin1Char(char(ToHexMy(c & 0x0F)));
        }
    }
    return qstrOut;
}

// Builds the long link, keeps it in m_qstrLongInviteUrl and asks the service to shorten it. The
// short form is not available when this returns.
void MeetingRoomDialog::GetShortInviteUrl()
{
    QString qstrNickName;
    if (CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr())
        qstrNickName = local->GetNickName();
    // Covers both a missing local record and a record without a name.
    if (qstrNickName.isEmpty())
        qstrNickName = QString::fromStdString(CZelAccountHelper::GetInstance()->GetNickName());
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const QString qstrPwd = QString::fromStdString(signal->GetMeetingPwd());
    const QString qstrTitle = !m_strMeetingTheme.empty() ? QString::fromStdString(m_strMeetingTheme)
                                                         : QString::fromStdString(signal->GetCurrentMeetingTheme());

    MeetingController* controller = MeetingController::Instance();
    QString qstrUrl = QString::fromStdString(CGlobal::Instance().m_strInviteWebUrl) + QLatin1Char('?')
                      + QStringLiteral("meetingId=") + UrlEncode(m_qstrNumber.toStdString())
                      + QStringLiteral("&nickname=") + UrlEncode(qstrNickName.toStdString())
                      + QStringLiteral("&pwd=") + UrlEncode(qstrPwd.toStdString())
                      + QStringLiteral("&title=") + UrlEncode(qstrTitle.toStdString());
    if (controller->IsScheduleMeeting())
        qstrUrl += QStringLiteral("&appointmentId=%1").arg(controller->GetAppointID());

    // The address carries the password: never in the clear in the log.
    QStringList secrets;
    // Both forms are masked because encoding can change the password: "a#1" stands in the link as
    // "a%231".
    if (!qstrPwd.isEmpty())
        secrets << UrlEncode(qstrPwd.toStdString()) << qstrPwd;
    qInfo().noquote() << "[APP]longUrl:" << LogMask::maskText(qstrUrl, secrets);
    m_qstrLongInviteUrl = qstrUrl;
    signal->GetShortURL(qstrUrl.toUtf8().constData(), 1);
}
