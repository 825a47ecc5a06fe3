/*
 * Declares two dialogs that build their widgets in their constructors. The start page keeps
 * pointers to the widgets its slots later read or change; the remaining ones are reached through
 * connections alone.
 */
#pragma once
// The installer's pages: the installation-complete notice and the start
// page with its options. Nothing opens them yet.

#include "Dialog/FramelessAgreementDialog.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;

class MainUISettingUpgradeCompletedDlg : public FramelessAgreementDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradeCompletedDlg(QWidget* parent = nullptr);

public slots:
    void on_pbStartToUse_clicked();
    void on_pbClose_clicked();
    void on_pbClose_mac_clicked();
};

class MainUISettingUpgradeDlg : public FramelessAgreementDialog {
    Q_OBJECT
public:
    explicit MainUISettingUpgradeDlg(QWidget* parent = nullptr);

public slots:
    void on_pbStartToUse_clicked();
    void on_ckbReadAndAgree_clicked();
    void on_pbServiceAgreement_clicked();
    void on_ckbOptions_clicked();
    void on_pbBrowse_clicked();
    void on_pbClose_clicked();

private:
    // These members point to children that Qt's parent chain deletes, so the class needs no
    // destructor of its own.
    QFrame* m_pFrame = nullptr;
    QFrame* m_pOptions = nullptr;
    QCheckBox* m_pReadAndAgree = nullptr;
    // Its checked state is the only record of whether the options are unfolded.
    QCheckBox* m_pMoreOptions = nullptr;
    QLineEdit* m_pFilePath = nullptr;
};
