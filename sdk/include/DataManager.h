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
    // The joined numbers of the current customer (the logged-in one, else
    // the anonymous user), newest first.
    std::vector<std::string> GetHistroyList() const;
    // The history of one customer, as GetMeetingHistory; the answer is a copy.
    std::vector<std::string> QueryMeetingHistoryByCustomerId(const std::string& customerId) const;
    // Forgets the joined numbers of one customer.
    void ClearMeetingHistoryByCustomerID(const std::string& customerId);

private:
    DataManager() = default;
    friend struct ZelSingletonAccess;
    QString file() const;
};
