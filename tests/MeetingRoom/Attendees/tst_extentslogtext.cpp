// The attendee list's extents lines, put together by hand, read as the same
// lines streamed through QDebug do: numbers of either sign, empty and
// negative rectangles, widgets with no name, a plain name and a name QDebug
// escapes. Handed to the log whole, a line reaches the message handler as
// it does through qInfo(), from the same place, and not while the default
// category's info is switched off.
#include "Common/LogText.h"
#include "MeetingRoom/Attendees/ExtentsLogText.h"

#include "TestSupport.h"

#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QtTest>

namespace {

// What reached the message handler.
struct Delivery {
    int calls = 0;
    QtMsgType type = QtDebugMsg;
    QByteArray file;
    int line = 0;
    QByteArray function;
    QByteArray category;
    QString message;
};

Delivery g_delivery;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    ++g_delivery.calls;
    g_delivery.type = type;
    g_delivery.file = context.file;
    g_delivery.line = context.line;
    g_delivery.function = context.function;
    g_delivery.category = context.category;
    g_delivery.message = message;
}

template <typename Log> Delivery delivered(Log log)
{
    g_delivery = Delivery();
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    log();
    qInstallMessageHandler(previous);
    return g_delivery;
}

// What a message streamed item by item reaches the message handler as.
template <typename Stream> QString streamed(Stream stream)
{
    return delivered(stream).message;
}

// The same text reaches the handler through qInfo() at qtLine and handed
// whole at ourLine, each once and otherwise from the same place.
void compareDeliveries(const Delivery& ours, int ourLine, const Delivery& qt, int qtLine)
{
    QCOMPARE(qt.calls, 1);
    QCOMPARE(ours.calls, 1);
    QCOMPARE(ours.message, qt.message);
    QCOMPARE(ours.type, qt.type);
    QCOMPARE(ours.file, qt.file);
    QCOMPARE(ours.function, qt.function);
    QCOMPARE(ours.category, qt.category);
    QCOMPARE(qt.line, qtLine);
    QCOMPARE(ours.line, ourLine);
}

// Default category rules for one test, put back after it.
class ScopedLogRules {
public:
    explicit ScopedLogRules(const QString& rules) { QLoggingCategory::setFilterRules(rules); }
    ~ScopedLogRules() { QLoggingCategory::setFilterRules(QString()); }
};

} // namespace

class TstExtentsLogText : public QObject {
    Q_OBJECT

private slots:
    void countLine_data();
    void countLine();
    void extentsLine_data();
    void extentsLine();
    void handedLineFollowsTheSwitch_data();
    void handedLineFollowsTheSwitch();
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

    const QString text = ExtentsLogText::countLine(num, rect);
    const int qtLine = __LINE__ + 1;
    const Delivery qt = delivered([&] { qInfo().noquote() << text; });
    const int ourLine = __LINE__ + 1;
    const Delivery ours = delivered([&] { ZEL_INFO_TEXT(ExtentsLogText::countLine(num, rect)); });
    compareDeliveries(ours, ourLine, qt, qtLine);
    QCOMPARE(ours.message, expected);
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

    const QString text = ExtentsLogText::extentsLine(scrollbar, allHeight, whiteBoard, shown);
    const int qtLine = __LINE__ + 1;
    const Delivery qt = delivered([&] { qInfo().noquote() << text; });
    const int ourLine = __LINE__ + 2;
    const Delivery ours = delivered([&] {
        ZEL_INFO_TEXT(ExtentsLogText::extentsLine(scrollbar, allHeight, whiteBoard, shown));
    });
    compareDeliveries(ours, ourLine, qt, qtLine);
    QCOMPARE(ours.message, expected);
}

void TstExtentsLogText::handedLineFollowsTheSwitch_data()
{
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("calls");
    QTest::newRow("info on") << QStringLiteral("default.info=true") << 1;
    QTest::newRow("info off") << QStringLiteral("default.info=false") << 0;
    QTest::newRow("debug off") << QStringLiteral("default.debug=false") << 1;
    QTest::newRow("another category's info off") << QStringLiteral("zel.other.info=false") << 1;
}

void TstExtentsLogText::handedLineFollowsTheSwitch()
{
    QFETCH(QString, rules);
    QFETCH(int, calls);
    const ScopedLogRules scoped(rules);
    const QString text = ExtentsLogText::countLine(3, QRect(0, 0, 100, 30));
    QCOMPARE(delivered([&] { qInfo().noquote() << text; }).calls, calls);
    QCOMPARE(delivered([&] { ZEL_INFO_TEXT(text); }).calls, calls);
}

ZEL_TEST_MAIN(TstExtentsLogText)
#include "tst_extentslogtext.moc"
