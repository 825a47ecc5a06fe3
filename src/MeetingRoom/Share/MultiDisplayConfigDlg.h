#pragma once
// Dual-display settings; their content comes with the extended screen.

#include <QDialog>

class MultiDisplayConfigDlg : public QDialog {
    Q_OBJECT
public:
    explicit MultiDisplayConfigDlg(QWidget* parent = nullptr);
};
