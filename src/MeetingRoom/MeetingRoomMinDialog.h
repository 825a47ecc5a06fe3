#pragma once
// The minimised meeting window: a small floating window (240 x 179) with a
// video area above four buttons that fold the video away, switch the
// microphone and the camera and bring the room back. Dragged by pressing
// anywhere on it. The room creates it hidden and keeps its buttons in step.

#include <QPoint>
#include <QWidget>

class QFrame;
class QPushButton;

class MeetingRoomMinDialog : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomMinDialog(QWidget* parent = nullptr);

    // The room the buttons act on; the window itself keeps no Qt parent.
    void setParent(QWidget* pRoom) { m_pMeetingRoom = pRoom; }
    QWidget* meetingRoom() const { return m_pMeetingRoom; }
    void setMicrophone(bool bOn);
    bool getMicrophone() const { return m_bMicrophone; }
    void setCamera(bool bOn);
    bool getCamera() const { return m_bCamera; }
    bool isFold() const { return m_bFold; }

    QWidget* videoArea() const { return m_pWidgetVideo; }
    QWidget* toolbar() const { return m_pWidgetToolbar; }
    QPushButton* foldButton() const { return m_pBtnFold; }
    QPushButton* microphoneButton() const { return m_pBtnMicrophone; }
    QPushButton* cameraButton() const { return m_pBtnCamera; }
    QPushButton* maxButton() const { return m_pBtnMax; }

public slots:
    void on_pushButton_fold_clicked();
    void on_pushButton_microphone_clicked();
    void on_pushButton_camera_clicked();
    void on_pushButton_max_clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildForm();

    QFrame* m_pFrameMain = nullptr;
    QWidget* m_pWidgetVideo = nullptr;
    QWidget* m_pWidgetToolbar = nullptr;
    QPushButton* m_pBtnFold = nullptr;
    QPushButton* m_pBtnMicrophone = nullptr;
    QPushButton* m_pBtnCamera = nullptr;
    QPushButton* m_pBtnMax = nullptr;

    QWidget* m_pMeetingRoom = nullptr;
    bool m_bFold = false;
    bool m_bMicrophone = true;
    bool m_bCamera = true;
};
