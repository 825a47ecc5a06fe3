/*
 * Runs a modal offer that ends with 1 for a download or 0 for closing. The constructor builds the
 * widgets, styles them, lays a title strip on top and fills the notes from the account helper's
 * update data. From then on the buttons and the strip decide the result, the upgrade button after
 * asking the signal helper how this installation is upgraded.
 */
#include "Dialog/mainui_ForocedUpgradeDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "Dialog/UpgradeOfferText.h"
#include "Dialog/UpgradeResources.h"
#include "PlatformOperateMac.h"
#include "ZelAccountHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

namespace {
// Milliseconds between opening the store and closing the dialog with 0, the result on which the
// caller ends the program.
constexpr int kForcedStoreCloseMs = 1000;
} // namespace

mainui_ForocedUpgradeDlg::mainui_ForocedUpgradeDlg(QWidget* parent) : QDialog(parent)
{
    initUpgradeResources();
    // The kind first: window flags changed after the style sheet restyle the whole dialog.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, tr("版本更新"), {}, 8);
    // Escape answers nothing: closing ends the program, which only the
    // close dot does.
    WindowKind::setKeepsEscape(this);
    // Creates the widgets that the rest of the constructor uses through member pointers, so
    // nothing that touches those pointers may move above it.
    buildForm();
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    GenerateResources(this, QStringLiteral(":/qss/mainui_forocedupgradedlg_mac.qss"));
    // Closing is left to the title strip created below, so the form's own two close buttons are
    // hidden. Without these calls they would appear together with the dialog.
    m_pClose->hide();
    m_pCloseMac->hide();
    auto* title = new WidgetMacTitle(this);
    title->move(0, 0);
    title->enableMax(false);
    title->enableMin(false);
    title->show();
    // The strip overlaps the frame, which covers the whole dialog; raising it keeps it on top and
    // able to receive clicks.
    title->raise();
    connect(title, &WidgetMacTitle::myClickMacButton, this, &mainui_ForocedUpgradeDlg::onClickMacBtn);
    m_pNotesArea->setStyleSheet(QStringLiteral("background: #F7F7FA;border-radius: 4px;"));

    connect(m_pUpgrade, &QPushButton::clicked, this, &mainui_ForocedUpgradeDlg::on_clickUpdate);
    connect(m_pClose, &QPushButton::clicked, this, &mainui_ForocedUpgradeDlg::on_closeButton_clicked);
    connect(m_pCloseMac, &QPushButton::clicked, this, &mainui_ForocedUpgradeDlg::on_closeButton_mac_clicked);

    std::string version;
    std::string notes;
    int flag = -1;
    bool fromSetting = false;
    // Fills the four locals. Only version and notes are used here; flag and fromSetting are needed
    // just to make the call.
    CZelAccountHelper::GetInstance()->GetUpdateInfomation(version, notes, flag, fromSetting);
    const QString running = QString::fromStdString(CGlobal::Instance().GetZelMeetingVerName());
    const QString latest = QString::fromUtf8(version.data(), int(version.size()));
    m_notesView->setText(UpgradeOfferText::notesBlock(UpgradeOfferText::versionStep(running, latest),
                                                      UpgradeOfferText::notesFromService(notes)));
}

// Defined here, not in the header, because unique_ptr needs the complete UpgradeNotesView to
// delete it and the header only declares that class.
mainui_ForocedUpgradeDlg::~mainui_ForocedUpgradeDlg() = default;

// Lays everything out at fixed coordinates in a 460 x 400 frame; the icon, for example, starts at
// x = (460 - 60) / 2 = 200. The object names are what a style sheet can select these widgets by.
void mainui_ForocedUpgradeDlg::buildForm()
{
    setObjectName(QStringLiteral("mainui_ForocedUpgradeDlg"));
    setFixedSize(460, 400);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setGeometry(0, 0, 460, 400);

    auto* icon = new QLabel(frame);
    icon->setObjectName(QStringLiteral("label_icon"));
    icon->setGeometry(200, 70, 60, 60);
    icon->setScaledContents(true);
    icon->setPixmap(QPixmap(QStringLiteral(":/Image/login/dangqianbanben_2x.png")));

    auto* found = new QLabel(tr("检测到有新版本"), frame);
    found->setObjectName(QStringLiteral("label"));
    found->setGeometry(102, 136, 256, 22);
    found->setAlignment(Qt::AlignCenter);

    auto* important = new QLabel(tr("（重要版本，必须升级后才能正常使用本应用）"), frame);
    important->setObjectName(QStringLiteral("label2"));
    important->setGeometry(0, 160, 460, 20);
    important->setAlignment(Qt::AlignCenter);

    m_pNotesArea = new QScrollArea(frame);
    m_pNotesArea->setObjectName(QStringLiteral("scrollArea"));
    m_pNotesArea->setGeometry(40, 186, 380, 140);
    m_pNotesArea->setFrameShape(QFrame::NoFrame);
    // Created without a parent because setWidget below hands it to the scroll area, which then
    // deletes it. The area does not resize its contents by default, so UpgradeNotesView::setText
    // sets their height.
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    contents->resize(380, 140);
    m_pNotes = new QLabel(contents);
    m_pNotes->setObjectName(QStringLiteral("labelContent"));
    m_pNotes->setGeometry(10, 8, 350, 20);
    m_pNotesArea->setWidget(contents);
    // Needs both the area and the label, so it comes after they exist. It keeps plain pointers;
    // the widgets stay owned by their Qt parents.
    m_notesView = std::make_unique<UpgradeNotesView>(m_pNotesArea, m_pNotes);

    m_pUpgrade = new QPushButton(tr("升级版本"), frame);
    m_pUpgrade->setObjectName(QStringLiteral("pushButton"));
    m_pUpgrade->setGeometry(150, 339, 161, 41);
    m_pUpgrade->setStyleSheet(QStringLiteral("font-size: 16px;"));

    m_pClose = new QPushButton(frame);
    m_pClose->setObjectName(QStringLiteral("closeButton"));
    m_pClose->setGeometry(424, 16, 20, 20);
    m_pCloseMac = new QPushButton(frame);
    m_pCloseMac->setObjectName(QStringLiteral("closeButton_mac"));
    m_pCloseMac->setGeometry(16, 16, 20, 20);
}

// Asks for the installation type at the click, not when the dialog opens. A store installation
// ends with 0 after the delay; any other answer, an empty one included, ends at once with 1
// through accept().
void mainui_ForocedUpgradeDlg::on_clickUpdate()
{
    const std::string type = CZelSignalHelper::GetInstance()->GetMacUpgradeType();
    qInfo().noquote() << "[APP]mainui_ForocedUpgradeDlg::on_clickUpdate, strAMacUpgrade:" << QString::fromStdString(type);
    if (type == UpgradeOfferText::kStoreInstallation) {
        PlatformOperateMac::Get()->OpenAppStore();
        m_pUpgrade->setEnabled(false);   // one store request per offer
        // With this as context the timer is dropped if the dialog is destroyed within the second,
        // so the lambda never runs on a dead object.
        QTimer::singleShot(kForcedStoreCloseMs, this, [this] { done(0); });
        return;
    }
    accept();
}

void mainui_ForocedUpgradeDlg::on_closeButton_clicked() { done(0); }

void mainui_ForocedUpgradeDlg::on_closeButton_mac_clicked() { done(0); }

void mainui_ForocedUpgradeDlg::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Type 0 is the strip's close; other types leave the dialog open.
    if (iBtnType == 0)
        done(0);
}
