// A crash file left by an earlier run, as the next start reads it back, and
// what the lookup tool answers for its frames. "@EXE@" and "@INO@" in the
// crash text stand for this program's file and inode, so that an input can
// name a module that is still there; the tool's answer is the input's part
// after the first NUL byte and is never a process here.
#include "FuzzSupport.h"

#include "Platform/CrashManager.h"
#include "Platform/CrashSymbolizer.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

QString s_exe;
quint64 s_inode = 0;
QString s_crashText;
QString s_toolText;
int s_lookUps = 0;

const QRegularExpression& frameLine()
{
    static const QRegularExpression re(QStringLiteral("^#(\\d{1,4}) 0x([0-9a-fA-F]{1,16})$"));
    return re;
}

// The answer parsed, written back as the tool writes it, parses the same.
void checkToolOutput(const QString& text)
{
    const QHash<quint64, QVector<CrashSymbolizer::Place>> places = CrashSymbolizer::parseToolOutput(text);
    QString again;
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        again += QStringLiteral("0x%1\n").arg(it.key(), 16, 16, QLatin1Char('0'));
        for (const CrashSymbolizer::Place& p : it.value()) {
            FUZZ_CHECK(!p.function.isEmpty());
            FUZZ_CHECK(!p.function.contains(QLatin1Char('\n')) && !p.location.contains(QLatin1Char('\n')));
            again += p.function + QLatin1Char('\n') + p.location + QLatin1Char('\n');
        }
    }
    const QHash<quint64, QVector<CrashSymbolizer::Place>> back = CrashSymbolizer::parseToolOutput(again);
    FUZZ_CHECK(back.size() == places.size());
    for (auto it = places.cbegin(); it != places.cend(); ++it) {
        const QVector<CrashSymbolizer::Place> other = back.value(it.key());
        FUZZ_CHECK(other.size() == it.value().size());
        for (int i = 0; i < other.size(); ++i) {
            FUZZ_CHECK(other.at(i).function == it.value().at(i).function);
            FUZZ_CHECK(other.at(i).location == it.value().at(i).location);
        }
    }
}

// The inode is a number: "0123" names inode 123 as well.
bool namesInode(quint64 inode)
{
    static const QRegularExpression number(QStringLiteral("(?<= )\\d{1,20}(?= )"));
    QRegularExpressionMatchIterator it = number.globalMatch(s_crashText);
    while (it.hasNext()) {
        bool ok = false;
        if (it.next().captured(0).toULongLong(&ok) == inode && ok)
            return true;
    }
    return false;
}

// Only a file that is there, regular and of an inode the crash text names is
// handed to the tool.
std::optional<QString> fakeTool(const QString& module, const QStringList& addresses)
{
    ++s_lookUps;
    struct stat st;
    FUZZ_CHECK(::stat(QFile::encodeName(module).constData(), &st) == 0 && S_ISREG(st.st_mode));
    FUZZ_CHECK(namesInode(quint64(st.st_ino)));
    FUZZ_CHECK(!addresses.isEmpty());
    return s_toolText;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    char target[4096];
    const ssize_t n = ::readlink("/proc/self/exe", target, sizeof(target) - 1);
    if (n > 0)
        s_exe = QFile::decodeName(QByteArray(target, int(n)));
    struct stat st;
    if (::stat(QFile::encodeName(s_exe).constData(), &st) == 0)
        s_inode = quint64(st.st_ino);
    CrashSymbolizer::setLookUp(fakeTool);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    QByteArray file = in.until('\0');
    file.replace("@EXE@", QFile::encodeName(s_exe));
    file.replace("@INO@", QByteArray::number(s_inode));
    // As the next start reads it: at most this much, in the local encoding.
    s_crashText = QString::fromLocal8Bit(file.left(int(CrashManager::kMaxCrashText)));
    s_toolText = QString::fromLocal8Bit(in.rest());
    checkToolOutput(s_toolText);

    s_lookUps = 0;
    const QString out = CrashSymbolizer::readable(s_crashText);

    // Nothing of the text is lost: every line before the module map that is
    // not a frame and holds no mangled name is still there, in order.
    const QStringList rawLines = s_crashText.split(QLatin1Char('\n'));
    const QStringList outLines = out.split(QLatin1Char('\n'));
    int at = 0;
    for (const QString& line : rawLines) {
        if (line == QLatin1String("Modules:"))
            break;
        if (frameLine().match(line).hasMatch() || line.contains(QLatin1String("_Z")))
            continue;
        while (at < outLines.size() && outLines.at(at) != line)
            ++at;
        FUZZ_CHECK(at < outLines.size());
        ++at;
    }
    return 0;
}
