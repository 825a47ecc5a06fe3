/*
 * Queues closing steps and an optional hook, both under one mutex; killSelf gives the signal to
 * the hook, or else runs the steps and kills the process.
 */
#include "ProcessExit.h"

#include <QMutex>

#include <csignal>
#include <vector>
#include <unistd.h>

namespace ProcessExit {
namespace {
QMutex s_mutex;
Hook s_hook;
std::vector<std::function<void()>> s_lastSteps;
} // namespace

void addLastStep(std::function<void()> step)
{
    QMutexLocker lock(&s_mutex);
    s_lastSteps.push_back(std::move(step));
}

void setHook(Hook hook)
{
    QMutexLocker lock(&s_mutex);
    s_hook = std::move(hook);
}

bool hasHook()
{
    QMutexLocker lock(&s_mutex);
    return bool(s_hook);
}

void runLastSteps()
{
    std::vector<std::function<void()>> steps;
    {
        QMutexLocker lock(&s_mutex);
        // The swap empties the queue under the lock, so a second call repeats nothing, and a step
        // may call addLastStep without deadlocking.
        steps.swap(s_lastSteps);
    }
    for (const auto& step : steps)
        step();
}

void killSelf(int signal)
{
    Hook hook;
    {
        QMutexLocker lock(&s_mutex);
        hook = s_hook;
    }
    if (hook) {
        hook(signal);
        return;
    }
    runLastSteps();
    ::kill(::getpid(), signal);
}

} // namespace ProcessExit
