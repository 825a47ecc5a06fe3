#pragma once
// The upgrade download dialog. The download itself comes with the upgrade
// work: for now startDownload only keeps the version and Cancel rejects.

#include <QDialog>
#include <QString>

#include <string>

class MainUIUpgradeDownloadingDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUIUpgradeDownloadingDlg(QWidget* parent = nullptr);

    void startDownload(const std::string& version);
    QString GetDownloadPath() const { return m_qstrDownloadPath; }

private:
    std::string m_strVersion;
    QString m_qstrDownloadPath;
};
