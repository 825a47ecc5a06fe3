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

    // The attendee who has not checked in yet is asked to; "签到" checks in
    // with the running check-in's code.
    static void remindToCheckIn();
};
