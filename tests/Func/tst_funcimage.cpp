// Picture and widget helpers: SVG icons, recolouring, avatars, 4K sizes,
// shadows, centring and the editor length limit.
#include "TestSupport.h"

#include "Common/AvatarAddress.h"
#include "Common/GenerateResources.h"
#include "NorvaneAppManager.h"
#include "HubFont.h"
#include "QGlobalDataProcess.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>

#include <zlib.h>

namespace {

// Left half opaque red, right half empty: recolouring must keep the empty half empty.
const char kTestSvg[] = "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20' viewBox='0 0 20 20'>"
                        "<rect x='0' y='0' width='10' height='20' fill='#FF0000'/></svg>";

// Expected sizes are multiplied by this, so the same checks hold in a run at scale 1 and in one at
// scale 2.
qreal ratio()
{
    return qApp->devicePixelRatio();
}

// The format matters to callers: Format_RGB32 has no alpha channel and is used to test pictures
// that cannot store transparency themselves.
QImage filled(int w, int h, const QColor& c, QImage::Format format = QImage::Format_ARGB32)
{
    QImage img(w, h, format);
    img.fill(c);
    return img;
}

// A gzip stream of count zero bytes: an answer of a few bytes that inflates
// to count.
QByteArray gzipOfZeros(qint64 count)
{
    // The braces zero the structure, which leaves the allocator fields null; zlib then uses its
    // own allocation.
    z_stream stream{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own format.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    // One block of 1 MiB serves as input for every round, so the memory needed does not grow with
    // count.
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray out;
    char buffer[64 * 1024];
    qint64 left = count;
    int flush = Z_NO_FLUSH;
    // For 2.5 MiB this runs three times, with 1 MiB, 1 MiB and 0.5 MiB, the last with Z_FINISH. A
    // count of 0 still runs once, with no input, and so yields a complete, empty stream.
    while (flush != Z_FINISH) {
        const qint64 n = std::min<qint64>(left, zeros.size());
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        // deflate moves next_in forward, so it is set back to the start of the block each round.
        // The cast only satisfies the field's type; the input is read, not written.
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = uInt(n);
        // A completely filled buffer means more output may be waiting, so deflate is called again.
        // Space left over means this round's input is used up and, with Z_FINISH, that the stream
        // is complete.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            out.append(buffer, int(sizeof(buffer) - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

} // namespace

// Tests of QGlobalFunc's picture and widget helpers, mostly as data tables with expected sizes,
// colours or positions. initTestCase writes the SVG that several tests share, and cleanup puts the
// skin back after every row. Sizes are compared in device pixels, so they take in ratio(); pixel
// values are read at points chosen away from blurred edges.
class QGlobalFuncImage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void imagePath();
    void scaledImageAtRatio();
    void svgSizes_data();
    void svgSizes();
    void svgRecolour_data();
    void svgRecolour();
    void svgMissingGivesNull();
    void builtInSvgDrawnOnceKeepsEachCaller();
    void svgFileOnDiskReadEachTime();
    void headImageDecoding_data();
    void headImageDecoding();
    void headImageDownloadCutOff();
    // A download that does not end in time is cut off.
    void headImageDownloadTimeBound();
    void headImageCompressedAnswer();
    void alphaImage_data();
    void alphaImage();
    void changeImageColor();
    void changeImgApha_data();
    void changeImgApha();
    void changeImgAphaDrawnIconAsThroughColours_data();
    void changeImgAphaDrawnIconAsThroughColours();
    void circleImage();
    void circleImageEmpty();
    void headImage();

    void realSize_data();
    void realSize();
    void addShadow_data();
    void addShadow();
    void addShadowDisabled();
    void paintShadow_data();
    void paintShadow();

    void centreOnMainWindow();
    void centreOnLoginWindowWhenMainHidden();
    void centreOnScreenWithoutWindows();
    void centreIgnoresNull();

    void textEditMaxLength_data();
    void textEditMaxLength();
    void textEditMaxLengthOtherWidgets();

private:
    // Holds the pictures the tests write, and is deleted with the test object. Tests that need a
    // file of their own use a different name, so that half.svg stays as it was written.
    QTemporaryDir m_dir;
    QString m_svg;
};

void QGlobalFuncImage::initTestCase()
{
    // A failure in initTestCase makes QtTest skip the remaining tests, which would have no picture
    // to load.
    QVERIFY(m_dir.isValid());
    // The second run of this test sets a scale factor of 2.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2"))
        QCOMPARE(ratio(), 2.0);
    m_svg = m_dir.filePath(QStringLiteral("half.svg"));
    // The file is closed and flushed when f goes out of scope, so it is complete before the first
    // test reads it.
    QFile f(m_svg);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(kTestSvg);
}

void QGlobalFuncImage::cleanup()
{
    // The skin flag is static and outlives a test. Resetting it here also covers rows that fail,
    // as QtTest calls cleanup after those too.
    QGlobalFunc::m_bIsNewSkin = false;
    ZelSim::clearSwitches();
}

void QGlobalFuncImage::imagePath()
{
    QGlobalFunc::m_bIsNewSkin = false;
    QCOMPARE(ImagePath(), QStringLiteral(":/Image/"));
    QGlobalFunc::m_bIsNewSkin = true;
    QCOMPARE(ImagePath(), QStringLiteral(":/Image/skin2/"));
}

void QGlobalFuncImage::scaledImageAtRatio()
{
    const QImage original = filled(7, 5, Qt::blue);
    // The copy shares its pixels with original and so has the same cacheKey until somebody writes
    // to it; this is how the check below sees whether the image was touched.
    QImage img = original;
    QGlobalFunc::ScaledImageByDevRatio(img);
    // Fractions are dropped: at a ratio of 1.5, 7 x 5 becomes 10 x 7.
    QCOMPARE(img.size(), QSize(int(7 * ratio()), int(5 * ratio())));
    if (qFuzzyCompare(ratio(), 1.0))
        QCOMPARE(img.cacheKey(), original.cacheKey());   // left alone, not copied

    QImage null;
    QGlobalFunc::ScaledImageByDevRatio(null);
    QVERIFY(null.isNull());
    QPixmap nullPix;
    QGlobalFunc::ScaledPixmapByDevRatio(nullPix);
    QVERIFY(nullPix.isNull());
}

void QGlobalFuncImage::svgSizes_data()
{
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::newRow("16 x 16") << 16 << 16;
    QTest::newRow("20 x 20") << 20 << 20;
    QTest::newRow("40 x 28") << 40 << 28;
    QTest::newRow("1 x 1") << 1 << 1;
}

void QGlobalFuncImage::svgSizes()
{
    QFETCH(int, w);
    QFETCH(int, h);
    // Icons come out at twice the requested size, times the device ratio. 40 x 28 gives 80 x 56 at
    // ratio 1 and 160 x 112 at ratio 2. The product is truncated once, at the end.
    const QSize expected(int(2 * w * ratio()), int(2 * h * ratio()));
    QImage img;
    QGlobalFunc::GetSvgImage(m_svg, w, h, img);
    QCOMPARE(img.size(), expected);
    QPixmap pix;
    QGlobalFunc::GetSvgPixImage(m_svg, w, h, pix);
    QCOMPARE(pix.size(), expected);
}

void QGlobalFuncImage::svgRecolour_data()
{
    QTest::addColumn<bool>("newSkin");
    QTest::addColumn<bool>("recolour");
    QTest::addColumn<QString>("color");
    QTest::newRow("dark skin, recoloured") << false << true << QStringLiteral("#69A2FF");
    QTest::newRow("light skin, recoloured") << true << true << QStringLiteral("#14B0AC");
    // The light skin is on here as well, so the red shows that the skin alone does not change a
    // colour; the recolour flag must be set.
    QTest::newRow("not recoloured") << true << false << QStringLiteral("#FF0000");
}

void QGlobalFuncImage::svgRecolour()
{
    QFETCH(bool, newSkin);
    QFETCH(bool, recolour);
    QFETCH(QString, color);
    QGlobalFunc::m_bIsNewSkin = newSkin;
    QCOMPARE(GenerateResources::GetBtnOkColorHover().isEmpty(), false);

    QImage img;
    QGlobalFunc::GetSvgImage(m_svg, 20, 20, img, recolour, 1.0);
    QVERIFY(!img.isNull());
    // Sample well inside each half, away from the anti-aliased edge.
    const int y = img.height() / 2;
    // At ratio 1 the image is 40 wide and the edge of the rectangle lies at 20, so the samples at
    // 10 and 30 are ten pixels away from it.
    const QColor left = img.pixelColor(img.width() / 4, y);
    const QColor right = img.pixelColor(img.width() * 3 / 4, y);
    QCOMPARE(left.alpha(), 255);
    QCOMPARE(left.name(QColor::HexRgb).toUpper(), color);
    // Recolouring may replace the colour but not the alpha; otherwise the empty half would become
    // a solid block of the skin's colour.
    QCOMPARE(right.alpha(), 0);
    // The first and last pixel show that the drawing fills the whole image, without a margin or an
    // offset.
    QCOMPARE(img.pixelColor(0, 0).alpha(), 255);
    QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1).alpha(), 0);
}

void QGlobalFuncImage::svgMissingGivesNull()
{
    // The image starts out filled, so a null result proves that the function clears what the
    // caller passed in and does not leave an old picture behind.
    QImage img = filled(4, 4, Qt::red);
    QGlobalFunc::GetSvgImage(m_dir.filePath(QStringLiteral("none.svg")), 16, 16, img, true);
    QVERIFY(img.isNull());
    QPixmap pix(4, 4);
    QGlobalFunc::GetSvgPixImage(m_dir.filePath(QStringLiteral("none.svg")), 16, 16, pix);
    QVERIFY(pix.isNull());
    // The shared renderer still works afterwards.
    QGlobalFunc::GetSvgImage(m_svg, 16, 16, img);
    QVERIFY(!img.isNull());
}

// Built-in icons are drawn once per size: what one caller does to its copy
// never reaches the next caller, and another size is drawn at that size.
void QGlobalFuncImage::builtInSvgDrawnOnceKeepsEachCaller()
{
    // A path beginning with ":/" names a resource built into the program. Its content cannot
    // change while the program runs, which is what makes keeping the drawing possible.
    const QString icon = QStringLiteral(":/Image/share_arrow.svg");
    QImage plain;
    QGlobalFunc::GetSvgImage(icon, 20, 20, plain);
    QVERIFY(!plain.isNull());

    // Recolouring, fading and painting below each change the caller's own image. If one of them
    // worked on the kept drawing, the comparisons with plain further down would fail.
    QImage recoloured;
    QGlobalFunc::GetSvgImage(icon, 20, 20, recoloured, true);
    QVERIFY(recoloured != plain);
    QImage faded;
    QGlobalFunc::GetSvgImage(icon, 20, 20, faded);
    QGlobalFunc::ChangeImgApha(faded, 0.5);
    QPixmap painted;
    QGlobalFunc::GetSvgPixImage(icon, 20, 20, painted);
    {
        // The inner block ends the painter before anything else is asked for, so the green has
        // really been drawn into the pixmap by then.
        QPainter painter(&painted);
        painter.fillRect(painted.rect(), Qt::green);
    }

    QImage again;
    QGlobalFunc::GetSvgImage(icon, 20, 20, again);
    QCOMPARE(again, plain);
    QPixmap pixAgain;
    QGlobalFunc::GetSvgPixImage(icon, 20, 20, pixAgain);
    // Images of different formats are never equal in QImage's comparison, so the pixmap's image is
    // first brought to the format of plain.
    QCOMPARE(pixAgain.toImage().convertToFormat(plain.format()), plain);

    QImage larger;
    QGlobalFunc::GetSvgImage(icon, 32, 24, larger);
    // 32 x 24 doubles to 64 x 48. A drawing kept by name alone would return the earlier 40 x 40
    // here.
    QCOMPARE(larger.size(), QSize(int(64 * ratio()), int(48 * ratio())));
}

// A picture file may change between two calls: it is read again.
void QGlobalFuncImage::svgFileOnDiskReadEachTime()
{
    const QString path = m_dir.filePath(QStringLiteral("changing.svg"));
    // Each call closes the file on return, so the new content is on disk before the next read.
    const auto write = [&path](const char* colour) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'>"
                           "<rect x='0' y='0' width='20' height='20' fill='")
                + colour + "'/></svg>");
    };
    write("#FF0000");
    QImage img;
    QGlobalFunc::GetSvgImage(path, 20, 20, img);
    QCOMPARE(img.pixelColor(img.width() / 2, img.height() / 2).name(), QStringLiteral("#ff0000"));
    // Path and size are the same as in the first call, so a drawing kept by those two would still
    // be red.
    write("#0000FF");
    QGlobalFunc::GetSvgImage(path, 20, 20, img);
    QCOMPARE(img.pixelColor(img.width() / 2, img.height() / 2).name(), QStringLiteral("#0000ff"));
}

void QGlobalFuncImage::alphaImage_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<int>("opaqueResult");
    QTest::addColumn<int>("halfResult");
    QTest::newRow("unchanged") << 255 << 255 << 128;
    // 51 of 255 is a fifth: the opaque row becomes 51, and 128 * 51 / 255 = 25.6 becomes 26. The
    // alpha scales what a pixel already has and does not replace it.
    QTest::newRow("20 percent") << 51 << 51 << 26;
    QTest::newRow("none") << 0 << 0 << 0;
}

void QGlobalFuncImage::alphaImage()
{
    QFETCH(int, alpha);
    QFETCH(int, opaqueResult);
    QFETCH(int, halfResult);
    // The upper row is opaque and the lower one has alpha 128, so one picture covers both result
    // columns.
    QImage source(4, 2, QImage::Format_ARGB32);
    source.fill(QColor(255, 0, 0, 255));
    for (int x = 0; x < 4; ++x)
        source.setPixelColor(x, 1, QColor(255, 0, 0, 128));
    const QString path = m_dir.filePath(QStringLiteral("alpha.png"));
    QVERIFY(source.save(path));

    QImage img;
    // The requested 99 x 99 has no effect on this PNG: the result keeps the file's 4 x 2, times
    // the device ratio.
    QGlobalFunc::GetSvgAlphaImage(path, 99, 99, img, alpha);
    QCOMPARE(img.size(), QSize(int(4 * ratio()), int(2 * ratio())));
    // Scaling moves and blends pixels, so the single positions below can be compared with the
    // source only at ratio 1.
    if (!qFuzzyCompare(ratio(), 1.0))
        return;
    QVERIFY(qAbs(img.pixelColor(1, 0).alpha() - opaqueResult) <= 1);
    QVERIFY(qAbs(img.pixelColor(1, 1).alpha() - halfResult) <= 1);

    QImage missing = filled(2, 2, Qt::red);
    QGlobalFunc::GetSvgAlphaImage(m_dir.filePath(QStringLiteral("none.png")), 0, 0, missing, 51);
    QVERIFY(missing.isNull());
}

void QGlobalFuncImage::changeImageColor()
{
    // One pixel opaque, one partly transparent and one clear, each in another colour, to show that
    // the new colour does not depend on the old one and that alpha is kept.
    QImage img(3, 1, QImage::Format_ARGB32);
    img.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    img.setPixelColor(1, 0, QColor(0, 255, 0, 100));
    img.setPixelColor(2, 0, QColor(0, 0, 255, 0));
    QGlobalFunc::ChangeImageColor(img, QColor(QStringLiteral("#14B0AC")));
    QCOMPARE(img.pixelColor(0, 0), QColor(0x14, 0xB0, 0xAC, 255));
    QCOMPARE(img.pixelColor(1, 0).alpha(), 100);
    // QColor::rgb() reports an opaque colour whatever the alpha, so this compares the colour
    // alone; the alpha of 100 was checked separately.
    QCOMPARE(img.pixelColor(1, 0).rgb(), QColor(0x14, 0xB0, 0xAC).rgb());
    QCOMPARE(img.pixelColor(2, 0).alpha(), 0);

    // An image without alpha is wholly visible.
    QImage rgb = filled(2, 2, Qt::black, QImage::Format_RGB32);
    QGlobalFunc::ChangeImageColor(rgb, Qt::white);
    QCOMPARE(rgb.pixelColor(1, 1), QColor(Qt::white));
}

// A drawn icon's pixels (premultiplied) fade exactly as they do through
// QImage's own colours, for every alpha and every colour value under it.
void QGlobalFuncImage::changeImgAphaDrawnIconAsThroughColours_data()
{
    QTest::addColumn<double>("factor");
    QTest::newRow("toolbar 0.6") << 0.6;
    QTest::newRow("half") << 0.5;
    QTest::newRow("0.3") << 0.3;
    QTest::newRow("0.98") << 0.98;
}

void QGlobalFuncImage::changeImgAphaDrawnIconAsThroughColours()
{
    QFETCH(double, factor);
    // One row per alpha, one column per value at or under it, the value in
    // each channel (and shifted ones, so channels differ).
    QImage img(256, 256, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // In a premultiplied pixel no channel may exceed alpha, hence v stops at a. The modulo keeps
    // the other two channels in range as well: for a = 100 and v = 50 they are 350 % 101 = 47 and
    // 650 % 101 = 44.
    for (int a = 0; a < 256; ++a)
        for (int v = 0; v <= a; ++v)
            img.setPixel(v, a, qRgba(v, (v * 7) % (a + 1), (v * 13) % (a + 1), a));
    // The reference takes the slow way: pixelColor() divides the alpha out, setPixelColor()
    // multiplies the new one in. The helper's result must match it bit for bit, including these
    // roundings.
    QImage expected = img;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            QColor c = expected.pixelColor(x, y);
            if (c.alpha() > 0) {
                // The new alpha is truncated, not rounded: 255 * 0.5 = 127.5 gives 127.
                c.setAlpha(int(c.alpha() * factor));
                expected.setPixelColor(x, y, c);
            }
        }
    QGlobalFunc::ChangeImgApha(img, factor);
    // The format must survive, as pixel() returns the stored premultiplied value and the
    // comparison below would otherwise set unlike values side by side.
    QCOMPARE(img.format(), QImage::Format_ARGB32_Premultiplied);
    // Comparing pixel by pixel lets the message name the first difference; one comparison of the
    // 65536 pixels would only say that the images differ.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2: %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(img.pixel(x, y), 8, 16)
                                     .arg(expected.pixel(x, y), 8, 16)));
}

void QGlobalFuncImage::changeImgApha_data()
{
    QTest::addColumn<double>("factor");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("1.0 unchanged") << 1.0 << 255 << 255;
    // Fading starts below 0.99: this factor leaves the image alone, while 0.98 in the table for
    // drawn icons changes it.
    QTest::newRow("0.99 unchanged") << 0.99 << 200 << 200;
    // A factor of 0 does not hide the picture. Like a negative one, it counts as out of range and
    // leaves the image as it was.
    QTest::newRow("0 unchanged") << 0.0 << 255 << 255;
    QTest::newRow("negative unchanged") << -0.5 << 255 << 255;
    QTest::newRow("half of 255 is 127") << 0.5 << 255 << 127;
    QTest::newRow("0.8 of 200") << 0.8 << 200 << 160;
    // 3 * 0.25 = 0.75 is cut to 0, so a faint pixel can vanish altogether.
    QTest::newRow("0.25 of 3 truncates") << 0.25 << 3 << 0;
    QTest::newRow("transparent stays") << 0.5 << 0 << 0;
}

void QGlobalFuncImage::changeImgApha()
{
    QFETCH(double, factor);
    QFETCH(int, from);
    QFETCH(int, to);
    QImage img(2, 1, QImage::Format_ARGB32);
    img.fill(QColor(10, 20, 30, from));
    QGlobalFunc::ChangeImgApha(img, factor);
    QCOMPARE(img.pixelColor(1, 0).alpha(), to);
    // A pixel that has become fully transparent shows no colour, so its colour is not compared.
    if (to > 0)
        QCOMPARE(img.pixelColor(1, 0).rgb(), QColor(10, 20, 30).rgb());
}

void QGlobalFuncImage::circleImage()
{
    QImage img = filled(10, 6, Qt::red);
    QGlobalFunc::makeCircleImage(img);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            // The radius is half the shorter side, here 3, and the centre is (3, 3), so in a wide
            // picture the circle stays at the left. The rim belongs to it: (6, 3) gives 9 <= 9 and
            // stays, (7, 3) gives 16 and is cleared.
            const bool inside = (x - 3) * (x - 3) + (y - 3) * (y - 3) <= 9;
            QCOMPARE(img.pixelColor(x, y).alpha(), inside ? 255 : 0);
        }
    }
    // Without alpha channel the outside still becomes transparent.
    QImage rgb = filled(8, 8, Qt::green, QImage::Format_RGB32);
    QGlobalFunc::makeCircleImage(rgb);
    // With radius 4 around (4, 4) the corner is at a squared distance of 32, beyond 16. The image
    // has to gain an alpha channel for this pixel to become clear.
    QCOMPARE(rgb.pixelColor(0, 0).alpha(), 0);
    QCOMPARE(rgb.pixelColor(4, 4).alpha(), 255);
}

void QGlobalFuncImage::circleImageEmpty()
{
    QImage null;
    QGlobalFunc::makeCircleImage(null);
    QVERIFY(null.isNull());
    QImage thin = filled(1, 5, Qt::red);
    QGlobalFunc::makeCircleImage(thin);   // radius 0: only (0, 0) stays
    QCOMPARE(thin.pixelColor(0, 0).alpha(), 255);
    QCOMPARE(thin.pixelColor(0, 1).alpha(), 0);
}

void QGlobalFuncImage::headImage()
{
    // The 5 x 5 source is far smaller than the result, so the test also covers enlarging the
    // picture to fill the circle.
    QImage img = filled(5, 5, Qt::red);
    QGlobalFunc::GetHeadImage(16, 16, img, Qt::white);
    QCOMPARE(img.size(), QSize(int(32 * ratio()), int(32 * ratio())));
    QCOMPARE(img.pixelColor(img.width() / 2, img.height() / 2), QColor(Qt::red));
    // The corners lie outside the circle and must carry the background colour, not transparency.
    QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(img.pixelColor(img.width() - 1, img.height() - 1), QColor(Qt::white));

    // No picture yet: a plain circle area of the background colour.
    QImage none;
    QGlobalFunc::GetHeadImage(8, 8, none, Qt::blue);
    QCOMPARE(none.pixelColor(none.width() / 2, none.height() / 2), QColor(Qt::blue));
}

void QGlobalFuncImage::realSize_data()
{
    QTest::addColumn<int>("is4K");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("ordinary 12") << 0 << 12 << 12;
    QTest::newRow("ordinary 0") << 0 << 0 << 0;
    QTest::newRow("4K 12") << 1 << 12 << 24;
    QTest::newRow("4K 20") << 1 << 20 << 40;
    QTest::newRow("4K 0") << 1 << 0 << 0;
    QTest::newRow("4K negative") << 1 << -5 << -10;
    QTest::newRow("ordinary negative") << 0 << -5 << -5;
}

void QGlobalFuncImage::realSize()
{
    QFETCH(int, is4K);
    QFETCH(int, size);
    QFETCH(int, expected);
    ZelSim::setResult(QStringLiteral("CPicResHelper::Is4KScreen"), is4K);
    // Checks that the simulated answer took effect first, so a failure in the next line points to
    // RealSize itself.
    QCOMPARE(CPicResHelper::Is4KScreen(), is4K);
    QCOMPARE(QGlobalFunc::RealSize(size), expected);
}

void QGlobalFuncImage::addShadow_data()
{
    QTest::addColumn<int>("is4K");
    QTest::addColumn<bool>("white");
    QTest::addColumn<bool>("shortFrame");
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QRect>("frameRect");
    QTest::addColumn<QString>("style");
    // The 400 x 300 window gains 16 pixels on every side, giving 432 x 332. The frame is one pixel
    // lower than the content, 299, and a short frame loses 15 more, 284. On a 4K screen these
    // amounts double: 32 around, 298 and 268, and a corner radius of 12.
    QTest::newRow("ordinary") << 0 << true << false << QSize(432, 332) << QRect(16, 16, 400, 299)
                              << QStringLiteral("QFrame{background-color: #FFFFFF;border-radius:6px;}");
    QTest::newRow("ordinary short dark") << 0 << false << true << QSize(432, 332) << QRect(16, 16, 400, 284)
                                         << QStringLiteral("QFrame{background-color: #F8000000;border-radius:6px;}");
    QTest::newRow("4K") << 1 << true << false << QSize(464, 364) << QRect(32, 32, 400, 298)
                        << QStringLiteral("QFrame{background-color: #FFFFFF;border-radius:12px;}");
    QTest::newRow("4K short") << 1 << true << true << QSize(464, 364) << QRect(32, 32, 400, 268)
                              << QStringLiteral("QFrame{background-color: #FFFFFF;border-radius:12px;}");
}

void QGlobalFuncImage::addShadow()
{
    QFETCH(int, is4K);
    QFETCH(bool, white);
    QFETCH(bool, shortFrame);
    QFETCH(QSize, windowSize);
    QFETCH(QRect, frameRect);
    QFETCH(QString, style);
    ZelSim::setResult(QStringLiteral("CPicResHelper::Is4KScreen"), is4K);
    QWidget window;
    window.resize(400, 300);
    // Hidden on purpose: the check further down that it is no longer hidden then shows that
    // AddShadow itself brings the content up.
    auto* content = new QWidget(&window);
    content->hide();

    QFrame* frame = QGlobalFunc::AddShadow(&window, content, 6, white, true, shortFrame);

    QVERIFY(frame);
    QCOMPARE(frame->parentWidget(), &window);
    QCOMPARE(window.size(), windowSize);
    // Equal minimum and maximum fix the window at its enlarged size, so the room left for the
    // shadow cannot be resized away.
    QCOMPARE(window.minimumSize(), windowSize);
    QCOMPARE(window.maximumSize(), windowSize);
    QCOMPARE(frame->geometry(), frameRect);
    QCOMPARE(frame->styleSheet(), style);
    auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(frame->graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->offset(), QPointF(0, 0));
    QCOMPARE(effect->color(), QColor(0, 0, 0, 160));
    // The blur stays at 20 on a 4K screen too, although the margins and the corner radius double
    // there.
    QCOMPARE(effect->blurRadius(), 20.0);
    // The content keeps its original 400 x 300 and only moves to the frame's top left corner, so
    // it reaches a little below the frame, which is lower.
    QCOMPARE(content->geometry(), QRect(frameRect.topLeft(), QSize(400, 300)));
    QVERIFY(!content->isHidden());
    // The content lies above the frame.
    const QObjectList kids = window.children();
    // Qt paints siblings in the order of the children list, later ones on top, so a higher index
    // means the content covers the frame.
    QVERIFY(kids.indexOf(content) > kids.indexOf(frame));
}

void QGlobalFuncImage::addShadowDisabled()
{
    QWidget window;
    window.resize(400, 300);
    // The fifth argument switches the shadow off: no frame is returned, and the window keeps its
    // size and gets no new child.
    QCOMPARE(QGlobalFunc::AddShadow(&window, nullptr, 6, true, false, false), static_cast<QFrame*>(nullptr));
    QCOMPARE(window.size(), QSize(400, 300));
    QVERIFY(window.findChildren<QFrame*>().isEmpty());
    // Without a window nothing is built, even with the shadow switched on.
    QCOMPARE(QGlobalFunc::AddShadow(nullptr, &window, 6, true, true, false), static_cast<QFrame*>(nullptr));

    // No content widget: the frame alone.
    QFrame* frame = QGlobalFunc::AddShadow(&window, nullptr, 6, true, true, false);
    QVERIFY(frame);
    QCOMPARE(window.size(), QSize(432, 332));
}

void QGlobalFuncImage::paintShadow_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("white");
    QTest::newRow("8, white") << 8 << true;
    QTest::newRow("8, colour") << 8 << false;
    QTest::newRow("9: outer ring would go negative") << 9 << true;
    QTest::newRow("13: outer rings would go negative") << 13 << true;
    QTest::newRow("20") << 20 << true;
}

void QGlobalFuncImage::paintShadow()
{
    QFETCH(int, width);
    QFETCH(bool, white);
    QWidget widget;
    widget.resize(120, 90);
    QImage img(120, 90, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without this the alpha values read below would mean
    // nothing.
    img.fill(Qt::transparent);
    const QColor fill(QStringLiteral("#4B4F58"));
    {
        // The painter lives in its own block, so drawing is finished before the pixels are read.
        QPainter painter(&img);
        QGlobalFunc::PaintShadow(&widget, painter, width, 4, white, fill);
        // The painter's state is handed back as it was.
        QVERIFY(!painter.testRenderHint(QPainter::Antialiasing));
    }
    // Half the height keeps the samples clear of the rounded corners, so the alpha there depends
    // on the distance to the left edge alone.
    const int y = 45;
    QCOMPARE(img.pixelColor(60, y), white ? QColor(Qt::white) : fill);
    // The shadow fades outward and has vanished at the outer edge; rings with
    // a negative alpha in the formula stay clear instead of turning opaque.
    QVERIFY2(img.pixelColor(0, y).alpha() <= 2, qPrintable(QString::number(img.pixelColor(0, y).alpha())));
    // Going inward, alpha may not drop by more than 1, which allows for rounding. The ceiling of
    // 60 catches a ring that turned opaque, which a check for rising values alone would let pass.
    int previous = 0;
    for (int x = 0; x < width - 1; ++x) {
        const int a = img.pixelColor(x, y).alpha();
        QVERIFY2(a >= previous - 1, qPrintable(QStringLiteral("x=%1 alpha=%2 previous=%3").arg(x).arg(a).arg(previous)));
        QVERIFY2(a <= 60, qPrintable(QStringLiteral("x=%1 alpha=%2").arg(x).arg(a)));
        previous = a;
    }
    // Without this check a shadow that was not drawn at all would satisfy the loop above.
    QVERIFY(img.pixelColor(width - 2, y).alpha() > 0);
}

void QGlobalFuncImage::centreOnMainWindow()
{
    TestSupport::ScopedUserData data;
    NorvaneAppManager manager;
    QMainWindow mainWindow;
    // The odd width, and the dialog's odd height, make both halves fractional: (801 - 300) / 2
    // gives 250 and (600 - 201) / 2 gives 199, so the dialog belongs at (350, 249).
    mainWindow.setGeometry(100, 50, 801, 600);
    mainWindow.show();
    // The manager knows the window only by its declared class.
    manager.m_pMainUiDlg = reinterpret_cast<MainUiDlg*>(&mainWindow);
    // MakeWidgetToCenter is given no reference window; the test passes the windows on through this
    // global manager pointer.
    QGlobalDataProcess::Instance().m_pAppManager = &manager;

    QWidget dlg;
    dlg.resize(300, 201);
    QGlobalFunc::MakeWidgetToCenter(&dlg);
    QCOMPARE(dlg.pos(), QPoint(100 + (801 - 300) / 2, 50 + (600 - 201) / 2));

    // Larger than the reference: halves rounded toward zero.
    dlg.resize(1000, 700);
    QGlobalFunc::MakeWidgetToCenter(&dlg);
    // 801 - 1000 = -199 is halved to -99, not -100, so x is 1; y is 50 - 50 = 0. The dialog then
    // extends beyond the window on both sides.
    QCOMPARE(dlg.pos(), QPoint(100 - 199 / 2, 50 - 100 / 2));

    // The manager is a local object, so the global pointer is cleared before it goes away and
    // later tests start without one.
    QGlobalDataProcess::Instance().m_pAppManager = nullptr;
}

void QGlobalFuncImage::centreOnLoginWindowWhenMainHidden()
{
    TestSupport::ScopedUserData data;
    NorvaneAppManager manager;
    QMainWindow mainWindow;
    // Never shown, so its geometry must not count. Centring on it would give (400, 350), clearly
    // different from the (300, 300) expected from the login window.
    mainWindow.setGeometry(0, 0, 1000, 800);   // hidden
    QMainWindow login;
    login.setGeometry(200, 100, 400, 500);
    login.show();
    manager.m_pMainUiDlg = reinterpret_cast<MainUiDlg*>(&mainWindow);
    manager.m_pAppDlgBase = reinterpret_cast<AppDlgBase*>(&login);
    QGlobalDataProcess::Instance().m_pAppManager = &manager;

    QWidget dlg;
    dlg.resize(200, 100);
    QGlobalFunc::MakeWidgetToCenter(&dlg);
    QCOMPARE(dlg.pos(), QPoint(300, 300));

    QGlobalDataProcess::Instance().m_pAppManager = nullptr;
}

void QGlobalFuncImage::centreOnScreenWithoutWindows()
{
    TestSupport::ScopedUserData data;
    QGlobalDataProcess::Instance().m_pAppManager = nullptr;
    QWidget dlg;
    dlg.resize(200, 100);
    QGlobalFunc::MakeWidgetToCenter(&dlg);
    // The available area leaves out panels and docks and need not begin at 0, so its x and y are
    // added to the centred offset.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(dlg.pos(), QPoint(screen.x() + (screen.width() - 200) / 2, screen.y() + (screen.height() - 100) / 2));
}

void QGlobalFuncImage::centreIgnoresNull()
{
    // There is nothing to compare: the test passes if the call returns.
    QGlobalFunc::MakeWidgetToCenter(nullptr);
}

void QGlobalFuncImage::textEditMaxLength_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCursor");
    const QString twelve = QStringLiteral("abcdefghijkl");
    QTest::newRow("typed at the end") << false << twelve << 12 << 10 << QStringLiteral("abcdefghij") << 10;
    // Two characters are too many, and they are taken from just before the cursor, where a paste
    // has put them: "de" goes and the cursor moves from 5 to 3. The rest of the text, after the
    // cursor, is kept.
    QTest::newRow("pasted at the start") << false << twelve << 5 << 10 << QStringLiteral("abcfghijkl") << 3;
    QTest::newRow("rich editor") << true << twelve << 12 << 10 << QStringLiteral("abcdefghij") << 10;
    QTest::newRow("within the limit") << false << twelve << 4 << 12 << twelve << 4;
    QTest::newRow("empty") << false << QString() << 0 << 10 << QString() << 0;
    // Only one character stands before the cursor but two must go, so the cut also takes the one
    // after it: "ab" is removed and the cursor ends at 0.
    QTest::newRow("cursor before the excess") << false << twelve << 1 << 10 << QStringLiteral("cdefghijkl") << 0;
    QTest::newRow("limit 0") << false << twelve << 12 << 0 << QString() << 0;
    QTest::newRow("CJK") << false << QStringLiteral("会议主题会议") << 6 << 4 << QStringLiteral("会议主题") << 4;
    // An emoji is two UTF-16 units; the cut never splits it.
    QTest::newRow("emoji across the cut")
        << false << (QStringLiteral("abcdefghi") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("x")) << 12
        << 10 << QStringLiteral("abcdefghi") << 9;
    const QString longText(5000, QLatin1Char('z'));
    QTest::newRow("very long paste") << false << longText << 5000 << 2000 << QString(2000, QLatin1Char('z')) << 2000;
}

void QGlobalFuncImage::textEditMaxLength()
{
    QFETCH(bool, rich);
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(int, max);
    QFETCH(QString, expected);
    QFETCH(int, expectedCursor);
    QPlainTextEdit plain;
    QTextEdit richEdit;
    // QAbstractScrollArea is the common base of both editors and what SetTextEditMaxLength takes,
    // so the function has to find out for itself which kind it was given.
    QAbstractScrollArea* edit = rich ? static_cast<QAbstractScrollArea*>(&richEdit) : &plain;
    QTextCursor c;
    if (rich) {
        richEdit.setPlainText(text);
        c = richEdit.textCursor();
    } else {
        plain.setPlainText(text);
        c = plain.textCursor();
    }
    // textCursor() returns a copy, so moving it changes nothing in the editor until
    // setTextCursor() hands it back.
    c.setPosition(cursor);
    if (rich)
        richEdit.setTextCursor(c);
    else
        plain.setTextCursor(c);

    // In the emoji row the text has 9 + 2 + 1 = 12 units and the limit is 10. Removing the last
    // two would leave half an emoji, so three go and 9 units remain, one fewer than allowed.
    QGlobalFunc::SetTextEditMaxLength(edit, max);

    QCOMPARE(rich ? richEdit.toPlainText() : plain.toPlainText(), expected);
    QCOMPARE(rich ? richEdit.textCursor().position() : plain.textCursor().position(), expectedCursor);
}

void QGlobalFuncImage::textEditMaxLengthOtherWidgets()
{
    QGlobalFunc::SetTextEditMaxLength(nullptr, 10);
    QScrollArea area;   // neither kind of text editor: ignored
    QGlobalFunc::SetTextEditMaxLength(&area, 0);
    QVERIFY(area.widget() == nullptr);
}

// Avatars come from any server: their size is bounded before they are read.
void QGlobalFuncImage::headImageDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decoded");
    QImage small(8, 8, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QByteArray png;
    // The PNG is encoded in memory, so the rows have real picture data at hand without a file.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");
    QTest::newRow("a small picture") << png << true;
    QTest::newRow("no picture") << QByteArray("<html>not found</html>") << false;
    QTest::newRow("empty") << QByteArray() << false;
    // A header of a few bytes asking for ten gigapixels.
    QTest::newRow("huge by its header") << QByteArray("P5\n100000 100000\n255\n") + QByteArray(64, 'x') << false;
    // The picture at the front is the one that decodes in the first row, so it is the total
    // length, above the limit by the size of that PNG, that gets these bytes refused.
    QTest::newRow("too many bytes") << png + QByteArray(int(QGlobalFunc::kMaxHeadImageBytes), '\0') << false;
    // A GIF whose header reads as zero high, yet decodes 26636 high.
    QTest::newRow("gif of zero height, then huge")
        << QByteArray::fromHex("47494638376100000c68740a1a2c2c00000000000000000000000000000000000000000000000000")
        << false;
}

void QGlobalFuncImage::headImageDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decoded);
    // A null image stands for every refusal; the caller cannot tell a broken picture from one that
    // is too large.
    QCOMPARE(!QGlobalFunc::DecodeHeadImage(bytes).isNull(), decoded);
}

void QGlobalFuncImage::headImageDownloadCutOff()
{
    // A server that sends more than an avatar may have, endlessly.
    QTcpServer server;
    // Without a port number the system picks a free one, which the address below takes from
    // serverPort().
    QVERIFY(server.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // No Content-Length is sent, so the client cannot refuse by the announced size and has to
        // count the bytes as they arrive.
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\n\r\n");
        const QByteArray chunk(64 * 1024, 'x');
        // Keeps roughly 256 KiB queued and goes on whenever some of it has been written. The bound
        // of 64 times the limit ends the flood if the client never hangs up, so the test fails
        // instead of filling memory.
        auto pump = [socket, chunk, &sent] {
            while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 256 * 1024
                   && sent < 64 * QGlobalFunc::kMaxHeadImageBytes) {
                socket->write(chunk);
                sent += chunk.size();
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, pump);
        pump();
    });
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1/a.png").arg(server.serverPort()))));
    // Set before the event loop runs again, so no byte can arrive uncounted.
    QGlobalFunc::LimitHeadImageDownload(reply);
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
    // This is the error an aborted reply carries. A server that closed the connection or could not
    // be reached would leave another one.
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QVERIFY(QGlobalFunc::ReadHeadImage(reply).isNull());
    // The server stopped short of its own bound, so it was the client that ended the transfer.
    QVERIFY(sent < 64 * QGlobalFunc::kMaxHeadImageBytes);
    reply->deleteLater();
}

void QGlobalFuncImage::headImageDownloadTimeBound()
{
    // A server that takes the request and never answers.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(
        QUrl(QStringLiteral("http://127.0.0.1:%1/a.png").arg(server.serverPort()))));
    // A short bound in place of the default keeps the test quick; the long limits below apply only
    // if the cut-off fails.
    QGlobalFunc::LimitHeadImageDownload(reply, 300);
    // Waiting for the connection first shows that the server was reached, so the cancelled reply
    // is not merely a failed connection.
    QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 60000);
    QCOMPARE(reply->error(), QNetworkReply::OperationCanceledError);
    QVERIFY(QGlobalFunc::ReadHeadImage(reply).isNull());
    reply->deleteLater();
}

// A small gzip answer that inflates to far more than an avatar may have:
// asked for as stored, the client keeps the few bytes that came, also from
// a server that compresses anyway, and they are no picture.
void QGlobalFuncImage::headImageCompressedAnswer()
{
    const QByteArray body = gzipOfZeros(32 * QGlobalFunc::kMaxHeadImageBytes);
    // The compressed body must stay below the limit. If it were larger, the ordinary limit on
    // received bytes would end the download and the test would say nothing about inflating.
    QVERIFY(!body.isEmpty() && body.size() < QGlobalFunc::kMaxHeadImageBytes);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray request;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, &request, &body] {
            request += socket->readAll();
            // A request may arrive in pieces, so the answer waits for the blank line that ends its
            // headers. The property keeps data that comes later from triggering a second answer.
            if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Encoding: gzip\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        });
    });
    QNetworkAccessManager network;
    // What the avatar fetch sends, to this computer, which the fetch refuses.
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/a.png").arg(server.serverPort()));
    // Qt inflates an answer by itself only when it chose the Accept-Encoding header. A request
    // that brings its own gets the bytes as they were sent, which is why the header is checked at
    // the end.
    QNetworkReply* reply = network.get(AvatarAddress::pinnedRequest(url, QHostAddress(QHostAddress::LocalHost)));
    QGlobalFunc::LimitHeadImageDownload(reply);
    qint64 kept = 0;
    // Records the largest amount the reply ever held, as inflated data would show up here. The
    // reading after the reply has finished covers bytes that came without a further signal.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, &kept] { kept = std::max(kept, reply->bytesAvailable()); });
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), TestWaits::kHangMs);
    kept = std::max(kept, reply->bytesAvailable());
    QVERIFY2(kept <= QGlobalFunc::kMaxHeadImageBytes, qPrintable(QStringLiteral("%1 bytes kept").arg(kept)));
    QVERIFY(QGlobalFunc::ReadHeadImage(reply).isNull());
    // Header names may be in any case, hence toLower(). With the line breaks included, the value
    // must be exactly "identity" and not a list that also offers gzip.
    QVERIFY2(request.toLower().contains("\r\naccept-encoding: identity\r\n"), request.constData());
    reply->deleteLater();
}

ZEL_TEST_MAIN(QGlobalFuncImage)
#include "tst_funcimage.moc"
