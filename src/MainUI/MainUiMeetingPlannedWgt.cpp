/*
 * Builds one row of the planned list and turns what the user does on it into calls and signals.
 * The caller stores the meeting's data through the setters, and showEvent composes the time line
 * from it. updateDateAndMeetingID then places the recurring mark and the subject around that line.
 * A click on the button passes a time check and goes on to StartMeeting or EnterMeeting, as
 * m_action says, and both end in MeetingController. A click elsewhere on the row emits its
 * appointment id instead. The two clocks behind the time checks are static, so all rows share
 * them.
 */
#include "MainUI/MainUiMeetingPlannedWgt.h"

#include "Common/Toast.h"
#include "Controller/MeetingController.h"
#include "QGlobalFunc.h"
#include "ZelMeetingApi.h"

#include <QDebug>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <chrono>

namespace {
const char kTipIcon[] = ":/Image/video/tishi_2x.png";

// m_strAMeetingID is kept in its display form, while MeetingController is given the bare number:
// "123 456 789" becomes "123456789". Only the plain space is removed, any other separator stays.
QString withoutBlanks(const std::string& number)
{
    QString out = QString::fromStdString(number);
    out.remove(QLatin1Char(' '));
    return out;
}
} // namespace

// Steady rather than wall-clock time, so a change of the system time can neither block the button
// nor let a second click through. Only differences between two values mean anything.
qint64 MainUiMeetingPlannedWgt::NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The program-wide click clock starts with the program; the enter clock
// starts 3 s in the past, so the first entry always passes.
qint64 MainUiMeetingPlannedWgt::s_llLastClickMs = MainUiMeetingPlannedWgt::NowMs();
qint64 MainUiMeetingPlannedWgt::s_llLastEnterMs = MainUiMeetingPlannedWgt::NowMs() - 3000;

MainUiMeetingPlannedWgt::MainUiMeetingPlannedWgt(QWidget* parent, int id) : QWidget(parent), m_iAppointID(id)
{
    setObjectName(QStringLiteral("MainUiMeetingPlannedWgt"));
    resize(620, 126);
    // Equal minimum and maximum fix the width at 620, the height stays open until
    // ShowTitleDayAndDate fixes it.
    setMinimumSize(620, 0);
    setMaximumSize(620, 16777215);
    setStyleSheet(QStringLiteral("border-radius:8px;"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);

    m_pTitleArea = new QWidget(this);
    m_pTitleArea->setObjectName(QStringLiteral("wgtTitleDate"));
    m_pTitleArea->setFixedSize(620, 60);
    m_pTitleDay = new QLabel(QStringLiteral("今天"), m_pTitleArea);
    m_pTitleDay->setObjectName(QStringLiteral("lbTitleDay"));
    // Lines of 14 px text: 20 px hold their glyphs, "|" and descenders too.
    m_pTitleDay->setGeometry(16, 32, 31, 20);
    m_pTitleDate = new QLabel(QStringLiteral("| 6月12日"), m_pTitleArea);
    m_pTitleDate->setObjectName(QStringLiteral("lbTitleDate"));
    m_pTitleDate->setGeometry(54, 32, 81, 20);
    m_pTitleDate->setStyleSheet(QStringLiteral("font-family:微软雅黑;font-size:14px;color:#5A5F6A;font-weight:400;"));
    m_pLine = new QFrame(m_pTitleArea);
    m_pLine->setObjectName(QStringLiteral("line"));
    m_pLine->setGeometry(20, 11, 591, 1);
    m_pLine->setFrameShape(QFrame::HLine);
    m_pLine->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    layout->addWidget(m_pTitleArea);

    m_pRow = new QWidget(this);
    // The hover sheets in eventFilter select the row by this object name, so the two must change
    // together.
    m_pRow->setObjectName(QStringLiteral("widget"));
    m_pRow->setMinimumSize(620, 64);
    auto* row = new QHBoxLayout(m_pRow);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    // The columns fill the width exactly: 16 + 450 + 62 + 80 + 12 = 620. A change to one of them
    // has to be taken from another.
    row->setContentsMargins(16, 6, 12, 6);
    m_pInfo = new QWidget(m_pRow);
    m_pInfo->setObjectName(QStringLiteral("infoWidget"));
    m_pInfo->setFixedWidth(450);
    m_pInfo->setMinimumHeight(50);
    m_pInfo->setMaximumHeight(100);
    m_pDateTimeLabel = new QLabel(QStringLiteral("日期"), m_pInfo);
    m_pDateTimeLabel->setObjectName(QStringLiteral("dateTimeLabel"));
    m_pDateTimeLabel->move(0, 0);
    m_pDateTimeLabel->setTextFormat(Qt::PlainText);
    m_pDateTimeLabel->setStyleSheet(QStringLiteral("font-family:微软雅黑;font-size:14px;color:#83878F;font-weight:400;"));
    // Used as a picture only, but still a button: it takes a left press itself, so a click on the
    // mark does not reach the row and opens no details.
    m_pCycleMeet = new QPushButton(m_pInfo);
    m_pCycleMeet->setObjectName(QStringLiteral("pbCycleMeet"));
    m_pCycleMeet->setFlat(true);
    m_pCycleMeet->setFixedSize(46, 18);
    m_pCycleMeet->setStyleSheet(QStringLiteral("image: url(:/Image/mainUiSvg/cycle_meeting.svg);"));
    m_pCycleMeet->hide();
    m_pTitleLabel = new QLabel(QStringLiteral("主题"), m_pInfo);
    m_pTitleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_pTitleLabel->setGeometry(0, 28, 450, 22);
    // Subjects and numbers come from other people: never markup.
    m_pTitleLabel->setTextFormat(Qt::PlainText);
    m_pMiddle = new QWidget(m_pRow);
    m_pMiddle->setObjectName(QStringLiteral("middleWidget"));
    m_pMiddle->setFixedWidth(62);
    m_pMiddle->setMinimumHeight(50);
    m_pMiddle->setMaximumHeight(100);
    m_pAction = new QWidget(m_pRow);
    m_pAction->setObjectName(QStringLiteral("actionWidget"));
    m_pAction->setFixedWidth(80);
    m_pAction->setMinimumHeight(50);
    m_pAction->setMaximumHeight(100);
    m_pActionButton = new QPushButton(QStringLiteral("开始"), m_pAction);
    m_pActionButton->setObjectName(QStringLiteral("actionButton"));
    m_pActionButton->setGeometry(20, 10, 60, 32);
    m_pActionButton->setFixedSize(60, 32);
    m_pActionButton->setStyleSheet(QStringLiteral(
        "#actionButton{background:#5998FF;border:none;border-radius:6px;font-size:14px;color:#FFFFFF;}"));
    row->addWidget(m_pInfo);
    row->addWidget(m_pMiddle);
    row->addWidget(m_pAction);
    layout->addWidget(m_pRow);

    // The three areas cover the row except for its margins, so their Enter and Leave events stand
    // in for hovering over the row.
    m_pAction->installEventFilter(this);
    m_pInfo->installEventFilter(this);
    m_pMiddle->installEventFilter(this);
    m_pTitleLabel->setStyleSheet(QStringLiteral(
        "#titleLabel{color:#2C3037;font-family:PingFangSC-Regular;font-size:16px;font-weight:400;line-height:16px;}"));
    m_pTitleDay->setStyleSheet(QStringLiteral(
        "#lbTitleDay{color:#2C3037;font-family:PingFangSC-Regular;font-size:14px;font-weight:400;line-height:18px;}"));
    connect(m_pActionButton, &QPushButton::clicked, this, &MainUiMeetingPlannedWgt::on_actionButton_clicked);
}

MainUiMeetingPlannedWgt::~MainUiMeetingPlannedWgt() = default;

void MainUiMeetingPlannedWgt::SetTitleDay(const QString& qstrDay)
{
    m_pTitleDay->setText(qstrDay);
}

void MainUiMeetingPlannedWgt::SetTitleDate(const QString& qstrDate)
{
    m_pTitleDate->setText(qstrDate);
}

// The flag keeps what was asked for, because isVisible() would also be false while the list itself
// is hidden. With the 60 px title the row below gets 126 - 60 = 66 px, without it 82 px.
void MainUiMeetingPlannedWgt::ShowTitleDayAndDate(bool bShow)
{
    m_bShowTitle = bShow;
    m_pTitleArea->setVisible(bShow);
    setFixedHeight(bShow ? 126 : 82);
}

// No method of this class shows the line again.
void MainUiMeetingPlannedWgt::HideLine()
{
    m_pLine->hide();
}

void MainUiMeetingPlannedWgt::SetTitle(const QString& qstrTitle)
{
    // One line: a subject from the service may hold line breaks.
    const QString text = OneLine(qstrTitle);
    // Cut to the label's width and font as they are at this moment. The full subject is not kept,
    // so a later change of either does not refit the text.
    m_pTitleLabel->setText(m_pTitleLabel->fontMetrics().elidedText(text, Qt::ElideRight, m_pTitleLabel->width()));
    m_pTitleLabel->setToolTip(QString());
}

// Holds only until the next showEvent, which writes the line anew from the stored times and
// number.
void MainUiMeetingPlannedWgt::SetDateTime(const QString& qstrDateTime)
{
    updateDateAndMeetingID(qstrDateTime);
}

// The label must take its new size first, since the other two are placed by it. For a text 180 px
// wide and 20 px high, with the label at x 0, the mark goes to x = 0 + 180 + 8 = 188, y = 2 - 1 =
// 1, and the subject to y = 20 + 6 = 26.
void MainUiMeetingPlannedWgt::updateDateAndMeetingID(const QString& qstrText)
{
    m_pDateTimeLabel->setText(qstrText);
    m_pDateTimeLabel->adjustSize();
    m_pDateTimeLabel->move(m_pDateTimeLabel->x(), 2);
    m_pCycleMeet->move(m_pDateTimeLabel->x() + m_pDateTimeLabel->width() + 8, m_pDateTimeLabel->y() - 1);
    m_pTitleLabel->move(m_pTitleLabel->x(), m_pDateTimeLabel->height() + 6);
    // SetIsCycleMeeting only stores its flag; the mark follows it here, so the flag has to be set
    // before the row is shown or its time text updated.
    m_pCycleMeet->setVisible(m_bCycle);
}

// 1 starts the meeting and 2 enters it; any other value counts as 1.
void MainUiMeetingPlannedWgt::SetActionType(int iType)
{
    m_action = iType == 2 ? 2 : 1;
    m_pActionButton->setText(m_action == 2 ? QStringLiteral("加入") : QStringLiteral("开始"));
}

// Stores without touching the labels: a row already on screen keeps its old time line until
// SetDateTime or its next showEvent. An empty code is allowed and makes StartMeeting skip the
// look-up.
void MainUiMeetingPlannedWgt::SetMeetingInfo(const std::string& number, const std::string& code,
                                             const std::string& password, const QDateTime& start,
                                             const QDateTime& end)
{
    qInfo() << "szAMeetingID:" << QString::fromStdString(number) << ",this:" << this;
    m_strAMeetingID = QGlobalFunc::GetFormatMeetingID(number);
    m_strAppointmentCode = code;
    m_strPassword = password;
    m_dtStart = start;
    m_dtEnd = end;
}

void MainUiMeetingPlannedWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const QString number = QString::fromStdString(m_strAMeetingID);
    qInfo() << "m_strAMeetingID:" << number << ", this:" << this;
    // Gives for example "09:00-10:30  123 456 789". The three texts go into one arg() call, which
    // fills all places in a single pass, so a "%1" inside the number would not be replaced. A time
    // never set comes out as an empty text.
    updateDateAndMeetingID(QStringLiteral("%1-%2  %3")
                               .arg(m_dtStart.toString(QStringLiteral("hh:mm")),
                                    m_dtEnd.toString(QStringLiteral("hh:mm")), number));
}

bool MainUiMeetingPlannedWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pAction || watched == m_pInfo || watched == m_pMiddle) {
        if (event->type() == QEvent::Enter) {
            setProperty("hover", true);
            // Replaces the widget's whole sheet, the constructor's included. The colour is in the
            // order alpha, red, green, blue: alpha 0x64 is 100 of 255, about 39 % opaque.
            setStyleSheet(QStringLiteral("#widget{border-radius:8px;background-color:#64E6E9ED;}"));
        } else if (event->type() == QEvent::Leave) {
            setProperty("hover", false);
            setStyleSheet(QStringLiteral("#widget{background-color: white;}"));
        }
    }
    // The base returns false, so the areas still get the event themselves.
    return QWidget::eventFilter(watched, event);
}

// Presses on the labels and plain areas arrive here because those ignore them; the action button
// keeps its own.
void MainUiMeetingPlannedWgt::mousePressEvent(QMouseEvent* event)
{
    m_pressPos = event->pos();
    QWidget::mousePressEvent(event);
}

void MainUiMeetingPlannedWgt::mouseReleaseEvent(QMouseEvent* event)
{
    // Exact equality: one pixel of movement between press and release already cancels the click.
    // The mouse button is not looked at, so a right click opens the details too.
    if (event->pos() == m_pressPos)
        emit meetingPlannedWgtSignalScheduleDetail(m_iAppointID);
    QWidget::mouseReleaseEvent(event);
}

void MainUiMeetingPlannedWgt::on_actionButton_clicked()
{
    qInfo() << "[APP]on_actionButton_clicked m_action:" << m_action;
    const qint64 now = NowMs();
    // The clock moves only for an accepted click. After one at 10000 a click at 12999 is dropped
    // without extending the wait, and one at 13000 passes. As the clock starts with the program,
    // clicks in its first 3 s are dropped as well.
    if (now - s_llLastClickMs < 3000)
        return;
    s_llLastClickMs = now;
    qInfo("[APP]on_actionButton_clicked enter");
    if (m_action == 1)
        StartMeeting();
    else
        EnterMeeting();
}

// Scope and mute mode stay 0 for a meeting without an appointment code; with one they are fetched
// at each start. When the fetch fails nothing is started, and as the click clock has already
// moved, the next try is possible only 3 s after this click.
void MainUiMeetingPlannedWgt::StartMeeting()
{
    qInfo("[APP]MainUiMeetingPlannedWgt::StartMeeting");
    const QString password = QString::fromStdString(m_strPassword);
    const QString number = withoutBlanks(m_strAMeetingID);
    int scope = 0;
    int mute = 0;
    if (!m_strAppointmentCode.empty()) {
        AppointmentInfoV2 info;
        const int rc = MeetingApi_GetAppointInfoByUnicodeV2(m_strAppointmentCode, &info, nullptr);
        if (rc != 0) {
            // Without the appointment's settings a start would open it with
            // defaults (everyone may join): refuse instead.
            qWarning() << "[APP]MainUiMeetingPlannedWgt::StartMeeting look-up failed:" << rc;
            Toast::showTip(QStringLiteral("获取会议数据失败，请重试"), nullptr, QString::fromLatin1(kTipIcon), 3000);
            return;
        }
        scope = info.join_scope;
        mute = info.mute_mode;
    }
    MeetingController::Instance()->StartScheduleMeeting(password, m_iAppointID, m_strAppointmentCode, scope, number,
                                                        mute, this);
}

void MainUiMeetingPlannedWgt::EnterMeeting()
{
    qInfo("[APP]MainUiMeetingPlannedWgt::EnterMeeting");
    const qint64 now = NowMs();
    // A clock of its own with a shorter wait. Entries through the button are already 3 s apart, so
    // this check matters when s_llLastClickMs, which is public, has been set from outside.
    if (now - s_llLastEnterMs < 2000)
        return;
    s_llLastEnterMs = now;
    const QString number = withoutBlanks(m_strAMeetingID);
    const QString password = QString::fromStdString(m_strPassword);
    // The end goes in before the start. Both are QDateTime, so swapping them would still compile.
    MeetingController::Instance()->EnterScheduleMeeting(m_dtEnd, m_dtStart, number, password, m_iAppointID, this);
}
