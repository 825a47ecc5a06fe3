#include "MeetingRoom/Attendees/ChatBubble.h"

#include "HubFont.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"

#include <QFontMetrics>
#include <QTextDocument>
#include <QTextOption>
#include <QTime>

namespace ChatBubble {

namespace {

constexpr int kHeadingWidth = 380;
constexpr int kSingleLinePadding = 26;   // 16 inside the bubble and 10 to spare
constexpr int kLineSlack = 10;

// The text laid out at a width, as the list paints it.
std::unique_ptr<QTextDocument> docAt(const QString& text, const QFont& font, qreal width, QTextOption::WrapMode wrap)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font);
    QTextOption option = doc->defaultTextOption();
    option.setWrapMode(wrap);
    doc->setDefaultTextOption(option);
    doc->setPlainText(text);
    doc->setTextWidth(width);
    return doc;
}

// Width of one line of text; a line that fits the text area stays one line
// and gets room to spare.
int lineWidthIn(const QFontMetrics& fm, const QString& line, int maxWidth)
{
    const int width = fm.horizontalAdvance(line);
    return width <= maxWidth - kDocMargin ? width + kLineSlack : width;
}

} // namespace

QSize measure(const QString& text, int maxWidth, std::unique_ptr<QTextDocument>* laid)
{
    const QFont font = MakeDefaultFont(kFontPoints);
    const QFontMetrics fm(font);
    const bool multiLine = text.contains(QLatin1Char('\n'));
    // A text that fits on one line and cannot be broken anywhere (one Latin
    // word) gets a bubble as wide as itself; laid out as narrow as the words
    // allow, it stays one line. Anything wider is never one line: no layout.
    // (A text whose first characters are wider already is not measured whole.)
    const bool mayFit = !multiLine && fm.horizontalAdvance(text.left(maxWidth)) + kSingleLinePadding <= maxWidth;
    const int singleWidth = mayFit ? fm.horizontalAdvance(text) + kSingleLinePadding : maxWidth + 1;
    const bool fits = !multiLine && singleWidth <= maxWidth;
    const qreal unbroken = fits ? docAt(text, font, 0, QTextOption::WordWrap)->size().height() : 0;
    if (fits && unbroken < 2 * fm.lineSpacing())
        return QSize(singleWidth, int(unbroken));
    // Several lines: as wide as the widest given line, else the whole width
    // (a word longer than the bubble is broken anywhere). Once one line
    // reaches the whole width the others cannot change that.
    int widest = 0;
    if (multiLine) {
        for (const QStringRef& line : text.splitRef(QLatin1Char('\n'))) {
            widest = qMax(widest, lineWidthIn(fm, line.toString(), maxWidth));
            if (widest >= maxWidth)
                break;
        }
    }
    std::unique_ptr<QTextDocument> doc =
        docAt(text, font, maxWidth - kDocMargin, QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QSize size(widest > 0 && widest < maxWidth ? widest : maxWidth, int(doc->size().height()));
    if (laid && maxWidth == kMaxTextWidth)
        *laid = std::move(doc);
    return size;
}

std::unique_ptr<QTextDocument> layOut(const QString& text, const QSize& measured)
{
    return docAt(text, MakeDefaultFont(kFontPoints), kMaxTextWidth - kDocMargin,
                 isSingleLine(measured) ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

int lineWidth(const QString& line, int maxWidth)
{
    return lineWidthIn(QFontMetrics(MakeDefaultFont(kFontPoints)), line, maxWidth);
}

bool isSingleLine(const QSize& measured)
{
    return measured.height() < 2 * QFontMetrics(MakeDefaultFont(kFontPoints)).lineSpacing();
}

QRect Row::bubbleRect(int rowWidth) const
{
    const int w = textSize.width();
    const int x = own ? qMax(kBubbleLeft, rowWidth - w - kOwnRightGap) : kBubbleLeft;
    return QRect(x, kBubbleY, w, textSize.height());
}

QRect Row::headingRect(int rowWidth) const
{
    // An own heading ends 10 px left of the time.
    const int x = own ? rowWidth - kHeadingWidth - kTimeWidth - 10 : kBubbleLeft;
    return QRect(x, kHeadingY, kHeadingWidth, kLabelHeight);
}

QRect Row::timeRect(int rowWidth) const { return QRect(rowWidth - kTimeWidth, kHeadingY, kTimeWidth, kLabelHeight); }

Row makeRow(const QString& from, const QString& to, int kind, const QString& text, bool own, bool self,
            std::unique_ptr<QTextDocument>* laid)
{
    Row row;
    const ChatFormat::Heading h = ChatFormat::heading(from, to, kind);
    row.heading = h.text;
    row.headingRich = h.rich;
    row.text = text;
    row.time = QTime::currentTime().toString(QStringLiteral("hh:mm"));
    row.own = own;
    row.self = self;
    row.textSize = measure(text, kMaxTextWidth, laid);
    return row;
}

} // namespace ChatBubble
