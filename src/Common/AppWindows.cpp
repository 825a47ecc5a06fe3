/*
 * Keeps one table of functions for the whole process and forwards each static AppWindows call to
 * its entry. Questions go through ask(), which supplies a fallback answer for an empty entry;
 * actions test their entry themselves and do nothing when it is empty. install() therefore has to
 * run before real answers can be expected. Only liveTopLevel() works without the table, from Qt's
 * own list of windows.
 */
#include "Common/AppWindows.h"

#include <QApplication>
#include <QWidget>

#include <utility>

namespace {

// Made on first use, so it is ready even for a call during static initialisation; until install()
// all entries are empty.
AppWindows::Lookups& lookups()
{
    static AppWindows::Lookups s_lookups;
    return s_lookups;
}

// Calling an empty std::function would throw, hence the test. Callers name T themselves, because
// it could not be deduced from a plain nullptr.
template <typename T>
T ask(const std::function<T()>& lookup, T none)
{
    return lookup ? lookup() : none;
}

} // namespace

void AppWindows::install(Lookups newLookups)
{
    // The table is replaced as a whole: an entry left empty in the new one is empty from now on,
    // even if the old one had it.
    lookups() = std::move(newLookups);
}

QWidget* AppWindows::meetingRoom()
{
    return ask<QWidget*>(lookups().meetingRoom, nullptr);
}

QWidget* AppWindows::mainWindow()
{
    return ask<QWidget*>(lookups().mainWindow, nullptr);
}

QWidget* AppWindows::loginWindow()
{
    return ask<QWidget*>(lookups().loginWindow, nullptr);
}

QWidget* AppWindows::currentWindow()
{
    return ask<QWidget*>(lookups().currentWindow, nullptr);
}

QRect AppWindows::roomScreenArea()
{
    return ask<QRect>(lookups().roomScreenArea, QRect());
}

double AppWindows::primaryScreenScale()
{
    return ask<double>(lookups().primaryScreenScale, 1.0);
}

int AppWindows::attendeeButtonStripHeight()
{
    return ask<int>(lookups().attendeeButtonStripHeight, 0);
}

QWidget* AppWindows::liveTopLevel(const void* pObject)
{
    if (!pObject)
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        // The cast yields the start of the complete object, which can differ from the address of
        // its QWidget part under multiple inheritance. Only w, known to be alive, is read.
        if (dynamic_cast<const void*>(w) == pObject)
            return w;
    }
    // Also the answer for a live widget that sits inside a parent, since it is not in the
    // top-level list.
    return nullptr;
}

ThreadCallSignalSDK* AppWindows::startWorker()
{
    return ask<ThreadCallSignalSDK*>(lookups().startWorker, nullptr);
}

void AppWindows::checkUpdate()
{
    if (lookups().checkUpdate)
        lookups().checkUpdate();
}

int AppWindows::startMeetingScope()
{
    return ask<int>(lookups().startMeetingScope, 0);
}

void AppWindows::uninstallLogHandler()
{
    if (lookups().uninstallLogHandler)
        lookups().uninstallLogHandler();
}

void AppWindows::deleteIpcChannel(IPCThread* pChannel)
{
    if (pChannel && lookups().deleteIpcChannel)
        lookups().deleteIpcChannel(pChannel);
}

void AppWindows::restoreScreensAfterShare()
{
    if (lookups().restoreScreensAfterShare)
        lookups().restoreScreensAfterShare();
}

void AppWindows::installUpdateNextTime()
{
    if (lookups().installUpdateNextTime)
        lookups().installUpdateNextTime();
}

bool AppWindows::isExtendedScreenStream(const void* pRecord)
{
    return pRecord && lookups().isExtendedScreenStream && lookups().isExtendedScreenStream(pRecord);
}
