#pragma once
// The page that shares the screen to a large-screen terminal by share code,
// as the home page uses it: the code cleared when the page is chosen, and
// the library's join reported while the page is shown. Sharing itself comes
// with the screen-sharing work.

#include <QWidget>

#include <cstdint>

class QLineEdit;

class MainUIScreenShareWgt : public QWidget {
    Q_OBJECT
public:
    explicit MainUIScreenShareWgt(QWidget* parent = nullptr);

    // Clears the share code.
    void InitContorl();
    QLineEdit* codeEdit() const { return m_pCode; }

signals:
    void sigScreenShareJoin(int iMsg, unsigned long ulParam);

private:
    void onPostMsg(int iMsg, uintptr_t wParam, uintptr_t lParam);

    QLineEdit* m_pCode = nullptr;
};
