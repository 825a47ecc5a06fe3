#pragma once
// Crash catcher: on a fatal signal the crashed thread's backtrace (raw
// addresses and the module map) goes into the crash file fixed at
// installation; crash files left by an earlier run are made readable
// (CrashSymbolizer) and handed to the callback at the next installation.

#include <QString>

#include <functional>

class CrashManager {
public:
    // (catcher's log folder, crash text); the text may be empty.
    using Callback = std::function<void(const QString& logPath, const QString& crashInfo)>;

    static CrashManager& shared();

    // Hands earlier crash files of logPath to callback (each once), then
    // installs the signal handlers writing to logPath/logName.
    void startCrashCatchWithLogPath(const QString& logPath, const QString& logName, const Callback& callback);

    // Puts the handlers that were there before back (tests, shutdown).
    void stopCrashCatch();

    // Longest crash text read back; a longer file is cut, not refused.
    static constexpr qint64 kMaxCrashText = 1024 * 1024;

private:
    CrashManager() = default;
    void deliverPending(const QString& logPath, const QString& ownName, const Callback& callback);
    void installHandlers(const QString& crashPath);
};
