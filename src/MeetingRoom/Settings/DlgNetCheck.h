#pragma once
// The network check dialog, in log-in style or in-meeting style. Simple for
// now: its title and a close button. Closing it asks the log-in window host
// (through the hub) to replace it by a fresh hidden one.

#include <QDialog>

class QPushButton;

class DlgNetCheck : public QDialog {
    Q_OBJECT
public:
    DlgNetCheck(bool bRoomStyle, QWidget* parent = nullptr);

    bool isRoomStyle() const { return m_bRoomStyle; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onCloseClicked();

    bool m_bRoomStyle = false;
};
