#pragma once
// The minimised meeting window: a small floating window (240 x 179) with a
// video area above four buttons that fold the video away, switch the
// microphone and the camera and bring the room back. Dragged by pressing
// anywhere on it. The room creates it hidden; its microphone and camera
// buttons show the local media state and ask the room for the opposite.

#include <QPoint>
#include <QPointer>
#include <QWidget>

class LocalMedia;
class QFrame;
class QPushButton;

class MeetingRoomMinDialog : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomMinDialog(QWidget* parent = nullptr);

    // The room the buttons act on; the window itself keeps no Qt parent.
    void setParent(QWidget* pRoom) { m_pMeetingRoom = pRoom; }
    QWidget* meetingRoom() const { return m_pMeetingRoom; }
    // The state the microphone and camera buttons show.
    void setLocalMedia(LocalMedia* pMedia);
    bool getMicrophone() const;
    bool getCamera() const;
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

signals:
    // The user's wish: the opposite of what the button shows.
    void sigMicrophoneClicked(bool bOpen);
    void sigCameraClicked(bool bOpen);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildForm();
    // The buttons' marks: "unactive" while closed.
    void setMicrophone(bool bOn);
    void setCamera(bool bOn);

    QFrame* m_pFrameMain = nullptr;
    QWidget* m_pWidgetVideo = nullptr;
    QWidget* m_pWidgetToolbar = nullptr;
    QPushButton* m_pBtnFold = nullptr;
    QPushButton* m_pBtnMicrophone = nullptr;
    QPushButton* m_pBtnCamera = nullptr;
    QPushButton* m_pBtnMax = nullptr;

    QWidget* m_pMeetingRoom = nullptr;
    QPointer<LocalMedia> m_pMedia;
    bool m_bFold = false;
};
