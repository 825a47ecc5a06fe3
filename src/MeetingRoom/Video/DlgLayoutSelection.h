#pragma once
// The window-layout dialog: eight layouts in two rows, the one the screen
// module draws marked; "确定" switches the module to the chosen one.

#include "Component/PlacedAsShown.h"

#include <QDialog>

class DlgLayoutSelectionItemList;
class QLabel;
class QMouseEvent;
class QPushButton;
class WidgetMacTitle;

class DlgLayoutSelection : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    explicit DlgLayoutSelection(QWidget* parent = nullptr);
    // Drags the dialog (mouse press and move events the room's filter hands over).
    void testMove(QMouseEvent* event);
    DlgLayoutSelectionItemList* itemList() const { return m_pList; }
    QPushButton* applyButton() const { return m_pApply; }
    QPushButton* cancelButton() const { return m_pCancel; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

signals:
    void sendMessageOpenLayout(int iLayout);

public slots:
    void on_pushButtonClose_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_apply_clicked();
    void on_pushButton_switch_clicked();

protected:
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    DlgLayoutSelectionItemList* m_pList = nullptr;
    QLabel* m_pTitle = nullptr;
    QPushButton* m_pApply = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pSwitch = nullptr;
    QLabel* m_pCustomOrder = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    bool m_bCustomOrder = false;
    static QPoint s_ptLast;   // one for all pickers
};
