// The small painted widgets: image label, avatar button, white label, check
// box and the painted contact list.
#include "KitTestSupport.h"

#include "Common/GenerateResources.h"
#include "Common/mycontact.h"
#include "Component/AvatarColour.h"
#include "Component/ComboBoxListForMainUi.h"
#include "Component/LabelForImage.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/MyCheckBox.h"
#include "Component/PaintedScroll.h"
#include "Component/PushButtonProfile.h"
#include "Component/QMyLable.h"
#include "Component/WidgetContactList.h"
#include "QGlobalData.h"
#include "WindowChecks.h"

#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>

namespace {

// The widget's own painting only, over a transparent image.
QImage render(QWidget& w)
{
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // Pixels the widget leaves alone keep alpha 0, because DrawWindowBackground is not passed. The
    // tests for clear corners and for painting nothing rely on it.
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool near(const QColor& a, const QColor& b, int tolerance = 8)
{
    // Alpha is compared too, so a transparent pixel does not match opaque black or white.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

int countNear(const QImage& img, const QRect& area, const QColor& colour, int tolerance = 40)
{
    // The bottom and right of a QRect belong to it: QRect(0, 0, 40, 8) covers columns 0 to 39 and
    // rows 0 to 7. The area must lie inside the image, and tolerance 0 counts exact matches only.
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += near(img.pixelColor(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

// The caller owns the returned contact and has to delete it. The letter decides under which header
// the painted list puts the contact.
EnterpriseContact* contact(const QString& name, const QString& letter)
{
    auto* p = new EnterpriseContact(name);
    p->name = name;
    p->alphabet = letter;
    return p;
}

} // namespace

// Each test renders a widget into an image and checks single pixels or counts of a colour, mostly
// at places away from smoothed edges. The scrolling arithmetic is tested without any widget. The
// scoped user data lives for the whole run and also supplies the folder for a picture file.
class TstPaintedWidgets : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // The combo boxes that paint their own text write it as large as the
    // 14 px labels of the forms they stand in (scheduling, settings, room).
    void combosWriteAsLargeAsTheirLabels_data()
    {
        QTest::addColumn<bool>("room");
        QTest::newRow("main window") << false;
        QTest::newRow("room") << true;
    }
    void combosWriteAsLargeAsTheirLabels()
    {
        QFETCH(bool, room);
        const QString text = QStringLiteral("会议室");
        std::unique_ptr<QComboBox> combo;
        if (room)
            combo = std::make_unique<MeetingRoomCombox>();
        else
            combo = std::make_unique<ComboBoxListForMainUi>();
        combo->addItem(text);
        combo->resize(200, 36);
        QLabel label(text);
        label.setFont(QFont(GenerateResources::GetFontFamily()));
        label.setStyleSheet(QStringLiteral("font-size: 14px;"));
        label.resize(200, 36);
        // Style sheet and font reach a widget when it is polished, which normally happens on first
        // show. The label is never shown, so this is done by hand before it is measured.
        label.ensurePolished();
        // The combo box's text, left of its arrow.
        const QImage comboImage = render(*combo);
        // Stays 2 px off the frame and ends at column 151 of 200, so neither the border nor the
        // arrow counts as ink.
        const QRect comboText(2, 2, 150, 32);
        const int comboInk = WindowChecks::inkIn(comboImage, comboText, 150).bounds.height();
        const int labelInk = WindowChecks::inkIn(render(label), label.rect(), 150).bounds.height();
        // The lower limit guards the comparison: if nothing were painted, both heights would be 0
        // and would agree. One pixel of difference is allowed for.
        QVERIFY2(labelInk > 8 && qAbs(comboInk - labelInk) <= 1,
                 qPrintable(QStringLiteral("label %1 px high, combo box %2").arg(labelInk).arg(comboInk)));
    }

    // Qt Test calls this before any test, including the combo box test declared above it.
    void initTestCase() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanupTestCase() { m_data.reset(); }

    void labelStretchesItsImage()
    {
        // Two pixels side by side, stretched to 60 by 20, give a red left and a blue right part.
        // The samples sit near the outer edges, where blending between the two cannot reach them.
        QImage two(2, 1, QImage::Format_ARGB32);
        two.setPixelColor(0, 0, Qt::red);
        two.setPixelColor(1, 0, Qt::blue);
        LabelForImage label;
        label.resize(60, 20);
        label.setText(QStringLiteral("not painted"));
        label.setLabelBakImage(two);
        const QImage img = render(label);
        QCOMPARE(img.pixelColor(3, 10), QColor(Qt::red));
        QCOMPARE(img.pixelColor(56, 2), QColor(Qt::blue));
        // The image is one pixel high, so blue at both row 2 and row 18 shows that it is stretched
        // downwards too.
        QCOMPARE(img.pixelColor(56, 18), QColor(Qt::blue));
    }

    void labelWithoutImagePaintsNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("never set") << QString();
        QTest::newRow("missing file") << QStringLiteral(":/no/such/picture.png");
    }
    void labelWithoutImagePaintsNothing()
    {
        QFETCH(QString, path);
        LabelForImage label;
        label.resize(30, 30);
        label.setText(QStringLiteral("text"));
        // A null path stands for the row in which the setter is never called. The other row calls
        // it with a file that does not exist, and both must leave a null image.
        if (!path.isNull())
            label.setLabelBakImage(path);
        QVERIFY(label.labelBakImage().isNull());
        const QImage img = render(label);
        // All 900 pixels stay fully transparent, so the label's text is not drawn as a substitute
        // for the image.
        QCOMPARE(countNear(img, img.rect(), QColor(0, 0, 0, 0), 0), 30 * 30);
    }

    void avatarColours_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("0") << 0 << QColor(112, 98, 248);
        QTest::newRow("1") << 1 << QColor(94, 176, 242);
        QTest::newRow("2") << 2 << QColor(95, 203, 146);
        QTest::newRow("3") << 3 << QColor(195, 109, 241);
    }
    void avatarColours()
    {
        QFETCH(int, index);
        QFETCH(QColor, colour);
        PushButtonProfile btn;
        btn.resize(40, 40);
        btn.setText(QStringLiteral("王"));
        btn.setHeadIdx(index);
        QCOMPARE(btn.headIdx(), index);
        const QImage img = render(btn);
        QCOMPARE(img.pixelColor(20, 3), colour);          // circle, above the text
        // The circle has a radius of 20 around the centre. This corner pixel is about 27 px from
        // there, so it lies outside.
        QCOMPARE(img.pixelColor(1, 1).alpha(), 0);       // outside the circle
        QCOMPARE(img.pixelColor(38, 38).alpha(), 0);
        // The character in white, in the middle only.
        QVERIFY(countNear(img, QRect(12, 12, 16, 16), Qt::white) > 5);
        QCOMPARE(countNear(img, QRect(0, 0, 40, 8), Qt::white), 0);
    }

    void avatarIndexOutsideTheTableStaysInIt()
    {
        QCOMPARE(PushButtonProfile::headColour(4), PushButtonProfile::headColour(0));
        QCOMPARE(PushButtonProfile::headColour(7), PushButtonProfile::headColour(3));
        // The largest int leaves 3 when divided by 4, so it ends on the last colour without
        // overflowing.
        QCOMPARE(PushButtonProfile::headColour(INT_MAX), PushButtonProfile::headColour(INT_MAX % 4));
        PushButtonProfile btn;
        btn.resize(20, 20);
        btn.setHeadIdx(9);
        // 9 wraps to 1. No text is set, so the centre pixel shows the bare circle.
        QCOMPARE(render(btn).pixelColor(10, 10), QColor(94, 176, 242));
    }

    // One colour table for every avatar: the index wraps the same way
    // everywhere, negative ones included.
    void avatarColoursAreOneTable()
    {
        // The range passes zero and goes round the table of four several times in both directions.
        for (int i = -9; i <= 9; ++i)
            QCOMPARE(AvatarColour::of(i), PushButtonProfile::headColour(i));
        QCOMPARE(AvatarColour::of(6), QColor(95, 203, 146));
        // In C++, -1 % 4 is -1, so the remainder alone would point before the table. It has to
        // become 3.
        QCOMPARE(AvatarColour::of(-1), QColor(195, 109, 241));
    }

    // The painted lists' scrolling: the wheel's step, the bounds and the thumb.
    void paintedScrollWheel_data()
    {
        QTest::addColumn<QPoint>("pixels");
        QTest::addColumn<QPoint>("angle");
        QTest::addColumn<bool>("moves");
        QTest::addColumn<int>("step");
        // Pixels win over the angle when both are given. The sign turns round: the wheel reports
        // -30, and the offset grows by 30.
        QTest::newRow("pixels down") << QPoint(0, -30) << QPoint(0, -240) << true << 30;
        // An angle is divided by 8, so a notch of 120 gives 15, and turning up makes the offset
        // smaller.
        QTest::newRow("one notch up") << QPoint() << QPoint(0, 120) << true << -15;
        // Halves are rounded down, not towards zero: turning up by 4 is -0.5 and becomes -1, while
        // turning down by 4 is 0.5 and becomes 0, which counts as no movement.
        QTest::newRow("half a step up") << QPoint() << QPoint(0, 4) << true << -1;
        QTest::newRow("half a step down") << QPoint() << QPoint(0, -4) << false << 0;
        QTest::newRow("sideways only") << QPoint() << QPoint(120, 0) << false << 0;
        QTest::newRow("nothing") << QPoint() << QPoint() << false << 0;
    }
    void paintedScrollWheel()
    {
        QFETCH(QPoint, pixels);
        QFETCH(QPoint, angle);
        QFETCH(bool, moves);
        QFETCH(int, step);
        const QWheelEvent event(QPointF(5, 5), QPointF(5, 5), pixels, angle, Qt::NoButton, Qt::NoModifier,
                                Qt::NoScrollPhase, false);
        int got = 0;
        QCOMPARE(PaintedScroll::wheelStep(&event, got), moves && step != 0);
        QCOMPARE(got, step);
    }

    void paintedScrollBounds_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("content");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("kept");
        QTest::newRow("inside") << 40 << 500 << 200 << 40;
        // The largest offset is content minus view, 500 - 200 = 300.
        QTest::newRow("past the end") << 400 << 500 << 200 << 300;
        QTest::newRow("above the top") << -9 << 500 << 200 << 0;
        // Here content minus view is -50. The lower bound has to win, or the list would start
        // below its top.
        QTest::newRow("content fits") << 30 << 150 << 200 << 0;
        QTest::newRow("content as tall as the view") << 1 << 200 << 200 << 0;
    }
    void paintedScrollBounds()
    {
        QFETCH(int, offset);
        QFETCH(int, content);
        QFETCH(int, view);
        QFETCH(int, kept);
        QCOMPARE(PaintedScroll::clamp(offset, content, view), kept);
    }

    void paintedScrollThumb_data()
    {
        QTest::addColumn<int>("pointerY");
        QTest::addColumn<int>("offset");
        // 1000 px of content in a 200 px view: a 40 px thumb.
        QTest::newRow("thumb at the top") << 20 << 0;
        // The thumb is centred on the pointer, so its top is at 100 - 20 = 80 of a possible 160.
        // Half of the 800 hidden pixels gives 400.
        QTest::newRow("middle") << 100 << 400;
        QTest::newRow("at the foot") << 180 << 800;
        QTest::newRow("below the view") << 900 << 800;
        QTest::newRow("above the view") << -50 << 0;
    }
    void paintedScrollThumb()
    {
        QFETCH(int, pointerY);
        QFETCH(int, offset);
        QCOMPARE(PaintedScroll::thumbOffset(pointerY, 40, 1000, 200), offset);
        // A view without height leaves the thumb no way to travel, so the offset is 0 for every
        // pointer position.
        QCOMPARE(PaintedScroll::thumbOffset(pointerY, 40, 1000, 0), 0);
    }

    void negativeIndexShowsTheHeadImage()
    {
        PushButtonProfile btn;
        btn.resize(40, 40);
        // On the button a negative index selects the picture and not a colour, although the colour
        // table itself would wrap -1 to its last entry.
        btn.setHeadIdx(-1);
        const QImage img = render(btn);
        // The default head: a grey figure on a light disc, clear corners.
        QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
        QVERIFY(near(img.pixelColor(20, 15), QColor(0xA3, 0xA8, 0xB3)));
        QVERIFY(near(img.pixelColor(6, 20), QColor(0xE6, 0xE9, 0xED)));
        QCOMPARE(countNear(img, img.rect(), Qt::white, 10), 0);   // no text

        // Another picture by path; a missing one leaves nothing but the text.
        QImage red(4, 4, QImage::Format_ARGB32);
        red.fill(Qt::red);
        // The file goes into the scoped user data folder, so this test needs initTestCase to have
        // run.
        const QString path = m_data->path() + QStringLiteral("/red.png");
        QVERIFY(red.save(path));
        btn.setBakImgPath(path);
        QCOMPARE(render(btn).pixelColor(20, 20), QColor(Qt::red));
        btn.setBakImgPath(QStringLiteral("/no/such.png"));
        // A path that cannot be loaded replaces the red picture with nothing. Neither the earlier
        // picture nor the default head comes back, and with no text set the centre is clear.
        QCOMPARE(render(btn).pixelColor(20, 20).alpha(), 0);
    }

    void whiteLabelAlignsItsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("short") << QStringLiteral("ab") << true;
        // One long word without spaces, so wrapping has to break inside it.
        QTest::newRow("long") << QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW") << false;
    }
    void whiteLabelAlignsItsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QMyLable label;
        label.resize(120, 60);
        label.setText(text);
        const QImage img = render(label);
        const QColor black(Qt::black);
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
        // The tolerance of 120 lets grey edge pixels count as ink, while the white background, 255
        // away from black, stays out.
        const int left = countNear(img, QRect(0, 0, 40, 60), black, 120);
        const int right = countNear(img, QRect(80, 0, 40, 60), black, 120);
        const int top = countNear(img, QRect(0, 0, 120, 18), black, 120);
        const int bottom = countNear(img, QRect(0, 22, 120, 38), black, 120);
        QCOMPARE(countNear(img, QRect(0, 0, 5, 60), black, 120), 0);   // 5 px in from the left
        if (fits) {
            // Text that fits is aligned to the right: the left third is empty and the ink is in
            // the right one.
            QCOMPARE(left, 0);
            QVERIFY(right > 0);
            QCOMPARE(top, 0);   // vertically centred
        } else {
            QVERIFY(left > 0);
            QVERIFY(top > 0);
            QVERIFY(bottom > 0);   // wrapped onto further lines
        }
    }

    void checkBoxReportsItsState()
    {
        MyCheckBox box;
        box.resize(80, 20);
        QSignalSpy spy(&box, &MyCheckBox::sigCheckState);
        box.show();
        QTest::mouseClick(&box, Qt::LeftButton, Qt::NoModifier, QPoint(8, 10));
        QCOMPARE(spy.count(), 1);
        // takeFirst also empties the spy, so the count of 3 below covers just the three state
        // changes that follow.
        QCOMPARE(spy.takeFirst().at(0).toBool(), true);
        box.setCheckState(Qt::Unchecked);
        // Each of the three calls differs from the state before it, so none is dropped as
        // unchanged. A partly checked box is reported as true, like a checked one.
        box.setCheckState(Qt::PartiallyChecked);
        box.setCheckState(Qt::Checked);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
        QCOMPARE(spy.at(2).at(0).toBool(), true);
        spy.clear();
        // The slot takes the raw Qt::CheckState number, 0 for unchecked and 2 for checked. It
        // reports what it is given: the box is still checked when the 0 gives false.
        box.slotStateChanged(0);
        box.slotStateChanged(2);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toBool(), false);
        QCOMPARE(spy.at(1).at(0).toBool(), true);
    }

    void contactListPaintsHeadersOnce()
    {
        QList<EnterpriseContact*>& list = QGlobalData::Instance().m_lstEnterpriseContact;
        // The list is global and shared with everything else in the process, so its content is
        // kept here and put back at the end.
        const QList<EnterpriseContact*> saved = list;
        // The null entry must be skipped without taking up a row. Otherwise the second header
        // would be one row lower than checked below.
        list = {contact(QStringLiteral("Anna"), QStringLiteral("A")), nullptr,
                contact(QStringLiteral("Alex"), QStringLiteral("A")),
                contact(QStringLiteral("Zed"), QStringLiteral("^"))};

        WidgetContactList w;
        QCOMPARE(w.size(), QSize(400, 300));
        const QColor header(QStringLiteral("#F5F5F5"));
        QImage img = render(w);
        QCOMPARE(img.pixelColor(0, 0), QColor(Qt::white));
        QCOMPARE(img.pixelColor(300, 10), header);     // "A" header at y 5
        QCOMPARE(img.pixelColor(340, 10), QColor(Qt::white));
        QCOMPARE(img.pixelColor(300, 40), QColor(Qt::white));   // Anna from y 17
        // Rows are 42 px high and a header takes 12, from y 5 to the first row at 17. The second
        // header starts at 17 + 2 * 42 = 101. A contact with the letter "^" is listed under "#".
        QCOMPARE(img.pixelColor(300, 105), header);    // "#" header after two rows: 17 + 84
        QCOMPARE(img.pixelColor(300, 125), QColor(Qt::white));

        // Letters already drawn get no header until the list is reset.
        img = render(w);
        // The widget remembers drawn letters from one paint to the next, so a second render
        // differs from the first although nothing was changed.
        QCOMPARE(img.pixelColor(300, 10), QColor(Qt::white));
        w.resetContactList();
        img = render(w);
        QCOMPARE(img.pixelColor(300, 10), header);

        // A start past the end paints the background only.
        w.setStartIndex(10);
        w.resetContactList();
        img = render(w);
        QCOMPARE(countNear(img, img.rect(), Qt::white, 0), 400 * 300);

        // Must come before the restore, since the list holds the only pointers to these contacts.
        // Deleting the null entry does nothing.
        for (EnterpriseContact* p : list)
            delete p;
        list = saved;
    }

    void emptyContactListPaintsWhite()
    {
        QList<EnterpriseContact*>& list = QGlobalData::Instance().m_lstEnterpriseContact;
        const QList<EnterpriseContact*> saved = list;
        // Removes the pointers without deleting any contact. The saved copy still holds them and
        // is put back after the check.
        list.clear();
        WidgetContactList w;
        const QImage img = render(w);
        QCOMPARE(countNear(img, img.rect(), Qt::white, 0), 400 * 300);
        list = saved;
    }
};

// The class carries Q_OBJECT in a .cpp file, so the generated moc code has to be included here,
// after the class is complete.
ZEL_KIT_TEST_MAIN(TstPaintedWidgets)
#include "tst_paintedwidgets.moc"
