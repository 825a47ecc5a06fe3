/*
 * Builds a small fixed-layout dialog by hand and turns its clicks into calls on the
 * extended-screen manager. A radio click goes through switchDisplayMode and the swap button
 * through its own slot; both put up the loading state, make the call and leave refreshBtnsState to
 * a timer that ends it. The controls are read back from the manager when the dialog is shown and
 * when that timer fires, so they follow the mode it reports and not the last click. Dragging is
 * handled here too, through the mouse events.
 */
#include "MeetingRoom/Share/MultiDisplayConfigDlg.h"

#include "Common/GenerateResources.h"
#include "Component/LoadingWgt.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"

#include "PlatformOperateMac.h"

#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// Serves the log alone: showEvent warns about a value outside the three modes and then carries on,
// showing it as extend.
bool isKnownMode(int iMode)
{
    return iMode == ExtendScreenManager::DisplayNone || iMode == ExtendScreenManager::DisplayClone ||
           iMode == ExtendScreenManager::DisplayExtend;
}

} // namespace

MultiDisplayConfigDlg::MultiDisplayConfigDlg(QWidget* parent) : PlacedAsShown(parent)
{
    // Has to come first, because the lines below use the close button, the subtitle and the swap
    // button it creates.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QStringLiteral("双屏设置"), {}, 4);
    GenerateResources(this, QStringLiteral(":/qss/meetingmultidisplaydlg.qss"));

    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            close();
    });
    // The title strip's button 0 closes the dialog instead.
    m_pBtnClose->hide();

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    // Out of the whiteboard's saved picture while it is taken.
    SaveCaptureExclusion::follow(this);
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { close(); });
    // With the sizes set in buildForm, 400 and 81, this gives x = 159.
    m_pLblSubtitle->move((width() - m_pLblSubtitle->width()) / 2, 16);
    m_pLblSubtitle->setAlignment(Qt::AlignCenter);

    m_pLoading = new LoadingWgt(this);
    m_pBtnSwitch->setEnabled(ExtendScreenManager::GetInstance()->GetDisplayMode() == ExtendScreenManager::DisplayExtend);
    // A child not hidden explicitly would appear together with the dialog, so the loading image is
    // put away before the first show.
    displayLoading(false);
    m_pMacTitle->raise();
}

void MultiDisplayConfigDlg::buildForm()
{
    setObjectName(QStringLiteral("MultiDisplayConfigDlg"));
    resize(400, 215);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    // One pixel wider and 26 taller than the 400 by 215 set above; what reaches past the dialog is
    // clipped.
    m_pFrame->setGeometry(0, 0, 401, 241);

    auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, m_pFrame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    m_pLblSubtitle = label("lblSubtitle", QStringLiteral("双屏模式"), QRect(20, 13, 81, 22));
    label("lblSwitcher", QStringLiteral("显示模式"), QRect(20, 69, 81, 20));
    label("lblSwitcher_2", QStringLiteral("切换"), QRect(20, 125, 71, 20));

    // Both radio buttons share the frame as parent, so Qt makes them exclusive: checking one
    // unchecks the other.
    m_pRadioExtend = new QRadioButton(QStringLiteral("扩展"), m_pFrame);
    m_pRadioExtend->setObjectName(QStringLiteral("radioButton"));
    m_pRadioExtend->setGeometry(142, 72, 89, 16);
    m_pRadioClone = new QRadioButton(QStringLiteral("复制"), m_pFrame);
    m_pRadioClone->setObjectName(QStringLiteral("radioButton_2"));
    m_pRadioClone->setGeometry(252, 72, 89, 16);

    m_pBtnSwitch = new QPushButton(QStringLiteral("主副屏切换"), m_pFrame);
    m_pBtnSwitch->setObjectName(QStringLiteral("pbSwitchMasterandslave"));
    m_pBtnSwitch->setGeometry(140, 118, 161, 41);

    m_pBtnClose = new QPushButton(m_pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("pbClose"));
    m_pBtnClose->setFlat(true);
    m_pBtnClose->setIcon(QIcon(QStringLiteral(":/Image/login/guanbi copy 2_2x.svg")));
    m_pBtnClose->setGeometry(360, 13, 20, 20);

    // The slots are named in the pattern of Qt's automatic connection but connected by hand;
    // calling connectSlotsByName as well would run each of them twice per click.
    connect(m_pBtnClose, &QPushButton::clicked, this, &MultiDisplayConfigDlg::on_pbClose_clicked);
    connect(m_pBtnSwitch, &QPushButton::clicked, this, &MultiDisplayConfigDlg::on_pbSwitchMasterandslave_clicked);
    connect(m_pRadioExtend, &QRadioButton::clicked, this, &MultiDisplayConfigDlg::on_radioButton_clicked);
    connect(m_pRadioClone, &QRadioButton::clicked, this, &MultiDisplayConfigDlg::on_radioButton_2_clicked);
}

void MultiDisplayConfigDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const int iMode = ExtendScreenManager::GetInstance()->GetDisplayMode();
    qInfo() << "[APP]MultiDisplayConfigDlg::showEvent, iDualScreenMode:" << iMode;
    if (!isKnownMode(iMode))
        qWarning() << "[APP]MultiDisplayConfigDlg: display mode out of range:" << iMode;
    const bool bClone = iMode == ExtendScreenManager::DisplayClone;
    // setChecked does not emit clicked, so bringing the buttons in line here cannot start a mode
    // switch.
    m_pRadioClone->setChecked(bClone);
    m_pRadioExtend->setChecked(!bClone);
    m_pBtnSwitch->setEnabled(!bClone);
}

void MultiDisplayConfigDlg::on_radioButton_clicked()
{
    switchDisplayMode(ExtendScreenManager::DisplayExtend);
}

void MultiDisplayConfigDlg::on_radioButton_2_clicked()
{
    switchDisplayMode(ExtendScreenManager::DisplayClone);
}

void MultiDisplayConfigDlg::switchDisplayMode(int iMode)
{
    ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
    // Clicking the radio button that is already checked emits clicked again; without this test it
    // would disable the dialog for two seconds for nothing.
    if (screens->GetDisplayMode() == iMode)
        return;
    qInfo() << (iMode == ExtendScreenManager::DisplayExtend ? "[APP]will set to Extend mode"
                                                             : "[APP]will set to Clone mode");
    displayLoading(true);
    screens->SetSecondaryDisplayMode(static_cast<ExtendScreenManager::DisplayMode>(iMode));
    raise();
    // With this as the context object, the call is dropped if the dialog is destroyed before the
    // time is up.
    QTimer::singleShot(kSettleMs, this, &MultiDisplayConfigDlg::refreshBtnsState);
}

void MultiDisplayConfigDlg::on_pbSwitchMasterandslave_clicked()
{
    displayLoading(true);
    // A refused swap (a share pins the windows) has changed nothing to tell.
    if (ExtendScreenManager::GetInstance()->UserSwitchPrimaryAndExtendScreen(true, true)) {
        emit QGlobalDataSignals::Instance().sigSwitchPrimaryAndSecondScreen();
        QtVideoHelper::PrimaryScreenChanged(true);
    }
    raise();
    // Runs after a refused swap too, as the loading state is already up and nothing else here
    // would enable the dialog again.
    QTimer::singleShot(kSettleMs, this, &MultiDisplayConfigDlg::refreshBtnsState);
}

void MultiDisplayConfigDlg::on_pbClose_clicked()
{
    close();
}

void MultiDisplayConfigDlg::displayLoading(bool bShow)
{
    if (!m_pLoading)
        return;
    if (!bShow) {
        m_pLoading->hide();
        setEnabled(true);
        return;
    }
    m_pLoading->move((width() - m_pLoading->width()) / 2, (height() - m_pLoading->height()) / 2);
    m_pLoading->hide();
    m_pLoading->showNormal();
    m_pLoading->raise();
    // Disabling the dialog disables its child widgets too, so neither a second action nor the
    // close button gets through meanwhile; a close() from code still works.
    setEnabled(false);
}

void MultiDisplayConfigDlg::refreshBtnsState()
{
    m_pBtnSwitch->setEnabled(ExtendScreenManager::GetInstance()->GetDisplayMode() == ExtendScreenManager::DisplayExtend);
    displayLoading(false);
}

void MultiDisplayConfigDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        showNormal();
        raise();
        m_bDragging = true;
        // Taken after showNormal, so it counts from the position the window then has. Pressed at
        // (350, 210) with the window at (300, 200), the offset is (50, 10); a cursor moved to
        // (400, 260) puts the window at (350, 250).
        m_ptDragOffset = event->globalPos() - pos();
        event->accept();
    }
    QDialog::mousePressEvent(event);
}

void MultiDisplayConfigDlg::mouseMoveEvent(QMouseEvent* event)
{
    // A move event reports no single button, so the held ones are tested.
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPos() - m_ptDragOffset);
        event->accept();
    }
    QDialog::mouseMoveEvent(event);
}

void MultiDisplayConfigDlg::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing another button ends the drag as well, even with the left one still down.
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}
