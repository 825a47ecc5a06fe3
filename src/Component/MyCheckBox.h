#pragma once
// A check box that reports its state as a bool (sigCheckState) on clicks
// and on setCheckState.

#include <QCheckBox>

class MyCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit MyCheckBox(QWidget* parent = nullptr);

    // Sets the state through the base, then reports true unless unchecked.
    void setCheckState(Qt::CheckState state);

signals:
    void sigCheckState(bool bChecked);

public slots:
    // Not connected by the class itself.
    void slotStateChanged(int iCheckState);
    void slotClicked(bool bChecked);
};
