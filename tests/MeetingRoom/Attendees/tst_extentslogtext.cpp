// The attendee list's extents lines, put together by hand, read as the same
// lines streamed through QDebug do: numbers of either sign, empty and
// negative rectangles, widgets with no name, a plain name and a name QDebug
// escapes.
#include "MeetingRoom/Attendees/ExtentsLogText.h"

#include "TestSupport.h"

#include <QDebug>
#include <QLabel>
#include <QtTest>

namespace {

QString g_captured;

void capture(QtMsgType, const QMessageLogContext&, const QString& message) { g_captured = message; }

// What a message streamed item by item reaches the message handler as.
template <typename Stream> QString streamed(Stream stream)
{
    g_captured.clear();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    stream();
    qInstallMessageHandler(previous);
    return g_captured;
}

} // namespace

class TstExtentsLogText : public QObject {
    Q_OBJECT

private slots:
    void countLine_data();
    void countLine();
    void extentsLine_data();
    void extentsLine();
};

void TstExtentsLogText::countLine_data()
{
    QTest::addColumn<int>("num");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("list") << 10000 << QRect(0, 0, 400, 352);
    QTest::newRow("none, empty") << 0 << QRect();
    QTest::newRow("negative") << -1 << QRect(-3, -40, 0, -1);
}

void TstExtentsLogText::countLine()
{
    QFETCH(int, num);
    QFETCH(QRect, rect);
    const QString expected =
        streamed([&] { qInfo() << "[APP]slotUpdateAttendeeWidget iAttendeeNum:" << num << ",rect:" << rect; });
    QCOMPARE(ExtentsLogText::countLine(num, rect), expected);
}

void TstExtentsLogText::extentsLine_data()
{
    QTest::addColumn<int>("scrollbar");
    QTest::addColumn<int>("allHeight");
    QTest::addColumn<bool>("whiteBoard");
    QTest::addColumn<QString>("name");
    QTest::newRow("no name") << 4096 << 480000 << false << QString();
    QTest::newRow("plain name") << 62 << 0 << true << QStringLiteral("widgetAttendees");
    QTest::newRow("quote and backslash") << -2 << 48 << false << QStringLiteral("a\"b\\c");
    QTest::newRow("not ascii") << 10 << 96 << true << QStringLiteral("参会者\t列表");
}

void TstExtentsLogText::extentsLine()
{
    QFETCH(int, scrollbar);
    QFETCH(int, allHeight);
    QFETCH(bool, whiteBoard);
    QFETCH(QString, name);
    QLabel widget;
    widget.setObjectName(name);
    const QWidget* shown = &widget;
    const QString expected = streamed([&] {
        qInfo() << "[APP]slotUpdateAttendeeWidget, m_iScrollbarH:" << scrollbar << ",m_iAllItemHeight:" << allHeight
                << ",m_bForWhiteBoard:" << whiteBoard << ",this:" << shown;
    });
    QCOMPARE(ExtentsLogText::extentsLine(scrollbar, allHeight, whiteBoard, shown), expected);
}

ZEL_TEST_MAIN(TstExtentsLogText)
#include "tst_extentslogtext.moc"
