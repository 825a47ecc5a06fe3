/*
 * Shows one scheduled meeting with its settings and attendees, and offers the actions that suit
 * its creator or a guest. SetAppointInfo copies the record, fills the labels through the setters
 * and lets placeRows arrange rows and buttons; showEvent then sizes the scrolled body from where
 * the chips ended up. SetCycleInfo has to come before SetAppointInfo, because the heading, rows
 * and buttons depend on the cycle text. The setters also keep the plain values, which links,
 * sharing and joining use instead of the label texts. A short link arrives later as a library
 * message and is matched by counting.
 */
#include "MainUI/MainUi_Meeting_ScheduleMeetingWgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/ModalRunner.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/ContactWgt.h"
#include "Component/TextFit.h"
#include "Controller/MeetingController.h"
#include "Dialog/mainui_cancelappointment.h"
#include "MainUI/MainUiResources.h"
#include "MainUI/MeetingInviteInfo.h"
#include "MainUI/MeetingListDateTitle.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelMeetingMsg.h"
#include "ZelMeetingTypes.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"
#include "ZelSignalListener.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr char kTipIcon[] = ":/Image/video/tishi_2x.png";
constexpr char kChecked[] = " background: transparent; image:url(:/Image/video/mainui_checked.svg);";
constexpr char kUnchecked[] = " background: transparent; image:url(:/Image/video/mainui_unchecked.svg);";
// showEvent's limits of 10 and 20 people stand for one and two rows of this length and have to
// change along with it.
constexpr int kChipsPerRow = 10;
constexpr int kRestartBlockMs = 2000;

constexpr int kMaxShownText = MainUi_Meeting_ScheduleMeetingWgt::kMaxShownText;
constexpr int kMaxShortText = MainUi_Meeting_ScheduleMeetingWgt::kMaxShortText;
constexpr int kMaxAttendees = MainUi_Meeting_ScheduleMeetingWgt::kMaxAttendees;

// At most n units, never cut between the halves of a character beyond the basic plane.
QString leftWhole(const QString& text, int n)
{
    // With n = 10 and a pair at units 9 and 10, the cut would keep only the first half, so nine
    // units are returned.
    if (text.size() > n && n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Texts of a record: UTF-8 as sent, bounded, on one line.
QString recordText(const std::string& text, int iMax = kMaxShownText)
{
    // Bounds the work before decoding. One UTF-16 unit needs at most three bytes of UTF-8, so four
    // per unit are enough, and a character broken by the byte cut lies beyond iMax and is dropped
    // by leftWhole.
    const size_t n = std::min(text.size(), size_t(iMax) * 4);
    return OneLine(leftWhole(QString::fromUtf8(text.data(), int(n)), iMax));
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Subjects, names and passwords come from other people: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    // Measured last, when name, format and text are in place. Labels that get their text later are
    // given a fixed geometry by the caller or resized in a setter.
    l->resize(TextFit::neededWidth(l), 20);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 514, 88, 36);
    // Starts hidden; placeRows shows the buttons that fit the user and also sets their final
    // place.
    b->hide();
    return b;
}

void moveY(QWidget* w, int y)
{
    w->move(w->x(), y);
}

QByteArray queryValue(const QString& text)
{
    // Cut before encoding, so that a percent sequence is never split. The limit counts characters
    // of the source: a Chinese character takes nine in the result.
    return QUrl::toPercentEncoding(leftWhole(text, MainUi_Meeting_ScheduleMeetingWgt::kMaxQueryText));
}
} // namespace

// The record starts as an empty object, not null, so isCreator and attendeeCount can be called
// before the first SetAppointInfo.
MainUi_Meeting_ScheduleMeetingWgt::MainUi_Meeting_ScheduleMeetingWgt(QWidget* parent, int iAppointId)
    : QWidget(parent), m_AppointId(iAppointId), m_pRecord(std::make_unique<AppointmentInfoAll>())
{
    MainUiResources::init();
    // The sheet first: the form's captions take their width in its font.
    GenerateResources(this, QStringLiteral(":/qss/mainui_meeting_schedulemeetingwgt.qss"));
    buildForm();
    connect(m_pBtnJoin, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonJoin_clicked);
    LibraryMessages::subscribe(this, &MainUi_Meeting_ScheduleMeetingWgt::on_middleLayerPostMsg);
    // A share request raised elsewhere takes the same path as this page's own button.
    connect(&QGlobalData::Instance(), &QGlobalData::sigShowShareScheduleMeetingDlg, this,
            &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonShare_clicked);
}

MainUi_Meeting_ScheduleMeetingWgt::~MainUi_Meeting_ScheduleMeetingWgt() = default;

void MainUi_Meeting_ScheduleMeetingWgt::buildForm()
{
    setObjectName(QStringLiteral("MainUi_Meeting_ScheduleMeetingWgt"));
    setAttribute(Qt::WA_StyledBackground);
    resize(694, 715);
    setMinimumSize(672, 580);

    auto* back = new QPushButton(this);
    back->setObjectName(QStringLiteral("pbBack"));
    back->setFlat(true);
    back->setGeometry(40, 12, 16, 20);
    back->setIcon(QIcon(QStringLiteral(":/Image/back_arrow.svg")));
    back->setIconSize(QSize(12, 16));
    m_pHeading = new QPushButton(QStringLiteral("会议详情"), this);
    m_pHeading->setObjectName(QStringLiteral("pushButtonBack"));
    m_pHeading->setFlat(true);
    m_pHeading->move(61, 11);
    connect(back, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbBack_clicked);
    connect(m_pHeading, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonBack_clicked);

    m_pOuter = new QScrollArea(this);
    m_pOuter->setObjectName(QStringLiteral("scrollAreaPlantAppointDetail"));
    m_pOuter->setFrameShape(QFrame::NoFrame);
    m_pOuter->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body keeps its own size: 640 wide here, with the height set in showEvent.
    m_pOuter->setWidgetResizable(false);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->resize(640, 700);
    m_pOuter->setWidget(body);

    m_pTitle = label(body, "titleLabel");
    m_pTitle->setGeometry(30, 10, 560, 26);
    m_pStartTime = label(body, "startTimeLabel");
    m_pStartTime->setGeometry(30, 50, 400, 20);
    m_pCycleText = label(body, "lbCycleInfo");
    m_pCycleText->setGeometry(30, 80, 300, 20);
    m_pBtnCycle = new QPushButton(QStringLiteral("查看会议周期"), body);
    m_pBtnCycle->setObjectName(QStringLiteral("pbOpenCycleInfo"));
    m_pBtnCycle->setFlat(true);
    m_pBtnCycle->setGeometry(340, 78, 100, 24);
    connect(m_pBtnCycle, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbOpenCycleInfo_clicked);

    m_pNumberCaption = label(body, "labelMeetNum", QStringLiteral("会议号"));
    // From here on a y of 0 is provisional: placeRows sets the heights and leaves x as given here.
    m_pNumberCaption->move(30, 0);
    m_pNumberLabel = label(body, "meetingNum");
    m_pNumberLabel->move(112, 0);
    m_pBtnCopy = new QPushButton(body);
    m_pBtnCopy->setObjectName(QStringLiteral("pbCopy"));
    m_pBtnCopy->setFlat(true);
    m_pBtnCopy->setIcon(QIcon(QStringLiteral(":/Image/video/copy_number.svg")));
    m_pBtnCopy->setGeometry(200, 0, 18, 18);
    connect(m_pBtnCopy, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbCopy_clicked);
    // Builds a caption with its value and stores both in the members passed by reference. The
    // value gets a fixed width, since its text is mostly filled in later and the width measured
    // now would be too small.
    auto pair = [body](const char* caption, const QString& text, const char* value, const QString& shown,
                       int iWidth, QLabel*& pCaption, QLabel*& pValue) {
        pCaption = label(body, caption, text);
        pCaption->move(30, 0);
        pValue = label(body, value, shown);
        pValue->setGeometry(112, 0, iWidth, 20);
    };
    pair("labelPassword", QStringLiteral("入会密码"), "passwordLabel", QString(), 400, m_pPasswordCaption,
         m_pPasswordLabel);
    pair("labelAutoMute", QStringLiteral("静音模式"), "autoMuteLabel", QStringLiteral("不静音"), 300,
         m_pAutoMuteCaption, m_pAutoMuteLabel);
    pair("labelShareRight", QStringLiteral("共享权限"), "labelShareRightInfo", QString(), 300, m_pShareRightCaption,
         m_pShareRightInfo);
    pair("labelMeetingScope", QStringLiteral("入会范围"), "labelMeetingScopeInfo", QString(), 300, m_pScopeCaption,
         m_pScopeInfo);
    m_pSettingsCaption = label(body, "labelMeetingSeetings", QStringLiteral("会议设置"));
    m_pSettingsCaption->move(30, 0);
    // Each entry points at the member it fills, so a further check row needs a line here and a
    // place in placeRows.
    const struct {
        const char* text;
        const char* image;
        QString caption;
        CheckRow* row;
    } checks[] = {{"labelMeetingCloseCamera", "labelMeetingCloseCameraInfo", QStringLiteral("入会时自动关闭摄像头"),
                   &m_closeCamera},
                  {"labelAdvanceEnterMeeting", "labelAdvanceEnterMeetingInfo",
                   QStringLiteral("在会议开始前允许加入会议"), &m_advanceEnter},
                  {"labelShareWater", "labelShareWaterInfo", QStringLiteral("会议水印"), &m_shareWater},
                  {"labelForbidScreenShot", "labelForbidScreenShotInfo", QStringLiteral("禁止截屏"), &m_forbidShot}};
    for (const auto& c : checks) {
        c.row->caption = label(body, c.text, c.caption);
        c.row->caption->move(134, 0);
        c.row->image = label(body, c.image);
        c.row->image->setGeometry(112, 0, 16, 16);
        c.row->image->setStyleSheet(QLatin1String(kUnchecked));
    }
    pair("labelAttendee", QStringLiteral("参会者"), "attendeeCountLabel", QStringLiteral("0人"), 100,
         m_pAttendeeCaption, m_pAttendeeCount);
    // Wheel turns at the chips' ends stay with the chips, not the page.
    m_pChips = new MeetingDetailPersonsScrollArea(body);
    m_pChips->setObjectName(QStringLiteral("scrollArea"));
    m_pChips->setFrameShape(QFrame::NoFrame);
    // Unlike the outer area, this one stretches its content to the width available.
    m_pChips->setWidgetResizable(true);
    m_pChips->setGeometry(100, 0, 540, 200);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setGeometry(0, 495, 691, 8);

    m_pBtnUpdate = button(this, "pushButtonUpdate", QStringLiteral("修改预约"), 140);
    m_pBtnCancel = button(this, "pushButtonCancel", QStringLiteral("取消预约"), 240);
    m_pBtnShare = button(this, "pushButtonShare", QStringLiteral("分享"), 340);
    m_pBtnStart = button(this, "pushButtonStart", QStringLiteral("开始会议"), 440);
    m_pBtnJoin = button(this, "schedule_joinMeeting", QStringLiteral("加入会议"), 340);
    m_pBtnJoin->setStyleSheet(QStringLiteral("#schedule_joinMeeting{background:#5998FF;border-radius:6px;"
                                             "color:#FFFFFF;font-size:14px;border:none;}"
                                             "#schedule_joinMeeting:hover{background:#6AA3FF;}"));
    connect(m_pBtnUpdate, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonUpdate_clicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonCancel_clicked);
    connect(m_pBtnShare, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonShare_clicked);
    connect(m_pBtnStart, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonStart_clicked);

    // These rows are shown by placeRows for the creator alone, so they stay hidden until a record
    // is known.
    for (QWidget* w : {m_pAutoMuteCaption, m_pAutoMuteLabel, m_closeCamera.caption, m_closeCamera.image})
        w->hide();
}

// Blanks the texts and chips only: the record, the appointment id, the cycle data and the links
// keep their values. The start text is cleared directly because SetEndTime rewrites the line from
// both strings.
void MainUi_Meeting_ScheduleMeetingWgt::initDialog()
{
    SetTitle(QString());
    m_qstrStartTime.clear();
    m_qstrEndTime.clear();
    SetEndTime(QString());
    m_qstrNickName.clear();
    SetPassword(QString());
    SetAttendeeCount(0);
    SetMeetingCloseCamera(false);
    m_pAutoMuteLabel->setText(QStringLiteral("不静音"));
    SetAttendeeNames({}, {});
    SetMeetingNumber(QString());
}

// Places the cycle text and its button but does not show them; SetAppointInfo decides that from
// m_qstrCycle, so this has to run first. An empty text hides the line even when bCycle is set,
// while the flag alone is enough for placeRows to treat the meeting as recurring.
void MainUi_Meeting_ScheduleMeetingWgt::SetCycleInfo(const QString& qstrCycle, const std::string& strCycleId,
                                                     long long llEndTime, bool bCycle)
{
    m_qstrCycle = qstrCycle.left(kMaxShownText);
    m_strCycleId = strCycleId.substr(0, size_t(kMaxShownText));
    m_llCycleEnd = llEndTime;
    m_bCycle = bCycle;
    QLabel* text = m_pCycleText;
    text->setText(m_qstrCycle);
    text->adjustSize();
    // adjustSize also changes the height, so the row height of 20 is restored. The button follows
    // the text: at x 30 and a width of 120 it goes to 155.
    text->resize(text->width(), 20);
    m_pBtnCycle->move(text->x() + text->width() + 5, text->y());
}

void MainUi_Meeting_ScheduleMeetingWgt::SetTitle(const QString& qstrTitle)
{
    // The whole title is kept for the link; the label gets a form fitted to its width.
    m_qstrTitle = qstrTitle;
    m_pTitle->setText(GetDisplayShortStr(qstrTitle, m_pTitle->width(), m_pTitle->font()));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetStartTime(const QString& qstrTime)
{
    m_qstrStartTime = qstrTime;
    // Writes the end in full; the SetEndTime call that follows shortens it when both fall on one
    // day.
    m_pStartTime->setText(m_qstrStartTime + QStringLiteral(" - ") + m_qstrEndTime);
}

// Reads both stored texts back as dates, so the start has to be set first and both must follow the
// format below. On one day only the time of the end is shown, as in 14:00 - 15:30; otherwise the
// whole end is. Texts that cannot be read give two invalid dates, which compare equal, and the end
// stays blank.
void MainUi_Meeting_ScheduleMeetingWgt::SetEndTime(const QString& qstrTime)
{
    m_qstrEndTime = qstrTime;
    const QString format = QStringLiteral("yyyy年M月d日 hh:mm");
    const QDateTime start = QDateTime::fromString(m_qstrStartTime, format);
    const QDateTime end = QDateTime::fromString(m_qstrEndTime, format);
    QString shown = m_qstrStartTime + QStringLiteral(" - ");
    shown += start.date() == end.date() ? end.toString(QStringLiteral("hh:mm")) : m_qstrEndTime;
    m_pStartTime->setText(shown);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetPassword(const QString& qstrPassword)
{
    m_qstrPassword = qstrPassword;
    // The word shown for a missing password stays in the label; links and joining use the stored
    // empty value.
    m_pPasswordLabel->setText(qstrPassword.isEmpty() ? tr("无") : qstrPassword);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAttendeeCount(int iCount)
{
    m_pAttendeeCount->setText(QStringLiteral("%1%2").arg(iCount).arg(QStringLiteral("人")));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetMeetingCloseCamera(bool bClose)
{
    m_closeCamera.image->setStyleSheet(QLatin1String(bClose ? kChecked : kUnchecked));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAutoMute(int iMode)
{
    static const char* const texts[] = {"不静音", "加入会议自动静音", "超过6人后自动静音"};
    // A mode outside 0 to 2 leaves the present text as it is and keeps the index inside the table.
    if (iMode >= 0 && iMode <= 2)
        m_pAutoMuteLabel->setText(QString::fromUtf8(texts[iMode]));
}

// The plain number is kept for links and joining, while the label shows it grouped. The copy
// button is moved behind the new text, as the width changes with the number.
void MainUi_Meeting_ScheduleMeetingWgt::SetMeetingNumber(const QString& qstrNumber)
{
    m_qstrMeetingNumber = qstrNumber;
    QLabel* number = m_pNumberLabel;
    number->setText(QString::fromStdString(QGlobalFunc::GetFormatMeetingID(qstrNumber.toStdString())));
    number->adjustSize();
    number->resize(number->width(), 20);
    m_pBtnCopy->move(number->x() + number->width() + 5, number->y() + 1);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAttendeeNames(const QList<QString>& names, const QList<int>& colours)
{
    QScrollArea* area = m_pChips;
    // takeWidget hands the old container back to us, so it has to be deleted here. With no names
    // the area is then left without a widget.
    if (QWidget* old = area->takeWidget())
        old->deleteLater();
    if (names.isEmpty())
        return;
    auto* outer = new QWidget;
    outer->setObjectName(QStringLiteral("outerContactContainer"));
    outer->setStyleSheet(QStringLiteral("background:transparent;"));
    auto* outerLayout = new QVBoxLayout(outer);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->setSpacing(0);
    auto* inner = new QWidget(outer);
    inner->setObjectName(QStringLiteral("contactContainer"));
    auto* grid = new QGridLayout(inner);
    grid->setSpacing(12);
    if (names.size() > kChipsPerRow)
        grid->setContentsMargins(6, 6, 16, 12);
    else
        grid->setContentsMargins(6, 6, 0, 5);
    for (int i = 0; i < names.size(); ++i) {
        // Without a colour of its own a chip takes its index instead, so the colour list may be
        // shorter than the names.
        auto* chip = new ContactWgt(unsigned(i), names.at(i), nullptr, i < colours.size() ? colours.at(i) : i);
        chip->setSize(QSize(36, 36));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Person 12, counted from 0, goes to row 1, column 2.
        grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
    }
    // Fills up a short first row: three names get seven blanks in columns 3 to 9. The grid thus
    // has ten columns for any number of people, and a few chips are not spread over the whole
    // width. With ten names or more the loop does nothing.
    for (int i = names.size(); i < kChipsPerRow; ++i) {
        auto* filler = new QWidget(inner);
        filler->setFixedSize(36, 36);
        filler->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addWidget(filler, 0, i);
    }
    outerLayout->addWidget(inner);
    // Takes up the spare height, so the chips stay at the top.
    outerLayout->addItem(new QSpacerItem(12, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));
    area->setWidget(outer);
}

// Turns a raw record into bounded values fit for display and changes nothing on the page. Names
// and customer ids are added in pairs, so the same index means the same person in both lists.
MainUi_Meeting_ScheduleMeetingWgt::ShownRecord MainUi_Meeting_ScheduleMeetingWgt::ReadRecord(
    const AppointmentInfoAll& record)
{
    ShownRecord shown;
    // An id that is not positive or does not fit an int becomes 0 instead of wrapping into some
    // other number.
    shown.appointId =
        record.appointment_id > 0 && record.appointment_id <= INT_MAX ? int(record.appointment_id) : 0;
    shown.title = recordText(record.title);
    shown.password = recordText(record.password, kMaxShortText);
    shown.number = recordText(record.meeting_number, kMaxShortText);
    shown.theme = recordText(record.detail.theme);
    const size_t people = std::min(record.detail.attendees.size(), size_t(kMaxAttendees));
    for (size_t i = 0; i < people; ++i) {
        shown.names << recordText(record.detail.attendees[i].name, kMaxShortText);
        shown.customerIds << record.detail.attendees[i].customer_id;
    }
    return shown;
}

// Null returns false and leaves the page untouched. Otherwise the order matters: the record is
// stored first because attendeeCount, isCreator and placeRows read it, and the short link is asked
// for only once title, number, password and nickname are set.
bool MainUi_Meeting_ScheduleMeetingWgt::SetAppointInfo(const AppointmentInfoAll* pRecord, bool bGetShortUrl)
{
    if (!pRecord)
        return false;
    // Our own copy: the list may drop or replace its record while we show it.
    auto copy = std::make_unique<AppointmentInfoAll>(*pRecord);
    // The count shown comes from this copy as well, so it stops at the same limit as the chips.
    if (copy->detail.attendees.size() > size_t(kMaxAttendees))
        copy->detail.attendees.resize(size_t(kMaxAttendees));
    // Replaced only after the copy is complete, so pRecord may even be this page's own record,
    // which the update signal hands out.
    m_pRecord = std::move(copy);
    const AppointmentInfoAll& rec = *m_pRecord;
    const AppointmentInfoV2& detail = rec.detail;

    const ShownRecord shown = ReadRecord(rec);
    if (shown.appointId != m_AppointId) {
        // Another meeting: a short link asked for the one before is not its.
        m_qstrShortLink.clear();
        // Answers are numbered from 1, so 0 matches none of those still on their way.
        m_iShortWanted = 0;
    }
    m_AppointId = shown.appointId;
    qInfo() << "[APP]MainUi_Meeting_ScheduleMeetingWgt::SetAppointInfo, m_AppointId:" << m_AppointId;
    SetTitle(shown.title);
    m_dtStart = QDateTime::fromMSecsSinceEpoch(rec.start_time);
    m_dtEnd = QDateTime::fromMSecsSinceEpoch(rec.end_time);
    const QLocale locale;
    // Otherwise SetStartTime would join the new start with the end of the meeting shown before.
    m_qstrEndTime.clear();
    SetStartTime(locale.toString(m_dtStart, tr("yyyy年MM月dd日 hh:mm")));
    SetEndTime(locale.toString(m_dtEnd, tr("yyyy年MM月dd日 hh:mm")));
    // The nickname goes into the link and the invitation, so it is given a general name when none
    // is set.
    const QString name = QGlobalFunc::GetJoinMeetingName();
    m_qstrNickName = name.isEmpty() ? QStringLiteral("电脑用户") : name;
    SetPassword(shown.password);
    SetAttendeeCount(attendeeCount());
    // Here 2 stands for a ticked box, while the three switches further down use 1.
    SetMeetingCloseCamera(detail.camera_on_join == 2);
    SetAutoMute(detail.mute_mode);
    SetMeetingNumber(shown.number);
    m_qstrTheme = shown.theme;
    m_pScopeInfo->setText(detail.join_scope == 1 ? QStringLiteral("组织内成员") : QStringLiteral("所有人"));
    m_pShareRightInfo->setText(detail.share_right != 0 ? QStringLiteral("所有人") : QStringLiteral("主持人和管理员"));
    m_shareWater.image->setStyleSheet(QLatin1String(detail.watermark == 1 ? kChecked : kUnchecked));
    m_advanceEnter.image->setStyleSheet(QLatin1String(detail.join_before_start == 1 ? kChecked : kUnchecked));
    m_forbidShot.image->setStyleSheet(QLatin1String(detail.screenshot_ban == 1 ? kChecked : kUnchecked));

    QList<int> colours;
    for (const int id : shown.customerIds)
        colours << QGlobalData::Instance().GetFaceColorByCustomerID(id);
    SetAttendeeNames(shown.names, colours);

    // The cycle text alone decides whether the page presents itself as a series; m_bCycle is not
    // asked here.
    const bool bCycleText = !m_qstrCycle.isEmpty();
    m_pCycleText->setVisible(bCycleText);
    m_pBtnCycle->setVisible(bCycleText);
    m_pHeading->setText(bCycleText ? QStringLiteral("周期会议详情") : QStringLiteral("会议详情"));
    m_pHeading->adjustSize();
    placeRows(isCreator());
    // Last of the filling, as the long link is built from the values the setters have just stored.
    if (bGetShortUrl)
        GetShortUrl();
    m_pOuter->ensureVisible(0, 0);
    return true;
}

int MainUi_Meeting_ScheduleMeetingWgt::attendeeCount() const
{
    return int(m_pRecord->detail.attendees.size());
}

bool MainUi_Meeting_ScheduleMeetingWgt::isCreator() const
{
    return m_pRecord->detail.creator_customer_id ==
           qint64(CZelAccountHelper::GetInstance()->GetLoginUserIntCustomerID());
}

// Moves and shows the rows for the creator or for a guest, then picks the buttons. The final y of
// the chips is what showEvent derives the body height from, so this has to run before the page is
// shown.
void MainUi_Meeting_ScheduleMeetingWgt::placeRows(bool bCreator)
{
    // The cycle line at y 80 pushes everything below it down by 30. For a creator the chips end up
    // at 90 + 384 = 474 without it and at 504 with it.
    const int base = m_qstrCycle.isEmpty() ? 90 : 120;
    auto row = [](std::initializer_list<QWidget*> widgets, int y, bool bShown) {
        for (QWidget* w : widgets) {
            moveY(w, y);
            w->setVisible(bShown);
        }
    };
    // The caption on the row, its image 3 px lower.
    auto check = [&](const CheckRow& c, int y, bool bShown) {
        row({c.caption}, y, bShown);
        row({c.image}, y + 3, bShown);
    };
    row({m_pNumberCaption, m_pNumberLabel}, base, true);
    row({m_pBtnCopy}, base + 1, true);
    row({m_pPasswordCaption, m_pPasswordLabel}, base + 40, true);
    if (bCreator) {
        row({m_pAutoMuteCaption, m_pAutoMuteLabel}, base + 80, true);
        row({m_pShareRightCaption, m_pShareRightInfo}, base + 120, true);
        row({m_pScopeCaption, m_pScopeInfo}, base + 160, true);
        row({m_pSettingsCaption}, base + 200, true);
        check(m_closeCamera, base + 200, true);
        check(m_advanceEnter, base + 240, true);
        check(m_shareWater, base + 280, true);
        check(m_forbidShot, base + 320, true);
        row({m_pAttendeeCaption, m_pAttendeeCount}, base + 360, true);
        row({m_pChips}, base + 384, true);
    } else {
        // Hidden rows take no room: the share right moves up into the first free place after the
        // password, and the rest follows at 40 px steps.
        row({m_pAutoMuteCaption, m_pAutoMuteLabel, m_pScopeCaption, m_pScopeInfo}, base + 80, false);
        check(m_closeCamera, base + 80, false);
        check(m_shareWater, base + 80, false);
        row({m_pShareRightCaption, m_pShareRightInfo}, base + 80, true);
        row({m_pSettingsCaption}, base + 120, true);
        check(m_advanceEnter, base + 120, true);
        check(m_forbidShot, base + 160, true);
        row({m_pAttendeeCaption, m_pAttendeeCount}, base + 200, true);
        row({m_pChips}, base + 224, true);
    }

    // Either sign is enough. For a recurring meeting the creator gets no buttons to change or
    // cancel it here, only to share and start.
    const bool bRecurring = !m_qstrCycle.isEmpty() || m_bCycle;
    QPushButton* update = m_pBtnUpdate;
    QPushButton* cancel = m_pBtnCancel;
    QPushButton* share = m_pBtnShare;
    QPushButton* start = m_pBtnStart;
    // All are hidden first, because the same page may be filled again for a meeting in which the
    // user has another role.
    for (QPushButton* b : {update, cancel, share, start, m_pBtnJoin})
        b->hide();
    share->show();
    if (bCreator && !bRecurring) {
        update->move(140, 514);
        cancel->move(240, 514);
        share->move(340, 514);
        start->move(440, 514);
        update->show();
        cancel->show();
        start->show();
    } else if (bCreator) {
        share->move(240, 514);
        start->move(340, 514);
        start->show();
    } else {
        share->move(240, 514);
        m_pBtnJoin->move(340, 514);
        m_pBtnJoin->show();
    }
}

// Works on its arguments alone. The base address must not carry a query of its own, since the
// question mark is added here.
QString MainUi_Meeting_ScheduleMeetingWgt::BuildLongLink(const QString& qstrBase, const QString& qstrNumber,
                                                         const QString& qstrNickName, const QString& qstrPassword,
                                                         const QString& qstrTitle, int iAppointId)
{
    // Every value percent-encoded: "&", "#", "=", "+" or a blank in a subject,
    // name or password must not rewrite the other parameters.
    QByteArray query = "meetingId=" + queryValue(qstrNumber);
    query += "&nickname=" + queryValue(qstrNickName);
    query += "&pwd=" + queryValue(qstrPassword);
    // A subject "A&B" becomes title=A%26B and stays one value.
    query += "&title=" + queryValue(qstrTitle);
    query += "&appointmentId=" + QByteArray::number(iAppointId);
    // Percent-encoded text is plain ASCII, so reading it as Latin-1 loses nothing.
    return qstrBase + QLatin1Char('?') + QString::fromLatin1(query);
}

// Drops the old short link at once, so that sharing falls back to the new long link until the
// answer is here.
void MainUi_Meeting_ScheduleMeetingWgt::GetShortUrl()
{
    m_qstrShortLink.clear();
    m_qstrLongLink = BuildLongLink(QString::fromStdString(CGlobal::Instance().m_strInviteWebUrl), m_qstrMeetingNumber,
                                   m_qstrNickName, m_qstrPassword, m_qstrTitle, m_AppointId);
    // Answers carry no number of their own, so requests and answers are counted and taken to
    // arrive in order. After two requests the wanted number is 2: the first answer counts as 1 and
    // is ignored, the second is kept. Counted before the call, so an answer that comes during it
    // is already matched.
    m_iShortWanted = ++m_iShortAsked;
    CZelSignalHelper::GetInstance()->GetShortURL(m_qstrLongLink.toUtf8().constData(), 1);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_middleLayerPostMsg(int msg, uintptr_t, uintptr_t)
{
    if (msg == WM_SHORT_URL_READY) {
        // Counted also while hidden, so that later answers stay matched.
        if (m_iShortAnswered == m_iShortAsked)
            return;   // not asked by this page
        ++m_iShortAnswered;
        // While the page is hidden an answer is counted but its text dropped; sharing then uses
        // the long link. Once kept, the text is bounded like the others.
        if (isVisible() && m_iShortAnswered == m_iShortWanted)
            m_qstrShortLink = QString::fromStdString(CZelSignalHelper::GetInstance()->GetShortURLText()).left(2048);
        return;
    }
    // Everything below speaks to the user, so a hidden page stays quiet.
    if (!isVisible())
        return;
    if (msg == WM_MEETING_NOT_START) {
        Toast::showTip(QStringLiteral("会议未开始，请与会议发起人确认"), nullptr, QLatin1String(kTipIcon), 3000);
    }
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonShare_clicked()
{
    MeetingInviteInfo info;
    info.invitation = m_qstrNickName;
    // In order of preference: the meeting's own link, the short link, then the long link, which
    // serves while no short one has arrived.
    info.link = !m_qstrMeetingLink.isEmpty() ? m_qstrMeetingLink
                                              : (!m_qstrShortLink.isEmpty() ? m_qstrShortLink : m_qstrLongLink);
    info.number = m_qstrMeetingNumber;
    info.password = m_qstrPassword;
    info.subject = m_qstrTheme;
    info.start = m_dtStart;
    info.end = m_dtEnd;
    if (!m_qstrCycle.isEmpty()) {
        // An end of 0 or less means a series without an end date.
        const QString until = m_llCycleEnd > 0
                                  ? tr("截止到") + QGlobalFunc::formatDateStrFromMsLine(m_llCycleEnd)
                                  : tr("无截止时间");
        info.recurrence = QStringLiteral("%1，%2").arg(until, m_qstrCycle);
    }
    // The receivers get a pointer to a local object, so they have to copy what they need before
    // the emit returns; a queued connection would read it too late.
    emit QGlobalData::Instance().sigShareMeetingInviteInfo(&info);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonStart_clicked()
{
    QPushButton* start = m_pBtnStart;
    // Blocked for two seconds, so that a double click does not start the meeting twice. The button
    // comes back whatever becomes of the start.
    start->setEnabled(false);
    StartMeeting();
    // The page as context cancels the timer when it is destroyed, so the captured button, its
    // child, is not touched afterwards.
    QTimer::singleShot(kRestartBlockMs, this, [start] { start->setEnabled(true); });
}

void MainUi_Meeting_ScheduleMeetingWgt::StartMeeting()
{
    RtcHelper::instance()->WriteLog("User Click CViewConferenceBookingDlg::OnBnClickedBtnSponsor");
    // The code, scope and mute mode come straight from the copied record, as the page shows no
    // editable form of them; password and number are the bounded values kept by the setters.
    const AppointmentInfoV2& detail = m_pRecord->detail;
    MeetingController::Instance()->StartScheduleMeeting(m_qstrPassword, m_AppointId,
                                                        detail.appointment_code.substr(0, 256), detail.join_scope,
                                                        m_qstrMeetingNumber, detail.mute_mode, this);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonJoin_clicked()
{
    RtcHelper::instance()->WriteLog("User Click CViewConferenceBookingDlg::OnBnClickedBtnEnter");
    MeetingController::Instance()->EnterScheduleMeeting(m_dtEnd, m_dtStart, m_qstrMeetingNumber, m_qstrPassword,
                                                        m_AppointId, this);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonCancel_clicked()
{
    auto* dialog = new mainui_cancelappointment(this);
    // The grey cover is raised before the dialog runs and taken away after it, whatever the
    // answer.
    emit showGrayWindow();
    const int result = ModalRunner::exec(dialog);
    emit hideGrayWindow();
    // The page cancels nothing itself: a result of 1 is passed on with the appointment id, and any
    // other changes nothing.
    if (result == 1)
        emit scheduleMeetingSignalCancel(m_AppointId);
    // The dialog is a child of the page and would otherwise pile up there with every click.
    delete dialog;
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonUpdate_clicked()
{
    // The receiver gets a pointer to the page's own record, valid until the next SetAppointInfo or
    // the end of the page; what is to last longer has to be copied.
    emit sigScheduleMeetingSignalUpdate(m_AppointId, m_pRecord.get());
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pbBack_clicked()
{
    emit scheduleMeetingSignalBack(m_AppointId);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonBack_clicked()
{
    emit scheduleMeetingSignalBack(m_AppointId);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pbCopy_clicked()
{
    QClipboard* clipboard = QApplication::clipboard();
    if (!clipboard)
        return;
    // Copies the number as shown, in its grouped form, not the plain one used for links.
    clipboard->setText(m_pNumberLabel->text());
    Toast::showTipNew(nullptr, QStringLiteral("复制成功"), Toast::E_POS{}, 0, 0, QLatin1String(kTipIcon), 3000);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pbOpenCycleInfo_clicked()
{
    emit QGlobalData::Instance().sigShowMeetingCycle(m_qstrTheme, m_qstrCycle, m_llCycleEnd,
                                                      QString::fromUtf8(m_strCycleId.c_str()),
                                                      m_dtStart.toMSecsSinceEpoch());
}

// Sizes the scroll area and its body. This happens at a show only, so SetAppointInfo has to place
// the rows beforehand.
void MainUi_Meeting_ScheduleMeetingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_pHeading->adjustSize();
    const int top = m_pHeading->y() + m_pHeading->height() + 20;
    QScrollArea* outer = m_pOuter;
    const bool bCreator = isCreator();
    // For a creator the area reaches down to 79 px above the lower edge: with the page 715 high
    // and top at 55 that gives 581. A guest's shorter list gets a fixed 450. The lower bound keeps
    // a very low page from giving a negative height.
    const int h = bCreator ? qMax(0, height() - 79 - top) : 450;
    outer->setGeometry(20, top, 648, h);
    QScrollArea* chips = m_pChips;
    const int n = attendeeCount();
    // Fits the end of the body to the number of chip rows, since the chip area keeps its height of
    // 200. With the chips at 474, up to ten people give 474 + 200 - 1 - 79 = 594, up to twenty 624
    // and more 694.
    const int d = n <= 10 ? -79 : (n <= 20 ? -49 : 21);
    if (QWidget* body = outer->widget())
        body->setFixedHeight(qMax(1, chips->y() + chips->height() - 1 + d));
}
