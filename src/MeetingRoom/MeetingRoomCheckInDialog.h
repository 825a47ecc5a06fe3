#pragma once
// The in-meeting check-in dialog: one instance, created without parent by
// whoever needs it first and deleted by the meeting room at its teardown.
// For now it is an empty frameless dialog; check-in itself comes later.

#include <QDialog>

class MeetingRoomCheckInDialog : public QDialog {
    Q_OBJECT
public:
    explicit MeetingRoomCheckInDialog(QWidget* parent = nullptr);
    ~MeetingRoomCheckInDialog() override;

    static MeetingRoomCheckInDialog* s_pInst;
};
