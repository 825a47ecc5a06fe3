/*
 * Filters wheel events away from controls that lack the keyboard focus. One guard object serves as
 * the event filter of many controls, and guard must be called for each control that is to be
 * covered.
 */
#include "Component/ScrollWheelGuard.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QWidget>

ScrollWheelGuard::ScrollWheelGuard(QObject* parent) : QObject(parent) {}

ScrollWheelGuard* ScrollWheelGuard::guardControlsOf(QWidget* root)
{
    // Only controls already under root are found; those added later need their own guard call.
    auto* pGuard = new ScrollWheelGuard(root);
    for (QComboBox* pCombo : root->findChildren<QComboBox*>())
        pGuard->guard(pCombo);
    for (QAbstractSpinBox* pSpin : root->findChildren<QAbstractSpinBox*>())
        pGuard->guard(pSpin);
    return pGuard;
}

void ScrollWheelGuard::guard(QWidget* pControl)
{
    if (pControl->focusPolicy() == Qt::WheelFocus)
        pControl->setFocusPolicy(Qt::StrongFocus);
    pControl->installEventFilter(this);
}

bool ScrollWheelGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Wheel) {
        auto* pControl = qobject_cast<QWidget*>(watched);
        if (pControl && !pControl->hasFocus()) {
            // Not accepted: the application hands the wheel on to the parents.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
