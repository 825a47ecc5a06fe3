// The breakout rights and data the meeting controller forwards to the room:
// the local user's rights, kept by the room and handed to both breakout
// dialogs, and the settings, members, help list and start for the panel.
#include "MeetingRoom/MeetingRoomDialog.h"

#include "Common/LogMask.h"
#include "MeetingRoom/MeetingRoomGroupDiscussion.h"
#include "MeetingRoom/MeetingRoomGroupDiscussionIn.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <cmath>
#include <limits>
#include <optional>

namespace {

// The discuss_status value that counts as a running discussion; every other value is treated as
// not running.
constexpr int kDiscussRunning = 2;

// Masks the payload before it reaches the log, so the handlers should log through this helper
// rather than print the JSON directly.
void logPayload(const char* pszWhat, const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::" + QString::fromLatin1(pszWhat)
                      << LogMask::maskText(QString::fromStdString(json));
}

// A whole number that fits an int; anything else is no value (logged).
std::optional<int> intOf(const QJsonObject& obj, const char* pszKey)
{
    const QJsonValue value = obj.value(QLatin1String(pszKey));
    // A missing key is normal, since a message may carry only some of the fields, so it gives no
    // warning.
    if (value.isUndefined())
        return std::nullopt;
    // The NaN default makes a value of another type fail the checks below instead of passing as 0.
    const double d = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    // The range is checked before the cast because converting a double outside int's range is
    // undefined in C++. For example, 3000000000 exceeds 2147483647 and is refused, and so is the
    // text "5".
    if (!value.isDouble() || !std::isfinite(d) || d < std::numeric_limits<int>::min()
        || d > std::numeric_limits<int>::max()) {
        qWarning() << "[APP]OnSetCustomerGroupRiht:" << pszKey << "is no number of the expected range, ignored";
        return std::nullopt;
    }
    return static_cast<int>(d);
}

} // namespace

// Applies whichever of the three fields are present and usable; the others keep their stored
// values. JSON that does not parse changes nothing, not even the global discussion flag.
void MeetingRoomDialog::OnSetCustomerGroupRiht(const std::string& json)
{
    logPayload("OnSetCustomerGroupRiht", json);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning() << "[APP]OnSetCustomerGroupRiht: the breakout rights do not parse:" << error.errorString();
        return;
    }
    if (doc.isObject()) {
        const QJsonObject obj = doc.object();
        const QJsonValue auth = obj.value(QLatin1String("auth"));
        if (auth.isString())
            m_qstrGroupAuth = auth.toString();
        else if (!auth.isUndefined())
            qWarning() << "[APP]OnSetCustomerGroupRiht: auth is no text, ignored";
        if (const std::optional<int> status = intOf(obj, "discuss_status"))
            m_iDiscussStatus = *status;
        // The dialogs are updated only in this branch. A message without a usable max_grs changes
        // just the stored right and status.
        if (const std::optional<int> maxGroups = intOf(obj, "max_grs")) {
            m_iMaxGroups = *maxGroups;
            if (m_pGroupDiscussion)
                m_pGroupDiscussion->SetMaxGroup(m_iMaxGroups);
            if (m_pGroupDiscussionIn) {
                // auth and max_grs have been stored by now, so the right handed over is built
                // after both updates. It must be set before GetRightAuth is asked below.
                m_pGroupDiscussionIn->SetCustomerGroupRight(customerGroupRight());
                // A viewer may not manage groups, so both breakout dialogs are hidden, not
                // deleted; their pointers stay valid.
                if (m_pGroupDiscussionIn->GetRightAuth() == QLatin1String("VIEWER")) {
                    if (m_pGroupDiscussion)
                        m_pGroupDiscussion->hide();
                    m_pGroupDiscussionIn->hide();
                }
            }
        }
    } else {
        qWarning() << "[APP]OnSetCustomerGroupRiht: the breakout rights are no object";
    }
    // Also reached when the JSON is valid but no object, in which case the stored status is simply
    // passed on again. Status 2 sets the flag to false, and 1 sets it to true.
    CGlobal::Instance().SetDiscussNotRunning(m_iDiscussStatus != kDiscussRunning);
}

// Like the three handlers below, forwards the raw JSON to the panel. InitChildDlg creates that
// panel and DeInitChildDlg resets its pointer, so without a panel the payload is only logged, not
// kept for later.
void MeetingRoomDialog::OnSyncDiscussGroupSetting(const std::string& json)
{
    logPayload("OnSyncDiscussGroupSetting", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->SetDiscussGroupSetting(json);
}

void MeetingRoomDialog::OnSyncDiscussGroupMember(const std::string& json)
{
    logPayload("OnSyncDiscussGroupMember", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->SyncDiscussGroupMember(json);
}

void MeetingRoomDialog::OnSyncAskHelpList(const std::string& json)
{
    logPayload("OnSyncAskHelpList", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnSyncAskHelpList(json);
}

void MeetingRoomDialog::OnStartDiscuss(const std::string& json)
{
    logPayload("OnStartDiscuss", json);
    if (m_pGroupDiscussionIn)
        m_pGroupDiscussionIn->OnStartDiscuss(json);
}
