#pragma once
// A one-button upgrade notice with a settable message (the installer could
// not be started). Its result is not used.

#include <QDialog>

class QLabel;

class MainUISettingUpgradePromptDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradePromptDlg(QWidget* parent = nullptr);
    void SetMessage(const QString& qstrText);
    QString message() const;

public slots:
    void on_pbWell_clicked();
    void on_pbClose_clicked();
    void on_pbClose_mac_clicked();

private:
    QLabel* m_pGuide = nullptr;
};
