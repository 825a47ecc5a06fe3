#pragma once
// Log and crash reports of the meeting library.

#include <string>

class CZelLogReportHelper {
public:
    static CZelLogReportHelper* GetInstance();

    // Fills zipName with the file name to upload and returns the upload address.
    std::string GetFeedbackLogURL(std::string& zipName, const std::string& roomId);
    void ReportMeetingLog(const std::string& url);
    void ResetUploadLogURL();
    void ReportGood();
    // A problem report: the categories (";"-separated) and the user's text,
    // UTF-8. True when the service accepted it; zipName then names the log
    // archive to upload (the service's text, unchecked).
    bool ReportBad(const std::string& issues, const std::string& content, std::string& zipName, bool bCrash);
    void ReportDumpApp(const std::string& url, int sizeKB);
    void ReportStartApp();

private:
    CZelLogReportHelper() = default;
    friend struct ZelSingletonAccess;
};
