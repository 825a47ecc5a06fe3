// The camera preview in a small host window: frames of every size reach its
// buffer in one plane layout, bad frames are refused, the background
// returns when frames stop, and the widget detaches from what hands it
// frames before it goes. The GL drawing is checked only where an OpenGL
// context can be made (the offscreen platform usually has none).
#include "TestSupport.h"

#include "MeetingRoom/Video/CVideoCtrl.h"
#include "PreviewFrameBuffer.h"
#include "QGlobalData.h"
#include "ZelRTCHelper.h"
#include "mainui_setting_videodlg.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QVBoxLayout>

namespace {

// An I420 picture with distinct planes: Y 50 + column, U 90, V 200 (last
// chroma row of U 91, of V 201, so that an odd height's extra row shows).
std::vector<uint8_t> picture(int width, int height)
{
    // Both factors are widened before multiplying, so the product is not formed in int. Callers
    // must pass positive sizes.
    const size_t luma = size_t(width) * size_t(height);
    // Chroma sides round up, so an odd edge still has its sample: 641 x 361 gives chroma planes of
    // 321 x 181.
    const int cw = (width + 1) / 2;
    const int ch = (height + 1) / 2;
    const size_t chroma = size_t(cw) * size_t(ch);
    std::vector<uint8_t> p(luma + 2 * chroma);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p[size_t(y) * size_t(width) + size_t(x)] = uint8_t(50 + x % 100);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            // The planes follow one another without row padding: U starts at luma, V at luma +
            // chroma. For 8 x 1 that is Y in bytes 0 to 7, U in 8 to 11 and V in 12 to 15; its
            // single chroma row counts as the last one and holds 91 and 201.
            p[luma + size_t(y) * size_t(cw) + size_t(x)] = y == ch - 1 ? 91 : 90;
            p[luma + chroma + size_t(y) * size_t(cw) + size_t(x)] = y == ch - 1 ? 201 : 200;
        }
    return p;
}

// Creates the helper on first use and hands out the same one afterwards. The result of new is
// dropped, so this relies on the constructor entering itself in s_pRtcHelper. Nothing here deletes
// it.
CZelRTCHelper* rtc()
{
    if (!CZelRTCHelper::s_pRtcHelper)
        new CZelRTCHelper;
    return CZelRTCHelper::s_pRtcHelper;
}

// The small host: a plain window holding the preview, as the video pages do.
struct Host {
    QWidget window;
    // Owned by window through Qt's parent link, so it is destroyed along with the host and must
    // not be deleted separately.
    mainui_setting_videodlg* preview = nullptr;
    Host()
    {
        auto* layout = new QVBoxLayout(&window);
        preview = new mainui_setting_videodlg(&window);
        layout->addWidget(preview);
        window.resize(320, 200);
    }
};

} // namespace

class TstCameraPreview : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Each test function, and each data row of it, starts with a fresh ScopedUserData.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup()
    {
        // QtTest runs cleanup after a failed check too, so the frame source stops even when a test
        // returned early with frames still flowing. It stops before the user data goes.
        ZelSim::setFrameRate(0);
        m_data.reset();
    }

    // ---- the copy, apart from GL ------------------------------------------------------

    void copyKeepsOnePlaneLayout_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The width kept after cropping down to a multiple of 8: 1282 / 8 * 8 = 1280 and 641 / 8 *
        // 8 = 640. Heights are not cropped.
        QTest::addColumn<int>("usedWidth");
        QTest::newRow("640 x 360") << 640 << 360 << 640;
        QTest::newRow("1282 wide is cropped to 1280") << 1282 << 720 << 1280;
        QTest::newRow("odd height") << 640 << 361 << 640;
        QTest::newRow("odd both") << 641 << 361 << 640;
        QTest::newRow("8 x 1") << 8 << 1 << 8;
        // Needs 2560 * 1441 + 2 * 1280 * 721 = 5534720 bytes, against 3110400 for 1920 x 1080, so
        // this row makes the buffer take more than a 1080p picture's room.
        QTest::newRow("larger than 1080p") << 2560 << 1441 << 2560;
    }
    // A preview that never gets a picture holds no memory for one; the first
    // picture takes a 1080p picture's room at once.
    void theBufferComesWithTheFirstPicture()
    {
        PreviewFrameBuffer buffer;
        QCOMPARE(buffer.capacity(), size_t(0));
        QCOMPARE(buffer.layout().bytes, size_t(0));
        QVERIFY(buffer.setVideoSize(640, 360));
        // 640 x 360 needs just 345600 bytes; the first allocation follows the fixed minimum, not
        // the picture.
        QCOMPARE(buffer.capacity(), PreviewFrameBuffer::kInitialBytes);
        QCOMPARE(int(buffer.planeY()[0]), 0);
        // 128 is neutral chroma, so together with Y 0 the fresh picture is black rather than
        // green.
        QCOMPARE(int(buffer.planeU()[0]), 128);
    }

    void copyKeepsOnePlaneLayout()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, usedWidth);
        PreviewFrameBuffer buffer;
        const std::vector<uint8_t> p = picture(width, height);
        bool changed = false;
        // copyFrame answers null when it took the frame and a reason text when it refused it. The
        // cast gives both sides of the comparison the same type.
        QCOMPARE(buffer.copyFrame(p.data(), p.size(), width, height, &changed), static_cast<const char*>(nullptr));
        QVERIFY(changed);
        const PreviewFrameBuffer::Layout& l = buffer.layout();
        QCOMPARE(l.width, usedWidth);
        QCOMPARE(l.height, height);
        QCOMPARE(l.chromaWidth, usedWidth / 2);
        // The rounded-up height keeps the extra chroma row: 361 luma rows give 181.
        QCOMPARE(l.chromaHeight, (height + 1) / 2);
        QVERIFY(buffer.capacity() >= l.bytes);
        QVERIFY(buffer.capacity() >= PreviewFrameBuffer::kInitialBytes);
        // Luma: the first usedWidth bytes of every row.
        QCOMPARE(int(buffer.planeY()[0]), 50);
        // The last byte of the last row shows a wrong source stride. At 1282 wide, rows read 1280
        // bytes apart would slide by two more columns each; read correctly, column 1279 holds 50 +
        // 79 = 129.
        QCOMPARE(int(buffer.planeY()[size_t(height - 1) * size_t(usedWidth) + size_t(usedWidth - 1)]),
                 50 + (usedWidth - 1) % 100);
        // Both chroma planes where the drawing reads them, every row.
        for (int y = 0; y < l.chromaHeight; ++y) {
            const bool last = y == l.chromaHeight - 1;
            // The first and last columns of each row catch a chroma stride mistake: a 641 wide
            // source has rows of 321 bytes, the buffer rows of 320.
            for (int x : {0, l.chromaWidth - 1}) {
                QCOMPARE(int(buffer.planeU()[size_t(y) * size_t(l.chromaWidth) + size_t(x)]), last ? 91 : 90);
                QCOMPARE(int(buffer.planeV()[size_t(y) * size_t(l.chromaWidth) + size_t(x)]), last ? 201 : 200);
            }
        }
        // The same size again: no new buffer.
        const uint8_t* before = buffer.planeY();
        // changed still holds true from the first copy, so the check below also proves that
        // copyFrame writes false.
        QCOMPARE(buffer.copyFrame(p.data(), p.size(), width, height, &changed), static_cast<const char*>(nullptr));
        QVERIFY(!changed);
        QCOMPARE(buffer.planeY(), before);
    }

    void badFramesAreRefused_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("withData");
        QTest::addColumn<int>("shortBy");
        QTest::addColumn<QString>("why");
        QTest::newRow("no data") << 64 << 64 << false << 0 << "no data";
        QTest::newRow("zero width") << 0 << 64 << true << 0 << "no size";
        QTest::newRow("negative height") << 64 << -2 << true << 0 << "no size";
        QTest::newRow("huge") << 8192 << 8192 << true << 0 << "too large";
        // Cropping 7 to a multiple of 8 would leave no column at all.
        QTest::newRow("narrower than 8") << 7 << 64 << true << 0 << "narrower than 8 px";
        // 64 x 63 needs 4032 + 2 * 32 * 32 = 6080 bytes. One byte fewer must be refused, though it
        // would pass if the odd height's chroma were rounded down (6016).
        QTest::newRow("short data") << 64 << 63 << true << 1 << "data shorter than the size";
    }
    void badFramesAreRefused()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, withData);
        QFETCH(int, shortBy);
        QFETCH(QString, why);
        PreviewFrameBuffer buffer;
        const std::vector<uint8_t> good = picture(16, 16);
        // An accepted picture goes in first, so that the checks at the end can tell whether a
        // refused frame disturbed it.
        QVERIFY(!buffer.copyFrame(good.data(), good.size(), 16, 16));
        const uint64_t need = PreviewFrameBuffer::sourceBytes(width, height);
        // The allocation is capped at 1 MiB plus one byte, while the length passed on is the full
        // need. The 8192 x 8192 frame must therefore be refused before any of its data is read.
        // The extra byte keeps the vector from being empty; the fill of 7 differs from the good
        // picture's values.
        std::vector<uint8_t> data(size_t(std::min<uint64_t>(need, 1 << 20)) + 1, 7);
        // The comparison keeps the unsigned subtraction from wrapping below zero.
        const char* got =
            buffer.copyFrame(withData ? data.data() : nullptr, need > uint64_t(shortBy) ? need - uint64_t(shortBy) : 0,
                             width, height);
        QVERIFY(got);
        QCOMPARE(QString::fromLatin1(got), why);
        // The last good picture stays.
        QCOMPARE(buffer.width(), 16);
        QCOMPARE(int(buffer.planeV()[0]), 200);
    }

    void setVideoSizeMakesABlackPicture()
    {
        PreviewFrameBuffer buffer;
        // The result says whether a new size took effect: false for a size without width, true for
        // a new one, false for the same one again.
        QVERIFY(!buffer.setVideoSize(0, 10));
        QVERIFY(buffer.setVideoSize(64, 33));
        QVERIFY(!buffer.setVideoSize(64, 33));
        QCOMPARE(int(buffer.planeY()[0]), 0);
        QCOMPARE(int(buffer.planeU()[0]), 128);
        // 64 x 33 has chroma planes of 32 x 17, so this is byte 543, the end of the extra row.
        QCOMPARE(int(buffer.planeV()[buffer.layout().chromaWidth * buffer.layout().chromaHeight - 1]), 128);
    }

    // ---- the widget in its host --------------------------------------------------------

    void localPreviewFramesReachTheWidget_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("320 x 180") << 320 << 180;
        QTest::newRow("odd 641 x 361") << 641 << 361;
        QTest::newRow("1920 x 1080") << 1920 << 1080;
    }
    void localPreviewFramesReachTheWidget()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        rtc();
        Host host;
        host.window.show();
        QVERIFY(host.preview->attachToLocalPreview(false));
        QVERIFY(!host.preview->hasFrame());
        QVERIFY(ZelSim::deliverVideoFrame("", 0, width, height));
        // Checked without turning the event loop: the frame must count as received by the time the
        // delivery returns.
        QVERIFY(host.preview->hasFrame());
        QCOMPARE(host.preview->frameLayout().width, width / 8 * 8);
        QCOMPARE(host.preview->frameLayout().height, height);
        // Bad frames from the library: refused, logged, nothing lost.
        const int refused = host.preview->refusedFrames();
        // A true result here tells of the delivery, not of acceptance; refusals show in the
        // widget's own counter.
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 0, 0));
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 64, 64, false));
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 5000, 5000, false));
        QCOMPARE(host.preview->refusedFrames() - refused, 3);
        QCOMPARE(host.preview->frameLayout().height, height);
    }

    void backgroundReturnsWhenFramesStop()
    {
        rtc();
        Host host;
        qint64 now = 100000;
        // The widget reads the time from now, so the test passes the time limit by changing the
        // variable instead of waiting.
        host.preview->setClock([&now] { return now; });
        host.window.show();
        QVERIFY(host.preview->attachToLocalPreview(false));
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 64, 48));
        QVERIFY(host.preview->hasFrame());
        // The frame came at 100000. At 102500 it is exactly 2500 old and stays; at 102501 it is
        // dropped.
        now += 2500;
        host.preview->checkFrameTimeout();
        QVERIFY(host.preview->hasFrame());
        now += 1;
        host.preview->checkFrameTimeout();
        QVERIFY(!host.preview->hasFrame());
        // Showing the widget again starts with the background.
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 64, 48));
        QVERIFY(host.preview->hasFrame());
        host.preview->hide();
        host.preview->show();
        // now has not moved since the second frame, so it is hiding and showing that cleared it,
        // not the time limit.
        QVERIFY(!host.preview->hasFrame());
    }

    // Frames come on the render thread: a widget destroyed while they flow
    // must have detached itself first (ASan reports a late frame).
    void destroyedWhileFramesFlow_data()
    {
        QTest::addColumn<bool>("onTile");
        QTest::newRow("local preview") << false;
        QTest::newRow("tile record") << true;
    }
    void destroyedWhileFramesFlow()
    {
        QFETCH(bool, onTile);
        rtc();
        QGlobalData& hub = QGlobalData::Instance();
        CVideoCtrl* tile = nullptr;
        if (onTile) {
            tile = new CVideoCtrl;
            tile->SetUserId("t1");
            QVERIFY(hub.AddVideoCtrl("t1", tile));
        }
        QVERIFY(ZelSim::setLocalFrameSize(333, 77));
        ZelSim::setFrameRate(200);
        for (int round = 0; round < 5; ++round) {
            auto host = std::make_unique<Host>();
            host->window.show();
            if (onTile) {
                host->preview->attachToTile(tile);
                // The cast compares the interface part of the widget, whose address may differ
                // from the widget's own.
                QCOMPARE(tile->GetVideoCallback(), static_cast<IZelCloudRTCVideoRenderCallback*>(host->preview));
            } else {
                QVERIFY(host->preview->attachToLocalPreview(false));
            }
            // Waiting for a frame makes sure that the stream has reached this widget before it is
            // destroyed.
            QTRY_VERIFY(host->preview->hasFrame());
            // Destroys the preview without a detach call from the test, so its own destruction has
            // to do the detaching.
            host.reset();
            if (onTile)
                QCOMPARE(tile->GetVideoCallback(), static_cast<IZelCloudRTCVideoRenderCallback*>(nullptr));
        }
        // The stream stops first, so the frame the witness reports is the one delivered by hand.
        ZelSim::setFrameRate(0);
        // The witness: frames still flow to a new receiver, none to the old ones.
        Host witness;
        QVERIFY(witness.preview->attachToLocalPreview(false));
        QVERIFY(ZelSim::deliverVideoFrame("", 0, 16, 16));
        QVERIFY(witness.preview->hasFrame());
        witness.preview->detach();
        if (onTile)
            hub.DeleteVideoCtrlByUserID("t1");
        QVERIFY(ZelSim::setLocalFrameSize(0, 0));
    }

    // ---- GL drawing, where a context exists ----------------------------------------

    void drawsTheFrameOrTheBackground()
    {
        QOpenGLContext probe;
        QOffscreenSurface surface;
        surface.create();
        if (!probe.create() || !surface.isValid() || !probe.makeCurrent(&surface))
            QSKIP("no OpenGL context on this platform (offscreen): the drawing is not checked; the copy and "
                  "plane layout above are");
        // Releases the probe's context before the widget works with its own.
        probe.doneCurrent();
        rtc();
        Host host;
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window, TestWaits::kHangMs));
        // The framebuffer can be grabbed meaningfully once the window is exposed and the widget's
        // GL setup is done.
        QTRY_VERIFY(host.preview->isGLReady());
        QImage background = host.preview->grabFramebuffer();
        QVERIFY(!background.isNull());
        const QColor back = background.pixelColor(background.width() / 2, background.height() / 2);
        QVERIFY(qAbs(back.red() - 0x1C) <= 2 && qAbs(back.blue() - 0x25) <= 2);
        QVERIFY(host.preview->attachToLocalPreview(false));
        const int w = 64, h = 48;
        std::vector<uint8_t> white(PreviewFrameBuffer::sourceBytes(w, h), 128);
        // The first 3072 of the 4608 bytes are luma. 235 is white in limited-range video, and the
        // remaining 128s are neutral chroma.
        std::fill(white.begin(), white.begin() + w * h, 235);
        ZelCloudRTCVideoFrame frame;
        frame.width = w;
        frame.height = h;
        frame.data = white.data();
        frame.length = uint32_t(white.size());
        // Called directly with a known picture. The frame just points into white, which has to
        // outlive the call.
        host.preview->OnRenderVideoFrame("", ZelCloudRTCVideoStreamTypeBig, &frame);
        const QImage drawn = host.preview->grabFramebuffer();
        // The centre lies inside the picture even if borders surround it, and the threshold of 200
        // leaves room for rounding in the colour conversion.
        const QColor c = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
        QVERIFY2(c.red() > 200 && c.green() > 200 && c.blue() > 200, qPrintable(c.name()));
    }
};

ZEL_TEST_MAIN(TstCameraPreview)
#include "tst_camerapreview.moc"
