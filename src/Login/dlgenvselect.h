#pragma once
// Hidden dialog that switches the service environment the meeting library
// talks to; the log-in window opens it on quick right clicks.

#include <QDialog>

class QComboBox;

class DlgEnvSelect : public QDialog {
    Q_OBJECT
public:
    explicit DlgEnvSelect(QWidget* parent = nullptr);

public slots:
    void on_pushButtonSave_clicked();

private:
    QComboBox* m_pCombo = nullptr;
};
