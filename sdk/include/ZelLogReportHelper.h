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
    void ReportBad(const std::string& text);
    void ReportDumpApp(const std::string& url, int sizeKB);
    void ReportStartApp();

private:
    CZelLogReportHelper() = default;
    friend struct ZelSingletonAccess;
};
