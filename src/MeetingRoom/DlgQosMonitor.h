#pragma once
// The meeting quality monitor; its figures come with the diagnostics.

#include <QDialog>

class DlgQosMonitor : public QDialog {
    Q_OBJECT
public:
    explicit DlgQosMonitor(QWidget* parent = nullptr);
};
