#pragma once
// The rename dialog of the per-attendee menu: an edit with the current name
// (emoji filtered out, at most the given length) and OK / cancel. The
// callback gets 1 and the new name on OK, 0 otherwise; the dialog deletes
// itself once answered.

#include <QDialog>

#include <functional>

class QLineEdit;

class MeetingModifyNameDlg : public QDialog {
    Q_OBJECT
public:
    using Callback = std::function<void(int, QString&)>;
    MeetingModifyNameDlg(QWidget* parent, Callback fnCallback, const QString& qstrName, int iMaxLength);
    QLineEdit* edit() const { return m_pEdit; }
    // The name without emoji and other pictographs.
    static QString FilterEmoji(const QString& qstrName);

    void accept() override;
    void reject() override;

private:
    void answer(int iResult);
    Callback m_fnCallback;
    QLineEdit* m_pEdit = nullptr;
    bool m_bAnswered = false;
};
