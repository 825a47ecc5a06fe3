#include "CrashManager.h"

#include "CrashSymbolizer.h"

#include "Common/NumberDigits.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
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

void writeBytes(int fd, const char* text, size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return; // full disk or closed file: nothing more can be done here
        text += n;
        left -= size_t(n);
    }
}

void writeText(int fd, const char* text)
{
    writeBytes(fd, text, std::strlen(text));
}

void writeNumber(int fd, long long value)
{
    char buf[NumberDigits::kMaxDecimal];
    const char* end = NumberDigits::decimal(buf, value);
    writeBytes(fd, buf, size_t(end - buf));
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

void writeHex(int fd, uintptr_t value)
{
    char hex[2 * sizeof(void*) + 1];
    for (int i = int(sizeof(hex)) - 2; i >= 0; --i) {
        hex[i] = "0123456789abcdef"[value & 0xF];
        value >>= 4;
    }
    hex[sizeof(hex) - 1] = '\0';
    writeText(fd, "0x");
    writeText(fd, hex);
}

// Where the thread was when the signal came.
uintptr_t interruptedPc(void* context)
{
    if (!context)
        return 0;
    const ucontext_t* uc = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return uintptr_t(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return uintptr_t(uc->uc_mcontext.pc);
#else
    (void)uc;
    return 0;
#endif
}

// A maps line worth keeping: a file's first mapping (its load base) or an
// executable one (where frames point).
bool keepMapsLine(const char* line, size_t size)
{
    // "start-end perms offset dev inode path"
    size_t field = 0, i = 0, fieldStart[6] = {0, 0, 0, 0, 0, 0};
    while (i < size && field < 6) {
        while (i < size && line[i] == ' ')
            ++i;
        fieldStart[field++] = i;
        if (field == 6)
            break;
        while (i < size && line[i] != ' ')
            ++i;
    }
    if (field < 6 || fieldStart[5] >= size || line[fieldStart[5]] != '/')
        return false;
    const char* perms = line + fieldStart[1];
    if (fieldStart[1] + 3 < size && perms[2] == 'x')
        return true;
    for (size_t k = fieldStart[2]; k < size && line[k] != ' '; ++k)
        if (line[k] != '0')
            return false;
    return true;
}

// Copies the file mappings of the process, so that the next start can turn
// the raw addresses into functions: only read(), write() and a stack buffer.
void writeModuleMap(int fd)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[2048];
    char line[1024];
    size_t used = 0;
    bool tooLong = false;
    for (;;) {
        const ssize_t n = ::read(maps, chunk, sizeof(chunk));
        if (n <= 0)
            break;
        for (ssize_t i = 0; i < n; ++i) {
            const char c = chunk[i];
            if (c != '\n') {
                if (used < sizeof(line))
                    line[used++] = c;
                else
                    tooLong = true;
                continue;
            }
            // A cut line would name a wrong file: left out.
            if (!tooLong && used < sizeof(line) && keepMapsLine(line, used)) {
                line[used++] = '\n';
                writeBytes(fd, line, used);
            }
            used = 0;
            tooLong = false;
        }
    }
    ::close(maps);
}

void crashHandler(int sig, siginfo_t* info, void* context)
{
    // A second fault while writing: let the default action end the process.
    if (g_inHandler) {
        restoreDefault(sig);
        raise(sig);
        return;
    }
    g_inHandler = 1;

    // Among the logs: the user's alone, and never through a planted link.
    const int fd = ::open(g_crashPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        writeText(fd, "Process: ");
        writeText(fd, g_appName);
        writeText(fd, " [");
        writeNumber(fd, ::getpid());
        writeText(fd, "]\nException Type: ");
        writeText(fd, signalName(sig));
        writeText(fd, " (");
        writeNumber(fd, sig);
        writeText(fd, ")\nException Address: ");
        writeHex(fd, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr));
        writeText(fd, "\n\nCrashed Thread: ");
        writeNumber(fd, static_cast<long long>(::syscall(SYS_gettid)));
        writeText(fd, "\n");

        // Raw addresses only: names need the symbol tables, which are no
        // business of a signal handler; the next start looks them up. The
        // frames begin where the thread was interrupted, without the
        // handler's own; the first is exact, the others are return addresses.
        void* frames[kMaxFrames];
        const int count = backtrace(frames, kMaxFrames);
        const uintptr_t pc = interruptedPc(context);
        int first = 0;
        for (int i = 0; pc && i < count; ++i) {
            if (reinterpret_cast<uintptr_t>(frames[i]) == pc) {
                first = i;
                break;
            }
        }
        for (int i = first; i < count; ++i) {
            writeText(fd, "#");
            writeNumber(fd, i - first);
            writeText(fd, " ");
            writeHex(fd, reinterpret_cast<uintptr_t>(frames[i]));
            writeText(fd, "\n");
        }
        writeText(fd, "\nModules:\n");
        writeModuleMap(fd);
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
        // also when the report itself goes wrong; the crash-file clean-up at
        // start-up (and in the upload check) removes it later.
        const QString handled = path + QStringLiteral(".done");
        QFile::remove(handled);
        if (!QFile::rename(path, handled)) {
            qWarning().noquote() << "[APP]crash file not marked, left for later:" << path;
            continue;
        }
        if (callback)
            callback(logPath, CrashSymbolizer::readable(QString::fromLocal8Bit(text)));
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
