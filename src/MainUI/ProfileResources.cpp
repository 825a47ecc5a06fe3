#include "MainUI/ProfileResources.h"

#include "Common/GenerateResources.h"
#include "Dialog/DlgLumoMsgBox.h"
#include "MainUI/MainUiResources.h"

#include <QtGlobal>

#include <mutex>

// Outside any namespace: the macro declares the loader where it stands.
static void initProfileResourceFile() { Q_INIT_RESOURCE(resources_profile); }

void ProfileResources::init()
{
    static std::once_flag once;
    std::call_once(once, [] {
        initProfileResourceFile();
        initCommonResources();
        initDialogResources();   // the close picture
        MainUiResources::init(); // the check box pictures
    });
}
