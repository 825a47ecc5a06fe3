/*
 * Wraps the System V calls for a set holding a single semaphore, used as a counter of posted
 * items. MySem_Init opens or creates the set, checks its owner and zeroes it; the id it returns is
 * what the other functions work on, and nothing is remembered here between calls. Removing the set
 * makes a blocked MySem_P return with an error.
 */
#include "MySem.h"

#include "SysvOwner.h"

#include <QDebug>

#include <cerrno>

#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/types.h>

namespace {

// The caller defines the semctl argument on Linux.
union SemArg {
    int val;
    struct semid_ds* buf;
    unsigned short* array;
};

// Adds delta to the value; with -1 the call blocks while the value is 0. SEM_UNDO makes the kernel
// take back this process's net change when it exits. The errno is returned at once, before any
// logging can overwrite it.
int semOp(int iSemID, short delta)
{
    struct sembuf op;
    op.sem_num = 0;
    op.sem_op = delta;
    op.sem_flg = SEM_UNDO;
    return ::semop(iSemID, &op, 1) == 0 ? 0 : errno;
}

int currentValue(int iSemID) { return ::semctl(iSemID, 0, GETVAL); }

} // namespace

int MySem_Init(int iKey)
{
    int id = ::semget(key_t(iKey), 1, IPC_CREAT | 0600);
    // Asking for no permission bits can still open an existing set whose mode denies the access
    // requested above; the owner check below then decides on it.
    if (id < 0)
        id = ::semget(key_t(iKey), 1, IPC_CREAT);
    if (id < 0) {
        const int err = errno;
        qWarning() << "MySem_Init create error, errno:" << err << iKey;
        return -1;
    }
    // The key is known to every local user: a set someone else made first
    // could be posted by them at will.
    QString why;
    if (!SysvOwner::claimSemaphoreSet(id, &why)) {
        SysvOwner::sayRefused(QStringLiteral("MySem_Init: the semaphore set of key %1 is not used: %2").arg(iKey).arg(why));
        return -1;
    }
    SemArg arg;
    // Counts left over in a set that already existed are discarded here.
    arg.val = 0;
    if (::semctl(id, 0, SETVAL, arg) < 0) {
        const int err = errno;
        qWarning() << "semctl init failed, errno:" << err << iKey;
        return -1;
    }
    qInfo() << "init sem success, key:" << iKey << ",semid:" << id;
    return id;
}

int MySem_P(int iSemID)
{
    qInfo() << "0SemP, iSemID:" << iSemID << ",iCurVal:" << currentValue(iSemID);
    const int err = semOp(iSemID, -1);
    if (err) {
        qWarning() << "sem p error:" << err << ",semID:" << iSemID;
        return err;
    }
    qInfo() << "1SemP, iSemID:" << iSemID << ",iCurVal:" << currentValue(iSemID);
    return 0;
}

int MySem_V(int iSemID)
{
    qInfo() << "0SemV, iSemID:" << iSemID << ",iCurVal:" << currentValue(iSemID);
    const int err = semOp(iSemID, 1);
    if (err) {
        qWarning() << "sem V error:" << err << ",semID:" << iSemID;
        return err;
    }
    qInfo() << "1SemV, iSemID:" << iSemID << ",iCurVal:" << currentValue(iSemID);
    return 0;
}

int MySem_GetVal(int iSemID)
{
    qInfo() << "iSemID:" << iSemID;
    const int val = currentValue(iSemID);
    qInfo() << "sem GetVal, iSemID:" << iSemID << ",val:" << val;
    return val;
}

void MySem_Destroy(int iSemID)
{
    if (::semctl(iSemID, 0, IPC_RMID) < 0) {
        const int err = errno;
        qWarning() << "sem destroy error:" << err << ",semID:" << iSemID;
    }
}
