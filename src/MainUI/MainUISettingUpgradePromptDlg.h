#pragma once
// A short upgrade prompt with one OK button.

#include <QDialog>

class QLabel;

class MainUISettingUpgradePromptDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradePromptDlg(QWidget* parent = nullptr);
    void SetMessage(const QString& qstrText);
    QString message() const;

private:
    QLabel* m_pLabel = nullptr;
};
