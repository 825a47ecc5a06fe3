#pragma once
// Disk housekeeping of the store directory, once per start: when the user
// allowed it, the oldest files the client saved there are deleted until
// 10 GiB are free again.

#include <QFileInfo>
#include <QString>
#include <QThread>

#include <functional>

class FileCheckThread : public QThread {
    Q_OBJECT
public:
    struct VolumeSpace {
        qint64 bytesAvailable = -1; // negative: unknown
        qint64 bytesTotal = -1;
    };
    using SpaceProbe = std::function<VolumeSpace(const QString& path)>;

    static constexpr qint64 kFreeTarget = 10737418240LL; // 10 GiB
    static constexpr qint64 kMiB = 1048576;

    explicit FileCheckThread(QObject* parent = nullptr);

    // Tests give the volume figures; the default asks the file system.
    void setSpaceProbe(SpaceProbe probe);

    void DelOldFiles(QString& qstrDir);

    // Files the client itself writes into the store directory: recordings
    // under "video", saved chats and summaries (.txt) under "chat".
    static bool isClientFile(const QString& storeDir, const QFileInfo& info);

protected:
    void run() override;

private:
    SpaceProbe m_spaceProbe;
};
