#pragma once
// The raised-hand hint: a hand the room floats above the toolbar's attendee
// button when an attendee raises a hand; a click on it opens the attendee
// panel (the room decides that, the hint only reports the click).

#include <QDialog>

class QPushButton;

class MeetingroomRaiseHandWgt : public QDialog {
    Q_OBJECT
public:
    explicit MeetingroomRaiseHandWgt(QWidget* parent = nullptr);
    QPushButton* button() const { return m_pButton; }

signals:
    void raiseHandWgtClicked();

private slots:
    void on_raiseHandButton_clicked();

private:
    QPushButton* m_pButton = nullptr;
};
