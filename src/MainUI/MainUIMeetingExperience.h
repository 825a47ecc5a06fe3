#pragma once
// The small window after a meeting that asks how it went: "非常棒" or
// "有待改进". Any answer and the close dot hide it; the application manager
// acts on the answer.

#include <QWidget>

class QPushButton;
class WidgetMacTitle;

class MainUIMeetingExperience : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingExperience(QWidget* parent = nullptr);

    QPushButton* goodButton() const { return m_pBtnGood; }
    QPushButton* badButton() const { return m_pBtnBad; }
    WidgetMacTitle* titleStrip() const { return m_pTitle; }

signals:
    // 0 great, 1 needs improvement.
    void feedbackBtnClicked(int iButton);

public slots:
    void on_pushButtonGood_clicked();
    void on_pushButtonBad_clicked();
    void on_pushButtonClose_clicked();
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

private:
    QPushButton* m_pBtnGood = nullptr;
    QPushButton* m_pBtnBad = nullptr;
    WidgetMacTitle* m_pTitle = nullptr;
};
