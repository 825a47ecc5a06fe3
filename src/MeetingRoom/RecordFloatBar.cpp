/*
 * Tracks a local recording and ends it: closing only resets the state, while a full finish also
 * signals the end and updates the record status.
 */
#include "MeetingRoom/RecordFloatBar.h"

#include "ZelSignalHelper.h"

#include <QDebug>

void RecordFloatBar::StartRecord()
{
    qInfo() << "[APP]RecordFloatBar::StartRecord";
    m_bRecording = true;
    m_bMoved = false;
}

void RecordFloatBar::FinishRecord(bool bCloseOnly)
{
    qInfo() << "[APP]RecordFloatBar::FinishRecord, bCloseOnly:" << bCloseOnly;
    ++m_iFinished;
    // Remembered before the reset, so finishing twice does not emit the signal twice.
    const bool bWasRecording = m_bRecording;
    m_bRecording = false;
    if (!bCloseOnly) {
        m_bMoved = false;
        if (bWasRecording)
            emit FinishRecordSignal();
    }
    close();
    if (!bCloseOnly)
        CZelSignalHelper::GetInstance()->UpdateRecordStatus(false);
}
