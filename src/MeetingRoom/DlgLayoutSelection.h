#pragma once
// The window-layout dialog; its layouts come with the video layouts.

#include <QDialog>

class DlgLayoutSelection : public QDialog {
    Q_OBJECT
public:
    explicit DlgLayoutSelection(QWidget* parent = nullptr);

signals:
    void sendMessageOpenLayout(int iLayout);
};
