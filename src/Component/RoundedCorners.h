#pragma once
// The rounded corners of a translucent top-level window (the main and the
// log-in window). A compositing manager blends their transparent pixels
// with what lies beneath; without one the X server shows them black. While
// none runs the window is therefore cut to its rounded shape, and the cut
// goes again when one starts, for the softer edge blending gives.

#include <QObject>
#include <QPointer>

class QWidget;

class RoundedCorners : public QObject {
    Q_OBJECT
public:
    RoundedCorners(QWidget* window, int radius);

    // Cut to its shape: no compositing manager runs.
    bool isCut() const { return m_bCut; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool bCompositing);
    void cut();

    QPointer<QWidget> m_window;
    int m_radius;
    bool m_bCut = false;
};
