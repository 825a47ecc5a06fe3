#pragma once
// One row of the chat panel's message list: a heading naming sender and
// recipient, the time, and the text in a rounded bubble, on the left for
// received messages and on the right for the local user's own.
//
// Own bubbles laid out since the last reset all end on one right edge, the
// rightmost any of them reached; the edge is reset when a bubble is made or
// any bubble is hidden (all are when the panel hides).

#include <QHash>
#include <QSize>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QListWidgetItem;
class QTextEdit;

class ChatMessageWidget : public QWidget {
    Q_OBJECT
public:
    // Widest a bubble's text may be, and the extra height of a row around it.
    static constexpr int kMaxTextWidth = 284;
    static constexpr int kRowExtraHeight = 37;

    explicit ChatMessageWidget(QWidget* parent = nullptr);

    // The heading for the kind (ChatFormat::HeadingKind); names are shown as text.
    void setFromTo(const QString& from, const QString& to, int kind);
    // Shows the text as plain text; returns the bubble's height.
    int setMessage(const QString& text);
    // Side of the bubble (Qt::AlignLeft received, Qt::AlignRight own) and
    // whether the local user sent it; stamps the current time.
    void setMsgAlignment(Qt::Alignment alignment, bool self);
    void setPopup(bool popup);

    // The text measured for a row of the given width (capped at kMaxTextWidth).
    QSize CalcLblHeight(int width) const;
    // Width and height the text takes when at most maxWidth wide.
    QSize CalcMsgHeight(int maxWidth) const;
    // Width of one line of text, with room to spare when it does not wrap.
    static int CalcLineWidth(const QString& line, int maxWidth);

    void setListItem(QListWidgetItem* item) { m_pItem = item; }
    QListWidgetItem* listItem() const { return m_pItem; }

    // What the user sees.
    QString headingText() const;
    bool headingIsRich() const;
    QString messageText() const;
    QString timeText() const;
    QRect bubbleRect() const;
    QString styleState() const;
    bool isOwn() const { return m_iAlignment == Qt::AlignRight; }
    // The class-wide right edge of own bubbles.
    static int rightEdge() { return s_iRightEdge; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeParts(int width);
    void applyState();

    QListWidgetItem* m_pItem = nullptr;
    QFrame* m_pFrame = nullptr;
    QLabel* m_pLabelFromTo = nullptr;
    QTextEdit* m_pLabelMessage = nullptr;
    QLabel* m_pLabelTime = nullptr;
    QString m_qstrMessage;
    int m_iAlignment = Qt::AlignLeft;
    bool m_bPopup = false;
    bool m_bSelf = false;
    mutable QHash<int, QSize> m_measured;   // by maximum width; the text never changes after setMessage

    static int s_iRightEdge;
};
