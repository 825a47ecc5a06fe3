#pragma once
// One message of the chat panel as the user sees it: a heading naming sender
// and recipient, the time, and the text in a rounded bubble, on the left for
// received messages and on the right for the local user's own. A plain value:
// the panel's painted list keeps one per message and lays a text out only
// while it is in view, so a message costs its text and a few dozen bytes.

#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QTextDocument;

namespace ChatBubble {

// Widest a bubble's text may be, and the extra height of a row around it.
constexpr int kMaxTextWidth = 284;
constexpr int kRowExtraHeight = 37;
// Where heading, time and bubble lie in a row.
constexpr int kBubbleLeft = 13;
constexpr int kHeadingY = 10;
constexpr int kBubbleY = 31;
constexpr int kLabelHeight = 17;
constexpr int kTimeWidth = 40;
constexpr int kOwnRightGap = 7;
constexpr int kDocMargin = 8;   // both sides of the laid-out text's margin
constexpr int kFontPoints = 14;

// Width and height the text takes when at most maxWidth wide. A text that
// wraps is laid out to be measured: that layout goes to `laid` when asked,
// for the painting to use.
QSize measure(const QString& text, int maxWidth = kMaxTextWidth, std::unique_ptr<QTextDocument>* laid = nullptr);
// The text laid out as a bubble of the measured size shows it.
std::unique_ptr<QTextDocument> layOut(const QString& text, const QSize& measured);
// Width of one line of text, with room to spare when it does not wrap.
int lineWidth(const QString& line, int maxWidth);
// Whether a text of that measured size stays on one unbroken line.
bool isSingleLine(const QSize& measured);

struct Row {
    QString heading;        // plain, or markup when headingRich
    bool headingRich = false;
    QString text;           // shown as plain text
    QString time;           // "hh:mm" when it was shown
    bool own = false;       // sent by the local user: on the right
    bool self = false;      // the local user's own colour in the light skin
    QSize textSize;         // measured at kMaxTextWidth

    int height() const { return textSize.height() + kRowExtraHeight; }
    // The bubble within a row of the given width, the row's top at 0.
    QRect bubbleRect(int rowWidth) const;
    QRect headingRect(int rowWidth) const;
    QRect timeRect(int rowWidth) const;

    // What the user sees.
    const QString& headingText() const { return heading; }
    bool headingIsRich() const { return headingRich; }
    const QString& messageText() const { return text; }
    const QString& timeText() const { return time; }
    bool isOwn() const { return own; }
};

// A row for a message: the heading for the kind (ChatFormat::HeadingKind),
// the text measured, the current time.
Row makeRow(const QString& from, const QString& to, int kind, const QString& text, bool own, bool self,
            std::unique_ptr<QTextDocument>* laid = nullptr);

} // namespace ChatBubble
