/*
 * Shows the form for booking a meeting and, once setAppointModify has run, for changing a planned
 * one. The constructor builds the controls, connects them and fills in defaults; showEvent then
 * lines up the rows and, on a booking page, renews the times or the whole form. Clicks on the date
 * and time fields reach one shared picker through the event filter, and the chosen value comes
 * back through onDateTimeSelected. Handlers tie some fields together: the start drives the end,
 * the number type drives early entry, and the screenshot ban drives the watermark. OK checks the
 * input step by step, sends it through CZelSignalHelper and turns the result code into a tip or a
 * signal.
 */
#include "MainUI/MainUiMeetingAppointMeeting.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/MessageTip.h"
#include "Component/ScrollWheelGuard.h"
#include "Component/SelectDateTimeWidget.h"
#include "MainUI/MainUiResources.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingTypes.h"
#include "ZelSignalHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTimer>

namespace {
const QString kTipIcon = QStringLiteral(":/Image/video/tishi_2x.png");
// Shown dates have two-digit months and days. The single M and d of the reading format accept
// those too, so "2024年03月05日 09:00" parses. The two formats must be changed together.
const QString kDateShown = QStringLiteral("yyyy年MM月dd日");
const QString kDateTimeRead = QStringLiteral("yyyy年M月d日 hh:mm");
const QString kEarlyTip = QStringLiteral("仅支持使用随机会议号的时候开启");
const QString kForbidTip = QStringLiteral("开启此功能，将同步开启会议水印");
// Limit for new subjects, in characters. setAppointModify raises it on the field for a stored
// subject that is longer.
constexpr int kTitleMax = 16;

// The private-deployment answer last seen, shared by both pages.
bool s_bPrivateLoginUser = false;

// The result is invalid when either field is empty or does not fit the format, so callers test
// isValid() before using it.
QDateTime readDateTime(const QLineEdit* date, const QLineEdit* time)
{
    return QDateTime::fromString(date->text() + QLatin1Char(' ') + time->text(), kDateTimeRead);
}

// The result is a multiple of 1000: a time 1700000000 seconds and 900 ms after the epoch gives
// 1700000000000.
qint64 toMs(const QDateTime& dt)
{
    // Whole seconds, as the service keeps them.
    return qint64(quint32(dt.toUTC().toSecsSinceEpoch())) * 1000;
}

// Read anew on each call, so a changed setting counts from the next check. "2" selects the longer
// rule; any other text, an empty one included, means exactly four digits.
QString passwordRule() { return CGlobal::Instance().GetSignalSysCfgPwdLimit(); }
// This is the longest length the rule allows, not the sole one: under "2", onOk also accepts four
// or five digits.
int passwordRuleLength() { return passwordRule() == QLatin1String("2") ? 6 : 4; }
} // namespace

MainUiMeetingAppointMeeting::MainUiMeetingAppointMeeting(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    // The sheet before the form: the scroll area polishes its parts as they
    // are made, and a sheet set after them would not reach those.
    GenerateResources(this, QStringLiteral(":/qss/MainUiMeetingAppointMeeting.qss"));
    buildForm();
    ScrollWheelGuard::guardControlsOf(m_pContent);
    // A booking page has nowhere to return to; setAppointModify shows this button.
    m_pBack->hide();
    // The filter acts on the four date and time fields and the two tip icons. Events of the title
    // and password fields pass through it unchanged.
    for (QWidget* w : {static_cast<QWidget*>(m_pTitle), static_cast<QWidget*>(m_pFromDate),
                       static_cast<QWidget*>(m_pFromTime), static_cast<QWidget*>(m_pEndDate),
                       static_cast<QWidget*>(m_pEndTime), static_cast<QWidget*>(m_pPassword),
                       static_cast<QWidget*>(m_pEarlyTip), static_cast<QWidget*>(m_pForbidTip)}) {
        w->setAttribute(Qt::WA_MacShowFocusRect, false);
        w->installEventFilter(this);
    }
    installEventFilter(this);
    // One picker serves the start and the end; m_pCurrentObj remembers which field opened it.
    m_pSelectDateTime = new SelectDateTimeWidget(this);
    m_pSelectDateTime->hide();
    // Keeps typed input to digits. Fewer than six still count as unfinished input and can be
    // typed, so the length has to be checked in onOk.
    m_pPassword->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{6}")), this));
    m_pTitle->setMaxLength(kTitleMax);
    m_pPassword->setMaxLength(6);
    // Both tip icons share this one tip. It is a child of the scrolled content, so it is placed in
    // the same coordinates as the icons.
    m_pMessageTip = new MessageTip(kEarlyTip, m_pContent, MessageTips_Normal);
    m_pMessageTip->hide();
    // Connected before resetUI so that the handlers run on the default values too. The password
    // switch is already on by now, so connecting it creates no password; showEvent does that when
    // a reset is due.
    initSlotMap();
    resetUI();
}

// The x positions given here are provisional, because showEvent realigns the rows to the OK
// button. The y positions stay, so a new row needs a free y here and a place in the alignment
// there.
void MainUiMeetingAppointMeeting::buildForm()
{
    setObjectName(QStringLiteral("MainUiMeetingAppointMeeting"));
    setWindowTitle(QStringLiteral("Form"));
    setAttribute(Qt::WA_StyledBackground);
    resize(670, 773);
    m_pLabelTitle = new QLabel(QStringLiteral("预约会议"), this);
    m_pLabelTitle->setObjectName(QStringLiteral("labelTitle"));
    m_pLabelTitle->setGeometry(40, 13, 131, 22);
    m_pLabelTitle->setMinimumSize(32, 22);
    m_pBack = new QPushButton(QStringLiteral(" 返回"), this);
    m_pBack->setObjectName(QStringLiteral("pushButtonBack"));
    m_pBack->setFlat(true);
    m_pBack->setIcon(QIcon(QStringLiteral(":/Image/back_arrow.svg")));
    m_pBack->setIconSize(QSize(12, 16));
    m_pBack->setGeometry(160, 20, 50, 22);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setObjectName(QStringLiteral("scrollAreaAppoint"));
    m_pScroll->setGeometry(0, 50, 671, 641);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pContent = new QWidget;
    m_pContent->setObjectName(QStringLiteral("scrollAreaWidgetAppointContents"));
    m_pContent->setGeometry(0, 0, 652, 1000);
    m_pContent->setMinimumHeight(1000);
    // The content widget is made without a parent; from here on the scroll area owns it.
    m_pScroll->setWidget(m_pContent);

    auto label = [this](const char* name, const QString& text, const QRect& r) {
        auto* l = new QLabel(text, m_pContent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        // Collected so that showEvent can move the row labels to a common left edge.
        m_rowLabels << l;
        return l;
    };
    auto edit = [this](const char* name, const QRect& r, bool readOnly) {
        auto* e = new QLineEdit(m_pContent);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(r);
        // The date and time fields are read-only: their text comes from code in the format
        // readDateTime expects, not from typing.
        e->setReadOnly(readOnly);
        e->setFocusPolicy(Qt::ClickFocus);
        e->setContextMenuPolicy(Qt::NoContextMenu);
        e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return e;
    };
    auto combo = [this](const char* name, const QStringList& items, const QRect& r, int maxH) {
        auto* c = new QComboBox(m_pContent);
        c->setObjectName(QLatin1String(name));
        c->addItems(items);
        c->setGeometry(r);
        c->setMinimumSize(200, 36);
        c->setMaximumHeight(maxH);
        return c;
    };
    auto check = [this](const char* name, const QRect& r) {
        auto* c = new QCheckBox(m_pContent);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(r);
        c->setMinimumSize(48, 24);
        // Switches start on; resetUI then turns off the camera, watermark and screenshot ones.
        c->setChecked(true);
        return c;
    };
    auto icon = [this](const char* name, const QRect& r) {
        auto* l = new QLabel(m_pContent);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setAlignment(Qt::AlignCenter);
        l->setPixmap(QIcon(QStringLiteral(":/Image/mainUiSvg/AppointTips.svg")).pixmap(16, 16));
        return l;
    };

    label("labelMeetTitle", QStringLiteral("会议主题"), {140, 28, 71, 20});
    m_pTitle = edit("lineEditTitle", {253, 18, 261, 36}, false);
    m_pTitle->setPlaceholderText(QStringLiteral("添加会议主题"));
    label("labelStartDate", QStringLiteral("开始时间"), {140, 76, 161, 20});
    m_pFromDate = edit("lineEditFromDate", {253, 70, 180, 36}, true);
    m_pFromTime = edit("lineEditFromTime", {447, 70, 71, 36}, true);
    label("labelEndDate", QStringLiteral("结束时间"), {140, 122, 161, 31});
    m_pEndDate = edit("lineEditEndDate", {253, 122, 180, 36}, true);
    m_pEndTime = edit("lineEditEndTime", {447, 122, 71, 36}, true);
    m_pLabelType = label("labelType", QStringLiteral("会议号"), {140, 180, 111, 20});
    // The order of the items matters here and in the boxes below, because onOk works from the
    // index. Index 0 is the random number, 1 the fixed one.
    m_pMeetingNo = combo("comboBoxMeetingNo", {QStringLiteral("随机会议号"), QStringLiteral("固定会议号")},
                         {253, 173, 261, 36}, 34);
    label("labelPassword", QStringLiteral("入会密码"), {140, 231, 161, 21});
    m_pPassword = edit("lineEditPassword", {255, 224, 191, 36}, false);
    m_pPasswordCheck = check("checkBoxPassword", {470, 230, 48, 24});
    label("labelAutoMute", QStringLiteral("静音模式"), {140, 282, 112, 20});
    // The index is sent as the mute mode, so the three entries stand for 0, 1 and 2.
    m_pAutoMute = combo("comboBoxAutoMute",
                        {QStringLiteral("不静音"), QStringLiteral("加入会议自动静音"), QStringLiteral("超过6人后自动静音")},
                        {253, 274, 261, 36}, 36);
    m_pLabelScope = label("labelMeetingScope", QStringLiteral("入会范围"), {140, 332, 111, 20});
    // The index is sent as the range: 0 for everyone, 1 for members of the organisation.
    m_pScope = combo("comboBoxMeetingScope", {QStringLiteral("所有人"), QStringLiteral("组织内成员")},
                     {253, 325, 261, 36}, 36);
    label("labelShareRight", QStringLiteral("共享权限"), {140, 390, 111, 20});
    m_pShareRight = combo("comboShareRight", {QStringLiteral("主持人和管理员"), QStringLiteral("所有人")},
                          {253, 380, 261, 36}, 36);
    m_pShareRight->setCurrentIndex(1);
    label("labelVideoSwitch", QStringLiteral("参会者入会时关闭摄像头"), {140, 441, 331, 20});
    m_pVideo = check("checkVideoSwitch", {470, 440, 48, 24});
    m_pLabelEarly = label("labelAdvanceEnterMeeting", QStringLiteral("允许参会者在会议开始前加入会议"), {140, 482, 221, 20});
    m_pEarlyTip = icon("labelAdvanceEnterMeetingTips", {360, 485, 16, 16});
    m_pEarly = check("checkAdvanceEnterMeeting", {470, 480, 48, 24});
    m_pLabelWatermark = label("labelShareWatermark", QStringLiteral("会议水印"), {140, 518, 331, 20});
    m_pWatermark = check("checkShareWatermark", {470, 517, 48, 24});
    m_pLabelForbid = label("labelForbidScreenShot", QStringLiteral("会议禁止截屏"), {140, 554, 90, 20});
    m_pForbidTip = icon("labelForbidScreenShotTips", {235, 557, 16, 16});
    m_pForbid = check("checkForbidScreenShot", {470, 554, 48, 24});
    m_pOk = new QPushButton(QStringLiteral("确定"), m_pContent);
    m_pOk->setObjectName(QStringLiteral("pushButtonOk"));
    // The y of this button also sets the height of the scrolled content in showEvent, so a row
    // added below it would be cut off.
    m_pOk->setGeometry(140, 600, 378, 42);
    m_pOk->setMinimumSize(378, 42);
}

// The dark colour marks the label of a usable control, the gray one that of a locked control.
QString MainUiMeetingAppointMeeting::colour(bool bActive)
{
    return bActive ? QStringLiteral("color:#2B2F37;") : QStringLiteral("color:#838487;");
}

// Must run once per page: a second call would connect the lambdas again and run each handler
// twice.
void MainUiMeetingAppointMeeting::initSlotMap()
{
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSignalUpdateUserInfo, this, [this] {
        if (isVisible())
            TestShowMeetingScope();
    });
    connect(m_pPasswordCheck, &QCheckBox::stateChanged, this, &MainUiMeetingAppointMeeting::onPasswordSwitch);
    // Date and time signal separately, so setting both runs fromDateTimeChanged twice. The first
    // run may pair the new date with the old time; the second one puts the end right.
    connect(m_pFromDate, &QLineEdit::textChanged, this, [this](const QString& text) {
        qInfo() << "[APP]MainUiMeetingAppointMeeting::initSlotMap lineEditFromDate, qstrText:" << text;
        fromDateTimeChanged();
    });
    connect(m_pFromTime, &QLineEdit::textChanged, this, [this](const QString& text) {
        qInfo() << "[APP]MainUiMeetingAppointMeeting::initSlotMap lineEditFromTime, qstrText:" << text;
        fromDateTimeChanged();
    });
    // The flag is true when the page is left by this button; onOk sends false after a successful
    // update.
    connect(m_pBack, &QPushButton::clicked, this, [this] { emit sigReturnAppointPlantDetailed(m_iAppointID, true); });
    connect(m_pOk, &QPushButton::clicked, this, &MainUiMeetingAppointMeeting::onOk);
    connect(m_pSelectDateTime, &SelectDateTimeWidget::sigDateTimeSelected, this,
            &MainUiMeetingAppointMeeting::onDateTimeSelected);
    connect(m_pForbid, &QCheckBox::stateChanged, this, &MainUiMeetingAppointMeeting::onForbidSwitch);
    connect(m_pTitle, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pTitle->setStyleSheet(text.isEmpty() ? QStringLiteral("color:gray;") : QStringLiteral("color:#2B2F37;"));
        // setText signals textChanged again from inside this handler. The cleaned text holds no
        // line break, so the nesting ends after one more call.
        if (text.contains(QLatin1Char('\n'))) {
            QString clean = text;
            m_pTitle->setText(clean.remove(QLatin1Char('\n')));
        }
    });
    connect(m_pPassword, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_pPassword->setStyleSheet(text.isEmpty() ? QStringLiteral("color:gray;") : QStringLiteral("color:#2B2F37;"));
    });
    connect(m_pMeetingNo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &MainUiMeetingAppointMeeting::on_comboBoxMeetingNo_currentIndexChanged);
}

// Proposes the next full hour and a length of one hour. At 14:25 the start is 15:00 and the end
// 16:00; at 23:30 the start is 00:00 of the following day, which is why the date is taken from the
// shifted time.
void MainUiMeetingAppointMeeting::resetUITime()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime start = now.addSecs(3600);
    const QDateTime end = now.addSecs(7200);
    m_pEndDate->setText(end.date().toString(kDateShown));
    m_pEndTime->setText(end.time().toString(QStringLiteral("hh:00")));
    // Setting the start also runs fromDateTimeChanged, which writes the end again as start plus
    // one hour. Both ways give the same end.
    m_pFromDate->setText(start.date().toString(kDateShown));
    m_pFromTime->setText(start.time().toString(QStringLiteral("hh:00")));
}

// Puts the fields back to the booking defaults, except for the password text and its switch, which
// are left as they are. showEvent renews the password itself before calling this.
void MainUiMeetingAppointMeeting::resetUI()
{
    resetUITime();
    const QString useRandom = CGlobal::Instance().GetSignalSysCfgUseRandomMeetingID();
    m_pTitle->clear();
    m_pEarly->setChecked(true);
    m_pEarly->setEnabled(true);
    // Going to 0 first matters when the random number is barred: the later change to 1 is then a
    // real change and runs the handler that unticks and locks early entry. If the box simply
    // stayed at 1, early entry would remain enabled from the line above.
    m_pMeetingNo->setCurrentIndex(0);
    m_pLabelEarly->setStyleSheet(colour(true));
    qInfo() << "[APP]qstrUseRandRoomID:" << useRandom;
    // "0" bars random numbers, so the box is fixed on the second entry. Any other value, an empty
    // one included, leaves the choice open.
    if (useRandom != QLatin1String("0")) {
        m_pMeetingNo->setEnabled(true);
        m_pLabelType->setStyleSheet(colour(true));
    } else {
        m_pMeetingNo->setCurrentIndex(1);
        m_pMeetingNo->setEnabled(false);
        m_pLabelType->setStyleSheet(colour(false));
    }
    // setMaxLength cuts text that is already too long, so a password put in before this call has
    // to follow the same rule.
    if (passwordRule() == QLatin1String("2")) {
        m_pPassword->setPlaceholderText(QStringLiteral("请设置4~6位数字密码"));
        m_pPassword->setMaxLength(6);
    } else {
        m_pPassword->setPlaceholderText(QStringLiteral("请设置4位数字密码"));
        m_pPassword->setMaxLength(4);
    }
    m_pAutoMute->setCurrentIndex(0);
    TestShowMeetingScope();
    m_pShareRight->setCurrentIndex(1);
    m_pVideo->setChecked(false);
    m_pWatermark->setChecked(false);
    // Turning the ban off also unlocks the watermark switch through onForbidSwitch.
    m_pForbid->setChecked(false);
}

void MainUiMeetingAppointMeeting::TestShowMeetingScope()
{
    // A page changing a planned meeting keeps the range of that meeting: the
    // default applies to new appointments only.
    if (m_bAppointModify)
        return;
    const bool bPrivate = CZelAccountHelper::GetInstance()->IsPrivateLoginUser();
    // The default is applied when a reset is due or the deployment answer has changed. Otherwise
    // the range the user picked stays, even if user information is refreshed while the page is
    // open.
    if (!m_bNeedReset && bPrivate == s_bPrivateLoginUser)
        return;
    s_bPrivateLoginUser = bPrivate;
    // Without an organisation there are no members to limit the meeting to, so the range is fixed
    // on everyone. With one, a private deployment defaults to members and others to everyone.
    if (CZelSignalHelper::GetInstance()->GetCompanyID() != 0) {
        m_pScope->setCurrentIndex(bPrivate ? 1 : 0);
        m_pScope->setEnabled(true);
        m_pLabelScope->setStyleSheet(colour(true));
    } else {
        m_pScope->setCurrentIndex(0);
        m_pScope->setEnabled(false);
        m_pLabelScope->setStyleSheet(colour(false));
    }
}

// Moves the end to one hour after the start, replacing an end chosen earlier. A start of 23:30
// gives 00:30 on the next day.
void MainUiMeetingAppointMeeting::fromDateTimeChanged()
{
    // One field may still be empty while the pair is being filled; the end then stays as it is
    // until both are there.
    if (m_pFromDate->text().isEmpty() || m_pFromTime->text().isEmpty())
        return;
    const QDateTime start = readDateTime(m_pFromDate, m_pFromTime);
    if (!start.isValid())
        return;
    const QDateTime end = start.addSecs(3600);
    m_pEndDate->setText(end.date().toString(kDateShown));
    m_pEndTime->setText(end.time().toString(QStringLiteral("hh:mm")));
}

void MainUiMeetingAppointMeeting::on_comboBoxMeetingNo_currentIndexChanged(int index)
{
    // Early entry goes with a random number. Choosing the fixed one unticks and locks it; going
    // back to random unlocks it but leaves it unticked.
    if (index != 0) {
        m_pLabelEarly->setStyleSheet(colour(false));
        m_pEarly->setChecked(false);
        m_pEarly->setEnabled(false);
    } else {
        m_pEarly->setEnabled(true);
        m_pLabelEarly->setStyleSheet(colour(true));
    }
}

void MainUiMeetingAppointMeeting::onPasswordSwitch(int iState)
{
    if (iState == Qt::Checked) {
        // Turning the switch on replaces whatever was in the field with a fresh random password of
        // the full length, six digits under rule "2" and four otherwise.
        m_pPassword->setText(QGlobalFunc::GetRandomPassword(passwordRule() == QLatin1String("2") ? 6 : 4));
        m_pPassword->setEnabled(true);
    } else {
        m_pPassword->clear();
        m_pPassword->setEnabled(false);
    }
}

void MainUiMeetingAppointMeeting::onForbidSwitch(int iState)
{
    // The ban requires the watermark, so it is ticked and locked. Lifting the ban unlocks it but
    // leaves the tick for the user to decide.
    if (iState == Qt::Checked) {
        m_pWatermark->setChecked(true);
        m_pWatermark->setEnabled(false);
        m_pLabelWatermark->setEnabled(false);
    } else if (iState == Qt::Unchecked) {
        m_pWatermark->setEnabled(true);
        m_pLabelWatermark->setEnabled(true);
    }
}

// Turns the page into an edit page and loads the given meeting. Nothing in this class's code
// clears m_bAppointModify again, so booking and editing need separate page objects. With a null
// pAppoint the id and heading change but the fields keep their former content.
void MainUiMeetingAppointMeeting::setAppointModify(int iAppointId, AppointmentInfoAll* pAppoint)
{
    m_bAppointModify = true;
    m_iAppointID = iAppointId;
    // Cleared before the early return below, so the password of a previous meeting cannot count as
    // this one's stored password.
    m_qstrStoredPassword.clear();
    m_pLabelTitle->hide();
    m_pBack->move(17, 16);
    m_pBack->show();
    if (!pAppoint)
        return;
    const QString subject = QString::fromStdString(pAppoint->title);
    // A subject stored longer than new ones may be is kept whole, not cut.
    m_pTitle->setMaxLength(std::max(kTitleMax, int(subject.size())));
    m_pTitle->setText(subject);
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(pAppoint->start_time);
    const QDateTime end = QDateTime::fromMSecsSinceEpoch(pAppoint->end_time);
    // The start goes in before the end, because each start field pushes the end to one hour later.
    // In the reverse order a meeting from 10:00 to 12:00 would show an end of 11:00.
    m_pFromDate->setText(start.date().toString(kDateShown));
    m_pFromTime->setText(start.time().toString(QStringLiteral("hh:mm")));
    m_pEndDate->setText(end.date().toString(kDateShown));
    m_pEndTime->setText(end.time().toString(QStringLiteral("hh:mm")));
    const QString password = QString::fromStdString(pAppoint->password);
    {
        // Without the block, switching on would run onPasswordSwitch and put a random password in
        // the field. The enabled state that handler would set is therefore set by hand below.
        const QSignalBlocker block(m_pPasswordCheck);
        m_pPasswordCheck->setChecked(!password.isEmpty());
    }
    m_pPassword->setEnabled(!password.isEmpty());
    // Nor is a stored password longer than the current rule allows cut; the
    // limit follows this meeting's password, not the longest one seen.
    m_qstrStoredPassword = password;
    // With a four-digit rule and a stored six-digit password the limit is 6; with no password it
    // is 4. It must be set before the text, which would otherwise be cut.
    m_pPassword->setMaxLength(std::max(passwordRuleLength(), int(password.size())));
    m_pPassword->setText(password);
    const AppointmentInfoV2& d = pAppoint->detail;
    // A mode outside the three entries is brought to the nearest one, for example 5 to 2.
    m_pAutoMute->setCurrentIndex(qBound(0, int(d.mute_mode), 2));
    // Changing the number type can untick early entry, so the stored early-entry value is set
    // after it, further down. The type itself cannot be changed for a planned meeting.
    m_pMeetingNo->setCurrentIndex(d.random_number == 1 ? 0 : 1);
    m_pMeetingNo->setEnabled(false);
    m_pWatermark->setChecked(d.watermark == 1);
    m_pScope->setCurrentIndex(d.join_scope == 1 ? 1 : 0);
    // 2 stands for camera off on entry, matching the value onOk sends.
    m_pVideo->setChecked(d.camera_on_join == 2);
    m_pEarly->setChecked(d.join_before_start == 1);
    m_pShareRight->setCurrentIndex(d.share_right == 0 ? 0 : 1);
    m_pForbid->setChecked(d.screenshot_ban == 1);
    // The form is kept from one meeting to the next: when the switch was
    // already on no change is signalled, yet the watermark must follow it.
    onForbidSwitch(m_pForbid->checkState());
}

void MainUiMeetingAppointMeeting::scrollToTop()
{
    m_pScroll->ensureVisible(0, 0, 50, 50);
}

// Returns nothing, which lets onOk write "return showTip(...)" to show a message and stop in one
// statement.
void MainUiMeetingAppointMeeting::showTip(const QString& qstrText)
{
    Toast::showTip(qstrText, this, kTipIcon, 3000);
}

// The checks run in order and the first one that fails shows its tip and ends the call, leaving
// the form as it was. Nothing is sent until they have passed.
void MainUiMeetingAppointMeeting::onOk()
{
    const QDateTime start = readDateTime(m_pFromDate, m_pFromTime);
    const QDateTime end = readDateTime(m_pEndDate, m_pEndTime);
    const QDateTime now = QDateTime::currentDateTime();
    qInfo() << "[APP]dtStart:" << start << ",dtEnd:" << end << ",dtCur:" << now;
    if (m_pFromDate->text().trimmed().isEmpty() || m_pFromTime->text().trimmed().isEmpty() || !start.isValid())
        return showTip(QStringLiteral("请输入会议开始时间"));
    if (m_pEndDate->text().trimmed().isEmpty() || m_pEndTime->text().trimmed().isEmpty() || !end.isValid())
        return showTip(QStringLiteral("请输入会议结束时间"));
    // The fields hold whole minutes, so a minute of grace is given. A start of 14:00 is accepted
    // until 14:01:00 and refused from 14:01:01.
    if (start.toSecsSinceEpoch() + 60 < now.toSecsSinceEpoch())
        return showTip(QStringLiteral("会议开始时间不能小于当前时间"));
    if (start >= end)
        return showTip(QStringLiteral("开始时间不能大于等于结束时间"));
    qInfo() << "[APP]MainUiMeetingAppointMeeting pushButtonOk OK";
    const QString subject = m_pTitle->text();
    if (subject.isEmpty())
        return showTip(QStringLiteral("请添加会议主题"));
    // Trimming is for the test alone: a subject with spaces around it is sent as typed.
    if (subject.trimmed().isEmpty())
        return showTip(QStringLiteral("会议主题输入格式有误，请重新输入"));
    const bool bRuleSix = passwordRule() == QLatin1String("2");
    // Stays empty when the switch is off, and an empty password is what setAppointModify reads as
    // a meeting without one.
    QString password;
    if (m_pPasswordCheck->isChecked()) {
        password = m_pPassword->text();
        // A stored password left untouched is accepted even if the rule has changed since. An
        // edited one has to meet the current rule.
        const bool bKept = m_bAppointModify && !password.isEmpty() && password == m_qstrStoredPassword;
        if (!bKept && !bRuleSix && password.size() != 4)
            return showTip(QStringLiteral("参会密码必须为4位"));
        if (!bKept && bRuleSix && (password.size() < 4 || password.size() > 6))
            return showTip(QStringLiteral("参会密码必须为4~6位"));
    }
    const qint64 startMs = toMs(start);
    const qint64 endMs = toMs(end);
    const int mute = m_pAutoMute->currentIndex();
    const int scope = m_pScope->currentIndex();
    const int camera = m_pVideo->isChecked() ? 2 : 1;
    const int watermark = m_pWatermark->isChecked() ? 1 : 0;
    // The reverse of the box index: entry 0, the random number, is sent as 1.
    const int random = m_pMeetingNo->currentIndex() == 0 ? 1 : 0;
    const bool early = m_pEarly->isChecked();
    const int share = m_pShareRight->currentIndex();
    const int forbid = m_pForbid->isChecked() ? 1 : 0;
    QList<MeetingAttendee> attendees;
    qInfo() << "[APP]on_pushButtonOk_clicked, is_mute:" << mute << startMs / 1000 << endMs / 1000 << scope << watermark;

    // Uses the configured wording if there is one and a built-in text otherwise. It also selects
    // the organisation range, so pressing OK again sends a range that is allowed.
    auto rangeRefused = [this] {
        QString text = CGlobal::Instance().GetSignalSysCfgSelectRoomRangeTips(true);
        if (text.isEmpty())
            text = QStringLiteral("您只能发起组织内成员可加入的会议，如需调整请联系公司会议管理员");
        showTip(text);
        m_pScope->setCurrentIndex(1);
    };
    auto organisationChanged = [this] {
        showTip(QStringLiteral("因所属组织变更，预约会议已失效"));
        CZelSignalHelper::GetInstance()->GetSignalUserInfoByCustomerID();
    };
    CZelSignalHelper* helper = CZelSignalHelper::GetInstance();
    if (m_bAppointModify) {
        // -1 stands for no meeting to update; the call ends without a tip.
        if (m_iAppointID == -1)
            return;
        const int result = helper->UpdateMeetingAppointment(m_iAppointID, subject, startMs, endMs, 0, password, false,
                                                            mute, scope, camera, watermark, random, early, share,
                                                            forbid, attendees);
        qInfo() << "[APP]on_pushButtonOk_clicked UpdateMeetingAppointment, m_bAppointModify:" << m_bAppointModify
                << m_iAppointID << result;
        switch (result) {
        case 0:
            showTip(QStringLiteral("修改成功"));
            emit sigReturnAppointPlantDetailed(m_iAppointID, false);
            break;
        case 10201:
            organisationChanged();
            break;
        case 10207: {
            // The id is copied now, so the signal names the meeting that was sent even if another
            // one is loaded during the 200 ms.
            const int id = m_iAppointID;
            // Bound to the page: no return once it is gone.
            QTimer::singleShot(200, this, [this, id] { emit sigReturnAppointPlantDetailed(id, true); });
            break;
        }
        case 10217:
            rangeRefused();
            break;
        default:
            showTip(QStringLiteral("修改失败，请稍后重试"));
        }
        return;
    }
    const int result = helper->NewMeetingAppointment(subject, startMs, endMs, password, false, mute, scope, camera,
                                                     watermark, random, early, share, forbid, attendees);
    qInfo() << "[APP]on_pushButtonOk_clicked NewMeetingAppointment:" << result;
    switch (result) {
    case 0:
        showTip(QStringLiteral("预约成功"));
        emit sigAppointMeetingSuccess();
        // The entered values stay until the page is next shown; showEvent then restores the
        // defaults and makes a new password. After a failure the flag is not set, so the input can
        // be sent again.
        m_bNeedReset = true;
        break;
    case 10201:
        organisationChanged();
        break;
    case 10217:
        rangeRefused();
        break;
    default:
        showTip(QStringLiteral("预约失败"));
    }
}

// Writes the picked value to the start pair or the end pair, depending on the field that opened
// the picker. The seconds are not used.
void MainUiMeetingAppointMeeting::onDateTimeSelected(int year, int month, int day, int hour, int minute, int second)
{
    qInfo() << "[APP]sigDateTimeSelected, year:" << year << month << day << hour << minute << second
            << m_pCurrentObj << m_pFromDate->text() << m_pFromTime->text() << m_pEndDate->text() << m_pEndTime->text();
    const QDate date(year, month, day);
    // A part that is unset or impossible, such as 30 February, gives an empty text. The field is
    // then cleared, and onOk asks for the time.
    const QString dateText = (year > 0 && month > 0 && day > 0 && date.isValid()) ? date.toString(kDateShown) : QString();
    const QTime time(hour, minute);
    const QString timeText = (hour >= 0 && minute >= 0 && time.isValid()) ? time.toString(QStringLiteral("hh:mm"))
                                                                          : QString();
    if (m_pCurrentObj == m_pFromDate || m_pCurrentObj == m_pFromTime) {
        m_pFromDate->setText(dateText);
        m_pFromTime->setText(timeText);
    } else if (m_pCurrentObj == m_pEndDate || m_pCurrentObj == m_pEndTime) {
        m_pEndDate->setText(dateText);
        m_pEndTime->setText(timeText);
    }
}

void MainUiMeetingAppointMeeting::openPicker(QLineEdit* pField)
{
    const bool bStart = pField == m_pFromDate || pField == m_pFromTime;
    QLineEdit* date = bStart ? m_pFromDate : m_pEndDate;
    QLineEdit* time = bStart ? m_pFromTime : m_pEndTime;
    const QDateTime dt = readDateTime(date, time);
    // Six values of -1 tell the picker that no time is set, for an empty or unreadable pair.
    if (!date->text().isEmpty() && !time->text().isEmpty() && dt.isValid())
        m_pSelectDateTime->setDateTime(dt.date().year(), dt.date().month(), dt.date().day(), dt.time().hour(),
                                       dt.time().minute(), 0);
    else
        m_pSelectDateTime->setDateTime(-1, -1, -1, -1, -1, -1);
    // The picker is placed in screen coordinates, below the date field of the pair even when the
    // time field was clicked.
    m_pSelectDateTime->move(mapToGlobal(QPoint(132, date->y() + date->height() + 40)));
    m_pSelectDateTime->showNormal();
    m_pSelectDateTime->raise();
    // onDateTimeSelected relies on this to know which pair to fill.
    m_pCurrentObj = pField;
}

bool MainUiMeetingAppointMeeting::eventFilter(QObject* watched, QEvent* event)
{
    const bool bDateField =
        watched == m_pFromDate || watched == m_pFromTime || watched == m_pEndDate || watched == m_pEndTime;
    if (bDateField && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if ((mouse->button() | mouse->buttons()) & Qt::LeftButton) {
            openPicker(static_cast<QLineEdit*>(watched));
            // The press is consumed, so the field itself does not react to it. Other buttons
            // return false and get the normal handling.
            return true;
        }
        return false;
    }
    if (watched == m_pEarlyTip || watched == m_pForbidTip) {
        auto* icon = static_cast<QLabel*>(watched);
        if (event->type() == QEvent::Enter) {
            // The text is set before the move, because the position is worked out from the size of
            // the tip.
            m_pMessageTip->setTipsContents(watched == m_pEarlyTip ? kEarlyTip : kForbidTip);
            // Centres the tip above the 16-pixel icon, whose middle is 8 from its left. An icon at
            // x 360 and a tip 200 wide give 268, so both have their middle at 368.
            m_pMessageTip->move(icon->x() - m_pMessageTip->width() / 2 + 8, icon->y() - m_pMessageTip->height());
            m_pMessageTip->show();
            m_pMessageTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_pMessageTip->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Runs on each show, so it must give the same layout when repeated: the rows change in x while
// their y stays as built.
void MainUiMeetingAppointMeeting::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pScroll->setGeometry(0, 50, width() - 4, height() - 50);
    // With the button at y 600 and 42 high this gives 662, replacing the minimum of 1000 set while
    // building.
    m_pContent->setFixedHeight(m_pOk->y() + m_pOk->height() + 20);
    // The button is centred first, since its edges become the left and right edges of the rows. In
    // a scroll area 666 wide, a button 378 wide spans x 144 to 522.
    m_pOk->move((m_pScroll->width() - m_pOk->width()) / 2, m_pOk->y());
    const int left = m_pOk->x();
    const int right = m_pOk->x() + m_pOk->width();
    for (QLabel* l : m_rowLabels)
        l->move(left, l->y());
    // These two labels shrink to their text so that the tip icons can be set right behind it
    // below.
    m_pLabelForbid->adjustSize();
    m_pLabelEarly->adjustSize();
    for (QWidget* w : std::initializer_list<QWidget*>{m_pWatermark, m_pVideo, m_pScope, m_pPasswordCheck, m_pMeetingNo,
                                                      m_pTitle, m_pEndTime, m_pFromTime, m_pAutoMute, m_pShareRight,
                                                      m_pEarly, m_pForbid})
        w->move(right - w->width(), w->y());
    // Follows the loop above, because it takes over the x that the loop has just given to the
    // boxes.
    m_pFromDate->move(m_pMeetingNo->x(), m_pFromDate->y());
    m_pEndDate->move(m_pMeetingNo->x(), m_pEndDate->y());
    m_pPassword->move(m_pAutoMute->x(), m_pPassword->y());
    // An edit page keeps the meeting loaded by setAppointModify; refreshing here would overwrite
    // its times.
    if (!m_bAppointModify) {
        if (m_bNeedReset) {
            if (m_pPasswordCheck->isChecked())
                m_pPassword->setText(QGlobalFunc::GetRandomPassword(passwordRule() == QLatin1String("2") ? 6 : 4));
            resetUI();
            // Cleared after resetUI, since TestShowMeetingScope reads the flag there to apply the
            // default range even when the deployment answer is unchanged.
            m_bNeedReset = false;
        } else {
            // With no reset due, the proposed times are renewed, as the old ones may have passed.
            // The other entries of an unfinished booking are kept.
            resetUITime();
        }
    }
    m_pTitle->setFocus();
    // Sets each icon 4 pixels behind its label and level with its middle: beside a label 20 high
    // at y 482, an icon 16 high goes to y 484.
    for (auto pair : {qMakePair(m_pEarlyTip, m_pLabelEarly), qMakePair(m_pForbidTip, m_pLabelForbid)})
        pair.first->move(pair.second->x() + pair.second->width() + 4,
                         pair.second->y() + (pair.second->height() - pair.first->height()) / 2);
}

void MainUiMeetingAppointMeeting::hideEvent(QHideEvent* event)
{
    // The picker is placed on the screen rather than in the form's layout, so it is closed along
    // with the page.
    m_pSelectDateTime->hide();
    QWidget::hideEvent(event);
}
