#pragma once
// The detail page of one scheduled meeting: subject, time, recurrence,
// number, password, settings and the invited people as chips, with the
// actions that fit the viewer (the creator starts, changes, cancels; others
// join; everybody shares the invitation).

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

struct AppointmentInfoAll;
class MeetingDetailPersonsScrollArea;
class QLabel;
class QPushButton;
class QScrollArea;

class MainUi_Meeting_ScheduleMeetingWgt : public QWidget {
    Q_OBJECT
public:
    MainUi_Meeting_ScheduleMeetingWgt(QWidget* parent, int iAppointId);
    ~MainUi_Meeting_ScheduleMeetingWgt() override;

    // Longest subject, name and password put into the invitation address.
    static constexpr int kMaxQueryText = 256;
    // Longest subject shown, longest password, number and invited name, most invited people.
    static constexpr int kMaxShownText = 512;
    static constexpr int kMaxShortText = 64;
    static constexpr int kMaxAttendees = 10000;

    // What the page shows of a record, read without any window: texts
    // bounded, on one line and never cut inside a character.
    struct ShownRecord {
        int appointId = 0;
        QString title;
        QString password;
        QString number;
        QString theme;
        QList<QString> names;
        QList<int> customerIds;
    };
    static ShownRecord ReadRecord(const AppointmentInfoAll& record);
    // The invitation address of a meeting: base?meetingId=&nickname=&pwd=&title=&appointmentId=,
    // every value percent-encoded.
    static QString BuildLongLink(const QString& qstrBase, const QString& qstrNumber, const QString& qstrNickName,
                                 const QString& qstrPassword, const QString& qstrTitle, int iAppointId);

    void initDialog();
    void SetCycleInfo(const QString& qstrCycle, const std::string& strCycleId, long long llEndTime, bool bCycle);
    // Shows the record; false and nothing changed for none. The page keeps a
    // copy, so a list refreshed meanwhile leaves nothing dangling.
    bool SetAppointInfo(const AppointmentInfoAll* pRecord, bool bGetShortUrl);
    void setMeetingLink(const QString& qstrLink) { m_qstrMeetingLink = qstrLink; }

    void SetTitle(const QString& qstrTitle);
    void SetStartTime(const QString& qstrTime);
    void SetEndTime(const QString& qstrTime);
    void SetPassword(const QString& qstrPassword);
    void SetAttendeeCount(int iCount);
    void SetMeetingCloseCamera(bool bClose);
    void SetAutoMute(int iMode);
    void SetAttendeeNames(const QList<QString>& names, const QList<int>& colours);
    void SetMeetingNumber(const QString& qstrNumber);
    void SetNickName(const QString& qstrName) { m_qstrNickName = qstrName; }
    void SetTheme(const QString& qstrTheme) { m_qstrTheme = qstrTheme; }

    int appointId() const { return m_AppointId; }
    QString shortLink() const { return m_qstrShortLink; }
    QString longLink() const { return m_qstrLongLink; }
    AppointmentInfoAll* record() const { return m_pRecord.get(); }
    QPushButton* joinButton() const { return m_pBtnJoin; }
    QPushButton* shareButton() const { return m_pBtnShare; }
    QLabel* meetingNumberLabel() const { return m_pNumberLabel; }

signals:
    void scheduleMeetingSignalBack(int iAppointID);
    void sigScheduleMeetingSignalUpdate(int id, AppointmentInfoAll* pAttend);
    void scheduleMeetingSignalCancel(int id);
    void showGrayWindow();
    void hideGrayWindow();
    void scheduleMeetingSignalShare(int id);
    void scheduleMeetingSignalStart(int msg, uintptr_t wParam);

public slots:
    void on_pbBack_clicked();
    void on_pushButtonBack_clicked();
    void on_pushButtonUpdate_clicked();
    void on_pushButtonCancel_clicked();
    void on_pushButtonShare_clicked();
    void on_pushButtonStart_clicked();
    void on_pushButtonJoin_clicked();
    void on_pbCopy_clicked();
    void on_pbOpenCycleInfo_clicked();
    void on_middleLayerPostMsg(int msg, uintptr_t wParam, uintptr_t lParam);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void placeRows(bool bCreator);
    void GetShortUrl();
    void StartMeeting();
    bool isCreator() const;
    int attendeeCount() const;

    int m_AppointId = 0;
    QString m_qstrTitle;
    QString m_qstrStartTime;
    QString m_qstrEndTime;
    QString m_qstrNickName;
    QString m_qstrPassword;
    QString m_qstrShortLink;
    // Short links asked and answered so far (the library answers in the
    // order asked, without saying for which link), and which request the
    // meeting shown waits for (0: none).
    int m_iShortAsked = 0;
    int m_iShortAnswered = 0;
    int m_iShortWanted = 0;
    QString m_qstrLongLink;
    QString m_qstrMeetingLink;
    QString m_qstrTheme;
    QString m_qstrMeetingNumber;
    QString m_qstrCycle;
    std::string m_strCycleId;
    long long m_llCycleEnd = 0;
    bool m_bCycle = false;
    // A setting shown as a check image beside its caption.
    struct CheckRow {
        QLabel* caption = nullptr;
        QLabel* image = nullptr;
    };
    QPushButton* m_pHeading = nullptr;
    QScrollArea* m_pOuter = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pStartTime = nullptr;
    QLabel* m_pCycleText = nullptr;
    QPushButton* m_pBtnCycle = nullptr;
    QLabel* m_pNumberCaption = nullptr;
    QLabel* m_pNumberLabel = nullptr;
    QPushButton* m_pBtnCopy = nullptr;
    QLabel* m_pPasswordCaption = nullptr;
    QLabel* m_pPasswordLabel = nullptr;
    QLabel* m_pAutoMuteCaption = nullptr;
    QLabel* m_pAutoMuteLabel = nullptr;
    QLabel* m_pShareRightCaption = nullptr;
    QLabel* m_pShareRightInfo = nullptr;
    QLabel* m_pScopeCaption = nullptr;
    QLabel* m_pScopeInfo = nullptr;
    QLabel* m_pSettingsCaption = nullptr;
    CheckRow m_closeCamera;
    CheckRow m_advanceEnter;
    CheckRow m_shareWater;
    CheckRow m_forbidShot;
    QLabel* m_pAttendeeCaption = nullptr;
    QLabel* m_pAttendeeCount = nullptr;
    MeetingDetailPersonsScrollArea* m_pChips = nullptr;
    QPushButton* m_pBtnUpdate = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    QPushButton* m_pBtnShare = nullptr;
    QPushButton* m_pBtnStart = nullptr;
    QPushButton* m_pBtnJoin = nullptr;
    QDateTime m_dtStart;
    QDateTime m_dtEnd;
    std::unique_ptr<AppointmentInfoAll> m_pRecord;
};
