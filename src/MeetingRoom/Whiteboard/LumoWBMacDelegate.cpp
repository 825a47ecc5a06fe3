/*
 * Takes the second generation kit's callbacks and passes them on as hub signals or toasts, while
 * address and token requests are answered by blocking calls to the web interface. Shutdown has a
 * fixed order: the exit report destroys the kit object, and the destruction report then gives back
 * the semaphore permit, clears the window and announces it. That last report can come twice, so
 * its steps tolerate repetition. Texts in fixed-size record fields pass through two helpers that
 * keep within the field.
 */
#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"

#include "Common/Toast.h"
#include "MeetingRoom/Whiteboard/DlgWhiteBoard.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QSemaphore>
#include <QUuid>

#include <cstring>

namespace {

// Must not exceed the number of ip entries in DNSInfo, since addressesOf indexes the record up to
// this limit.
constexpr int kWBMaxAddresses = 8;

// A QPointer, so it reads as null once the view is deleted, even if forgetControlView was not
// called.
QPointer<QWidget> s_wbControlView;

// A zero-terminated text of a fixed field, never read past the field.
QString wbFieldText(const char* field, size_t size)
{
    // The length stops at the first zero or at the field's size: a four-byte field holding "abcd"
    // without a terminator gives four characters.
    return QString::fromUtf8(field, int(qstrnlen(field, uint(size))));
}

// N is deduced from the array, so a plain pointer does not compile here. One byte is kept for the
// terminator: ten bytes into a field of eight copy seven and set field[7] to zero.
template <size_t N> void wbCopyField(char (&field)[N], const QByteArray& text)
{
    const size_t n = qMin(N - 1, size_t(text.size()));
    std::memcpy(field, text.constData(), n);
    field[n] = '\0';
}

} // namespace

LumoWBMacDelegate* LumoWBMacDelegate::getInstance()
{
    // The initializer runs once, so the observer is registered once too. The delegate is not
    // deleted here, which keeps the pointer captured by the observer valid.
    static LumoWBMacDelegate* s_inst = [] {
        auto* delegate = new LumoWBMacDelegate;
        LumoWBNotificationCenter::defaultCenter()->addObserver(nullptr, QLatin1String(LumoWB_NOTI_DESTROY_COMPLETED),
                                                               [delegate] { delegate->wbDestroyCompleted(); });
        return delegate;
    }();
    return s_inst;
}

QWidget* LumoWBMacDelegate::controlView() { return s_wbControlView; }
void LumoWBMacDelegate::forgetControlView() { s_wbControlView = nullptr; }

void LumoWBMacDelegate::wbInitCompleted(bool success, const QString&)
{
    qInfo() << "[APP]wbInitCompletedV2, success:" << success;
    emit QGlobalData::Instance().sigWBInitCompleted(success, m_pWBDlg);
}

// The kit object is destroyed whatever the exit result was; the flag is not read.
void LumoWBMacDelegate::wbExitCompleted(bool)
{
    qInfo() << "[APP]wbExitCompleted";
    LumoWB::destroy();
    qInfo() << "[APP]wbExitCompleted end";
}

void LumoWBMacDelegate::wbDestroyCompleted()
{
    // Comes first because s_pSem is dereferenced on the next line.
    DlgWhiteBoard::InitWBSem();
    // The first report finds 0 and releases, making 1; a second one finds 1 and releases nothing,
    // unless the permit was taken in between.
    const int iSemAvail = DlgWhiteBoard::s_pSem->available();
    qInfo() << "[APP]wbDestroyCompleted1， iSemAvail:" << iSemAvail;
    // Reported by the callback and by the notification: one permit at most.
    if (iSemAvail == 0)
        DlgWhiteBoard::s_pSem->release();
    // Copied before the member is cleared, so the signal still names the window while its
    // receivers already find m_pWBDlg empty. A repeated report sends null unless a new run has set
    // the window.
    QWidget* pWB = m_pWBDlg;
    m_pWBDlg = nullptr;
    emit QGlobalData::Instance().sigWBDestroy(pWB);
}

void LumoWBMacDelegate::wbMouseDown() { emit QGlobalData::Instance().sigWBClientClick(m_pWBDlg); }

void LumoWBMacDelegate::wbUpdatePageInfoWithCurPage(int curPage, int totalPage)
{
    // Pages count from 1, so a report such as page 0 of 3 does not reach the page display.
    if (curPage <= 0 || totalPage <= 0) {
        qWarning() << "[APP]wbUpdatePageInfo with page" << curPage << "of" << totalPage << ", dropped";
        return;
    }
    emit QGlobalData::Instance().sigWBChangePageIdx(m_pWBDlg, curPage, totalPage);
}

void LumoWBMacDelegate::wbGetControlView(QWidget* controlView)
{
    qInfo() << "wbGetControlView:" << static_cast<const void*>(controlView);
    s_wbControlView = controlView;
}

// A count of 12 is read as 8 and one of -1 as 0, so a bad count gives a shortened or empty list.
QStringList LumoWBMacDelegate::addressesOf(const DNSInfo& record)
{
    // The count comes from the service: never more than the record holds.
    const int count = qBound(0, int(record.count), kWBMaxAddresses);
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << wbFieldText(record.ip[i], sizeof(record.ip[i]));
    return out;
}

QStringList LumoWBMacDelegate::lookUpAddresses(const QString& domain)
{
    qInfo() << "[APP]domain:" << domain;
    DNSInfo record;
    // Zeroed so that a field the query leaves untouched reads as a count of 0 or an empty text.
    std::memset(&record, 0, sizeof(record));
    QStringList addresses;
    if (MeetingApi_DnsQuery(domain.toUtf8().constData(), &record, nullptr) == 0) {
        // Tests the raw count, because addressesOf corrects it without a word.
        if (record.count < 0 || record.count > kWBMaxAddresses)
            qWarning() << "[APP]MeetingApi_DnsQuery count" << record.count << ", read at most" << kWBMaxAddresses;
        addresses = addressesOf(record);
        for (const QString& ip : addresses)
            qInfo() << "ip:" << ip;
    }
    return addresses;
}

void LumoWBMacDelegate::getHttpDnsWithDomain(const QString& domain,
                                             const std::function<void(const QStringList&, const QString&)>& block)
{
    // The look-up blocks the caller. When it fails the block still runs, with an empty list, so
    // the kit gets its answer.
    const QStringList addresses = lookUpAddresses(domain);
    if (block)
        block(addresses, domain);
}

QString LumoWBMacDelegate::newRequestId()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

void LumoWBMacDelegate::wbIMTokenRefreshWithGroupInfo(const LumoWBImGroupObject& groupInfo,
                                                      const std::function<void(const QVariantMap&)>& block)
{
    GroupMemberTokenReqParams req;
    GroupMemberTokenInfo answer;
    // Zeroing both records makes unset request fields empty, and lets the error code and text be
    // read even if the call fills in neither.
    std::memset(&req, 0, sizeof(req));
    std::memset(&answer, 0, sizeof(answer));
    wbCopyField(req.reqId, newRequestId().toUtf8());
    wbCopyField(req.groupId, groupInfo.group_id.toUtf8());
    wbCopyField(req.businessTag, groupInfo.business_tag.toUtf8());
    wbCopyField(req.guid, groupInfo.guid.toUtf8());
    wbCopyField(req.userId, groupInfo.user_id.toUtf8());
    // On failure the block is not called at all, unlike the address look-up, which answers with an
    // empty list.
    if (MeetingApi_GetGroupMemberToken(&req, &answer, nullptr) != 0) {
        qWarning() << "MeetingApi_GetGroupMemberToken errorCode:" << answer.errCode
                   << ",errorInfo:" << wbFieldText(answer.errInfo, sizeof(answer.errInfo));
        return;
    }
    if (!block)
        return;
    QVariantMap token;
    token.insert(QStringLiteral("groupToken"), wbFieldText(answer.token, sizeof(answer.token)));
    // Both times are widened to qlonglong, which QVariant stores directly as a 64-bit number.
    token.insert(QStringLiteral("tokenCreateTime"), qlonglong(answer.createTime));
    token.insert(QStringLiteral("tokenExpiration"), qlonglong(answer.expiration));
    block(token);
}

QString LumoWBMacDelegate::uploadResultText(int code)
{
    switch (code) {
    case 1002: return QObject::tr("请求参数错误");
    case 1018: return QObject::tr("文件大小超限");
    case 1019: return QObject::tr("您上传的图片含敏感内容，请重新上传");
    case 1020: return QObject::tr("文件格式错误，只支持jpg、png、jpeg");
    case 3014: return QObject::tr("访问未授权");
    default: return QString();
    }
}

void LumoWBMacDelegate::wbUploadImageResultWithCode(int code)
{
    // Code 1018 has a text and shows a toast; a code outside the table gives an empty text and is
    // only logged.
    const QString text = uploadResultText(code);
    if (text.isEmpty()) {
        qInfo() << "[APP]wbUploadImageResultWithCode" << code << ": no toast";
        return;
    }
    roomToast(text);
}

// The kit reports disabling while the hub signal carries enabling, hence the negation: disable
// true is sent as false.
void LumoWBMacDelegate::wbOperationDisableWithTool(int tool, bool disable)
{
    qInfo() << "tool:" << tool << ",disable:" << disable;
    emit QGlobalData::Instance().sigWBToolEnable(tool, !disable);
}

void LumoWBMacDelegate::wbShowToastTextWithToast(const QString& toast)
{
    // Shown as written: markup in the kit's text is not taken as rich text.
    roomToast(toast);
}

void LumoWBMacDelegate::wbNetworkChangedWithIsConnected(bool isConnected)
{
    qInfo() << "wbNetworkChangedWithIsConnected, isConnected:" << isConnected;
    emit QGlobalData::Instance().sigWBNetworkChange(isConnected);
}

// Only logged; no signal follows.
void LumoWBMacDelegate::wbAnnotationClickedWithClicked(bool clicked)
{
    qInfo() << "[APP]wbAnnotationClickedWithClicked, bClicked:" << clicked;
}
