#include "MainUI/MainUiResources.h"

#include "Component/KitResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initMainUiResourceFile()
{
    Q_INIT_RESOURCE(resources_mainui);
    // The settings window and its pages.
    Q_INIT_RESOURCE(resources_settingswindow);
    Q_INIT_RESOURCE(resources_settingspages);
}

void MainUiResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initMainUiResourceFile();
        initKitResources();
    });
}
