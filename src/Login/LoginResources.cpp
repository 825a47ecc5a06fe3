/*
 * Registers the log-in page resources once and asks for the component kit's on each call.
 */
#include "Login/LoginResources.h"

#include "Component/KitResources.h"

#include <QtGlobal>

#include <mutex>

void initLoginPageResources()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(resources_loginpages); });
    initKitResources();   // the agreement box's check mark
}
