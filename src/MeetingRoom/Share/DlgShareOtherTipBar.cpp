#include "MeetingRoom/Share/DlgShareOtherTipBar.h"

DlgShareOtherTipBar::DlgShareOtherTipBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DlgShareOtherTipBar"));
    resize(240, 32);
    hide();
}

void DlgShareOtherTipBar::Show(bool bShow)
{
    m_bWanted = bShow;
    setVisible(bShow);
    if (bShow) {
        MoveToParetCenter();
        raise();
    }
}

void DlgShareOtherTipBar::MoveToParetCenter()
{
    if (QWidget* parent = parentWidget())
        move((parent->width() - width()) / 2, 0);
}
