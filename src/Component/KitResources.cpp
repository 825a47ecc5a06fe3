/*
 * Registers the kit's resources once, even when threads call together.
 */
#include "Component/KitResources.h"

#include <QtGlobal>

#include <mutex>

void initKitResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(resources_kit); });
}
