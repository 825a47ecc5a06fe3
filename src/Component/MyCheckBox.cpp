/*
 * Turns clicks and calls of setCheckState into one bool signal, logging the clicks.
 */
#include "Component/MyCheckBox.h"

#include <QDebug>

MyCheckBox::MyCheckBox(QWidget* parent) : QCheckBox(parent)
{
    qInfo() << "[APP]MyCheckBox:" << this;
    connect(this, &QCheckBox::clicked, this, &MyCheckBox::slotClicked);
}

// The base function is not virtual: a call through a QCheckBox pointer bypasses this one and emits
// no sigCheckState. Partially checked reports true.
void MyCheckBox::setCheckState(Qt::CheckState state)
{
    QCheckBox::setCheckState(state);
    emit sigCheckState(state != Qt::Unchecked);
}

void MyCheckBox::slotStateChanged(int iCheckState)
{
    qInfo() << "[APP]slotStateChanged, iCheckState:" << iCheckState;
    emit sigCheckState(iCheckState != 0);
}

void MyCheckBox::slotClicked(bool bChecked)
{
    qInfo() << "[APP]MyCheckBox::slotClicked, bChecked:" << (bChecked ? "true" : "false");
    emit sigCheckState(bChecked);
}
