#pragma once
// Hidden dialog for choosing the service environment. Simple for now: the
// four environments are listed; the dialog only closes.

#include <QDialog>

class QComboBox;

class DlgEnvSelect : public QDialog {
    Q_OBJECT
public:
    explicit DlgEnvSelect(QWidget* parent = nullptr);

private:
    QComboBox* m_pCombo = nullptr;
};
