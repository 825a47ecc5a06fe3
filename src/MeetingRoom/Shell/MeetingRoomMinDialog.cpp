#include "MeetingRoom/Shell/MeetingRoomMinDialog.h"

#include "Common/GenerateResources.h"
#include "Component/WindowDragFilter.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Shell/MeetingRoomResources.h"
#include "MeetingRoom/Session/LocalMedia.h"
#include "QGlobalDataSignals.h"
#include "ZelMeetingDLL.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>

namespace {
const QString kUnactive = QStringLiteral("unactive");
}

// The base gets no parent, so this is a top-level window that Qt does not delete together with the
// room. The argument is kept as a plain pointer: if the room is destroyed first, it must be
// cleared through setParent before the max button is used.
MeetingRoomMinDialog::MeetingRoomMinDialog(QWidget* parent) : QWidget(nullptr), m_pMeetingRoom(parent)
{
    WindowDragFilter::install(this);
    // Has to come before the icon and style sheet are loaded from resource paths; repeated calls
    // do nothing.
    MeetingRoomResources::init();
    buildForm();
    setWindowTitle(CGlobal::Instance().GetAppName());
    setWindowIcon(QIcon(QStringLiteral(":/QZelMeeting.ico")));
    WindowKind::setUp(this, WindowKind::Kind::Panel, QString(), Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint, 8);
    setStyleSheet(GenerateResources::LoadQss(QStringLiteral(":/qss/meetingroom/meetingroommindialog.qss")));
}

void MeetingRoomMinDialog::buildForm()
{
    setObjectName(QStringLiteral("MeetingRoomMinDialog"));
    resize(240, 179);
    m_pFrameMain = new QFrame(this);
    m_pFrameMain->setObjectName(QStringLiteral("frame_main"));
    m_pFrameMain->setGeometry(0, 0, 240, 179);
    m_pWidgetVideo = new QWidget(m_pFrameMain);
    m_pWidgetVideo->setObjectName(QStringLiteral("widget_video"));
    m_pWidgetVideo->setGeometry(0, 0, 240, 135);
    m_pWidgetToolbar = new QWidget(m_pFrameMain);
    m_pWidgetToolbar->setObjectName(QStringLiteral("widget_toolbar"));
    // The toolbar starts where the video ends: 135 + 44 fills the height of 179.
    m_pWidgetToolbar->setGeometry(0, 135, 240, 44);
    auto* row = new QWidget(m_pWidgetToolbar);
    row->setObjectName(QStringLiteral("layoutWidget_2"));
    row->setGeometry(0, 0, 238, 48);
    auto* layout = new QHBoxLayout(row);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto makeBtn = [row, layout](const char* name) {
        auto* btn = new QPushButton(row);
        btn->setObjectName(QLatin1String(name));
        btn->setFixedSize(28, 28);
        layout->addWidget(btn, 1);
        return btn;
    };
    m_pBtnFold = makeBtn("pushButton_fold");
    m_pBtnMicrophone = makeBtn("pushButton_microphone");
    m_pBtnCamera = makeBtn("pushButton_camera");
    m_pBtnMax = makeBtn("pushButton_max");
    // Connected by hand. The slot names also fit Qt's connectSlotsByName pattern, so adding that
    // call would run them twice per click, and folding would undo itself.
    connect(m_pBtnFold, &QPushButton::clicked, this, &MeetingRoomMinDialog::on_pushButton_fold_clicked);
    connect(m_pBtnMicrophone, &QPushButton::clicked, this, &MeetingRoomMinDialog::on_pushButton_microphone_clicked);
    connect(m_pBtnCamera, &QPushButton::clicked, this, &MeetingRoomMinDialog::on_pushButton_camera_clicked);
    connect(m_pBtnMax, &QPushButton::clicked, this, &MeetingRoomMinDialog::on_pushButton_max_clicked);
}

void MeetingRoomMinDialog::setLocalMedia(LocalMedia* pMedia)
{
    // Without this, a replaced media object would go on changing the marks. The QPointer is
    // already null if the old one was destroyed.
    if (m_pMedia)
        m_pMedia->disconnect(this);
    m_pMedia = pMedia;
    if (pMedia) {
        connect(pMedia, &LocalMedia::microphoneChanged, this, &MeetingRoomMinDialog::setMicrophone);
        connect(pMedia, &LocalMedia::cameraChanged, this, &MeetingRoomMinDialog::setCamera);
    }
    // Connecting does not replay the current state, so the marks are set once here. With no media
    // both count as off and show "unactive".
    setMicrophone(getMicrophone());
    setCamera(getCamera());
}

bool MeetingRoomMinDialog::getMicrophone() const { return m_pMedia && m_pMedia->microphone(); }

bool MeetingRoomMinDialog::getCamera() const { return m_pMedia && m_pMedia->camera(); }

void MeetingRoomMinDialog::setMicrophone(bool bOn)
{
    if (bOn)
        GenerateResources::ClearNamedQss(m_pBtnMicrophone);
    else
        GenerateResources::SetNamedQss(m_pBtnMicrophone, kUnactive);
}

void MeetingRoomMinDialog::setCamera(bool bOn)
{
    if (bOn)
        GenerateResources::ClearNamedQss(m_pBtnCamera);
    else
        GenerateResources::SetNamedQss(m_pBtnCamera, kUnactive);
}

void MeetingRoomMinDialog::on_pushButton_fold_clicked()
{
    // Only the video is hidden: the toolbar keeps its place and the window its size, as the
    // geometry is fixed in buildForm.
    m_bFold = !m_bFold;
    if (m_bFold) {
        m_pWidgetVideo->hide();
        GenerateResources::SetNamedQss(m_pWidgetToolbar, QStringLiteral("simple"));
        GenerateResources::SetNamedQss(m_pBtnFold, kUnactive);
    } else {
        m_pWidgetVideo->show();
        GenerateResources::ClearNamedQss(m_pWidgetToolbar);
        GenerateResources::ClearNamedQss(m_pBtnFold);
    }
}

// Leaves the mark alone, so a request that is not carried out does not make the button show a
// false state.
void MeetingRoomMinDialog::on_pushButton_microphone_clicked() { emit sigMicrophoneClicked(!getMicrophone()); }

void MeetingRoomMinDialog::on_pushButton_camera_clicked() { emit sigCameraClicked(!getCamera()); }

void MeetingRoomMinDialog::on_pushButton_max_clicked()
{
    // Closed before the room is checked, so the window goes away even when it has no room.
    close();
    if (!m_pMeetingRoom)
        return;
    m_pMeetingRoom->show();
    // Adds the active flag to the existing state, so a maximised room stays maximised.
    m_pMeetingRoom->setWindowState(m_pMeetingRoom->windowState() | Qt::WindowActive);
    if (auto* room = qobject_cast<MeetingRoomDialog*>(m_pMeetingRoom))
        room->maxFromMinDialog();
}

void MeetingRoomMinDialog::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases over the four buttons are taken by the buttons and do not arrive here.
    emit QGlobalDataSignals::Instance().sigMainWndClicked();
    QWidget::mouseReleaseEvent(event);
}
