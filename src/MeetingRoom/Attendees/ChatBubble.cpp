#include "MeetingRoom/Attendees/ChatMessageWidget.h"

#include "Common/GenerateResources.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "QGlobalFunc.h"

#include <QDebug>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>
#include <QTime>

int ChatMessageWidget::s_iRightEdge = 0;

namespace {

constexpr int kBubbleLeft = 13;
constexpr int kHeadingY = 10;
constexpr int kBubbleY = 31;
constexpr int kHeadingWidth = 380;
constexpr int kLabelHeight = 17;
constexpr int kTimeWidth = 40;
constexpr int kOwnRightGap = 7;
constexpr int kSingleLinePadding = 26;   // 16 inside the bubble and 10 to spare
constexpr int kLineSlack = 10;
constexpr int kDocMargin = 8;            // both sides of the text document's margin
constexpr int kFontPoints = 14;

// The text laid out at a width, as the bubble's text box lays it out.
qreal chatDocHeight(const QString& text, const QFont& font, qreal width, QTextOption::WrapMode wrap)
{
    QTextDocument doc;
    doc.setDefaultFont(font);
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(wrap);
    doc.setDefaultTextOption(option);
    doc.setPlainText(text);
    doc.setTextWidth(width);
    return doc.size().height();
}

// Width of one line of text; a line that fits the text area stays one line
// and gets room to spare.
int chatLineWidth(const QFontMetrics& fm, const QString& line, int maxWidth)
{
    const int width = fm.horizontalAdvance(line);
    return width <= maxWidth - kDocMargin ? width + kLineSlack : width;
}

// Loaded once per palette rather than once per bubble (main thread only).
const QString& chatBubbleStyleSheet()
{
    static QString sheets[2];
    static bool loaded[2] = {false, false};
    const int palette = QGlobalFunc::m_bIsNewSkin ? 1 : 0;
    if (!loaded[palette]) {
        sheets[palette] = GenerateResources::LoadQss(QStringLiteral(":/qss/meetingroom/chatmessage.qss"));
        loaded[palette] = true;
    }
    return sheets[palette];
}

} // namespace

ChatMessageWidget::ChatMessageWidget(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ChatMessageWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(350, 374);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frame"));
    m_pFrame->setFrameShape(QFrame::StyledPanel);
    m_pFrame->setFrameShadow(QFrame::Raised);
    grid->addWidget(m_pFrame, 0, 0);

    m_pLabelFromTo = new QLabel(m_pFrame);
    m_pLabelFromTo->setObjectName(QStringLiteral("labelFromTo"));
    m_pLabelFromTo->setTextFormat(Qt::PlainText);
    m_pLabelMessage = new QTextEdit(m_pFrame);
    m_pLabelMessage->setObjectName(QStringLiteral("labelMessage"));
    // Disabled: the text can be neither edited nor selected.
    m_pLabelMessage->setEnabled(false);
    m_pLabelMessage->setAcceptRichText(false);
    m_pLabelMessage->setFrameShape(QFrame::NoFrame);
    m_pLabelMessage->setStyleSheet(QStringLiteral("padding-left:9px;"));
    m_pLabelMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLabelMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pLabelMessage->setFont(MakeDefaultFont(kFontPoints));
    m_pLabelTime = new QLabel(m_pFrame);
    m_pLabelTime->setObjectName(QStringLiteral("labelTime"));

    setStyleSheet(chatBubbleStyleSheet());
    setAttribute(Qt::WA_TranslucentBackground);
    m_pLabelFromTo->move(kBubbleLeft, kHeadingY);
    m_pLabelMessage->move(kBubbleLeft, kBubbleY);
    m_pLabelTime->resize(kTimeWidth, kLabelHeight);
    s_iRightEdge = 0;
}

void ChatMessageWidget::setFromTo(const QString& from, const QString& to, int kind)
{
    const ChatFormat::Heading h = ChatFormat::heading(from, to, kind);
    m_pLabelFromTo->setTextFormat(h.rich ? Qt::RichText : Qt::PlainText);
    m_pLabelFromTo->setText(h.text);
}

int ChatMessageWidget::setMessage(const QString& text)
{
    m_qstrMessage = text;
    m_measured.clear();
    const QSize sz = CalcMsgHeight(kMaxTextWidth);
    // Sized first, so the box lays the text out once, at the width it keeps.
    m_pLabelMessage->resize(sz);
    m_pLabelMessage->setPlainText(text);
    const int iWidth = sz.width() + 10;
    const int iHeight = sz.height() + kRowExtraHeight;
    resize(iWidth, iHeight);
    qInfo() << "[APP]ChatMessageWidget::setMessage iHeight:" << iHeight << ",iWidth:" << iWidth;
    return iHeight;
}

void ChatMessageWidget::setMsgAlignment(Qt::Alignment alignment, bool self)
{
    m_iAlignment = alignment.testFlag(Qt::AlignRight) ? Qt::AlignRight : Qt::AlignLeft;
    m_bSelf = self;
    m_pLabelTime->setText(QTime::currentTime().toString(QStringLiteral("hh:mm")));
    m_pLabelFromTo->resize(kHeadingWidth, kLabelHeight);
    placeParts(width());
    applyState();
}

void ChatMessageWidget::setPopup(bool popup)
{
    m_bPopup = popup;
    applyState();
}

void ChatMessageWidget::applyState()
{
    QString state;
    if (!isOwn())
        state = QStringLiteral("left");
    else if (QGlobalFunc::m_bIsNewSkin && m_bSelf)
        state = QStringLiteral("self");
    else
        state = QStringLiteral("right");
    if (m_bPopup)
        state += QStringLiteral("Popup");
    // Restyling is not free (the box is polished again): only on a change,
    // and a box not yet polished only takes the name: its first show
    // polishes it with the style the name selects.
    if (styleState() == state)
        return;
    if (m_pLabelMessage->testAttribute(Qt::WA_WState_Polished))
        GenerateResources::SetNamedQss(m_pLabelMessage, state);
    else
        m_pLabelMessage->setProperty("css", state);
}

QSize ChatMessageWidget::CalcLblHeight(int width) const { return CalcMsgHeight(qMin(width, kMaxTextWidth)); }

QSize ChatMessageWidget::CalcMsgHeight(int maxWidth) const
{
    const auto cached = m_measured.constFind(maxWidth);
    if (cached != m_measured.constEnd())
        return *cached;
    const QFont font = MakeDefaultFont(kFontPoints);
    const QFontMetrics fm(font);
    const bool multiLine = m_qstrMessage.contains(QLatin1Char('\n'));
    QSize result;
    // A text that fits on one line and cannot be broken anywhere (one Latin
    // word) gets a bubble as wide as itself; laid out as narrow as the words
    // allow, it stays one line. Anything wider is never one line: no layout.
    // (A text whose first characters are wider already is not measured whole.)
    const bool mayFit = !multiLine && fm.horizontalAdvance(m_qstrMessage.left(maxWidth)) + kSingleLinePadding <= maxWidth;
    const int singleWidth = mayFit ? fm.horizontalAdvance(m_qstrMessage) + kSingleLinePadding : maxWidth + 1;
    const bool fits = !multiLine && singleWidth <= maxWidth;
    const qreal unbroken = fits ? chatDocHeight(m_qstrMessage, font, 0, QTextOption::WordWrap) : 0;
    if (fits && unbroken < 2 * fm.lineSpacing()) {
        result = QSize(singleWidth, int(unbroken));
    } else {
        // Several lines: as wide as the widest given line, else the whole
        // width (a word longer than the bubble is broken anywhere). Once one
        // line reaches the whole width the others cannot change that.
        int widest = 0;
        if (multiLine) {
            for (const QString& line : m_qstrMessage.split(QLatin1Char('\n'))) {
                widest = qMax(widest, chatLineWidth(fm, line, maxWidth));
                if (widest >= maxWidth)
                    break;
            }
        }
        const qreal height = chatDocHeight(m_qstrMessage, font, maxWidth - kDocMargin,
                                           QTextOption::WrapAtWordBoundaryOrAnywhere);
        result = QSize(widest > 0 && widest < maxWidth ? widest : maxWidth, int(height));
    }
    m_measured.insert(maxWidth, result);
    return result;
}

int ChatMessageWidget::CalcLineWidth(const QString& line, int maxWidth)
{
    return chatLineWidth(QFontMetrics(MakeDefaultFont(kFontPoints)), line, maxWidth);
}

void ChatMessageWidget::placeParts(int width)
{
    m_pLabelTime->setGeometry(width - kTimeWidth, kHeadingY, kTimeWidth, kLabelHeight);
    const QSize text = CalcMsgHeight(qMin(width, kMaxTextWidth));
    const int bubbleWidth = text.width();
    if (!isOwn()) {
        m_pLabelFromTo->move(kBubbleLeft, kHeadingY);
        m_pLabelFromTo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QSize again = CalcMsgHeight(qMin(bubbleWidth, kMaxTextWidth));
        m_pLabelMessage->setGeometry(kBubbleLeft, kBubbleY, bubbleWidth, again.height());
        return;
    }
    // The heading ends 10 px left of the time.
    m_pLabelFromTo->move(width - kHeadingWidth - kTimeWidth - 10, kHeadingY);
    m_pLabelFromTo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    int x = qMax(kBubbleLeft, width - bubbleWidth - kOwnRightGap);
    if (x + bubbleWidth > s_iRightEdge)
        s_iRightEdge = x + bubbleWidth;
    else
        x = s_iRightEdge - bubbleWidth;
    m_pLabelMessage->setGeometry(x, kBubbleY, bubbleWidth, text.height());
}

void ChatMessageWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts(width());
}

void ChatMessageWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    s_iRightEdge = 0;
}

QString ChatMessageWidget::headingText() const { return m_pLabelFromTo->text(); }
bool ChatMessageWidget::headingIsRich() const { return m_pLabelFromTo->textFormat() == Qt::RichText; }
QString ChatMessageWidget::messageText() const { return m_pLabelMessage->toPlainText(); }
QString ChatMessageWidget::timeText() const { return m_pLabelTime->text(); }
QRect ChatMessageWidget::bubbleRect() const { return m_pLabelMessage->geometry(); }
QString ChatMessageWidget::styleState() const { return m_pLabelMessage->property("css").toString(); }
