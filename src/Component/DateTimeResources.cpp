#include "Component/DateTimeResources.h"

#include <QtGlobal>

#include <mutex>

// Q_INIT_RESOURCE must not be used inside a namespace.
static void registerDateTimeResources()
{
    Q_INIT_RESOURCE(resources_datetime);
}

void initDateTimeResources()
{
    static std::once_flag once;
    std::call_once(once, registerDateTimeResources);
}
