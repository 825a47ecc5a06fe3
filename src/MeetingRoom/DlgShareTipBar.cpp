/*
 * Builds one bar on the first call and returns that same object afterwards, so only the first
 * caller's parent takes effect.
 */
#include "MeetingRoom/DlgShareTipBar.h"

DlgShareTipBar* DlgShareTipBar::GetInstance(QWidget* parent)
{
    static DlgShareTipBar* s_pInst = nullptr;
    if (!s_pInst)
        s_pInst = new DlgShareTipBar(parent);
    return s_pInst;
}
