#pragma once
// The tooltip shown above the room's toolbar; its text comes with the toolbar.

#include <QWidget>

class MyBlueToolTip : public QWidget {
    Q_OBJECT
public:
    explicit MyBlueToolTip(QWidget* parent = nullptr) : QWidget(parent) { resize(120, 32); }
    void setText(const QString& qstrText) { m_qstrText = qstrText; }
    QString text() const { return m_qstrText; }

private:
    QString m_qstrText;
};
