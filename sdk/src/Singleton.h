#pragma once
// Creation of the library's singletons: on first use, destroyed together by
// a reset of the stand-in.

#include "sim/SimCore.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>

struct ZelSingletonAccess {
    template <typename T> static T* create() { return new T(); }
    // Writes a value to CGlobal's store (simulation controls).
    template <typename T> static void store(T& global, const QString& key, const QVariant& value)
    {
        global.saveValue(key, value);
    }
};

namespace ZelSimInternal {

QRecursiveMutex& singletonMutex();

template <typename T> T* singleton(T*& slot)
{
    QMutexLocker lock(&singletonMutex());
    if (!slot) {
        SingletonConstruction making;
        slot = ZelSingletonAccess::create<T>();
        onReset([&slot] { delete slot; slot = nullptr; });
    }
    return slot;
}

// Qt objects of the library live on the main thread whoever creates them.
inline void toMainThread(QObject* obj)
{
    if (QCoreApplication::instance() && obj->thread() != QCoreApplication::instance()->thread())
        obj->moveToThread(QCoreApplication::instance()->thread());
}

QString userDataDir();
QString sdkSettingsFile();

inline QString qs(const std::string& s) { return QString::fromStdString(s); }

} // namespace ZelSimInternal
