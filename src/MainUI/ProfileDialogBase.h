#pragma once
// What the profile's editor and deregistration dialogs share: a frameless,
// translucent dialog of fixed size with a white frame, the close-only title
// strip (its close rejects), dragging by the body, and the profile toasts.

#include "Dialog/BodyDrag.h"

#include <QDialog>
#include <QString>

class QFrame;
class QLineEdit;
class QPushButton;
class WidgetMacTitle;

class ProfileDialogBase : public QDialog {
    Q_OBJECT
public:
    WidgetMacTitle* macTitle() const { return m_pMacTitle; }
    QFrame* frame() const { return m_pFrame; }

public slots:
    // The title strip: its close (type 0) ends the dialog with result 0.
    void onClickMacBtn(int iBtnType, QPushButton* pMacBtn);

protected:
    ProfileDialogBase(QWidget* parent, const char* objectName, const char* frameName, const QSize& size,
                      const QString& qstrQss);
    // Called by subclasses once their form is built: the strip goes on top.
    void raiseTitle();

    // A line edit of the forms: no context menu, no focus rectangle.
    QLineEdit* makeEdit(const char* name, const QString& placeholder, const QRect& geometry);
    QPushButton* makeButton(const char* name, const QString& text, const QRect& geometry);
    // Cancel and the action button side by side, centred near the frame's bottom.
    void placeButtonPair(QPushButton* cancel, QPushButton* action);
    // The profile's toast: the text over the visible window, tip icon, 3000 ms.
    static void showTip(const QString& text);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QFrame* m_pFrame = nullptr;
    WidgetMacTitle* m_pMacTitle = nullptr;
    BodyDrag m_drag;
};
