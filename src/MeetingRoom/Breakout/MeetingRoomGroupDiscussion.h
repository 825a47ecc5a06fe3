#pragma once
// Creating breakout groups; the form comes with the breakout feature.

#include <QDialog>

class MeetingRoomGroupDiscussion : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomGroupDiscussion(QWidget* parent = nullptr);

    // Meeting state: the most groups the meeting may have; the group count
    // is limited to 1 to that many and the tip names it.
    void SetMaxGroup(int iMaxGroups);
    int maxGroup() const { return m_iMaxGroups; }
    QString maxGroupTip() const { return m_qstrMaxGroupTip; }

private:
    int m_iMaxGroups = 0;
    QString m_qstrMaxGroupTip;
};
