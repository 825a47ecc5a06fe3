#include "MeetingRoom/Settings/QualityResources.h"

#include "Common/GenerateResources.h"
#include "Component/ComponentResources.h"
#include "Component/KitResources.h"
#include "Dialog/DlgLumoMsgBox.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initQualityResourceFile()
{
    Q_INIT_RESOURCE(resources_quality);
}

void QualityResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initQualityResourceFile();
        initKitResources();
        initComponentResources();   // the picker's arrow
        initDialogResources();      // the close button
        initCommonResources();
    });
}
