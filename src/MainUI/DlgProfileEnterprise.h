#pragma once
// The profile pop-up of private-deployment (enterprise) accounts. Its
// content comes with the profile work; for now it shows the user's name.

#include <QDialog>

class QLabel;

class DlgProfileEnterprise : public QDialog {
    Q_OBJECT
public:
    explicit DlgProfileEnterprise(QWidget* parent = nullptr);
    void UpdateUserInfo();

signals:
    void sigFocusOutHide();

protected:
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_pLabelNickName = nullptr;
};
