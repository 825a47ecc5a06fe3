/*
 * Builds the page in the constructor, fills it from CGlobal and the signal helper, and passes each
 * user choice on through one slot per control. updateUI loads the settings one second after
 * construction and again at each show; it blocks the combo boxes' signals and relies on setChecked
 * not emitting clicked, so loading is not taken for a choice. The join range goes another way: it
 * is announced through QGlobalDataSignals, and the page listens to that same signal. Banning
 * screenshots also drives the watermark switch, both on loading and on a click.
 */
#include "MainUI/MainUi_Setting_MeetingRoomWgt.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Common/Toast.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/MessageTip.h"
#include "MainUI/MainUiDlg.h"
#include "MainUI/MainUi_Setting_MeetingRoom_RoomWgt2.h"
#include "QGlobalDataSignals.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

#include <cmath>
#include <limits>

namespace {
constexpr int kRoomPageLeft = 40;
constexpr int kRoomPageControlLeft = 232;
// Rows inside m_pRows start at y 10 and step by this pitch: 10, 54, 98 and so on to 274 for the
// seventh. With a 24 px switch that row ends at 298, within the container's 300, so another row
// needs a taller container and page.
constexpr int kRoomPageRowPitch = 44;

std::string loginCustomerId() { return CZelAccountHelper::GetInstance()->GetLoginUserCustomerID(); }

QLabel* roomPageLabel(QWidget* parent, const char* name, const QString& text, int x, int y, int w = 190)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Keeps texts set later, such as the room number and the link, from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(x, y, w, 22);
    return label;
}

QCheckBox* roomPageSwitch(QWidget* parent, const char* name, int y)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(kRoomPageControlLeft, y, 48, 24);
    return box;
}

ComboBoxListForMainUi* roomPageCombo(QWidget* parent, const char* name, const QStringList& rows, int y)
{
    auto* box = new ComboBoxListForMainUi(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(rows);
    // The 32 px box is raised by 5 so that its middle meets that of a 22 px label given the same
    // y: both lie at y + 11.
    box->setGeometry(kRoomPageControlLeft, y - 5, 320, 32);
    box->setMinimumSize(320, 32);
    box->setMaximumHeight(34);
    return box;
}

// Selects a stored row without running the change slots; a value the box
// has no row for leaves it unselected (and is not written back).
void selectStoredRow(ComboBoxListForMainUi* box, int row, const char* what)
{
    const QSignalBlocker blocker(box);
    if (row < 0 || row >= box->count()) {
        qWarning() << "[APP]MainUi_Setting_MeetingRoomWgt stored" << what << "out of range:" << row;
        box->setCurrentIndex(-1);
        return;
    }
    box->setCurrentIndex(row);
}

// The validity end as the library words it; a time the service cannot
// mean (negative, not finite, beyond the type) gives no date.
QString rightsExpiryText(double utcSeconds)
{
    // Checked before the cast, since turning a double outside the target type's range into an
    // integer is undefined in C++. NaN and infinity fail the first test and -1 the second, while 0
    // passes.
    if (!std::isfinite(utcSeconds) || utcSeconds < 0 ||
        utcSeconds > double(std::numeric_limits<unsigned long>::max())) {
        qWarning() << "[APP]btnViewRights validity time unusable:" << utcSeconds;
        return QString();
    }
    QString text;
    CZelSignalHelper::GetInstance()->UtcTimeToLocalTime(static_cast<unsigned long>(utcSeconds), text);
    return text;
}
} // namespace

MainUi_Setting_MeetingRoomWgt::MainUi_Setting_MeetingRoomWgt(QWidget* parent, int) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUi_Setting_MeetingRoomWgt"));
    setMinimumSize(672, 572);
    roomPageLabel(this, "label", tr("会议室"), kRoomPageLeft, 19);
    roomPageLabel(this, "label_2", tr("设置仅对本人发起的会议有效"), kRoomPageLeft, 45, 300);
    m_pViewRights = new QPushButton(tr("查看权益"), this);
    m_pViewRights->setObjectName(QStringLiteral("btnViewRights"));
    m_pViewRights->setGeometry(552, 19, 80, 28);

    roomPageLabel(this, "label_3", tr("个人会议室"), kRoomPageLeft, 90);
    roomPageLabel(this, "label_4", tr("会议号："), kRoomPageLeft, 124, 80);
    m_pMeetingId = roomPageLabel(this, "labelMeetingId", QStringLiteral("1234567890"), 120, 124, 300);
    roomPageLabel(this, "label_6", tr("会议链接:"), kRoomPageLeft, 158, 80);
    m_pMeetingLink = roomPageLabel(this, "labelMeetingLink", QStringLiteral("https://meeting.invalid/r/1234567890"), 120,
                              158, 400);
    m_pCopyLink = new QPushButton(tr("复制链接"), this);
    m_pCopyLink->setObjectName(QStringLiteral("btnCopyMeetingLink"));
    m_pCopyLink->setGeometry(552, 155, 80, 28);

    roomPageLabel(this, "label_8", tr("个人会议室设置"), kRoomPageLeft, 204);
    roomPageLabel(this, "label_13", tr("允许入会范围"), kRoomPageLeft, 238);
    m_pEnterRange = roomPageCombo(this, "comboBoxEnterRange", {tr("所有人"), tr("组织内成员")}, 238);
    m_pEnterRange->setStyleSheet(QStringLiteral("background-color: #FFFFFF"));

    m_pRows = new QWidget(this);
    m_pRows->setObjectName(QStringLiteral("widget"));
    m_pRows->setGeometry(0, 272, 672, 300);
    int y = 10;
    roomPageLabel(m_pRows, "label_9", tr("静音模式"), kRoomPageLeft, y);
    m_pSilentMode =
        roomPageCombo(m_pRows, "comboBoxSlientMode", {tr("不静音"), tr("加入会议自动静音"), tr("超过6人后自动静音")}, y);
    y += kRoomPageRowPitch;
    roomPageLabel(m_pRows, "label_10", tr("进出会议室提醒设置"), kRoomPageLeft, y);
    m_pEnterTip = roomPageCombo(m_pRows, "comboBoxEnterMeetingTip",
                           {tr("主持人和管理员"), tr("主持人"), tr("管理员"), tr("不通知")}, y);
    for (ComboBoxListForMainUi* box : {m_pSilentMode, m_pEnterTip})
        box->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
    y += kRoomPageRowPitch;
    roomPageLabel(m_pRows, "label_12", tr("允许参会者共享"), kRoomPageLeft, y);
    m_pShareDesktop = roomPageSwitch(m_pRows, "shareDesktopCheckBox", y);
    y += kRoomPageRowPitch;
    roomPageLabel(m_pRows, "label_11", tr("允许参会者自主解除静音"), kRoomPageLeft, y);
    m_pAllowUnmute = roomPageSwitch(m_pRows, "alarmInOutCheckBox", y);
    m_pAllowUnmute->setChecked(true);
    y += kRoomPageRowPitch;
    roomPageLabel(m_pRows, "label_15", tr("会议水印"), kRoomPageLeft, y);
    m_pWaterMark = roomPageSwitch(m_pRows, "checkBoxWaterMark", y);
    y += kRoomPageRowPitch;
    m_pBanLabel = roomPageLabel(m_pRows, "label_14", tr("会议禁止截屏"), kRoomPageLeft, y);
    m_pForbidTipIcon = new QLabel(m_pRows);
    m_pForbidTipIcon->setObjectName(QStringLiteral("labelForbidScreenShotTip"));
    m_pForbidTipIcon->setProperty("tipIcon", true);
    m_pForbidTipIcon->setGeometry(140, y + 3, 16, 16);
    m_pBanScreenShot = roomPageSwitch(m_pRows, "chkBanScreenShot", y);
    y += kRoomPageRowPitch;
    m_pSaveMinutesLabel = roomPageLabel(m_pRows, "labelSaveMeetingContent", tr("保存发言内容到会议纪要"), kRoomPageLeft, y);
    m_pSaveMinutes = roomPageSwitch(m_pRows, "checkBoxSaveMeetingMsg", y);

    GenerateResources(this, QStringLiteral(":/qss/mainui_setting_meetingroomwgt.qss"));

    // Connected only after the boxes are filled: adding the first item moves a combo box from -1
    // to row 0, and with the slots attached that would store row 0 over the user's setting.
    connect(m_pViewRights, &QPushButton::clicked, this, &MainUi_Setting_MeetingRoomWgt::onViewRights);
    connect(m_pCopyLink, &QPushButton::clicked, this, &MainUi_Setting_MeetingRoomWgt::onCopyLink);
    connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigSaveMeetingRange, this,
            &MainUi_Setting_MeetingRoomWgt::SetSelectRange);
    connect(m_pSilentMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainUi_Setting_MeetingRoomWgt::on_comboBoxSlientMode_currentIndexChanged);
    connect(m_pEnterTip, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainUi_Setting_MeetingRoomWgt::on_comboBoxEnterMeetingTip_currentIndexChanged);
    connect(m_pEnterRange, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &MainUi_Setting_MeetingRoomWgt::on_comboBoxEnterRange_currentIndexChanged);
    // The switches use clicked, not toggled: setChecked doesn't emit it, so updateUI can set them
    // without saving.
    connect(m_pAllowUnmute, &QCheckBox::clicked, this, &MainUi_Setting_MeetingRoomWgt::on_alarmInOutCheckBox_clicked);
    connect(m_pShareDesktop, &QCheckBox::clicked, this,
            &MainUi_Setting_MeetingRoomWgt::on_shareDesktopCheckBox_clicked);
    connect(m_pWaterMark, &QCheckBox::clicked, this, &MainUi_Setting_MeetingRoomWgt::on_checkBoxWaterMark_clicked);
    connect(m_pBanScreenShot, &QCheckBox::clicked, this, &MainUi_Setting_MeetingRoomWgt::on_chkBanScreenShot_clicked);
    connect(m_pSaveMinutes, &QCheckBox::clicked, this,
            &MainUi_Setting_MeetingRoomWgt::on_checkBoxSaveMeetingMsg_clicked);

    // Runs from the event loop, so after the constructor has finished. With this as the context
    // object, the call is dropped if the page is destroyed within the second.
    QTimer::singleShot(1000, this, &MainUi_Setting_MeetingRoomWgt::updateUI);
    m_pWaterMarkTip = new MessageTip(tr("开启此功能，将同步开启会议水印"), this, MessageTips_Normal);
    m_pWaterMarkTip->hide();
    // Installed once the tip exists, because eventFilter moves and shows it.
    m_pForbidTipIcon->installEventFilter(this);
}

// Defined here because turning the QPointer into a plain pointer needs the panel's full type,
// which the header only declares ahead.
MainUi_Setting_MeetingRoom_RoomWgt2* MainUi_Setting_MeetingRoomWgt::rightsPanel() const { return m_pRoomWgt2; }

void MainUi_Setting_MeetingRoomWgt::updateUI()
{
    CGlobal& settings = CGlobal::Instance();
    const QString padding = QStringLiteral("QComboBox{padding-left: 10px;}");
    selectStoredRow(m_pSilentMode, settings.GetLocalMeetingMute(), "mute mode");
    m_pSilentMode->setStyleSheet(padding);
    // Two stored values share this box: a set not-remind flag gives row 3, otherwise the receiver,
    // 0 to 2, is the row itself. on_comboBoxEnterMeetingTip_currentIndexChanged splits them again.
    selectStoredRow(m_pEnterTip, settings.GetLocalMeetingNotRemind() != 0 ? 3 : settings.GetRemindReceiver(),
                 "reminder receiver");
    m_pEnterTip->setStyleSheet(padding);
    m_pAllowUnmute->setChecked(settings.IsLocalMeetingAllowCancelMute());
    m_pSaveMinutes->setChecked(settings.IsEnableMeetingMinutes());
    m_pShareDesktop->setChecked(settings.GetLocalMeetingShareDesktop() != 0);
    const std::string id = loginCustomerId();
    m_pWaterMark->setChecked(settings.LoadShareWatermark(id));
    const bool bForbid = settings.LoadForbidScreenShot(id);
    m_pBanScreenShot->setChecked(bForbid);
    // The rule's view only: the stored values are what was just read.
    if (bForbid)
        m_pWaterMark->setChecked(true);
    // With the ban stored on and the watermark stored off, the switch ends up checked and disabled
    // while the stored watermark stays off.
    m_pWaterMark->setEnabled(!bForbid);
    selectStoredRow(m_pEnterRange, settings.LoadLocalMeetingRange(), "join range");
}

// Also called back for the page's own announcement, when the row is already right. For another
// control's, the blocked signals keep the same range from being announced a second time.
void MainUi_Setting_MeetingRoomWgt::SetSelectRange(int index)
{
    // Another control announced the range; it saves it itself.
    selectStoredRow(m_pEnterRange, index, "join range");
}

void MainUi_Setting_MeetingRoomWgt::on_comboBoxSlientMode_currentIndexChanged(int index)
{
    qInfo() << "[APP]MainUi_Setting_MeetingRoomWgt::on_comboBoxSlientMode_currentIndexChanged index:" << index;
    // A cleared selection, -1, is not a mode and must not be stored. Otherwise the row number is
    // the value: 0 no muting, 1 muting on joining, 2 muting above six people. The save takes no
    // argument, so the setter has to come first.
    if (index < 0)
        return;
    CGlobal& settings = CGlobal::Instance();
    settings.SetLocalMeetingMute(index);
    settings.SaveLocalMeetingMute();
}

void MainUi_Setting_MeetingRoomWgt::on_comboBoxEnterMeetingTip_currentIndexChanged(int index)
{
    qInfo() << "[APP]MainUi_Setting_MeetingRoomWgt::on_comboBoxEnterMeetingTip_currentIndexChanged index:" << index;
    if (index < 0)
        return;
    CGlobal& settings = CGlobal::Instance();
    int receiver = index;
    int notRemind = 0;
    // Row 3 means nobody is told: it gives flag 1 and receiver 2, whereas row 1 gives flag 0 and
    // receiver 1. The receiver thus stays within 0 to 2, and updateUI doesn't read it while the
    // flag is set.
    if (index > 2) {
        notRemind = 1;
        receiver = 2;
    }
    settings.SetLocalMeetingNotRemind(notRemind);
    settings.SetRemindReceiver(receiver);
    settings.SaveLocalMeetingTips();
}

void MainUi_Setting_MeetingRoomWgt::on_alarmInOutCheckBox_clicked(bool checked)
{
    qInfo() << "[APP]MainUi_Setting_MeetingRoomWgt::on_alarmInOutCheckBox_clicked checked:" << checked;
    CGlobal::Instance().SaveLocalMeetingAllowCancelMute(checked);
}

void MainUi_Setting_MeetingRoomWgt::on_shareDesktopCheckBox_clicked(bool checked)
{
    qInfo() << "[APP]MainUi_Setting_MeetingRoomWgt::on_shareDesktopCheckBox_clicked checked:" << checked;
    const int value = checked ? 1 : 0;
    CGlobal& settings = CGlobal::Instance();
    settings.SetLocalMeetingShareDesktop(value);
    settings.SaveLocalMeetingShareDesktop();
    // The signal helper holds this value as well, so it is set along with the setting; otherwise
    // the two would differ.
    CZelSignalHelper::GetInstance()->m_iShareDesktop = value;
}

void MainUi_Setting_MeetingRoomWgt::on_checkBoxWaterMark_clicked(bool checked)
{
    CGlobal::Instance().SetShareWatermark(checked, loginCustomerId());
}

void MainUi_Setting_MeetingRoomWgt::on_chkBanScreenShot_clicked(bool checked) { applyScreenShotRule(checked); }

// Keeps the rule that a screenshot ban brings the watermark with it. Lifting the ban only frees
// the switch: a watermark that was off before the ban stays on, checked and stored, until the user
// turns it off.
void MainUi_Setting_MeetingRoomWgt::applyScreenShotRule(bool forbid)
{
    CGlobal& settings = CGlobal::Instance();
    const std::string id = loginCustomerId();
    if (forbid) {
        // No screenshots only makes sense with the watermark on.
        m_pWaterMark->setChecked(true);
        m_pWaterMark->setEnabled(false);
        // setChecked emits no clicked, so on_checkBoxWaterMark_clicked doesn't run and the
        // watermark has to be stored here.
        settings.SetShareWatermark(true, id);
        settings.SetForbidScreenShot(true, id);
    } else {
        m_pWaterMark->setEnabled(true);
        settings.SetForbidScreenShot(false, id);
    }
}

void MainUi_Setting_MeetingRoomWgt::on_checkBoxSaveMeetingMsg_clicked(bool checked)
{
    qInfo() << "[APP]MainUi_Setting_MeetingRoomWgt::on_checkBoxSaveMeetingMsg_clicked checked:" << checked;
    CGlobal& settings = CGlobal::Instance();
    settings.SetEnableMeetingMinutes(checked);
    settings.SetCurrentEnableMeetingMinutes(checked);
    settings.SaveLocalMeetingMinutes();
}

void MainUi_Setting_MeetingRoomWgt::on_comboBoxEnterRange_currentIndexChanged(int index)
{
    if (index < 0)
        return;
    // Nothing is stored in this slot: the range goes out with the signal for its receivers to act
    // on. The page is one of them, through SetSelectRange.
    emit QGlobalDataSignals::Instance().sigSaveMeetingRange(index);
}

void MainUi_Setting_MeetingRoomWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    signal->GetSignalUserInfoByCustomerID();
    const std::string room = signal->GetUserRoomID();
    if (room.empty())
        qWarning() << "[APP]MainUi_Setting_MeetingRoomWgt no personal room number";
    m_pMeetingId->setText(QString::fromUtf8(room.data(), int(room.size())));
    const std::string link = signal->GetFixedMeetingUrl();
    m_pMeetingLink->setText(QString::fromUtf8(link.data(), int(link.size())));
    // With cloud type 2 the minutes row is hidden. It is the last row, so no gap is left to close.
    const bool bPrivate = CGlobal::Instance().m_iSessionCloudType == 2;
    m_pSaveMinutesLabel->setVisible(!bPrivate);
    m_pSaveMinutes->setVisible(!bPrivate);
    // The label is built 190 px wide; shrunk to its text, its right edge says where the icon goes.
    // At x 40 and 84 px wide, the icon moves to x 128.
    m_pBanLabel->adjustSize();
    m_pForbidTipIcon->move(m_pBanLabel->x() + m_pBanLabel->width() + 4, m_pForbidTipIcon->y());
    updateUI();
}

bool MainUi_Setting_MeetingRoomWgt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pForbidTipIcon) {
        if (event->type() == QEvent::Enter) {
            // The icon's position is relative to m_pRows, so that widget's own position is added
            // to get page coordinates. With the rows at y 272 and the icon at y 233, the icon's
            // top is at 505; a tip 30 px high then goes to y 475, its lower edge touching the
            // icon.
            const QPoint icon = m_pForbidTipIcon->pos() + m_pRows->pos();
            m_pWaterMarkTip->move(icon.x() + m_pForbidTipIcon->width() / 2 - m_pWaterMarkTip->width() / 2,
                                  icon.y() - m_pWaterMarkTip->height());
            m_pWaterMarkTip->show();
            m_pWaterMarkTip->raise();
        } else if (event->type() == QEvent::Leave) {
            m_pWaterMarkTip->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MainUi_Setting_MeetingRoomWgt::onCopyLink()
{
    // Taken from the label, so the copied link is the one showEvent last loaded.
    QApplication::clipboard()->setText(m_pMeetingLink->text());
    Toast::showTip(tr("邀请链接已复制到剪切板"), nullptr, QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
}

void MainUi_Setting_MeetingRoomWgt::onViewRights()
{
    auto* main = qobject_cast<MainUiDlg*>(window());
    if (!main) {
        qWarning() << "btnViewRights cliked return for MainuiPtr=null";
        return;
    }
    // Made once and reused. The QPointer turns null if the panel is destroyed, and the next press
    // then builds a new one. The values below are set anew at each press.
    if (!m_pRoomWgt2) {
        m_pRoomWgt2 = new MainUi_Setting_MeetingRoom_RoomWgt2(main);
        m_pRoomWgt2->hide();
    }
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    const std::string company = signal->GetCompany();
    QString qstrCompany = QString::fromUtf8(company.data(), int(company.size()));
    m_pRoomWgt2->SetCompany(qstrCompany);
    m_pRoomWgt2->SetCapacity(signal->GetRightCapacity());
    QString expired = rightsExpiryText(signal->GetRightExpired());
    m_pRoomWgt2->SetExpired(expired);
    m_pRoomWgt2->SetSingleDuration(signal->GetSingleDuration());
    m_pRoomWgt2->move(main->width() / 2 - m_pRoomWgt2->width() / 2, main->height() / 2 - m_pRoomWgt2->height() / 2);
    m_pRoomWgt2->show();
}
