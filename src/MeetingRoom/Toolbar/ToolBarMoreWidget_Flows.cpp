// The more menu's flows: check-in, live subtitles, the AI summary and the
// control assistant's page.
#include "MeetingRoom/Toolbar/ToolBarMoreWidget.h"

#include "Common/Toast.h"
#include "Component/WindowKind.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MeetingRoom/Attendees/CheckInReminder.h"
#include "MeetingRoom/Toolbar/ToolbarMoreButton.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QDebug>
#include <QTimer>
#include <QUrl>

namespace {
// Wait before the "subtitles closed" toast, after which the state is read again.
constexpr int kSubtitleOffToastMs = 200;
constexpr int kRoomStarting = 100147;
// Shared by two flows: onTranslateStatus leaves out its toast for this code, and onAISummaryResult
// picks the text that asks for subtitles first.
constexpr int kSubtitlesNeeded = 100149;

// Encodes the UTF-8 bytes of the value, so "a&b=c" becomes "a%26b%3Dc". The result is plain ASCII,
// which is why fromLatin1 loses nothing.
QString encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }
} // namespace

// ---- check-in -----------------------------------------------------------------

bool ToolBarMoreWidget::canStartCheckIn()
{
    QGlobalData& hub = QGlobalData::Instance();
    // Read by reposBtn for the row's text and by OnClickCheckIn for its action. Both must keep to
    // this one test, or the row would announce something other than what it does.
    return hub.m_bStartCheckIn && !hub.IsLocalStartSignIn();
}

// bSignedIn counts only when no new check-in can be started.
void ToolBarMoreWidget::showCheckIn(bool bCanStart, bool bSignedIn)
{
    if (bCanStart)
        setCheckInText(tr("发起签到"));
    else
        setCheckInText(bSignedIn ? tr("查看签到") : tr("开始签到"));
}

void ToolBarMoreWidget::OnClickCheckIn()
{
    QGlobalData& hub = QGlobalData::Instance();
    // The state is read at the click, not taken from the row's text, as it may have changed since
    // the layout. The order matters: starting wins over viewing, and a user who has not checked in
    // gets the reminder.
    if (canStartCheckIn()) {
        emit sigMoreCheckIn(true);
    } else if (hub.m_bSignedIn) {
        emit sigMoreCheckIn(false);
    } else {
        CheckInReminder::show();
    }
    hide();
}


// ---- live subtitles -------------------------------------------------------------

void ToolBarMoreWidget::OnClickOpenV2Subtitle()
{
    // The menu is gone before the prompt opens. Switching off needs no prompt and ends below.
    hide();
    if (CGlobalSubtitleData::bOpenV2Subtitle) {
        emit sigMoreSubtitles(false);
        return;
    }
    // Switched on only once the user agrees: a prompt that is replaced by
    // another one never answers, and must not leave the subtitles marked on.
    // Asked for by the user's click (also on the share toolbar's menu, the
    // room minimised): it takes the focus.
    QPointer<ToolBarMoreWidget> self(this);
    WindowKind::openForUser(DlgLumoMsgBox::ShowDlgNonblockTip(
        tr("提示"), tr("确定开启字幕？"),
        [self](int iType, void*) {
            // Only type 1 is agreement. The flag is static, so it can be cleared even when the
            // menu no longer exists; the signal needs a live menu.
            if (iType != 1 || !self) {
                CGlobalSubtitleData::bOpenV2Subtitle = false;
                return;
            }
            emit self->sigMoreSubtitles(true);
        },
        true, tr("确定"), tr("取消")));
}

void ToolBarMoreWidget::onSubtitleItemBtn(int iBtnType)
{
    qInfo() << "sigClickSubtitleItemBtn, iBtnType:" << iBtnType;
    // Type 0 calls the flow directly and leaves m_bUserClickV2Subtitle as it is, whereas
    // onTabMenuItem goes through the button's signal and sets it.
    if (iBtnType == 1)
        emit sigMoreBasicMeetingSetting();
    else if (iBtnType == 0)
        OnClickOpenV2Subtitle();
}

void ToolBarMoreWidget::onTabMenuItem(int iTabBtnType, int iMenuID)
{
    if (iMenuID != 2)
        return;
    if (iTabBtnType == 0)
        emit m_pBtnOpenV2Subtitle->clicked(false);
    else if (iTabBtnType == 1)
        emit m_pBtnAISummary->clicked(false);
}

void ToolBarMoreWidget::onTranslateStatus(int iCode)
{
    const char* byUser = m_bUserClickV2Subtitle ? "true" : "false";
    if (iCode == 0)
        qInfo() << "[APP]subtitle state set, open:" << CGlobalSubtitleData::bOpenV2Subtitle
                << ", m_bUserClickV2Subtitle:" << byUser;
    else
        qInfo() << "[APP]sigFailToOpenSubtitle, m_bUserClickV2Subtitle:" << byUser << "code:" << iCode;
    // Copied and cleared before the branches, so one click counts for one result, a failed one
    // included.
    const bool bUserClick = m_bUserClickV2Subtitle;
    m_bUserClickV2Subtitle = false;
    QGlobalData& hub = QGlobalData::Instance();
    if (iCode == 0) {
        // After a language change the state is announced with false as second argument and no
        // toast is shown.
        if (CGlobalSubtitleData::bCheckLangChange) {
            emit hub.sigOpenV2Subtitle(CGlobalSubtitleData::bOpenV2Subtitle, false);
        } else {
            if (CGlobalSubtitleData::bOpenV2Subtitle)
                roomToast(tr("当前字幕仅自己可见"));
            emit hub.sigOpenV2Subtitle(CGlobalSubtitleData::bOpenV2Subtitle, true);
            // The lambda needs the copy, since the member is already reset. The flag is read again
            // after 200 ms, so subtitles switched on meanwhile get no "closed" toast, and with
            // this as context the timer dies with the menu.
            QTimer::singleShot(kSubtitleOffToastMs, this, [bUserClick] {
                if (!CGlobalSubtitleData::bOpenV2Subtitle && bUserClick)
                    roomToast(tr("字幕已关闭"));
            });
        }
        CGlobalSubtitleData::bCheckLangChange = false;
        // Tested outside the branch above, so the transcript groups are left after a language
        // change too if the subtitles are off.
        if (!CGlobalSubtitleData::bOpenV2Subtitle)
            emit sigSubtitlesClosed();
        return;
    }
    if (iCode == kRoomStarting)
        roomToast(tr("转写转译房间正在初始化"));
    else if (iCode != kSubtitlesNeeded)
        roomToast(tr("字幕开启失败，请重试"));
    // Runs for each failure, including kSubtitlesNeeded, which shows no toast.
    revertV2Subtitle();
}

// Flips the flag back, so it relies on the flag already holding the requested state: a failed
// switch-on finds true and leaves false. Calling it twice for one failure would undo the
// correction.
void ToolBarMoreWidget::revertV2Subtitle()
{
    CGlobalSubtitleData::bOpenV2Subtitle = !CGlobalSubtitleData::bOpenV2Subtitle;
    emit QGlobalData::Instance().sigOpenV2Subtitle(CGlobalSubtitleData::bOpenV2Subtitle, false);
    CGlobalSubtitleData::bCheckLangChange = false;
}

// ---- AI summary -----------------------------------------------------------------

void ToolBarMoreWidget::onAISummaryClicked(bool bChecked)
{
    qInfo() << "toolButton_aiSummary, bChecked:" << (bChecked ? "true" : "false");
    // A running summary is closed at once, without a prompt. Starting one needs the subtitles on
    // and then the user's consent.
    if (CGlobalSubtitleData::bOpenAISummary) {
        emit QGlobalData::Instance().sigClickAISummary(false);
        CGlobalSubtitleData::bOpenAISummary = false;
        setAISummaryText(tr("AI总结"));
    } else if (!CGlobalSubtitleData::bOpenV2Subtitle) {
        // The summary is made from the live subtitles: without them the
        // service would refuse what the user just confirmed.
        refuseAISummary(tr("请先开启字幕，再使用AI总结"));
    } else {
        // The prompt may outlive the menu (the room closes under it). Asked
        // for by the user's click: it takes the focus.
        QPointer<ToolBarMoreWidget> self(this);
        WindowKind::openForUser(DlgLumoMsgBox::ShowDlgNonblockTip(
            tr("提示"), tr("确定使用AI将会议内容进行总结？"),
            [self](int iType, void*) {
                if (!self) {
                    qInfo() << "[APP]AI summary prompt answered after the meeting, ignored";
                    return;
                }
                // Agreement just passes the wish on; the summary is marked as open in
                // onAISummaryResult, once the start has succeeded.
                if (iType == 1) {
                    emit self->sigMoreAISummary();
                    return;
                }
                self->setAISummaryText(tr("AI总结"));
                CGlobalSubtitleData::bOpenAISummary = false;
            },
            true, tr("确定"), tr("取消")));
    }
    // Runs right after the prompt is opened, not after it is answered.
    hide();
}

void ToolBarMoreWidget::onAISummaryResult(int iCode)
{
    // The single place that sets bOpenAISummary to true, so text and flag change together on
    // success.
    if (iCode == 0) {
        qInfo() << "[APP]AI summary started";
        emit QGlobalData::Instance().sigClickAISummary(true);
        setAISummaryText(tr("关闭AI总结"));
        CGlobalSubtitleData::bOpenAISummary = true;
        return;
    }
    qInfo() << "[APP]sigFailToOpenSubtitle in ToolBarMoreWidget" << iCode;
    refuseAISummary(iCode == kSubtitlesNeeded ? tr("请先开启字幕，再使用AI总结") : tr("获取总结失败，请重新操作"));
}

// Puts text and flag back to "not running", whether the refusal comes before the request or from
// its result.
void ToolBarMoreWidget::refuseAISummary(const QString& qstrWhy)
{
    DlgLumoMsgBox::ShowDlgNonblockTip(tr("提示"), qstrWhy, {}, true, tr("知道了"), QString());
    setAISummaryText(tr("AI总结"));
    CGlobalSubtitleData::bOpenAISummary = false;
}

void ToolBarMoreWidget::onCloseAISummary()
{
    // Follows a close made elsewhere: it resets the state and the round but sends no
    // sigClickAISummary, unlike a click on the row.
    CGlobalSubtitleData::bOpenAISummary = false;
    setAISummaryText(tr("AI总结"));
    CGlobalSubtitleData::bAISummaryFlowEnd = true;
    CGlobalSubtitleData::nAISummaryRoundId = 0;
}

// ---- control assistant ------------------------------------------------------------

QString ToolBarMoreWidget::BuildControlAssistantUrl(const QString& qstrAddress, const QString& qstrToken,
                                                    const QString& qstrCustomerId, const QString& qstrSubscribeId,
                                                    const QString& qstrMeetingId)
{
    // One arg() call fills all places in a single pass. Chained calls would search the values
    // already inserted: an encoded "=" is "%3D", and its "%3" would be taken for the third place.
    // The address goes in as it is, and the customer id is used twice.
    return QStringLiteral("%1?accessToken=%2&customerId=%3&subscribeId=%4&control_customer_id=%5&meetingId=%6")
        .arg(qstrAddress, encoded(qstrToken), encoded(qstrCustomerId), encoded(qstrSubscribeId),
             encoded(qstrCustomerId), encoded(qstrMeetingId));
}

void ToolBarMoreWidget::on_toolButtonControlAssistant_clicked()
{
    qInfo() << "更多-会控助手被点击";
    hide();
    emit sigMoreControlAssistant();
}
