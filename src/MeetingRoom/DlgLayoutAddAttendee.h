#pragma once
// The custom-layout editor; its content comes with the video layouts.

#include <QDialog>

class DlgLayoutAddAttendee : public QDialog {
    Q_OBJECT
public:
    explicit DlgLayoutAddAttendee(QWidget* parent = nullptr);
    // Rebuilds the attendee list from the hub's attendees.
    void updateContact();
    // Builds the window cells of a layout type (only type 1 has cells).
    void showLayoutType(int iType);
    int contactCount() const { return m_iContacts; }
    int layoutType() const { return m_iLayoutType; }

private:
    int m_iContacts = 0;
    int m_iLayoutType = 0;
};
