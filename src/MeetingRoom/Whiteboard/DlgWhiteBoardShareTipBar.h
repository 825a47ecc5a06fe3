#pragma once
// The whiteboard's share tip bar: who shares the board, collapsed (status
// 0) or extended (1) with an end-share area and a collapse button. Presses
// become hub signals (sigWBClickShareTipBar naming its board,
// sigWBBtnEndShare); the board places it.

#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

class DlgWhiteBoardShareTipBar : public QWidget {
    Q_OBJECT
public:
    explicit DlgWhiteBoardShareTipBar(QWidget* parent);

    void SetWBShareParam(const QString& qstrName, bool bLocalShare);
    QString GetWBShareUserName() const { return m_qstrName; }
    bool IsWBLocalShare() const { return m_bLocalShare; }
    int GetStatus() const { return m_iStatus; }
    void SetStatus(int iStatus);
    void set720P(bool b720P);
    // What the extended bar shows, shortened to fit.
    QString extendedText() const;
    QRect collapseRect() const { return m_rcBtnCollpase; }
    QRect endShareRect() const { return m_rcBtnEndShare; }

public slots:
    void hide();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The local user ends the share: it is theirs, or they host or administer.
    bool mayEndShare() const;
    void paintCollapsed(QPainter& p);
    void paintExtended(QPainter& p);

    int m_iStatus = 0;
    QString m_qstrName;
    bool m_bLocalShare = false;
    QImage m_imgCollapse;
    QRect m_rcBtnCollpase;
    QRect m_rcBtnEndShare;
    bool m_b720P = false;
};
