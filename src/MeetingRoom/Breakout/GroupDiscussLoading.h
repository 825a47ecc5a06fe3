#pragma once
// The overlay shown while the user moves into or out of a breakout group: a
// spinner and a text in a window of its own, which the room centres over
// itself. It hides itself 10 s after its latest showing.

#include <QWidget>

class LoadingAnimation;
class QLabel;
class QTimer;

class GroupDiscussLoading : public QWidget {
    Q_OBJECT
public:
    explicit GroupDiscussLoading(QWidget* parent = nullptr);
    void SetLoadingText(const QString& qstrText);
    QString loadingText() const;
    LoadingAnimation* spinner() const { return m_pSpinner; }
    const QTimer* autoHideTimer() const { return m_pAutoHide; }
    // How long a showing lasts at most; tests shorten it.
    void setAutoHideMs(int iMs);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_pLabel = nullptr;
    LoadingAnimation* m_pSpinner = nullptr;
    // One timer, restarted at each showing, so an earlier showing cannot
    // cut a later one short.
    QTimer* m_pAutoHide = nullptr;
};
