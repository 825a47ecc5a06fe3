#pragma once
// The confirmation of mute all and of its cancel, one modeless dialog for the
// whole process (shared by both attendee pages). The last question asked
// decides what its OK answer means; the allow-self-unmute tick is kept
// between showings.

#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class WidgetMacTitle;

class AllMuteConfirmWidget : public QDialog {
    Q_OBJECT
public:
    // Message types of the questions.
    enum { MsgCancelMuteAll = 1, MsgMuteAll = 2 };
    // Answers: OK, cancel, the title strip's close.
    enum { EndOk = 0, EndCancel = 1, EndClose = 2 };

    // The one dialog, created on first use without a parent.
    static AllMuteConfirmWidget* instance();
    static AllMuteConfirmWidget* s_pInst;

    explicit AllMuteConfirmWidget(QWidget* parent = nullptr);
    ~AllMuteConfirmWidget() override;

    // Asks the question: texts, whether the tick shows; then shows and raises.
    void CustomizeDialog(int iMsgType, const QString& qstrMsg, bool bShowCheckbox, const QString& qstrOk,
                         const QString& qstrCancel);
    bool allowSelfUnmute() const { return m_bAllowSelfUnmute; }
    int msgType() const { return m_iMsgType; }

    QToolButton* okButton() const { return m_pBtnOk; }
    QToolButton* cancelButton() const { return m_pBtnCancel; }
    QToolButton* checkboxButton() const { return m_pBtnCheckbox; }
    QLabel* messageLabel() const { return m_pLabelMsg; }
    WidgetMacTitle* titleStrip() const { return m_pMacTitle; }

signals:
    void sigEndMsg(int iEndType, int iMsgType);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void end(int iEndType);
    void on_toolButtonCheckbox_clicked();
    void showCheckboxIcon();

    bool m_bAllowSelfUnmute = true;
    int m_iMsgType = MsgMuteAll;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelTitle = nullptr;
    QLabel* m_pLabelMsg = nullptr;
    QToolButton* m_pBtnCheckbox = nullptr;
    QLabel* m_pLabelCheckbox = nullptr;
    QToolButton* m_pBtnCancel = nullptr;
    QToolButton* m_pBtnOk = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    bool m_bDragging = false;
    QPoint m_ptLast;
};
