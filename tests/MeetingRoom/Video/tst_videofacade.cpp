// The screen-module facade: a tile's info needs its live record, a share's
// tile carries the watermark, an attendee who leaves takes the local view
// lock along, the local user's speaking reaches the service at most once an
// interval, and the share pause and the minimised room reach the module.
#include "KitTestSupport.h"

#include "CGlobal.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "MeetingRoom/Video/QtVideoHelper.h"
#include "QGlobalData.h"
#include "ZelSim.h"

#include <QMutexLocker>
#include <QScopedValueRollback>

#include <memory>

namespace {
QGlobalData& hub() { return QGlobalData::Instance(); }

// The record enters the hub before its tile is made, because SetPersonInfo() works only for an
// attendee the hub knows. A record the hub refuses is still ours and is deleted here; an accepted
// one stays in the hub until cleanup() empties it.
CVideoCtrl* recordWithTile(const std::string& userId)
{
    auto* rec = new CVideoCtrl;
    rec->SetUserId(userId);
    rec->SetNickName(QStringLiteral("李四"));
    if (!hub().AddVideoCtrl(userId, rec)) {
        delete rec;
        return nullptr;
    }
    QtVideoHelper::AddOnePerson(userId, "", "李四", 0, 0, rec, 1);
    return rec;
}

// Gives the first call of that name, or -1 if there was none. In an "earlier than" check a missing
// first call would pass as -1, so its count has to be checked beforehand.
int indexOf(const QString& name)
{
    const QList<ZelSim::Call> calls = ZelSim::journal();
    for (int i = 0; i < calls.size(); ++i)
        if (calls[i].name == name)
            return i;
    return -1;
}
} // namespace

// The tests call the static functions of QtVideoHelper and read from ZelSim's journal what reached
// the module or the service. Call counts run from the last clearJournal(), so a test clears the
// journal after its own preparations. The hub and the helper's maps are shared by all tests, and
// cleanup() empties them.
class TstVideoFacade : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        hub().m_bAddTileToScreen = true;
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        hub().CleanAllUserVideoMap();
        QMutexLocker lock(&QtVideoHelper::s_mutexPlay);
        QtVideoHelper::s_mapPlay.clear();
        QtVideoHelper::s_mapNotHandleMute.clear();
        // Back to zero so that the first local activation of a later test is reported, and not
        // held back by a report from this one.
        QtVideoHelper::s_llLastSpeakingReport = 0;
    }

    void infoNeedsTheLiveRecord()
    {
        // A tile whose attendee the hub no longer knows (a late update).
        CVideoCtrl gone;
        // The tile is there but the hub has no record for u5, so the refusal below is due to the
        // record and not to a missing tile.
        QtVideoHelper::AddOnePerson("u5", "", "王五", 0, 0, &gone, 1);
        ZelSim::clearJournal();
        QVERIFY(!QtVideoHelper::SetPersonInfo("u5", false, 3, QStringLiteral("王五")));
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 0);
        QVERIFY(recordWithTile("u6"));
        ZelSim::clearJournal();
        QVERIFY(QtVideoHelper::SetPersonInfo("u6", false, 2, QStringLiteral("赵六")));
        ZEL_COMPARE_CALLS("ZELScreen_SetPersonInfo", 1);
        QVERIFY(!QtVideoHelper::SetPersonInfo("nobody", false, 3, QStringLiteral("无")));
    }

    void shareTileCarriesTheWatermark_data()
    {
        QTest::addColumn<bool>("watermark");
        QTest::newRow("watermark on") << true;
        QTest::newRow("watermark off") << false;
    }
    void shareTileCarriesTheWatermark()
    {
        QFETCH(bool, watermark);
        // Restores the global setting on every way out, also when a failed check returns early.
        const QScopedValueRollback<bool> mark(CGlobal::Instance().m_bShareWatermark, watermark);
        hub().InitLocalVideoCtrl();
        hub().GetLocalVideoCtrlPtr()->SetNickName(QStringLiteral("小明"));
        CVideoCtrl share;
        ZelSim::clearJournal();
        QVERIFY(QtVideoHelper::AddOnePerson("sharescreen_u7", "", "共享", 0, 0, &share, 1));
        // One call in both rows: with the setting off the module is still called, only with a text
        // that lacks the name. The name looked for is the local user's, not the sharer's.
        ZEL_COMPARE_CALLS("ZELScreen_SetShareWatermark", 1);
        QCOMPARE(lastArgs("ZELScreen_SetShareWatermark").value(1).toString().contains(QStringLiteral("小明")), watermark);
        // The tile exists already: no second tile, the watermark all the same.
        QVERIFY(QtVideoHelper::AddOnePerson("sharescreen_u7", "", "共享", 0, 0, &share, 1));
        ZEL_COMPARE_CALLS("ZELScreen_AddPerson", 1);
        ZEL_COMPARE_CALLS("ZELScreen_SetShareWatermark", 2);
        // An attendee's own tile carries none.
        QVERIFY(recordWithTile("u8"));
        ZEL_COMPARE_CALLS("ZELScreen_SetShareWatermark", 2);
        // The tile was made with a pointer to the local variable share, so it is removed before
        // that goes out of scope.
        QVERIFY(QtVideoHelper::DelOnePerson("sharescreen_u7"));
    }

    void leavingAttendeeTakesTheViewLockAlong()
    {
        CVideoCtrl* rec = recordWithTile("u9");
        QVERIFY(rec);
        rec->m_bLockLook = true;
        ZelSim::clearJournal();
        QVERIFY(QtVideoHelper::DelOnePerson("u9"));
        ZEL_COMPARE_CALLS("ZELScreen_LockLook", 1);
        QCOMPARE(lastArgs("ZELScreen_LockLook").value(2).toBool(), false);
        // The unlock has to reach the module while the tile still exists. A missing DelPerson
        // gives -1 and fails here; a missing LockLook was caught by the count above.
        QVERIFY(indexOf(QStringLiteral("ZELScreen_LockLook")) < indexOf(QStringLiteral("ZELScreen_DelPerson")));
        QVERIFY(!QtVideoHelper::HasTile("u9"));
    }

    void localSpeakingIsReportedOnceAnInterval()
    {
        hub().InitLocalVideoCtrl();
        hub().GetLocalVideoCtrlPtr()->SetUserId("me");
        QVERIFY(recordWithTile("u10"));
        ZelSim::clearJournal();
        // Another attendee's activation goes to the module but not to the service; it is the first
        // of the three module calls counted below.
        QVERIFY(QtVideoHelper::SetVoiceActivate("u10"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateSpeaking", 0);
        QVERIFY(QtVideoHelper::SetVoiceActivate("me"));
        QVERIFY(QtVideoHelper::SetVoiceActivate("me"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateSpeaking", 1);
        ZEL_COMPARE_CALLS("ZELScreen_SetVoiceActivateByUserID", 3);
        // Once the interval is over, the next activation reports again.
        QtVideoHelper::s_llLastSpeakingReport -= CGlobal::Instance().m_iSpeakingReportSeconds + 1;
        // The time of the last report was moved back instead of waiting. With an interval of 10, a
        // report stamped 1000 would now read 989, so at least 11 have passed.
        QVERIFY(QtVideoHelper::SetVoiceActivate("me"));
        ZEL_COMPARE_CALLS("CZelSignalHelper::UpdateSpeaking", 2);
    }

    void sharePauseAndMinimisedRoomReachTheModule_data()
    {
        QTest::addColumn<bool>("on");
        QTest::newRow("on") << true;
        // Keep this row last: cleanup() does not reset the pause and minimised flags, and this row
        // leaves both off for the tests that follow.
        QTest::newRow("off") << false;
    }
    void sharePauseAndMinimisedRoomReachTheModule()
    {
        QFETCH(bool, on);
        QtVideoHelper::SetSharePause(on);
        ZEL_COMPARE_CALLS("ZELScreen_SetSharePaush", 1);
        QCOMPARE(lastArgs("ZELScreen_SetSharePaush").value(1).toBool(), on);
        QtVideoHelper::SetMeetingRoomMinimized(on);
        ZEL_COMPARE_CALLS("ZELScreen_SetMeetingRoomMinimized", 1);
        QCOMPARE(lastArgs("ZELScreen_SetMeetingRoomMinimized").value(1).toBool(), on);
        // The helper's own flag is checked besides the module call, since either could change
        // without the other.
        QCOMPARE(QtVideoHelper::IsSharePaused(), on);
        QCOMPARE(QtVideoHelper::IsMeetingRoomMinimized(), on);
    }

private:
    // Under plain private and not among the slots, so Qt Test does not run it as a test. An index
    // past the arguments gives an invalid variant, which reads as false or as empty text.
    static QVariantList lastArgs(const char* name) { return ZelSim::lastCall(QString::fromLatin1(name)).args; }
};

ZEL_KIT_TEST_MAIN(TstVideoFacade)
#include "tst_videofacade.moc"
