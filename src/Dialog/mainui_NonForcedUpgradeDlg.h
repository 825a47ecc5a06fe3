#pragma once
// The optional-upgrade dialog: the step to the new version and its release
// notes, with "upgrade" and "remind me later". The same dialog asks whether
// to install a package downloaded in the background (bDownloaded) and, with
// bLatest, says the running version is the latest.
//
// exec(): 1 upgrade by download (or install the downloaded package), 2 skip
// this version, 3 remind later, 4 acknowledged, 100 the store took the
// upgrade over, 0 closed. Remind later and the title strip's close record
// today as the install-later date first.

#include "Dialog/BodyDrag.h"

#include <QDialog>
#include <QString>

#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;
class UpgradeNotesView;

class mainui_NonForcedUpgradeDlg : public QDialog {
    Q_OBJECT
public:
    enum Result { Closed = 0, Update = 1, Ignore = 2, RemindLater = 3, Acknowledged = 4, AppStore = 100 };

    mainui_NonForcedUpgradeDlg(QWidget* parent, bool bLatest, bool bDownloaded);
    ~mainui_NonForcedUpgradeDlg() override;

    bool isFinishedForm() const { return m_bDownloaded; }
    // The version the user chose to skip, "" when none.
    static QString GetSkipVersion();

public slots:
    // The window system's close.
    void reject() override;
    void on_clickRemindLater();
    void on_clickUpdate();
    void on_clickOK();
    void on_clickIgnore();
    void on_closeButton_clicked();
    void on_closeButton_mac_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void buildForm();

    bool m_bDownloaded = false;
    std::string m_strVersion;   // kept: skipping stores it
    QLabel* m_pLabelIcon = nullptr;
    QLabel* m_pTitle = nullptr;
    QLabel* m_pCheck = nullptr;
    QScrollArea* m_pNotesArea = nullptr;
    QLabel* m_pNotes = nullptr;
    QWidget* m_pUpgrading = nullptr;
    QPushButton* m_pRemind = nullptr;
    QPushButton* m_pUpgrade = nullptr;
    QWidget* m_pUpgraded = nullptr;
    QPushButton* m_pQuit = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pCloseMac = nullptr;
    std::unique_ptr<UpgradeNotesView> m_notesView;
    BodyDrag m_drag;
};
