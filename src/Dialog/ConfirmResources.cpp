/*
 * Registers the embedded resources once per process, even when several threads call at the same
 * time.
 */
#include "Dialog/ConfirmResources.h"

#include "Common/GenerateResources.h"
#include "Dialog/DlgLumoMsgBox.h"

#include <mutex>

void initConfirmResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(resources_confirm);
        initCommonResources();
        initDialogResources();
    });
}
