#pragma once
// The device picker of the toolbar; its rows come with the device settings.

#include <QWidget>

class PopMenuCameraList : public QWidget {
    Q_OBJECT
public:
    explicit PopMenuCameraList(QWidget* parent = nullptr) : QWidget(parent) {}
    // Rebuilds the rows from the current devices.
    void UpdateList() {}

signals:
    void sigBtnSettingsClicked();
    void sigCloseDialog();
};
