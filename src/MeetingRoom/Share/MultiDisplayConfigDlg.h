#pragma once
// The dual-display dialog of the meeting room: extend or clone the two
// displays, and swap the room and the extended-screen window between them.
// It keeps no state of its own: the extended-screen manager holds the mode.
// After every action it shows the loading image and stays disabled a while,
// the time the displays take to settle.

#include "Component/PlacedAsShown.h"

#include <QDialog>
#include <QPoint>

class LoadingWgt;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class WidgetMacTitle;

class MultiDisplayConfigDlg : public PlacedAsShown<QDialog> {
    Q_OBJECT
public:
    explicit MultiDisplayConfigDlg(QWidget* parent = nullptr);

    // Shows the loading image and disables the dialog, or the reverse.
    void displayLoading(bool bShow);
    // The swap is offered in extend mode only; ends the loading.
    void refreshBtnsState();

    QRadioButton* extendButton() const { return m_pRadioExtend; }
    QRadioButton* cloneButton() const { return m_pRadioClone; }
    QPushButton* switchButton() const { return m_pBtnSwitch; }
    LoadingWgt* loadingWidget() const { return m_pLoading; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

    // How long each action keeps the dialog disabled.
    static constexpr int kSettleMs = 2000;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void on_pbClose_clicked();
    void on_pbSwitchMasterandslave_clicked();
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();

private:
    void buildForm();
    void switchDisplayMode(int iMode);

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLblSubtitle = nullptr;
    QRadioButton* m_pRadioExtend = nullptr;
    QRadioButton* m_pRadioClone = nullptr;
    QPushButton* m_pBtnSwitch = nullptr;
    QPushButton* m_pBtnClose = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    LoadingWgt* m_pLoading = nullptr;
    bool m_bDragging = false;
    QPoint m_ptDragOffset;
};
