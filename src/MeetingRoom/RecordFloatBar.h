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
    // Ends the local recording's bar; bFailed: the recording did not start.
    void FinishRecord(bool bFailed) { Q_UNUSED(bFailed); ++m_iFinished; hide(); }
    int finishedCount() const { return m_iFinished; }

signals:
    void FinishRecordSignal();

private:
    bool m_bMoved = false;
    int m_iFinished = 0;
};
