/*
 * Deletes old files from the store directory on a worker thread when the global setting allows it.
 * run() passes the directory to DelOldFiles(), which gets the volume figures from the probe,
 * gathers the files that isClientFile() accepts and removes them by age. The probe is read on the
 * worker without a lock, so it has to be set before the thread starts.
 */
#include "FileCheckThread.h"

#include "CGlobal.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QStorageInfo>

namespace {

const QString kVideoFolder = QStringLiteral("video");
const QString kChatFolder = QStringLiteral("chat");

// A volume that isn't valid or ready keeps the defaults of -1, which DelOldFiles() takes as
// unknown and then deletes nothing.
FileCheckThread::VolumeSpace systemSpace(const QString& path)
{
    QStorageInfo storage(path);
    FileCheckThread::VolumeSpace space;
    if (storage.isValid() && storage.isReady()) {
        space.bytesAvailable = storage.bytesAvailable();
        space.bytesTotal = storage.bytesTotal();
    }
    return space;
}

} // namespace

FileCheckThread::FileCheckThread(QObject* parent) : QThread(parent), m_spaceProbe(&systemSpace) {}

// An empty probe restores the default, because calling an empty std::function would throw.
void FileCheckThread::setSpaceProbe(SpaceProbe probe) { m_spaceProbe = probe ? std::move(probe) : SpaceProbe(&systemSpace); }

void FileCheckThread::run()
{
    CGlobal& global = CGlobal::Instance();
    if (!global.m_bLocalStoreDelHistory)
        return;
    QString qstrDir = global.GetStoreDirectory();
    DelOldFiles(qstrDir);
}

// For a store "/s", "/s/video/a/b.mp4" and "/s/chat/n.TXT" pass, while "/s/chat/n.png", "/s/n.txt"
// and "/t/n.txt" don't.
bool FileCheckThread::isClientFile(const QString& storeDir, const QFileInfo& info)
{
    if (!info.isFile() || info.isSymLink())
        return false;
    const QString relative = QDir(storeDir).relativeFilePath(info.absoluteFilePath());
    // relativeFilePath() can return an absolute path when the two lie on different drives, hence
    // the second test.
    if (relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative))
        return false;
    const QString top = relative.section(QLatin1Char('/'), 0, 0);
    if (relative.indexOf(QLatin1Char('/')) < 0)
        return false; // nothing of ours lies at the top of the folder
    if (top == kVideoFolder)
        return true;
    if (top == kChatFolder)
        return info.suffix().compare(QLatin1String("txt"), Qt::CaseInsensitive) == 0;
    return false;
}

void FileCheckThread::DelOldFiles(QString& qstrDir)
{
    const VolumeSpace space = m_spaceProbe(qstrDir);
    if (space.bytesAvailable < 0) {
        qWarning().noquote() << "[APP]FileCheckThread free space unknown:" << qstrDir;
        return;
    }
    // On a volume no larger than the target, deleting can never reach it.
    if (space.bytesTotal >= 0 && space.bytesTotal <= kFreeTarget) {
        qInfo().noquote() << "[APP]FileCheckThread volume smaller than the target, bytesTotal:" << space.bytesTotal;
        return;
    }
    // Free space is rounded down to whole MiB: 9000.7 MiB free counts as 9000, so 1240 MiB of the
    // 10240 are needed.
    const qint64 needed = kFreeTarget - (space.bytesAvailable / kMiB) * kMiB;
    if (needed <= 0)
        return;

    // Oldest first; one candidate per modification time, a later one replacing an earlier.
    QMap<QDateTime, QFileInfo> candidates;
    for (const QString& folder : {kVideoFolder, kChatFolder}) {
        QDirIterator it(qstrDir + QLatin1Char('/') + folder, QDir::Files | QDir::NoSymLinks,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QFileInfo info = it.fileInfo();
            if (isClientFile(qstrDir, info))
                candidates.insert(info.lastModified(), info);
        }
    }

    qint64 freed = 0;
    for (auto it = candidates.cbegin(); it != candidates.cend() && freed < needed; ++it) {
        const QFileInfo& info = it.value();
        // Read before the removal, as the file can't be asked afterwards. A file that can't be
        // removed adds nothing, and the loop goes on to the next newer one.
        const qint64 size = info.size();
        QFile file(info.absoluteFilePath());
        if (file.remove())
            freed += size;
        else
            qWarning().noquote() << "[APP]FileCheckThread cannot remove:" << info.absoluteFilePath()
                                 << file.errorString();
    }
}
