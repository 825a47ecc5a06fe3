// Another process's /proc entries as the search for earlier instances reads
// them: its "status" text and the target of its "exe" link. The input is the
// status text, a NUL byte, then the link's target; "@UID@" in the status
// stands for this user's uid. They are laid out as a process of a private
// proc folder, which is searched as /proc is.
#include "FuzzSupport.h"

#include "Common/StaleInstances.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

const qint64 kPid = 4242;

QString procRoot() { return FuzzSupport::privateDir() + QStringLiteral("/proc"); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// The first field of the first "Uid:" line, as the kernel writes it.
bool statusNamesOwnUser(const QByteArray& status)
{
    for (const QByteArray& line : status.split('\n')) {
        if (!line.startsWith("Uid:"))
            continue;
        const QByteArray rest = line.mid(4);
        int from = 0;
        while (from < rest.size() && isBlank(rest.at(from)))
            ++from;
        int to = from;
        while (to < rest.size() && rest.at(to) >= '0' && rest.at(to) <= '9')
            ++to;
        const bool endsField = to == rest.size() || isBlank(rest.at(to));
        return endsField && rest.mid(from, to - from) == QByteArray::number(uint(::getuid()));
    }
    return false;
}

// A path whose last part is the program's name, with or without the mark
// of a file deleted since it was started.
bool targetNamesProgram(QByteArray target, const QByteArray& name)
{
    if (target.endsWith(" (deleted)"))
        target.chop(10);
    return target == name || target.endsWith('/' + name);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    QByteArray status = in.until('\0');
    status.replace("@UID@", QByteArray::number(uint(::getuid())));
    const QByteArray target = in.rest();
    const QByteArray name = StaleInstances::executableName().toLatin1();

    // The parsers alone.
    const std::optional<uint> uid = StaleInstances::uidFromStatus(status);
    FUZZ_CHECK((uid && *uid == uint(::getuid())) == statusNamesOwnUser(status));
    const QString exe = StaleInstances::exeNameFromLink(target);
    FUZZ_CHECK(!exe.contains(QLatin1Char('/')));
    if (!target.contains('\0'))
        FUZZ_CHECK((exe == QLatin1String(name)) == targetNamesProgram(target, name));

    // As files of a process. A link cannot hold a NUL byte nor be longer
    // than a path.
    const QString dir = procRoot() + QLatin1Char('/') + QString::number(kPid);
    QDir(dir).removeRecursively();
    FUZZ_CHECK(QDir().mkpath(dir));
    QFile file(dir + QStringLiteral("/status"));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(status) == status.size());
    file.close();
    const QByteArray link = QFile::encodeName(dir + QStringLiteral("/exe"));
    const bool linked = !target.isEmpty() && !target.contains('\0')
                        && ::symlink(target.constData(), link.constData()) == 0;
    const QList<qint64> found = StaleInstances::find(QLatin1String(name), qint64(::getpid()), procRoot());
    const bool expected = linked && statusNamesOwnUser(status) && targetNamesProgram(target, name);
    FUZZ_CHECK(found == (expected ? QList<qint64>{kPid} : QList<qint64>{}));
    return 0;
}
