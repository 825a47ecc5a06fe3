// The painted tip bubble: size by kind, look in both palettes, clicks, time-out.
#include "KitTestSupport.h"

#include "Common/GenerateResources.h"
#include "Component/MessageTip.h"
#include "QGlobalFunc.h"

#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTimer>

// Lets a QVariant hold the enum, and has to stand at global scope, outside the anonymous
// namespace. The data tables below still carry the kind as a plain int and cast it when the tip is
// built.
Q_DECLARE_METATYPE(MessageTipsType)

namespace {

QImage render(MessageTip& tip)
{
    QImage img(tip.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves every pixel that the tip does not paint at
    // alpha 0. The checks for clear corners and for the gap beside the arrow depend on that.
    tip.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img.convertToFormat(QImage::Format_ARGB32);
}

int textWidth(const QString& text)
{
    // The sizes are compared exactly, so this has to measure as the tip does: width of the
    // bounding rectangle, not the advance, in the 14 px font.
    return QFontMetrics(GenerateResources::GeFont(14)).boundingRect(text).width();
}

bool near(const QColor& a, const QColor& b, int tolerance = 6)
{
    // Each channel is compared on its own, alpha included, so a see-through pixel never passes for
    // an opaque colour. With tolerance 6, a red of 22 accepts 16 to 28.
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// Some pixel in the rows [y0, y1) of the middle columns looks like the text colour.
bool hasInk(const QImage& img, int y0, int y1, bool bLightInk)
{
    // The row range is cut to the image, so callers may pass bounds outside it. Only the middle
    // half of the columns is searched, which keeps the rounded ends out.
    for (int y = qMax(0, y0); y < qMin(img.height(), y1); ++y)
        for (int x = img.width() / 4; x < img.width() * 3 / 4; ++x) {
            const QColor c = img.pixelColor(x, y);
            // The body colour must count as neither kind of ink. The blue 22, 129, 255 has a
            // lightness of about 138: too dark for light ink, which needs more than 190, and too
            // light for dark ink, which needs less than 110. The alpha limit drops shadow pixels.
            if (c.alpha() > 200 && (bLightInk ? c.lightness() > 190 && c.blue() > 200 && c.red() > 190
                                              : c.lightness() < 110))
                return true;
        }
    return false;
}

// Sets the global skin flag for one scope. The destructor puts the old value back even when a
// failed check returns early from the test, so later tests do not inherit the palette.
struct SkinGuard {
    // The initialiser runs before the constructor body, so this holds the flag as it was before
    // the guard changed it.
    bool saved = QGlobalFunc::m_bIsNewSkin;
    explicit SkinGuard(bool bLight) { QGlobalFunc::m_bIsNewSkin = bLight; }
    ~SkinGuard() { QGlobalFunc::m_bIsNewSkin = saved; }
};

} // namespace

// Each test builds its own tips and reads them through size, painted pixels and signals. A slot
// ending in _data fills the table for the slot of the same name, which then runs once per row.
// Tests that look at colours take a SkinGuard first, because the palette hangs on a global flag.
class TstMessageTip : public QObject {
    Q_OBJECT

private slots:
    void sizeFollowsTextAndKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("extra");   // -1: fixed 410 wide
        QTest::addColumn<int>("height");
        QTest::newRow("normal") << 0 << 40 << 52;
        QTest::newRow("invite") << 1 << 48 << 45;
        QTest::newRow("group") << 2 << 48 << 45;
        QTest::newRow("audio") << 3 << -1 << 70;
        QTest::newRow("help") << 4 << 48 << 45;
        QTest::newRow("qos") << 5 << 40 << 48;
        QTest::newRow("netcheck") << 6 << 40 << 52;
    }
    void sizeFollowsTextAndKind()
    {
        QFETCH(int, type);
        QFETCH(int, extra);
        QFETCH(int, height);
        const QString text = QStringLiteral("Invite others to this meeting");
        MessageTip tip(text, nullptr, MessageTipsType(type));
        // For example, a "normal" tip whose text measures 180 px is 220 wide, while the "audio"
        // kind stays at 410 whatever its text.
        const int width = extra < 0 ? 410 : textWidth(text) + extra;
        QCOMPARE(tip.size(), QSize(width, height));
        // The static function has to give the same size as a constructed tip, so the size can be
        // known without building one.
        QCOMPARE(MessageTip::sizeFor(text, MessageTipsType(type)), QSize(width, height));
        QCOMPARE(tip.objectName(), QStringLiteral("MessageTip"));
        QCOMPARE(tip.arrowsPosition(), 0);
        auto* pClose = tip.findChild<QPushButton*>(QStringLiteral("pushClose"));
        QVERIFY(pClose);
        // isHidden reads the button's own flag. isVisible would be false in any case here, because
        // the tip itself is never shown.
        QVERIFY(pClose->isHidden());
        QCOMPARE(pClose->geometry(), QRect(165, -3, 40, 36));

        // A new text resizes only the kinds that follow their text.
        const QString longer = text + QStringLiteral(" and a good deal more");
        tip.setTipsContents(longer);
        QCOMPARE(tip.tipsContents(), longer);
        QSize expected(width, height);
        // Kinds 0, 5 and 6 all add 40, so one formula serves them. Kinds 1, 2 and 4 keep the width
        // of their first text, and kind 3 keeps its 410.
        if (type == 0 || type == 5 || type == 6)
            expected = QSize(textWidth(longer) + 40, height);
        QCOMPARE(tip.size(), expected);
        // Guards the check above: if the second text were no wider, a kind that keeps its size
        // could not be told from one that follows its text.
        QVERIFY(textWidth(longer) > textWidth(text));
    }

    void windowShape()
    {
        MessageTip top(QStringLiteral("tip"), nullptr, MessageTips_Normal);
        QVERIFY(top.isWindow());
        QVERIFY(top.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(top.testAttribute(Qt::WA_TranslucentBackground));

        // The owner is declared before the child and deletes it at the end of the scope, so the
        // child needs no delete of its own.
        QWidget owner;
        auto* pChild = new MessageTip(QStringLiteral("tip"), &owner, MessageTips_Invite);
        QVERIFY(!pChild->isWindow());
        QCOMPARE(pChild->parentWidget(), &owner);
        QVERIFY(pChild->testAttribute(Qt::WA_TranslucentBackground));
    }

    void darkInviteIsBlueWithLightTextAndArrowDown()
    {
        // Set before the tip is built, so that construction and painting both see the same skin.
        SkinGuard skin(false);
        MessageTip tip(QStringLiteral("Invite"), nullptr, MessageTips_Invite);
        const QImage img = render(tip);
        const int W = tip.width();
        const int H = tip.height();
        const QColor blue(22, 129, 255);
        // A QRect made from two points includes both corners. At the invite height of 45 the body
        // covers rows 0 to 39, and the 5 rows below belong to the arrow.
        QCOMPARE(tip.contentRect(), QRect(QPoint(0, 0), QPoint(W - 1, H - 6)));
        QVERIFY(near(img.pixelColor(8, H / 2), blue));
        QCOMPARE(img.pixelColor(2, H / 2).alpha(), 0);       // left of the rounded body
        QVERIFY(near(img.pixelColor(W / 2, H - 3), blue));   // arrow below the body
        // Next to the arrow's tip the strip is clear, which proves a pointed arrow rather than a
        // band across the whole width.
        QCOMPARE(img.pixelColor(W / 2 + 8, H - 2).alpha(), 0);
        QVERIFY(hasInk(img, 5, H - 5, true));
        QVERIFY(!hasInk(img, 5, H - 5, false));

        // The arrow moves left by the offset.
        tip.setArrowsPosition(20);
        QCOMPARE(tip.arrowsPosition(), 20);
        const QImage moved = render(tip);
        QVERIFY(near(moved.pixelColor(W / 2 - 20, H - 3), blue));
        // The old place at the centre must be empty now, so the arrow has moved and was not drawn
        // twice.
        QCOMPARE(moved.pixelColor(W / 2, H - 2).alpha(), 0);
    }

    void lightInviteIsWhiteWithShadowAndDarkText()
    {
        SkinGuard skin(true);
        MessageTip tip(QStringLiteral("Invite"), nullptr, MessageTips_Invite);
        const QImage img = render(tip);
        const int W = tip.width();
        const int H = tip.height();
        // The light skin keeps 8 px free at the left, top and right for the shadow. Below the body
        // 13 rows are left, which arrow and shadow share: at height 45 the body covers rows 8 to
        // 31.
        QCOMPARE(tip.contentRect(), QRect(QPoint(8, 8), QPoint(W - 9, H - 14)));
        QVERIFY(near(img.pixelColor(16, H / 2), QColor(Qt::white)));
        // The arrow tip ends 5 pixels above the bottom edge.
        QVERIFY(near(img.pixelColor(W / 2, H - 7), QColor(Qt::white)));
        QVERIFY(img.pixelColor(W / 2, H - 3).alpha() < 60);
        // Soft shadow: faint dark pixels around the body, not white.
        const QColor shadow = img.pixelColor(W / 2 + 10, H - 7);
        QVERIFY(shadow.alpha() > 0 && shadow.alpha() < 128);
        QVERIFY(hasInk(img, 8, H - 10, false));
    }

    void sidewaysArrowsIgnoreTheOffset_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("arrowPixel");   // from the bubble's left edge, relative to H / 2
        QTest::newRow("qos") << 5 << QPoint(4, 0);
        QTest::newRow("netcheck") << 6 << QPoint(3, 0);
    }
    void sidewaysArrowsIgnoreTheOffset()
    {
        QFETCH(int, type);
        QFETCH(QPoint, arrowPixel);
        SkinGuard skin(false);
        MessageTip tip(QStringLiteral("Network"), nullptr, MessageTipsType(type));
        const QImage before = render(tip);
        // Asks only whether the arrow covers the pixel, not for its colour. For "qos", 48 high,
        // the pixel read is (4, 24).
        QVERIFY(before.pixelColor(arrowPixel.x(), tip.height() / 2 + arrowPixel.y()).alpha()
                > 150);
        QCOMPARE(before.pixelColor(0, 2).alpha(), 0);
        tip.setArrowsPosition(20);
        // Comparing whole images shows that the offset shifts nothing at all, unlike on the invite
        // tip, where it moves the arrow.
        QCOMPARE(render(tip), before);
    }

    void audioSettingWrapsItsText()
    {
        SkinGuard skin(false);
        QString text;
        for (int i = 0; i < 12; ++i)
            text += QStringLiteral("word%1 ").arg(i);
        MessageTip wrapped(text, nullptr, MessageTips_AudioSetting);
        QCOMPARE(wrapped.size(), QSize(410, 70));
        const QImage img = render(wrapped);
        // Two lines: ink above and below the single-line band around the middle.
        QVERIFY(hasInk(img, 0, 27, true));
        QVERIFY(hasInk(img, 40, 65, true));

        MessageTip oneLine(text, nullptr, MessageTips_Invite);
        // The same text on an invite tip is not wrapped: the width grows with it instead, and then
        // stays put when the text is doubled.
        QCOMPARE(oneLine.width(), textWidth(text) + 48);
        oneLine.setTipsContents(text + text);
        QCOMPARE(oneLine.width(), textWidth(text) + 48);
    }

    void clicksReportByKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("invite");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("help");
        // These four kinds take a click without sending any of the three click signals.
        for (int t : {0, 3, 5, 6})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(t))) << t << 0 << 0 << 0;
        QTest::newRow("invite") << 1 << 1 << 0 << 0;
        QTest::newRow("group") << 2 << 0 << 1 << 0;
        QTest::newRow("help") << 4 << 0 << 0 << 1;
    }
    void clicksReportByKind()
    {
        QFETCH(int, type);
        QFETCH(int, invite);
        QFETCH(int, group);
        QFETCH(int, help);
        QWidget owner;
        owner.resize(600, 200);
        auto* pTip = new MessageTip(QStringLiteral("Click me"), &owner, MessageTipsType(type));
        QSignalSpy spyInvite(pTip, &MessageTip::sigClickMessageTip);
        QSignalSpy spyGroup(pTip, &MessageTip::SigClickGroupDiscussTip);
        QSignalSpy spyHelp(pTip, &MessageTip::sigClickDiscussHelpTip);
        QSignalSpy spyClose(pTip, &MessageTip::sigCloseMessageTip);
        // Showing the owner shows the tip too, since the tip was never hidden explicitly. The
        // visibility check at the end needs this.
        owner.show();
        QTest::mouseClick(pTip, Qt::LeftButton, Qt::NoModifier, QPoint(pTip->width() / 2, 10));
        QCOMPARE(spyInvite.count(), invite);
        QCOMPARE(spyGroup.count(), group);
        QCOMPARE(spyHelp.count(), help);
        QCOMPARE(spyClose.count(), 0);
        QVERIFY(pTip->isVisible());   // the owner hides it, never the bubble
    }

    void reportsEachShow()
    {
        MessageTip tip(QStringLiteral("tip"), nullptr, MessageTips_Normal);
        QSignalSpy spy(&tip, &MessageTip::sigShowMsgTip);
        tip.show();
        QCOMPARE(spy.count(), 1);
        tip.hide();
        tip.show();
        QCOMPARE(spy.count(), 2);
    }

    void eachTimerCallClosesOnce()
    {
        MessageTip tip(QStringLiteral("tip"), nullptr, MessageTips_Invite);
        QSignalSpy spy(&tip, &MessageTip::sigCloseMessageTip);
        // A second call does not restart the first timer but adds another one, so two calls give
        // two close signals.
        tip.startTimer2Close();
        tip.startTimer2Close();
        const QList<QTimer*> timers = tip.findChildren<QTimer*>();
        QCOMPARE(timers.size(), 2);
        for (QTimer* t : timers) {
            QVERIFY(t->isActive());
            QVERIFY(t->isSingleShot());
            QCOMPARE(t->interval(), 10000);
        }
        // Fire them as the event loop would.
        for (QTimer* t : timers)
            QVERIFY(QMetaObject::invokeMethod(t, "timeout"));
        QCOMPARE(spy.count(), 2);
        tip.timerClose();
        QCOMPARE(spy.count(), 3);
        // The timers go away only once the event loop runs, which this macro lets happen while it
        // waits. The pointers in the list above must not be used after this.
        QTRY_VERIFY(tip.findChildren<QTimer*>().isEmpty());
    }

    void emptyTextStillPaints()
    {
        MessageTip tip(QString(), nullptr, MessageTips_NetCheck);
        // Empty text measures 0, so only the 40 px of padding remain.
        QCOMPARE(tip.size(), QSize(40, 52));
        QVERIFY(!render(tip).isNull());
        MessageTip tiny(QString(), nullptr, MessageTips_Normal);
        // One pixel leaves no room for body, arrow or text. What counts is that painting still
        // runs to its end.
        tiny.resize(1, 1);
        QVERIFY(!render(tiny).isNull());
    }
};

ZEL_KIT_TEST_MAIN(TstMessageTip)
#include "tst_messagetip.moc"
