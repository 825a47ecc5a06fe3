#pragma once
// The forced-upgrade dialog: the step to the new version and its release
// notes; the user can only upgrade. exec(): 1 upgrade by download, 0 closed
// (also one second after the store was opened for an installation that came
// from the store). The caller ends the program on 0.

#include <QDialog>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class UpgradeNotesView;

class mainui_ForocedUpgradeDlg : public QDialog {
    Q_OBJECT
public:
    explicit mainui_ForocedUpgradeDlg(QWidget* parent = nullptr);
    ~mainui_ForocedUpgradeDlg() override;

public slots:
    void on_clickUpdate();
    void on_closeButton_clicked();
    void on_closeButton_mac_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    void buildForm();

    QLabel* m_pNotes = nullptr;
    QScrollArea* m_pNotesArea = nullptr;
    QPushButton* m_pUpgrade = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pCloseMac = nullptr;
    std::unique_ptr<UpgradeNotesView> m_notesView;
};
