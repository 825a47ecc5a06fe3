/*
 * Turns presses of Return and the keypad's Enter into a signal, for objects it is installed on
 * with installEventFilter.
 */
#include "Component/KeyReceiver.h"

#include <QEvent>
#include <QKeyEvent>

KeyReceiver::KeyReceiver(QObject* parent)
    : QObject(parent)
{
}

bool KeyReceiver::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int iKey = static_cast<QKeyEvent*>(event)->key();
        if (iKey == Qt::Key_Return || iKey == Qt::Key_Enter) {
            emit enterKey();
            // True ends delivery, so the watched object never gets the key.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
