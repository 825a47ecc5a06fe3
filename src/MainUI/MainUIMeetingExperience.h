#pragma once
// The small after-meeting window that asks how the meeting went.

#include <QWidget>

class QPushButton;

class MainUIMeetingExperience : public QWidget {
    Q_OBJECT
public:
    explicit MainUIMeetingExperience(QWidget* parent = nullptr);

    QPushButton* goodButton() const { return m_pBtnGood; }
    QPushButton* badButton() const { return m_pBtnBad; }

signals:
    // 0 good, 1 bad.
    void feedbackBtnClicked(int iButton);

private:
    QPushButton* m_pBtnGood = nullptr;
    QPushButton* m_pBtnBad = nullptr;
};
