// What the stand-in gives the whiteboard's tools: the two tool records of
// the settings object kept across a restart, a failed page picture, and the
// sharer's drawing and annotation rights as the room receives them.
#include "MsgRecorder.h"
#include "SimSession.h"
#include "KitTestSupport.h"

#include "LumoWBSDK.h"
#include "SDKSignal.h"
#include "ZelSim.h"
#include "ZelSimWhiteboardTools.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

namespace {
// Room 200's host has no share entry, while room 300's host shares with value 3. The drawing and
// annotation tests depend on that difference: a right can be set in 300 and is refused in 200.
const char* kScenario = R"({
  "accounts": [ { "account": "amy", "userId": "u1", "nickname": "Amy", "customerId": "501" } ],
  "savedAccount": "amy",
  "rooms": [
    { "number": "200", "topic": "plain", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1 } ] },
    { "number": "300", "topic": "board", "owner": "u9",
      "attendees": [ { "userId": "u9", "nickname": "Host", "role": 1, "share": 3 } ] }
  ]
})";
} // namespace

// Each test gets fresh user data and a freshly loaded scenario from init(), so no saved tool
// record or script passes from one test to the next.
class TstZelSimWhiteboardTools : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(kScenario));
    }
    void cleanup()
    {
        // The simulator is reset while the scoped user data still exists; the data goes last.
        ZelSim::reset();
        m_data.reset();
    }

    void toolRecordsOutliveARestart()
    {
        CGlobal& g = CGlobal::Instance();
        QCOMPARE(g.m_stWBToolSel.iToolType, 0);
        g.SaveWBToolSel(4);
        g.SaveWBLightSel(2, 6);
        g.SaveNoteShapeSel(5, 3, 1);
        g.SaveNotePenSel(-4, 99);   // kept as written
        // Stands for the restart. m_data is left alone here, so the records can still be found,
        // and Instance() is asked again afterwards instead of reusing g.
        ZelSim::reset();
        const CGlobal& again = CGlobal::Instance();
        QCOMPARE(again.m_stWBToolSel.iToolType, 4);
        QCOMPARE(again.m_stWBToolSel.iLightType, 2);
        QCOMPARE(again.m_stWBToolSel.iLightColorIdx, 6);
        QCOMPARE(again.m_stWBToolSel.iShapeType, 0);
        QCOMPARE(again.m_stNoteToolSel.iShapeType, 5);
        QCOMPARE(again.m_stNoteToolSel.iShapeLineType, 3);
        QCOMPARE(again.m_stNoteToolSel.iShapeColorIdx, 1);
        QCOMPARE(again.m_stNoteToolSel.iPenType, -4);
        QCOMPARE(again.m_stNoteToolSel.iPenColorIdx, 99);
        QCOMPARE(again.m_stNoteToolSel.iToolType, 0);
    }

    void scriptedCaptureWritesNothing_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("written");
        QTest::newRow("normal") << 0 << true;
        QTest::newRow("failed") << 3 << false;
    }
    void scriptedCaptureWritesNothing()
    {
        QFETCH(int, result);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QWidget shown;
        shown.setGeometry(0, 0, 200, 100);
        shown.show();
        ZelSim::setResult(QStringLiteral("LumoWB::getScreenShotWithRealRect"), result);
        // The directory is new for each row, so a file at this path can only come from the call
        // below.
        const QString path = dir.path() + QStringLiteral("/page.png");
        LumoWB::shared()->getScreenShotWithRealRect(QRect(0, 0, 200, 100), path, {});
        // Written, or not, before the call returns.
        QCOMPARE(QFileInfo(path).isFile(), written);
        // A scripted failure still counts as a call.
        QCOMPARE(ZelSim::callCount(QStringLiteral("LumoWB::getScreenShotWithRealRect")), 1);
    }

    void sharerSetsTheDrawingRight_data()
    {
        QTest::addColumn<int>("right");
        QTest::newRow("withdrawn") << 0;
        QTest::newRow("granted") << 1;
        QTest::newRow("as given") << 2;
    }
    void sharerSetsTheDrawingRight()
    {
        QFETCH(int, right);
        MsgRecorder rec;
        std::string from;
        // The handler takes over the record behind w: it copies the sender's id into a std::string
        // first, then releases the record. After that the w kept in rec.msgs must not be followed,
        // and the checks below read just the id, l and thread.
        rec.onEach = [&from](const MsgRecorder::Msg& m) {
            if (m.id != WM_SET_WB_ENABLE)
                return;
            auto* record = reinterpret_cast<stMsgContent*>(m.w);
            from = record->customer.device_id;
            ZelReleaseMsgContent(record);
        };
        QVERIFY(SimSession::logInAndJoin("300"));
        // Drops the messages of the login and join, so the list compared below holds the right's
        // message alone.
        rec.msgs.clear();
        QVERIFY(ZelSim::sharerSetsDrawingRight(right));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rec.ids(), QVector<int>{WM_SET_WB_ENABLE});
        // The right travels in l and is passed on unchanged, 2 included; the record names who set
        // it.
        QCOMPARE(int(rec.msgs.at(0).l), right);
        QVERIFY(rec.msgs.at(0).onMainThread);
        QCOMPARE(from, std::string("u9"));
    }

    void noBoardNoDrawingRight()
    {
        QVERIFY(!ZelSim::sharerSetsDrawingRight(1));   // outside a meeting
        MsgRecorder rec;
        // A w above 0xffff is taken for a record's address and released here; a smaller one, such
        // as 1, is left as a plain number.
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(SimSession::logInAndJoin("200"));
        QVERIFY(!ZelSim::sharerSetsDrawingRight(1));
        QVERIFY(!ZelSim::sharerSetsAnnotationRight(0, 0, 0));
    }

    void sharerChangesTheAnnotationRight()
    {
        MsgRecorder rec;
        rec.onEach = [](const MsgRecorder::Msg& m) {
            if (m.w > 0xffff)
                ZelReleaseMsgContent(reinterpret_cast<stMsgContent*>(m.w));
        };
        QVERIFY(SimSession::logInAndJoin("300"));
        // Created after the join, so the count of 1 covers just the change made below.
        QSignalSpy rights(SDKSignal::Get(), &SDKSignal::sigCommentModiyRight);
        // The 1 in second place comes back as editor_name, and the closing false as the signal's
        // third argument.
        QVERIFY(ZelSim::sharerSetsAnnotationRight(0, 1, 0, false));
        QVERIFY(ZelSim::settle());
        QCOMPARE(rights.count(), 1);
        const QJsonObject json = QJsonDocument::fromJson(rights.at(0).at(0).toString().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("current_edit_control")).toInt(), 0);
        QCOMPARE(json.value(QStringLiteral("editor_name")).toInt(), 1);
        QCOMPARE(json.value(QStringLiteral("en_board_edit")).toInt(), 0);
        QCOMPARE(rights.at(0).at(1).toString(), QStringLiteral("u9"));
        QCOMPARE(rights.at(0).at(2).toBool(), false);
    }
};

ZEL_TEST_MAIN(TstZelSimWhiteboardTools)
#include "tst_zelsim_whiteboardtools.moc"
