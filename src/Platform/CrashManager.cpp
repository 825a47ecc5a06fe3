#include "CrashManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
constexpr int kMaxFrames = 128;
constexpr size_t kAltStackSize = 64 * 1024;

// Everything the handler needs is prepared here before any crash: the
// handler itself may only use async-signal-safe calls.
char g_crashPath[4096];
char g_appName[256];
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
char* g_altStack = nullptr;
volatile sig_atomic_t g_inHandler = 0;

void writeText(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return; // full disk or closed file: nothing more can be done here
        text += n;
        left -= size_t(n);
    }
}

void writeNumber(int fd, long long value)
{
    char buf[24];
    int pos = int(sizeof(buf)) - 1;
    buf[pos] = '\0';
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        buf[--pos] = char('0' + v % 10);
        v /= 10;
    } while (v != 0 && pos > 1);
    if (negative)
        buf[--pos] = '-';
    writeText(fd, buf + pos);
}

const char* signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

void restoreDefault(int sig)
{
    struct sigaction dfl;
    std::memset(&dfl, 0, sizeof(dfl));
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
}

void crashHandler(int sig, siginfo_t* info, void*)
{
    // A second fault while writing: let the default action end the process.
    if (g_inHandler) {
        restoreDefault(sig);
        raise(sig);
        return;
    }
    g_inHandler = 1;

    const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        writeText(fd, "Process: ");
        writeText(fd, g_appName);
        writeText(fd, " [");
        writeNumber(fd, ::getpid());
        writeText(fd, "]\nException Type: ");
        writeText(fd, signalName(sig));
        writeText(fd, " (");
        writeNumber(fd, sig);
        writeText(fd, ")\nException Address: 0x");
        {
            char hex[2 * sizeof(void*) + 1];
            auto addr = reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr);
            for (int i = int(sizeof(hex)) - 2; i >= 0; --i) {
                hex[i] = "0123456789abcdef"[addr & 0xF];
                addr >>= 4;
            }
            hex[sizeof(hex) - 1] = '\0';
            writeText(fd, hex);
        }
        writeText(fd, "\n\nCrashed Thread: ");
        writeNumber(fd, static_cast<long long>(::syscall(SYS_gettid)));
        writeText(fd, "\n");
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        backtrace_symbols_fd(frames, count, fd);
        ::fsync(fd);
        ::close(fd);
    }

    // Default action: the process ends with the original signal (and core).
    restoreDefault(sig);
    raise(sig);
}

void copyToBuffer(char* buffer, size_t size, const QByteArray& text)
{
    const size_t n = std::min(size - 1, size_t(text.size()));
    std::memcpy(buffer, text.constData(), n);
    buffer[n] = '\0';
}

} // namespace

CrashManager& CrashManager::shared()
{
    static CrashManager s_manager;
    return s_manager;
}

void CrashManager::startCrashCatchWithLogPath(const QString& logPath, const QString& logName, const Callback& callback)
{
    deliverPending(logPath, logName, callback);
    installHandlers(logPath + QLatin1Char('/') + logName);
}

void CrashManager::deliverPending(const QString& logPath, const QString& ownName, const Callback& callback)
{
    // Own crash files only: "<app>_<time>.crash", not the client's "_1.crash" copies.
    const QString prefix = QCoreApplication::applicationName() + QLatin1Char('_');
    const QDir dir(logPath);
    const QStringList names =
        dir.entryList({prefix + QStringLiteral("*.crash")}, QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QString& name : names) {
        if (name == ownName || name.endsWith(QLatin1String("_1.crash")))
            continue;
        const QString path = dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning().noquote() << "[APP]crash file unreadable:" << path << file.errorString();
            continue;
        }
        const QByteArray text = file.read(kMaxCrashText);
        file.close();
        if (text.isEmpty())
            qWarning().noquote() << "[APP]crash file empty:" << path;
        else if (!text.contains("Crashed Thread:"))
            qWarning().noquote() << "[APP]crash file truncated:" << path;

        // Marked before the hand-over so that one crash is reported once,
        // also when the report itself goes wrong; the log clean-up removes it later.
        const QString handled = path + QStringLiteral(".done");
        QFile::remove(handled);
        if (!QFile::rename(path, handled)) {
            qWarning().noquote() << "[APP]crash file not marked, left for later:" << path;
            continue;
        }
        if (callback)
            callback(logPath, QString::fromLocal8Bit(text));
    }
}

void CrashManager::installHandlers(const QString& crashPath)
{
    // The handler can only open the file, not create its folder.
    if (!QDir().mkpath(QFileInfo(crashPath).absolutePath()))
        qWarning().noquote() << "[APP]crash folder cannot be created:" << crashPath;
    copyToBuffer(g_crashPath, sizeof(g_crashPath), QFile::encodeName(crashPath));
    copyToBuffer(g_appName, sizeof(g_appName), QCoreApplication::applicationName().toLocal8Bit());
    if (g_installed)
        return;

    // backtrace() loads its unwinder on first use; do that now, not in the handler.
    void* warmUp[2];
    backtrace(warmUp, 2);

    // A stack overflow leaves no stack for the handler: give the main thread a spare one.
    if (!g_altStack) {
        g_altStack = new char[kAltStackSize];
        stack_t ss;
        std::memset(&ss, 0, sizeof(ss));
        ss.ss_sp = g_altStack;
        ss.ss_size = kAltStackSize;
        if (sigaltstack(&ss, nullptr) != 0)
            qWarning() << "[APP]sigaltstack failed";
    }

    struct sigaction sa;
    std::memset(&sa, 0, sizeof(sa));
    sa.sa_sigaction = crashHandler;
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&sa.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &sa, &g_previous[i]);
    g_installed = true;
}

void CrashManager::stopCrashCatch()
{
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}
