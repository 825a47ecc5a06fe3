// The spinners and the empty-list placeholder: sizes, how their angles turn,
// and what the placeholder paints where.
#include "KitTestSupport.h"

#include "Component/ListLoadingItemWgt.h"
#include "Component/LoadingAnimation.h"
#include "Component/LoadingWgt.h"
#include "Component/WidgetNoApply.h"
#include "QGlobalFunc.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

// Only what the widget's own paintEvent draws, over a known background.
QImage paintOver(QWidget* w, const QColor& background = Qt::magenta)
{
    // The image takes the widget's size, so an empty widget gives an image that cannot be painted
    // on; callers with such sizes skip this helper.
    QImage img(w->size(), QImage::Format_ARGB32);
    img.fill(background);
    // Passing DrawChildren alone leaves out the window background, so pixels the widget does not
    // paint keep the given colour. Rendering runs paintEvent, which for LoadingWgt also moves the
    // angle on.
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// Each channel may differ by the tolerance on its own; alpha is ignored.
bool near(QRgb a, const QColor& b, int tolerance = 6)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
        && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

// Rows [y0, y1) that contain a pixel close to the colour.
int rowsWithColour(const QImage& img, int y0, int y1, const QColor& c, int tolerance = 6)
{
    // The range is clipped to the image, so callers may pass bounds beyond it; an empty range
    // gives 0.
    int rows = 0;
    for (int y = qMax(0, y0); y < qMin(img.height(), y1); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            if (near(img.pixel(x, y), c, tolerance)) {
                ++rows;
                // One match is enough, so a row counts once however many pixels match.
                break;
            }
        }
    }
    return rows;
}

} // namespace

class TstLoadingWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Lives from the first test to the last, so all widgets here are built while it is in place.
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanupTestCase() { m_data.reset(); }

    void loadingAnimationTurnsOneDegreePerTickAndPassesBoth360And0()
    {
        LoadingAnimation spinner;
        QCOMPARE(spinner.size(), QSize(40, 40));
        QCOMPARE(spinner.windowTitle(), QStringLiteral("LoaingAnimation"));
        QCOMPARE(spinner.angle(), 0);
        // A repaint draws it where it is: two paints of one moment are alike.
        QCOMPARE(paintOver(&spinner), paintOver(&spinner));
        QCOMPARE(spinner.angle(), 0);
        // Its timer turns it, the angle seen after each tick.
        auto* timer = spinner.findChild<QTimer*>();
        QVERIFY(timer);
        QList<int> seen;
        // Slots run in the order they were connected. The expected first value of 1 needs the
        // widget's own slot to have turned the angle before this one reads it.
        connect(timer, &QTimer::timeout, &spinner, [&] { seen << spinner.angle(); });
        spinner.startTimer(true, 1);
        // The last index read below is 361, so at least 362 ticks must have been recorded.
        QTRY_VERIFY(seen.size() >= 362);
        spinner.startTimer(false, 1);
        QCOMPARE(seen.at(0), 1);
        // Entry i holds i + 1 up to this point. 360 is a step of its own before 0, so the values 0
        // to 360 make 361 steps.
        QCOMPARE(seen.at(359), 360);
        QCOMPARE(seen.at(360), 0);   // a turn takes 361 steps
        QCOMPARE(seen.at(361), 1);
    }

    void loadingAnimationPaintsItsPicture()
    {
        LoadingAnimation spinner;
        const QImage img = paintOver(&spinner);
        // One row with a pixel near the blue is enough; the tolerance of 20 leaves room for
        // blended edges.
        QVERIFY(rowsWithColour(img, 0, 40, QColor("#3377FF"), 20) > 0);
    }

    void loadingAnimationRunsOnlyBetweenStartAndStop()
    {
        LoadingAnimation spinner;
        QVERIFY(!spinner.isTurning());
        spinner.startTimer(true, 10);
        QVERIFY(spinner.isTurning());
        spinner.show();
        // Waits for more than one step, which shows that the timer keeps running.
        QTRY_VERIFY(spinner.angle() > 2);
        spinner.startTimer(false, 10);
        QVERIFY(!spinner.isTurning());
    }

    void loadingWgtIsHiddenAndAsLargeAsItsPicture()
    {
        QWidget parent;
        LoadingWgt spinner(&parent);
        QCOMPARE(spinner.size(), QSize(32, 32));
        // Equal limits make the size fixed, so a layout cannot stretch the spinner.
        QCOMPARE(spinner.minimumSize(), spinner.maximumSize());
        QVERIFY(spinner.isHidden());
        QVERIFY(spinner.windowFlags() & Qt::WindowStaysOnTopHint);
        // The stay-on-top flag must not turn it into a window of its own: it remains a child
        // inside its parent.
        QVERIFY(!spinner.isWindow());
    }

    void loadingWgtTurnsFifteenDegreesPerRepaint()
    {
        LoadingWgt spinner;
        QList<int> seen;
        for (int i = 0; i < 25; ++i) {
            // Here painting itself turns the angle, unlike LoadingAnimation, so the loop needs
            // neither a timer nor a shown widget.
            paintOver(&spinner);
            seen << spinner.angle();
        }
        QCOMPARE(seen.first(), 15);
        // Entry i holds 15 x (i + 1): entry 22 is 345, and entry 23 would be 360, which becomes 0.
        QCOMPARE(seen.at(22), 345);
        QCOMPARE(seen.at(23), 0);    // a turn is 24 steps
        QCOMPARE(seen.at(24), 15);
    }

    void loadingWgtTurnsWhileVisible()
    {
        QWidget parent;
        parent.resize(100, 100);
        LoadingWgt spinner(&parent);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent, TestWaits::kHangMs));
        spinner.show();
        const int start = spinner.angle();
        // One repaint comes from showing the widget, so a single step of 15 proves nothing. The
        // angle must get past it, which takes further repaints.
        QTRY_VERIFY(spinner.angle() != start && spinner.angle() != (start + 15) % 360);
        spinner.hide();
    }

    void listLoadingRowLooksAsDesigned()
    {
        ListLoadingItemWgt row;
        QCOMPARE(row.size(), QSize(592, 48));
        QCOMPARE(row.windowTitle(), QStringLiteral("ListLoadingItemWgt"));
        auto* icon = row.findChild<QLabel*>(QStringLiteral("lLoading"));
        auto* text = row.findChild<QLabel*>(QStringLiteral("lText"));
        QVERIFY(icon && text);
        QCOMPARE(icon->geometry(), QRect(260, 16, 16, 16));
        QCOMPARE(text->geometry(), QRect(278, 16, 200, 14));
        QCOMPARE(text->text(), QStringLiteral("加载中..."));
        // Applies the style before colour and font are read; on a widget that was never shown they
        // could still be the defaults.
        text->ensurePolished();
        QCOMPARE(text->palette().color(QPalette::WindowText), QColor("#838487"));
        QCOMPARE(text->font().pixelSize(), 14);
    }

    void listLoadingRowTurnsTenDegreesPerTickAndRestartsFromZero()
    {
        ListLoadingItemWgt row;
        auto* icon = row.findChild<QLabel*>(QStringLiteral("lLoading"));
        row.start();
        QVERIFY(row.isTurning());
        QCOMPARE(row.angle(), 0);
        // Calls the tick slot directly by name. The event loop does not run in between, so the
        // row's own timer cannot add steps: 35 x 10 = 350.
        for (int i = 0; i < 35; ++i)
            QVERIFY(QMetaObject::invokeMethod(&row, "onTimeout"));
        QCOMPARE(row.angle(), 350);
        QVERIFY(QMetaObject::invokeMethod(&row, "onTimeout"));
        QCOMPARE(row.angle(), 0);   // 36 ticks a turn
        QVERIFY(!icon->pixmap(Qt::ReturnByValue).isNull());
        QCOMPARE(icon->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));

        // Moves the angle off 0 first, so the check after start() shows a real reset.
        QVERIFY(QMetaObject::invokeMethod(&row, "onTimeout"));
        row.start();
        QCOMPARE(row.angle(), 0);
        row.stop();
        QVERIFY(!row.isTurning());
    }

    void placeholderCaptionAndSharedPicture()
    {
        WidgetNoApply first;
        QCOMPARE(first.m_strText, QStringLiteral("没有申请信息"));
        QVERIFY(!WidgetNoApply::s_imgNoApply.isNull());
        // The cache key identifies an image's contents, so an unchanged key after the second
        // widget means that the picture was not loaded again.
        const qint64 key = WidgetNoApply::s_imgNoApply.cacheKey();
        WidgetNoApply second;
        QCOMPARE(WidgetNoApply::s_imgNoApply.cacheKey(), key);
    }

    void placeholderPaintsPictureAndCaptionAboveTheButtonStrip_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("panel") << QSize(320, 400);
        QTest::newRow("narrow") << QSize(160, 300);
        QTest::newRow("tall") << QSize(300, 700);
    }
    void placeholderPaintsPictureAndCaptionAboveTheButtonStrip()
    {
        QFETCH(QSize, size);
        WidgetNoApply placeholder;
        placeholder.resize(size);
        const QImage img = paintOver(&placeholder);
        const int w = size.width();
        const int h = size.height();
        // The top of the picture when 133 pixels of content are centred: 133 for the panel, 83 for
        // the narrow size and 283 for the tall one.
        const int t = (h - 133) / 2;   // no meeting: no button strip
        // Rounded dark background: the corner stays uncovered, the middle is filled.
        QVERIFY(near(img.pixel(0, 0), Qt::magenta, 40));
        // Two pixels below the top edge, halfway across: clear of the round corners and well above
        // the picture.
        QVERIFY(near(img.pixel(w / 2, 2), QColor("#383C44"), 2));
        // The picture's lines lie in its 100 x 100 box, none above or beside it.
        const QColor line("#5A606B");
        // Requires more than 10 rows inside the box, so a stray matching pixel cannot pass for the
        // picture.
        QVERIFY(rowsWithColour(img, t, t + 100, line, 4) > 10);
        QCOMPARE(rowsWithColour(img, 0, t, line, 4), 0);
        QCOMPARE(rowsWithColour(img, t + 100, h, line, 4), 0);
        // The caption sits in the 32 pixels below the picture.
        const QColor caption("#AFB1B3");
        // The wide tolerance allows for smoothed text. The picture's line colour stays out of it,
        // as it differs from the caption's by at least 72 in each channel.
        QVERIFY(rowsWithColour(img, t + 99, t + 131, caption, 30) > 4);
        QCOMPARE(rowsWithColour(img, 0, t + 99, caption, 30), 0);
        QCOMPARE(rowsWithColour(img, t + 131, h, caption, 30), 0);
    }

    void placeholderCaptionCanChange()
    {
        WidgetNoApply placeholder;
        placeholder.resize(320, 400);
        const QImage before = paintOver(&placeholder);
        placeholder.m_strText = QStringLiteral("没有搜索结果");
        // The new text is set without any call to the widget, so it must be read at paint time for
        // the image to differ.
        QVERIFY(paintOver(&placeholder) != before);
    }

    void placeholderLowerThanItsContentStillPaints_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty") << QSize(0, 0);
        QTest::newRow("one pixel") << QSize(1, 1);
        // Less than half of the 133 pixels that picture and caption need.
        QTest::newRow("low") << QSize(320, 60);
    }
    void placeholderLowerThanItsContentStillPaints()
    {
        QFETCH(QSize, size);
        WidgetNoApply placeholder;
        placeholder.resize(size);
        placeholder.show();
        placeholder.repaint();
        // The 0 x 0 size has no image to paint on, so it goes through show() and repaint() only.
        if (!size.isEmpty())
            paintOver(&placeholder);
        // There is nothing to compare: the test passes by getting here, with each size painted
        // without a crash.
        QVERIFY(true);
    }
};

ZEL_KIT_TEST_MAIN(TstLoadingWidgets)
#include "tst_loadingwidgets.moc"
