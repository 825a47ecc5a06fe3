#pragma once
// The blue hint window the room keeps above its toolbar.

#include <QDialog>

class QLabel;
class QWidget;

class MyBlueToolTip : public QDialog {
    Q_OBJECT
public:
    explicit MyBlueToolTip(QWidget* parent = nullptr);
    // Sets the text, then fits the label, the inner widget and the tip to it.
    void setText(const QString& qstrText);
    QString text() const;

private:
    QWidget* m_pWidget = nullptr;
    QLabel* m_pLabel = nullptr;
    QLabel* m_pLabel2 = nullptr;
};
