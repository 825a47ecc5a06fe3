#pragma once
// The upgrade download dialog: has the library download the package into the
// user-data folder's "upgrades", polls the download every second and shows
// its progress. exec(): 1 the package is complete, 2 the download failed (the
// user was told, unless downloads run in the background), 0 cancelled or
// closed. Also used hidden for a background download, then polled the same
// way and never shown.

#include "Dialog/BodyDrag.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <string>

class QLabel;
class QPushButton;
class QSlider;
class QTimer;

class MainUIUpgradeDownloadingDlg : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Complete = 1, Failed = 2 };

    explicit MainUIUpgradeDownloadingDlg(QWidget* parent = nullptr);
    ~MainUIUpgradeDownloadingDlg() override;

    void startDownload(const std::string& version);
    QString GetDownloadPath() const { return m_qstrDownloadPath; }
    // One poll of the download.
    void CheckDownloadProcess();
    int progress() const;

    // The package's place: the service's file name, reduced to its base name,
    // in the upgrades folder; "QZelMeeting_<version>.deb" when it names none.
    static QString packagePath(const QString& upgradesDir, const QString& serviceFileName, const QString& version);
    // Percent of (part + position) over (part + size) in 64 bits, truncated,
    // at most 100; -1 for a zero size or position (nothing to show yet).
    static int percent(uint32_t part, uint32_t position, uint32_t fileSize);

signals:
    void mouseButtonMove(QPoint pos);
    void signalMainWindowMove();

public slots:
    // The window system's close.
    void reject() override;
    void on_pbCancelDownload_clicked();
    void on_pbClose_clicked();
    void timerUpdate();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildForm();
    void failDownload(int iError, bool bVerifyError, uint32_t position);
    void cancelDownload();

    QString m_qstrDownloadPath;
    QTimer* m_pPollTimer = nullptr;
    QSlider* m_pProgress = nullptr;
    QPushButton* m_pCancel = nullptr;
    QPushButton* m_pClose = nullptr;
    bool m_bStartNotReported = true;
    bool m_bUnusableVersion = false;
    bool m_bCancelReported = false;
    uint32_t m_download_part = 0;
    // Polls in a row that saw the same position of an unfinished download.
    int m_iStalledPolls = 0;
    uint32_t m_uLastPosition = 0;
    BodyDrag m_drag;
};
