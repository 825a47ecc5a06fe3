#pragma once
// The custom-layout editor; its content comes with the video layouts.

#include <QDialog>

class DlgLayoutAddAttendee : public QDialog {
    Q_OBJECT
public:
    explicit DlgLayoutAddAttendee(QWidget* parent = nullptr);
};
