#include "Dialog/UpgradeResources.h"

#include "Common/GenerateResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initUpgradeResourceFile() { Q_INIT_RESOURCE(resources_upgrade); }

void initUpgradeResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initUpgradeResourceFile();
        initCommonResources();
    });
}
