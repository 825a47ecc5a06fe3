#pragma once
// The local-recording bar of the room; the recording commands come with the
// toolbar.

#include <QWidget>

class RecordFloatBar : public QWidget {
    Q_OBJECT
public:
    explicit RecordFloatBar(QWidget* parent = nullptr) : QWidget(parent) {}
    // The user dragged the bar since the recording started: it stays put.
    bool isMovedByUser() const { return m_bMoved; }
    void setMovedByUser(bool bMoved) { m_bMoved = bMoved; }
    // Starts a local recording.
    void StartRecord();
    // true: stops the bar's clock and closes it; false: as the bar's end
    // button, ends the recording and reports its end.
    void FinishRecord(bool bCloseOnly);
    bool isRecording() const { return m_bRecording; }
    int finishedCount() const { return m_iFinished; }

signals:
    void FinishRecordSignal();

private:
    bool m_bMoved = false;
    bool m_bRecording = false;
    int m_iFinished = 0;
};
