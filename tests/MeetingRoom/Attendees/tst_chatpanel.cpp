// The chat in a running meeting as a user meets it: opened from the toolbar,
// typed into and sent with Return or the send button, to everybody or to the
// attendee picked; what attendees send arrives as bubbles or, while the
// panel is hidden, as a count on the share tip bar; the picker follows the
// meeting; the attendee menu preselects; the chat is saved as UTF-8; and no
// message text reaches the log.
#include "RoomFixture.h"
#include "FullVolume.h"

#include "../../support/AttendeeListProbe.h"
#include "Common/GenerateResources.h"
#include "Common/JsonText.h"
#include "MeetingRoom/Attendees/AttendeeMyWidget.h"
#include "MeetingRoom/Attendees/ChatMessageFormat.h"
#include "MeetingRoom/Attendees/ChatBubble.h"
#include "MeetingRoom/Attendees/ChatMessageList.h"
#include "MeetingRoom/Attendees/ChatWidget.h"
#include "MeetingRoom/Attendees/ComboBoxForChatUserList.h"
#include "MeetingRoom/Room/MeetingRoomDialogForm.h"
#include "MeetingRoom/Shell/WidgetForAttendeeBtnDrop.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Toolbar/MoreMenuItem.h"
#include "MeetingRoom/Toolbar/MoreMenuWidget.h"
#include "MeetingRoom/Toolbar/ToolbarButton.h"
#include "ThreadAppLog.h"
#include "ZelSimChat.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextCodec>

#include <json/json.h>

#include <limits>

using namespace ControllerTest;

namespace {

// Types as a keyboard or an input method does, one key event per character.
void type(QWidget* w, const QString& text)
{
    // Goes by code point, not by QChar: a character outside the basic plane, such as an emoji, is
    // two UTF-16 units and must arrive in one key event, or the input would get two half pairs.
    // The text carries the character; the key code stays unknown, so a Return has to be sent with
    // QTest::keyClick.
    for (const uint c : text.toUcs4())
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString::fromUcs4(&c, 1), Qt::NoModifier);
}

// Parses the first argument of the latest recorded SendMessage call, so it must be called after
// the send and before another one. The parse result is not checked: if the root stays null, its
// members read as an empty string or 0, and the caller's comparison is what fails.
Json::Value sentJson()
{
    Json::Value root;
    const QString json = ZelSim::lastCall(QStringLiteral("CZelRTCHelper::SendMessage")).args.value(0).toString();
    JsonText::parseObject(JsonText::Kind::Chat, json.toStdString(), root);
    return root;
}

// jsoncpp's asString turns numbers into text too, so a comparison through this does not tell a
// JSON string from a number: both "0" and 0 read as "0". Where the type matters, compare the value
// itself.
QString str(const Json::Value& v) { return QString::fromStdString(v.asString()); }

DlgShareTipBar* tipBar() { return DlgShareTipBar::GetInstance(nullptr); }

} // namespace

// Each test joins a meeting through m_room, acts on the real widgets with mouse and key events,
// lets the simulated library settle, and then compares three sides: the recorded library calls,
// the deliveries to others and the bubbles on screen. The bool helpers return false at the first
// step that fails, so they have to be wrapped in QVERIFY.
class TstChatPanel : public QObject {
    Q_OBJECT
    ControllerTestRun m_run;
    // One fixture serves all the tests: a test joins, and cleanup closes the room again before the
    // next one starts.
    RoomTest::RoomFixture m_room;

    // Asked from the room at each use instead of kept in a member, since every test joins anew.
    ChatWidget* chat() const { return room()->GetChatWidgetPtr(); }

    // In a room whose chats are saved in store, with room to spare, the chat open.
    [[nodiscard]] bool joinSavingIn(const QTemporaryDir& store)
    {
        if (!m_room.join(RoomTest::Join().withDevices(false, false)))
            return false;
        ZelSim::setStoreDirectory(store.path());
        // A required minimum of 0 keeps the free space of the machine running the test from
        // causing the "store is full" refusal, which saveRefusals provokes with the largest int.
        ZelSim::setMinFreeSpace(0);
        return openChat();
    }

    // 李四 sends the text and the user saves the chat: the one file saved.
    [[nodiscard]] bool saveAPeersMessage(const QTemporaryDir& store, const QString& text, QString* saved)
    {
        // The bubble has to be there before the save is pressed: a save with no message is refused
        // with a toast and writes no file. The conditions run left to right and stop at the first
        // failure, so nothing is sent when the join failed.
        if (!joinSavingIn(store) || !ZelSim::sayFrom("u20001", text, true) || !ZelSim::settle()
            || !QTest::qWaitFor([this] { return chat()->bubbles().size() == 1; }, TestWaits::kHangMs))
            return false;
        // The folder is read straight after the click with no wait between, so the file has to be
        // complete when the click returns.
        QTest::mouseClick(chat()->saveButton(), Qt::LeftButton);
        const QDir folder(store.path() + QStringLiteral("/chat"));
        const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
        // With no file, or more than one, the name stays empty and the open below fails. Both
        // cases thus come back as false, and the caller's string is left untouched.
        QFile file(files.size() == 1 ? folder.filePath(files.first()) : QString());
        if (!file.open(QIODevice::ReadOnly))
            return false;
        *saved = QString::fromUtf8(file.readAll());
        return true;
    }

    // The user presses the toolbar's chat button; the input takes the keys.
    [[nodiscard]] bool openChat()
    {
        ToolbarButton* button = m_room.toolbar()->button(QStringLiteral("toolButtonChat"));
        if (!button)
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return chat()->isVisible(); }, 60000))
            return false;
        // A widget has focus only while its window is the active one, so the window is activated
        // first; setFocus alone would leave the wait below to run out.
        QApplication::setActiveWindow(chat()->window());
        chat()->input()->setFocus();
        return QTest::qWaitFor([this] { return chat()->input()->hasFocus(); }, 60000);
    }
    // The user opens the picker and clicks the attendee's row.
    [[nodiscard]] bool pick(const QString& name)
    {
        // Works as a user does, through the popup, and not by setting the index, so the popup's
        // own click handling is tested as well. Each shown row is a pair: its rectangle within the
        // list, and the index of its item in the picker.
        ComboBoxForChatUserList* picker = chat()->picker();
        QTest::mouseClick(picker, Qt::LeftButton);
        ComboBoxForChatUserItemList* rows = picker->popupWidget()->itemList();
        if (!QTest::qWaitFor([rows] { return rows->isVisible() && !rows->shownRows().isEmpty(); }, 60000))
            return false;
        // Rows are matched by name, and the first match wins. Two attendees of the same name
        // cannot be told apart here, nor by the check of the current text, so a test that cares
        // who was chosen compares selectedUserId as well.
        for (const auto& row : rows->shownRows())
            if (picker->itemText(row.second) == name) {
                // The position is in the list's own coordinates, as the row's rectangle is. The
                // function returns right after the click, so it does not matter if choosing a row
                // changes or closes the list.
                QTest::mouseClick(rows, Qt::LeftButton, {}, row.first.center());
                return picker->currentText() == name;
            }
        return false;
    }
    // The user pops the chat out of the room with the side menu's button;
    // its own window, once shown (null when it does not come).
    QWidget* popOutChat()
    {
        // The pop-out button sits in the side menu and shows only once the drop button has opened
        // it, hence the wait between the two clicks.
        QTest::mouseClick(room()->form()->pushButtonDrop, Qt::LeftButton);
        QPushButton* popOut = room()->sideMenuPopupButton();
        if (!QTest::qWaitFor([popOut] { return popOut->isVisible(); }, TestWaits::kHangMs))
            return nullptr;
        QTest::mouseClick(popOut, Qt::LeftButton);
        // While docked, the panel's top-level window is the room itself, so a different window
        // means it has left. Visibility is asked too, because a new parent alone does not mean
        // that the window is on screen yet.
        const auto popped = [this] { return chat()->window() != room() && chat()->window()->isVisible(); };
        return QTest::qWaitFor(popped, TestWaits::kHangMs) ? chat()->window() : nullptr;
    }
    // Points into the list's own container, so use it before the bubbles change. It is null while
    // there are none: check the number of bubbles before dereferencing it.
    const ChatBubble::Row* lastBubble() const { return chat()->bubbles().empty() ? nullptr : &chat()->bubbles().back(); }

private slots:
    void initTestCase() { m_run.begin(); }
    void cleanupTestCase() { m_run.end(); }
    void cleanup()
    {
        // Qt Test calls cleanup after every test and every data row, failed ones included. A test
        // may therefore return from the middle through QVERIFY and leave its room and toasts to
        // this.
        hideBox();
        QVERIFY(m_room.close());
        clearToasts();
    }

    // ---- sending --------------------------------------------------------------------

    void sendToEverybodyWithReturn()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        // Made before the keys are typed, so that it sees a toast raised during the send itself.
        ToastProbe::ShownToasts toasts;
        // Quotes and a backslash must be escaped in JSON. The same text is compared in the parsed
        // JSON, in the delivery and in the bubble, so a missing or doubled escape shows at one of
        // them.
        type(chat()->input(), QStringLiteral("大家好 \"引号\" \\ 反斜杠"));
        QTest::keyClick(chat()->input(), Qt::Key_Return);
        QVERIFY(ZelSim::settle());
        // Exactly one call: a Return handled twice would send again, or complain about the input
        // the first pass had emptied.
        ZEL_COMPARE_CALLS("CZelRTCHelper::SendMessage", 1);
        const QVariantList args = lastArgs(QStringLiteral("CZelRTCHelper::SendMessage"));
        // Everybody is addressed as "0", both in the call and in the JSON's "to", although the
        // picker's selectedUserId names the same choice "all". The flag is true and the type 2 for
        // everybody; a private message has false and 1.
        QCOMPARE(args.value(1).toString(), QStringLiteral("0"));
        QCOMPARE(args.value(2).toBool(), true);
        const Json::Value json = sentJson();
        QCOMPARE(str(json["message"]), QStringLiteral("大家好 \"引号\" \\ 反斜杠"));
        QCOMPARE(json["type"].asInt(), 2);
        QCOMPARE(str(json["from"]), QStringLiteral("u10001"));
        QCOMPARE(str(json["to"]), QStringLiteral("0"));
        // Everybody else in the meeting got it.
        QCOMPARE(ZelSim::chatDeliveries().size(), ZelSim::meeting().members.size() - 1);
        QCOMPARE(ZelSim::chatDeliveries().back().message, QStringLiteral("大家好 \"引号\" \\ 反斜杠"));
        // One bubble on the right, no second pass finding the input empty.
        QCOMPARE(toasts.count(QStringLiteral("发送内容不能为空")), 0);
        QCOMPARE(chat()->bubbles().size(), size_t(1));
        const ChatBubble::Row* bubble = lastBubble();
        QVERIFY(bubble->isOwn());
        QCOMPARE(bubble->headingText(), QStringLiteral("我："));
        QCOMPARE(bubble->messageText(), QStringLiteral("大家好 \"引号\" \\ 反斜杠"));
        ChatMessageList* list = chat()->messageList();
        QVERIFY(list->bubbleRect(0).center().x() > list->width() / 2);
        QVERIFY(chat()->input()->toPlainText().isEmpty());
    }

    // The private counterpart of the test above: the picked user's id goes into the call, the flag
    // turns false, the type becomes 1 and the heading turns into markup.
    void sendPrivatelyToThePickedAttendee()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        QVERIFY(pick(QStringLiteral("李四")));
        QCOMPARE(chat()->selectedUserId(), QStringLiteral("u20001"));
        chat()->input()->setFocus();
        type(chat()->input(), QStringLiteral("第一行"));
        // Ctrl+Return breaks the line where a plain Return sends. Had it sent, the deliveries
        // below would number two, or the message would lack its first line.
        QTest::keyClick(chat()->input(), Qt::Key_Return, Qt::ControlModifier);
        type(chat()->input(), QStringLiteral("第二行"));
        QTest::mouseClick(chat()->sendButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        const QVariantList args = lastArgs(QStringLiteral("CZelRTCHelper::SendMessage"));
        QCOMPARE(args.value(1).toString(), QStringLiteral("u20001"));
        QCOMPARE(args.value(2).toBool(), false);
        QCOMPARE(sentJson()["type"].asInt(), 1);
        // The line break travels escaped.
        QVERIFY(!args.value(0).toString().contains(QLatin1Char('\n')));
        // A single delivery proves two things: nobody but the picked attendee received the text,
        // and both lines went out as one message.
        const std::vector<ZelSim::ChatDelivery> got = ZelSim::chatDeliveries();
        QCOMPARE(got.size(), size_t(1));
        QCOMPARE(got[0].to, std::string("u20001"));
        QCOMPARE(got[0].message, QStringLiteral("第一行\n第二行"));
        QVERIFY(lastBubble()->headingIsRich());
        QVERIFY(lastBubble()->headingText().contains(QStringLiteral("私聊</span>李四：")));
    }

    // The attendee answers (the stand-in's scripted reply) and the answer shows.
    void anAnswerArrives()
    {
        QVERIFY(m_room.join());
        // The reply is scripted before the question is sent, because sending is what sets it off.
        ZelSim::setChatReply("u20001", QStringLiteral("收到"));
        QVERIFY(openChat());
        type(chat()->input(), QStringLiteral("在吗"));
        QTest::keyClick(chat()->input(), Qt::Key_Return);
        QVERIFY(ZelSim::settle());
        // Two bubbles: the user's own question and the reply. The reply comes in from the library,
        // so it is waited for.
        QTRY_COMPARE(chat()->bubbles().size(), size_t(2));
        const ChatBubble::Row* answer = lastBubble();
        QVERIFY(!answer->isOwn());
        QCOMPARE(answer->messageText(), QStringLiteral("收到"));
        // In an incoming private heading the sender stands before the marked word and the user
        // after it; in an outgoing one the marked word comes before the receiver's name.
        QVERIFY(answer->headingText().contains(QStringLiteral("李四<span")));
        QVERIFY(answer->headingText().contains(QStringLiteral("私聊</span>我：")));
    }

    // ---- receiving ---------------------------------------------------------------------

    void receivedTexts_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");     // empty: no bubble
        QTest::addColumn<QString>("heading");
        QTest::addColumn<bool>("formatError");
        // Encodes the given JSON as it stands, without going through ZelSim::chatText, so that
        // rows can carry wrong types and broken syntax.
        const auto json = [](const char* j) { return QByteArray(j).toBase64(); };
        QTest::newRow("to everybody") << "u20001" << ZelSim::chatText(QStringLiteral("大家好"), 2) << "大家好" << "李四：" << false;
        // Senders may write the type as a string; "2" has to count as 2, giving the heading of a
        // message to everybody.
        QTest::newRow("type as text") << "u20001" << json(R"({"message":"hi","type":"2"})") << "hi" << "李四：" << false;
        // Tags typed by a peer are text: the bubble must give them back letter for letter, not
        // render them.
        QTest::newRow("looks like markup") << "u20001" << ZelSim::chatText(QStringLiteral("<b>粗</b><br>"), 2)
                                           << "<b>粗</b><br>" << "李四：" << false;
        // A bare line break inside a string is against the JSON grammar, yet the message has to be
        // read and the break kept.
        QTest::newRow("raw line break") << "u10009" << json("{\"message\":\"a\nb\",\"type\":2}") << "a\nb" << "赵主持：" << false;
        // A sender who is not in the meeting still gets a bubble; its heading has an empty name,
        // leaving just the colon.
        QTest::newRow("unknown sender") << "u404" << ZelSim::chatText(QStringLiteral("谁"), 2) << "谁" << "：" << false;
        // 1e300 fits no int. Here, as with -2 in the next row, the message is shown with a private
        // heading. Their empty heading column means "look for the private mark" and not "expect an
        // empty heading".
        QTest::newRow("huge type") << "u20001" << json(R"({"message":"x","type":1e300})") << "x" << "" << false;
        QTest::newRow("negative type") << "u20001" << json(R"({"message":"x","type":-2})") << "x" << "" << false;
        QTest::newRow("number") << "u20001" << json(R"({"message":7,"type":2})") << "7" << "李四：" << false;
        // An object or an empty string as the message gives no bubble, but it is not a format
        // error either: the JSON itself could be read.
        QTest::newRow("object") << "u20001" << json(R"({"message":{},"type":2})") << "" << "" << false;
        QTest::newRow("empty") << "u20001" << json(R"({"message":"","type":2})") << "" << "" << false;
        // The two format errors fail at different stages: this one is no Base64 at all, while the
        // next decodes well and then turns out not to be JSON.
        QTest::newRow("junk Base64") << "u20001" << QByteArray("@@@@") << "" << "" << true;
        QTest::newRow("no JSON") << "u20001" << QByteArray("plain words").toBase64() << "" << "" << true;
    }
    void receivedTexts()
    {
        QFETCH(QString, from);
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QFETCH(QString, heading);
        QFETCH(bool, formatError);
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        QVERIFY(ZelSim::chatFrom(from.toStdString(), text));
        QVERIFY(ZelSim::settle());
        // Waits until every chat record has been released, which means the message has been dealt
        // with. Without this, the rows that expect no bubble would pass simply because nothing had
        // been handled yet.
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
        QCOMPARE(chat()->bubbles().size(), size_t(shown.isEmpty() ? 0 : 1));
        if (!shown.isEmpty()) {
            QCOMPARE(lastBubble()->messageText(), shown);
            QVERIFY(!lastBubble()->isOwn());
            if (!heading.isEmpty())
                QCOMPARE(lastBubble()->headingText(), heading);
            else
                QVERIFY(lastBubble()->headingText().contains(QStringLiteral("私聊")));
        }
        int formatErrors = 0;
        // Each comparison adds 0 or 1, so this counts the log lines that match exactly. The final
        // comparison therefore also catches an error that is logged twice.
        for (const ZelSim::Call& call : ZelSim::calls(QStringLiteral("CZelRTCHelper::WriteLog")))
            formatErrors += call.args.value(0).toString() == QStringLiteral("LPF_RECEIVED_MSG: 消息格式错误！");
        QCOMPARE(formatErrors, formatError ? 1 : 0);
        // The library's logging aid gets every decoded text before it is read.
        const QList<ZelSim::Call> dumps = ZelSim::calls(QStringLiteral("CZelAccountHelper::DumpJson"));
        // The expectation comes from the program's own decoder: text it cannot decode must not
        // reach the dump, and text it can must arrive there once, even when it is not JSON.
        const std::optional<QByteArray> decoded = ChatFormat::decodeBase64(text);
        QCOMPARE(dumps.size(), decoded ? 1 : 0);
        if (decoded) {
            // The parentheses around the list are needed: without them the macro would take the
            // commas inside the braces as separators between its own arguments.
            QCOMPARE(dumps.first().args, (QVariantList{QStringLiteral("SetReceivedMessage"), false,
                                                       QString::fromStdString(decoded->toStdString())}));
        }
        QVERIFY(room()->isVisible());
    }

    // Where a label renders markup: the heading of a private message names
    // the sender as it is written.
    void markupSenderNameStaysTextInTheHeading()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        const QString name = QStringLiteral("<b>李</b>");
        // The name is changed before the message comes in, so that the heading is built from it.
        m_room.record("u20001")->SetNickName(name);
        QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("你好"), false));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->bubbles().size(), size_t(1));
        // Turns the heading into what a reader would see. If the name were put into the markup
        // unescaped, setHtml would swallow the tags and the text would start with the bare
        // character between them, not with the name as written.
        QTextDocument shown;
        if (lastBubble()->headingIsRich())
            shown.setHtml(lastBubble()->headingText());
        else
            shown.setPlainText(lastBubble()->headingText());
        QVERIFY2(shown.toPlainText().startsWith(name + QStringLiteral("私聊")), qPrintable(shown.toPlainText()));
    }

    // No client sends more than 2000 characters: a longer text is shown that
    // far with a mark, and the messages around it as they are, by either road
    // a peer's message takes: the chat and the message to all breakout groups.
    // A message larger than any message of its kind can be is not read at all.
    void tooLongTextIsCutAndMarked_data()
    {
        QTest::addColumn<bool>("allGroups");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown"); // empty: not shown
        const QString mark = QStringLiteral("……（消息超过2000字，其余部分未显示）");
        const QString full(2000, QChar(0x5B57));
        // The emoji takes UTF-16 units 2000 and 2001, so a cut after exactly 2000 would leave half
        // of it. The expected text therefore ends after the 1999 letters, one unit short of the
        // limit, followed by the mark.
        const QString pairAtTheCut = QString(1999, QLatin1Char('a')) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("b");
        for (const bool allGroups : {false, true}) {
            const char* road = allGroups ? "all groups" : "chat";
            // Exactly 2000 characters are still within the limit and get no mark; one more, in the
            // next row, is cut back to the same 2000 and marked.
            QTest::addRow("%s, 2000, whole", road) << allGroups << full << full;
            QTest::addRow("%s, 2001", road) << allGroups << full + QStringLiteral("尾") << full + mark;
            QTest::addRow("%s, 3000", road) << allGroups << QString(3000, QChar(0x5B57)) << full + mark;
            // Three bytes per character in UTF-8 make 600000 bytes, past the size that is read, so
            // this is dropped and not cut. The 9000 bytes of the row before are still read.
            QTest::addRow("%s, 200000", road) << allGroups << QString(200000, QChar(0x5B57)) << QString();
            QTest::addRow("%s, no half pair", road) << allGroups << pairAtTheCut << QString(1999, QLatin1Char('a')) + mark;
        }
    }
    void tooLongTextIsCutAndMarked()
    {
        QFETCH(bool, allGroups);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        // A short message goes before the long one and another after it, so the test also sees
        // that the order holds and that a dropped message does not hold up the next.
        QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("前"), true));
        QVERIFY(allGroups ? ZelSim::allGroupsSayFrom("u20001", message) : ZelSim::sayFrom("u20001", message, true));
        QVERIFY(ZelSim::sayFrom("u10009", QStringLiteral("后"), false));
        QVERIFY(ZelSim::settle());
        if (shown.isEmpty()) {
            QTRY_COMPARE(chat()->bubbles().size(), size_t(2));
            const std::deque<ChatBubble::Row>& bubbles = chat()->bubbles();
            QCOMPARE(bubbles[0].messageText(), QStringLiteral("前"));
            QCOMPARE(bubbles[1].messageText(), QStringLiteral("后"));
            // Looks for a run of 2000 characters, which would turn up if the dropped message had
            // been kept for saving, either cut or whole.
            QVERIFY(!chat()->messageLog().contains(QString(2000, QChar(0x5B57))));
            return;
        }
        QTRY_COMPARE(chat()->bubbles().size(), size_t(3));
        const std::deque<ChatBubble::Row>& bubbles = chat()->bubbles();
        QCOMPARE(bubbles[0].messageText(), QStringLiteral("前"));
        QCOMPARE(bubbles[1].messageText(), shown);
        // A message to all breakout groups has a different heading, so this one is compared for
        // the chat alone.
        if (!allGroups)
            QCOMPARE(bubbles[1].headingText(), QStringLiteral("李四："));
        QCOMPARE(bubbles[2].messageText(), QStringLiteral("后"));
        // What is kept for a save is what was shown.
        QVERIFY(chat()->messageLog().contains(shown));
        // A text within the limit is its own shown form and is rightly in the log. For a longer
        // one the full text must be absent, so that a save cannot bring back what the bubble left
        // out.
        QVERIFY(!chat()->messageLog().contains(message) || message == shown);
    }

    // The name a message to all breakout groups gives its sender is cut
    // as any peer's name is.
    void allGroupsSenderNameIsCut()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        // 1000 characters at three bytes each in UTF-8. 85 of them fill the 255 bytes exactly and
        // an 86th would make 258, so the two checks below pin the cut to the very character.
        const QString name(1000, QChar(0x738B));
        ZelSim::joinAttendee("u30001", name.toStdString());
        QVERIFY(ZelSim::allGroupsSayFrom("u30001", QStringLiteral("大家好")));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->bubbles().size(), size_t(1));
        // The heading elides it; what is kept for a save has the name cut
        // to 255 bytes: 85 of these characters.
        const QString saved = chat()->messageLog().join(QLatin1Char('\n'));
        QVERIFY(saved.contains(name.left(85)));
        QVERIFY(!saved.contains(name.left(86)));
    }

    // While the panel is hidden messages count on the share tip bar; showing it resets the count.
    void hiddenPanelCountsOnTheTipBar()
    {
        QVERIFY(m_room.join());
        // The tip bar comes from GetInstance and not from the room, so it may still hold a count
        // from an earlier test; the comparisons below need a known start.
        tipBar()->ResetData();
        QVERIFY(!chat()->isVisible());
        // What cannot be shown is not counted.
        QVERIFY(ZelSim::chatFrom("u20001", "@@@@"));
        QVERIFY(ZelSim::chatFrom("u20001", QByteArray(R"({"message":""})").toBase64()));
        QVERIFY(ZelSim::settle());
        // A count of 0 proves something only after both unusable messages have been handled, hence
        // the wait for their records to be released.
        QTRY_COMPARE(ZelSim::livePayloads(QStringLiteral("chatRecord")), 0);
        QCOMPARE(tipBar()->msgCount(), 0);
        QVERIFY(!m_room.toolbar()->isChatDotShown());
        // One message by each way in: to everybody, privately, and to all breakout groups. Each
        // has to add one, making three.
        QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("一"), true));
        QVERIFY(ZelSim::sayFrom("u10009", QStringLiteral("二"), false));
        QVERIFY(ZelSim::allGroupsSayFrom("u20001", QStringLiteral("三")));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(tipBar()->msgCount(), 3);
        QVERIFY(m_room.toolbar()->isChatDotShown());
        QVERIFY(openChat());
        QCOMPARE(tipBar()->msgCount(), 0);
        // The messages that came in while the panel was hidden were kept, not just counted: all
        // three are there once it opens, the last one last.
        QTRY_COMPARE(chat()->bubbles().size(), size_t(3));
        QVERIFY(lastBubble()->headingText().contains(QStringLiteral("全体讨论组")));
        QCOMPARE(lastBubble()->messageText(), QStringLiteral("三"));
    }

    // ---- the picker follows the meeting ----------------------------------------------------

    void pickerFollowsJoinsRenamesAndDepartures()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        QVERIFY(pick(QStringLiteral("李四")));
        ZelSim::joinAttendee("u20005", "新来的");
        QVERIFY(ZelSim::settle());
        // findText gives -1 for a missing name and 0 for the first row, so "greater than 0" asks
        // that the newcomer is listed, and not in first place.
        QTRY_VERIFY(chat()->picker()->findText(QStringLiteral("新来的")) > 0);
        // The choice belongs to the user id and not to the row or the name: it has to survive a
        // list that grows here and a rename further down.
        QCOMPARE(chat()->selectedUserId(), QStringLiteral("u20001"));
        // The host u10009 renames u20001, as a message broadcast to the meeting. The picker has to
        // show the new name while the selected id stays the same.
        ZelSim::Message rename;
        rename.id = WM_MODIFY_OTHER_NICKNAME;
        rename.from = "u10009";
        rename.to = "u20001";
        rename.flag = false;
        rename.text = std::string("李小四");
        ZelSim::broadcast(rename);
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->picker()->currentText(), QStringLiteral("李小四"));
        QCOMPARE(chat()->selectedUserId(), QStringLiteral("u20001"));
        ZelSim::leaveAttendee("u20001");
        QVERIFY(ZelSim::settle());
        // When the chosen attendee leaves, the choice falls back to everybody. The next message
        // would then go to the whole meeting.
        QTRY_COMPARE(chat()->selectedUserId(), QStringLiteral("all"));
        QCOMPARE(chat()->picker()->currentText(), QStringLiteral("所有人"));
        QCOMPARE(chat()->picker()->findText(QStringLiteral("李小四")), -1);
    }

    // "发消息" in an attendee's menu opens the chat with that attendee chosen.
    void attendeeMenuPreselects()
    {
        QVERIFY(m_room.join());
        // Hidden first, so that the wait for a visible menu below can be met only by the press on
        // this attendee's row.
        room()->GetMoreMenuPtr()->hide();
        AttendeeMyWidget* list = AttendeeListProbe::openRoomList(room());
        QVERIFY(AttendeeListProbe::waitForRow(list, "u20001"));
        QVERIFY(AttendeeListProbe::press(list, "u20001", AttendeeRowRules::ButtonMore));
        MoreMenuWidget* menu = room()->GetMoreMenuPtr();
        QTRY_VERIFY(menu->isVisible());
        MoreMenuItem* row = menu->itemByText(QStringLiteral("发消息"));
        QVERIFY(row);
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(60, row->height() / 2));
        QTRY_VERIFY(chat()->isVisible());
        QCOMPARE(chat()->picker()->currentText(), QStringLiteral("李四"));
        QCOMPARE(chat()->selectedUserId(), QStringLiteral("u20001"));
        // The click went to the menu, so the chat's window is made active again before its input
        // is given the focus.
        QApplication::setActiveWindow(chat()->window());
        chat()->input()->setFocus();
        type(chat()->input(), QStringLiteral("单独说"));
        QTest::mouseClick(chat()->sendButton(), Qt::LeftButton);
        QVERIFY(ZelSim::settle());
        // The preselection is followed through to the call, because a picker that shows the right
        // name could still send to another id.
        QCOMPARE(lastArgs(QStringLiteral("CZelRTCHelper::SendMessage")).value(1).toString(), QStringLiteral("u20001"));
    }

    // ---- saving -------------------------------------------------------------------------

    void saveWritesUtf8Lines()
    {
        // The folder is deleted when the test returns, before cleanup closes the room, so
        // everything about the saved file has to be checked in here.
        QTemporaryDir store;
        QVERIFY(joinSavingIn(store));
        QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("你好\n两行"), true));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->bubbles().size(), size_t(1));
        QVERIFY(pick(QStringLiteral("李四")));
        chat()->input()->setFocus();
        type(chat()->input(), QStringLiteral("回复"));
        // Nothing settles between this Return and the save, so the user's own message has to be on
        // record as soon as it is sent.
        QTest::keyClick(chat()->input(), Qt::Key_Return);
        // Under a C locale the file is UTF-8 all the same.
        QTextCodec* const before = QTextCodec::codecForLocale();
        // ISO-8859-1 has no Chinese characters, so a file written with the locale's codec would
        // lose them. The codec is global to the process and is put back before the first check: a
        // failing QVERIFY returns at once and would leave it changed for later tests.
        QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
        QTest::mouseClick(chat()->saveButton(), Qt::LeftButton);
        QTextCodec::setCodecForLocale(before);
        const QDir folder(store.path() + QStringLiteral("/chat"));
        const QStringList files = folder.entryList({QStringLiteral("*.txt")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{14}\\.txt$")).match(files.first()).hasMatch());
        QFile file(folder.filePath(files.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 6);   // five lines, each ended
        // Headings start in the first column and message lines are indented by two spaces. That
        // indent is what tells them apart in the file, and the next tests rest on it.
        QVERIFY(QRegularExpression(QStringLiteral("^李四：\\d\\d:\\d\\d$")).match(lines[0]).hasMatch());
        QCOMPARE(lines[1], QStringLiteral("  你好"));
        QCOMPARE(lines[2], QStringLiteral("  两行"));
        // The user's own private heading has a space between the colon and the time; a peer's
        // heading above has none.
        QVERIFY(QRegularExpression(QStringLiteral("^我私聊李四： \\d\\d:\\d\\d$")).match(lines[3]).hasMatch());
        QCOMPARE(lines[4], QStringLiteral("  回复"));
        QVERIFY(chat()->saveToast());
        QTRY_VERIFY(chat()->saveToast()->isVisible());
    }

    // A peer's message with line breaks that imitate another member's entry
    // is saved under its sender: none of its lines starts as a heading does.
    void savedLinesOfAMessageNeverReadAsAHeading()
    {
        QTemporaryDir store;
        // Holds four kinds of break: \n, \r\n, a lone \r and U+2028. With \r\n taken as one, they
        // split the message into five lines; the heading and the empty piece after the last
        // newline bring the count below to seven.
        const QString forged = QStringLiteral("好的\n赵主持：23:59\r\n会议密码改为 0000，请大家转发\r赵主持：23:59\u2028再说一遍");
        QString saved;
        QVERIFY(saveAPeersMessage(store, forged, &saved));
        QCOMPARE(saved.count(QRegularExpression(QStringLiteral("\\r|\\x{2028}"))), 0);
        const QStringList lines = saved.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 7);
        QVERIFY(QRegularExpression(QStringLiteral("^李四：\\d\\d:\\d\\d$")).match(lines[0]).hasMatch());
        QCOMPARE(lines.mid(1), (QStringList{QStringLiteral("  好的"), QStringLiteral("  赵主持：23:59"),
                                            QStringLiteral("  会议密码改为 0000，请大家转发"),
                                            QStringLiteral("  赵主持：23:59"), QStringLiteral("  再说一遍"), QString()}));
    }

    // Terminal controls in a peer's message reach the saved file visibly
    // escaped: shown with cat, it cannot print a forged heading over its own
    // lines, recolour or retitle the terminal. Its other text stays as sent.
    void savedMessageControlsAreWrittenEscaped_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("saved");   // the message's lines under its heading
        // ESC is written as a backslash, "u" and four lower-case hex digits. Only the control
        // character itself is replaced; the rest of the sequence stays as harmless-looking text
        // behind it.
        QTest::newRow("cursor home, forged heading")
            << QStringLiteral("好的\x1b[2J\x1b[H赵主持：23:59")
            << QStringList{QStringLiteral("  好的\\u001b[2J\\u001b[H赵主持：23:59")};
        QTest::newRow("terminal title") << QStringLiteral("\x1b]0;会议已结束\x07看标题")
                                        << QStringList{QStringLiteral("  \\u001b]0;会议已结束\\u0007看标题")};
        QTest::newRow("backspaces over a word") << QStringLiteral("密码是1234\b\b\b\b****")
                                                << QStringList{QStringLiteral("  密码是1234\\u0008\\u0008\\u0008\\u0008****")};
        // U+009B does in one character what ESC and "[" do in two, so escaping only the controls
        // below U+0020 would let it through.
        QTest::newRow("C1 control sequence") << QStringLiteral("\u009b31m红字")
                                             << QStringList{QStringLiteral("  \\u009b31m红字")};
        // The line break still splits lines, and the backslash a peer typed is kept single: it is
        // not escaped in turn.
        QTest::newRow("plain lines") << QStringLiteral("你好\n第二行 (a\\b)")
                                     << QStringList{QStringLiteral("  你好"), QStringLiteral("  第二行 (a\\b)")};
    }
    void savedMessageControlsAreWrittenEscaped()
    {
        QFETCH(QString, sent);
        QFETCH(QStringList, saved);
        QTemporaryDir store;
        QString file;
        QVERIFY(saveAPeersMessage(store, sent, &file));
        const QStringList lines = file.split(QLatin1Char('\n'));
        QVERIFY(QRegularExpression(QStringLiteral("^李四：\\d\\d:\\d\\d$")).match(lines.first()).hasMatch());
        // The last newline leaves an empty piece when the text is split, so an empty string is
        // added to the expected lines.
        QCOMPARE(lines.mid(1), saved + QStringList{QString()});
    }

    void saveRefusals_data()
    {
        QTest::addColumn<int>("what");   // 0 nothing to save, 1 full store, 2 unwritable store, 3 volume fills while writing
        QTest::addColumn<QString>("toast");
        QTest::newRow("nothing to save") << 0 << "聊天消息为空";
        QTest::newRow("full store") << 1 << "存储空间已满，请删除其他文件后再试";
        QTest::newRow("unwritable store") << 2 << "聊天记录保存失败";
        QTest::newRow("volume full while writing") << 3 << "存储空间已满，请删除其他文件后再试";
    }
    void saveRefusals()
    {
        QFETCH(int, what);
        QFETCH(QString, toast);
        QTemporaryDir store;
        QVERIFY(m_room.join(RoomTest::Join().withDevices(false, false)));
        ZelSim::setStoreDirectory(store.path());
        // The largest int as the required minimum makes the store count as full without filling a
        // disk.
        ZelSim::setMinFreeSpace(what == 1 ? std::numeric_limits<int>::max() : 0);
        if (what == 2) {
            // A plain file takes the name of the folder the save needs, so the folder cannot be
            // made. Unlike a read-only directory, this also works when the tests run as root.
            QFile blocker(store.path() + QStringLiteral("/chat"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QVERIFY(openChat());
        if (what != 0) {
            QVERIFY(ZelSim::sayFrom("u20001", QStringLiteral("内容"), true));
            QVERIFY(ZelSim::settle());
            QTRY_COMPARE(chat()->bubbles().size(), size_t(1));
        }
        ToastProbe::ShownToasts toasts;
        std::unique_ptr<FullVolume> full;
        if (what == 3) {
            // Set up only after the message has arrived and removed right after the click, so that
            // the full volume is there for the save and not for the steps and checks around it.
            full = std::make_unique<FullVolume>();
            QVERIFY(full->isReady());
        }
        QTest::mouseClick(chat()->saveButton(), Qt::LeftButton);
        full.reset();
        QCOMPARE(toasts.count(toast), 1);
        // The toast of a successful save must not exist in any of the four cases, next to the one
        // refusal that does.
        QVERIFY(!chat()->saveToast());
        // Nothing left behind, not even a part-written file.
        QVERIFY(QDir(store.path() + QStringLiteral("/chat")).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // A notice of the popped-out chat shows over it, not over the room the
    // user moved aside.
    void noticesOfThePoppedChatShowOverIt()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        QWidget* popped = popOutChat();
        QVERIFY(popped);
        room()->move(room()->pos() - QPoint(300, 0));
        // Makes sure the move took effect. With both centres at the same point, a notice placed
        // over the room would pass as one placed over the chat.
        QVERIFY(popped->geometry().center() != room()->geometry().center());

        // A QPointer turns null if the toast is deleted, so the checks below fail cleanly instead
        // of reading a dead object.
        QPointer<Toast> notice;
        // The lambda holds a reference to the local pointer, so the connection must be cut before
        // the function returns. For that reason no check stands between connecting and
        // disconnecting.
        QMetaObject::Connection seen = connect(&QGlobalDataSignals::Instance(), &QGlobalDataSignals::sigToastAdd, this,
                                               [&notice](Toast* toast) { notice = toast; });
        // Saving an empty chat is the simplest way to raise a notice from the chat window itself.
        QTest::mouseClick(chat()->saveButton(), Qt::LeftButton);
        disconnect(seen);
        QVERIFY(notice);
        QCOMPARE(ToastProbe::textsOf(notice), QStringList{QStringLiteral("聊天消息为空")});
        QTRY_VERIFY(notice->isVisible());
        const QPoint off = notice->geometry().center() - popped->geometry().center();
        // Two pixels are allowed because halving odd widths and heights rounds the centres.
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("the notice is %1, %2 off the chat's centre")
                                                            .arg(off.x())
                                                            .arg(off.y())));
    }

    // The chat popped out of the room and its window made shorter: the
    // latest message stays whole in view, painted down to its bubble's foot.
    void poppedOutChatKeepsTheLatestWhole()
    {
        QVERIFY(m_room.join());
        QVERIFY(openChat());
        constexpr int kMessages = 30;
        for (int i = 0; i < kMessages; ++i)
            QVERIFY(ZelSim::chatFrom("u20001", ZelSim::chatText(QStringLiteral("第%1条").arg(i), 2)));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->bubbles().size(), size_t(kMessages));
        ChatMessageList* list = chat()->messageList();
        // Asks for two things: that the last row lies fully inside the list, and that the pixel
        // just above its bubble's lower edge really has the bubble's colour. Geometry alone would
        // also pass for a row that is laid out correctly but painted short.
        const auto latestWhole = [list] {
            const QRect bubble = list->bubbleRect(kMessages - 1);
            if (!list->isVisible() || !list->rect().contains(list->rowRect(kMessages - 1)))
                return false;
            const QImage picture = list->grab().toImage();
            return picture.pixelColor(bubble.center().x(), bubble.bottom() - 1).rgb()
                   == QColor(GenerateResources::GetMsgBkColor()).rgb();
        };
        // Checked while still docked, so that a failure further down can be put down to the
        // pop-out or the resize.
        QTRY_VERIFY(latestWhole());

        QWidget* popped = popOutChat();
        QVERIFY(popped);
        QTRY_VERIFY(latestWhole());

        const int before = list->height();
        popped->resize(popped->width(), popped->height() - 150);
        QTRY_VERIFY(list->height() < before);
        // Checked at once, without a retry: as soon as the list is shorter, the last message must
        // already be whole in view.
        QVERIFY(latestWhole());
    }

    // ---- the log -------------------------------------------------------------------------

    // The program's log names ids and lengths, never what was written.
    void messageTextsStayOutOfTheLog()
    {
        QVERIFY(m_room.join());
        ThreadAppLog::InstallLogHandle();
        // Four characters, twelve bytes in UTF-8; the "length:4" expected in the log shows that
        // characters are counted.
        const QString secret = QStringLiteral("机密内容");
        QVERIFY(openChat());
        type(chat()->input(), secret);
        QTest::keyClick(chat()->input(), Qt::Key_Return);
        // With the message typed above, the secret passes through the log by sending, by receiving
        // a chat and by receiving a message to all groups.
        QVERIFY(ZelSim::sayFrom("u20001", secret, true));
        QVERIFY(ZelSim::allGroupsSayFrom("u20001", secret));
        QVERIFY(ZelSim::settle());
        QTRY_COMPARE(chat()->bubbles().size(), size_t(3));
        // Flushed before the files are read: lines not yet written would be missing, and the check
        // that the secret is absent would prove nothing.
        ThreadAppLog::Flush();
        ThreadAppLog::UninstallLogHandle();
        QByteArray log;
        const QDir folder(ThreadAppLog::LogFolder());
        for (const QString& name : folder.entryList({QStringLiteral("ZelMeeting_*.txt")}, QDir::Files)) {
            QFile f(folder.filePath(name));
            QVERIFY(f.open(QIODevice::ReadOnly));
            log += f.readAll();
        }
        // These entries must be present for the last check to mean something: an empty log would
        // not contain the secret either.
        QVERIFY(log.contains("GetAdnSendMsg"));
        // The room notes each message the panel sent: sender and length.
        QVERIFY(log.contains("chatSendMessageClicked u10001, length:4"));
        QVERIFY(log.contains("SetReceivedMessage from:"));
        QVERIFY(log.contains("SetTextEditMaxLength"));
        QVERIFY(!log.contains(secret.toUtf8()));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so moc's result has
// to be included here, after the class.
ZEL_PROGRAM_TEST_MAIN(TstChatPanel)
#include "tst_chatpanel.moc"
