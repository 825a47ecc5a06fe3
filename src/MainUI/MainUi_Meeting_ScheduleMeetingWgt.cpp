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
constexpr int kChipsPerRow = 10;
constexpr int kRestartBlockMs = 2000;

constexpr int kMaxShownText = MainUi_Meeting_ScheduleMeetingWgt::kMaxShownText;
constexpr int kMaxShortText = MainUi_Meeting_ScheduleMeetingWgt::kMaxShortText;
constexpr int kMaxAttendees = MainUi_Meeting_ScheduleMeetingWgt::kMaxAttendees;

// At most n units, never cut between the halves of a character beyond the basic plane.
QString leftWhole(const QString& text, int n)
{
    if (text.size() > n && n > 0 && text.at(n - 1).isHighSurrogate())
        --n;
    return text.left(n);
}

// Texts of a record: UTF-8 as sent, bounded, on one line.
QString recordText(const std::string& text, int iMax = kMaxShownText)
{
    const size_t n = std::min(text.size(), size_t(iMax) * 4);
    QString out = leftWhole(QString::fromUtf8(text.data(), int(n)), iMax);
    return out.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QLabel* label(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Subjects, names and passwords come from other people: never markup.
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    l->resize(TextFit::neededWidth(l), 20);
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text, int x)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(x, 514, 88, 36);
    b->hide();
    return b;
}

void moveY(QWidget* w, int y)
{
    w->move(w->x(), y);
}

QByteArray queryValue(const QString& text)
{
    return QUrl::toPercentEncoding(leftWhole(text, MainUi_Meeting_ScheduleMeetingWgt::kMaxQueryText));
}
} // namespace

MainUi_Meeting_ScheduleMeetingWgt::MainUi_Meeting_ScheduleMeetingWgt(QWidget* parent, int iAppointId)
    : QWidget(parent), m_AppointId(iAppointId), m_pRecord(std::make_unique<AppointmentInfoAll>())
{
    MainUiResources::init();
    // The sheet first: the form's captions take their width in its font.
    GenerateResources(this, QStringLiteral(":/qss/mainui_meeting_schedulemeetingwgt.qss"));
    buildForm();
    connect(m_pBtnJoin, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonJoin_clicked);
    LibraryMessages::subscribe(this, &MainUi_Meeting_ScheduleMeetingWgt::on_middleLayerPostMsg);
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
    auto* heading = new QPushButton(QStringLiteral("会议详情"), this);
    heading->setObjectName(QStringLiteral("pushButtonBack"));
    heading->setFlat(true);
    heading->move(61, 11);
    connect(back, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbBack_clicked);
    connect(heading, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonBack_clicked);

    auto* outer = new QScrollArea(this);
    outer->setObjectName(QStringLiteral("scrollAreaPlantAppointDetail"));
    outer->setFrameShape(QFrame::NoFrame);
    outer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->setWidgetResizable(false);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    body->setAttribute(Qt::WA_StyledBackground);
    body->resize(640, 700);
    outer->setWidget(body);

    label(body, "titleLabel")->setGeometry(30, 10, 560, 26);
    label(body, "startTimeLabel")->setGeometry(30, 50, 400, 20);
    label(body, "lbCycleInfo")->setGeometry(30, 80, 300, 20);
    auto* cycle = new QPushButton(QStringLiteral("查看会议周期"), body);
    cycle->setObjectName(QStringLiteral("pbOpenCycleInfo"));
    cycle->setFlat(true);
    cycle->setGeometry(340, 78, 100, 24);
    connect(cycle, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbOpenCycleInfo_clicked);

    label(body, "labelMeetNum", QStringLiteral("会议号"))->move(30, 0);
    m_pNumberLabel = label(body, "meetingNum");
    m_pNumberLabel->move(112, 0);
    auto* copy = new QPushButton(body);
    copy->setObjectName(QStringLiteral("pbCopy"));
    copy->setFlat(true);
    copy->setIcon(QIcon(QStringLiteral(":/Image/video/copy_number.svg")));
    copy->setGeometry(200, 0, 18, 18);
    connect(copy, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pbCopy_clicked);
    label(body, "labelPassword", QStringLiteral("入会密码"))->move(30, 0);
    label(body, "passwordLabel")->setGeometry(112, 0, 400, 20);
    label(body, "labelAutoMute", QStringLiteral("静音模式"))->move(30, 0);
    label(body, "autoMuteLabel", QStringLiteral("不静音"))->setGeometry(112, 0, 300, 20);
    label(body, "labelShareRight", QStringLiteral("共享权限"))->move(30, 0);
    label(body, "labelShareRightInfo")->setGeometry(112, 0, 300, 20);
    label(body, "labelMeetingScope", QStringLiteral("入会范围"))->move(30, 0);
    label(body, "labelMeetingScopeInfo")->setGeometry(112, 0, 300, 20);
    label(body, "labelMeetingSeetings", QStringLiteral("会议设置"))->move(30, 0);
    const struct {
        const char* text;
        const char* image;
        QString caption;
    } checks[] = {{"labelMeetingCloseCamera", "labelMeetingCloseCameraInfo", QStringLiteral("入会时自动关闭摄像头")},
                  {"labelAdvanceEnterMeeting", "labelAdvanceEnterMeetingInfo",
                   QStringLiteral("在会议开始前允许加入会议")},
                  {"labelShareWater", "labelShareWaterInfo", QStringLiteral("会议水印")},
                  {"labelForbidScreenShot", "labelForbidScreenShotInfo", QStringLiteral("禁止截屏")}};
    for (const auto& c : checks) {
        label(body, c.text, c.caption)->move(134, 0);
        QLabel* image = label(body, c.image);
        image->setGeometry(112, 0, 16, 16);
        image->setStyleSheet(QLatin1String(kUnchecked));
    }
    label(body, "labelAttendee", QStringLiteral("参会者"))->move(30, 0);
    label(body, "attendeeCountLabel", QStringLiteral("0人"))->setGeometry(112, 0, 100, 20);
    auto* chips = new QScrollArea(body);
    chips->setObjectName(QStringLiteral("scrollArea"));
    chips->setFrameShape(QFrame::NoFrame);
    chips->setWidgetResizable(true);
    chips->setGeometry(100, 0, 540, 200);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("widget"));
    strip->setAttribute(Qt::WA_StyledBackground);
    strip->setGeometry(0, 495, 691, 8);

    auto* update = button(this, "pushButtonUpdate", QStringLiteral("修改预约"), 140);
    auto* cancel = button(this, "pushButtonCancel", QStringLiteral("取消预约"), 240);
    auto* share = button(this, "pushButtonShare", QStringLiteral("分享"), 340);
    m_pBtnShare = share;
    auto* start = button(this, "pushButtonStart", QStringLiteral("开始会议"), 440);
    m_pBtnJoin = button(this, "schedule_joinMeeting", QStringLiteral("加入会议"), 340);
    m_pBtnJoin->setStyleSheet(QStringLiteral("#schedule_joinMeeting{background:#5998FF;border-radius:6px;"
                                             "color:#FFFFFF;font-size:14px;border:none;}"
                                             "#schedule_joinMeeting:hover{background:#6AA3FF;}"));
    connect(update, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonUpdate_clicked);
    connect(cancel, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonCancel_clicked);
    connect(share, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonShare_clicked);
    connect(start, &QPushButton::clicked, this, &MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonStart_clicked);

    findChild<QLabel*>(QStringLiteral("labelAutoMute"))->hide();
    findChild<QLabel*>(QStringLiteral("autoMuteLabel"))->hide();
    findChild<QLabel*>(QStringLiteral("labelMeetingCloseCamera"))->hide();
    findChild<QLabel*>(QStringLiteral("labelMeetingCloseCameraInfo"))->hide();
}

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
    findChild<QLabel*>(QStringLiteral("autoMuteLabel"))->setText(QStringLiteral("不静音"));
    SetAttendeeNames({}, {});
    SetMeetingNumber(QString());
}

void MainUi_Meeting_ScheduleMeetingWgt::SetCycleInfo(const QString& qstrCycle, const std::string& strCycleId,
                                                     long long llEndTime, bool bCycle)
{
    m_qstrCycle = qstrCycle.left(kMaxShownText);
    m_strCycleId = strCycleId.substr(0, size_t(kMaxShownText));
    m_llCycleEnd = llEndTime;
    m_bCycle = bCycle;
    auto* text = findChild<QLabel*>(QStringLiteral("lbCycleInfo"));
    text->setText(m_qstrCycle);
    text->adjustSize();
    text->resize(text->width(), 20);
    findChild<QPushButton*>(QStringLiteral("pbOpenCycleInfo"))->move(text->x() + text->width() + 5, text->y());
}

void MainUi_Meeting_ScheduleMeetingWgt::SetTitle(const QString& qstrTitle)
{
    m_qstrTitle = qstrTitle;
    auto* title = findChild<QLabel*>(QStringLiteral("titleLabel"));
    title->setText(GetDisplayShortStr(qstrTitle, title->width(), title->font()));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetStartTime(const QString& qstrTime)
{
    m_qstrStartTime = qstrTime;
    findChild<QLabel*>(QStringLiteral("startTimeLabel"))->setText(m_qstrStartTime + QStringLiteral(" - ") +
                                                                  m_qstrEndTime);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetEndTime(const QString& qstrTime)
{
    m_qstrEndTime = qstrTime;
    const QString format = QStringLiteral("yyyy年M月d日 hh:mm");
    const QDateTime start = QDateTime::fromString(m_qstrStartTime, format);
    const QDateTime end = QDateTime::fromString(m_qstrEndTime, format);
    QString shown = m_qstrStartTime + QStringLiteral(" - ");
    shown += start.date() == end.date() ? end.toString(QStringLiteral("hh:mm")) : m_qstrEndTime;
    findChild<QLabel*>(QStringLiteral("startTimeLabel"))->setText(shown);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetPassword(const QString& qstrPassword)
{
    m_qstrPassword = qstrPassword;
    findChild<QLabel*>(QStringLiteral("passwordLabel"))
        ->setText(qstrPassword.isEmpty() ? tr("无") : qstrPassword);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAttendeeCount(int iCount)
{
    findChild<QLabel*>(QStringLiteral("attendeeCountLabel"))
        ->setText(QStringLiteral("%1%2").arg(iCount).arg(QStringLiteral("人")));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetMeetingCloseCamera(bool bClose)
{
    findChild<QLabel*>(QStringLiteral("labelMeetingCloseCameraInfo"))
        ->setStyleSheet(QLatin1String(bClose ? kChecked : kUnchecked));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAutoMute(int iMode)
{
    static const char* const texts[] = {"不静音", "加入会议自动静音", "超过6人后自动静音"};
    if (iMode >= 0 && iMode <= 2)
        findChild<QLabel*>(QStringLiteral("autoMuteLabel"))->setText(QString::fromUtf8(texts[iMode]));
}

void MainUi_Meeting_ScheduleMeetingWgt::SetMeetingNumber(const QString& qstrNumber)
{
    m_qstrMeetingNumber = qstrNumber;
    QLabel* number = m_pNumberLabel;
    number->setText(QString::fromStdString(QGlobalFunc::GetFormatMeetingID(qstrNumber.toStdString())));
    number->adjustSize();
    number->resize(number->width(), 20);
    findChild<QPushButton*>(QStringLiteral("pbCopy"))->move(number->x() + number->width() + 5, number->y() + 1);
}

void MainUi_Meeting_ScheduleMeetingWgt::SetAttendeeNames(const QList<QString>& names, const QList<int>& colours)
{
    auto* area = findChild<QScrollArea*>(QStringLiteral("scrollArea"));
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
        auto* chip = new ContactWgt(unsigned(i), names.at(i), nullptr, i < colours.size() ? colours.at(i) : i);
        chip->setSize(QSize(36, 36));
        chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addWidget(chip, i / kChipsPerRow, i % kChipsPerRow);
    }
    for (int i = names.size(); i < kChipsPerRow; ++i) {
        auto* filler = new QWidget(inner);
        filler->setFixedSize(36, 36);
        filler->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        grid->addWidget(filler, 0, i);
    }
    outerLayout->addWidget(inner);
    outerLayout->addItem(new QSpacerItem(12, 12, QSizePolicy::Minimum, QSizePolicy::Expanding));
    area->setWidget(outer);
}

MainUi_Meeting_ScheduleMeetingWgt::ShownRecord MainUi_Meeting_ScheduleMeetingWgt::ReadRecord(
    const AppointmentInfoAll& record)
{
    ShownRecord shown;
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

bool MainUi_Meeting_ScheduleMeetingWgt::SetAppointInfo(const AppointmentInfoAll* pRecord, bool bGetShortUrl)
{
    if (!pRecord)
        return false;
    // Our own copy: the list may drop or replace its record while we show it.
    auto copy = std::make_unique<AppointmentInfoAll>(*pRecord);
    if (copy->detail.attendees.size() > size_t(kMaxAttendees))
        copy->detail.attendees.resize(size_t(kMaxAttendees));
    m_pRecord = std::move(copy);
    const AppointmentInfoAll& rec = *m_pRecord;
    const AppointmentInfoV2& detail = rec.detail;

    const ShownRecord shown = ReadRecord(rec);
    if (shown.appointId != m_AppointId) {
        // Another meeting: a short link asked for the one before is not its.
        m_qstrShortLink.clear();
        m_iShortWanted = 0;
    }
    m_AppointId = shown.appointId;
    qInfo() << "[APP]MainUi_Meeting_ScheduleMeetingWgt::SetAppointInfo, m_AppointId:" << m_AppointId;
    SetTitle(shown.title);
    m_dtStart = QDateTime::fromMSecsSinceEpoch(rec.start_time);
    m_dtEnd = QDateTime::fromMSecsSinceEpoch(rec.end_time);
    const QLocale locale;
    m_qstrEndTime.clear();
    SetStartTime(locale.toString(m_dtStart, tr("yyyy年MM月dd日 hh:mm")));
    SetEndTime(locale.toString(m_dtEnd, tr("yyyy年MM月dd日 hh:mm")));
    const QString name = QGlobalFunc::GetJoinMeetingName();
    m_qstrNickName = name.isEmpty() ? QStringLiteral("电脑用户") : name;
    SetPassword(shown.password);
    SetAttendeeCount(attendeeCount());
    SetMeetingCloseCamera(detail.camera_on_join == 2);
    SetAutoMute(detail.mute_mode);
    SetMeetingNumber(shown.number);
    m_qstrTheme = shown.theme;
    findChild<QLabel*>(QStringLiteral("labelMeetingScopeInfo"))
        ->setText(detail.join_scope == 1 ? QStringLiteral("组织内成员") : QStringLiteral("所有人"));
    findChild<QLabel*>(QStringLiteral("labelShareRightInfo"))
        ->setText(detail.share_right != 0 ? QStringLiteral("所有人") : QStringLiteral("主持人和管理员"));
    findChild<QLabel*>(QStringLiteral("labelShareWaterInfo"))
        ->setStyleSheet(QLatin1String(detail.watermark == 1 ? kChecked : kUnchecked));
    findChild<QLabel*>(QStringLiteral("labelAdvanceEnterMeetingInfo"))
        ->setStyleSheet(QLatin1String(detail.join_before_start == 1 ? kChecked : kUnchecked));
    findChild<QLabel*>(QStringLiteral("labelForbidScreenShotInfo"))
        ->setStyleSheet(QLatin1String(detail.screenshot_ban == 1 ? kChecked : kUnchecked));

    QList<int> colours;
    for (const int id : shown.customerIds)
        colours << QGlobalData::Instance().GetFaceColorByCustomerID(id);
    SetAttendeeNames(shown.names, colours);

    auto* heading = findChild<QPushButton*>(QStringLiteral("pushButtonBack"));
    const bool bCycleText = !m_qstrCycle.isEmpty();
    findChild<QLabel*>(QStringLiteral("lbCycleInfo"))->setVisible(bCycleText);
    findChild<QPushButton*>(QStringLiteral("pbOpenCycleInfo"))->setVisible(bCycleText);
    heading->setText(bCycleText ? QStringLiteral("周期会议详情") : QStringLiteral("会议详情"));
    heading->adjustSize();
    placeRows(isCreator());
    if (bGetShortUrl)
        GetShortUrl();
    if (auto* outer = findChild<QScrollArea*>(QStringLiteral("scrollAreaPlantAppointDetail")))
        outer->ensureVisible(0, 0);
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

void MainUi_Meeting_ScheduleMeetingWgt::placeRows(bool bCreator)
{
    const int base = m_qstrCycle.isEmpty() ? 90 : 120;
    auto at = [this](const char* name) { return findChild<QWidget*>(QLatin1String(name)); };
    auto row = [&](std::initializer_list<const char*> names, int y, bool bShown) {
        for (const char* name : names) {
            QWidget* w = at(name);
            moveY(w, y);
            w->setVisible(bShown);
        }
    };
    auto check = [&](const char* text, const char* image, int y, bool bShown) {
        row({text}, y, bShown);
        row({image}, y + 3, bShown);
        moveY(at(text), y);
    };
    row({"labelMeetNum", "meetingNum"}, base, true);
    row({"pbCopy"}, base + 1, true);
    row({"labelPassword", "passwordLabel"}, base + 40, true);
    if (bCreator) {
        row({"labelAutoMute", "autoMuteLabel"}, base + 80, true);
        row({"labelShareRight", "labelShareRightInfo"}, base + 120, true);
        row({"labelMeetingScope", "labelMeetingScopeInfo"}, base + 160, true);
        row({"labelMeetingSeetings"}, base + 200, true);
        check("labelMeetingCloseCamera", "labelMeetingCloseCameraInfo", base + 200, true);
        check("labelAdvanceEnterMeeting", "labelAdvanceEnterMeetingInfo", base + 240, true);
        check("labelShareWater", "labelShareWaterInfo", base + 280, true);
        check("labelForbidScreenShot", "labelForbidScreenShotInfo", base + 320, true);
        row({"labelAttendee", "attendeeCountLabel"}, base + 360, true);
        row({"scrollArea"}, base + 384, true);
    } else {
        row({"labelAutoMute", "autoMuteLabel", "labelMeetingScope", "labelMeetingScopeInfo"}, base + 80, false);
        check("labelMeetingCloseCamera", "labelMeetingCloseCameraInfo", base + 80, false);
        check("labelShareWater", "labelShareWaterInfo", base + 80, false);
        row({"labelShareRight", "labelShareRightInfo"}, base + 80, true);
        row({"labelMeetingSeetings"}, base + 120, true);
        check("labelAdvanceEnterMeeting", "labelAdvanceEnterMeetingInfo", base + 120, true);
        check("labelForbidScreenShot", "labelForbidScreenShotInfo", base + 160, true);
        row({"labelAttendee", "attendeeCountLabel"}, base + 200, true);
        row({"scrollArea"}, base + 224, true);
    }
    // Both sides of the check rows: the text 3 px above its image.
    for (const char* image : {"labelMeetingCloseCameraInfo", "labelAdvanceEnterMeetingInfo", "labelShareWaterInfo",
                              "labelForbidScreenShotInfo"})
        at(image)->move(112, at(image)->y());

    const bool bRecurring = !m_qstrCycle.isEmpty() || m_bCycle;
    auto* update = at("pushButtonUpdate");
    auto* cancel = at("pushButtonCancel");
    auto* share = at("pushButtonShare");
    auto* start = at("pushButtonStart");
    for (QWidget* b : {update, cancel, share, start, static_cast<QWidget*>(m_pBtnJoin)})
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

QString MainUi_Meeting_ScheduleMeetingWgt::BuildLongLink(const QString& qstrBase, const QString& qstrNumber,
                                                         const QString& qstrNickName, const QString& qstrPassword,
                                                         const QString& qstrTitle, int iAppointId)
{
    // Every value percent-encoded: "&", "#", "=", "+" or a blank in a subject,
    // name or password must not rewrite the other parameters.
    QByteArray query = "meetingId=" + queryValue(qstrNumber);
    query += "&nickname=" + queryValue(qstrNickName);
    query += "&pwd=" + queryValue(qstrPassword);
    query += "&title=" + queryValue(qstrTitle);
    query += "&appointmentId=" + QByteArray::number(iAppointId);
    return qstrBase + QLatin1Char('?') + QString::fromLatin1(query);
}

void MainUi_Meeting_ScheduleMeetingWgt::GetShortUrl()
{
    m_qstrShortLink.clear();
    m_qstrLongLink = BuildLongLink(QString::fromStdString(CGlobal::Instance().m_strInviteWebUrl), m_qstrMeetingNumber,
                                   m_qstrNickName, m_qstrPassword, m_qstrTitle, m_AppointId);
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
        if (isVisible() && m_iShortAnswered == m_iShortWanted)
            m_qstrShortLink = QString::fromStdString(CZelSignalHelper::GetInstance()->GetShortURLText()).left(2048);
        return;
    }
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
    info.link = !m_qstrMeetingLink.isEmpty() ? m_qstrMeetingLink
                                              : (!m_qstrShortLink.isEmpty() ? m_qstrShortLink : m_qstrLongLink);
    info.number = m_qstrMeetingNumber;
    info.password = m_qstrPassword;
    info.subject = m_qstrTheme;
    info.start = m_dtStart;
    info.end = m_dtEnd;
    if (!m_qstrCycle.isEmpty()) {
        const QString until = m_llCycleEnd > 0
                                  ? tr("截止到") + QGlobalFunc::formatDateStrFromMsLine(m_llCycleEnd)
                                  : tr("无截止时间");
        info.recurrence = QStringLiteral("%1，%2").arg(until, m_qstrCycle);
    }
    emit QGlobalData::Instance().sigShareMeetingInviteInfo(&info);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonStart_clicked()
{
    QPushButton* start = findChild<QPushButton*>(QStringLiteral("pushButtonStart"));
    start->setEnabled(false);
    StartMeeting();
    QTimer::singleShot(kRestartBlockMs, this, [start] { start->setEnabled(true); });
}

void MainUi_Meeting_ScheduleMeetingWgt::StartMeeting()
{
    RtcHelper::instance()->WriteLog("User Click CViewConferenceBookingDlg::OnBnClickedBtnSponsor");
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
    emit showGrayWindow();
    const int result = ModalRunner::exec(dialog);
    emit hideGrayWindow();
    if (result == 1)
        emit scheduleMeetingSignalCancel(m_AppointId);
    delete dialog;
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pushButtonUpdate_clicked()
{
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
    clipboard->setText(m_pNumberLabel->text());
    Toast::showTipNew(nullptr, QStringLiteral("复制成功"), Toast::E_POS{}, 0, 0, QLatin1String(kTipIcon), 3000);
}

void MainUi_Meeting_ScheduleMeetingWgt::on_pbOpenCycleInfo_clicked()
{
    emit QGlobalData::Instance().sigShowMeetingCycle(m_qstrTheme, m_qstrCycle, m_llCycleEnd,
                                                      QString::fromUtf8(m_strCycleId.c_str()),
                                                      m_dtStart.toMSecsSinceEpoch());
}

void MainUi_Meeting_ScheduleMeetingWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* heading = findChild<QPushButton*>(QStringLiteral("pushButtonBack"));
    heading->adjustSize();
    const int top = heading->y() + heading->height() + 20;
    auto* outer = findChild<QScrollArea*>(QStringLiteral("scrollAreaPlantAppointDetail"));
    const bool bCreator = isCreator();
    const int h = bCreator ? qMax(0, height() - 79 - top) : 450;
    outer->setGeometry(20, top, 648, h);
    auto* chips = findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    const int n = attendeeCount();
    const int d = n <= 10 ? -79 : (n <= 20 ? -49 : 21);
    if (QWidget* body = outer->widget())
        body->setFixedHeight(qMax(1, chips->y() + chips->height() - 1 + d));
}
