#pragma once
// The network-information pop-up of the title bar: a frameless dialog window
// owned by its parent, hidden after construction. Its figures come with the
// diagnostics.

#include <QDialog>

class PopNetInfoDlg : public QDialog {
    Q_OBJECT
public:
    explicit PopNetInfoDlg(QWidget* parent = nullptr);

    // Refreshes the figures shown.
    void updateData();
    int updateCount() const { return m_iUpdates; }
    // Shows, raises and activates the pop-up.
    void showAndAutoHide();

signals:
    void sigBtnQosMonitorCliked();

private:
    int m_iUpdates = 0;
};
