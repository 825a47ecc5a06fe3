/*
 * Works on the crash text in two passes: the first splits it at the "Modules:" line into frames
 * and file mappings, the second rewrites the frame lines in place. In between, each frame is
 * matched to a module, the file on disk is checked against the recorded inode, and the addresses
 * are grouped by module for the look-up. The tool path and the look-up replacement are
 * process-wide and guarded by one mutex, so they must be set before the readable() call they are
 * meant for. Demangling comes last on each way out of readable(), so names become readable even
 * when no address can be looked up.
 */
#include "CrashSymbolizer.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QVector>

#include <cxxabi.h>
#include <elf.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

// A text names at most this many frames and modules worth a look-up; the
// handler writes far fewer.
constexpr int kMaxFrames = 256;
// Counts the modules that frames fall in, not the entries of the map.
constexpr int kMaxModules = 32;

QMutex s_toolMutex;
QString s_toolPath;
CrashSymbolizer::LookUp s_lookUp;

// Hands out a copy, so the lock is released before the replacement runs.
CrashSymbolizer::LookUp lookUpOverride()
{
    QMutexLocker lock(&s_toolMutex);
    return s_lookUp;
}

// A path that was set but is not executable gives an empty result, with no fall back to the search
// path.
QString toolPath()
{
    QMutexLocker lock(&s_toolMutex);
    if (!s_toolPath.isEmpty())
        return QFileInfo(s_toolPath).isExecutable() ? s_toolPath : QString();
    return QStandardPaths::findExecutable(QStringLiteral("addr2line"));
}

// One line of the module map; end is exclusive, and offset is the place in the file where start is
// mapped.
struct Mapping {
    quint64 start = 0;
    quint64 end = 0;
    quint64 offset = 0;
    quint64 inode = 0;
    bool exec = false;
    int lineIndex = -1;
};

// All mappings that share a path. base is the lowest start among those with file offset 0; hasBase
// tells a missing base from a base of 0.
struct Module {
    QString path;
    QVector<Mapping> mappings;
    bool hasBase = false;
    quint64 base = 0;
};

// module indexes the module list; at -1 the frame's line stays as it was written and offset means
// nothing.
struct Frame {
    int lineIndex = -1;
    int number = 0;
    quint64 address = 0;
    int module = -1;
    quint64 offset = 0; // from the module's load base
};

using Place = CrashSymbolizer::Place;

// The file that is there now is the one that was mapped: same inode, and an
// ELF file. Position-dependent programs are looked up by their run-time
// addresses, everything else by offsets from the load base.
bool sameFile(const Module& module, bool* absolute)
{
    struct stat st;
    const QByteArray name = QFile::encodeName(module.path);
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (module.mappings.isEmpty() || quint64(st.st_ino) != module.mappings.first().inode)
        return false;
    QFile file(module.path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The ELF type is the two bytes right after the identification bytes, so this much of the
    // header is enough.
    const QByteArray head = file.read(EI_NIDENT + 2);
    if (head.size() < EI_NIDENT + 2 || !head.startsWith(QByteArray(ELFMAG, SELFMAG)))
        return false;
    const auto lo = quint8(head.at(EI_NIDENT)), hi = quint8(head.at(EI_NIDENT + 1));
    // The type is stored in the file's own byte order: the bytes 02 00 in a little-endian file and
    // 00 02 in a big-endian one both give 2, ET_EXEC.
    const int type = head.at(EI_DATA) == ELFDATA2MSB ? (lo << 8 | hi) : (hi << 8 | lo);
    *absolute = type == ET_EXEC;
    return true;
}

// Places by looked-up address. A failure gives an empty result, and the frames then still get
// module and offset.
QHash<quint64, QVector<Place>> lookUp(const QString& tool, const QString& module, const QList<quint64>& addresses,
                                      const QDeadlineTimer& deadline)
{
    QStringList hexAddresses;
    for (quint64 address : addresses)
        hexAddresses << QStringLiteral("0x") + QString::number(address, 16);
    // A replacement that returns nothing is parsed as empty text, which gives no places, the same
    // as a failed run.
    if (const CrashSymbolizer::LookUp replaced = lookUpOverride())
        return CrashSymbolizer::parseToolOutput(replaced(module, hexAddresses).value_or(QString()));
    // With -a the tool repeats each address before its answer; parseToolOutput needs that line to
    // know whose places follow.
    QStringList args{QStringLiteral("-a"), QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-i"),
                     QStringLiteral("-e"), module};
    args << hexAddresses;
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(tool, args, QIODevice::ReadOnly);
    // The run gets the shorter of its own limit and what is left for the whole text: with 50 of
    // the 60 seconds gone it may take 10, not 20.
    const int waitMs = int(qMin<qint64>(CrashSymbolizer::kToolTimeoutMs, qMax<qint64>(0, deadline.remainingTime())));
    // Also false when the tool could not be started at all.
    if (!process.waitForFinished(waitMs)) {
        qWarning().noquote() << "[APP]crash frames not looked up:" << module << process.errorString();
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << "[APP]crash frames not looked up:" << module
                             << QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return {};
    }
    return CrashSymbolizer::parseToolOutput(QString::fromLocal8Bit(process.readAllStandardOutput()));
}

bool known(const QString& text) { return !text.isEmpty() && !text.startsWith(QLatin1String("??")); }

QString hex(quint64 value) { return QStringLiteral("0x") + QString::number(value, 16); }

} // namespace

void CrashSymbolizer::setToolPath(const QString& path)
{
    QMutexLocker lock(&s_toolMutex);
    s_toolPath = path;
}

void CrashSymbolizer::setLookUp(LookUp lookUp)
{
    QMutexLocker lock(&s_toolMutex);
    s_lookUp = std::move(lookUp);
}

// An address line opens a group and the line pairs after it belong to that group. For example
// "0x10", "f", "a.cpp:3", "g", "b.cpp:9" gives two places for 0x10, f first.
QHash<quint64, QVector<Place>> CrashSymbolizer::parseToolOutput(const QString& output)
{
    QHash<quint64, QVector<Place>> places;
    static const QRegularExpression addressLine(QStringLiteral("^0x([0-9a-fA-F]{1,16})$"));
    const QStringList lines = output.split(QLatin1Char('\n'));
    bool have = false;
    quint64 current = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        const QRegularExpressionMatch m = addressLine.match(line);
        if (m.hasMatch()) {
            // The key is the number, so leading zeros printed by the tool make no difference.
            current = m.captured(1).toULongLong(&have, 16);
            continue;
        }
        if (!have || line.isEmpty())
            continue;
        // Output cut off after a function name gives an empty location, which known() rejects.
        const QString location = i + 1 < lines.size() ? lines.at(i + 1).trimmed() : QString();
        places[current].append(Place{line, location});
        ++i;
    }
    return places;
}

QString CrashSymbolizer::readable(const QString& rawText)
{
    static const QRegularExpression frameLine(QStringLiteral("^#(\\d{1,4}) 0x([0-9a-fA-F]{1,16})$"));
    // The path must start with a slash, so anonymous mappings and entries such as [stack] do not
    // match. It runs to the end of the line, spaces included.
    static const QRegularExpression mapsLine(QStringLiteral(
        "^([0-9a-fA-F]{1,16})-([0-9a-fA-F]{1,16}) (\\S{4}) ([0-9a-fA-F]{1,16}) \\S+ (\\d{1,20}) +(/.*)$"));

    QStringList lines = rawText.split(QLatin1Char('\n'));
    QVector<Frame> frames;
    QVector<Module> modules;
    QHash<QString, int> moduleIndex;
    int modulesHeader = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (modulesHeader < 0) {
            if (line == QLatin1String("Modules:")) {
                modulesHeader = i;
                continue;
            }
            const QRegularExpressionMatch m = frameLine.match(line);
            // Frames past the limit are not collected, so their lines stay raw.
            if (m.hasMatch() && frames.size() < kMaxFrames) {
                Frame f;
                f.lineIndex = i;
                f.number = m.captured(1).toInt();
                f.address = m.captured(2).toULongLong(nullptr, 16);
                frames.append(f);
            }
            continue;
        }
        const QRegularExpressionMatch m = mapsLine.match(line);
        if (!m.hasMatch())
            continue;
        Mapping map;
        bool ok[4] = {};
        map.start = m.captured(1).toULongLong(&ok[0], 16);
        map.end = m.captured(2).toULongLong(&ok[1], 16);
        map.offset = m.captured(4).toULongLong(&ok[2], 16);
        map.inode = m.captured(5).toULongLong(&ok[3]);
        map.exec = m.captured(3).at(2) == QLatin1Char('x');
        map.lineIndex = i;
        // Twenty digits can exceed 64 bits, so the inode may fail to convert; empty or reversed
        // ranges are dropped as well.
        if (!ok[0] || !ok[1] || !ok[2] || !ok[3] || map.end <= map.start)
            continue;
        const QString path = m.captured(6);
        int index = moduleIndex.value(path, -1);
        if (index < 0) {
            index = modules.size();
            moduleIndex.insert(path, index);
            modules.append(Module{path, {}, false, 0});
        }
        // Taken only after the append above, which may move the elements.
        Module& module = modules[index];
        module.mappings.append(map);
        if (map.offset == 0 && (!module.hasBase || map.start < module.base)) {
            module.base = map.start;
            module.hasBase = true;
        }
    }
    if (frames.isEmpty() || modulesHeader < 0)
        return demangleNames(rawText);
    const QString tool = toolPath();
    // A replacement needs no installed tool, so a missing one matters only without it.
    if (tool.isEmpty() && !lookUpOverride()) {
        qWarning("[APP]addr2line not found: crash frames stay raw addresses");
        return demangleNames(rawText);
    }

    // Each frame's module: the executable mapping holding its address.
    struct Use {
        bool lookable = false;
        bool absolute = false;
        QList<quint64> addresses;
    };
    // Ordered by module index, so when the total time runs out it is the modules later in the map
    // that go without a look-up.
    QMap<int, Use> used;
    for (Frame& f : frames) {
        for (int m = 0; m < modules.size() && f.module < 0; ++m) {
            for (const Mapping& map : qAsConst(modules[m].mappings)) {
                if (map.exec && f.address >= map.start && f.address < map.end) {
                    f.module = m;
                    // Without a mapping of file offset 0 the base is worked out from this one:
                    // start 0x5000 at offset 0x1000 gives 0x4000, so address 0x5010 becomes offset
                    // 0x1010.
                    const quint64 base = modules[m].hasBase ? modules[m].base : map.start - map.offset;
                    f.offset = f.address - base;
                    break;
                }
            }
        }
        if (f.module < 0 || used.contains(f.module))
            continue;
        // Frames of modules already in use are still served; only a further module is turned away.
        if (used.size() >= kMaxModules) {
            f.module = -1;
            continue;
        }
        Use use;
        // A module that fails the check is entered too, so it is checked and warned about once,
        // and its frames still get module and offset.
        use.lookable = sameFile(modules[f.module], &use.absolute);
        if (!use.lookable)
            qWarning().noquote() << "[APP]crash module changed or gone since the crash:" << modules[f.module].path;
        used.insert(f.module, use);
    }

    // The first frame is where the thread stopped; the others are return
    // addresses, whose call lies just before them.
    auto lookupAddress = [&used](const Frame& f) {
        // For example, offset 0x1010 in frame 1 is looked up as 0x100f, while frame 0 keeps its
        // exact value. Only the look-up is shifted; the text shows the unshifted address and
        // offset.
        const quint64 a = used.value(f.module).absolute ? f.address : f.offset;
        return (f.number > 0 && a > 0) ? a - 1 : a;
    };
    for (const Frame& f : qAsConst(frames)) {
        if (f.module < 0 || !used[f.module].lookable)
            continue;
        const quint64 a = lookupAddress(f);
        // Recursion repeats the same return address; it is asked for once.
        if (!used[f.module].addresses.contains(a))
            used[f.module].addresses.append(a);
    }

    const QDeadlineTimer deadline(kTotalTimeoutMs);
    QHash<int, QHash<quint64, QVector<Place>>> found;
    for (auto it = used.cbegin(); it != used.cend(); ++it) {
        if (it.value().addresses.isEmpty() || deadline.hasExpired())
            continue;
        found.insert(it.key(), lookUp(tool, modules[it.key()].path, it.value().addresses, deadline));
    }

    for (const Frame& f : qAsConst(frames)) {
        if (f.module < 0)
            continue;
        const Module& module = modules[f.module];
        // The key must come from the same lambda that filled the address lists, or the answers
        // would not be found.
        const QVector<Place> places = found.value(f.module).value(lookupAddress(f));
        QString text = QStringLiteral("#%1 %2").arg(f.number).arg(hex(f.address));
        if (!places.isEmpty() && known(places.first().function))
            text += QStringLiteral(" in ") + places.first().function;
        if (!places.isEmpty() && known(places.first().location))
            text += QStringLiteral(" at ") + places.first().location;
        // Both arguments are filled in at one go, so a percent sign in a file name is not taken
        // for a placeholder.
        text += QStringLiteral(" (%1+%2)").arg(QFileInfo(module.path).fileName(), hex(f.offset));
        // Places after the first are the callers the code was inlined into, going outwards.
        for (int p = 1; p < places.size(); ++p) {
            text += QStringLiteral("\n    inlined into ") + places.at(p).function;
            if (known(places.at(p).location))
                text += QStringLiteral(" at ") + places.at(p).location;
        }
        // The new text may span several lines but stays one element, so the line indexes of the
        // other frames and of the header remain valid.
        lines[f.lineIndex] = text;
    }

    // Of the module map, what the frames touched.
    QStringList out = lines.mid(0, modulesHeader + 1);
    for (int i = modulesHeader + 1; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = mapsLine.match(lines.at(i));
        // A path that was never indexed yields -1, which is not a key of used.
        if (m.hasMatch() && used.contains(moduleIndex.value(m.captured(6), -1)))
            out << lines.at(i);
    }
    return demangleNames(out.join(QLatin1Char('\n')) + QLatin1Char('\n'));
}

QString CrashSymbolizer::demangleNames(const QString& text)
{
    // The look-behind keeps a "_Z" in the middle of a longer identifier from being taken for a
    // name.
    static const QRegularExpression mangled(QStringLiteral("(?<![A-Za-z0-9_$.])_Z[A-Za-z0-9_$.]+"));
    QString out;
    int from = 0;
    QRegularExpressionMatchIterator it = mangled.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QByteArray name = m.captured(0).toLatin1();
        while (name.endsWith('.')) // the end of a sentence, not of the name
            name.chop(1);
        int status = -1;
        char* plain = abi::__cxa_demangle(name.constData(), nullptr, nullptr, &status);
        // A name that does not demangle is not copied here; it goes out unchanged with the next
        // stretch of text.
        if (status == 0 && plain) {
            out += text.midRef(from, m.capturedStart() - from);
            out += QString::fromLatin1(plain);
            // Counts the shortened name, so the dots cut off above stay in the text: "_Z3foov."
            // becomes "foo()." with its full stop.
            from = m.capturedStart() + name.size();
        }
        // The demangler allocates the result with malloc and leaves it to the caller; a null
        // pointer is fine here.
        std::free(plain);
    }
    if (from == 0)
        return text;
    out += text.midRef(from);
    return out;
}
