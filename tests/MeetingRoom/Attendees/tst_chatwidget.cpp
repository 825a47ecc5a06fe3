// The chat on its own: the message format between clients, the saved file,
// the bubbles, and the panel fed by the hub's attendee records as the room
// feeds it (the picker, preselecting an attendee, typing and sending).
#include "TestSupport.h"
#include "ToastProbe.h"

#include "Common/GenerateResources.h"
#include "Common/JsonText.h"
#include "HubFont.h"
#include "MeetingRoom/Attendees/ChatLogFile.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatBubble.h"
#include "MeetingRoom/Attendees/ChatMessageList.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "CGlobal.h"

#include "ZelSim.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QTextCodec>

#include <json/json.h>


using namespace ChatFormat;

namespace {

// One hub serves the whole process, so tiles added by one test would still be there for the next
// if cleanup() did not empty its map.
QGlobalData& hub() { return QGlobalData::Instance(); }

// Builds an attendee's tile and registers it with the hub under its id. The nickname is set after
// the customer record, which has a nick_name field of its own that is left unset here. On success
// the hub holds the tile and the caller gets a borrowed pointer. A refused id gives a null
// pointer, which the callers' QVERIFY turns into a failure.
CVideoCtrl* addTile(const std::string& id, const QString& name)
{
    auto* tile = new CVideoCtrl;
    tile->SetUserId(id);
    FullCustomerInfo info;
    info.customer_id = 7000 + int(hub().GetUserVideoMap().size());
    info.device_id = id;
    tile->SetFullCustomerInfo(info);
    tile->SetNickName(name);
    if (!hub().AddVideoCtrl(id, tile)) {
        // The hub did not take the tile, so it still belongs to this function.
        delete tile;
        return nullptr;
    }
    return tile;
}

// Reads the first argument of the last recorded send. QVariantList::value gives an invalid variant
// when the call has no arguments, so the result is then empty rather than an out-of-range access.
QByteArray jsonOfLastSend()
{
    return ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SendMessage")).args.value(0).toString().toUtf8();
}

// Types as a keyboard does, one key event per character.
void type(QWidget* w, const QString& text)
{
    // Splitting by UCS-4 code point keeps a character outside the basic plane in one key event.
    // Going by QChar would send its two surrogates as separate keys.
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// A message to everybody from 李四, shown once its bubble is on the list.
bool receive(ChatWidget* chat, const QString& text)
{
    // Takes the same road as a message from the room: JSON, then Base64, then the panel. Rows may
    // be laid out over later turns of the event loop, so it waits for the queue to empty before
    // bubbles are inspected. A refused message returns false at once without waiting.
    const QByteArray json = buildJson(1700000000, "u20001", "0", text, kTypeEverybody).toBase64();
    return chat->SetReceivedMessage(QString::fromLatin1(json), QStringLiteral("u20001"), QStringLiteral("0"))
           && QTest::qWaitFor([chat] { return chat->messagesWaiting() == 0; }, TestWaits::kHangMs);
}

// Pixels in the rectangle of the picture that differ from the colour.
int inkIn(const QImage& picture, const QRect& r, const QColor& background)
{
    // QRect's bottom() and right() are the last row and column inside it, hence the inclusive
    // loops. The rectangle must lie within the picture. Alpha plays no part, because QColor::rgb()
    // reports every colour as opaque.
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += picture.pixelColor(x, y).rgb() != background.rgb();
    return ink;
}

} // namespace

// Tests of formats and files call their functions directly. The others build a panel with
// makePanel(), feed it through hub tiles or received texts, and read the outcome from the picker,
// the bubbles, the message log and the journal of simulated calls. init() and cleanup() run around
// every data row, so each row starts with an empty journal and no panel or tiles from the row
// before.
class TstChatWidget : public QObject {
    Q_OBJECT
    std::unique_ptr<ChatWidget> m_chat;

    // Replaces any earlier panel. The pointer returned is borrowed from m_chat and ends with
    // cleanup(). The window is activated before the input is focused, because a widget holds the
    // keyboard focus only in the active window. Scrolling and resizing tests count on the size set
    // here.
    ChatWidget* makePanel()
    {
        m_chat = std::make_unique<ChatWidget>();
        m_chat->resize(364, 515);
        m_chat->show();
        QApplication::setActiveWindow(m_chat.get());
        m_chat->input()->setFocus();
        return m_chat.get();
    }
    // Lists every row, including the fixed first one for everybody, so expected lists begin with
    // that text.
    static QStringList pickerTexts(const ChatWidget* chat)
    {
        QStringList out;
        for (int i = 0; i < chat->picker()->count(); ++i)
            out << chat->picker()->itemText(i);
        return out;
    }

private slots:
    void init()
    {
        hub().GetLocalVideoCtrlPtr()->SetUserId("me");
        hub().GetLocalVideoCtrlPtr()->SetNickName(QStringLiteral("我自己"));
        // Cleared last, so calls recorded while the local tile is named do not count in a test.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The panel goes before the hub's map is emptied, so it is destroyed while the tiles it
        // was filled from still exist. Qt Test runs cleanup() after a failed check too, so one
        // failure does not leave its tiles to the next test.
        m_chat.reset();
        hub().CleanAllUserVideoMap();
        ToastProbe::clearToasts();
    }

    // ---- the message format ----------------------------------------------------

    // Every string value escaped as JSON requires; keys, order and separators as peers read them.
    void jsonOfOneMessage_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("escaped");
        QTest::newRow("plain") << QStringLiteral("大家好") << QByteArray("大家好");
        QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray("a\\\"b\\\\c");
        QTest::newRow("line break and tab") << QStringLiteral("1\n2\t3\r") << QByteArray("1\\n2\\t3\\r");
        QTest::newRow("other control characters") << QStringLiteral("x\x01y\x1f") << QByteArray("x\\u0001y\\u001f");
        QTest::newRow("looks like markup") << QStringLiteral("<b>粗</b>") << QByteArray("<b>粗</b>");
    }
    void jsonOfOneMessage()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, escaped);
        // The sender's id holds a quote as well, so a build that escaped only the message text
        // would fail.
        const QByteArray json = buildJson(1700000000, "u\"1", "0", message, kTypeEverybody);
        // Compared byte for byte: a space after each comma but none after a colon, the time and
        // type as bare numbers, and the ids as strings even when they look like numbers.
        QCOMPARE(json, QByteArray("{\"timestamp\":1700000000, \"from\":\"u\\\"1\", \"to\":\"0\", \"message\":\"")
                           + escaped + QByteArray("\", \"type\":2}"));
        // A strict reader reads it back whole.
        Json::Value root;
        QVERIFY(JsonText::parseObject(JsonText::Kind::Chat, json.toStdString(), root));
        QCOMPARE(QString::fromStdString(root["message"].asString()), message);
        QCOMPARE(QString::fromStdString(root["from"].asString()), QStringLiteral("u\"1"));
    }

    void receivedTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");
        // The conversion from a C string stops at the first NUL, so the NUL row has to append its
        // extra bytes after encoding.
        const auto b64 = [](const char* json) { return QByteArray(json).toBase64(); };
        QTest::newRow("to everybody") << b64(R"({"message":"hi","type":2})") << int(Received::Ok) << "hi" << 2;
        QTest::newRow("private") << b64(R"({"message":"hi","type":1})") << int(Received::Ok) << "hi" << 1;
        QTest::newRow("type as text") << b64(R"({"message":"hi","type":"2"})") << int(Received::Ok) << "hi" << 2;
        // A type given as text is read by its leading digits, so "2x" counts as 2.
        QTest::newRow("type as text with more") << b64(R"({"message":"hi","type":"2x"})") << int(Received::Ok) << "hi" << 2;
        QTest::newRow("type as whole float") << b64(R"({"message":"hi","type":2.0})") << int(Received::Ok) << "hi" << 2;
        QTest::newRow("no type") << b64(R"({"message":"hi"})") << int(Received::Ok) << "hi" << 0;
        // A number too large for the type falls back to 0, the same value as a missing type, and
        // the message itself is still accepted.
        QTest::newRow("huge type") << b64(R"({"message":"hi","type":99999999999999999999})") << int(Received::Ok) << "hi" << 0;
        // 4294967298 is 2^32 + 2. Cut to 32 bits it would turn into 2, the type for everybody, so
        // the expected 0 shows that no wrapping takes place.
        QTest::newRow("huge type as text") << b64(R"({"message":"hi","type":"4294967298"})") << int(Received::Ok) << "hi" << 0;
        QTest::newRow("negative type") << b64(R"({"message":"hi","type":-2})") << int(Received::Ok) << "hi" << -2;
        QTest::newRow("number message") << b64(R"({"message":42,"type":2})") << int(Received::Ok) << "42" << 2;
        QTest::newRow("boolean message") << b64(R"({"message":true})") << int(Received::Ok) << "true" << 0;
        // A null message and a missing one both count as an empty text with status Ok. Only an
        // object or an array, which have no plain text form, is a bad message.
        QTest::newRow("null message") << b64(R"({"message":null})") << int(Received::Ok) << "" << 0;
        QTest::newRow("no message") << b64(R"({"type":2})") << int(Received::Ok) << "" << 2;
        QTest::newRow("object message") << b64(R"({"message":{"a":1}})") << int(Received::BadMessage) << "" << 0;
        QTest::newRow("array message") << b64(R"({"message":[1]})") << int(Received::BadMessage) << "" << 0;
        // Strict JSON forbids a raw line break inside a string, yet the reader has to accept it
        // and keep the break.
        QTest::newRow("raw line break inside") << b64("{\"message\":\"a\nb\",\"type\":2}") << int(Received::Ok)
                                               << "a\nb" << 2;
        // The explicit length of 5 is needed because the literal begins with a NUL, where a plain
        // C string would end. Everything from the NUL onwards is ignored.
        QTest::newRow("up to a NUL") << b64(R"({"message":"x"})") + QByteArray("\0junk", 5) << int(Received::Ok) << "x" << 0;
        QTest::newRow("not Base64") << QByteArray("%%%not base64") << int(Received::NotBase64) << "" << 0;
        // An empty text is reported as failed Base64, not as failed JSON, so the check for
        // emptiness belongs to the first stage.
        QTest::newRow("empty") << QByteArray() << int(Received::NotBase64) << "" << 0;
        QTest::newRow("Base64 of no JSON") << QByteArray("hello").toBase64() << int(Received::NotJson) << "" << 0;
        QTest::newRow("JSON but no object") << b64("[1,2]") << int(Received::NotJson) << "" << 0;
    }
    void receivedTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(int, type);
        // One call covers all the stages, and a failed status has to leave an empty message and
        // type 0 rather than half-read values. The status travels as an int so that the test data
        // needs no registered metatype.
        const Received r = parseReceived(text);
        QCOMPARE(int(r.status), status);
        QCOMPARE(r.message, message);
        QCOMPARE(r.type, type);
    }

    void headings_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("rich");
        QTest::addColumn<QString>("saved");
        // This heading is not rich, so the name's markup stands unescaped and is meant to be shown
        // literally. Its saved form puts the time right after the colon, while the other two kinds
        // have a space there.
        QTest::newRow("everybody") << int(KindEverybody) << "<i>甲</i>：" << false << "<i>甲</i>：09:30";
        QTest::newRow("private")
            << int(KindPrivate)
            << "<html><head/><body><p>&lt;i&gt;甲&lt;/i&gt;<span style=\" color:#CE5454;\">私聊</span>乙&amp;丙：</p></body></html>"
            << true << "<i>甲</i>私聊乙&丙： 09:30";
        // Only the receiver's name is coloured here, where a private heading colours the word
        // between the two names. In both, the names are escaped because the heading is rich text:
        // & becomes &amp;.
        QTest::newRow("group broadcast")
            << int(KindGroupBroadcast)
            << "<html><head/><body><p>&lt;i&gt;甲&lt;/i&gt;对<span style=\" color:#5998FF;\">乙&amp;丙</span>说：</p></body></html>"
            << true << "<i>甲</i>对乙&丙说： 09:30";
    }
    void headings()
    {
        QFETCH(int, kind);
        QFETCH(QString, heading);
        QFETCH(bool, rich);
        QFETCH(QString, saved);
        // The qualification is required: the fetched column declares a local variable called
        // heading, which hides the function of that name.
        const Heading h = ChatFormat::heading(QStringLiteral("<i>甲</i>"), QStringLiteral("乙&丙"), kind);
        QCOMPARE(h.text, heading);
        QCOMPARE(h.rich, rich);
        // The saved heading goes into a plain text file, so the names appear as they are, without
        // escapes or colour.
        QCOMPARE(savedHeading(QStringLiteral("<i>甲</i>"), QStringLiteral("乙&丙"), kind, QStringLiteral("09:30")), saved);
    }

    void shortNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ten") << "一二三四五六七八九十" << "一二三四五六七八九十";
        // The limit counts characters, not the length of the result: eleven characters become the
        // first ten plus three dots, thirteen in all.
        QTest::newRow("eleven") << "一二三四五六七八九十壹" << "一二三四五六七八九十...";
    }
    void shortNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(shortName(name), shown);
    }

    // ---- the saved file ----------------------------------------------------------

    // UTF-8 whatever the locale: a C locale's encoding would lose every Chinese character.
    void savedFileIsUtf8UnderACLocale()
    {
        // The codec is global to the process. It is put back before the first QVERIFY, because a
        // failing check returns from the function and would leave the Latin-1 codec to every later
        // test.
        QTextCodec* const before = QTextCodec::codecForLocale();
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        QTemporaryDir dir;
        // Neither of the two folder levels exists yet, so write() has to create the whole path.
        // The folder is passed with its trailing slash.
        const QString folder = dir.path() + QStringLiteral("/a/chat/");
        const OwnFile::SaveResult saved = ChatLogFile::write(folder, QStringLiteral("x.txt"), {QStringLiteral("李四：09:30"), QStringLiteral("你好\n第二行")});
        QTextCodec::setCodecForLocale(before);
        QVERIFY2(saved.ok, qPrintable(saved.why));
        QFile f(folder + QStringLiteral("x.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Each list item ends with a line feed, the last one too, and a break inside an item is
        // written unchanged.
        QCOMPARE(f.readAll(), QStringLiteral("李四：09:30\n你好\n第二行\n").toUtf8());
    }

    // Every break a viewer may show as a new line ends a line of the text,
    // and each line of the text is indented below its heading.
    void messageLinesKeepTheTextBelowItsHeading_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        const QString h = QStringLiteral("李四：09:30");
        QTest::newRow("one line") << h << QStringLiteral("你好") << QStringList{h, QStringLiteral("  你好")};
        // An empty text still yields one indented line, so a heading is followed by at least one
        // line of its own.
        QTest::newRow("empty") << h << QString() << QStringList{h, QStringLiteral("  ")};
        // CR LF is a single break and must give two lines, not three with an empty one between
        // them.
        const QList<QPair<const char*, QString>> breaks{
            {"LF", QStringLiteral("\n")},          {"CR LF", QStringLiteral("\r\n")},
            {"CR", QStringLiteral("\r")},          {"VT", QStringLiteral("\v")},
            {"FF", QStringLiteral("\f")},          {"NEL", QStringLiteral("\u0085")},
            {"LS", QStringLiteral("\u2028")},      {"PS", QStringLiteral("\u2029")}};
        for (const auto& [name, br] : breaks) {
            // The part after the break looks like a heading with a name and a time. The two-space
            // indent is what keeps it from reading as another person's message in the saved file.
            QTest::newRow(name)
                << h << QStringLiteral("好的") + br + QStringLiteral("赵主持：23:59")
                << QStringList{h, QStringLiteral("  好的"), QStringLiteral("  赵主持：23:59")};
        }
        // A break in the heading becomes a space instead of a new line, since the heading has to
        // stay one unindented line.
        QTest::newRow("break in a name") << QStringLiteral("赵\n主持：09:30") << QStringLiteral("x")
                                         << QStringList{QStringLiteral("赵 主持：09:30"), QStringLiteral("  x")};
        QTest::newRow("colour in a name") << QStringLiteral("赵\x1b[31m主持：09:30") << QStringLiteral("x\ty")
                                          << QStringList{QStringLiteral("赵\\u001b[31m主持：09:30"),
                                                         QStringLiteral("  x\\ty")};
    }
    void messageLinesKeepTheTextBelowItsHeading()
    {
        QFETCH(QString, heading);
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        QCOMPARE(ChatLogFile::messageLines(heading, text), lines);
    }

    void unwritableFolderIsReported()
    {
        QTemporaryDir dir;
        // A plain file in the folder's place makes creating the folder fail for any user. Removed
        // write permission would not stop a test run as root.
        QFile blocker(dir.path() + QStringLiteral("/chat"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));   // a file where the folder belongs
        blocker.close();
        const OwnFile::SaveResult saved = ChatLogFile::write(dir.path() + QStringLiteral("/chat/"), QStringLiteral("x.txt"), {QStringLiteral("a")});
        QVERIFY(!saved.ok);
        QVERIFY(!saved.why.isEmpty());
    }

    // A link planted under the file's name is refused, not written through.
    void aPlantedLinkIsNotWrittenThrough()
    {
        QTemporaryDir dir;
        const QString victim = dir.path() + QStringLiteral("/victim");
        QFile target(victim);
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write("keep");
        // Closing flushes "keep" to disk, so the later reading compares against content that was
        // really in the file.
        target.close();
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/chat")));
        QVERIFY(QFile::link(victim, dir.path() + QStringLiteral("/chat/x.txt")));
        const OwnFile::SaveResult saved = ChatLogFile::write(dir.path() + QStringLiteral("/chat/"), QStringLiteral("x.txt"), {QStringLiteral("a")});
        QVERIFY(!saved.ok);
        QCOMPARE(saved.why, QStringLiteral("it is a link"));
        // A refusal alone is not enough. The link's target is read again to show that nothing was
        // truncated or written before the refusal.
        QVERIFY(target.open(QIODevice::ReadOnly));
        QCOMPARE(target.readAll(), QByteArray("keep"));
    }

    // ---- bubbles -------------------------------------------------------------------

    // Markup in a text is shown as the text it is.
    void bubbleShowsTextPlain()
    {
        ChatWidget* chat = makePanel();
        const QString text = QStringLiteral("<b>粗体</b><img src=x>");
        QVERIFY(receive(chat, text));
        QCOMPARE(chat->bubbles().back().messageText(), text);
        // Measured as the characters written.
        QCOMPARE(chat->messageList()->bubbleRect(0).width(), ChatBubble::measure(text).width());
    }

    void bubbleWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("full");
        QTest::newRow("one word") << "hello" << false;
        QTest::newRow("several words") << QString("many words that surely do not fit into one short line at all") << true;
        // With no space to break at, the word has to be split inside itself to stay within the
        // maximum width.
        QTest::newRow("one very long word") << QString(300, QLatin1Char('w')) << true;
    }
    void bubbleWidths()
    {
        QFETCH(QString, text);
        QFETCH(bool, full);
        const QSize size = ChatBubble::measure(text);
        if (full)
            QCOMPARE(size.width(), int(ChatBubble::kMaxTextWidth));
        else
            QVERIFY(size.width() < ChatBubble::kMaxTextWidth);
        // Whatever is too wide for one line wraps onto more.
        const QFontMetrics fm(MakeDefaultFont(14));
        if (full)
            QVERIFY(size.height() > 2 * fm.lineSpacing());
    }

    // The bubble wears its side's colour (the local user's own in the light
    // skin: its own green), docked or in the pop-up, whichever came first.
    void bubbleColours_data()
    {
        QTest::addColumn<bool>("own");
        QTest::addColumn<bool>("popup");
        QTest::addColumn<QColor>("colour");
        const QColor own(0xD5, 0xEF, 0xEF);
        const QColor received(Qt::white);
        QTest::newRow("own") << true << false << own;
        QTest::newRow("received") << false << false << received;
        QTest::newRow("own, pop-up") << true << true << own;
        QTest::newRow("received, pop-up") << false << true << received;
    }
    void bubbleColours()
    {
        QFETCH(bool, own);
        QFETCH(bool, popup);
        QFETCH(QColor, colour);
        // Puts the global skin flag back when the function ends, including an early return from a
        // failed check.
        const QScopedValueRollback<bool> skin(QGlobalFunc::m_bIsNewSkin, true);
        ChatWidget* chat = makePanel();
        QVERIFY(QTest::qWaitForWindowExposed(chat, TestWaits::kHangMs));
        const QString text = QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六七八九十");
        if (own) {
            // Focus can arrive some turns after the window is exposed, hence the retry before
            // typing.
            QTRY_VERIFY(chat->input()->hasFocus());
            type(chat->input(), text);
            QTest::keyClick(chat->input(), Qt::Key_Return);
        } else {
            QVERIFY(receive(chat, text));
        }
        chat->toPopup(popup);
        QCOMPARE(chat->bubbles().size(), size_t(1));
        QCOMPARE(chat->bubbles().back().isOwn(), own);
        // The bubble, its right margin beside the text, half-way down.
        ChatMessageList* list = chat->messageList();
        const QRect bubble = list->bubbleRect(0);
        // The bubble must be wholly in view, or the pixel read below could fall outside the
        // grabbed picture.
        QVERIFY(list->rect().contains(bubble));
        const QImage picture = list->grab().toImage();
        // One pixel in from the right edge lies in the margin, so half-way down it shows pure
        // bubble colour even beside a full line of text.
        QCOMPARE(picture.pixelColor(bubble.right() - 1, bubble.center().y()).rgb(), colour.rgb());
        // The text is painted inside it.
        QVERIFY(inkIn(picture, bubble.adjusted(2, 2, -2, -2), colour) > 0);
    }

    // A text with line breaks is as wide as its widest line, with room to
    // spare when that line fits the bubble, else the whole width, wherever
    // the widest line stands.
    void multiLineBubbleWidths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("widestLine");   // the line that sets the width; -1: the whole width
        const QString wide = QStringLiteral("这一行很长，在气泡里一定会折成两行或更多行的文字");
        QTest::newRow("wider second line") << QStringLiteral("短\n第二行更长一些") << 1;
        QTest::newRow("wider first line") << QStringLiteral("第一行更长一些\n短") << 0;
        // Splitting at the line feeds gives an empty line, the text and another empty line, so
        // index 1 is the widest.
        QTest::newRow("empty lines around") << QStringLiteral("\n中间\n") << 1;
        QTest::newRow("too wide first") << wide + QStringLiteral("\n短") << -1;
        // The wide line comes last here, so a measurement that stopped at the first line would
        // return the narrow width and fail.
        QTest::newRow("too wide last") << QStringLiteral("短\n") + wide << -1;
        QTest::newRow("too wide between") << QStringLiteral("短\n") + wide + QStringLiteral("\n第三行更长一些") << -1;
    }
    void multiLineBubbleWidths()
    {
        QFETCH(QString, text);
        QFETCH(int, widestLine);
        const QFontMetrics fm(MakeDefaultFont(14));
        // A fitting line sets the width to its own advance plus 10 px of spare room. The font
        // built above has to be the one measure() uses, or the sum would not match.
        const int expected = widestLine < 0
                                 ? int(ChatBubble::kMaxTextWidth)
                                 : fm.horizontalAdvance(text.split(QLatin1Char('\n')).at(widestLine)) + 10;
        QCOMPARE(ChatBubble::measure(text).width(), expected);
    }

    // A long received text in the shown panel: its row is as tall as the text
    // measured for the bubble plus the heading, the latest row is in view,
    // and the text is painted down to the foot of its bubble.
    void longMessageFillsItsRow()
    {
        ChatWidget* chat = makePanel();
        QVERIFY(QTest::qWaitForWindowExposed(chat, TestWaits::kHangMs));
        QString text;
        // Each pass adds 30 characters, so the loop ends at 1950 after 65 passes, and the closing
        // two make 1952. That stays below the 2000 characters beyond which a text is cut with a
        // notice.
        while (text.size() < 1950)
            text += QStringLiteral("会议纪要 meeting notes 第一项：预算已确认。\n");
        text += QStringLiteral("末行");
        QVERIFY(receive(chat, text));
        QCOMPARE(chat->bubbles().size(), size_t(1));
        QCOMPARE(chat->bubbles().back().messageText(), text);
        const QSize measured = ChatBubble::measure(text);
        QCOMPARE(measured.width(), int(ChatBubble::kMaxTextWidth));
        ChatMessageList* list = chat->messageList();
        const QRect row = list->rowRect(0);
        // The row keeps 14 px on its right for the scroll bar.
        QCOMPARE(row.size(), QSize(list->width() - 14, measured.height() + ChatBubble::kRowExtraHeight));
        // Inside its row the bubble starts 13 px from the left and 31 px down, which leaves room
        // for the heading above it.
        QCOMPARE(list->bubbleRect(0), QRect(13, 31, measured.width(), measured.height()).translated(row.topLeft()));
        // The row is taller than the whole list, so its top must be out of view. The next two
        // checks then place its foot inside the list, within 40 px of the lower edge.
        QVERIFY(row.height() > list->height());
        QVERIFY(row.bottom() < list->height());
        QVERIFY(row.bottom() > list->height() - 40);
        const QImage picture = list->grab().toImage();
        const QRect bubble = list->bubbleRect(0);
        const QFontMetrics fm(MakeDefaultFont(14));
        // A strip less than one line high at the foot of the bubble, 2 px in from the sides. Ink
        // in it proves that the last line was painted and not clipped.
        const QRect lastLine(bubble.left() + 2, bubble.bottom() - fm.lineSpacing(), bubble.width() - 4, fm.lineSpacing() - 2);
        QVERIFY(inkIn(picture, lastLine, QColor(GenerateResources::GetMsgBkColor())) > 0);
    }

    // The wheel scrolls back through the messages; a new one brings the latest into view.
    void wheelScrollsBackAndANewMessageShowsTheLatest()
    {
        ChatWidget* chat = makePanel();
        QVERIFY(QTest::qWaitForWindowExposed(chat, TestWaits::kHangMs));
        for (int i = 0; i < 20; ++i)
            QVERIFY(receive(chat, QStringLiteral("第%1条").arg(i)));
        ChatMessageList* list = chat->messageList();
        // Without content taller than the list the wheel would have nothing to scroll, and the
        // checks after it would mean nothing.
        QVERIFY(list->contentHeight() > list->height());
        QVERIFY(list->rect().contains(list->bubbleRect(19)));
        QVERIFY(!list->rect().contains(list->bubbleRect(0)));
        const QPoint at(list->width() / 2, list->height() / 2);
        // A wheel notch is 120 units of angle, and a positive value turns back towards older
        // messages. Ten notches are enough to push the latest bubble out of full view.
        QWheelEvent up(QPointF(at), QPointF(list->mapToGlobal(at)), QPoint(), QPoint(0, 120 * 10), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &up);
        QVERIFY(!list->rect().contains(list->bubbleRect(19)));
        QVERIFY(receive(chat, QStringLiteral("新的")));
        QVERIFY(list->rect().contains(list->bubbleRect(20)));
        // Scrolled all the way back, the first message shows.
        QWheelEvent top(QPointF(at), QPointF(list->mapToGlobal(at)), QPoint(), QPoint(0, 120 * 1000), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &top);
        // The thousand notches go far beyond the first message, so the offset has to stop at 0
        // instead of turning negative.
        QCOMPARE(list->offset(), 0);
        QVERIFY(list->rect().contains(list->bubbleRect(0)));
    }

    // The panel resized: a list showing its latest message shows it whole
    // after, painted down to its bubble's foot; one scrolled back keeps its
    // place.
    void resizeKeepsTheLatestOrThePlace_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("notchesBack");
        QTest::newRow("shorter") << QSize(364, 330) << 0;
        QTest::newRow("much shorter") << QSize(364, 240) << 0;
        QTest::newRow("narrower and shorter") << QSize(300, 300) << 0;
        QTest::newRow("taller") << QSize(364, 700) << 0;
        // One notch back is the borderline case: the list is not at its end, yet the latest row is
        // still whole and therefore has to stay whole after the resize.
        QTest::newRow("latest whole, not at the end") << QSize(364, 330) << 1;
        QTest::newRow("scrolled back, shorter") << QSize(364, 330) << 8;
        QTest::newRow("scrolled back, taller") << QSize(364, 600) << 8;
    }
    void resizeKeepsTheLatestOrThePlace()
    {
        QFETCH(QSize, size);
        QFETCH(int, notchesBack);
        ChatWidget* chat = makePanel();
        QVERIFY(QTest::qWaitForWindowExposed(chat, TestWaits::kHangMs));
        for (int i = 0; i < 20; ++i)
            QVERIFY(receive(chat, QStringLiteral("第%1条消息").arg(i)));
        ChatMessageList* list = chat->messageList();
        const int last = 19;
        if (notchesBack > 0) {
            // One notch back (15 px) leaves the latest whole above the blank foot.
            const QPoint at(list->width() / 2, list->height() / 2);
            QWheelEvent up(QPointF(at), QPointF(list->mapToGlobal(at)), QPoint(), QPoint(0, 120 * notchesBack),
                           Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list, &up);
        }
        const bool latestShown = list->rect().contains(list->rowRect(last));
        // Confirms the starting state before the resize: the latest row is whole at no notch or
        // one, and out of full view at eight. Otherwise the branches below would test the wrong
        // rule.
        QCOMPARE(latestShown, notchesBack <= 1);
        const int offset = list->offset();
        QVERIFY(offset > 0);

        const int before = list->height();
        m_chat->resize(size);
        // The list's new height can arrive in a later turn of the event loop. Every size in the
        // data differs from the starting 515 in height, so the wait has a change to see.
        QTRY_VERIFY(list->height() != before);
        if (latestShown) {
            QVERIFY(list->rect().contains(list->rowRect(last)));
            const QImage picture = list->grab().toImage();
            const QRect bubble = list->bubbleRect(last);
            // One pixel above the bubble's lower edge still has to show the bubble's colour, which
            // proves that the bubble is painted down to its foot at the new size.
            QCOMPARE(picture.pixelColor(bubble.center().x(), bubble.bottom() - 1).rgb(),
                     QColor(GenerateResources::GetMsgBkColor()).rgb());
        } else {
            // The offset is measured from the top of the content, so keeping it unchanged leaves
            // the same messages at the top of the list.
            QCOMPARE(list->offset(), offset);
            QVERIFY(!list->rect().contains(list->rowRect(last)));
        }
    }

    // A text larger than any a client sends is refused before anything of it
    // is converted or decoded, by either road: nothing shown or kept, and the
    // library's logging aid never sees it. A text up to a NUL is read as before.
    void oversizedTextIsRefusedUnread_data()
    {
        QTest::addColumn<bool>("allGroups");
        QTest::addColumn<QByteArray>("sent");
        QTest::addColumn<QString>("shown");   // empty: refused
        const qint64 bound = JsonText::maxBytes(JsonText::Kind::Chat);
        const QString mark = QStringLiteral("……（消息超过2000字，其余部分未显示）");
        // A megabyte of a character that is valid in Base64, so the text can be turned down only
        // for its length and not for its form.
        const QByteArray junk(1 << 20, 'A');
        const QByteArray chatJson = buildJson(1700000000, "u20001", "0", QStringLiteral("好的"), kTypeEverybody);
        // Just over: one Base64 group longer than the bound's (white space after the object).
        const QByteArray overJson = chatJson + QByteArray(int(bound) + 3 - chatJson.size(), ' ');
        // Valid JSON padded with spaces, so length is the only ground for refusal. Three bytes
        // more are needed because Base64 turns each three bytes into four characters: a single
        // extra byte could leave the encoded length unchanged.
        QTest::newRow("chat, just over") << false << overJson.toBase64() << QString();
        QTest::newRow("chat, a megabyte") << false << junk << QString();
        // The whole text is over the bound, but only the part up to the NUL counts, and that part
        // is a complete message.
        QTest::newRow("chat, text before a NUL") << false << chatJson.toBase64() + '\0' + junk << "好的";
        // This road carries the text itself in Base64, not JSON. At the bound it is accepted, then
        // shown as its first 2000 characters followed by the notice.
        QTest::newRow("all groups, at the bound")
            << true << QByteArray(int(bound), 'x').toBase64() << QString(2000, QLatin1Char('x')) + mark;
        QTest::newRow("all groups, just over") << true << QByteArray(int(bound) + 3, 'x').toBase64() << QString();
        QTest::newRow("all groups, a megabyte") << true << junk << QString();
        QTest::newRow("all groups, text before a NUL") << true << QByteArray("好的").toBase64() + '\0' + junk << "好的";
    }
    void oversizedTextIsRefusedUnread()
    {
        QFETCH(bool, allGroups);
        QFETCH(QByteArray, sent);
        QFETCH(QString, shown);
        ChatWidget* chat = makePanel();
        // Converting from a QByteArray keeps its full length, so the NUL and the bytes behind it
        // reach the panel.
        const QString text = QString::fromLatin1(sent);
        const bool taken = allGroups ? chat->SetDiscussAllMessage(text, QStringLiteral("李四"), QStringLiteral("全体讨论组"), 2)
                                     : chat->SetReceivedMessage(text, QStringLiteral("u20001"), QStringLiteral("0"));
        QCOMPARE(taken, !shown.isEmpty());
        QTRY_COMPARE(chat->messagesWaiting(), size_t(0));
        if (shown.isEmpty()) {
            QVERIFY(chat->bubbles().empty());
            QVERIFY(chat->messageLog().isEmpty());
            ZEL_COMPARE_CALLS("CZelAccountHelper::DumpJson", 0);
            // The format error is expected in the log only for the ordinary road, so the
            // all-groups rows skip this comparison.
            if (!allGroups)
                QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::WriteLog")).args.value(0).toString(),
                         QStringLiteral("LPF_RECEIVED_MSG: 消息格式错误！"));
            return;
        }
        QCOMPARE(chat->bubbles().size(), size_t(1));
        QCOMPARE(chat->bubbles().back().messageText(), shown);
    }

    // A flood of long messages delivered in one turn of the event loop is
    // shown over several turns, so the window answers input in between: what
    // the user sends meanwhile comes after every message that came before it,
    // and each message keeps its place, in the list and in what a save writes.
    void aFloodIsShownInTurnsInOrder()
    {
        ChatWidget* chat = makePanel();
        QVERIFY(QTest::qWaitForWindowExposed(chat, TestWaits::kHangMs));
        constexpr int kFlood = 150;
        // Every message starts with its number, such as "#007 ", and has 5 + 1990 = 1995
        // characters. Below 2000 nothing is cut, so the shown text can be compared whole. The line
        // break replaces a character and leaves the length alone.
        const auto numbered = [](int i) {
            return QStringLiteral("#%1 ").arg(i, 3, 10, QLatin1Char('0'))
                   + QString(1990, QChar(0x5B57)).replace(37, 1, QLatin1Char('\n'));
        };
        for (int i = 0; i < kFlood; ++i) {
            const QByteArray json = buildJson(1700000000, "u20001", "0", numbered(i), kTypeEverybody).toBase64();
            // Calls the panel directly instead of receive(), which would wait for each message and
            // so let the event loop run between them.
            QVERIFY(chat->SetReceivedMessage(QString::fromLatin1(json), QStringLiteral("u20001"), QStringLiteral("0")));
        }
        // Kept at once, shown in part: no turn lays them all out.
        QCOMPARE(chat->messageLog().size(), 2 * kFlood);
        QVERIFY(!chat->bubbles().empty());
        QVERIFY(chat->messagesWaiting() > 0);
        // Each message is either shown or waiting, so the two counts add up to the flood with
        // nothing lost or doubled.
        QCOMPARE(chat->bubbles().size() + chat->messagesWaiting(), size_t(kFlood));
        // The retry may run the event loop and show more rows. The order checks hold however many
        // are still waiting when the user's message is sent.
        QTRY_VERIFY(chat->input()->hasFocus());
        type(chat->input(), QStringLiteral("我的"));
        QTest::keyClick(chat->input(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
        QTRY_COMPARE_WITH_TIMEOUT(chat->messagesWaiting(), size_t(0), TestWaits::kHangMs);
        const std::deque<ChatBubble::Row>& rows = chat->bubbles();
        // The user's own row makes one more than the flood, and the checks below expect it last in
        // both the rows and the log.
        QCOMPARE(rows.size(), size_t(kFlood + 1));
        for (int i = 0; i < kFlood; ++i) {
            QCOMPARE(rows[size_t(i)].messageText(), numbered(i));
            QCOMPARE(chat->messageLog().at(2 * i + 1), numbered(i));
        }
        QVERIFY(rows.back().isOwn());
        QCOMPARE(rows.back().messageText(), QStringLiteral("我的"));
        QCOMPARE(chat->messageLog().last(), QStringLiteral("我的"));
    }

    // Moving between the meeting and a breakout group forgets what still waits.
    void clearingForgetsWhatWaits()
    {
        ChatWidget* chat = makePanel();
        for (int i = 0; i < 100; ++i) {
            const QByteArray json =
                buildJson(1700000000, "u20001", "0", QString(2000, QChar(0x5B57)), kTypeEverybody).toBase64();
            QVERIFY(chat->SetReceivedMessage(QString::fromLatin1(json), QStringLiteral("u20001"), QStringLiteral("0")));
        }
        // Clearing has to meet messages that are still queued. If all had been shown already, the
        // test would pass without touching the queue.
        QVERIFY(chat->messagesWaiting() > 0);
        chat->clearMessage();
        QCOMPARE(chat->messagesWaiting(), size_t(0));
        QVERIFY(receive(chat, QStringLiteral("分组里的第一条")));
        // A single bubble proves that none of the hundred queued messages came in after the
        // clearing, and the two log entries belong to the new message alone.
        QCOMPARE(chat->bubbles().size(), size_t(1));
        QCOMPARE(chat->bubbles().back().messageText(), QStringLiteral("分组里的第一条"));
        QCOMPARE(chat->messageLog().size(), 2);
    }

    // ---- the picker -------------------------------------------------------------------

    void pickerOffersOtherAttendees()
    {
        // Invited contacts who have not joined have tiles only in the chat-embedded edition.
        const QScopedValueRollback<bool> chatEdition(CGlobal::Instance().m_bIsZelChatMeeting, true);
        // Added out of order on purpose: u2 comes before u1, yet the picker must list u1 first
        // because its rows are sorted by id. The shared-screen and invited tiles must not appear
        // at all.
        QVERIFY(addTile("u2", QStringLiteral("李四")));
        QVERIFY(addTile("sharescreen_u2", QStringLiteral("李四的共享")));
        QVERIFY(addTile("unjoined_x", QStringLiteral("未入会")));
        QVERIFY(addTile("u1", QStringLiteral("张三")));
        ChatWidget* chat = makePanel();
        chat->UpdateCustomersList();
        QCOMPARE(pickerTexts(chat), (QStringList{"所有人", "张三", "李四"}));
        QCOMPARE(chat->selectedUserId(), QStringLiteral("all"));
    }

    // Only a leading mark makes an invited placeholder: a member whose user id
    // holds the mark further on is a row of the open recipient list, and
    // choosing it addresses that member.
    void recipientListShowsMembersWithTheMarkInside_data()
    {
        QTest::addColumn<bool>("chatMeeting");
        QTest::newRow("meeting") << false;
        QTest::newRow("chat application's meeting") << true;
    }
    void recipientListShowsMembersWithTheMarkInside()
    {
        QFETCH(bool, chatMeeting);
        const QScopedValueRollback<bool> chatEdition(CGlobal::Instance().m_bIsZelChatMeeting, chatMeeting);
        QVERIFY(addTile("u1", QStringLiteral("张三")));
        QVERIFY(addTile("pc-unjoined_7", QStringLiteral("王五")));
        if (chatMeeting)
            QVERIFY(addTile("unjoined_o1", QStringLiteral("未入会")));
        ChatWidget* chat = makePanel();
        chat->UpdateCustomersList();

        ComboBoxForChatUserList* picker = chat->picker();
        QTest::mouseClick(picker, Qt::LeftButton);
        ComboBoxForChatUserItemList* rows = picker->popupWidget()->itemList();
        // The list builds its rows when it is displayed, so the test waits for both visibility and
        // rows before it uses their rectangles.
        QTRY_VERIFY(rows->isVisible() && !rows->shownRows().isEmpty());
        QStringList shown;
        QRect memberRow;
        // Each shown row pairs its rectangle in the list with its row number in the picker. The
        // number gives the text, and the rectangle gives the place to click.
        for (const auto& row : rows->shownRows()) {
            shown << picker->itemText(row.second);
            if (shown.last() == QStringLiteral("王五"))
                memberRow = row.first;
        }
        // Rows follow the ids and not the names: "pc-unjoined_7" sorts before "u1".
        QCOMPARE(shown, (QStringList{"所有人", "王五", "张三"}));
        QTest::mouseClick(rows, Qt::LeftButton, {}, memberRow.center());
        QCOMPARE(picker->currentText(), QStringLiteral("王五"));
        QCOMPARE(chat->selectedUserId(), QStringLiteral("pc-unjoined_7"));
    }

    // Refreshes follow joins, leaves and new names; the chosen recipient stays
    // chosen while listed, and everybody is chosen once it left.
    void pickerFollowsTheAttendees()
    {
        QVERIFY(addTile("u1", QStringLiteral("张三")));
        CVideoCtrl* chosen = addTile("u2", QStringLiteral("李四"));
        QVERIFY(addTile("u3", QStringLiteral("王五")));
        ChatWidget* chat = makePanel();
        chat->setPrivatePerson(chosen);
        QCOMPARE(chat->selectedUserId(), QStringLiteral("u2"));

        // One leave, two joins and a new name pile up before a single refresh. The entry u0 lands
        // in front of the chosen u2 after u1 has gone, so a selection kept by row number alone
        // could not be trusted to follow the person.
        hub().DeleteVideoCtrlByUserID("u1");
        QVERIFY(addTile("u0", QStringLiteral("赵六")));
        QVERIFY(addTile("u4", QStringLiteral("孙七")));
        chosen->SetNickName(QStringLiteral("李四四"));
        chat->UpdateCustomersList();
        QCOMPARE(pickerTexts(chat), (QStringList{"所有人", "赵六", "李四四", "王五", "孙七"}));
        QCOMPARE(chat->selectedUserId(), QStringLiteral("u2"));
        QCOMPARE(chat->picker()->currentText(), QStringLiteral("李四四"));

        hub().DeleteVideoCtrlByUserID("u2");
        hub().DeleteVideoCtrlByUserID("u4");
        chat->UpdateCustomersList();
        QCOMPARE(pickerTexts(chat), (QStringList{"所有人", "赵六", "王五"}));
        // The chosen attendee has left, so the choice falls back to everybody instead of passing
        // to whoever now has that row.
        QCOMPARE(chat->selectedUserId(), QStringLiteral("all"));
    }

    // A refresh touches only what changed since the last one; the entries
    // stay those a panel reading the whole map anew shows, also after more
    // changes than the hub keeps.
    void pickerMatchesAFreshReading_data()
    {
        QTest::addColumn<int>("rounds");
        QTest::newRow("a few joins, leaves and names") << 3;
        // Each round makes three joins, a rename and a leave, and every odd round one leave more.
        // Over 800 rounds that is 4000 + 400 = 4400 changes between two refreshes.
        QTest::newRow("more changes than kept") << 800;
    }
    void pickerMatchesAFreshReading()
    {
        QFETCH(int, rounds);
        const QScopedValueRollback<bool> chatEdition(CGlobal::Instance().m_bIsZelChatMeeting, true);
        for (int i = 0; i < 6; ++i)
            QVERIFY(addTile("u" + std::to_string(i), QStringLiteral("来宾%1").arg(i)));
        ChatWidget* chat = makePanel();
        chat->UpdateCustomersList();
        for (int round = 0; round < rounds; ++round) {
            const std::string fresh = "n" + std::to_string(round);
            QVERIFY(addTile(fresh, QStringLiteral("新人%1").arg(round)));
            QVERIFY(addTile("sharescreen_" + fresh, QStringLiteral("共享%1").arg(round)));
            QVERIFY(addTile("unjoined_" + fresh, QStringLiteral("未入会%1").arg(round)));
            hub().GetVideoCtrPtrByUserID("u" + std::to_string(round % 6))->SetNickName(QStringLiteral("改名%1").arg(round));
            // Odd rounds drop the newcomer of the round before: round 1 removes n0, round 3
            // removes n2. Some newcomers stay and others come and go without the picker ever
            // having listed them.
            if (round % 2)
                hub().DeleteVideoCtrlByUserID("n" + std::to_string(round - 1));
            hub().DeleteVideoCtrlByUserID("sharescreen_" + fresh);
        }
        CVideoCtrl* renamed = hub().GetVideoCtrPtrByUserID("u5");
        // Changes the name through the customer record instead of SetNickName(), so the refresh
        // has to notice that road too. The record is copied first so that its other fields go back
        // unchanged.
        FullCustomerInfo record = *renamed->GetFullCustomerInfo();
        record.nick_name = "换名五";
        renamed->SetFullCustomerInfo(record);
        chat->UpdateCustomersList();
        // A second panel has no earlier refresh to build on and reads the whole map. It gets the
        // same size as the first, because names are shortened to the picker's width.
        ChatWidget truth;
        truth.resize(364, 515);
        truth.show();
        truth.UpdateCustomersList();
        QCOMPARE(pickerTexts(chat), pickerTexts(&truth));
        // Two panels that had both missed the last rename would still match each other, so the new
        // name is looked for by itself.
        QVERIFY(pickerTexts(chat).contains(QStringLiteral("换名五")));
        for (int i = 0; i < chat->picker()->count(); ++i)
            QCOMPARE(chat->picker()->itemData(i), truth.picker()->itemData(i));
    }

    // Names are shortened to the picker's width less 42 px in its font: once
    // the picker has another width, a refresh shortens them to that one, in
    // the open list and on the picker's face.
    void namesFollowThePickersWidth_data()
    {
        QTest::addColumn<int>("width");
        // Less the 42 px, the three widths leave 79, 218 and 48 px for the name.
        QTest::newRow("as built") << 121;
        QTest::newRow("wider") << 260;
        QTest::newRow("narrower") << 90;
    }
    void namesFollowThePickersWidth()
    {
        QFETCH(int, width);
        const QString name = QStringLiteral("一位名字非常非常非常非常非常非常非常非常非常长的参会者");
        CVideoCtrl* chosen = addTile("u1", name);
        QVERIFY(chosen);
        QVERIFY(addTile("u2", QStringLiteral("张三")));
        ChatWidget* chat = makePanel();
        chat->setPrivatePerson(chosen);
        ComboBoxForChatUserList* picker = chat->picker();
        const QString asBuilt = GetDisplayShortStr(name, picker->width() - 42, picker->font());
        QCOMPARE(picker->currentText(), asBuilt);
        picker->resize(width, picker->height());
        chat->UpdateCustomersList();
        const QString expected = GetDisplayShortStr(name, width - 42, picker->font());
        // Makes sure that the long name is really cut differently at the other widths. If both
        // texts were equal, the comparison after it would pass without any refresh.
        QVERIFY(width == 121 || expected != asBuilt);
        QCOMPARE(picker->currentText(), expected);
        QTest::mouseClick(picker, Qt::LeftButton);
        ComboBoxForChatUserItemList* rows = picker->popupWidget()->itemList();
        QTRY_VERIFY(rows->isVisible() && !rows->shownRows().isEmpty());
        QStringList shown;
        for (const auto& row : rows->shownRows())
            shown << picker->itemText(row.second);
        QCOMPARE(shown, (QStringList{"所有人", expected, "张三"}));
    }

    // The open recipient list is a pop-up: Escape closes it and leaves the
    // choice as it was.
    void escapeClosesTheRecipientList()
    {
        QVERIFY(addTile("u1", QStringLiteral("张三")));
        ChatWidget* chat = makePanel();
        chat->UpdateCustomersList();
        QTest::mouseClick(chat->picker(), Qt::LeftButton);
        QWidget* list = chat->picker()->popupWidget();
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(QApplication::activePopupWidget(), list);
        // The key goes to the pop-up itself, and the check after it does not wait, so the list has
        // to close while handling the key.
        QTest::keyClick(list, Qt::Key_Escape);
        QVERIFY(!list->isVisible());
        QCOMPARE(chat->selectedUserId(), QStringLiteral("all"));
    }

    // An attendee who joined since the last rebuild is offered at once, and
    // the message goes to that attendee alone.
    void preselectingAnAttendeeNotYetListed()
    {
        ChatWidget* chat = makePanel();
        chat->UpdateCustomersList();
        // Joins after the refresh, and UpdateCustomersList() is not called again.
        // setPrivatePerson() has to bring the entry in before it can choose it.
        CVideoCtrl* newcomer = addTile("u9", QStringLiteral("新来的"));
        chat->setPrivatePerson(newcomer);
        QCOMPARE(chat->picker()->currentText(), QStringLiteral("新来的"));
        QCOMPARE(chat->selectedUserId(), QStringLiteral("u9"));
        type(chat->input(), QStringLiteral("你好"));
        QTest::mouseClick(chat->sendButton(), Qt::LeftButton);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
        const QVariantList args = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SendMessage")).args;
        // The recipient's id is the second argument of the send. The third has to be false for a
        // message to one attendee.
        QCOMPARE(args.value(1).toString(), QStringLiteral("u9"));
        QCOMPARE(args.value(2).toBool(), false);
    }

    // Without an entry (the attendee is gone) nothing is chosen and nothing is sent.
    void nothingSentWithoutARecipient()
    {
        ChatWidget* chat = makePanel();
        chat->setPrivatePerson(nullptr);
        // With index -1 no row is current, not even the one for everybody, so a private text
        // cannot go out to the whole room by default.
        QCOMPARE(chat->picker()->currentIndex(), -1);
        ToastProbe::ShownToasts toasts;
        type(chat->input(), QStringLiteral("在吗"));
        QTest::keyClick(chat->input(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 0);
        QCOMPARE(toasts.count(QStringLiteral("发送内容不能为空")), 1);
        // The typed text stays in the input after the refused send, so the user can pick a
        // recipient and press Return again.
        QCOMPARE(chat->input()->toPlainText(), QStringLiteral("在吗"));
        QVERIFY(chat->bubbles().empty());
    }

    // ---- typing -------------------------------------------------------------------------

    // One Return sends once: no second pass finds the input empty.
    void returnSendsOnce()
    {
        ChatWidget* chat = makePanel();
        QTRY_VERIFY(chat->input()->hasFocus());
        ToastProbe::ShownToasts toasts;
        type(chat->input(), QStringLiteral("一次"));
        QTest::keyClick(chat->input(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
        // A successful send clears the input. If the same key press were handled twice, the second
        // pass would meet an empty input and raise this toast.
        QCOMPARE(toasts.count(QStringLiteral("发送内容不能为空")), 0);
        QCOMPARE(chat->bubbles().size(), size_t(1));
        QVERIFY(chat->input()->toPlainText().isEmpty());
    }

    // Control and Return break the line instead of sending.
    void controlReturnBreaksTheLine()
    {
        ChatWidget* chat = makePanel();
        type(chat->input(), QStringLiteral("第一行"));
        QTest::keyClick(chat->input(), Qt::Key_Return, Qt::ControlModifier);
        type(chat->input(), QStringLiteral("第二行"));
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 0);
        // The keypad's Enter is a different key code from Return and has to send as well.
        QTest::keyClick(chat->input(), Qt::Key_Enter);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
        Json::Value root;
        QVERIFY(JsonText::parseObject(JsonText::Kind::Chat, jsonOfLastSend().toStdString(), root));
        QCOMPARE(QString::fromStdString(root["message"].asString()), QStringLiteral("第一行\n第二行"));
        // The break typed by the user travels as an escape, so the JSON stays on one line although
        // the message read back above has two.
        QVERIFY(!jsonOfLastSend().contains('\n'));
    }

    // The input never holds more than 2000 characters; 2000 are sent.
    void inputIsCappedAt2000()
    {
        ChatWidget* chat = makePanel();
        chat->input()->setPlainText(QString(1998, QLatin1Char('a')));
        // setPlainText() leaves the cursor at the start, and the typed letters would go in front
        // of the text without this move.
        chat->input()->moveCursor(QTextCursor::End);
        type(chat->input(), QStringLiteral("bcd"));
        QCOMPARE(chat->input()->toPlainText().size(), 2000);
        // From 1998 characters, b and c fill the last two places and d is dropped. The text
        // therefore ends with the last a of the filling followed by bc.
        QVERIFY(chat->input()->toPlainText().endsWith(QStringLiteral("abc")));
        QTest::keyClick(chat->input(), Qt::Key_Return);
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
    }
};

ZEL_PROGRAM_TEST_MAIN(TstChatWidget)
#include "tst_chatwidget.moc"
