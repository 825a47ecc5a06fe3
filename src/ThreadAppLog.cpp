#include "ThreadAppLog.h"

#include "CGlobal.h"
#include "Common/LogEscape.h"
#include "Common/LogMask.h"
#include "Common/NumberDigits.h"
#include "Common/OwnFile.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QTimer>
#include <QXmlStreamReader>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::atomic<ThreadAppLog*> ThreadAppLog::s_pInst{nullptr};

namespace {

const char kLinePattern[] = "[%{time hh:mm:ss.zzz}][%{function}:%{line}]  %{message}";
const char kBanner[] = "-------------------------------------------------------------";

// Lines handed over by the handler and not yet written: a linked queue that
// any number of threads append to without a lock (a lock here was the one
// place where logging threads queued up behind each other), and that one
// writer at a time empties. Made once and never destroyed: a message from a
// static destructor at exit must still find it.
struct LogNode {
    std::atomic<LogNode*> next{nullptr};
    QString line;
    // Where the message starts in the line (-1: nothing left to mask), and
    // its length before it was cut to the masker's cap.
    int messageAt = -1;
    qsizetype wholeLength = 0;
};

// The line as it goes to the file: the message masked (on the writer's
// thread, so that logging stays cheap) and a cut message marked as such.
// The message is masked before it is escaped, so that the masker still sees
// a value that follows its key on the next line.
QString finishedLine(LogNode& node)
{
    const int end = node.line.endsWith(QLatin1String("\r\n")) ? node.line.size() - 2 : node.line.size();
    if (node.messageAt < 0) // Qt put the line together and it is masked already
        return LogEscape::escaped(node.line.left(end)) + node.line.mid(end);
    QString line = node.line.left(node.messageAt);
    line += LogEscape::escaped(LogMask::maskText(node.line.mid(node.messageAt, end - node.messageAt)));
    if (node.wholeLength > LogMask::kMaxText)
        line += LogMask::cutNote(node.wholeLength);
    line += QStringView(node.line).mid(end);
    return line;
}

struct LogQueue {
    LogQueue()
        : last(new LogNode)
    {
        first = last.load();
    }

    // Appenders swap themselves in at `last`, then link the node before them
    // to themselves. `first` is a node already taken; the lines after it are
    // pending. Only the holder of writeMutex touches `first`.
    std::atomic<LogNode*> last;
    LogNode* first;
    std::atomic<qint64> chars{0};
    std::atomic<qint64> dropped{0};
    std::atomic<bool> wakePosted{false};
    // Lines the file did not take (no folder, no file, a full disk) since it
    // last did, and whether standard error has been told; writeMutex holders only.
    qint64 lost = 0;
    bool lossSaid = false;

    // Held while lines are taken and written, so they land in the file in
    // the order they were handed over, whichever thread writes them.
    QMutex writeMutex;
};

LogQueue& logQueue()
{
    static LogQueue* q = new LogQueue;
    return *q;
}

// Takes every line handed over before the call; the caller holds writeMutex.
QStringList takePending(LogQueue& q, qint64* dropped)
{
    q.wakePosted.store(false);
    LogNode* const end = q.last.load();
    LogNode* node = q.first;
    QStringList lines;
    qint64 taken = 0;
    int waits = 0;
    while (node != end) {
        LogNode* next = node->next.load(std::memory_order_acquire);
        if (!next) {
            // An appender is between its swap and its link, which takes a
            // moment; unless it is this very thread, interrupted there by a
            // signal handler that logs. Then the rest waits for the next batch.
            if (++waits > 1000)
                break;
            QThread::yieldCurrentThread();
            continue;
        }
        taken += next->line.size();
        lines.append(finishedLine(*next));
        delete node;
        node = next;
    }
    q.first = node;
    q.chars.fetch_sub(taken);
    *dropped = q.dropped.exchange(0);
    return lines;
}

QBasicMutex s_creating;
std::atomic<qint64> s_maxDailyBytes{ThreadAppLog::kMaxDailyBytes};
std::atomic<QtMessageHandler> s_previousHandler{nullptr};

// Set while this thread writes a batch: a message raised by the writing
// itself must not come back into the queue, or a failing write would feed
// itself for ever.
thread_local bool t_writing = false;

// ---- Line formatting ----
// A line is what Qt's formatter makes of kLinePattern. Qt's formatter holds
// one process-wide lock for every line, which serialises all logging threads;
// so the line is put together here and Qt is asked only once per function,
// for its cleaned-up function name.

struct FunctionName {
    const char* key;
    QByteArray text;
    // What the line holds between the time and the line number: "][" Qt's
    // name for the function ":". Known once per function, so made once.
    QString head;
};

// Open addressing, filled lock-free and never emptied: a program has a few
// thousand logging functions at most. Entries stay reachable from here.
constexpr int kNameSlots = 8192;
constexpr int kNameProbes = 64;
std::atomic<const FunctionName*> s_functionNames[kNameSlots];

// The line's head for the function, from Qt's name for it cut out of a line
// Qt formats for it; false when the active pattern is not ours (then Qt
// formats the whole line).
bool qtFunctionHead(const char* function, QString* head)
{
    const QMessageLogContext probe(nullptr, 0, function, nullptr);
    const QString text = qFormatLogMessage(QtDebugMsg, probe, QString());
    const QLatin1String between("][");
    const QLatin1String tail(":0]  ");
    if (text.size() < 15 + tail.size() || text.at(0) != QLatin1Char('[') || text.midRef(13, 2) != between
        || !text.endsWith(tail))
        return false;
    *head = text.mid(13, text.size() - 13 - tail.size() + 1);
    return true;
}

const QString* functionHead(const char* function)
{
    if (!function) {
        static const QString* const noFunction = [] {
            QString head;
            return qtFunctionHead(nullptr, &head) ? new QString(head) : nullptr;
        }();
        return noFunction;
    }
    quint64 slot = (quint64(quintptr(function)) * 0x9E3779B97F4A7C15ull) >> 51; // 13 bits
    for (int probe = 0; probe < kNameProbes; ++probe, slot = (slot + 1) % kNameSlots) {
        const FunctionName* entry = s_functionNames[slot].load(std::memory_order_acquire);
        if (!entry) {
            QString head;
            if (!qtFunctionHead(function, &head))
                return nullptr;
            auto* fresh = new FunctionName{function, QByteArray(function), head};
            if (s_functionNames[slot].compare_exchange_strong(entry, fresh, std::memory_order_acq_rel))
                return &fresh->head;
            delete fresh; // another thread filled the slot first; entry holds its value
        }
        // The address alone could be reused by a library loaded later.
        if (entry->key == function && qstrcmp(entry->text.constData(), function) == 0)
            return &entry->head;
    }
    return nullptr;
}

// "hh:mm:ss" of the current second in local time, made once per second per
// thread, then ".zzz".
struct SecondText {
    time_t second = -1;
    char text[8] = {};
};
thread_local SecondText t_second;

constexpr int kTimeOfDaySize = 12;

// "hh:mm:ss.zzz" of now, written to `at`.
void writeTimeOfDay(char* at)
{
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec != t_second.second) {
        tzset(); // as Qt does: a changed time zone shows from the next second on
        tm local;
        localtime_r(&now.tv_sec, &local);
        const int parts[3] = {local.tm_hour, local.tm_min, local.tm_sec};
        for (int i = 0; i < 3; ++i) {
            t_second.text[i * 3] = char('0' + parts[i] / 10 % 10);
            t_second.text[i * 3 + 1] = char('0' + parts[i] % 10);
            if (i < 2)
                t_second.text[i * 3 + 2] = ':';
        }
        t_second.second = now.tv_sec;
    }
    const int ms = int(now.tv_nsec / 1000000);
    std::memcpy(at, t_second.text, 8);
    at[8] = '.';
    at[9] = char('0' + ms / 100);
    at[10] = char('0' + ms / 10 % 10);
    at[11] = char('0' + ms % 10);
}

QChar* putLatin1(QChar* at, const char* text, int size)
{
    for (int i = 0; i < size; ++i)
        *at++ = QLatin1Char(text[i]);
    return at;
}

QChar* put(QChar* at, QStringView text)
{
    return std::copy(text.begin(), text.end(), at);
}

void passOn(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString msg = LogEscape::escaped(LogMask::maskText(message));
    const QtMessageHandler previous = s_previousHandler.load();
    if (previous && previous != &ThreadAppLog::myMessageOutput) {
        previous(type, context, msg);
        return;
    }
    const QByteArray text = qFormatLogMessage(type, context, msg).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    std::fflush(stderr);
}

// Lines that could not be written are counted, said once on standard error
// and noted in the file once it takes lines again.
void countLost(LogQueue& q, qint64 lines, const QString& path, const QString& why)
{
    q.lost += lines;
    if (q.lossSaid)
        return;
    q.lossSaid = true;
    std::fprintf(stderr, "QZelMeeting: the log file %s cannot be written (%s); log lines are lost until it can.\n",
                 QFile::encodeName(path).constData(), why.toLocal8Bit().constData());
    std::fflush(stderr);
}

// The last `keep` bytes of what the file holds followed by `bytes`, from
// the start of a line on: what a day's file keeps once it reaches its cap.
QByteArray newestLines(const QFile& file, const QString& path, qint64 fileSize, const QByteArray& bytes, qint64 keep)
{
    QByteArray tail;
    const qint64 fromFile = std::max<qint64>(0, keep - bytes.size());
    if (fromFile > 0 && fileSize > 0) {
        // Read through a descriptor of its own (ours writes only), and only
        // when it is the very file being written.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat reading;
        struct stat writing;
        if (fd >= 0 && ::fstat(fd, &reading) == 0 && ::fstat(file.handle(), &writing) == 0
            && reading.st_dev == writing.st_dev && reading.st_ino == writing.st_ino) {
            const qint64 from = std::max<qint64>(0, fileSize - fromFile);
            tail.resize(int(fileSize - from));
            const ssize_t got = ::pread(fd, tail.data(), size_t(tail.size()), off_t(from));
            tail.resize(got > 0 ? int(got) : 0);
            if (from > 0) { // the first line is cut: it goes
                const int lineEnd = tail.indexOf('\n');
                tail.remove(0, lineEnd < 0 ? tail.size() : lineEnd + 1);
            }
        }
        if (fd >= 0)
            ::close(fd);
    }
    if (tail.size() + bytes.size() <= keep)
        return tail + bytes;
    // The batch alone is more than is kept: its newest whole lines.
    QByteArray newest = bytes.right(int(keep));
    const int lineEnd = newest.indexOf('\n');
    newest.remove(0, lineEnd < 0 ? newest.size() : lineEnd + 1);
    return newest;
}

void writeLines(LogQueue& q, const QStringList& lines, qint64 dropped)
{
    const QMessageLogContext context(__FILE__, __LINE__, Q_FUNC_INFO, "default");
    QString text;
    qint64 total = 0;
    for (const QString& line : lines)
        total += line.size();
    text.reserve(int(std::min<qint64>(total + 256, INT_MAX / 2)));
    if (q.lost > 0)
        text += ThreadAppLog::FormatLine(
            QtWarningMsg, context, QStringLiteral("[APP]log lines lost: %1, the log file could not be written").arg(q.lost));
    for (const QString& line : lines)
        text += line;
    if (dropped > 0)
        text += ThreadAppLog::FormatLine(QtWarningMsg, context, QStringLiteral("[APP]log lines dropped: %1").arg(dropped));

    // The file is picked by the day of writing and not kept open, so a new
    // day needs nothing special and the folder can be zipped meanwhile.
    const QString folder = ThreadAppLog::LogFolder();
    const QString path = folder + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate());
    if (!QDir().mkpath(folder)) {
        countLost(q, lines.size(), path, QStringLiteral("its folder cannot be made"));
        return;
    }
    if (QFileInfo(folder).isSymLink()) {
        countLost(q, lines.size(), path, QStringLiteral("its folder is a link"));
        return;
    }
    // Unbuffered and owner-only, and never through a link someone planted.
    QFile file;
    QString refused;
    if (!OwnFile::openForWriting(file, path, true, &refused)) {
        countLost(q, lines.size(), path, refused);
        return;
    }
    qint64 before = file.size();
    QByteArray bytes = text.toLocal8Bit();
    const qint64 cap = s_maxDailyBytes.load();
    if (before + bytes.size() > cap) {
        // The day's file is full: it keeps its newest half, and says once,
        // at its head, that older lines went.
        const QByteArray note = ThreadAppLog::FormatLine(QtWarningMsg, context,
                                                         QStringLiteral("[APP]today's log reached %1 bytes: its older "
                                                                        "lines were dropped, the newest kept")
                                                             .arg(cap))
                                    .toLocal8Bit();
        bytes = note + newestLines(file, path, before, bytes, std::max<qint64>(0, cap / 2 - note.size()));
        if (!file.resize(0)) {
            countLost(q, lines.size(), path, file.errorString());
            return;
        }
        before = 0;
    }
    if (file.write(bytes) == bytes.size()) {
        q.lost = 0;
        q.lossSaid = false;
        return;
    }
    // A full disk took part of it: cut the file back, so that no line is torn.
    const QString why = file.errorString();
    file.resize(before);
    countLost(q, lines.size(), path, why);
}

} // namespace

void ThreadAppLog::setMaxDailyBytes(qint64 bytes)
{
    s_maxDailyBytes.store(bytes > 0 ? bytes : kMaxDailyBytes);
}

ThreadAppLog::ThreadAppLog()
    : QThread(nullptr)
{
    moveToThread(this);
    InitSlotMap();
    start(QThread::InheritPriority);
}

ThreadAppLog::~ThreadAppLog() = default;

ThreadAppLog* ThreadAppLog::GetInstance()
{
    ThreadAppLog* inst = s_pInst.load(std::memory_order_acquire);
    if (inst)
        return inst;
    // The handler may get here from any thread before start-up made the
    // instance; only one of them may build it.
    QMutexLocker lock(&s_creating);
    inst = s_pInst.load(std::memory_order_relaxed);
    if (!inst) {
        inst = new ThreadAppLog;
        s_pInst.store(inst, std::memory_order_release);
    }
    return inst;
}

void ThreadAppLog::Release()
{
    ThreadAppLog* inst;
    {
        QMutexLocker lock(&s_creating);
        inst = s_pInst.exchange(nullptr);
    }
    if (!inst)
        return;
    // An orderly stop: terminating could stop the thread in the middle of a
    // write, holding the write lock for ever.
    inst->quit();
    inst->wait();
    Flush();
    delete inst;
}

void ThreadAppLog::InitSlotMap()
{
    connect(this, &ThreadAppLog::sigWriteLog, this, &ThreadAppLog::onWriteLog,
            Qt::ConnectionType(Qt::AutoConnection | Qt::UniqueConnection));
}

void ThreadAppLog::InstallLogHandle()
{
    GetInstance();
    qSetMessagePattern(QString::fromLatin1(kLinePattern));
    const QtMessageHandler previous = qInstallMessageHandler(&ThreadAppLog::myMessageOutput);
    if (previous != &ThreadAppLog::myMessageOutput)
        s_previousHandler.store(previous);

    qDebug().noquote() << kBanner;
    qDebug().noquote() << "-------------------InstallLogHandle--------------------------";
    qDebug().noquote() << kBanner;

    CleanLog();
    createTmpFrameDir();
    printExefileInfo();
}

void ThreadAppLog::UninstallLogHandle()
{
    const QtMessageHandler current = qInstallMessageHandler(nullptr);
    if (current == &ThreadAppLog::myMessageOutput)
        qInstallMessageHandler(s_previousHandler.exchange(nullptr));
    else
        qInstallMessageHandler(current); // someone else's handler is on top: leave it
    Flush();
}

void ThreadAppLog::myMessageOutput(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    if (t_writing) {
        passOn(type, context, msg);
        return;
    }
    // Every message passes the masker, Qt's own included; only so much of it
    // is taken as the masker looks at.
    int messageAt = -1;
    QString line = formatLine(type, context, QStringView(msg).left(LogMask::kMaxText), &messageAt);
    if (messageAt < 0) // Qt put the line together: masked here
        line = formatLine(type, context, LogMask::maskText(msg), nullptr);
    GetInstance()->enqueue(std::move(line), messageAt, msg.size());
    // Qt aborts right after a fatal message: write it now or it is lost
    // together with the reason of the abort.
    if (type == QtFatalMsg)
        Flush();
}

QString ThreadAppLog::FormatLine(QtMsgType type, const QMessageLogContext& context, const QString& msg)
{
    return formatLine(type, context, msg, nullptr);
}

QString ThreadAppLog::formatLine(QtMsgType type, const QMessageLogContext& context, QStringView msg, int* messageAt)
{
    const QString* head = functionHead(context.function);
    if (!head) {
        QString line = qFormatLogMessage(type, context, msg.toString());
        line += QLatin1String("\r\n");
        if (messageAt)
            *messageAt = -1;
        return line;
    }
    // One allocation of the line's size, filled in place: the logging
    // thread, often the main one, pays for every step here on every line.
    char stamp[kTimeOfDaySize];
    writeTimeOfDay(stamp);
    char number[NumberDigits::kMaxDecimal];
    const int digits = int(NumberDigits::decimal(number, context.line) - number);
    const int at = 1 + kTimeOfDaySize + head->size() + digits + 3;
    QString line(at + int(msg.size()) + 2, Qt::Uninitialized);
    QChar* out = putLatin1(line.data(), "[", 1);
    out = putLatin1(out, stamp, kTimeOfDaySize);
    out = put(out, *head);
    out = putLatin1(out, number, digits);
    out = putLatin1(out, "]  ", 3);
    out = put(out, msg);
    putLatin1(out, "\r\n", 2);
    if (messageAt)
        *messageAt = at;
    return line;
}

void ThreadAppLog::enqueue(QString&& line, int messageAt, qsizetype wholeLength)
{
    LogQueue& q = logQueue();
    const qint64 size = line.size();
    if (q.chars.fetch_add(size) + size > kMaxPendingChars) {
        q.chars.fetch_sub(size);
        q.dropped.fetch_add(1);
        return;
    }
    auto* node = new LogNode;
    node->line = std::move(line);
    node->messageAt = messageAt;
    node->wholeLength = wholeLength;
    LogNode* const before = q.last.exchange(node);
    before->next.store(node, std::memory_order_release);
    if (q.wakePosted.load() || q.wakePosted.exchange(true))
        return;
    // One wake-up per batch, not per line: waking a thread costs the caller
    // a system call, far more than formatting the line.
    QMetaObject::invokeMethod(this, &ThreadAppLog::onWake, Qt::QueuedConnection);
}

void ThreadAppLog::onWake()
{
    // Let lines pile up for a moment and write them with one open, write and
    // close; until then nobody posts another wake-up.
    QTimer::singleShot(kBatchDelayMs, this, &ThreadAppLog::writePending);
}

void ThreadAppLog::onWriteLog(const QString& line)
{
    // A whole line: its message follows the "]  " after the function.
    const int at = line.indexOf(QLatin1String("]  "));
    const int messageAt = at < 0 ? 0 : at + 3;
    const QLatin1String lineEnd("\r\n");
    const int messageLength = line.size() - messageAt - (line.endsWith(lineEnd) ? 2 : 0);
    QString copy = line.left(messageAt + std::min(messageLength, LogMask::kMaxText));
    if (line.endsWith(lineEnd))
        copy += lineEnd;
    enqueue(std::move(copy), messageAt, messageLength);
    writePending();
}

void ThreadAppLog::writePending()
{
    Flush();
}

void ThreadAppLog::Flush()
{
    LogQueue& q = logQueue();
    QMutexLocker writeLock(&q.writeMutex);
    qint64 dropped = 0;
    const QStringList lines = takePending(q, &dropped);
    if (lines.isEmpty() && dropped == 0)
        return;
    const bool wasWriting = t_writing;
    t_writing = true;
    writeLines(q, lines, dropped);
    t_writing = wasWriting;
}

QString ThreadAppLog::LogFolder()
{
    return CGlobal::Instance().GetUserDataPath() + QStringLiteral("/log");
}

QString ThreadAppLog::LogFileName(const QDate& date)
{
    return QStringLiteral("ZelMeeting_%1.txt").arg(date.toString(QStringLiteral("yyyyMMdd")));
}

QStringList ThreadAppLog::LogFilesToDelete(const QStringList& matching, const QDate& today)
{
    // Plain code-unit order, as the folder listing sorts by name.
    QStringList names = matching;
    std::sort(names.begin(), names.end());
    const QString cutOff = LogFileName(today.addDays(-3));
    qsizetype remaining = names.size();
    QStringList doomed;
    for (const QString& name : qAsConst(names)) {
        if (remaining <= 2)
            break;
        if (name < cutOff) {
            doomed << name;
            --remaining;
        }
    }
    return doomed;
}

void ThreadAppLog::CleanLog()
{
    const QDate today = QDate::currentDate();
    const QString folder = LogFolder();
    const QStringList names = QDir(folder).entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files, QDir::Name);

    qDebug().noquote() << "CleanLog begin";
    qDebug().noquote() << QStringLiteral("logTmpFile:") + LogFileName(today.addDays(-3));
    qDebug().noquote() << QStringLiteral("logDir:%1,lsFile num:%2").arg(folder).arg(names.size());
    for (const QString& name : LogFilesToDelete(names, today)) {
        const QString path = QStringLiteral("%1/%2").arg(folder, name);
        QFile::remove(path);
        qDebug().noquote() << QStringLiteral("delete log file:") + path;
    }
    qDebug().noquote() << "CleanLog end";
}

void ThreadAppLog::createTmpFrameDir()
{
    const QString path = QStringLiteral("%1/log/tmpFrame").arg(CGlobal::Instance().GetUserDataPath());
    qDebug().noquote() << QStringLiteral("[ScreenMod]tmpFrameDir:") + path;
    if (QFileInfo::exists(path))
        return;
    const bool made = QDir().mkpath(path);
    qDebug().noquote() << QStringLiteral("createTmpFrameDir ret:") + (made ? QStringLiteral("true") : QStringLiteral("false"));
}

QString ThreadAppLog::ReadBundleVersion(const QString& plistPath)
{
    QFile file(plistPath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    file.close();

    // The root's first "dict" and its elements, each with its text (text
    // of blanks only counts as none); the whole document must be well formed.
    struct Entry {
        QString name;
        QString text;
    };
    std::vector<Entry> entries;
    bool bPlist = false;
    bool bDictSeen = false;
    bool bInDict = false;
    int depth = 0;
    QXmlStreamReader xml(QString::fromUtf8(bytes.constData())); // up to the first NUL
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement:
            ++depth;
            if (depth == 1) {
                bPlist = xml.name() == QLatin1String("plist");
            } else if (depth == 2 && !bDictSeen && xml.name() == QLatin1String("dict")) {
                bDictSeen = true;
                bInDict = true;
            } else if (depth == 3 && bInDict) {
                entries.push_back({xml.name().toString(), QString()});
            }
            break;
        case QXmlStreamReader::Characters:
            if (bInDict && depth >= 3 && !xml.isWhitespace())
                entries.back().text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            if (depth == 2)
                bInDict = false;
            --depth;
            break;
        default:
            break;
        }
    }
    if (xml.hasError() || !bPlist || !bDictSeen)
        return QString();

    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].name == QLatin1String("key") && entries[i].text == QLatin1String("CFBundleShortVersionString"))
            return i + 1 < entries.size() && !entries[i + 1].text.isNull() ? entries[i + 1].text : QStringLiteral("");
    }
    return QStringLiteral("0.0.0.0");
}

QString ThreadAppLog::AppVersion()
{
    return QStringLiteral(ZEL_APP_VERSION);
}

void ThreadAppLog::printExefileInfo()
{
    const QString infoFile = QCoreApplication::applicationDirPath() + QStringLiteral("/../Info.plist");
    qDebug().noquote() << QStringLiteral("qstrInfoFile:") + infoFile;
    // Only an application bundle has the property list; everywhere else the
    // version the program was built with is the one to log.
    QString version = ReadBundleVersion(infoFile);
    if (version.isNull())
        version = AppVersion();
    qDebug().noquote() << QStringLiteral("APP Ver:") + version;
}
