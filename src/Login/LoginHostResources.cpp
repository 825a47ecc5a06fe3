/*
 * Registers the host's compiled-in resources once per process, also when threads race.
 */
#include "Login/LoginHostResources.h"

#include <QtGlobal>

#include <mutex>

void initLoginHostResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(resources_loginhost); });
}
