#pragma once
// The scheduling form's page as the home page and the list manager use it:
// scrolled to the top when shown, filled with a scheduled meeting to change
// it, and reporting a scheduling or a change. The form itself comes with the
// scheduling work.

#include <QWidget>

struct AppointmentInfoAll;
class QLabel;

class MainUiMeetingAppointMeeting : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingAppointMeeting(QWidget* parent = nullptr);

    void scrollToTop();
    // The meeting to change; the record stays the lists' own.
    void setAppointModify(int iId, AppointmentInfoAll* pAppoint);
    int modifyId() const { return m_iModifyId; }

signals:
    void sigAppointMeetingSuccess();
    void sigReturnAppointPlantDetailed(int iAppointId, bool bGetShortUrl);

private:
    QLabel* m_pTitle = nullptr;
    int m_iModifyId = -1;
};
