#pragma once
// The profile card of private-deployment (enterprise) accounts: name,
// company, masked phone number and mail address, and the log-out. It reads
// the library afresh every time it is shown.

#include <QWidget>

class QFrame;
class QLabel;
class QMyLable;
class QPushButton;

class DlgProfileEnterprise : public QWidget {
    Q_OBJECT
public:
    explicit DlgProfileEnterprise(QWidget* parent = nullptr);

    QLabel* nickNameLabel() const { return m_pLabelNickName; }
    QLabel* departmentLabel() const { return m_pLabelDepartment; }
    QLabel* phoneNoLabel() const { return m_pLabelPhoneNo; }
    QLabel* mailNoLabel() const;
    QPushButton* logoutButton() const { return m_pLogoutButton; }

signals:
    void sigFocusOutHide();

public slots:
    void on_logoutButton_clicked();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void fill();

    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelNickName = nullptr;
    QLabel* m_pLabelDepartment = nullptr;
    QLabel* m_pLabelPhoneNo = nullptr;
    QMyLable* m_pLabelMailNo = nullptr;
    QPushButton* m_pLogoutButton = nullptr;
};
