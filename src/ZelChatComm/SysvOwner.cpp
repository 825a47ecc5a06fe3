/*
 * Decides whether System V semaphores and shared memory belong to the current user alone, by
 * reading the owner, creator and mode the kernel keeps for them. For a Qt segment it first
 * rebuilds the key files Qt uses, turns them into System V keys and looks the objects up without
 * creating them. An object that does not exist passes, while one that cannot be inspected is
 * refused with a reason. Semaphore sets can also be narrowed to owner-only access on request;
 * segments and their locks are only inspected.
 */
#include "SysvOwner.h"

#include <QDebug>

#include <cstdio>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/types.h>
#include <unistd.h>

namespace SysvOwner {

namespace {

// Group and other permissions: 0640 & 0077 leaves 0040, so the object counts as shared; 0600
// leaves 0.
constexpr mode_t kOthersBits = 0077;

// The caller defines the semctl argument on Linux.
union SemArg {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

// The creator is compared too, because System V lets a creator change or remove an object even
// after its ownership has passed to someone else.
bool ownedByMe(const ipc_perm& perm) { return perm.uid == ::geteuid() && perm.cuid == ::geteuid(); }

QString describe(const ipc_perm& perm)
{
    return QStringLiteral("owner uid %1, creator uid %2, mode %3")
        .arg(perm.uid)
        .arg(perm.cuid)
        .arg(QString::number(perm.mode & 0777, 8).rightJustified(4, QLatin1Char('0')));
}

bool fail(QString* why, const QString& text)
{
    if (why)
        *why = text;
    return false;
}

// Qt's derivation: the letters of the key, its SHA-1 in hex, in the temporary folder.
QString keyFile(const QString& textKey, QLatin1String prefix)
{
    // Only ASCII letters are copied, so "ab_1" and "ab_2" both contribute "ab"; the hash of the
    // full key keeps their files apart.
    QString name = prefix;
    for (const QChar ch : textKey) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            name += ch;
    }
    name += QString::fromLatin1(QCryptographicHash::hash(textKey.toUtf8(), QCryptographicHash::Sha1).toHex());
    return QDir::tempPath() + QLatin1Char('/') + name;
}

// -1 when no key file exists: then no object was made under it yet.
key_t keyOf(const QString& file) { return ::ftok(QFile::encodeName(file).constData(), 'Q'); }

// Ownership is tested before the mode, so a set of another user is never modified. With
// closeToOwner false a shared mode is a refusal instead of something to correct.
bool semaphoreSetIsOwn(int semId, bool closeToOwner, QString* why)
{
    semid_ds ds{};
    SemArg arg;
    arg.buf = &ds;
    if (::semctl(semId, 0, IPC_STAT, arg) < 0)
        return fail(why, QStringLiteral("its owner cannot be read (errno %1)").arg(errno));
    if (!ownedByMe(ds.sem_perm))
        return fail(why, QStringLiteral("it belongs to another user (%1)").arg(describe(ds.sem_perm)));
    if ((ds.sem_perm.mode & kOthersBits) == 0)
        return true;
    if (!closeToOwner)
        return fail(why, QStringLiteral("other users may use it (%1)").arg(describe(ds.sem_perm)));
    // Replaces the nine permission bits and leaves the rest: 0666 becomes 0600. The owner and
    // group read by IPC_STAT go back unchanged in the same structure.
    ds.sem_perm.mode = (ds.sem_perm.mode & ~0777) | 0600;
    if (::semctl(semId, 0, IPC_SET, arg) < 0)
        return fail(why, QStringLiteral("it cannot be closed to other users (errno %1)").arg(errno));
    return true;
}

} // namespace

bool claimSemaphoreSet(int semId, QString* why) { return semaphoreSetIsOwn(semId, true, why); }

// The prefix has to match Qt's own. Any other would lead to a file that does not exist, and a
// missing file passes the check.
QString segmentKeyFile(const QString& textKey) { return keyFile(textKey, QLatin1String("qipc_sharedmemory_")); }

QString segmentLockKeyFile(const QString& textKey) { return keyFile(textKey, QLatin1String("qipc_systemsem_")); }

bool segmentIsOwn(const QString& textKey, QString* why)
{
    const key_t key = keyOf(segmentKeyFile(textKey));
    if (key == -1)
        return true;
    // Size 0 and no flags open an existing segment only; nothing is created by looking.
    const int id = ::shmget(key, 0, 0);
    // A key file can outlive its segment: ENOENT means there is nothing to distrust, and any other
    // error refuses.
    if (id < 0)
        return errno == ENOENT ? true : fail(why, QStringLiteral("the segment cannot be opened (errno %1)").arg(errno));
    shmid_ds ds{};
    if (::shmctl(id, IPC_STAT, &ds) < 0)
        return fail(why, QStringLiteral("the segment's owner cannot be read (errno %1)").arg(errno));
    if (!ownedByMe(ds.shm_perm))
        return fail(why, QStringLiteral("the segment belongs to another user (%1)").arg(describe(ds.shm_perm)));
    if (ds.shm_perm.mode & kOthersBits)
        return fail(why, QStringLiteral("other users may write the segment (%1)").arg(describe(ds.shm_perm)));
    return true;
}

bool segmentLockIsOwn(const QString& textKey, QString* why)
{
    const key_t key = keyOf(segmentLockKeyFile(textKey));
    if (key == -1)
        return true;
    const int id = ::semget(key, 0, 0);
    if (id < 0)
        return errno == ENOENT ? true
                               : fail(why, QStringLiteral("the segment's lock cannot be opened (errno %1)").arg(errno));
    QString reason;
    // Inspects without closing, unlike claimSemaphoreSet: a lock that others may use is refused as
    // it stands.
    if (!semaphoreSetIsOwn(id, false, &reason))
        return fail(why, QStringLiteral("the segment's lock: %1").arg(reason));
    return true;
}

void sayRefused(const QString& text)
{
    qWarning().noquote() << text;
    std::fprintf(stderr, "QZelMeeting: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace SysvOwner
