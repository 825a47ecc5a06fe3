#include "IniFileCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

namespace IniFileCheck {

namespace {

// The program's files are small; a larger one is no settings file of its.
constexpr qint64 kMaxSize = 4 * 1024 * 1024;

bool isText(const QByteArray& line)
{
    for (const char c : line) {
        const uchar u = uchar(c);
        if (u < 0x20 && u != '\t' && u != '\r')
            return false;
    }
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(line.constData(), line.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

} // namespace

QString problemOf(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QString();
    if (info.isDir())
        return QStringLiteral("it is a folder, not a file");
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read (%1)").arg(file.errorString());
    if (file.size() > kMaxSize)
        return QStringLiteral("it is larger than %1 bytes").arg(kMaxSize);
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) // a file written by hand may start with a byte order mark
        bytes.remove(0, 3);
    if (bytes.isEmpty())
        return QStringLiteral("it is empty");
    // What Qt writes ends every line, the last one too.
    if (!bytes.endsWith('\n'))
        return QStringLiteral("it ends in the middle of a line");
    const QList<QByteArray> lines = bytes.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        if (!isText(lines.at(i)))
            return QStringLiteral("line %1 holds bytes that are not text").arg(i + 1);
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        if (line.startsWith('[') ? !line.endsWith(']') : !line.contains('='))
            return QStringLiteral("line %1 is neither a [group] nor a key=value line").arg(i + 1);
    }
    return QString();
}

} // namespace IniFileCheck
