#pragma once
// Zips the log folder into the upload folder; one object per request.

#include <QByteArray>
#include <QString>
#include <QThread>

#include <atomic>
#include <string>

class ThreadUploadLog : public QThread {
    Q_OBJECT
public:
    // bUploadForCrash: report the zip size as a crash event when done.
    explicit ThreadUploadLog(bool bUploadForCrash, QObject* parent = nullptr);

    void setLogFileName(const QByteArray& utf8);

    bool upLoadFileStart();
    bool UpLoadFile(std::string strZipPathUtf8);
    static void startUploadLogProcess(const QString& qstrArg);

    // A name the zip may take: a plain file name, no folder, no "..".
    static bool isPlainFileName(const QString& qstrName);

    // Zip threads alive right now (requests still running or not yet freed).
    static int instanceCount();

    ~ThreadUploadLog() override;

protected:
    void run() override;

private:
    QByteArray m_zipFileName;
    QString m_qstrUserData;
    QString m_qstrLogDir;
    QString m_qstrUploadDir;
    bool m_bReportSize = false;
    static std::atomic<int> s_instances;
};
