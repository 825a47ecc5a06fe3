#pragma once
// The strip of three window dots (close, minimise, maximise) that frameless
// windows show in their top-left corner instead of a system title bar.
// It only reports which dot was pressed; the owner decides what that means.
//
// Owners: create it as a child, disable the dots they don't support, move it
// to (0, 0), show and raise it (it starts hidden), and act on
// myClickMacButton with iBtnType 0 (close) in their own way.

#include <QPushButton>
#include <QWidget>

class WidgetMacTitle : public QWidget {
    Q_OBJECT
public:
    explicit WidgetMacTitle(QWidget* parent = nullptr);
    // The strip of a dialog: only the close dot, at the host's top left, above its children.
    static WidgetMacTitle* createCloseOnly(QWidget* host);

    // The close dot stays visible either way.
    void enableClose(bool bEnable);
    // false also hides the dot; the others keep their places.
    void enableMax(bool bEnable);
    void enableMin(bool bEnable);
    // The maximise dot is read as what it does now: "还原" while the host
    // counts itself maximised, "最大化" otherwise (the default).
    void setMaximised(bool bMaximised);
    QPushButton* closeButton() const { return m_pBtnClose; }
    QPushButton* minButton() const { return m_pBtnMin; }
    QPushButton* maxButton() const { return m_pBtnMax; }

signals:
    // iBtnType: 0 close, 1 minimise, 2 maximise; pBtn is the pressed dot.
    void myClickMacButton(int iBtnType, QPushButton* pBtn);

public slots:
    void on_pushButton_close_clicked();
    void on_pushButton_min_clicked();
    void on_pushButton_max_clicked();

private:
    QPushButton* m_pBtnClose = nullptr;
    QPushButton* m_pBtnMin = nullptr;
    QPushButton* m_pBtnMax = nullptr;
};
