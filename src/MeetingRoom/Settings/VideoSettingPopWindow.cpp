#include "MeetingRoom/Settings/VideoSettingPopWindow.h"

VideoSettingPopWindow* VideoSettingPopWindow::s_pInst = nullptr;

VideoSettingPopWindow::VideoSettingPopWindow(QWidget* parent) : QWidget(parent)
{
    if (!s_pInst)
        s_pInst = this;
    setWindowTitle(tr("视频设置"));
}

VideoSettingPopWindow::~VideoSettingPopWindow()
{
    if (s_pInst == this)
        s_pInst = nullptr;
}

void VideoSettingPopWindow::ResetForEndMeeting() { ++m_iResets; }
