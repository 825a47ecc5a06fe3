// The package download of an upgrade: the stand-in reports the transfer in
// steps and writes a small package file where the client asked for it, so a
// full disk or an unwritable folder ends the download as the library reports
// it. The offer publishes the package's SHA-256; a corrupted package keeps
// the published digest of the genuine one.
#include "Flows.h"
#include "ScenarioSections.h"
#include "SimCore.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDebug>
#include <QFile>

#include <algorithm>

namespace ZelSimInternal {

namespace {
constexpr int kCannotStart = 1;
constexpr int kNoSpace = 6;
constexpr int kMaxSteps = 1000;
constexpr int kMaxStepMs = 60000;

QByteArray packageBytes(const SimUpgrade& u)
{
    QByteArray package = "ZELPKG " + QByteArray::fromStdString(u.version) + '\n';
    package.append(QByteArray(64 * 1024, 'x'));
    return package;
}

// Writes the package; false with the error set when it cannot.
bool writePackage(SimUpgrade& u, const QString& file, unsigned* written)
{
    QByteArray package = packageBytes(u);
    if (u.corrupt)
        package.replace(0, 6, "BROKEN");
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qWarning().noquote() << "[SDK]download cannot open" << file << out.errorString();
        u.error = kCannotStart;
        return false;
    }
    const bool ok = out.write(package) == package.size() && out.flush();
    if (!ok) {
        qWarning().noquote() << "[SDK]download cannot write" << file << out.errorString();
        out.close();
        QFile::remove(file);
        u.error = kNoSpace;
        return false;
    }
    *written = unsigned(package.size());
    return true;
}

void downloadStep(SimState& s, const QString& file, int run, int step)
{
    SimUpgrade& u = s.upgrade;
    if (u.run != run)
        return;   // cancelled or started anew meanwhile
    const int steps = std::clamp(u.steps, 1, kMaxSteps);
    if (step < steps) {
        const quint64 size = u.transferSize ? u.transferSize : quint64(packageBytes(u).size());
        u.fileSize = unsigned(size);
        u.position = unsigned(size * quint64(step) / quint64(steps));
        Switch next;
        next.delayMs = std::clamp(u.stepMs, 0, kMaxStepMs);
        service().submit(next, [file, run, step](SimState& st) { downloadStep(st, file, run, step + 1); });
        return;
    }
    unsigned written = 0;
    if (!writePackage(u, file, &written))
        return;
    u.fileSize = u.transferSize ? u.transferSize : written;
    u.position = u.fileSize;
    if (u.verifyFails) {
        u.verifyError = true;
        return;
    }
    u.complete = true;
}

void parseUpgrade(const Json::Value& v, SimState& state)
{
    using namespace scenario;
    const std::string where = "upgrade";
    if (!v.isObject())
        throw Error{QStringLiteral("upgrade: an object is expected")};
    checkKeys(v, where, {"version", "notes", "flag", "upgradeType", "fileName", "sha256", "verifyFails", "corrupt",
                         "steps", "stepMs"});
    SimUpgrade& u = state.upgrade;
    u.version = str(v, "version", where, u.version);
    u.desc = str(v, "notes", where, u.desc);
    u.flag = integer(v, "flag", where, u.flag);
    u.upgradeType = str(v, "upgradeType", where, u.upgradeType);
    u.fileName = str(v, "fileName", where, u.fileName);
    if (v.isMember("sha256"))
        u.sha256 = str(v, "sha256", where);
    u.verifyFails = boolean(v, "verifyFails", where, u.verifyFails);
    u.corrupt = boolean(v, "corrupt", where, u.corrupt);
    u.steps = std::clamp(integer(v, "steps", where, u.steps), 1, kMaxSteps);
    u.stepMs = std::clamp(integer(v, "stepMs", where, u.stepMs), 0, kMaxStepMs);
}
} // namespace

std::string publishedPackageSha256(const SimUpgrade& u)
{
    if (u.sha256)
        return *u.sha256;
    return QCryptographicHash::hash(packageBytes(u), QCryptographicHash::Sha256).toHex().toStdString();
}

void flowDownloadPackage(SimState& s, const QString& file)
{
    downloadStep(s, file, s.upgrade.run, 1);
}

void registerUpgradeSections() { scenario::registerSection({"upgrade", parseUpgrade, 0}); }

} // namespace ZelSimInternal
