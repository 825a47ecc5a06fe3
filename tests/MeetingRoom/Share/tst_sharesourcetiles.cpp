// What a share-source tile shows: window titles of other programs cleaned
// of invisible characters (the owner's name when nothing is left), the
// thumbnail fitted into its box, and the library's pixel buffer as a picture.
#include "TestSupport.h"

#include "MeetingRoom/Share/ShareSourceTiles.h"
#include "ZelRTCHelper.h"

#include <vector>

// Checks the static helpers of ShareSourceTiles without opening a window. Three of the tests are
// table driven: Qt Test fills the rows from the slot ending in _data and then runs its namesake
// once per row, which fetches the columns by name. The helpers take plain values, so the rows are
// independent and share no state.
class TstShareSourceTiles : public QObject {
    Q_OBJECT

private slots:
    void windowNames_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "项目计划.txt" << "文本编辑器" << "项目计划.txt";
        QTest::newRow("zero-width and direction marks")
            << QString::fromUtf16(u"\u200b报告\u200f\u202e.pdf\ufeff") << "阅读器" << "报告.pdf";
        // Visible characters can go too: the ellipsis and the em dash are dropped from the middle.
        // Something is left, so the empty owner is not used.
        QTest::newRow("ellipsis and em dash") << QString::fromUtf16(u"下载\u2026\u2014浏览器") << "" << "下载浏览器";
        QTest::newRow("invisible only: the owner") << QString::fromUtf16(u"\u200b\u2061\u2064") << "终端" << "终端";
        QTest::newRow("empty: the owner") << "" << "终端" << "终端";
        QTest::newRow("nothing at all") << "" << "" << "";
        QTest::newRow("spaces are kept for the tile to trim") << "  笔记 " << "x" << "  笔记 ";
    }
    void windowNames()
    {
        QFETCH(QString, title);
        QFETCH(QString, owner);
        QFETCH(QString, name);
        QCOMPARE(ShareSourceTiles::windowName(title, owner), name);
    }

    void tileTextIsTrimmed()
    {
        QCOMPARE(ShareSourceTiles::tileText(QString::fromUtf16(u" \u200b 白板 \u2028")), QStringLiteral("白板"));
        // With no owner to fall back on, a text of nothing but such characters ends up empty.
        QVERIFY(ShareSourceTiles::tileText(QString::fromUtf16(u"\u2000\u206f\ufeff ")).isEmpty());
    }

    void thumbnailPlaces_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<QRect>("place");
        // The height limits: 80 * 1920 / 1080 gives a width of 142, and half of the 3 spare
        // pixels, rounded down, moves the left edge from 8 to 9.
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRect(9, 8, 142, 80);
        QTest::newRow("2560 x 1080") << QSize(2560, 1080) << QRect(8, 17, 145, 61);
        QTest::newRow("exactly the box") << QSize(145, 80) << QRect(8, 8, 145, 80);
        QTest::newRow("portrait") << QSize(600, 1200) << QRect(60, 8, 40, 80);
        // Scaled to 145 wide the height would round to 0; it is kept at 1 and centred, 8 + 79 / 2
        // = 47.
        QTest::newRow("a line across") << QSize(4000, 1) << QRect(8, 47, 145, 1);
        QTest::newRow("a line down") << QSize(1, 4000) << QRect(80, 8, 1, 80);
        QTest::newRow("no picture") << QSize(0, 0) << QRect();
        QTest::newRow("no height") << QSize(100, 0) << QRect();
    }
    void thumbnailPlaces()
    {
        QFETCH(QSize, image);
        QFETCH(QRect, place);
        QCOMPARE(ShareSourceTiles::thumbnailRect(image), place);
    }

    void pixelBuffers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("pixels");
        QTest::addColumn<bool>("picture");
        QTest::newRow("a thumbnail") << 4 << 3 << true << true;
        QTest::newRow("no pixels") << 4 << 3 << false << false;
        QTest::newRow("no width") << 0 << 3 << true << false;
        QTest::newRow("negative height") << 4 << -3 << true << false;
        // The test's buffer holds 12 pixels, so this width has to be refused before a pixel is
        // read.
        QTest::newRow("beyond any thumbnail") << 100000 << 1 << true << false;
    }
    void pixelBuffers()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, pixels);
        QFETCH(bool, picture);
        std::vector<unsigned int> data(12, 0xFF336699u);
        const ZelShareImageBuffer buffer{pixels ? data.data() : nullptr, width, height};
        const QPixmap pixmap = ShareSourceTiles::pixmapOf(&buffer);
        QCOMPARE(!pixmap.isNull(), picture);
        if (picture) {
            QCOMPARE(pixmap.size(), QSize(width, height));
            // The last pixel of the 4 x 3 picture, so a wrong row length or a cut last row would
            // show here.
            QCOMPARE(pixmap.toImage().pixel(3, 2), 0xFF336699u);
        }
        QVERIFY(ShareSourceTiles::pixmapOf(nullptr).isNull());
    }
};

ZEL_TEST_MAIN(TstShareSourceTiles)
#include "tst_sharesourcetiles.moc"
