/*
 * Shows the topic, number and attendees of a joined meeting and runs the exit from it. Init copies
 * the joined record into members and starts listening to the middle layer; later handlers change
 * those members and call updateLabels to bring the two labels up to date. Leaving takes two steps:
 * on_ExitMeeting hides the room and asks the media library to leave, and on_middleLayerPostMsg
 * reports the room as finished once the library confirms. Init must have run for that confirmation
 * to arrive. Records passed as raw pointers are released here, except the one given to
 * ReJoinMeeting.
 */
#include "MeetingRoomDialog.h"
#include "Common/LogMask.h"

#include "Common/RtcHelper.h"
#include "Common/WindowIds.h"
#include "QGlobalDataProcess.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QLabel>
#include <QVBoxLayout>

MeetingRoomDialog::MeetingRoomDialog(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Dialog);
    setObjectName(QStringLiteral("MeetingRoomDialog"));
    setWindowTitle(CGlobal::Instance().GetAppName());
    resize(960, 600);

    auto* layout = new QVBoxLayout(this);
    m_pLabelTitle = new QLabel(this);
    m_pLabelTitle->setObjectName(QStringLiteral("labelMeetingTitle"));
    m_pLabelTitle->setAlignment(Qt::AlignCenter);
    m_pLabelAttendees = new QLabel(this);
    m_pLabelAttendees->setObjectName(QStringLiteral("labelAttendees"));
    m_pLabelAttendees->setAlignment(Qt::AlignCenter);
    m_pLabelAttendees->setWordWrap(true);
    layout->addStretch();
    layout->addWidget(m_pLabelTitle);
    layout->addWidget(m_pLabelAttendees);
    layout->addStretch();

    // The hub is connected already in the constructor, so its exit and raise requests reach the
    // room even before Init.
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigExitMeeting, this, &MeetingRoomDialog::onHubExitMeeting);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigRaiseMeetingRoom, this,
            &MeetingRoomDialog::onHubRaiseMeetingRoom);
}

MeetingRoomDialog::~MeetingRoomDialog() = default;

// Owns the record from the call on and releases it on both paths. A null record is accepted: the
// labels then show empty values, and the listener is connected all the same.
void MeetingRoomDialog::Init(void* pJoinedRecord, bool bDualScreen)
{
    auto* record = static_cast<stMsgContent*>(pJoinedRecord);
    // A repeated call must still release its record, or it would leak. Returning here also avoids
    // a second PostMsg connection, which would deliver each message twice.
    if (m_bInited) {
        qWarning() << "[APP]MeetingRoomDialog::Init called twice, record ignored";
        ZelReleaseMsgContent(record);
        return;
    }
    m_bInited = true;
    qInfo() << "[APP]MeetingRoomDialog::Init, bDualScreen:" << bDualScreen;
    if (record) {
        m_qstrTopic = QString::fromStdString(record->meeting_topic);
        m_qstrNumber = QString::fromStdString(record->meeting_number);
        CGlobal::Instance().m_strJoinedMeetingInfo = record->meeting_id;
        for (size_t i = 0; i < record->customers.size(); ++i) {
            // The first customer in the record is taken as the local user, so the order of the
            // list matters. With no customers the role stays 0, which GetRightAuth reports as
            // VIEWER.
            if (i == 0)
                m_iLocalRole = record->customers[i].role;
            m_lstAttendees << QString::fromStdString(record->customers[i].nick_name);
        }
        // The texts have been copied into members by now; the record must not be read after this
        // point.
        ZelReleaseMsgContent(record);
    }
    updateLabels();
    connect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
            &MeetingRoomDialog::on_middleLayerPostMsg);
}

// Role 1 gives HOST and 2 gives ADMIN. Any other value, including the initial 0, falls through to
// VIEWER, so an unknown role gets the lowest right.
QString MeetingRoomDialog::GetRightAuth() const
{
    if (m_iLocalRole == 1)
        return QStringLiteral("HOST");
    if (m_iLocalRole == 2)
        return QStringLiteral("ADMIN");
    return QStringLiteral("VIEWER");
}

// Merges a fresh record into the running room. An empty topic or an empty customer list keeps the
// old topic or role, while the attendee names are replaced as a whole. The record is not released
// here, unlike in Init.
void MeetingRoomDialog::ReJoinMeeting(stMsgContent* pRecord)
{
    qInfo() << "[APP]MeetingRoomDialog::ReJoinMeeting";
    if (!pRecord)
        return;
    if (!pRecord->meeting_topic.empty())
        m_qstrTopic = QString::fromStdString(pRecord->meeting_topic);
    // Same rule as in Init: the first customer carries the local role.
    if (!pRecord->customers.empty())
        m_iLocalRole = pRecord->customers.front().role;
    m_lstAttendees.clear();
    for (const FullCustomerInfo& c : pRecord->customers)
        m_lstAttendees << QString::fromStdString(c.nick_name);
    updateLabels();
}

void MeetingRoomDialog::OnJoinedMeetingBroadcast(FullCustomerInfo info)
{
    m_lstAttendees << QString::fromStdString(info.nick_name);
    updateLabels();
}

// The integer carries a pointer to a heap record that this method deletes, so the caller must not
// use it after the call. Zero is ignored.
void MeetingRoomDialog::UpdateChatMessage(uintptr_t pRecord, bool bAllGroup, bool bSelf)
{
    auto* record = reinterpret_cast<MeetingChatRecord*>(pRecord);
    if (!record)
        return;
    // Only the length of the message goes into the log, not its text.
    qInfo() << "[APP]MeetingRoomDialog::UpdateChatMessage, all:" << bAllGroup << ", self:" << bSelf
            << ", sender:" << record->qstrSender << ", length:" << record->qstrMessage.size();
    delete record;
}

void MeetingRoomDialog::OnSetHost(const CCustomerInfo&, CCustomerInfo, bool bSet)
{
    qInfo() << "[APP]MeetingRoomDialog::OnSetHost" << bSet;
}

void MeetingRoomDialog::OnModifyOtherNickName(const CCustomerInfo&, CCustomerInfo, const std::string& name, bool)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnModifyOtherNickName" << QString::fromStdString(name);
}

// wParam carries a stMsgContent pointer whose ownership passes to this method. An empty topic
// leaves the title unchanged, but the record is released either way.
void MeetingRoomDialog::OnModifyMeetingTheme(uintptr_t wParam, uintptr_t)
{
    auto* record = reinterpret_cast<stMsgContent*>(wParam);
    if (!record)
        return;
    if (!record->meeting_topic.empty()) {
        m_qstrTopic = QString::fromStdString(record->meeting_topic);
        updateLabels();
    }
    ZelReleaseMsgContent(record);
}

void MeetingRoomDialog::OnSetCustomerGroupRiht(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSetCustomerGroupRiht" << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncDiscussGroupSetting(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncDiscussGroupSetting" << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncDiscussGroupMember(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncDiscussGroupMember" << LogMask::maskText(QString::fromStdString(json));
}
void MeetingRoomDialog::OnSyncAskHelpList(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnSyncAskHelpList" << QString::fromStdString(json);
}
void MeetingRoomDialog::OnStartDiscuss(const std::string& json)
{
    qInfo().noquote() << "[APP]MeetingRoomDialog::OnStartDiscuss" << QString::fromStdString(json);
}
void MeetingRoomDialog::OnOpenSpeechRecognition() { qInfo() << "[APP]MeetingRoomDialog::OnOpenSpeechRecognition"; }
void MeetingRoomDialog::OnCloseSpeechRecognition() { qInfo() << "[APP]MeetingRoomDialog::OnCloseSpeechRecognition"; }

void MeetingRoomDialog::share_ShowLumoWhiteBoard(const QString& qstrShareUserID, const QString& qstrShareUserName,
                                                 bool bLocalShare, bool bAnnotation)
{
    qInfo() << "[APP]MeetingRoomDialog::share_ShowLumoWhiteBoard, qstrShareUserName:" << qstrShareUserName
            << ", userID:" << qstrShareUserID << bLocalShare << bAnnotation;
}

void MeetingRoomDialog::share_HideLumoWhiteBoard() { qInfo() << "[APP]MeetingRoomDialog::share_HideLumoWhiteBoard"; }

// Starts leaving, once per room: later calls are logged and dropped, so the first end code is the
// one reported. The room object stays alive until the media library's answer arrives in
// on_middleLayerPostMsg.
void MeetingRoomDialog::on_ExitMeeting(int iEndCode)
{
    if (m_bExiting) {
        qInfo() << "[APP]MeetingRoomDialog::on_ExitMeeting already leaving, iEndCode:" << iEndCode;
        return;
    }
    // Set before any signal or library call, because a directly connected slot could call back in
    // here, and because on_middleLayerPostMsg accepts the exit message only while this flag is
    // set.
    m_bExiting = true;
    m_iEndCode = iEndCode;
    qInfo() << "[APP]MeetingRoomDialog::on_ExitMeeting, iEndCode:" << iEndCode;
    hide();
    // Passes on m_qstrEndMsg as it is now, so whoever wants a reason shown must set it before
    // calling on_ExitMeeting.
    emit QGlobalDataSignals::Instance().sigShowMainWidget(iEndCode, m_qstrEndMsg);
    if (CGlobal::Instance().IsOpenAutoDownloadUpgrade()) {
        // With automatic downloads on, look for an upgrade once the meeting is over.
        QGlobalDataProcess::Instance().Delay2CheckUpdate(1000);
        qInfo() << "IsOpenAutoDownloadUpgrade:" << "true";
    }
    // Comes last, after the main window has been told, so the user does not wait for the media
    // library to finish.
    RtcHelper::instance()->ExitMeeting();
}

// Second half of leaving. An exit-room message that arrives without a preceding on_ExitMeeting is
// ignored, as are all other messages.
void MeetingRoomDialog::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg == WM_RTC_EXIT_ROOM && m_bExiting) {
        qInfo() << "[APP]MeetingRoomDialog media room left, iEndCode:" << m_iEndCode;
        // Once: the controller closes the room on this signal.
        disconnect(CZelSignalListener::GetInstance(), &CZelSignalListener::PostMsg, this,
                   &MeetingRoomDialog::on_middleLayerPostMsg);
        // Must stay the last statement: the receiver may close the room, so no member may be
        // touched afterwards.
        emit QGlobalDataSignals::Instance().sigExitMeetingRoom(m_iEndCode);
    }
}

void MeetingRoomDialog::onHubExitMeeting()
{
    qInfo() << "QGlobalDataSignals::sigExitMeeting";
    // Both texts are filled in first because on_ExitMeeting sends m_qstrEndMsg along with its
    // signal.
    m_qstrEndMsg = QStringLiteral("翎舟已退出，您已退出会议");
    m_qstrChatQuitNotice = m_qstrEndMsg;
    on_ExitMeeting(MEETING_END_LEAVE);
}

void MeetingRoomDialog::onHubRaiseMeetingRoom()
{
    // showNormal would end full-screen mode, so a full-screen room is left as it is.
    if (isFullScreen())
        return;
    showNormal();
    raise();
    activateWindow();
}

// Rebuilds both labels from the members; call it after changing the topic, number or attendee
// list. Two attendees A and B give "参会人（2）：A、B".
void MeetingRoomDialog::updateLabels()
{
    // The two-argument form of arg fills both places in one pass, so a topic that itself contains
    // "%2" is not mistaken for a placeholder.
    m_pLabelTitle->setText(QStringLiteral("%1\n会议号：%2").arg(m_qstrTopic, m_qstrNumber));
    // The count goes in before the names, so a percent sign in a name cannot take the place of the
    // count.
    m_pLabelAttendees->setText(QStringLiteral("参会人（%1）：%2")
                                   .arg(m_lstAttendees.size())
                                   .arg(m_lstAttendees.join(QStringLiteral("、"))));
}
