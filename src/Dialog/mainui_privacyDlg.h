#pragma once
// First-run consent to the service agreement and the privacy policy. Agree
// accepts (exec() returns 1); do-not-agree and the title strip's close reject
// (0). It records nothing itself: the caller stores the consent.

#include "Dialog/BodyDrag.h"

#include <QDialog>

class QPushButton;
class QTextBrowser;

class mainui_privacyDlg : public QDialog {
    Q_OBJECT
public:
    explicit mainui_privacyDlg(QWidget* parent = nullptr);

    QPushButton* agreeButton() const { return m_pBtnAgree; }
    QPushButton* disagreeButton() const { return m_pBtnDisagree; }
    // The blank indent before each block, by the kernel version.
    static QString indentFor(const QString& kernelVersion);

public slots:
    void on_pushButtonAgree_clicked();
    void on_pushButtonNotAgree_clicked();
    void on_closeButton_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void fillText();

    QTextBrowser* m_pText = nullptr;
    QPushButton* m_pBtnAgree = nullptr;
    QPushButton* m_pBtnDisagree = nullptr;
    BodyDrag m_drag;
};
