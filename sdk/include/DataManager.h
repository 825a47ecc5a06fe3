#pragma once
// Local configuration and meeting history of the meeting library (persisted).

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class DataManager {
public:
    static DataManager* GetInstance();

    void SetConfig(const QString& key, const QString& value);
    std::wstring GetConfig(const QString& key) const;
    void InsertMeetingHistoryRecord(const std::string& number, const std::string& customerId);
    std::vector<std::string> GetMeetingHistory(const std::string& customerId) const;
    // Joined numbers of the signed-in user (else of nobody), newest first.
    QStringList GetHistroyList() const;
    void ClearMeetingHistoryByCustomerID(const std::string& customerId);

private:
    DataManager() = default;
    friend struct ZelSingletonAccess;
    QString file() const;
};
