#pragma once
// One row of the attendee list: the attendee's name and role, the raised
// hand, the microphone and camera as icons of their state, and the button of
// the per-attendee menu. Microphone and camera act only for a host or an
// administrator, or on the own row; the buttons report through the hub's
// signals.

#include <QPointer>
#include <QWidget>

#include <string>

class CVideoCtrl;
class QLabel;
class QPushButton;

class AttendeeMyWidget : public QWidget {
    Q_OBJECT
public:
    AttendeeMyWidget(CVideoCtrl* pVideoCtrl, QWidget* parent = nullptr);
    const std::string& userID() const { return m_strUserID; }
    // The row's record while the hub still holds it, else null (logged).
    CVideoCtrl* liveRecord() const;
    // Fills the row from the record again.
    void refresh();
    // A press at pt (row coordinates) on one of the row's buttons.
    void testPressAttendeeButton(const QPoint& pt);
    QPushButton* micButton() const { return m_pBtnMic; }
    QPushButton* cameraButton() const { return m_pBtnCamera; }
    QPushButton* moreButton() const { return m_pBtnMore; }
    QString nameText() const;
    QString roleText() const;
    bool handShown() const;

private:
    static void setDeviceButton(QPushButton* pButton, const QString& qstrIcon, bool bActs, const QString& qstrAction);

    CVideoCtrl* m_pVideoCtrl;   // the hub's; compared, read only while the hub holds it
    std::string m_strUserID;
    QLabel* m_pName = nullptr;
    QLabel* m_pRole = nullptr;
    QLabel* m_pHand = nullptr;
    QPushButton* m_pBtnMic = nullptr;
    QPushButton* m_pBtnCamera = nullptr;
    QPushButton* m_pBtnMore = nullptr;
};
