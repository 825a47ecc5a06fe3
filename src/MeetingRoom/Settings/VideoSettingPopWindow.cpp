/*
 * Runs the camera settings dialog: the constructor builds the controls, loads both switches from
 * CGlobal and subscribes to library messages and hub signals. Each showing needs camera permission
 * first; then OnOpenCamera attaches the preview, fills the camera box and lays the controls out,
 * and hiding detaches the preview again. Device messages and the hub's refresh signal both lead to
 * RefreshCameraList. A choice in the box goes to the RTC helper before m_cameras records it, and a
 * click on a switch reaches both CGlobal and the RTC side.
 */
#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "mainui_setting_videodlg.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/RTCRenderCallback.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"
#include "ZelMeetingDLL.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>

VideoSettingPopWindow* VideoSettingPopWindow::s_pInst = nullptr;

namespace {
// The camera was started once in this process, so its first real opening is quick.
bool g_bVideoWindowWarmedUp = false;
// The device_type on_middleLayerPostMsg reacts to; changes of other kinds leave the camera list
// alone.
constexpr int kVideoCameraKind = 2;
} // namespace

VideoSettingPopWindow::VideoSettingPopWindow(QWidget* parent) : QDialog(parent)
{
    // The first living window holds the pointer; another one built meanwhile leaves it as it is.
    if (!s_pInst)
        s_pInst = this;
    // Must run first: the box, the switches, the title and the close button used below are null
    // until it returns.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/videosettingpopwindow.qss"));

    // Mouse events the box does not handle stop there instead of passing on to its parents.
    m_pCbxCamera->setAttribute(Qt::WA_NoMousePropagation);
    m_pCbxCamera->setParentWidget(this);
    m_pCbxCamera->setDefaultText(tr("未检测到设备"));

    CGlobal& settings = CGlobal::Instance();
    // setChecked raises no clicked signal, so loading the stored value does not run the mirror
    // slot and write it back.
    m_pCkxMirror->setChecked(settings.IsCameraMirror());
    LibraryMessages::subscribe(this, &VideoSettingPopWindow::on_middleLayerPostMsg);

    m_pLblTitle->setFixedWidth(200);
    m_pMacTitle = new WidgetMacTitle(this);
    m_pMacTitle->move(0, 0);
    m_pMacTitle->show();
    m_pMacTitle->enableMax(false);
    m_pMacTitle->enableMin(false);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &VideoSettingPopWindow::onClickMacBtn);
    // Hidden but still needed: layoutForPreview takes the right edge of the whole form from its
    // geometry.
    m_pBtnClose->hide();
    // The frame lies at 0,0, so the dialog's width can be used for its child: (520 - 200) / 2 puts
    // the title at 160.
    m_pLblTitle->move((width() - m_pLblTitle->width()) / 2, 16);
    m_pLblTitle->setAlignment(Qt::AlignCenter);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    SaveCaptureExclusion::follow(this);
    m_pCkxClarity->setChecked(settings.IsVideoClarityFirst());
    // With the window as context object the connection ends when the window does. The setting is
    // stored first, then the running engine is told.
    connect(m_pCkxClarity, &QCheckBox::clicked, this, [](bool checked) {
        CGlobal::Instance().SetVideoClarityFirst(checked);
        RtcHelper::instance()->SetVideoOption(3, nullptr, checked ? 1 : 0);
    });
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { close(); });
    connect(&hub, &QGlobalDataSignals::sigHadRefreshCameraDevices, this, &VideoSettingPopWindow::RefreshCameraList);
}

VideoSettingPopWindow::~VideoSettingPopWindow()
{
    // A window that never held the pointer must not clear it for the one that does.
    if (s_pInst == this)
        s_pInst = nullptr;
}

// Places everything at fixed coordinates. layoutForPreview later replaces the left and right
// positions but reads the y values back, so vertical changes belong here.
void VideoSettingPopWindow::buildForm()
{
    setObjectName(QStringLiteral("VideoSettingPopWindow"));
    setWindowTitle(tr("视频设置"));
    resize(520, 481);

    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frmFrame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setGeometry(0, 0, 520, 481);

    m_pBtnClose = new QPushButton(m_pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("pbClose"));
    m_pBtnClose->setFlat(true);
    m_pBtnClose->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    m_pBtnClose->setIconSize(QSize(20, 20));
    m_pBtnClose->setGeometry(480, 20, 20, 20);

    auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, m_pFrame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    m_pLblTitle = label("lblTitle", tr("视频设置"), QRect(20, 30, 441, 22));
    m_pPreview = new mainui_setting_videodlg(m_pFrame);
    m_pPreview->setObjectName(QStringLiteral("lblVideoImage"));
    m_pPreview->setGeometry(30, 62, 460, 270);
    m_pLblInput = label("lblInputVideo", tr("视频输入"), QRect(30, 355, 100, 24));
    m_pCbxCamera = new MeetingRoomCombox(m_pFrame);
    m_pCbxCamera->setObjectName(QStringLiteral("cbxInputCamera"));
    m_pCbxCamera->setGeometry(140, 350, 281, 34);
    m_pCbxCamera->setFixedHeight(34);
    m_pCbxCamera->setMinimumWidth(100);
    m_pLblMirror = label("lblVideoMirroring", tr("视频镜像"), QRect(30, 400, 160, 24));
    m_pCkxMirror = new QCheckBox(m_pFrame);
    m_pCkxMirror->setObjectName(QStringLiteral("ckxVideoMirroring"));
    m_pCkxMirror->setGeometry(370, 400, 48, 24);
    m_pLblClarity = label("labelVideoClarity", tr("视频清晰度优先"), QRect(30, 440, 200, 24));
    m_pCkxClarity = new QCheckBox(m_pFrame);
    m_pCkxClarity->setObjectName(QStringLiteral("checkBoxVideoClarity"));
    m_pCkxClarity->setGeometry(370, 440, 48, 24);

    connect(m_pBtnClose, &QPushButton::clicked, this, &VideoSettingPopWindow::on_pbClose_clicked);
    // Unlike the clicked signals beside it, currentIndexChanged also fires when code changes the
    // row, so filling the box can reach this slot unless signals are blocked.
    connect(m_pCbxCamera, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &VideoSettingPopWindow::on_cbxInputCamera_currentIndexChanged);
    connect(m_pCkxMirror, &QCheckBox::clicked, this, &VideoSettingPopWindow::on_ckxVideoMirroring_clicked);
}

// Moves the marks only: setChecked raises no clicked signal, so neither the engine nor the stored
// settings hear of it.
void VideoSettingPopWindow::ResetForEndMeeting()
{
    CGlobal& settings = CGlobal::Instance();
    m_pCkxClarity->setChecked(settings.IsVideoClarityFirst());
    m_pCkxMirror->setChecked(settings.IsCameraMirror());
}

void VideoSettingPopWindow::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t)
{
    // The message is tested before wParam is read as an address, since only a device change is
    // taken to carry a record there. The record is read during this call and not kept.
    if (msg != WM_DEVICE_CHANGE)
        return;
    const auto* change = reinterpret_cast<const ZelDeviceChangeInfo*>(wParam);
    if (!change) {
        qWarning() << "[APP]VideoSettingPopWindow: device change without a record, ignored";
        return;
    }
    if (change->device_type == kVideoCameraKind)
        RefreshCameraList();
}

void VideoSettingPopWindow::RefreshCameraList()
{
    m_cameras.fill(m_pCbxCamera);
    if (!m_cameras.chosenId().empty())
        qInfo() << "[APP]VideoSettingPopWindow chosen camera:" << QString::fromStdString(m_cameras.chosenId())
                << ",index:" << m_cameras.chosenIndex();
}

// Runs for a new row in the box, and can be set off by code as well as by the user. Without an id
// for the row nothing is restarted and the earlier choice stays recorded.
void VideoSettingPopWindow::on_cbxInputCamera_currentIndexChanged(int index)
{
    qInfo() << "Current selection: " << m_pCbxCamera->currentText();
    const std::optional<std::string> id = CameraChoice::cameraAt(index, "VideoSettingPopWindow");
    if (!id)
        return;
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The helper decides whether the new row calls for reopening the camera. The id was copied out
    // before this, so it stays usable even if the list behind it is rebuilt on the way.
    const bool bReopen = rtc->ReStartCameraIfNeeded(index);
    if (bReopen)
        rtc->OpenCurrentCameraDevice();
    m_cameras.choose(index, *id);
}

void VideoSettingPopWindow::on_ckxVideoMirroring_clicked(bool checked)
{
    qInfo() << "[APP]on_ckxVideoMirroring_clicked bMirror:" << checked;
    CGlobal& settings = CGlobal::Instance();
    // Set before the save below, which takes no value of its own and so depends on what CGlobal
    // holds by then.
    settings.SetCameraMirror(checked);
    RtcHelper::instance()->GetRTCEngine()->SetLocalVideoMirror(checked);
    settings.SaveLocalVideoCameraMirror();
}

void VideoSettingPopWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qInfo() << "[APP]VideoSettingPopWindow::showEvent";
    if (CGlobal::Instance().CanOpenCamera()) {
        OnOpenCamera();
        return;
    }
    qInfo() << "[APP]没有打开摄像头权限";
    // The answer may come on a thread of the library: the camera view is
    // opened here, and only while the window is still up, so no preview
    // runs unseen.
    QPointer<VideoSettingPopWindow> self(this);
    PlatformOperateMac::Get()->GetCameraAccess([self](bool granted) {
        // Posted to the application object, which outlives the window, so the QPointer is tested
        // on the GUI thread where the window is destroyed. Queued, the check also runs after
        // showEvent has returned, even when the answer comes at once.
        QMetaObject::invokeMethod(
            qApp,
            [self, granted] {
                if (!self || !granted || !self->isVisible()) {
                    qInfo() << "[APP]camera access answer dropped, granted:" << granted;
                    return;
                }
                self->OnOpenCamera();
            },
            Qt::QueuedConnection);
    });
}

// Called with camera permission granted, straight from showEvent or from the queued answer. The
// first call in the process may also start and stop the local preview once as a warm-up.
void VideoSettingPopWindow::OnOpenCamera()
{
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    m_pPreview->attachToTile(local);
    RefreshCameraList();
    if (!g_bVideoWindowWarmedUp) {
        // The warm-up is for a camera that is not running. If the local camera is already open the
        // pair is skipped, so the stop cannot interrupt it.
        if (!local || !local->IsOpenCamera()) {
            CZelRTCHelper* rtc = RtcHelper::instance();
            rtc->StartLocalPreviewEx(CRTCRenderCallback::GetInstPtr(), false, true);
            rtc->StopLocalPreviewEx(false);
        }
        // Set in both cases, so the warm-up is considered once per process and not at each
        // showing.
        g_bVideoWindowWarmedUp = true;
    }
    layoutForPreview();
    RefreshCameraList();
    QGlobalFunc::MakeWidgetToCenter(this);
}

// Lines the controls up between x = 20 and the right edge of the hidden close button. Rights are
// inclusive as in QRect: 480 + 20 - 1 gives 499, and the preview becomes 499 - 20 + 1 = 480 wide.
void VideoSettingPopWindow::layoutForPreview()
{
    const int right = m_pBtnClose->x() + m_pBtnClose->width() - 1;
    const int w = right - 20 + 1;
    // 16:9 by integer division first: 480 / 16 * 9 gives 270. A width that is no multiple of 16
    // rounds down, so 490 gives 270 too.
    m_pPreview->setGeometry(20, m_pPreview->y(), w, (w / 16) * 9);
    for (QLabel* lbl : {m_pLblInput, m_pLblMirror, m_pLblClarity})
        lbl->move(20, lbl->y());
    // The + 1 goes with the inclusive edge: a box 281 wide starts at 499 - 281 + 1 = 219 and ends
    // at 499.
    m_pCbxCamera->move(right - m_pCbxCamera->width() + 1, m_pCbxCamera->y());
    m_pCkxMirror->move(right - m_pCkxMirror->width() + 1, m_pCkxMirror->y());
    const int previewRight = m_pPreview->geometry().right();
    m_pCkxClarity->move(previewRight - m_pCkxClarity->width() + 1, m_pCkxClarity->y());
}

// close() hides the dialog, so the close button, the title strip and the hub's signal all end here
// and release the preview.
void VideoSettingPopWindow::hideEvent(QHideEvent* event)
{
    m_pPreview->detach();
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    QDialog::hideEvent(event);
}

void VideoSettingPopWindow::on_pbClose_clicked() { close(); }

void VideoSettingPopWindow::onClickMacBtn(int iBtnType, QPushButton*)
{
    // Type 0 closes; other types are ignored, in line with the maximise and minimise buttons
    // disabled in the constructor.
    if (iBtnType == 0)
        close();
}

// Moves the window by the cursor's step since the last event, not since the press: a cursor going
// from 300 to 305 shifts it by 5, and m_ptDrag then becomes 305.
void VideoSettingPopWindow::testMove(QMouseEvent* event)
{
    if (!event)
        return;
    if (event->type() == QEvent::MouseButtonPress) {
        // Back to the normal state before a drag begins, since moving a maximised or minimised
        // window would not follow the cursor.
        showNormal();
        raise();
        m_ptDrag = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
}
