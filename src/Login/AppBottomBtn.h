#pragma once
// The 340 x 40 strip along the bottom of a log-in page with the other ways
// in (account, SMS code, enterprise account, registration). The page's own
// way is left out; the layout is chosen anew on every showing, because the
// log-in purpose (log-in before a join) may have changed meanwhile.

#include <QWidget>

class QFrame;
class QPushButton;

class AppBottomBtn : public QWidget {
    Q_OBJECT
public:
    // Page types: 0 account page, 1 enterprise dialog, 2 registration page,
    // 4 SMS code page. Other values get no layout.
    explicit AppBottomBtn(int iType, QWidget* parent = nullptr);

    int pageType() const { return m_iPageType; }
    QPushButton* accountButton() const { return m_pBtnLogin; }
    QPushButton* codeButton() const { return m_pBtnCodeLogin; }
    QPushButton* companyButton() const { return m_pBtnCompanyLogin; }
    QPushButton* registerButton() const { return m_pBtnRegister; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    void layoutButtons();
    // Places the buttons left to right from x 0 with the given widths and
    // the separators at the right edges of the first (and second) button.
    void placeRow(const QList<QPushButton*>& buttons, const QList<int>& widths);

    int m_iPageType = 0;
    QWidget* m_pWidgetBottom = nullptr;
    QPushButton* m_pBtnLogin = nullptr;
    QPushButton* m_pBtnCodeLogin = nullptr;
    QPushButton* m_pBtnCompanyLogin = nullptr;
    QPushButton* m_pBtnRegister = nullptr;
    QFrame* m_pLineFirst = nullptr;
    QFrame* m_pLineSecond = nullptr;
};
