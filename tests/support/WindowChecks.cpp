/*
 * Finds texts that do not fit, windows without a real title or icon, and edges or backgrounds that
 * show wrongly, and hands each finding back as a line of text; an empty list means nothing was
 * found. The fullest text check turns each page of root's stacks and tabs forward, settles the
 * layout and runs clippedTexts on what is then visible. That one measures labels and buttons by
 * their own metrics, then renders the tree into a paint device whose engine draws nothing and only
 * compares text with the clip. The pixel counters work on images the caller has taken, while the
 * edge and background checks grab the widget themselves.
 */
#include "WindowChecks.h"

#include "Component/ElidedText.h"

#include <QAbstractButton>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QTextItem>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolButton>

#include <algorithm>

#include <dlfcn.h>

namespace WindowChecks {

namespace {

// Climbs from w and stops at the first window, so a dialog's own parent is not in the path. A
// label named title in an unnamed dialog reads QDialog/QLabel#title; a null w gives an empty
// string.
QString describe(const QWidget* w)
{
    QStringList path;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        const QString name = p->objectName();
        path.prepend(name.isEmpty() ? QString::fromLatin1(p->metaObject()->className())
                                    : QStringLiteral("%1#%2").arg(QLatin1String(p->metaObject()->className()), name));
        if (p->isWindow())
            break;
    }
    return path.join(QLatin1Char('/'));
}

// Line breaks become a visible \n, which keeps a finding on one line.
QString problem(const QWidget* w, const QString& text, const QString& what)
{
    QString shown = text;
    shown.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    // The three texts go in by one arg call: chained calls would take a %2 inside the label's own
    // text for a place to fill.
    return QStringLiteral("%1 \"%2\": %3").arg(describe(w), shown, what);
}

bool isRichText(const QLabel* label)
{
    // AutoText is settled by Qt's own guess on the text, so that a label is measured as the kind
    // it is displayed as.
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The room QLabel's own layout gives the text: contents, margin, indent.
QRect labelTextRoom(const QLabel* label)
{
    QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    int indent = label->indent();
    // A negative indent means automatic: half an x for a framed label, none without a frame. With
    // an x of 8 px a framed label loses 4 px.
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (indent > 0) {
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        // Horizontally centred text has no side to be indented from and keeps the full width. Left
        // and right cost the same, as only the width is used later.
        if (align & (Qt::AlignLeft | Qt::AlignRight))
            room.setWidth(room.width() - indent);
        if (align & (Qt::AlignTop | Qt::AlignBottom))
            room.setHeight(room.height() - indent);
    }
    return room;
}

// A line of plain text: its glyphs' ink (descenders, the tops of CJK
// glyphs) inside the room, where the label's alignment puts the line.
void checkLineInk(const QLabel* label, const QString& text, const QRect& room, QStringList& out)
{
    // A room 14 px high at 0, with a font 16 high and 13 of ascent, puts a centred line at -1 and
    // its baseline at 12. Ink 3 px below the baseline then reaches 15, past the room's last row 13
    // and the pixel allowed, and is reported.
    const QFontMetrics fm = label->fontMetrics();
    const QRect ink = fm.tightBoundingRect(text);
    const Qt::Alignment align = label->alignment();
    int lineTop = room.top() + (room.height() - fm.height()) / 2;
    if (align & Qt::AlignTop)
        lineTop = room.top();
    else if (align & Qt::AlignBottom)
        lineTop = room.bottom() + 1 - fm.height();
    const int baseline = lineTop + fm.ascent();
    // A pixel of anti-aliasing may fall outside.
    if (baseline + ink.top() < room.top() - 1 || baseline + ink.bottom() > room.bottom() + 1)
        out << problem(label, text,
                       QStringLiteral("glyphs reach %1 to %2 px, the label shows %3 to %4")
                           .arg(baseline + ink.top())
                           .arg(baseline + ink.bottom())
                           .arg(room.top())
                           .arg(room.bottom()));
}

// Reports at most one problem for a label: too narrow first, then the ink of a single plain line,
// or the height of wrapped text. A need with height 0 means that the height is not judged.
void checkLabel(const QLabel* label, QStringList& out)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty())
        return;
    const QRect room = labelTextRoom(label);
    QSize need;
    if (isRichText(label)) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // The document's default margin would be counted as room the text needs, though the
        // label's own margin is already taken off.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        if (label->wordWrap()) {
            // The width has to be set before the size is read, since the height follows from where
            // the lines break.
            doc.setTextWidth(room.width());
            need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
        } else {
            need = QSize(qCeil(doc.idealWidth()), 0);
        }
    } else if (label->wordWrap()) {
        // The height offered is so large that it never limits the text. The width can still come
        // out larger than the room, when a single word is too long to be broken.
        need = label->fontMetrics()
                   .boundingRect(QRect(0, 0, room.width(), 1 << 20), int(label->alignment()) | Qt::TextWordWrap, text)
                   .size();
    } else {
        // Without the single-line flag the text is split at its line breaks, and the width is that
        // of the widest line.
        need = QSize(label->fontMetrics().size(0, text).width(), 0);
    }
    if (need.width() > room.width())
        out << problem(label, text, QStringLiteral("needs %1 px wide, has %2").arg(need.width()).arg(room.width()));
    else if (!label->wordWrap() && !isRichText(label) && !text.contains(QLatin1Char('\n')))
        checkLineInk(label, text, room, out);
    // Wrapped text loses a line when it is taller; the last line may lose
    // up to half of what lies below its baseline, where no glyph reaches.
    else if (label->wordWrap() && need.height() > room.height() + label->fontMetrics().descent() / 2)
        out << problem(label, text,
                       QStringLiteral("wrapped needs %1 px high, has %2").arg(need.height()).arg(room.height()));
}

// Fills by hand the option that the button would fill for its style, as the button's own
// initStyleOption is protected. The features matter because a style may keep room for them, such
// as the arrow of a menu.
QStyleOptionButton buttonOption(const QAbstractButton* button)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (push->menu())
            opt.features |= QStyleOptionButton::HasMenu;
        if (push->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
    }
    if (button->isChecked())
        opt.state |= QStyle::State_On;
    return opt;
}

void checkButton(const QAbstractButton* button, QStringList& out)
{
    const QString text = button->text();
    if (text.trimmed().isEmpty())
        return;
    const QFontMetrics fm = button->fontMetrics();
    // With the mnemonic flag "&Open" is measured as "Open", the way it is drawn.
    int need = fm.size(Qt::TextShowMnemonic, text).width();
    const bool hasIcon = !button->icon().isNull();
    int room = 0;
    if (const auto* tool = qobject_cast<const QToolButton*>(button)) {
        if (tool->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return;
        // Only an icon beside the text takes width from it; with the icon above, the text has the
        // whole button. A tool button is measured against its full width, not a contents rectangle
        // of the style.
        if (hasIcon && tool->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
            need += button->iconSize().width() + 4;
        room = button->width();
    } else {
        const QStyleOptionButton opt = buttonOption(button);
        // The style says what is left for the contents once the frame or the check mark has its
        // place. The value -1 stands for a button class with no such rectangle, which is judged by
        // its full width.
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QCheckBox*>(button))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<const QRadioButton*>(button))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<const QPushButton*>(button))
            element = QStyle::SubElement(-1);
        room = element == QStyle::SubElement(-1) ? button->width()
                                                 : button->style()->subElementRect(element, &opt, button).width();
        // A text of 60 px with an icon of 16 needs 80; contents of 72 px would be reported.
        if (hasIcon)
            need += button->iconSize().width() + 4;
    }
    if (need > room)
        out << problem(button, text, QStringLiteral("needs %1 px wide, has %2").arg(need).arg(room));
}

// A class of ours, not one of Qt's (whose painting Qt answers for; its
// labels and buttons are checked above).
bool isOurClass(const QWidget* w)
{
    // A meta object lies in the library that defines the class, so the file dladdr names tells
    // whose class it is. A subclass without Q_OBJECT answers with its base's meta object and
    // counts as the base does. An address that cannot be placed counts as ours, so that its text
    // is looked at.
    Dl_info info{};
    if (!dladdr(static_cast<const void*>(w->metaObject()), &info) || !info.dli_fname)
        return true;
    return !QByteArray(info.dli_fname).contains("libQt5");
}

// A paint engine that draws nothing and looks at every text item: its ink
// against the clip in force.
class TextProbeEngine final : public QPaintEngine {
public:
    // Claiming all features keeps QPainter from emulating the ones an engine lacks. The list is
    // held by reference and must outlive the engine.
    explicit TextProbeEngine(QStringList& out) : QPaintEngine(QPaintEngine::AllFeatures), m_out(out) {}
    // A false here would leave the painter inactive, and no text would ever arrive.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    Type type() const override { return QPaintEngine::User; }

    // Called for each run of text while a widget paints. Text drawn with no clip set, on a device
    // that is no widget, or by one of Qt's own classes is passed over.
    void drawTextItem(const QPointF& p, const QTextItem& ti) override
    {
        QPainter* painter = this->painter();
        if (!painter || !painter->hasClipping() || ti.text().trimmed().isEmpty())
            return;
        auto* w = dynamic_cast<QWidget*>(painter->device());
        if (!w || !isOurClass(w) || ElidedText::isMarked(w))
            return;
        QPainterPath glyphs;
        // The outlines are laid from p, which is the baseline's start, so the box is that of the
        // real glyphs and not of the font's line height.
        glyphs.addText(p, ti.font(), ti.text());
        const QRectF ink = glyphs.boundingRect();
        if (ink.isEmpty())
            return;
        // The painter gives its clip in logical coordinates, the same as p, so the two compare
        // without mapping.
        const QPainterPath clip = painter->clipPath();
        // Half a pixel of antialiasing either way is no cut.
        if (clip.contains(ink.adjusted(0.5, 0.5, -0.5, -0.5)))
            return;
        // The clip may be any shape; its bounding box only serves the message.
        const QRectF room = clip.boundingRect();
        const QString line = problem(w, ti.text(), QStringLiteral("painted text needs %1 x %2 px at (%3, %4), is cut to %5 x %6 at (%7, %8)")
                                                      .arg(qCeil(ink.width()))
                                                      .arg(qCeil(ink.height()))
                                                      .arg(ink.x(), 0, 'f', 1)
                                                      .arg(ink.y(), 0, 'f', 1)
                                                      .arg(room.width(), 0, 'f', 1)
                                                      .arg(room.height(), 0, 'f', 1)
                                                      .arg(room.x(), 0, 'f', 1)
                                                      .arg(room.y(), 0, 'f', 1));
        // The same text painted twice at the same place makes the same line, which is kept once.
        if (!m_out.contains(line))
            m_out << line;
    }

private:
    QStringList& m_out;
};

// The device the probe paints into: the widget's size and resolution.
class TextProbeDevice final : public QPaintDevice {
public:
    // Reads its sizes from like at each query, so that widget must live as long as the device.
    TextProbeDevice(const QWidget* like, QStringList& out) : m_like(like), m_engine(out) {}
    ~TextProbeDevice() override = default;
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return m_like->colorCount();
        case PdmDepth: return m_like->depth();
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        // Both ratios say 1, the second as the scale factor itself, and they have to agree. The
        // probe thus works in logical pixels on a dense screen too.
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* m_like;
    // Mutable because paintEngine is const yet has to hand out an engine that can be changed.
    mutable TextProbeEngine m_engine;
};

// A widget on a page that is not the current one is not visible, which is why the pages are turned
// before looking.
bool shown(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// The page of stack that holds w, or null.
QWidget* pageHolding(const QStackedWidget* stack, QWidget* w)
{
    // Climbs until the parent is the stack itself. A direct child that the stack does not list as
    // a page gives null.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (p->parentWidget() == stack)
            return stack->indexOf(p) >= 0 ? p : nullptr;
    }
    return nullptr;
}

// Turns every stack above w (below root) to the page that holds w.
void bringForward(QWidget* root, QWidget* w)
{
    // Starts at w's parent, so a stack passed as w keeps its own page, and goes up to root
    // inclusive. For a stack on the second page of another, the outer one is turned to its second
    // page.
    for (QWidget* p = w->parentWidget(); p && p != root->parentWidget(); p = p->parentWidget()) {
        if (auto* stack = qobject_cast<QStackedWidget*>(p)) {
            if (QWidget* page = pageHolding(stack, w))
                stack->setCurrentWidget(page);
        }
        if (p == root)
            break;
    }
}

} // namespace

// Takes the area's top left pixel as the ground, so that pixel must be free of ink. A pixel counts
// when its four channel differences, alpha among them, add up to more than the threshold:
// (250,240,255) on white makes 20, which a threshold of 20 still lets pass. An area outside the
// image gives an Ink with nothing counted.
Ink inkIn(const QImage& image, const QRect& area, int threshold)
{
    Ink ink;
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty())
        return ink;
    const QColor ground = image.pixelColor(r.topLeft());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int d = qAbs(c.red() - ground.red()) + qAbs(c.green() - ground.green()) +
                          qAbs(c.blue() - ground.blue()) + qAbs(c.alpha() - ground.alpha());
            if (d > threshold) {
                ++ink.pixels;
                ink.bounds |= QRect(x, y, 1, 1);
            }
        }
    return ink;
}

// Gives -1 when the images cannot be compared, which a caller must tell from 0, no difference.
int differingPixels(const QImage& a, const QImage& b, int threshold)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return -1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            // A QColor made from a QRgb drops the alpha, so only red, green and blue are compared.
            const QColor ca(a.pixel(x, y));
            const QColor cb(b.pixel(x, y));
            differing += qAbs(ca.red() - cb.red()) + qAbs(ca.green() - cb.green()) + qAbs(ca.blue() - cb.blue())
                         > threshold;
        }
    return differing;
}

// Handling one round can post the next: polishing may change a font, which asks for a new layout,
// which may ask for another in a nested widget. Three rounds are a fixed limit, not a wait until
// nothing is left. Any other pending event is handled here as well.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
}

// Judges the widgets as they are laid out now; it does not settle them first.
QStringList clippedTexts(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    // findChildren leaves root itself out, and root may be a label or a button.
    widgets.prepend(root);
    for (QWidget* w : qAsConst(widgets)) {
        if (!shown(w) || ElidedText::isMarked(w))
            continue;
        // Windows of their own are checked where they are opened.
        if (w != root && w->isWindow())
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            checkLabel(label, out);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            checkButton(button, out);
    }
    if (shown(root))
        out << clippedPaintedTexts(root);
    return out;
}

// Here out is filled by the engine during render, as each widget's paint event runs. Without the
// window background flag only what the widgets paint themselves is seen.
QStringList clippedPaintedTexts(QWidget* root)
{
    QStringList out;
    if (!root || root->width() <= 0 || root->height() <= 0)
        return out;
    TextProbeDevice device(root, out);
    root->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

QStringList clippedTextsOfAllPages(QWidget* root)
{
    QStringList out;
    if (!root)
        return out;
    // Events are handled while looking: a window that closes itself (a
    // toast at the end of its life) is a problem, not something to read.
    const QPointer<QWidget> alive(root);
    // Taken beforehand, as root can no longer be asked once it has closed.
    const QString name = root->objectName().isEmpty() ? QString::fromLatin1(root->metaObject()->className())
                                                      : root->objectName();
    auto collect = [&] {
        settle();
        if (!alive)
            return;
        for (const QString& line : clippedTexts(root))
            if (!out.contains(line))
                out << line;
    };
    // The window as it stands is looked at first, which is also the only look when it has no pages
    // to turn.
    collect();
    if (!alive) {
        out << QStringLiteral("%1 closed while its texts were looked at").arg(name);
        return out;
    }

    // A tab widget keeps its pages in a stack of its own, so that one turns up among the stacks
    // too and its pages are seen twice. The check for known lines in collect keeps the findings
    // single.
    const QList<QStackedWidget*> stacks = root->findChildren<QStackedWidget*>();
    const QList<QTabWidget*> tabs = root->findChildren<QTabWidget*>();
    QList<QPair<QStackedWidget*, int>> before;
    for (QStackedWidget* stack : stacks)
        before << qMakePair(stack, stack->currentIndex());
    QList<QPair<QTabWidget*, int>> tabsBefore;
    for (QTabWidget* tab : tabs)
        tabsBefore << qMakePair(tab, tab->currentIndex());

    for (QStackedWidget* stack : stacks) {
        // Without this a stack on a hidden page would turn its pages unseen, and their texts would
        // be skipped as not visible.
        bringForward(root, stack);
        for (int i = 0; i < stack->count(); ++i) {
            stack->setCurrentIndex(i);
            collect();
        }
    }
    for (QTabWidget* tab : tabs) {
        bringForward(root, tab);
        for (int i = 0; i < tab->count(); ++i) {
            tab->setCurrentIndex(i);
            collect();
        }
    }
    // Puts the pages back as they were before the first turn. The window's slots on currentChanged
    // run for these turns as for the earlier ones.
    for (auto it = before.crbegin(); it != before.crend(); ++it)
        it->first->setCurrentIndex(it->second);
    for (const auto& entry : qAsConst(tabsBefore))
        entry.first->setCurrentIndex(entry.second);
    settle();
    return out;
}

// A window can give two lines, one for its title and one for its icon.
QStringList unnamedWindows()
{
    // Titles a form has when nobody has set one in Qt Designer. A title equal to the class or
    // object name is held to be no better.
    static const QStringList placeholders{QStringLiteral("Form"), QStringLiteral("Dialog"),
                                          QStringLiteral("MainWindow"), QStringLiteral("Widget")};
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Only what a window manager has seen.
        if (!w->testAttribute(Qt::WA_WState_Created) || w->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        switch (w->windowType()) {
        case Qt::Desktop:
        case Qt::Tool:
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
            // Goes on to the next window; inside a switch, continue still belongs to the loop.
            continue;
        default:
            break;
        }
        const QString title = w->windowTitle();
        const QString klass = QString::fromLatin1(w->metaObject()->className());
        if (title.trimmed().isEmpty() || placeholders.contains(title) || title == klass || title == w->objectName())
            out << QStringLiteral("%1: title \"%2\"").arg(describe(w), title);
        // A window with no icon of its own answers with the application's, so this speaks only
        // when neither is there.
        if (w->windowIcon().pixmap(32, 32).isNull())
            out << QStringLiteral("%1: no icon").arg(describe(w));
    }
    return out;
}

// Compares the middle pixel of an edge with the one inset pixels further in. In an image of 200 x
// 100 with inset 3, the top compares (100,0) with (100,3) and the bottom (100,99) with (100,96).
// The inset counts pixels of the grabbed image and must stay inside it.
QStringList blendingEdges(QWidget* w, int inset, int threshold, bool sidesToo)
{
    QStringList out;
    const QImage image = w->grab().toImage();
    const int width = image.width();
    const int height = image.height();
    struct Side {
        const char* name;
        QPoint rim;
        QPoint inside;
        bool side;
    };
    const Side sides[] = {{"top", {width / 2, 0}, {width / 2, inset}, false},
                          {"bottom", {width / 2, height - 1}, {width / 2, height - 1 - inset}, false},
                          {"left", {0, height / 2}, {inset, height / 2}, true},
                          {"right", {width - 1, height / 2}, {width - 1 - inset, height / 2}, true}};
    for (const Side& side : sides) {
        if (side.side && !sidesToo)
            continue;
        const QColor rim = image.pixelColor(side.rim);
        const QColor inside = image.pixelColor(side.inside);
        const int distance = qAbs(rim.red() - inside.red()) + qAbs(rim.green() - inside.green())
                             + qAbs(rim.blue() - inside.blue());
        // Here a small distance is the problem: the rim cannot be told from what it surrounds. A
        // rim of #d0d0d0 on white is 3 times 47, or 141, away.
        if (distance <= threshold)
            out << QStringLiteral("%1: the %2 edge %3 on the ground %4")
                       .arg(w->objectName(), QLatin1String(side.name), rim.name(), inside.name());
    }
    return out;
}

// Grabs the window once on black and once on white. A pixel the window covers is the same in both,
// a bare one differs by 255, and one covered by half differs by about 128.
QStringList backgroundShown(QWidget* w)
{
    constexpr int kUnseenThrough = 8;
    const auto grabOn = [w](const QColor& ground) {
        QPalette palette = w->palette();
        palette.setColor(QPalette::Window, ground);
        w->setPalette(palette);
        return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Has to be read before the first grab, which changes the palette.
    const QPalette was = w->palette();
    const QImage onBlack = grabOn(Qt::black);
    const QImage onWhite = grabOn(Qt::white);
    w->setPalette(was);
    // What lies outside the mask is not on the screen, so a background there is no finding.
    const QRegion shown = w->mask().isEmpty() ? QRegion(w->rect()) : w->mask();
    // By quarter of the window, so a corner or an edge is named.
    const int midX = w->width() / 2;
    const int midY = w->height() / 2;
    const char* names[] = {"top left", "top right", "bottom left", "bottom right"};
    int counts[4] = {};
    int most[4] = {};
    QRect bounds[4];
    for (const QRect& rect : shown)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                // A mask may reach beyond the widget, where the grab has no pixels.
                if (!onBlack.rect().contains(x, y))
                    continue;
                const QRgb a = onBlack.pixel(x, y);
                const QRgb b = onWhite.pixel(x, y);
                // The share of the background in the pixel, as a channel's
                // difference between the two grounds (255: all background).
                const int through = qMax(qAbs(qRed(a) - qRed(b)), qMax(qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))));
                // A seam where two smoothed edges meet lets a few levels
                // through, which no eye sees.
                if (through <= kUnseenThrough)
                    continue;
                // Right adds 1 and lower adds 2, matching the order of the names. In a window of
                // 100 x 60, (70,10) falls in 1, top right, and (70,40) in 3, bottom right.
                const int quarter = (x >= midX ? 1 : 0) + (y >= midY ? 2 : 0);
                ++counts[quarter];
                most[quarter] = qMax(most[quarter], through);
                bounds[quarter] |= QRect(x, y, 1, 1);
            }
    QStringList out;
    // One line for each quarter with a finding, with the count, the strongest share and the box
    // around its pixels.
    for (int i = 0; i < 4; ++i)
        if (counts[i])
            out << QStringLiteral("%1: %2 pixel(s) of its background shown (up to %3/255) at the %4, in (%5,%6 %7x%8)")
                       .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName())
                       .arg(counts[i])
                       .arg(most[i])
                       .arg(QLatin1String(names[i]))
                       .arg(bounds[i].x())
                       .arg(bounds[i].y())
                       .arg(bounds[i].width())
                       .arg(bounds[i].height());
    return out;
}

} // namespace WindowChecks
