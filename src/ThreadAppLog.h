#pragma once
// The program's log: one process-wide Qt message handler that formats every
// message on the calling thread and hands the line to a writer thread, which
// appends it to the daily file "ZelMeeting_yyyyMMdd.txt" in <user data>/log.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QtGlobal>

#include <atomic>

class ThreadAppLog : public QThread {
    Q_OBJECT
public:
    // Lines waiting for the writer are capped by their total length in
    // characters; lines beyond the cap are dropped and counted, so a stalled
    // disk cannot eat the memory.
    static constexpr qint64 kMaxPendingChars = 16 * 1024 * 1024;
    // How long the writer lets lines gather before it writes them.
    static constexpr int kBatchDelayMs = 10;
    // The most a day's file grows to, in bytes: a peer who makes the program
    // log again and again cannot fill the disk. Past it the file keeps its
    // newest half, headed by one line that says older lines were dropped.
    static constexpr qint64 kMaxDailyBytes = 20 * 1024 * 1024;
    // Another cap than kMaxDailyBytes (tests, benchmarks); 0 puts that one back.
    static void setMaxDailyBytes(qint64 bytes);

    // The single instance, made on first call: the object lives in its own
    // thread, whose event loop runs the writer.
    static ThreadAppLog* GetInstance();
    // Stops the writer after it has written what is pending and deletes the
    // instance; the next GetInstance makes a new one. Only while no other
    // thread logs.
    static void Release();

    // Sets the line pattern, installs the handler, writes the banner and does
    // the start-up chores (old files, screen-module frame folder, version).
    static void InstallLogHandle();
    // Puts back the handler that was installed before ours and writes what is
    // still pending on the calling thread, so the last lines before an exit
    // are not lost.
    static void UninstallLogHandle();

    // Formats the line on the calling thread; the writer masks its message
    // (LogMask: secrets, and at most LogMask::kMaxText characters of it).
    static void myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg);
    // The line for a message, CR LF included: exactly what Qt's formatter
    // makes of the installed pattern, at the current time of day.
    static QString FormatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg);

    static void CleanLog();
    static void createTmpFrameDir();
    static void printExefileInfo();

    // Writes every line handed over so far, on the calling thread; returns
    // when they are in the file (or dropped because it cannot be written).
    static void Flush();

    // Paths and rules, also used by the chores above.
    static QString LogFolder();
    static QString LogFileName(const QDate& date);
    // Of the matching names in a log folder, those the clean-up removes on
    // the given day, oldest first.
    static QStringList LogFilesToDelete(const QStringList& names, const QDate& today);
    // The bundle version of an Info.plist: "0.0.0.0" when the property list
    // has no version key, a null text when the file cannot be read or is not
    // a property list (then the program's own version is logged).
    static QString ReadBundleVersion(const QString& plistPath);
    // The version the program was built with (the project's version).
    static QString AppVersion();

    // Makes the same connection as the constructor.
    void InitSlotMap();

signals:
    void sigWriteLog(const QString& line);

private:
    ThreadAppLog();
    ~ThreadAppLog() override;

    void onWriteLog(const QString& line);
    // messageAt: where the message starts in the line, masked when written
    // (-1: nothing to mask); wholeLength: its length before it was cut.
    void enqueue(QString&& line, int messageAt, qsizetype wholeLength);
    static QString formatLine(QtMsgType type, const QMessageLogContext& context, QStringView msg, int* messageAt);
    void onWake();
    void writePending();

    static std::atomic<ThreadAppLog*> s_pInst;
};
