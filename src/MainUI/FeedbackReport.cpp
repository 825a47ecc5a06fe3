/*
 * Runs one report from check to follow-up: empty input stops it early, the library's answer picks
 * the toast and the result, and only an accepted report triggers the log upload.
 */
#include "MainUI/FeedbackReport.h"

#include "Common/Toast.h"
#include "QGlobalDataSignals.h"
#include "ZelLogReportHelper.h"

#include <QCoreApplication>
#include <QDebug>

namespace FeedbackReport {

namespace {
// Callers mark their literals with QT_TRANSLATE_NOOP, which translates nothing; the lookup happens
// here and needs the same "FeedbackReport" context.
void tip(const char* text)
{
    Toast::showTip(QCoreApplication::translate("FeedbackReport", text), nullptr,
                   QStringLiteral(":/Image/video/tishi_2x.png"), 3000);
}
} // namespace

Result submit(const QString& issues, const QString& content)
{
    if (issues.isEmpty() && content.isEmpty()) {
        tip(QT_TRANSLATE_NOOP("FeedbackReport", "请选择或输入遇到的问题"));
        return Result::Empty;
    }
    std::string zipName;
    // The call also fills zipName, which the upload signal below passes on as the archive name.
    const bool bAccepted = CZelLogReportHelper::GetInstance()->ReportBad(issues.toUtf8().toStdString(),
                                                                         content.toUtf8().toStdString(), zipName, false);
    const QString qstrZip = QString::fromUtf8(zipName.data(), int(zipName.size()));
    qInfo().noquote() << "[APP]qstrSelectFeedback:" << issues << ",qstrContent:" << content
                      << ",szLogFileZip:" << qstrZip;
    if (!bAccepted) {
        tip(QT_TRANSLATE_NOOP("FeedbackReport", "提交失败"));
        return Result::Refused;
    }
    tip(QT_TRANSLATE_NOOP("FeedbackReport", "提交成功"));
    emit QGlobalDataSignals::Instance().sigThreadUploadLog(qstrZip, false);
    return Result::Accepted;
}

} // namespace FeedbackReport
