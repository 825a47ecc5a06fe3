#pragma once
// A painted speech bubble with a small arrow that explains or advertises
// something next to the control it points at. It sizes itself from its text
// and kind and reports clicks and an optional time-out; its owner moves,
// shows, hides and deletes it.

#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;

enum MessageTipsType {
    MessageTips_Normal = 0,       // explanation, arrow down
    MessageTips_Invite = 1,       // toolbar invitation hint (clickable)
    MessageTips_GroupDiscuss = 2, // toolbar group-discussion hint (clickable)
    MessageTips_AudioSetting = 3, // long wrapped explanation, 410 x 70
    MessageTips_DiscussHelp = 4,  // toolbar help-request hint (clickable)
    MessageTips_QosMonitor = 5,   // arrow left at the bubble's edge
    MessageTips_NetCheck = 6,     // arrow left beside the body
};

class MessageTip : public QWidget {
    Q_OBJECT
public:
    MessageTip(const QString& qstrContents, QWidget* parent = nullptr,
               MessageTipsType eType = MessageTips_Normal);

    // Types 0, 5, 6 take the new text's width; type 3 is 410 x 70; the
    // clickable types keep their size.
    void setTipsContents(const QString& qstrContents);
    // Pixels left of the centre for the downward arrow (negative: right).
    void setArrowsPosition(int iPos);
    // Emits sigCloseMessageTip after 10 s; every call starts another timer.
    void startTimer2Close();

    QString tipsContents() const { return m_strTipsContents; }
    MessageTipsType tipsType() const { return m_eTipsType; }
    int arrowsPosition() const { return m_iArrowsPosition; }
    QRect contentRect() const { return m_rectContent; }

    // Width of the text as the bubble measures it for its own size.
    static int textWidth(const QString& qstrText);
    // The size the bubble takes at construction for that text and type.
    static QSize sizeFor(const QString& qstrText, MessageTipsType eType);

signals:
    void sigCloseMessageTip();
    void sigClickMessageTip();
    void sigCloseGroupDiscussTip();
    void SigClickGroupDiscussTip();
    void sigCloseDiscussHelpTip();
    void sigClickDiscussHelpTip();
    void sigShowMsgTip();

public slots:
    void timerClose();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QString m_strTipsContents;
    MessageTipsType m_eTipsType = MessageTips_Normal;
    int m_iArrowsPosition = 0;
    QRect m_rectContent;
    QPushButton* m_pPushClose = nullptr;
};
