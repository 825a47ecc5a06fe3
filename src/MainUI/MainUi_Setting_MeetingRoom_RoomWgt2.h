#pragma once
// The "账号权益" panel over the main window: the account's organisation,
// meeting capacity, single-meeting duration and validity. Display only;
// the main window is greyed while it shows.

#include <QWidget>

class QLabel;
class QPushButton;
class WidgetMacTitle;

class MainUi_Setting_MeetingRoom_RoomWgt2 : public QWidget {
    Q_OBJECT
public:
    explicit MainUi_Setting_MeetingRoom_RoomWgt2(QWidget* parent);

    // Set the organisation before the capacity: the capacity text names it.
    void SetCompany(QString& company);
    void SetCapacity(int capacity);
    void SetExpired(QString& expired);
    // Minutes; -1 is unlimited.
    void SetSingleDuration(int minutes);

    QString orgText() const;
    QString capacityText() const;
    QString durationText() const;
    QString expiredText() const;
    WidgetMacTitle* titleStrip() const { return m_pTitle; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QString m_qstrCompany;
    QLabel* m_pOrg = nullptr;
    QLabel* m_pVolume = nullptr;
    QLabel* m_pTime = nullptr;
    QLabel* m_pDate = nullptr;
    QPushButton* m_pClose = nullptr;
    WidgetMacTitle* m_pTitle = nullptr;
};
