#include "MainUI/MainUiDlg.h"

#include "CGlobal.h"

#include "MainUI/MainUiMeetingWgt.h"
#include "MainUI/MainUiProfileFrm.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>

MainUiDlg::MainUiDlg(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainUiDlg"));
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    resize(920, 600);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("mainUiFrame"));
    frame->setStyleSheet(QStringLiteral("#mainUiFrame{background:#FFFFFF;border-radius:8px;}"));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pMeetingWgt = new MainUiMeetingWgt(frame);
    layout->addWidget(m_pMeetingWgt);
    setCentralWidget(frame);

    m_pProfileFrm = new MainUiProfileFrm(frame);

    m_pGrayWidget = new QWidget(frame);
    m_pGrayWidget->setObjectName(QStringLiteral("mainUiGrayWidget"));
    m_pGrayWidget->setStyleSheet(QStringLiteral(
        "#mainUiGrayWidget{ background: rgba(0,0,0,51);border-top-right-radius: 8px;"
        "border-bottom-right-radius: 8px; }"));
    m_pGrayWidget->hide();
}

void MainUiDlg::ResetMainUI()
{
    qInfo("[APP]MainUiDlg::ResetMainUI");
    hideGray();
    m_pProfileFrm->hide();
}

void MainUiDlg::showGray()
{
    m_pGrayWidget->setGeometry(64, 0, width() - 64, height());
    m_pGrayWidget->raise();
    m_pGrayWidget->show();
}

void MainUiDlg::hideGray()
{
    m_pGrayWidget->hide();
}

bool MainUiDlg::isGrayShown() const
{
    return !m_pGrayWidget->isHidden();
}

void MainUiDlg::mainUiGrayWindow()
{
    showGray();
}

void MainUiDlg::mainUiDisableGrayWindow()
{
    hideGray();
}

MainUiDlg::~MainUiDlg()
{
    // The library must not dim a window that is gone.
    CGlobal& settings = CGlobal::Instance();
    if (settings.GetGrayProvider() == this)
        settings.SetGrayProvider(nullptr);
}
