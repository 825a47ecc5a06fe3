#pragma once
// The About page of the settings window once a new version is known: the
// version step and release notes (plain text), and an upgrade button that
// starts the user's upgrade check.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;
class QTextEdit;

class MainUISettingAbout2Wgt : public QDialog {
    Q_OBJECT
public:
    explicit MainUISettingAbout2Wgt(QWidget* parent = nullptr);
    // The release notes of the last offer.
    QTextEdit* notesBox() const { return m_pInfo; }

public slots:
    void slotUpdateInfo(QString qstrLastVer, QString qstrVerDesc);
    void on_pbUpgrade_clicked();
    void on_pbServiceAgreement_clicked();
    void on_pbPrivatePolicy_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QFrame* m_pFrame = nullptr;
    QLabel* m_pImage = nullptr;
    QLabel* m_pProduct = nullptr;
    QLabel* m_pNewVersion = nullptr;
    QTextEdit* m_pInfo = nullptr;
};
