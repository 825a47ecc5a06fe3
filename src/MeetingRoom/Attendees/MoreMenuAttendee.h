#pragma once
// The pop-up behind the more button at the foot of the attendee panel:
// commands for the whole meeting. Everybody's camera on or off (confirmed by
// a toast) and, for the creator who is not host, taking the host role back
// (the room follows the library's host change). Which rows show is the
// opener's choice, through the menu's height.

#include <QWidget>

class QFrame;
class QToolButton;

class MoreMenuAttendee : public QWidget {
    Q_OBJECT
public:
    explicit MoreMenuAttendee(QWidget* parent = nullptr);

    QToolButton* allOpenCameraButton() const { return m_pBtnAllOpenCamera; }
    QToolButton* allCloseCameraButton() const { return m_pBtnAllCloseCamera; }
    QToolButton* retrieveHostButton() const { return m_pBtnRetrieveHost; }
    QFrame* frame() const { return m_pFrame; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void on_toolButtonAllOpenCamera_clicked();
    void on_toolButtonAllCloseCamera_clicked();
    void on_toolButtonRetrieveHost_clicked();

    QFrame* m_pFrame = nullptr;
    QToolButton* m_pBtnAllOpenCamera = nullptr;
    QToolButton* m_pBtnAllCloseCamera = nullptr;
    QToolButton* m_pBtnRetrieveHost = nullptr;
};
