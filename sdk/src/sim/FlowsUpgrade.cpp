// The package download of an upgrade: the stand-in writes a small package
// file where the client asked for it, so a full disk or an unwritable folder
// ends the download as the library reports it.
#include "Flows.h"

#include <QByteArray>
#include <QDebug>
#include <QFile>

namespace ZelSimInternal {

namespace {
constexpr int kCannotStart = 1;
constexpr int kNoSpace = 6;
}

void flowDownloadPackage(SimState& s, const QString& file)
{
    SimUpgrade& u = s.upgrade;
    QByteArray package = "ZELPKG " + QByteArray::fromStdString(u.version) + '\n';
    package.append(QByteArray(64 * 1024, 'x'));

    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "[SDK]download cannot open" << file << out.errorString();
        u.error = kCannotStart;
        return;
    }
    u.fileSize = unsigned(package.size());
    const bool written = out.write(package) == package.size() && out.flush();
    if (!written) {
        qWarning().noquote() << "[SDK]download cannot write" << file << out.errorString();
        out.close();
        QFile::remove(file);
        u.error = kNoSpace;
        return;
    }
    out.close();
    u.position = u.fileSize;
    if (u.verifyFails) {
        u.verifyError = true;
        return;
    }
    u.complete = true;
}

} // namespace ZelSimInternal
