#pragma once
// The local-recording bar of the room; the recording commands come with the
// toolbar.

#include <QWidget>

class RecordFloatBar : public QWidget {
    Q_OBJECT
public:
    explicit RecordFloatBar(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void FinishRecordSignal();
};
