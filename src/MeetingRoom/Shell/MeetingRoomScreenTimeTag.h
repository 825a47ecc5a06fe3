#pragma once
// The small tag over the room's video area that shows a meeting timer
// started from outside: the remaining time while it counts down (blinking in
// its last ten seconds), the time over on a red box once it has run out.

#include <QColor>
#include <QWidget>

class MeetingRoomScreenTimeTag : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomScreenTimeTag(QWidget* parent = nullptr);

    void initSlotMap();
    bool isTimeTagShow() const;
    void setOverTime(bool bOverTime);
    bool isOverTime() const { return m_bOverTime; }
    bool isTicking() const { return m_iTimerId != 0; }
    // Remaining time in ms, negative once over: the low 32 bits of the ticks.
    static int remainingMs();

signals:
    void sigScreenTimeTagWidthChange();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void onTimeStart();
    void onTimeStop();

    bool m_bOverTime = false;
    QColor m_colorText = QColor(QStringLiteral("#FFFFFF"));
    QColor m_colorTime = QColor(QStringLiteral("#FFB147"));
    int m_iTimerId = 0;
    int m_iBlinkStart = 0;
};
