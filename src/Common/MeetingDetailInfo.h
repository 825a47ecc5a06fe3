/*
 * Holds a meeting's fields with no checks between them: the setters store what they are given,
 * except SetMeetingID, which formats its number first. The times and the formatted number are
 * public members without getters, so readers take them directly.
 */
#pragma once
// One past meeting as shown to the user: a plain value record.

#include <QDateTime>
#include <QList>
#include <QString>

#include <string>

class MeetingDetailInfo {
public:
    MeetingDetailInfo() = default;
    MeetingDetailInfo(const MeetingDetailInfo&) = default;
    MeetingDetailInfo& operator=(const MeetingDetailInfo&) = default;
    // Declaring the copy operations and this destructor leaves the class without implicit moves,
    // so moving a record copies it.
    virtual ~MeetingDetailInfo() = default;

    int GetAppointmentId() const { return m_iAppointmentId; }
    void SetAppointmentId(int iId) { m_iAppointmentId = iId; }
    int GetCustomerId() const { return m_iCustomerId; }
    void SetCustomerId(int iId) { m_iCustomerId = iId; }
    QString GetTitle() const { return m_qstrTitle; }
    void SetTitle(const QString& qstrTitle) { m_qstrTitle = qstrTitle; }
    void SetStartTime(const QDateTime& dt) { m_dtStartTime = dt; }
    void SetEndTime(const QDateTime& dt) { m_dtEndTime = dt; }
    QString GetType() const { return m_qstrType; }
    void SetType(const QString& qstrType) { m_qstrType = qstrType; }
    QString GetPassword() const { return m_qstrPassword; }
    void SetPassword(const QString& qstrPassword) { m_qstrPassword = qstrPassword; }
    int GetCount() const { return m_iCount; }
    void SetCount(int iCount) { m_iCount = iCount; }
    // The reference lasts no longer than the record, and what it shows changes with SetNames and
    // Clear.
    const QList<QString>& GetNames() const { return m_listNames; }
    void SetNames(const QList<QString>& names);
    QString GetUrl() const { return m_qstrUrl; }
    void SetUrl(const QString& qstrUrl) { m_qstrUrl = qstrUrl; }
    // Stores the number in its display form (digits grouped).
    void SetMeetingID(const QString& qstrNumber);
    // Empties the names only.
    void Clear() { m_listNames.clear(); }

    // Both times are invalid QDateTimes until their setters run.
    QDateTime m_dtStartTime;
    QDateTime m_dtEndTime;
    std::string m_strMeetingID;
    // Kept apart from m_dtStartTime: SetStartTime does not touch it.
    long long m_llStartTime = 0;

private:
    int m_iAppointmentId = 0;
    int m_iCustomerId = 0;
    QString m_qstrTitle;
    QString m_qstrType;
    QString m_qstrPassword;
    int m_iCount = 0;
    QList<QString> m_listNames;
    QString m_qstrUrl;
};
