// Picture and widget helpers: SVG icons, recolouring, avatars, 4K sizes,
// shadows, centring and the text-length limit of editors.
#include "QGlobalFunc.h"

#include "Common/AppWindows.h"
#include "Common/AvatarAddress.h"
#include "Common/GenerateResources.h"
#include "Dialog/MsgBoxPlacement.h"
#include "PicResHelper.h"

#include <QApplication>
#include <QDebug>
#include <QFrame>
#include <QHash>
#include <QGraphicsDropShadowEffect>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRgba64>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSvgRenderer>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <cmath>

namespace {

// Falls back to 1.0 while no application object exists. Both callers store the first answer, so
// asking before QApplication is constructed would fix 1.0 for the rest of the run.
qreal appDevicePixelRatio()
{
    return qApp ? qApp->devicePixelRatio() : 1.0;
}

// Read once per kind and kept for the run.
qreal imageRatio()
{
    static const qreal ratio = appDevicePixelRatio();
    return ratio;
}

// Kept apart from imageRatio(), so each ratio is fixed at its own first use. Neither follows a
// later change of screen or scaling.
qreal pixmapRatio()
{
    static const qreal ratio = appDevicePixelRatio();
    return ratio;
}

// The two shared renderers live for the whole run.
QSvgRenderer& pixmapRenderer()
{
    // Allocated and not deleted, so no destructor runs during static teardown, when the
    // application object may already be gone.
    static QSvgRenderer* renderer = new QSvgRenderer;
    return *renderer;
}

// Each renderSvgNow() call loads a new document into the renderer it is given, so nothing may
// count on what was loaded before.
QSvgRenderer& imageRenderer()
{
    static QSvgRenderer* renderer = new QSvgRenderer;
    return *renderer;
}

QPixmap renderSvgNow(QSvgRenderer& renderer, const QString& qstrPath, int iWidth, int iHeight);

// Icons built into the program never change, and a room asks for the same
// ones again and again (every toolbar button, menu row and state): each is
// drawn once per size. Files on disk are drawn each time, as they may change.
QPixmap renderSvg(QSvgRenderer& renderer, const QString& qstrPath, int iWidth, int iHeight)
{
    if (!qstrPath.startsWith(QLatin1String(":/")))
        return renderSvgNow(renderer, qstrPath, iWidth, iHeight);
    // Bounded: the program has a few hundred icons and uses a handful of sizes each.
    constexpr int kMaxIcons = 1024;
    static QHash<QString, QPixmap> drawn;
    // The key holds path and asked size, e.g. ":/Image/a.svg@24x24" for a pixmap of 48x48. The
    // renderer is not part of it, so an icon drawn through one renderer is served to callers of
    // the other. Anything new that influences the drawing must go into the key.
    const QString key = qstrPath + QLatin1Char('@') + QString::number(iWidth) + QLatin1Char('x')
                        + QString::number(iHeight);
    const auto found = drawn.constFind(key);
    if (found != drawn.constEnd())
        return found.value();
    const QPixmap pix = renderSvgNow(renderer, qstrPath, iWidth, iHeight);
    // Failures are not stored: the next request tries again and logs again.
    if (pix.isNull())
        return pix;
    // At 1024 entries the whole cache is emptied instead of evicting one. Pixmaps already handed
    // out stay valid, because QPixmap shares its data by reference count.
    if (drawn.size() >= kMaxIcons)
        drawn.clear();
    drawn.insert(key, pix);
    return pix;
}

// Renders the SVG over a transparent pixmap of twice the size; null when the
// resource cannot be loaded or the size is empty.
QPixmap renderSvgNow(QSvgRenderer& renderer, const QString& qstrPath, int iWidth, int iHeight)
{
    if (iWidth <= 0 || iHeight <= 0) {
        qWarning().noquote() << "[APP]svg size is empty:" << qstrPath << iWidth << iHeight;
        return QPixmap();
    }
    // Loading replaces the shared renderer's document, so it has to happen right before the
    // drawing below.
    if (!renderer.load(qstrPath) || !renderer.isValid()) {
        qWarning().noquote() << "[APP]svg cannot be loaded:" << qstrPath;
        return QPixmap();
    }
    QPixmap pix(iWidth * 2, iHeight * 2);
    // A new pixmap has undefined contents. The transparent fill clears it and gives it the alpha
    // channel that recolouring relies on.
    pix.fill(Qt::transparent);
    QPainter painter(&pix);
    renderer.render(&painter);
    // Ends the drawing before the pixmap is handed out, so no painter is still attached to it.
    painter.end();
    return pix;
}

// Pixel-wise edits need an alpha channel in a format setPixelColor can write.
void ensureAlpha(QImage& img)
{
    // ARGB32_Premultiplied has alpha and passes unchanged, which is why ChangeImgApha() has a
    // branch for it. A picture without alpha, such as RGB32, is converted, as it could not store
    // transparency.
    if (!img.hasAlphaChannel() || img.format() == QImage::Format_Indexed8 || img.depth() < 8)
        img = img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Read at each call, so a path built before SetNewSkin() has run follows the flag's initial value.
// The result ends in a slash, ready for a file name.
QString ImagePath()
{
    return QGlobalFunc::m_bIsNewSkin ? QStringLiteral(":/Image/skin2/") : QStringLiteral(":/Image/");
}

void QGlobalFunc::ScaledImageByDevRatio(QImage& img)
{
    const qreal ratio = imageRatio();
    // A tolerance instead of ==, since the ratio is a floating-point number.
    if (ratio > 0.999 && ratio < 1.001)
        return;
    if (img.isNull()) {
        qDebug() << "img is null";
        return;
    }
    // Only the pixel size changes, with fractions cut off: 48 at ratio 1.25 becomes 60, 33 at 1.5
    // becomes 49.
    img = img.scaled(int(img.width() * ratio), int(img.height() * ratio), Qt::IgnoreAspectRatio,
                     Qt::SmoothTransformation);
}

void QGlobalFunc::ScaledPixmapByDevRatio(QPixmap& pixMap)
{
    if (pixMap.isNull()) {
        qDebug() << "pixMap is null";
        return;
    }
    const qreal ratio = pixmapRatio();
    pixMap = pixMap.scaled(int(pixMap.width() * ratio), int(pixMap.height() * ratio), Qt::IgnoreAspectRatio,
                           Qt::SmoothTransformation);
}

void QGlobalFunc::GetSvgImage(const QString& qstrPath, int iWidth, int iHeight, QImage& img, bool bChangeColor,
                              double /*dRatio*/)
{
    // Asked for 24x24 at ratio 1.5, this draws 48x48 and ends with 72x72 pixels, so callers must
    // not expect the size they passed.
    const QPixmap pix = renderSvg(imageRenderer(), qstrPath, iWidth, iHeight);
    if (pix.isNull()) {
        img = QImage();
        return;
    }
    img = pix.toImage();
    // Recoloured before scaling, while there are fewer pixels to visit at ratios above 1. Writing
    // to img detaches it, so the cached icon keeps its colours.
    if (bChangeColor)
        ChangeImageColor(img, QColor(GenerateResources::GetBtnOkColorHover()));
    ScaledImageByDevRatio(img);
}

void QGlobalFunc::GetSvgPixImage(const QString& qstrPath, int iWidth, int iHeight, QPixmap& pixMap)
{
    // May share its data with the cache. The scaling assigns a new pixmap and leaves the cached
    // one at twice the asked size.
    pixMap = renderSvg(pixmapRenderer(), qstrPath, iWidth, iHeight);
    if (!pixMap.isNull())
        ScaledPixmapByDevRatio(pixMap);
}

void QGlobalFunc::GetSvgAlphaImage(const QString& qstrPath, int /*iWidth*/, int /*iHeight*/, QImage& img,
                                   int iAlpha)
{
    if (!img.load(qstrPath)) {
        qWarning().noquote() << "[APP]image cannot be loaded:" << qstrPath;
        img = QImage();
        return;
    }
    ensureAlpha(img);
    {
        QPainter painter(&img);
        // DestinationIn keeps the picture's colours and multiplies its alpha by that of the fill,
        // so the black is not seen. With iAlpha 128, a pixel of alpha 200 ends near 100. The clamp
        // turns 300 into 255, which leaves the picture as it was.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(img.rect(), QColor(0, 0, 0, qBound(0, iAlpha, 255)));
    }
    ScaledImageByDevRatio(img);
}

void QGlobalFunc::ChangeImageColor(QImage& img, const QColor& color)
{
    if (img.isNull())
        return;
    ensureAlpha(img);
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const int alpha = img.pixelColor(x, y).alpha();
            // Taking over each pixel's alpha keeps antialiased edges smooth; the alpha of the
            // passed colour is ignored. Clear pixels are skipped, as they stay clear either way.
            if (alpha > 0) {
                QColor c = color;
                c.setAlpha(alpha);
                img.setPixelColor(x, y, c);
            }
        }
    }
}

void QGlobalFunc::ChangeImgApha(QImage& img, double dFactor)
{
    // Tested before ensureAlpha(), so a picture that is not to be changed also keeps its format.
    if (img.isNull() || dFactor <= 0 || dFactor >= 0.99)
        return;
    ensureAlpha(img);
    if (img.format() == QImage::Format_ARGB32_Premultiplied) {
        // Drawn icons come in this format: the pixels are changed in place,
        // with the very steps QImage takes through a colour, without building
        // one per pixel.
        for (int y = 0; y < img.height(); ++y) {
            // scanLine() detaches a shared image first, so other copies are not altered. The cast
            // fits because this format stores one 32-bit QRgb per pixel.
            auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
            for (int x = 0; x < img.width(); ++x) {
                const int alpha = qAlpha(line[x]);
                if (alpha > 0) {
                    // Stored channels are already multiplied by alpha. They are divided out first
                    // and multiplied again with the new alpha; lowering alpha alone would leave
                    // channels larger than it, which the format does not allow.
                    QRgba64 c = QRgba64::fromArgb32(line[x]).unpremultiplied();
                    // Multiplying by 0x101 widens 8 bits to 16: alpha 200 at factor 0.5 gives 100,
                    // stored as 25700, just as 255 maps to 65535.
                    c.setAlpha(quint16(int(alpha * dFactor) * 0x101));
                    line[x] = c.premultiplied().toArgb32();
                }
            }
        }
        return;
    }
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            if (c.alpha() > 0) {
                // Truncated, so alpha 255 at 0.5 becomes 127, and alpha 1 becomes 0.
                c.setAlpha(int(c.alpha() * dFactor));
                img.setPixelColor(x, y, c);
            }
        }
    }
}

// img is both the source picture and the result. With an empty size it is left as it was; a null
// picture gives a plain area of bkColor.
void QGlobalFunc::GetHeadImage(int iWidth, int iHeight, QImage& img, const QColor& bkColor)
{
    if (iWidth <= 0 || iHeight <= 0)
        return;
    QImage head(iWidth * 2, iHeight * 2, QImage::Format_ARGB32_Premultiplied);
    // Fills the whole rectangle, corners included, since the clip below applies to the picture
    // alone. The colour also shows through transparent parts of the picture.
    head.fill(bkColor);
    {
        QPainter painter(&head);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath circle;
        circle.addEllipse(QRectF(head.rect()));
        painter.setClipPath(circle);
        // Stretched to the full rectangle without keeping proportions, so a source that is not
        // shaped like the target is distorted.
        if (!img.isNull())
            painter.drawImage(QRectF(head.rect()), img);
    }
    img = head;
    ScaledImageByDevRatio(img);
}

void QGlobalFunc::makeCircleImage(QImage& img)
{
    if (img.width() <= 0 || img.height() <= 0)
        return;
    ensureAlpha(img);
    // The circle sits at the top left, not in the middle: for 100x60, r is 30 around (30, 30), and
    // everything right of x = 60 is cleared. The squares are 64-bit so that large pictures do not
    // overflow.
    const int r = std::min(img.width() / 2, img.height() / 2);
    const qint64 r2 = qint64(r) * r;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const qint64 dx = x - r;
            const qint64 dy = y - r;
            if (dx * dx + dy * dy > r2)
                img.setPixelColor(x, y, Qt::transparent);
        }
    }
}

int QGlobalFunc::RealSize(int iSize)
{
    // Multiplied, not shifted: negative offsets occur in layout code.
    return CPicResHelper::Is4KScreen() != 0 ? iSize * 2 : iSize;
}

QFrame* QGlobalFunc::AddShadow(QWidget* pWindow, QWidget* pContent, int iRadius, bool bWhite, bool bEnable,
                               bool bShort)
{
    if (!pWindow || !bEnable)
        return nullptr;
    const int s = RealSize(1);
    const int w = pWindow->width();
    const int h = pWindow->height();
    // The old size is read first because the content keeps it: 800x600 becomes 832x632, or 864x664
    // on 4K. Each call enlarges the window again, so call it once per window.
    pWindow->setFixedSize(w + 32 * s, h + 32 * s);

    // Owned by the window through Qt's parent link; callers may keep the returned pointer but need
    // not delete it.
    auto* frame = new QFrame(pWindow);
    const QString color = bWhite ? QStringLiteral("#FFFFFF") : QStringLiteral("#F8000000");
    frame->setStyleSheet(QStringLiteral("QFrame{background-color: ") + color + QStringLiteral(";border-radius:")
                         + QString::number(iRadius * s) + QStringLiteral("px;}"));
    // The frame is lower than the content: for a height of 600 without 4K it is 599, or 584 with
    // bShort.
    frame->setGeometry(16 * s, 16 * s, w, bShort ? h - 16 * s : h - s);

    auto* shadow = new QGraphicsDropShadowEffect(frame);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(0, 0, 0, 160));
    shadow->setBlurRadius(20);
    frame->setGraphicsEffect(shadow);
    frame->show();

    if (pContent) {
        pContent->setFixedSize(w, h);
        pContent->move(16 * s, 16 * s);
        pContent->show();
        // The frame was created later and would cover a content widget with the same parent, so
        // the content is brought to the front.
        pContent->raise();
    }
    return frame;
}

void QGlobalFunc::PaintShadow(QWidget* pWidget, QPainter& painter, int iShadowWidth, int iRadius, bool bWhite,
                              const QColor& color)
{
    if (!pWidget || iShadowWidth < 0)
        return;
    const QRect rc = pWidget->rect();
    const int k = iShadowWidth;
    // Paired with restore() below, so the caller's pen, brush and render hints survive.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath body;
    body.setFillRule(Qt::WindingFill);
    body.addRoundedRect(QRectF(rc.adjusted(k, k, -k, -k)), iRadius, iRadius);
    painter.fillPath(body, bWhite ? QColor(Qt::white) : color);

    // The base sets how far the shadow reaches before its alpha falls to 0: from 40, ring 6 still
    // has 3 and ring 7 has none; from 50, ring 10 has 2 and ring 11 none.
    const double base = k < 10 ? 40.0 : 50.0;
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < k; ++i) {
        QPainterPath ring;
        ring.setFillRule(Qt::WindingFill);
        // Ring 0 lies on the body's edge and the last one a pixel inside the widget's border. The
        // radius grows by one per ring to keep the corners concentric.
        const int inset = k - i;
        ring.addRoundedRect(QRectF(rc.adjusted(inset, inset, -inset, -inset)), iRadius + i, iRadius + i);
        // Wide shadows would reach a negative alpha on the outer rings: those stay clear.
        const int alpha = std::max(0, int(base - 15.0 * std::sqrt(double(i))));
        painter.setPen(QPen(QColor(0, 0, 0, alpha), 1));
        painter.drawPath(ring);
    }
    painter.restore();
}

void QGlobalFunc::MakeWidgetToCenter(QWidget* pWidget)
{
    if (!pWidget)
        return;
    QRect ref;
    QWidget* room = MsgBoxPlacement::meetingRoomWindow();
    QWidget* mainUi = MsgBoxPlacement::mainWindow();
    QWidget* login = MsgBoxPlacement::loginWindow();
    // Qt counts a minimised window as visible, hence the extra test that lets the next window take
    // over.
    if (room && room->isVisible() && !room->isMinimized())
        ref = room->geometry();
    else if (mainUi && mainUi->isVisible())
        ref = mainUi->geometry();
    else if (login && login->isVisible())
        ref = login->geometry();
    else
        ref = AppWindows::roomScreenArea();
    if (ref.isEmpty()) {
        // Before any window exists the room's screen area is empty; centring
        // on it would put the widget off screen.
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        ref = screen->availableGeometry();
    }
    // Uses the widget's present size, so size it before the call. A 400x300 widget on a 1000x800
    // area at (100, 50) goes to (400, 300).
    pWidget->move(ref.x() + (ref.width() - pWidget->width()) / 2, ref.y() + (ref.height() - pWidget->height()) / 2);
}

void QGlobalFunc::SetTextEditMaxLength(QAbstractScrollArea* pEdit, int iMaxLength)
{
    if (!pEdit) {
        qDebug() << "nullptr == abstractScrollArea";
        return;
    }
    auto* plain = qobject_cast<QPlainTextEdit*>(pEdit);
    auto* rich = qobject_cast<QTextEdit*>(pEdit);
    if (!plain && !rich)
        return;

    const QString text = plain ? plain->toPlainText() : rich->toPlainText();
    qDebug() << "[APP]SetTextEditMaxLength length:" << text.length() << ", max:" << iMaxLength;
    const int length = text.length();
    // A negative limit counts as 0 and empties the editor. Lengths are in UTF-16 units, so an
    // emoji outside the BMP counts as two.
    const int maxLength = std::max(0, iMaxLength);
    if (length <= maxLength)
        return;

    const int excess = length - maxLength;
    QTextCursor cursor = plain ? plain->textCursor() : rich->textCursor();
    const int pos = std::min(cursor.position(), length);
    // Cut what was typed or pasted last, just before the cursor; a cursor
    // closer to the start than the excess cuts from the start.
    int cutAt = std::max(0, pos - excess);
    // With 13 characters and a limit of 10, a cursor at 13 cuts 10 to 13, one at 8 cuts 5 to 8,
    // and one at 1 cuts 0 to 3. cutEnd cannot pass the text's length. The surrogate adjustments
    // below may leave the text slightly shorter than the limit.
    int cutEnd = cutAt + excess;
    // Never leave half of a surrogate pair behind.
    if (cutAt > 0 && text.at(cutAt).isLowSurrogate() && text.at(cutAt - 1).isHighSurrogate())
        --cutAt;
    if (cutEnd < length && text.at(cutEnd).isLowSurrogate() && text.at(cutEnd - 1).isHighSurrogate())
        ++cutEnd;
    QString shortened = text;
    shortened.remove(cutAt, cutEnd - cutAt);
    // setPlainText() emits textChanged; if that signal leads back here, the nested call finds the
    // text short enough and returns. It also drops the undo history and, in a QTextEdit, the
    // formatting.
    if (plain)
        plain->setPlainText(shortened);
    else
        rich->setPlainText(shortened);
    // Fetched again because setPlainText() resets the cursor. It is put where the cut was made, so
    // typing goes on there.
    cursor = plain ? plain->textCursor() : rich->textCursor();
    cursor.setPosition(std::min(cutAt, int(shortened.length())));
    if (plain)
        plain->setTextCursor(cursor);
    else
        rich->setTextCursor(cursor);
}

// ---- Avatars from the network ----

void QGlobalFunc::LimitHeadImageDownload(QNetworkReply* pReply, int ms)
{
    if (!pReply)
        return;
    // With the reply as context object, the timer's call is dropped if the reply is deleted first,
    // so the captured pointer is not used after that.
    QTimer::singleShot(ms, pReply, [pReply, ms] {
        if (pReply->isRunning()) {
            qWarning() << "[APP]head image not there after" << ms << "ms, cut off:" << pReply->url().host();
            // abort() sets an error and emits finished(), so the usual finished handler runs and
            // ReadHeadImage() gives it a null image.
            pReply->abort();
        }
    });
    // received is the running total. Exactly 2 MiB is still allowed, and the total may overshoot
    // by the last chunk before the abort.
    QObject::connect(pReply, &QNetworkReply::downloadProgress, pReply, [pReply](qint64 received, qint64) {
        if (received > kMaxHeadImageBytes && pReply->isRunning()) {
            qWarning() << "[APP]head image larger than" << kMaxHeadImageBytes << "bytes, cut off:" << pReply->url().host();
            pReply->abort();
        }
    });
}

void QGlobalFunc::FetchHeadImage(QNetworkAccessManager& net, const QString& qstrUrl, const char* road, QObject* context,
                                 const std::function<void(QNetworkReply*)>& started)
{
    if (qstrUrl.isEmpty())
        return;
    const QUrl url(qstrUrl);
    // QUrl turns the scheme into lower case, so "HTTPS" passes too. The log line names the scheme
    // but not the address.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        qWarning() << "[APP]" << road << "head image address refused, scheme:" << url.scheme();
        return;
    }
    // The callback is captured by copy, as the caller's reference may be gone when the reply
    // arrives. The limits are attached before started sees the reply.
    AvatarAddress::fetch(net, url, road, context, [started](QNetworkReply* pReply) {
        LimitHeadImageDownload(pReply);
        started(pReply);
    });
}

QImage QGlobalFunc::ReadHeadImage(QNetworkReply* pReply)
{
    // Call it once the reply has finished: a running one also reports NoError and would yield just
    // the bytes received so far.
    if (!pReply || pReply->error() != QNetworkReply::NoError)
        return {};
    // Asks for one byte over the limit so that an oversized body is recognised and refused instead
    // of being decoded cut short. Reading consumes the data, so a second call returns a null
    // image.
    return DecodeHeadImage(pReply->read(kMaxHeadImageBytes + 1));
}

QImage QGlobalFunc::DecodeHeadImage(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > kMaxHeadImageBytes)
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader uses the buffer without owning it; the buffer is declared first and therefore
    // outlives it.
    QImageReader reader(&buffer);
    // The header tells the size: a few bytes may ask for gigabytes. A zero
    // side tells nothing of what the frames will then ask for.
    const QSize size = reader.size();
    // isEmpty() also covers the invalid size given when the format is unknown or does not tell its
    // size. A picture of 4096x4096 is still accepted, about 64 MiB at 32 bits per pixel.
    if (size.isEmpty() || size.width() > kMaxHeadImageSide || size.height() > kMaxHeadImageSide)
        return {};
    QImage img = reader.read();
    // The decoder may still produce more than its header said.
    if (img.width() > kMaxHeadImageSide || img.height() > kMaxHeadImageSide)
        return {};
    // A failed decode leaves img null; its width of 0 passes the test above, so callers have to
    // check isNull().
    return img;
}
