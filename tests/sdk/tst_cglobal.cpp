// The library's settings survive a restart of the library.
#include "MsgRecorder.h"
#include "TestSupport.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {
// Stores the first (true) or the second (false) of two values of a setting.
using Store = std::function<void(bool)>;
// Whether the library reads the first value back.
using ReadsFirst = std::function<bool()>;

// A file that cannot be opened gives the same empty result as an empty file, so a caller that
// needs content has to check the size.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's inode: a write replaces the file with a new one.
ino_t inodeOf(const QString& path)
{
    // stat follows a link, so this is the inode of the file a link leads to. 0 stands for a
    // missing file.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

// Both function types travel as test data columns, and QTest::addColumn and QFETCH need them known
// to the meta-type system.
Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(ReadsFirst)

class TstCGlobal : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;

private slots:
    // Each test function and each data row gets its own user-data directory, so nothing stored by
    // one is read by the next.
    void init() { m_data = std::make_unique<TestSupport::ScopedUserData>(); }
    void cleanup() { m_data.reset(); }

    void userDataPathFollowsTheEnvironment()
    {
        QCOMPARE(CGlobal::Instance().GetUserDataPath(), m_data->path());
        // Callers append names that begin with a slash, such as "/zelsdk/zelsdk.ini", so the path
        // itself must end without one.
        QVERIFY(!CGlobal::Instance().GetUserDataPath().endsWith(QLatin1Char('/')));
    }

    void settingsSurviveARecreatedInstance()
    {
        CGlobal& g = CGlobal::Instance();
        QVERIFY(!g.m_bAutoStartup);
        g.SetAutoStartup(true);
        g.SetSignalSysCfgLastVersion(7);
        g.m_bIsInvite = true;   // runtime state, not persisted

        ZelSim::reset();   // the library goes away; the user-data directory stays
        // Points the next instance at the same directory; it has to be set before Instance() is
        // called again.
        qputenv("ZELMEETING_USER_DATA_DIR", m_data->path().toLocal8Bit());
        CGlobal& again = CGlobal::Instance();
        QVERIFY(again.m_bAutoStartup);
        QCOMPARE(again.GetSignalSysCfgLastVersion(), 7);
        QVERIFY(!again.m_bIsInvite);
    }

    void reloadReadsChangesMadeOnDisk()
    {
        CGlobal::Instance().SetAutoStartup(true);
        // A second QSettings object changes the file without the library's knowledge, and sync()
        // puts the change on disk before the library is asked to reload.
        QSettings s(m_data->path() + QStringLiteral("/zelsdk/zelsdk.ini"), QSettings::IniFormat);
        s.setValue(QStringLiteral("app/autoStartup"), false);
        s.sync();
        // The order of these two checks matters: the plain call still answers true from memory,
        // and only Instance(true) reads the false from the file.
        QVERIFY(CGlobal::Instance().m_bAutoStartup);
        QVERIFY(!CGlobal::Instance(true).m_bAutoStartup);
    }

    void programIniValuesRoundTrip()
    {
        CGlobal& g = CGlobal::Instance();
        // The file name is relative to the user-data directory and the key has the form
        // group/name.
        g.SaveSetting(QStringLiteral("/user_data/sys_swtich_cfg.ini"), QStringLiteral("JoinMeeting/IsOpenMic"),
                      QStringLiteral("1"));
        QString v;
        g.GetSettingStr(v, QStringLiteral("/user_data/sys_swtich_cfg.ini"), QStringLiteral("JoinMeeting/IsOpenMic"),
                        QStringLiteral("0"));
        QCOMPARE(v, QStringLiteral("1"));
        // This key was never stored, so the default "0" comes back, while the stored "1" above won
        // over the same default.
        g.GetSettingStr(v, QStringLiteral("/user_data/sys_swtich_cfg.ini"), QStringLiteral("JoinMeeting/IsOpenCam"),
                        QStringLiteral("0"));
        QCOMPARE(v, QStringLiteral("0"));
        QVERIFY(QFile::exists(m_data->path() + QStringLiteral("/user_data/sys_swtich_cfg.ini")));
    }

    void logOutSurvivesARestart()
    {
        // The recorder has to exist before ProcessLogin, or the messages of the log-in would be
        // missed.
        MsgRecorder rec;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        QVERIFY(CZelAccountHelper::GetInstance()->IsUserLogon());
        CZelAccountHelper::GetInstance()->ProcessLogin(10);
        QVERIFY(ZelSim::settle());
        // Only the last message is compared, because the log-in before it left its own messages in
        // the same recorder.
        QCOMPARE(rec.ids().last(), int(WM_LOGOUT_SUCCESS));

        ZelSim::reset();
        qputenv("ZELMEETING_USER_DATA_DIR", m_data->path().toLocal8Bit());
        MsgRecorder after;
        CZelAccountHelper::GetInstance()->ProcessLogin(0);
        QVERIFY(ZelSim::settle());
        // With the log-out remembered, the same ProcessLogin(0) that logged the saved account in
        // above now ends in an anonymous log-in. The exact list also shows that no
        // WM_LOGIN_SUCCESS is sent.
        QCOMPARE(after.ids(), (QVector<int>{WM_STARTUP_BUTTONS_HIDE, WM_LOGIN_ANONYMOUS_SUCCESS, WM_CHECK_UPGRADE}));
    }

    void historyIsKeptPerCustomer()
    {
        DataManager* d = DataManager::GetInstance();
        d->InsertMeetingHistoryRecord("111", "9");
        d->InsertMeetingHistoryRecord("222", "9");
        d->InsertMeetingHistoryRecord("111", "9");
        d->InsertMeetingHistoryRecord("333", "8");
        ZelSim::reset();
        qputenv("ZELMEETING_USER_DATA_DIR", m_data->path().toLocal8Bit());
        // "111" was inserted before and after "222" for customer "9": it is listed once, and first
        // because it is the latest. "333" belongs to customer "8" and does not show up here.
        QCOMPARE(DataManager::GetInstance()->GetMeetingHistory("9"), (std::vector<std::string>{"111", "222"}));
        QCOMPARE(DataManager::GetInstance()->GetMeetingHistory("8"), std::vector<std::string>{"333"});
    }

    void aValueStoredAgainLeavesTheFileAlone_data()
    {
        // Each row pairs a setter with the getter of the same setting, so the test body needs to
        // know neither. The file column says which ini file the setter writes.
        QTest::addColumn<QString>("file");
        QTest::addColumn<Store>("store");
        QTest::addColumn<ReadsFirst>("readsFirst");
        const QString sdk = QStringLiteral("/zelsdk/zelsdk.ini");
        const QString data = QStringLiteral("/zelsdk/data.ini");
        QTest::newRow("keep mute") << sdk << Store([](bool first) { CGlobal::Instance().SetKeepMute(first); })
                                   << ReadsFirst([] { return CGlobal::Instance().IsKeepMute(); });
        QTest::newRow("smooth first") << sdk << Store([](bool first) { CGlobal::Instance().SetSmoothFirst(first); })
                                      << ReadsFirst([] { return CGlobal::Instance().IsSmoothFirst(); });
        QTest::newRow("real input id")
            << sdk << Store([](bool first) { CGlobal::Instance().SetAudioRealInputID(first ? "mic-1" : "mic-2"); })
            << ReadsFirst([] { return CGlobal::Instance().GetAudioRealInputID() == "mic-1"; });
        QTest::newRow("data config")
            << data
            << Store([](bool first) {
                   DataManager::GetInstance()->SetConfig(QStringLiteral("feedback_issues"),
                                                         first ? QStringLiteral("[1]") : QStringLiteral("[2]"));
               })
            << ReadsFirst([] {
                   return DataManager::GetInstance()->GetConfig(QStringLiteral("feedback_issues")) == L"[1]";
               });
        // For the history the first value means the newest entry: front() is "111" after
        // store(true) and "222" after store(false).
        QTest::newRow("meeting history")
            << data
            << Store([](bool first) {
                   DataManager::GetInstance()->InsertMeetingHistoryRecord(first ? "111" : "222", "9");
               })
            << ReadsFirst([] { return DataManager::GetInstance()->GetMeetingHistory("9").front() == "111"; });
    }

    // Every write replaces the file and syncs it to the disk; the program
    // stores most of these at every join, mostly unchanged.
    void aValueStoredAgainLeavesTheFileAlone()
    {
        QFETCH(QString, file);
        QFETCH(Store, store);
        QFETCH(ReadsFirst, readsFirst);
        const QString path = m_data->path() + file;
        store(true);
        const ino_t written = inodeOf(path);
        // Without this check a file that was never written would pass the next comparison, as 0
        // equals 0.
        QVERIFY(written != 0);
        store(true);
        QCOMPARE(inodeOf(path), written);
        QVERIFY(readsFirst());

        store(false);
        // The counterpart to the check above: a changed value must reach the disk, so the skipped
        // write depends on the value and not merely on the file being there.
        QVERIFY(inodeOf(path) != written);
        ZelSim::reset();   // the library goes away; the user-data directory stays
        qputenv("ZELMEETING_USER_DATA_DIR", m_data->path().toLocal8Bit());
        // The new instance can know the second value only from the file, so this shows that
        // store(false) was really saved.
        QVERIFY(!readsFirst());
    }

    void plantedEntryIsNeitherReadNorWrittenThrough_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("asLink");   // else a file of another user
        QTest::addColumn<Store>("store");
        QTest::addColumn<ReadsFirst>("readsFirst");
        const QString version = QStringLiteral("/user_data/sys_ver.ini");
        const Store saveSetting([](bool first) {
            CGlobal::Instance().SaveSetting(QStringLiteral("/user_data/sys_ver.ini"), QStringLiteral("update/skip_version"),
                                            first ? QStringLiteral("1.0.1") : QStringLiteral("1.0.2"));
        });
        const ReadsFirst skipped([] {
            QString v;
            CGlobal::Instance().GetSettingStr(v, QStringLiteral("/user_data/sys_ver.ini"),
                                              QStringLiteral("update/skip_version"), QString());
            return v == QLatin1String("1.0.1");
        });
        const QString sdk = QStringLiteral("/zelsdk/zelsdk.ini");
        const Store keepMute([](bool first) { CGlobal::Instance().SetKeepMute(first); });
        const ReadsFirst keptMute([] { return CGlobal::Instance().IsKeepMute(); });
        const QString data = QStringLiteral("/zelsdk/data.ini");
        const Store config([](bool first) {
            DataManager::GetInstance()->SetConfig(QStringLiteral("feedback_issues"),
                                                  first ? QStringLiteral("[1]") : QStringLiteral("[2]"));
        });
        const ReadsFirst configured(
            [] { return DataManager::GetInstance()->GetConfig(QStringLiteral("feedback_issues")) == L"[1]"; });
        // Three files times two kinds of planted entry give six rows.
        for (const bool asLink : {true, false}) {
            const char* kind = asLink ? "link" : "other user's file";
            QTest::addRow("version file, %s", kind) << version << asLink << saveSetting << skipped;
            QTest::addRow("library settings, %s", kind) << sdk << asLink << keepMute << keptMute;
            QTest::addRow("library data, %s", kind) << data << asLink << config << configured;
        }
    }

    // Whoever could write into the folder once may have left a link (or a
    // file of his own) where a settings file goes: what it holds is not taken
    // for the user's settings, and a save leaves the file it leads to alone
    // and puts the user's own file in its place.
    void plantedEntryIsNeitherReadNorWrittenThrough()
    {
        // chown to a foreign user id fails for an ordinary user, so the test is skipped there
        // instead of failing.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QFETCH(QString, file);
        QFETCH(bool, asLink);
        QFETCH(Store, store);
        QFETCH(ReadsFirst, readsFirst);
        const QString path = m_data->path() + file;
        // The other user's file holds the first value, as the library writes it.
        store(true);
        const QString theirs = m_data->path() + QStringLiteral("/theirs.ini");
        // Moving the file away frees its path for the planted entry and keeps content the library
        // itself wrote, which it would accept if only the format counted.
        QVERIFY(QFile::rename(path, theirs));
        QCOMPARE(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        const QByteArray before = bytesOf(theirs);
        QVERIFY(before.size() > 0);
        // chown would follow the link and change the target, so the link's own owner is set with
        // lchown. The copy is a new file owned by the running user until chown gives it away.
        if (asLink) {
            QVERIFY(QFile::link(theirs, path));
            QCOMPARE(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        } else {
            QVERIFY(QFile::copy(theirs, path));
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        ZelSim::reset();   // nothing of the file written above is kept in memory
        qputenv("ZELMEETING_USER_DATA_DIR", m_data->path().toLocal8Bit());
        // The planted entry holds the first value, so a true here would mean that its content had
        // been taken over.
        QVERIFY(!readsFirst());

        store(false);
        // A save that followed the link would have changed these bytes.
        QCOMPARE(bytesOf(theirs), before);
        struct stat st {};
        // lstat looks at the entry itself. With stat, a link left in place would pass as the
        // regular file it leads to.
        QCOMPARE(::lstat(QFile::encodeName(path).constData(), &st), 0);
        QVERIFY(S_ISREG(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        QCOMPARE(int(st.st_mode & 0777), 0600);
        // The new file holds the second value, so it must differ from the planted content, which
        // held the first.
        QVERIFY(bytesOf(path) != before);
        store(true);
        // Storing the first value again shows that the getter can answer true, so the false above
        // came from refusing the planted entry.
        QVERIFY(readsFirst());
    }
};

ZEL_TEST_MAIN(TstCGlobal)
#include "tst_cglobal.moc"
