#pragma once
// The scheduling form: subject, start and end, number kind, password, mute
// mode, join range, share permission and four switches, checked and handed to
// the library to schedule a meeting (create mode) or to change a planned one
// (modify mode, entered for good by setAppointModify).

#include <QWidget>

struct AppointmentInfoAll;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class MessageTip;
class SelectDateTimeWidget;

class MainUiMeetingAppointMeeting : public QWidget {
    Q_OBJECT
public:
    explicit MainUiMeetingAppointMeeting(QWidget* parent = nullptr);

    void scrollToTop();
    // Fills the form from the record (only read here) for appointment iId.
    void setAppointModify(int iId, AppointmentInfoAll* pAppoint);
    int modifyId() const { return m_iAppointID; }

    QLineEdit* titleEdit() const { return m_pTitle; }
    QLineEdit* fromDateEdit() const { return m_pFromDate; }
    QLineEdit* fromTimeEdit() const { return m_pFromTime; }
    QLineEdit* endDateEdit() const { return m_pEndDate; }
    QLineEdit* endTimeEdit() const { return m_pEndTime; }
    QLineEdit* passwordEdit() const { return m_pPassword; }
    QCheckBox* passwordCheck() const { return m_pPasswordCheck; }
    QComboBox* numberCombo() const { return m_pMeetingNo; }
    QComboBox* muteCombo() const { return m_pAutoMute; }
    QComboBox* scopeCombo() const { return m_pScope; }
    QComboBox* shareCombo() const { return m_pShareRight; }
    QCheckBox* videoCheck() const { return m_pVideo; }
    QCheckBox* earlyCheck() const { return m_pEarly; }
    QCheckBox* watermarkCheck() const { return m_pWatermark; }
    QCheckBox* forbidCheck() const { return m_pForbid; }
    QPushButton* okButton() const { return m_pOk; }
    QPushButton* backButton() const { return m_pBack; }
    SelectDateTimeWidget* picker() const { return m_pSelectDateTime; }
    QScrollArea* scrollArea() const { return m_pScroll; }

signals:
    void sigAppointMeetingSuccess();
    void sigReturnAppointPlantDetailed(int iAppointId, bool bGetShortUrl = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildForm();
    void initSlotMap();
    void resetUI();
    void resetUITime();
    void TestShowMeetingScope();
    void fromDateTimeChanged();
    void on_comboBoxMeetingNo_currentIndexChanged(int index);
    void onPasswordSwitch(int iState);
    void onForbidSwitch(int iState);
    void onDateTimeSelected(int year, int month, int day, int hour, int minute, int second);
    void onOk();
    void showTip(const QString& qstrText);
    void openPicker(QLineEdit* pField);
    static QString colour(bool bActive);

    QLabel* m_pLabelTitle = nullptr;
    QPushButton* m_pBack = nullptr;
    QScrollArea* m_pScroll = nullptr;
    QWidget* m_pContent = nullptr;
    QLineEdit* m_pTitle = nullptr;
    QLineEdit* m_pFromDate = nullptr;
    QLineEdit* m_pFromTime = nullptr;
    QLineEdit* m_pEndDate = nullptr;
    QLineEdit* m_pEndTime = nullptr;
    QLabel* m_pLabelType = nullptr;
    QComboBox* m_pMeetingNo = nullptr;
    QLineEdit* m_pPassword = nullptr;
    QCheckBox* m_pPasswordCheck = nullptr;
    QComboBox* m_pAutoMute = nullptr;
    QLabel* m_pLabelScope = nullptr;
    QComboBox* m_pScope = nullptr;
    QComboBox* m_pShareRight = nullptr;
    QCheckBox* m_pVideo = nullptr;
    QLabel* m_pLabelEarly = nullptr;
    QLabel* m_pEarlyTip = nullptr;
    QCheckBox* m_pEarly = nullptr;
    QLabel* m_pLabelWatermark = nullptr;
    QCheckBox* m_pWatermark = nullptr;
    QLabel* m_pLabelForbid = nullptr;
    QLabel* m_pForbidTip = nullptr;
    QCheckBox* m_pForbid = nullptr;
    QPushButton* m_pOk = nullptr;
    QList<QLabel*> m_rowLabels;

    SelectDateTimeWidget* m_pSelectDateTime = nullptr;
    QObject* m_pCurrentObj = nullptr;
    bool m_bAppointModify = false;
    int m_iAppointID = 0;
    // The password the meeting being changed had; kept as it is, it is sent
    // again even where the rule is stricter now.
    QString m_qstrStoredPassword;
    MessageTip* m_pMessageTip = nullptr;
    bool m_bNeedReset = true;
};
