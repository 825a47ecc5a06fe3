#pragma once
// The spinner shown over a whiteboard while its kit starts: a 48 x 48
// picture that turns in 15 degree steps while running.

#include <QImage>
#include <QWidget>

class QTimer;

class DlgWhiteBoardLoading : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardLoading(QWidget* parent = nullptr);
    ~DlgWhiteBoardLoading() override;

    void startRun();
    void stopRun();
    bool isRunning() const;
    int angle() const { return s_iAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* m_pTimer;
    QImage m_imgSpinner;
    static int s_iAngle;
};
