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
#include <QPainter>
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

// A band's strips one below the other, as the page draws them.
QImage composed(const SubtitleHistoryRendering& r)
{
    int rows = 0;
    for (const QImage& piece : r.pieces)
        rows += piece.height();
    if (r.pieces.isEmpty())
        return QImage();
    QImage out(r.pieces.first().width(), rows, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter painter(&out);
    int y = 0;
    for (const QImage& piece : r.pieces) {
        QImage raw = piece;
        raw.setDevicePixelRatio(1);
        painter.drawImage(0, y, raw);
        y += piece.height();
    }
    return out;
}

// Where each line went: its id, its top and its text's height, in order.
QStringList placed(const SubtitleHistoryLayout& layout)
{
    QStringList out;
    for (const SubtitleHistoryLayout::Entry& e : layout.entries())
        out << QStringLiteral("%1@%2+%3").arg(e.qstrId).arg(e.iTop).arg(e.iTextHeight);
    return out;
}

enum class Edit { Append, Grow, SameHeight, RecordComes, FirstTextGoes, Rename, Retime, FirstTextComes };

void speak(const QString& id, const QString& zh)
{
    tagSubtitleV2Item item;
    item.qstrWordID = id;
    item.qstrMsgCh = zh;
    item.qstrName = QStringLiteral("李四");
    CGlobalSubtitleData::UpdateSubtitleItem(item);
}

} // namespace

Q_DECLARE_METATYPE(Edit)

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

    // A band brought up to date after an edit, strips taken over where they
    // still hold, shows what a band painted afresh shows; the lines stay, in
    // their order, where a fresh layout puts them.
    void bandAfterAnEditIsAFreshBand_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<qreal>("ratio");
        const std::pair<const char*, Edit> edits[] = {
            {"new line at the end", Edit::Append},
            {"a line in view grows", Edit::Grow},
            {"a line in view changes, same height", Edit::SameHeight},
            {"a missing record comes", Edit::RecordComes},
            {"a line loses its first text", Edit::FirstTextGoes},
            {"a line gets its first text", Edit::FirstTextComes},
            {"the speaker's name changes", Edit::Rename},
            {"the time changes", Edit::Retime},
        };
        for (const auto& edit : edits)
            for (const qreal ratio : {1.0, 1.5, 2.0})
                QTest::addRow("%s, x%.1f", edit.first, ratio) << edit.second << ratio;
    }
    void bandAfterAnEditIsAFreshBand()
    {
        QFETCH(Edit, edit);
        QFETCH(qreal, ratio);
        History h;
        for (int i = 0; i < 40; ++i) {
            if (i == 20)
                h.ids.push_back(QStringLiteral("w20"));   // listed, its record not yet there
            else
                h.add(QStringLiteral("w%1").arg(i), QStringLiteral("第%1句话，内容稍长一些以便换行显示在气泡里").arg(i),
                      QStringLiteral("Sentence %1").arg(i), 1765700000000 + i * 60000);
        }
        h.items[QStringLiteral("w22")].qstrMsgCh.clear();   // English only so far
        SubtitleHistoryRequest request;
        request.iWidth = 300;
        request.iHeight = 400;
        request.dDevicePixelRatio = ratio;
        request.bOpenDulLanguage = true;
        SubtitleHistoryLayout layout;
        layout.update(request, h.ids, h.items);
        // The band from a little above the lines edited to below them.
        const SubtitleHistoryLayout::Entry& w19 = layout.entries()[19];
        QCOMPARE(w19.qstrId, QStringLiteral("w19"));
        request.iBandTop = w19.iTop - 50;
        request.iBandHeight = 400;
        request.bFollowEnd = edit == Edit::Append;
        SubtitleHistoryBand band;
        const SubtitleHistoryRendering before = band.render(layout, request);
        const QImage shownBefore = composed(before);

        switch (edit) {
        case Edit::Append:
            h.add(QStringLiteral("w40"), QStringLiteral("最后一句"), QStringLiteral("The last line"));
            break;
        case Edit::Grow:
            h.items[QStringLiteral("w21")].qstrMsgCh += QStringLiteral("，还有很多话要说，一直说到这一行放不下为止");
            break;
        case Edit::SameHeight:
            h.items[QStringLiteral("w21")].qstrMsgCh.replace(QStringLiteral("稍长"), QStringLiteral("略长"));
            break;
        case Edit::RecordComes:
            h.items[QStringLiteral("w20")] = h.items[QStringLiteral("w21")];
            h.items[QStringLiteral("w20")].qstrMsgCh = QStringLiteral("迟到的一句");
            break;
        case Edit::FirstTextGoes:
            h.items[QStringLiteral("w21")].qstrMsgCh.clear();
            break;
        case Edit::FirstTextComes:
            h.items[QStringLiteral("w22")].qstrMsgCh = QStringLiteral("中文来了");
            break;
        case Edit::Rename:
            h.items[QStringLiteral("w21")].qstrName = QStringLiteral("王五");
            break;
        case Edit::Retime:
            h.items[QStringLiteral("w21")].i64TS += 3600000;
            break;
        }
        layout.update(request, h.ids, h.items);
        const SubtitleHistoryRendering after = band.render(layout, request);

        SubtitleHistoryLayout fresh;
        fresh.update(request, h.ids, h.items);
        QCOMPARE(placed(layout), placed(fresh));
        QCOMPARE(layout.totalHeight(), fresh.totalHeight());
        const SubtitleHistoryRendering expected = SubtitleHistoryPainter::render(fresh, request);
        QCOMPARE(after.iTotalHeight, expected.iTotalHeight);
        QCOMPARE(after.iBandTop, expected.iBandTop);
        QCOMPARE(after.iBandHeight, expected.iBandHeight);
        QCOMPARE(after.pieces.size(), expected.pieces.size());
        QVERIFY(composed(after) == composed(expected));
        // The edit shows: the band is not the one before it.
        QVERIFY2(composed(after) != shownBefore, qPrintable(placed(fresh).join(QLatin1Char(' '))));
        // Strips the edit did not reach were taken over, not painted again.
        QVERIFY2(band.paintedLast() < after.pieces.size(), qPrintable(QString::number(band.paintedLast())));
    }

    // The page keeps pixels only for the part of the history in view, to
    // the strips it reaches, however long the meeting: scrolled, it is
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
        // The strips, one below the other, cover [top, bottom) of the history.
        auto covered = [page](int top, int bottom) {
            const MeetingRoomSideWndSubtitle::Pieces pieces = page->pieces();
            if (!pieces || pieces->isEmpty())
                return false;
            qreal height = 0;
            for (const QImage& strip : *pieces)
                height += strip.height() / strip.devicePixelRatio();
            return qRound(height) == page->renderedHeight() && page->renderedTop() <= top &&
                   bottom <= page->renderedTop() + page->renderedHeight();
        };
        const int most = view + 2 * SubtitleHistoryBand::kStripHeight;
        // At the end: the last view of the history, no more.
        bar->setValue(bar->maximum());
        QTRY_VERIFY(covered(total - view, total));
        QVERIFY2(page->renderedHeight() <= most, qPrintable(QString::number(page->renderedHeight())));
        // At the top: the top is painted, the end let go.
        bar->setValue(0);
        QTRY_VERIFY(covered(0, view));
        QVERIFY(!covered(total - view, total));
        QVERIFY2(page->renderedHeight() <= most, qPrintable(QString::number(page->renderedHeight())));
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
