#pragma once
// The stack of toasts on screen, without the rest of the hub
// (QGlobalData_Toast.cpp keeps it).

#include <QVector>

class Toast;

// Toasts on screen, newest first.
extern QVector<Toast*> g_vecToast;
