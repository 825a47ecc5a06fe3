#pragma once
// The AI summary page, in the side window and in the summary dialog: a
// spinner while the summary loads, the summary text, or a notice. It follows
// the assistant's summary messages and reports whether it is loading.

#include <QPixmap>
#include <QVector>
#include <QWidget>

class MeetingRoomSideWndAISummary : public QWidget {
    Q_OBJECT
public:
    explicit MeetingRoomSideWndAISummary(QWidget* parent = nullptr);

    // A whole summary (outside a meeting nothing happens); an empty one
    // becomes the not-enough-content notice, with a prompt.
    void SetAISummary(const QString& qstrText);
    void GenerateLoadingFrames();
    void SetInDialog(bool bIn) { m_bInDialog = bIn; }
    void SetHasScrollBar(bool bHas) { m_bHasScrollBar = bHas; }
    bool isLoading() const { return m_iLoadingTimer != 0; }
    int frameIndex() const { return m_iFrame; }
    const QVector<QPixmap>& frames() const { return m_vecFrames; }

signals:
    void sigUpdateAISummaryHeight(int iH);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void onShowAISummary(const QString& strMsg, bool isStream, bool isEnd, int nResult);
    void onSummaryError(int iCode);
    void startLoading();
    void stopLoading();
    void drawBackground(QPainter& painter);

    QVector<QPixmap> m_vecFrames;
    int m_iFrame = 0;
    int m_iLoadingTimer = 0;
    bool m_bInDialog = false;
    bool m_bHasScrollBar = false;
};
