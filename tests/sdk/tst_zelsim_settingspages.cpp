// The stand-in's values behind the settings pages: the service's system
// configuration texts from the scenario or replaced with the settings
// object's update signal, the program's version code and the settings kept
// in the library's store across a restart.
#include "TestSupport.h"

#include "ZelMeetingDLL.h"
#include "ZelSim.h"

#include <QSignalSpy>
#include <QThread>

namespace {
// The noise-suppression text as a JSON string, the enhancement one as an object.
const char kScenario[] = "{ \"accounts\": [], \"sysConfig\": { \"ains\": \"[{\\\"type\\\":5}]\", "
                         "\"audioEnhance\": { \"default\": 1, \"hideList\": [] } } }";
// The scenario gives this value as an escaped JSON string, so loading must undo one level of
// quoting: [{\"type\":5}] in the scenario comes back as [{"type":5}].
const char kAinsText[] = R"([{"type":5}])";
// The scenario gives this value as a JSON object, yet the settings getter returns text. The
// expected form is compact: the spaces of the scenario are gone and "default" still comes before
// "hideList".
const char kEnhanceText[] = R"({"default":1,"hideList":[]})";
// The "ains" key is accepted elsewhere in these tests, so "other" is the one key here that can
// make loading fail.
const char kUnknownKey[] = R"({ "sysConfig": { "ains": "", "other": 1 } })";
const char kNotAnObject[] = R"({ "sysConfig": "[]" })";
const char kNoSection[] = R"({ "accounts": [] })";
const char kTwoTexts[] = R"({ "sysConfig": { "ains": "a", "audioEnhance": "b" } })";
} // namespace

// Each test starts with fresh user data and leaves through a simulator reset, so a value set in
// one test must not be visible in the next. Tests reach the settings through CGlobal::Instance()
// and change the service's side through ZelSim.
class TstZelSimSettingsPages : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
    }
    void cleanup()
    {
        // The simulator is reset while the user data object still exists, and m_data is released
        // second. Keep this order, since the settings store is tested with paths below that
        // folder.
        ZelSim::reset();
        m_data.reset();
    }

    void scenarioGivesTheTexts()
    {
        QVERIFY(ZelSim::loadScenario(kScenario));
        CGlobal& settings = CGlobal::Instance();
        QCOMPARE(settings.GetSysConfigAINS(), std::string(kAinsText));
        QCOMPARE(settings.GetSysConfigAudioEnhance(), std::string(kEnhanceText));
    }

    void scenarioErrorsAreNamed_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unknown key") << QByteArray(kUnknownKey);
        QTest::newRow("not an object") << QByteArray(kNotAnObject);
    }
    void scenarioErrorsAreNamed()
    {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!ZelSim::loadScenario(json, &error));
        // A failed load has to name the section at fault. The same check serves both rows because
        // the bad part lies in "sysConfig" each time; the error text is printed if the word is
        // missing.
        QVERIFY2(error.contains(QLatin1String("sysConfig")), qPrintable(error));
    }

    void withoutTheSectionTheTextsAreEmpty()
    {
        QVERIFY(ZelSim::loadScenario(kNoSection));
        // A scenario without the section still loads, and both getters then give an empty string
        // rather than an error or a leftover from an earlier test.
        QVERIFY(CGlobal::Instance().GetSysConfigAINS().empty());
        QVERIFY(CGlobal::Instance().GetSysConfigAudioEnhance().empty());
    }

    // Replaced texts are read back when the signal arrives, on the main thread.
    void anUpdateReplacesBothTextsAndSignals()
    {
        QVERIFY(ZelSim::loadScenario(kTwoTexts));
        CGlobal& settings = CGlobal::Instance();
        std::string seen;
        QThread* thread = nullptr;
        // Both texts are read inside the slot, not after the wait. This shows that a listener
        // which rereads the settings on the signal sees the new pair, and not one new and one old
        // text.
        connect(&settings, &CGlobal::sigUpdateSysAudioConfig, this, [&] {
            seen = settings.GetSysConfigAINS() + "|" + settings.GetSysConfigAudioEnhance();
            thread = QThread::currentThread();
        });
        QSignalSpy spy(&settings, &CGlobal::sigUpdateSysAudioConfig);
        // One text is replaced by another and the other is emptied. With the separator the slot
        // must therefore read "[]|"; a stale second text would give "[]|b".
        ZelSim::setSysConfig("[]", "");
        QVERIFY(ZelSim::settle());
        // Replacing two texts in one call must raise one signal, not one for each text.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(seen, std::string("[]|"));
        QCOMPARE(thread, QThread::currentThread());
    }

    void theEnginesEnhancementFollowsTheClient()
    {
        QVERIFY(!ZelSim::sysAudioEnhance());
        RtcHelper()->EnableSysAudioEnhance(true);
        QVERIFY(ZelSim::sysAudioEnhance());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CZelRTCHelper::EnableSysAudioEnhance")).args, QVariantList{true});
    }

    void settingsSurviveARestart()
    {
        CGlobal& settings = CGlobal::Instance();
        // The starting values are checked first. Without this, the later checks could pass on
        // values that were there before anything was saved.
        QCOMPARE(settings.GetZelMeetingVerCode(), QStringLiteral("10000"));
        QVERIFY(!settings.HasUserAudioEnhance());
        ZelSim::setVersionCode(QStringLiteral("20301"));
        // The directory and the delete-history flag are plain members that need their own Save
        // call after the assignment. The two settings below go through setters with no separate
        // save.
        settings.m_qstrLocalStoreDirectory = m_data->path() + QStringLiteral("/Files");
        settings.SaveLocalStoreDirectory();
        settings.m_bLocalStoreDelHistory = true;
        settings.SaveLocalStoreDelHistory();
        settings.SetIsOpenAudioEnhance(true);
        settings.SetFeedBackEnable(true);
        // The reset plays the part of the program's restart. The instance is fetched again
        // afterwards, and the old reference is not used any more.
        ZelSim::reset();
        CGlobal& again = CGlobal::Instance();
        QCOMPARE(again.GetZelMeetingVerCode(), QStringLiteral("20301"));
        QCOMPARE(again.m_qstrLocalStoreDirectory, m_data->path() + QStringLiteral("/Files"));
        QCOMPARE(again.GetStoreDirectory(), m_data->path() + QStringLiteral("/Files"));
        QVERIFY(again.m_bLocalStoreDelHistory);
        QVERIFY(again.HasUserAudioEnhance());
        // The flag set as true is read back as the number 1, while HasUserAudioEnhance tells that
        // the user has made a choice at all.
        QCOMPARE(again.GetAudioEnhanceValue(), 1);
        QVERIFY(again.m_bFeedBackEnable);
        // The offers are judged anew from each configuration: not kept.
        again.SetIsShowAudioEnhance(true);
        ZelSim::reset();
        QVERIFY(!CGlobal::Instance().IsShowAudioEnhance());
    }

private:
    static CZelRTCHelper* RtcHelper()
    {
        // An existing helper is reused; a new one is made when the static pointer is null, as at
        // the start of a test.
        return CZelRTCHelper::s_pRtcHelper ? CZelRTCHelper::s_pRtcHelper : new CZelRTCHelper;
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included below
// it for the signals and slots to link.
ZEL_TEST_MAIN(TstZelSimSettingsPages)
#include "tst_zelsim_settingspages.moc"
