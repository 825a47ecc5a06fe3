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

signals:
    void FinishRecordSignal();

private:
    bool m_bMoved = false;
};
