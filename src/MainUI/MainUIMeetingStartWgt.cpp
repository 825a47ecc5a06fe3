/*
 * Builds the page that starts a meeting, checks what was typed and hands name, password, scope and
 * device choices to MeetingController. showEvent refills the fields at each show,
 * TestShowMeetingRange keeps the range pop-up and the start button's place in step, and a click
 * runs the checks before startNow. One shared timer ends the lock on the start button, and hub
 * signals shorten or extend that lock. While a meeting is on, the start is parked in m_endWait,
 * and the signal that would free the button is then ignored.
 */
#include "MainUI/MainUIMeetingStartWgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "MainUI/DlgMeetingRange.h"
#include "MainUI/MainUiResources.h"
#include "MainUI/MeetingEndWait.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QCheckBox>
#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace {
const char kTipIcon[] = ":/Image/video/tishi_2x.png";

QLabel* makeLabel(const QString& text, const char* name, const QRect& rect, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    return label;
}

QLineEdit* makeEdit(const char* name, const QRect& rect, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(rect);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    return edit;
}
} // namespace

MainUIMeetingStartWgt::MainUIMeetingStartWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUIMeetingStartWgt"));
    resize(672, 600);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrameStartMeeting"));
    m_pFrame->setFrameShape(QFrame::NoFrame);
    m_pFrame->setGeometry(0, 0, 672, 580);
    makeLabel(QStringLiteral("发起会议"), "lblStartMeeting", QRect(40, 13, 65, 22), m_pFrame);
    m_pMeetingNo = makeLabel(QString(), "lblMeetingNo", QRect(106, 12, 331, 22), m_pFrame);
    makeLabel(QStringLiteral("入会密码"), "lblMeetingPassword", QRect(199, 69, 154, 20), m_pFrame);
    m_pPassword = makeEdit("leMeetingPassword", QRect(200, 93, 272, 40), m_pFrame);
    m_pPassword->setEchoMode(QLineEdit::Password);
    makeLabel(QStringLiteral("入会名称"), "lblMeetingName", QRect(199, 149, 154, 20), m_pFrame);
    m_pName = makeEdit("leMeetingName", QRect(200, 173, 272, 40), m_pFrame);
    m_pName->setPlaceholderText(QStringLiteral("请设置您在会议中的名字"));
    m_pMic = new QCheckBox(QStringLiteral("麦克风"), m_pFrame);
    m_pMic->setObjectName(QStringLiteral("ckxMicrophone"));
    m_pMic->setGeometry(200, 230, 131, 20);
    m_pCamera = new QCheckBox(QStringLiteral("摄像头"), m_pFrame);
    m_pCamera->setObjectName(QStringLiteral("ckxCamera"));
    m_pCamera->setGeometry(403, 230, 131, 20);
    m_pAdvance = new QPushButton(QStringLiteral("高级设置"), m_pFrame);
    m_pAdvance->setObjectName(QStringLiteral("pushButtonAdvance"));
    m_pAdvance->setGeometry(200, 270, 272, 40);
    m_pStart = new QPushButton(QStringLiteral("发起会议"), m_pFrame);
    m_pStart->setObjectName(QStringLiteral("pbStartMeeting"));
    m_pStart->setGeometry(200, 340, 272, 40);
    m_pVideo = new QRadioButton(QStringLiteral("视频会议"), m_pFrame);
    m_pVideo->setObjectName(QStringLiteral("radioButtonRuzodOzading"));
    m_pVoice = new QRadioButton(QStringLiteral("语音会议"), m_pFrame);
    m_pVoice->setObjectName(QStringLiteral("radioButtoVoiceMeeting"));
    setTabOrder(m_pPassword, m_pName);
    setTabOrder(m_pName, m_pVideo);
    setTabOrder(m_pVideo, m_pVoice);
    setTabOrder(m_pVoice, m_pStart);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingstartwgt.qss"));
    // The style sheet's text colour would draw the hints as typed text.
    for (QLineEdit* edit : {m_pPassword, m_pName}) {
        // Applies the style sheet to the edit first, so the palette copied next already carries
        // its colours and just the hint colour is replaced.
        edit->ensurePolished();
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, QColor(0xBC, 0xBD, 0xBF));
        edit->setPalette(palette);
    }

    // Digits only; the length is limited at show by the password rule.
    m_pPassword->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{6}")), m_pPassword));
    // The limit counts UTF-16 units. The validator below wants at least one character that is not
    // white space, yet blanks can still be typed as unfinished input, so the click trims the name
    // and tests it again.
    m_pName->setMaxLength(16);
    m_pName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^\\s*(?:\\S\\s*){1,16}$")), m_pName));
    connect(m_pName, &QLineEdit::textChanged, this, &MainUIMeetingStartWgt::onNameChanged);
    connect(m_pStart, &QPushButton::clicked, this, &MainUIMeetingStartWgt::on_pbStartMeeting_clicked);
    connect(m_pAdvance, &QPushButton::clicked, this, &MainUIMeetingStartWgt::on_pushButtonAdvance_clicked);

    m_pVideo->setChecked(true);
    m_pVideo->hide();
    m_pVoice->hide();

    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &MainUIMeetingStartWgt::OnTimer);
    m_pPassword->installEventFilter(this);
    installEventFilter(this);

    m_pMic->setChecked(true);
    m_pCamera->setChecked(true);
    m_pMeetingRange = new DlgMeetingRange(this);
    m_pMeetingRange->hide();
    // QRect::bottom() is y + height - 1, so the + 1 gives the first row below the box: 230 + 20 =
    // 250, and the gap of 6 makes it 256.
    m_pMeetingRange->move(m_pMic->x(), m_pMic->geometry().bottom() + 1 + 6);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigMainUiShowMeetingRange, this, &MainUIMeetingStartWgt::slotShowMeetingRangeWgt);
    connect(m_pMeetingRange, &DlgMeetingRange::sigSaveMeetingRange, this, &MainUIMeetingStartWgt::slotSaveMeetingRange);
    connect(&hub, &QGlobalDataSignals::sigCanJoinMeeting, this, &MainUIMeetingStartWgt::onCanJoinMeeting);
    connect(&hub, &QGlobalDataSignals::sigCanNotJoinMeeting, this, &MainUIMeetingStartWgt::onCanNotJoinMeeting);
    connect(&hub, &QGlobalDataSignals::sigReturnMeetingExist, this, &MainUIMeetingStartWgt::onReturnMeetingExist);

    CGlobal& settings = CGlobal::Instance();
    // Loaded before the stateChanged connections below, so setting the boxes from the stored
    // values does not write them back.
    m_pMic->setChecked(settings.GetStartMicSet());
    m_pCamera->setChecked(settings.GetStartCamSet());
    connect(m_pMic, &QCheckBox::stateChanged, this, [](int state) { CGlobal::Instance().SaveStartMicSet(state != 0); });
    connect(m_pCamera, &QCheckBox::stateChanged, this,
            [](int state) { CGlobal::Instance().SaveStartCamSet(state != 0); });
}

// The setting is compared as text: "2" allows 4 to 6 digits, another value means exactly 4. It is
// read at each call, so the click applies the current rule, while the field's length limit dates
// from the last show.
bool MainUIMeetingStartWgt::allowsSixDigits()
{
    return CGlobal::Instance().GetSignalSysCfgPwdLimit() == QLatin1String("2");
}

int MainUIMeetingStartWgt::GetMeetingScope() const
{
    return m_pMeetingRange->GetSelectRangeIdx();
}

// Refills the page at each show, so a password that was typed but not used gives way to the stored
// one.
void MainUIMeetingStartWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CZelAccountHelper* account = CZelAccountHelper::GetInstance();
    account->GetUserInfoV2();
    m_pPassword->clear();
    const QString name = QGlobalFunc::FilterEmojis(QGlobalFunc::GetJoinMeetingName());
    CGlobal::Instance().LoadJoinCloseCamera(account->GetLoginUserCustomerID());
    TestShowMeetingRange(true);
    // With an empty name or this generic one the field is not touched: it keeps its earlier text
    // or shows the hint.
    if (!name.isEmpty() && name != QStringLiteral("电脑用户")) {
        m_pName->setText(name);
        m_qstrLastName = name;
    }
    if (allowsSixDigits()) {
        m_pPassword->setPlaceholderText(QStringLiteral("请设置4~6位数字密码"));
        m_pPassword->setMaxLength(6);
    } else {
        m_pPassword->setPlaceholderText(QStringLiteral("请设置4位数字密码"));
        m_pPassword->setMaxLength(4);
    }
    // Must follow setMaxLength, because QLineEdit cuts the text to that limit: a stored 123456
    // becomes 1234 when the rule is four digits.
    m_pPassword->setText(CGlobal::Instance().GetLocalStartPwd());
    m_pMeetingNo->setText(
        QStringLiteral("（会议号：%1）").arg(QString::fromUtf8(CZelSignalHelper::GetInstance()->GetUserRoomID().c_str())));
}

// Brings meeting number, range and button layout in line with the current account. With bHide the
// pop-up is closed first; without it an open pop-up stays open and gets the new range.
void MainUIMeetingStartWgt::TestShowMeetingRange(bool bHide)
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const int cloud = CZelAccountHelper::GetInstance()->GetSessionCloudType(1);
    const int64_t company = signal->GetCompanyID();
    const int saved = CGlobal::Instance().LoadLocalMeetingRange();
    m_pMeetingNo->setText(QStringLiteral("（会议号：%1）").arg(QString::fromUtf8(signal->GetUserRoomID().c_str())));
    if (bHide)
        m_pMeetingRange->hide();
    int range = saved;
    // Without a company, and with a cloud type other than 2, the range is forced to 0 whatever was
    // saved: company 0, cloud 1, saved 2 gives 0. With company 0 and cloud 2 the else branch runs
    // and the saved range stands.
    if (company == 0 && cloud != 2) {
        m_pMeetingRange->m_iCompanyId = 0;
        range = 0;
    } else {
        m_pMeetingRange->m_iCompanyId = int(company);
    }
    // While the pop-up is open, the layout set by slotShowMeetingRangeWgt stays. Otherwise the
    // advanced button ends at 270 + 40 = 310, and the gap of 20 puts the start button at y 330.
    if (!m_pMeetingRange->isVisible()) {
        m_pAdvance->show();
        m_pStart->move(m_pStart->x(), m_pAdvance->geometry().bottom() + 1 + 20);
    }
    m_pMeetingRange->SetSelectRange(range);
}

void MainUIMeetingStartWgt::UpdateUserInfo()
{
    TestShowMeetingRange(false);
}

void MainUIMeetingStartWgt::on_pushButtonAdvance_clicked()
{
    emit QGlobalDataSignals::Instance().sigMainUiShowMeetingRange(true);
}

void MainUIMeetingStartWgt::slotShowMeetingRangeWgt(bool bShow)
{
    if (bShow) {
        m_pAdvance->hide();
        m_pMeetingRange->show();
        m_pMeetingRange->raise();
        m_pStart->move(m_pStart->x(), m_pMeetingRange->geometry().bottom() + 1 + 3);
    } else {
        // Hidden before the call, because TestShowMeetingRange restores the two buttons only when
        // the pop-up is not visible.
        m_pMeetingRange->hide();
        TestShowMeetingRange(false);
    }
}

void MainUIMeetingStartWgt::slotSaveMeetingRange()
{
    CGlobal::Instance().SaveLocalMeetingRange(m_pMeetingRange->GetSelectRangeIdx());
}

// The timer repeats by default, so it is stopped by hand after its first timeout.
void MainUIMeetingStartWgt::OnTimer()
{
    m_pStart->setEnabled(true);
    m_pTimer->stop();
}

// Locks the button for 3 seconds against a second start. onCanJoinMeeting can lift the lock
// earlier, and onCanNotJoinMeeting restarts it at 10 seconds.
void MainUIMeetingStartWgt::startNow(const QString& qstrName, const QString& qstrPwd, int iScope, bool bMic,
                                     bool bCam)
{
    MeetingController::Instance()->StartMeeting(qstrName, qstrPwd, iScope, this, bMic, bCam);
    m_pStart->setEnabled(false);
    m_pPassword->clearFocus();
    m_pTimer->start(3000);
}

void MainUIMeetingStartWgt::on_pbStartMeeting_clicked()
{
    qInfo("[APP]MainUIMeetingStartWgt::on_pbStartMeeting_clicked");
    const QString name = m_pName->text().trimmed();
    const QString password = m_pPassword->text();
    const int scope = m_pMeetingRange->GetSelectRangeIdx();
    auto refuse = [this](const QString& text) {
        Toast::showTipNew(this, text, Toast::POS_BOTTOM, 0, -120, QString::fromLatin1(kTipIcon), 3000);
    };
    if (name.isEmpty()) {
        refuse(QStringLiteral("名字不能为空"));
        return;
    }
    const int length = password.size();
    // The validator lets unfinished input such as 123 stand, so the length is checked here: 0
    // means no password, while 5 digits pass under the first rule and fail under the other.
    if (allowsSixDigits()) {
        if (length != 0 && (length < 4 || length > 6)) {
            refuse(QStringLiteral("密码为空或者4~6位数字"));
            return;
        }
    } else if (length != 0 && length != 4) {
        refuse(QStringLiteral("密码为空或者4位数字"));
        return;
    }
    const bool bMic = m_pMic->checkState() != Qt::Unchecked;
    const bool bCam = m_pCamera->checkState() != Qt::Unchecked;
    if (MeetingEndWait::meetingOn()) {
        // The callback reads the fields when it runs, not at the click, so edits made during the
        // wait go into the start.
        m_endWait.wait([this] {
            startNow(m_pName->text().trimmed(), m_pPassword->text(), m_pMeetingRange->GetSelectRangeIdx(),
                     m_pMic->checkState() != Qt::Unchecked, m_pCamera->checkState() != Qt::Unchecked);
        });
        return;
    }
    // Drops a start still waiting from an earlier click, so that it does not follow this one.
    m_endWait.cancel();
    startNow(name, password, scope, bMic, bCam);
    CGlobal::Instance().SaveLocalStartPwd(password);
}

void MainUIMeetingStartWgt::onCanJoinMeeting()
{
    // A waiting start goes out once the meeting is over (MeetingEndWait).
    if (m_endWait.isWaiting())
        return;
    m_pStart->setEnabled(true);
    m_pTimer->stop();
}

// Restarts the shared timer, replacing what was left of an earlier lock. The timeout is the
// fallback that frees the button if no sigCanJoinMeeting follows.
void MainUIMeetingStartWgt::onCanNotJoinMeeting()
{
    m_pTimer->stop();
    m_pStart->setEnabled(false);
    m_pTimer->start(10000);
}

// Codes 101 and 102 lock the button for a fresh 3 seconds; another code frees it at once.
void MainUIMeetingStartWgt::onReturnMeetingExist(int nRet)
{
    if (nRet == 101 || nRet == 102) {
        m_pTimer->stop();
        m_pStart->setEnabled(false);
        m_pTimer->start(3000);
    } else {
        m_pStart->setEnabled(true);
        m_pTimer->stop();
    }
}

// Refuses surrogates, the UTF-16 halves of characters such as emoji, by putting the last accepted
// text back. With Ann accepted, Ann plus an emoji is reset to Ann; that setText emits textChanged
// again, and the nested call takes the else branch and stores Ann.
void MainUIMeetingStartWgt::onNameChanged(const QString& qstrText)
{
    if (HasSurrogate(qstrText)) {
        if (qstrText != m_qstrLastName)
            m_pName->setText(m_qstrLastName);
    } else {
        m_qstrLastName = qstrText;
    }
}

// A press on the password field takes the focus from the name, a press on the page itself takes it
// from both edits. The base result is returned, so the press still reaches its target.
bool MainUIMeetingStartWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == m_pPassword || watched == this)) {
        if (watched != m_pName)
            m_pName->clearFocus();
        if (watched != m_pPassword)
            m_pPassword->clearFocus();
    }
    return QWidget::eventFilter(watched, event);
}
