/*
 * Shows the local camera on a settings page and passes the camera, mirror and clarity choices on
 * to CGlobal and the RTC helper. Each show checks the camera permission, at once or through a
 * queued answer, and then InitOpenCamera starts the preview, refills the list and reloads the
 * switches. A camera choice or a camera change reported by the library restarts the preview by
 * detaching and attaching it again. The page does not stop the preview when it is hidden; its
 * owner has to call StopPreview.
 */
#include "MainUI/MainUISettingVideoWgt.h"

#include "Common/GenerateResources.h"
#include "Common/LibraryMessages.h"
#include "Common/RtcHelper.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelMeetingDLL.h"
#include "mainui_setting_videodlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QSignalBlocker>

namespace {
// Compared with the device_type of a change record; a record of another type leaves the page
// alone.
constexpr int kVideoPageCameraType = 2;
// Option number for SetVideoOption, used with 1 or 0 both when the page loads and when the switch
// is clicked.
constexpr int kVideoPageClarityOption = 3;

// The local attendee may speak: the preview is also sent then.
bool videoPageIdentityFlag()
{
    // No local video controller counts the same as an identity of 0: the answer is false.
    CVideoCtrl* local = QGlobalData::Instance().GetLocalVideoCtrlPtr();
    return local && local->GetIdentity() != 0;
}
} // namespace

MainUISettingVideoWgt::MainUISettingVideoWgt(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("MainUISettingVideoWgt"));
    setWindowTitle(QStringLiteral("MainUISettingVideoWgt"));
    resize(672, 550);
    // The flags and the sheet before the form. A sheet set twice before the
    // page is shown reaches none of the children made in between; the
    // page's one sheet is its file's.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    GenerateResources(this, QStringLiteral(":/qss/mainuisettingvideowgt.qss"));
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(1, 0, 672, 550);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setStyleSheet(QStringLiteral("#frmFrame{\nborder:none;\nborder-radius: 8px;\nbackground-color: #FFFFFF;\n}"));
    auto label = [frame](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, frame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    auto toggle = [frame](const char* name, const QRect& geometry) {
        auto* box = new QCheckBox(frame);
        box->setObjectName(QLatin1String(name));
        box->setGeometry(geometry);
        return box;
    };
    m_pTitle = label("lblVideo", tr("视频"), QRect(40, 22, 161, 22));
    m_pVideoFrame = new QWidget(frame);
    m_pVideoFrame->setObjectName(QStringLiteral("wgtVideo"));
    // 592 by 333 is exactly 16:9 (592 * 9 / 16 = 333). The preview inside starts one pixel higher
    // and is one pixel taller, so it still reaches the bottom edge.
    m_pVideoFrame->setGeometry(40, 64, 592, 333);
    m_pPreview = new mainui_setting_videodlg(m_pVideoFrame);
    m_pPreview->setObjectName(QStringLiteral("lblVideoImage"));
    m_pPreview->setGeometry(0, -1, 592, 334);
    m_pInputLabel = label("lblVideoInput", tr("视频输入"), QRect(40, 439, 91, 20));
    m_pCameras = new ComboBoxListForMainUi(frame);
    m_pCameras->setObjectName(QStringLiteral("cbxAvailableVideo"));
    m_pCameras->setGeometry(149, 432, 491, 34);
    m_pMirrorLabel = label("lblVideoMapping", tr("视频镜像"), QRect(40, 480, 271, 20));
    m_pMirror = toggle("ckxMappingEffect", QRect(582, 478, 48, 24));
    m_pClarityLabel = label("labelVideoClarityFirst", tr("视频清晰度优先"), QRect(40, 514, 271, 20));
    m_pClarity = toggle("checkBoxVideoClarityFirst", QRect(582, 514, 48, 24));

    LibraryMessages::subscribe(this, &MainUISettingVideoWgt::on_middleLayerPostMsg);
    using Page = MainUISettingVideoWgt;
    // The switches use clicked, which setChecked does not emit, so loading the saved values in
    // InitOpenCamera does not run these slots.
    connect(m_pClarity, &QCheckBox::clicked, this, &Page::onClarityClicked);
    connect(m_pMirror, &QCheckBox::clicked, this, &Page::on_ckxMappingEffect_clicked);
    // Unlike clicked, this signal also comes when code changes the index, unless signals are
    // blocked, so the slot cannot assume that a user made the choice.
    connect(m_pCameras, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Page::on_cbxAvailableVideo_currentIndexChanged);
    // The new view goes in first, because view()->window() on the next line must reach the popup
    // that holds it.
    m_pCameras->setView(new QListView(m_pCameras));
    WindowKind::setUp(m_pCameras->view()->window(), WindowKind::Kind::Popup, QString());
    m_pCameras->setAttribute(Qt::WA_NoMousePropagation);
    m_pCameras->setmainuiDefaultText(tr("未检测到设备"));
}

void MainUISettingVideoWgt::applySavedMirror()
{
    // Static, so the settings window can apply the saved mirror to the engine at start-up, before
    // a Video page exists.
    RtcHelper::instance()->GetRTCEngine()->SetLocalVideoMirror(CGlobal::Instance().IsCameraMirror());
}

MainUISettingVideoWgt::~MainUISettingVideoWgt() { qInfo() << "[APP]~MainUISettingVideoWgt"; }

IZelCloudRTCVideoRenderCallback* MainUISettingVideoWgt::getVideoCallbackPtr() const { return m_pPreview; }

// The identity is read anew at each start, so a change of it counts from the next start on.
void MainUISettingVideoWgt::StartPreview() { m_pPreview->attachToLocalPreview(true, videoPageIdentityFlag()); }

void MainUISettingVideoWgt::StopPreview() { m_pPreview->detach(); }

void MainUISettingVideoWgt::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (CGlobal::Instance().CanOpenCamera()) {
        InitOpenCamera();
        return;
    }
    qInfo() << "[APP]没有打开摄像头权限";
    // The answer may come on a thread of the library: it is acted on here,
    // and only while the page is still up, so no preview runs unseen.
    QPointer<MainUISettingVideoWgt> self(this);
    PlatformOperateMac::Get()->GetCameraAccess([self](bool granted) {
        // Queued to the thread of qApp, where widgets live and die, so self is tested there and
        // cannot vanish between the test and its use. The answer is dropped if the page is gone,
        // access was refused or the page was hidden meanwhile.
        QMetaObject::invokeMethod(
            qApp,
            [self, granted] {
                if (!self || !granted || !self->isVisible()) {
                    qInfo() << "[APP]camera access answer dropped, granted:" << granted;
                    return;
                }
                self->InitOpenCamera();
            },
            Qt::QueuedConnection);
    });
}

void MainUISettingVideoWgt::InitOpenCamera()
{
    // Runs on every permitted show, so the list and the switches follow what changed while the
    // page was away. Both saved options are handed to the engine again even if they are unchanged.
    StartPreview();
    RefreshCameraList();
    align();
    CGlobal& settings = CGlobal::Instance();
    CZelRTCHelper* rtc = RtcHelper::instance();
    const bool clarity = settings.IsVideoClarityFirst();
    m_pClarity->setChecked(clarity);
    rtc->SetVideoOption(kVideoPageClarityOption, nullptr, clarity ? 1 : 0);
    const bool mirror = settings.IsCameraMirror();
    m_pMirror->setChecked(mirror);
    settings.SetCameraMirror(mirror);
    rtc->GetRTCEngine()->SetLocalVideoMirror(mirror);
}

void MainUISettingVideoWgt::align()
{
    // Labels and picture share the title's left edge, and the controls end at the picture's right
    // edge. With the sizes from the constructor the edges are 40 and 40 + 592 = 632, so the
    // 48-wide switches go to x 584 and the 491-wide camera box to 141.
    const int left = m_pTitle->x();
    const int right = left + m_pVideoFrame->width();
    for (QWidget* w : {static_cast<QWidget*>(m_pVideoFrame), static_cast<QWidget*>(m_pInputLabel),
                       static_cast<QWidget*>(m_pMirrorLabel), static_cast<QWidget*>(m_pClarityLabel)})
        w->move(left, w->y());
    for (QWidget* w : {static_cast<QWidget*>(m_pCameras), static_cast<QWidget*>(m_pMirror),
                       static_cast<QWidget*>(m_pClarity)})
        w->move(right - w->width(), w->y());
}

void MainUISettingVideoWgt::RefreshCameraList() { m_cameras.fill(m_pCameras); }

void MainUISettingVideoWgt::on_cbxAvailableVideo_currentIndexChanged(int index)
{
    qInfo() << "[APP]on_cbxAvailableVideo_currentIndexChanged index:" << index;
    // Without a camera id for this index there is nothing to switch to, and the running preview
    // and the stored choice stay as they are.
    const std::optional<std::string> id = CameraChoice::cameraAt(index, "MainUISettingVideoWgt");
    if (!id)
        return;
    // The helper is told of the new camera first, so that the preview attached afterwards starts
    // after the switch. The choice is recorded last.
    RtcHelper::instance()->ReStartCameraIfNeeded(index);
    StopPreview();
    StartPreview();
    m_cameras.choose(index, *id);
}

void MainUISettingVideoWgt::on_ckxMappingEffect_clicked(bool checked)
{
    qInfo() << "[APP]on_ckxMappingEffect_clicked:" << m_pMirror->checkState();
    CGlobal& settings = CGlobal::Instance();
    // Set before the save below, which takes no argument and so depends on the value already being
    // in CGlobal.
    settings.SetCameraMirror(checked);
    RtcHelper::instance()->GetRTCEngine()->SetLocalVideoMirror(checked);
    settings.SaveLocalVideoCameraMirror();
}

void MainUISettingVideoWgt::onClarityClicked(bool checked)
{
    CGlobal::Instance().SetVideoClarityFirst(checked);
    RtcHelper::instance()->SetVideoOption(kVideoPageClarityOption, nullptr, checked ? 1 : 0);
}

void MainUISettingVideoWgt::on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam)
{
    // A hidden page can ignore the change, since its next show refills the list through
    // InitOpenCamera.
    if (msg == WM_DEVICE_CHANGE && isVisible())
        OnDeviceChange(wParam, lParam);
}

void MainUISettingVideoWgt::OnDeviceChange(uintptr_t wParam, uintptr_t)
{
    // wParam carries the address of the record. It is read only during this call and not kept.
    const auto* change = reinterpret_cast<const ZelDeviceChangeInfo*>(wParam);
    if (!change) {
        qWarning() << "[APP]MainUISettingVideoWgt: device change without a record, ignored";
        return;
    }
    if (change->device_type != kVideoPageCameraType)
        return;
    // The preview restarts after any camera change, whether or not it concerns the camera in use.
    RefreshCameraList();
    StopPreview();
    StartPreview();
}
