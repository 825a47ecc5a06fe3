#pragma once
// The meeting quality monitor; its figures come with the diagnostics.

#include <QDialog>

class DlgQosMonitor : public QDialog {
    Q_OBJECT
public:
    explicit DlgQosMonitor(QWidget* parent = nullptr);
    // The local attendee's line anew; the figures come with the diagnostics.
    void updateAttendeInfo() { ++m_iAttendeeUpdates; }
    int attendeeUpdates() const { return m_iAttendeeUpdates; }

private:
    int m_iAttendeeUpdates = 0;
};
