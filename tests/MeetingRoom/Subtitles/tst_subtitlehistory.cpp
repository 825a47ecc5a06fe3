// The side window's subtitle history: the layout of the painted pieces (pure,
// from copies of the store's lines), the bubble's text as the user reads it,
// and the page with its painting thread: renderings while shown, none while
// hidden, and none reaching a page that is gone.
#include "TestSupport.h"

#include "GlobalSubtitleData.h"
#include "MeetingRoom/Subtitles/MeetingRoomSideWndSubtitle.h"
#include "MeetingRoom/Subtitles/SubtitleHistoryPainter.h"
#include "QGlobalData.h"

#include <QDateTime>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>

namespace {

struct History {
    std::vector<QString> ids;
    std::map<QString, tagSubtitleV2Item> items;

    void add(const QString& id, const QString& zh, const QString& en, qint64 ts = 0)
    {
        tagSubtitleV2Item item;
        item.qstrWordID = id;
        item.qstrMsgCh = zh;
        item.qstrMsgEn = en;
        item.qstrName = QStringLiteral("张三");
        item.i64TS = ts;
        ids.push_back(id);
        items[id] = item;
    }
    SubtitleHistoryRendering render(int width = 300, bool bilingual = false, int language = 0) const
    {
        SubtitleHistoryRequest request;
        request.iWidth = width;
        request.iHeight = 400;
        request.bOpenDulLanguage = bilingual;
        request.iSrcLanguageType = language;
        return SubtitleHistoryPainter(request, ids, items).render();
    }
};

int piecesHeight(const SubtitleHistoryRendering& r)
{
    int sum = 0;
    for (const QImage& piece : r.pieces)
        sum += int(piece.height() / piece.devicePixelRatio());
    return sum;
}

void speak(const QString& id, const QString& zh)
{
    tagSubtitleV2Item item;
    item.qstrWordID = id;
    item.qstrMsgCh = zh;
    item.qstrName = QStringLiteral("李四");
    CGlobalSubtitleData::UpdateSubtitleItem(item);
}

} // namespace

class TstSubtitleHistory : public QObject {
    Q_OBJECT

private slots:
    void init() { CGlobalSubtitleData::Reset(); }

    void emptyHistoryIsOneBackgroundPiece()
    {
        const SubtitleHistoryRendering r = History().render();
        QCOMPARE(r.pieces.size(), 1);
        QCOMPARE(r.iTotalHeight, 16);
        QCOMPARE(r.pieces[0].width(), 300);
    }

    // Missing records and lines without their first text take no room.
    void skippedEntriesTakeNoSpace()
    {
        History one;
        one.add(QStringLiteral("w1"), QStringLiteral("你好"), QStringLiteral("Hello"));
        History withGaps = one;
        withGaps.ids.push_back(QStringLiteral("missing"));
        withGaps.add(QStringLiteral("w2"), QString(), QStringLiteral("English only"));
        QCOMPARE(withGaps.render().iTotalHeight, one.render().iTotalHeight);
        // The same line is first in English when English is spoken.
        QVERIFY(withGaps.render(300, false, 1).iTotalHeight > one.render().iTotalHeight);
    }

    void bilingualBubbleIsTaller()
    {
        History h;
        h.add(QStringLiteral("w1"), QStringLiteral("你好"), QStringLiteral("Hello"));
        QVERIFY(h.render(300, true).iTotalHeight > h.render(300, false).iTotalHeight);
        History noSecond;
        noSecond.add(QStringLiteral("w1"), QStringLiteral("你好"), QString());
        QCOMPARE(noSecond.render(300, true).iTotalHeight, noSecond.render(300, false).iTotalHeight);
    }

    // Long histories come in pieces; the total is their sum.
    void longHistoryIsSplitIntoPieces()
    {
        History h;
        for (int i = 0; i < 400; ++i)
            h.add(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句话，内容稍长一些以便换行显示在气泡里").arg(i),
                  QStringLiteral("Sentence %1").arg(i));
        const SubtitleHistoryRendering r = h.render(300, true);
        QVERIFY2(r.pieces.size() >= 2, qPrintable(QString::number(r.pieces.size())));
        QCOMPARE(r.iTotalHeight, piecesHeight(r));
        for (const QImage& piece : r.pieces)
            QVERIFY(piece.height() <= SubtitleHistoryPainter::kPieceLimit + SubtitleHistoryPainter::kPieceMargin);
    }

    // The page may still be shorter than the history it asks for: every
    // piece has its background all the same.
    void piecesAreBackgroundedBelowThePageHeight()
    {
        History h;
        for (int i = 0; i < 20; ++i)
            h.add(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句").arg(i), QString());
        const SubtitleHistoryRendering r = h.render();   // the page is 400 high
        const QImage& piece = r.pieces.first();
        QVERIFY(piece.height() > 800);
        QCOMPARE(piece.pixelColor(2, piece.height() - 30), QColor(QStringLiteral("#383C44")));
    }

    // A new line is measured alone; a changed line and those after it again;
    // another width everything.
    void layoutMeasuresOnlyWhatChanged()
    {
        History h;
        for (int i = 0; i < 100; ++i)
            h.add(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句").arg(i), QStringLiteral("Line %1").arg(i));
        SubtitleHistoryRequest request;
        request.iWidth = 300;
        request.bOpenDulLanguage = true;
        SubtitleHistoryLayout layout;
        QCOMPARE(layout.update(request, h.ids, h.items), 100);
        const int total = layout.totalHeight();
        QCOMPARE(total, h.render(300, true).iTotalHeight);
        h.add(QStringLiteral("w100"), QStringLiteral("新的一句"), QStringLiteral("A new line"));
        QCOMPARE(layout.update(request, h.ids, h.items), 1);
        QVERIFY(layout.totalHeight() > total);
        QCOMPARE(layout.totalHeight(), h.render(300, true).iTotalHeight);
        // A line still being said grows: it and the lines below move.
        h.items[QStringLiteral("w90")].qstrMsgCh += QStringLiteral("，还有很多话要说，一直说到这一行放不下为止，还要继续");
        QCOMPARE(layout.update(request, h.ids, h.items), 11);
        QCOMPARE(layout.totalHeight(), h.render(300, true).iTotalHeight);
        QCOMPARE(layout.update(request, h.ids, h.items), 0);
        request.iWidth = 280;
        QCOMPARE(layout.update(request, h.ids, h.items), 101);
    }

    // The page keeps pixels only for the part of the history in view and a
    // view's height around it, however long the meeting: scrolled, it is
    // painted anew where the user looks.
    void pageKeepsOnlyTheBandInView()
    {
        for (int i = 0; i < 400; ++i)
            speak(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句话，内容稍长一些以便换行显示在气泡里").arg(i));
        QScrollArea area;
        area.setWidgetResizable(true);
        area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto* page = new MeetingRoomSideWndSubtitle;
        area.setWidget(page);
        area.resize(320, 200);
        QSignalSpy heights(page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        QObject::connect(page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight, page,
                         [page](int iH) { page->setMinimumHeight(iH); });
        area.show();
        QTRY_VERIFY(heights.count() >= 1);
        const int total = heights.last().at(0).toInt();
        QVERIFY2(total > 20000, qPrintable(QString::number(total)));
        QScrollBar* bar = area.verticalScrollBar();
        QTRY_COMPARE(bar->maximum(), total - area.viewport()->height());
        const int view = area.viewport()->height();
        auto covered = [page](int top, int bottom) {
            const MeetingRoomSideWndSubtitle::Pieces pieces = page->pieces();
            if (!pieces || pieces->size() != 1)
                return false;
            const QImage& band = pieces->first();
            const int h = int(band.height() / band.devicePixelRatio());
            return page->renderedTop() <= top && bottom <= page->renderedTop() + h;
        };
        // At the end: the last views of the history, no more.
        bar->setValue(bar->maximum());
        QTRY_VERIFY(covered(total - view, total));
        QVERIFY(page->pieces()->first().height() <= 2 * view * page->pieces()->first().devicePixelRatio());
        // At the top: the top is painted, the end let go.
        bar->setValue(0);
        QTRY_VERIFY(covered(0, view));
        QVERIFY(!covered(total - view, total));
        QVERIFY(page->pieces()->first().height() <= 2 * view * page->pieces()->first().devicePixelRatio());
        QCOMPARE(page->pieces()->first().pixelColor(2, 2), QColor(QStringLiteral("#383C44")));
    }

    // A page without width has no picture to show, but its history's height
    // is reported all the same.
    void renderingWithoutPiecesReportsTheHeight()
    {
        speak(QStringLiteral("w1"), QStringLiteral("大家好"));
        MeetingRoomSideWndSubtitle page;
        page.resize(0, 200);
        QSignalSpy heights(&page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        page.show();
        QTRY_COMPARE(heights.count(), 1);
        QVERIFY(heights.last().at(0).toInt() > 16);
        QVERIFY(!page.pieces());
    }

    // A request not started yet is replaced by a newer one: one rendering
    // for them both, of the newest.
    void waitingRequestIsReplacedByANewerOne()
    {
        SubtitleRequestSlot slot;
        SubtitleHistoryRequest first;
        first.iWidth = 100;
        SubtitleHistoryRequest second;
        second.iWidth = 200;
        QVERIFY(slot.put(first));
        QVERIFY(!slot.put(second));
        const std::optional<SubtitleHistoryRequest> taken = slot.take();
        QVERIFY(taken);
        QCOMPARE(taken->iWidth, 200);
        QVERIFY(!slot.take());
        QVERIFY(slot.put(first));
    }

    void noWidthNoPieces() { QVERIFY(History().render(0).pieces.isEmpty()); }

    // What was said shows as said: markup in a line is text.
    void bubbleTextIsEscaped_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("bilingual");
        QTest::addColumn<QString>("read");
        QTest::newRow("tags") << "<b>粗</b>" << "" << false << "<b>粗</b>";
        QTest::newRow("image") << "<img src=x>" << "a & b" << true << "<img src=x>\na & b";
        QTest::newRow("second only in bilingual") << "一" << "<i>two</i>" << false << "一";
    }
    void bubbleTextIsEscaped()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, bilingual);
        QFETCH(QString, read);
        QTextDocument doc;
        doc.setHtml(SubtitleHistoryPainter::bubbleHtml(first, second, bilingual));
        QCOMPARE(doc.toPlainText(), read);
    }

    void timeIsTwoDigits()
    {
        const qint64 ms = QDateTime(QDate(2026, 12, 14), QTime(9, 5)).toMSecsSinceEpoch();
        QCOMPARE(SubtitleHistoryPainter::timeText(ms), QStringLiteral("09:05"));
    }

    // Shown, the page renders the history and reports its height; a new
    // line renders it again.
    void shownPageFollowsTheStore()
    {
        MeetingRoomSideWndSubtitle page;
        page.resize(300, 200);
        QSignalSpy heights(&page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        page.show();
        QTRY_COMPARE(heights.count(), 1);
        QCOMPARE(heights.last().at(0).toInt(), 16);
        QVERIFY(page.pieces());
        speak(QStringLiteral("w1"), QStringLiteral("大家好"));
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
        QTRY_COMPARE(heights.count(), 2);
        QVERIFY(heights.last().at(0).toInt() > 16);
    }

    // Hidden, changes render nothing; shown again, the history once.
    void hiddenPageRendersNothing()
    {
        MeetingRoomSideWndSubtitle page;
        page.resize(300, 200);
        QSignalSpy heights(&page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        page.show();
        QTRY_COMPARE(heights.count(), 1);
        page.hide();
        speak(QStringLiteral("w1"), QStringLiteral("大家好"));
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
        page.show();
        QTRY_COMPARE(heights.count(), 2);
        const int shownHeight = heights.last().at(0).toInt();
        // Renderings come back in the order asked for: one asked for now,
        // of a longer history, comes after any still on its way, and must
        // be the very next.
        speak(QStringLiteral("w2"), QStringLiteral("今天的议题有三个"));
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
        QTRY_VERIFY(heights.count() >= 3);
        QVERIFY(heights.at(2).at(0).toInt() > shownHeight);
    }

    // Each rendering takes the page's width as it was when asked for.
    void renderingTakesTheWidthOfItsRequest()
    {
        MeetingRoomSideWndSubtitle page;
        page.resize(300, 200);
        QSignalSpy heights(&page, &MeetingRoomSideWndSubtitle::sigUpdateSubtitleHeight);
        page.show();
        QTRY_COMPARE(heights.count(), 1);
        QCOMPARE(int(page.pieces()->first().width() / page.pieces()->first().devicePixelRatio()), 300);
        page.resize(260, 200);
        emit QGlobalData::Instance().sigSubtitleHadUpdate();
        QTRY_COMPARE(heights.count(), 2);
        QCOMPARE(int(page.pieces()->first().width() / page.pieces()->first().devicePixelRatio()), 260);
    }

    // A page deleted while renderings are on their way gets none of them.
    void deletedPageGetsNoRendering()
    {
        for (int i = 0; i < 60; ++i)
            speak(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句").arg(i));
        for (int round = 0; round < 3; ++round) {
            auto* page = new MeetingRoomSideWndSubtitle;
            page->resize(300, 200);
            page->show();
            for (int i = 0; i < 3; ++i)
                emit QGlobalData::Instance().sigSubtitleHadUpdate();
            delete page;
            QCoreApplication::processEvents();
        }
    }
};

ZEL_TEST_MAIN(TstSubtitleHistory)
#include "tst_subtitlehistory.moc"
