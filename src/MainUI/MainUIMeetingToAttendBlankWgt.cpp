/*
 * Fills the place of a meeting list with one picture and one line of text; setType switches both
 * together between the empty and the failed state.
 */
#include "MainUI/MainUIMeetingToAttendBlankWgt.h"

#include "Common/GenerateResources.h"
#include "MainUI/MainUiResources.h"

#include <QFrame>
#include <QLabel>

MainUIMeetingToAttendBlankWgt::MainUIMeetingToAttendBlankWgt(QWidget* parent) : QWidget(parent)
{
    MainUiResources::init();
    setObjectName(QStringLiteral("MainUIMeetingToAttendBlankWgt"));
    resize(646, 514);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frmFrame"));
    frame->setGeometry(0, 0, 646, 514);
    m_pLabelImage = new QLabel(frame);
    m_pLabelImage->setObjectName(QStringLiteral("lblImage"));
    m_pLabelImage->setScaledContents(true);
    m_pLabelImage->setMinimumSize(100, 100);
    m_pLabelImage->setMaximumSize(300, 300);
    // Both labels are centred on x 323, half of the 646 wide page: 243 + 160 / 2 here and 223 +
    // 200 / 2 for the text.
    m_pLabelImage->setGeometry(243, 116, 160, 160);
    m_pLabelText = new QLabel(QStringLiteral("暂无会议"), frame);
    m_pLabelText->setObjectName(QStringLiteral("lblNoAttendMetting"));
    m_pLabelText->setAlignment(Qt::AlignCenter);
    m_pLabelText->setGeometry(223, 286, 200, 20);
    GenerateResources(this, QStringLiteral(":/qss/mainuimeetingtoattendblankwgt.qss"));
}

// Until the first call the constructor's text stands; later calls can switch the state back and
// forth.
void MainUIMeetingToAttendBlankWgt::setType(bool bEmpty)
{
    GenerateResources::SetNamedQss(m_pLabelImage, bEmpty ? QStringLiteral("black") : QStringLiteral("intel-error"));
    m_pLabelText->setText(bEmpty ? QStringLiteral("没有要参加的会议") : QStringLiteral("数据加载失败"));
}
