/*
 * Shows one of three faces of the same form: already up to date, new version found, or package
 * downloaded and ready to install. The constructor picks the face from its two flags and, unless
 * the version is the latest, reads the offer from the account helper into the notes and
 * m_strVersion. Each button then ends the dialog with its own Result code, some after storing a
 * date or a skipped version in the settings first. The mouse handlers pass gestures on the
 * dialog's body to m_drag.
 */
#include "Dialog/mainui_NonForcedUpgradeDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeOfferText.h"
#include "Dialog/UpgradeResources.h"
#include "PlatformOperateMac.h"
#include "QGlobalFunc.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>

namespace {
// Settings file and key of the skipped version. on_clickIgnore writes and GetSkipVersion reads
// through this same pair, so a change here makes versions skipped earlier unknown.
const char kOfferVersionFile[] = "/user_data/sys_ver.ini";
const char kOfferSkipVersionKey[] = "update/skip_version";
} // namespace

mainui_NonForcedUpgradeDlg::mainui_NonForcedUpgradeDlg(QWidget* parent, bool bLatest, bool bDownloaded)
    : QDialog(parent), m_bDownloaded(bDownloaded)
{
    initUpgradeResources();
    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("版本更新"), {}, 8);
    // Escape answers nothing: the offer waits for a button.
    WindowKind::setKeepsEscape(this);
    // Must run before the rest: the code below moves widgets relative to the positions set there,
    // and the centring at the end needs the fixed size.
    buildForm();
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainui_nonforcedupgradedlg_mac.qss"));
    m_pClose->hide();
    m_pCloseMac->hide();
    auto* title = new WidgetMacTitle(this);
    title->move(0, 0);
    title->enableMax(false);
    title->enableMin(false);
    title->show();
    title->raise();
    // The strip reports its buttons by type number to onClickMacBtn, which takes over closing from
    // the two hidden form buttons.
    connect(title, &WidgetMacTitle::myClickMacButton, this, &mainui_NonForcedUpgradeDlg::onClickMacBtn);
    m_pNotesArea->setStyleSheet(QStringLiteral("background: #F7F7FA;border-radius: 4px;"));

    connect(m_pRemind, &QPushButton::clicked, this, &mainui_NonForcedUpgradeDlg::on_clickRemindLater);
    connect(m_pUpgrade, &QPushButton::clicked, this, &mainui_NonForcedUpgradeDlg::on_clickUpdate);
    connect(m_pQuit, &QPushButton::clicked, this, &mainui_NonForcedUpgradeDlg::on_clickOK);
    connect(m_pClose, &QPushButton::clicked, this, &mainui_NonForcedUpgradeDlg::on_closeButton_clicked);
    connect(m_pCloseMac, &QPushButton::clicked, this, &mainui_NonForcedUpgradeDlg::on_closeButton_mac_clicked);

    // bLatest wins over bDownloaded: the captions for a downloaded package are not used, no update
    // data is read and m_strVersion stays empty.
    if (bLatest) {
        m_pUpgrading->hide();
        m_pUpgraded->show();
        m_pCheck->setText(tr("已是最新版本"));
        // With title and notes hidden, the rest moves down to fill the gap. The button row goes to
        // y 200 here and 20 further below, ending at 220; the caption goes from 152 to 182 and the
        // icon from 48 to 98.
        m_pUpgraded->move(0, 200);
        m_pNotesArea->hide();
        m_pTitle->hide();
        m_pCheck->move(m_pCheck->pos() + QPoint(0, 30));
        m_pLabelIcon->move(m_pLabelIcon->pos() + QPoint(0, 50));
        m_pUpgraded->move(m_pUpgraded->pos() + QPoint(0, 20));
    } else {
        std::string notes;
        int flag = -1;
        bool fromSetting = false;
        // The version goes into the member, not a local, because on_clickIgnore stores it later.
        // flag and fromSetting are filled but not used here.
        CZelAccountHelper::GetInstance()->GetUpdateInfomation(m_strVersion, notes, flag, fromSetting);
        const QString version = QString::fromUtf8(m_strVersion.data(), int(m_strVersion.size()));
        m_pUpgrading->show();
        m_pTitle->show();
        m_pUpgraded->hide();
        // Only the caption and the two button texts differ for a downloaded package; the buttons
        // keep their slots and result codes, so the caller must remember which offer it made.
        if (bDownloaded) {
            m_pCheck->setText(version + tr("版本下载完成"));
            m_pRemind->setText(tr("下次安装"));
            m_pUpgrade->setText(tr("立即安装"));
        } else {
            m_pCheck->setText(tr("检测到有新版本"));
            m_pRemind->setText(tr("以后提醒我"));
            m_pUpgrade->setText(tr("升级版本"));
        }
        const QString running = QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName());
        m_notesView->setText(UpgradeOfferText::notesBlock(UpgradeOfferText::versionStep(running, version),
                                                          UpgradeOfferText::notesFromService(notes)));
    }
    // Centres on the parent: one of 1000 x 700 at (100, 50) puts this 400 x 400 dialog at (400,
    // 200). A dialog larger than its parent gets a negative offset and overhangs evenly. Without a
    // parent no position is set here.
    if (parent) {
        const QRect frame = parent->geometry();
        move(frame.x() + (frame.width() - width()) / 2, frame.y() + (frame.height() - height()) / 2);
    }
}

// Kept in this file because deleting m_notesView needs the full UpgradeNotesView, which the header
// only forward-declares.
mainui_NonForcedUpgradeDlg::~mainui_NonForcedUpgradeDlg() = default;

// Builds the widgets of every face at once, and the constructor then hides those not wanted.
// Caption, remind and upgrade button get no text here, since theirs depends on the face.
void mainui_NonForcedUpgradeDlg::buildForm()
{
    setObjectName(QStringLiteral("mainui_NonForcedUpgradeDlg"));
    setFixedSize(400, 400);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("upgradeCentralFrame"));
    frame->setGeometry(0, 0, 400, 400);

    m_pLabelIcon = new QLabel(frame);
    m_pLabelIcon->setObjectName(QStringLiteral("label_icon"));
    m_pLabelIcon->setGeometry(168, 48, 64, 64);
    m_pLabelIcon->setScaledContents(true);
    m_pLabelIcon->setPixmap(QPixmap(QStringLiteral(":/Image/login/dangqianbanben_2x.png")));

    m_pTitle = new QLabel(tr("版本更新"), frame);
    m_pTitle->setObjectName(QStringLiteral("lbUpdateTitle"));
    m_pTitle->setGeometry(100, 124, 200, 22);
    m_pTitle->setAlignment(Qt::AlignCenter);

    m_pCheck = new QLabel(frame);
    m_pCheck->setObjectName(QStringLiteral("label_check"));
    m_pCheck->setGeometry(60, 152, 280, 20);
    m_pCheck->setAlignment(Qt::AlignCenter);
    m_pCheck->setWordWrap(false);

    m_pNotesArea = new QScrollArea(frame);
    m_pNotesArea->setObjectName(QStringLiteral("scrollArea"));
    m_pNotesArea->setGeometry(20, 192, 360, 134);
    m_pNotesArea->setFrameShape(QFrame::NoFrame);
    // Has no parent until setWidget below gives it to the scroll area, which owns and deletes it
    // from then on.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(360, 134);
    m_pNotes = new QLabel(contents);
    m_pNotes->setObjectName(QStringLiteral("label_scroll"));
    m_pNotes->setGeometry(16, 8, 326, 20);
    // These bounds hold the label's width between 300 and 361. The 326 set above lies inside them,
    // and setText wraps the notes at the current width.
    m_pNotes->setMinimumWidth(300);
    m_pNotes->setMaximumWidth(361);
    m_pNotesArea->setWidget(contents);
    m_notesView = std::make_unique<UpgradeNotesView>(m_pNotesArea, m_pNotes);

    // Groups the two offer buttons so that one hide() or show() switches both. They span x 94 to
    // 194 and 206 to 306, a pair centred in the 400-pixel row with a gap of 12.
    m_pUpgrading = new QWidget(frame);
    m_pUpgrading->setObjectName(QStringLiteral("upgradingWidget"));
    m_pUpgrading->setGeometry(0, 346, 400, 34);
    m_pRemind = new QPushButton(m_pUpgrading);
    m_pRemind->setObjectName(QStringLiteral("remindButton"));
    m_pRemind->setGeometry(94, 0, 100, 34);
    m_pUpgrade = new QPushButton(m_pUpgrading);
    m_pUpgrade->setObjectName(QStringLiteral("upgradeButton"));
    m_pUpgrade->setGeometry(206, 0, 100, 34);

    // The counterpart row for the up-to-date face, holding only the confirm button. The y of 160
    // is provisional: the constructor moves the row when it shows it.
    m_pUpgraded = new QWidget(frame);
    m_pUpgraded->setObjectName(QStringLiteral("upgradedWidget"));
    m_pUpgraded->setGeometry(0, 160, 400, 34);
    m_pQuit = new QPushButton(tr("确定"), m_pUpgraded);
    m_pQuit->setObjectName(QStringLiteral("quitButton"));
    m_pQuit->setGeometry(150, 0, 100, 34);

    m_pClose = new QPushButton(frame);
    m_pClose->setObjectName(QStringLiteral("closeButton"));
    m_pClose->setGeometry(364, 16, 20, 20);
    m_pCloseMac = new QPushButton(frame);
    m_pCloseMac->setObjectName(QStringLiteral("closeButton_mac"));
    m_pCloseMac->setGeometry(16, 16, 20, 20);
}

// Static, so a caller can compare the skipped version with an offered one before creating a
// dialog. The empty default is what comes back when nothing was stored.
QString mainui_NonForcedUpgradeDlg::GetSkipVersion()
{
    QString version;
    CGlobal::Instance().GetSettingStr(version, QLatin1String(kOfferVersionFile), QLatin1String(kOfferSkipVersionKey), QString());
    return version;
}

void mainui_NonForcedUpgradeDlg::on_clickRemindLater()
{
    // Records the date before done() ends exec(), so the caller already finds it stored when it
    // gets the result.
    QGlobalFunc::SaveIgnoreInstalTime();
    done(RemindLater);
}

void mainui_NonForcedUpgradeDlg::on_clickUpdate()
{
    const std::string type = CZelSignalHelper::GetInstance()->GetMacUpgradeType();
    qInfo().noquote() << "[APP]mainui_NonForcedUpgradeDlg::on_clickUpdate, strAMacUpgrade:" << QString::fromStdString(type);
    // The store takes over here and the dialog closes at once with its own code, so the caller can
    // tell this from a download. Unlike the forced dialog there is no delay.
    if (type == UpgradeOfferText::kStoreInstallation) {
        PlatformOperateMac::Get()->OpenAppStore();
        done(AppStore);
        return;
    }
    // Also the answer for installing a downloaded package; the caller can ask isFinishedForm()
    // which of the two was meant.
    done(Update);
}

void mainui_NonForcedUpgradeDlg::on_clickOK() { done(Acknowledged); }

void mainui_NonForcedUpgradeDlg::on_clickIgnore()
{
    // Stores the version the constructor read, converted from UTF-8 the same way as the one shown,
    // for GetSkipVersion to return later.
    CGlobal::Instance().SaveSetting(QLatin1String(kOfferVersionFile), QLatin1String(kOfferSkipVersionKey),
                                    QString::fromUtf8(m_strVersion.data(), int(m_strVersion.size())));
    done(Ignore);
}

void mainui_NonForcedUpgradeDlg::on_closeButton_clicked()
{
    QGlobalFunc::SaveIgnoreInstalTime();
    done(Closed);
}

void mainui_NonForcedUpgradeDlg::on_closeButton_mac_clicked() { done(Closed); }

// The window system's close answers as the title strip's close: the
// install-later date is kept.
void mainui_NonForcedUpgradeDlg::reject()
{
    // done() does not come back through reject(), so the date is saved once for each close, and
    // the slots that call done() directly must save it themselves where it is wanted.
    QGlobalFunc::SaveIgnoreInstalTime();
    done(Closed);
}

void mainui_NonForcedUpgradeDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Only type 0, the close, is answered; other types return before the date is touched.
    if (iBtnType != 0)
        return;
    QGlobalFunc::SaveIgnoreInstalTime();
    done(Closed);
}

// The three mouse handlers share m_drag, which gets the dialog and the event on press and move and
// is released at the end. All three must forward, or a drag would lack its start or its end.
// QDialog's handler runs after m_drag in each of them.
void mainui_NonForcedUpgradeDlg::mousePressEvent(QMouseEvent* event)
{
    m_drag.press(this, event);
    QDialog::mousePressEvent(event);
}

void mainui_NonForcedUpgradeDlg::mouseMoveEvent(QMouseEvent* event)
{
    m_drag.move(this, event);
    QDialog::mouseMoveEvent(event);
}

void mainui_NonForcedUpgradeDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    QDialog::mouseReleaseEvent(event);
}
