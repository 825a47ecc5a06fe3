#pragma once
// The upgrade download dialog: has the library download the package into the
// user-data folder, polls its progress every second and ends with 1 when the
// package is complete, 2 when the download failed (the user was told, unless
// downloads run in the background) and 0 when cancelled or closed. Also used
// hidden for a background download.

#include <QDialog>
#include <QString>

#include <string>

class QProgressBar;
class QPushButton;
class QTimer;

class MainUIUpgradeDownloadingDlg : public QDialog {
    Q_OBJECT
public:
    explicit MainUIUpgradeDownloadingDlg(QWidget* parent = nullptr);
    ~MainUIUpgradeDownloadingDlg() override;

    void startDownload(const std::string& version);
    QString GetDownloadPath() const { return m_qstrDownloadPath; }
    // One poll of the download.
    void CheckDownloadProcess();
    int progress() const;

public slots:
    void on_pbCancelDownload_clicked();
    void timerUpdate();

private:
    void failDownload(int iError, bool bVerifyError);

    QString m_qstrDownloadPath;
    QTimer* m_pPollTimer = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    bool m_bStartNotReported = true;
    bool m_bUnusableVersion = false;
};
