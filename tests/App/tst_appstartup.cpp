// Start-up steps: start type, refusals, chat data, consent, the system block
// and the single-instance check.
#include "MessageCapture.h"
#include "StderrCapture.h"
#include "TestSupport.h"

#include "AppStartup.h"
#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "Common/ProcessExit.h"
#include "Common/UserDataFolder.h"
#include "Common/utility.h"
#include "Dialog/MainUIMessageBox.h"
#include "Dialog/mainui_privacyDlg.h"
#include "NorvaneAppManager.h"
#include "QGlobalDataProcess.h"
#include "SystemInfoLog.h"
#include "ThreadAppLog.h"

#include <QLabel>
#include <QMutex>
#include <QPushButton>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// Builds the argc/argv pair that the start-up functions take. The pointers lead into the byte
// arrays of storage, so storage must not change once the constructor has run.
struct Args {
    explicit Args(const QList<QByteArray>& list)
    {
        // Works on a copy of the list so that the caller's stays as it was. The program name goes
        // in front, which makes the first listed argument argv[1].
        storage = list;
        storage.prepend("QZelMeeting");
        // Runs after the prepend, when the list is complete. The non-const data() call detaches
        // each array, so the pointers lead to buffers that storage alone owns. An empty array
        // still gives a pointer to an empty string, not null.
        for (QByteArray& a : storage)
            ptrs.push_back(a.data());
        // argv ends with a null pointer, as main() gets it.
        ptrs.push_back(nullptr);
    }
    // Leaves out the closing null pointer. With two listed arguments, ptrs holds the program name,
    // both arguments and the null, four entries, so argc is 3.
    int argc() const { return int(ptrs.size()) - 1; }
    char** argv() { return ptrs.data(); }
    QList<QByteArray> storage;
    std::vector<char*> ptrs;
};
} // namespace

// Qt Test runs init(), one slot or data row, then cleanup(), so each row starts with new user
// data, an empty kill list and no consent variable. Dialogs are answered through ModalRunner, and
// process exits end in a hook that records them instead of ending the test. Calls into the library
// are checked through its call journal.
class TstAppStartup : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // The exit kills from a thread of its own, a moment after it returns.
    mutable QMutex m_killsMutex;
    // Filled by the exit hook and read through kills(). Both take m_killsMutex, since the hook can
    // run while a test is reading.
    QVector<int> m_kills;
    // Returns a copy taken under the lock, so a QTRY_COMPARE can poll it while the exit thread may
    // still be adding to it.
    QVector<int> kills() const
    {
        QMutexLocker lock(&m_killsMutex);
        return m_kills;
    }

    // The message box about the user-data folder: shown, not modal, saying
    // each text; closed by its button.
    static void closeFolderBox(const QStringList& texts)
    {
        // A QPointer turns null by itself when the box is deleted, and the last check of this
        // helper waits for that. If more than one box is visible, the last one in the list is
        // taken.
        QPointer<MainUIMessageBox> box;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<MainUIMessageBox*>(w); b && b->isVisible())
                box = b;
        // A failing check in this helper returns from the helper, not from the test that called
        // it. A caller with further steps has to look at QTest::currentTestFailed() itself.
        QVERIFY(box);
        QVERIFY(!box->isModal());
        // The label and the button are found by object name, so renaming lblMessage or pbOk in the
        // dialog breaks this helper.
        const QString shown = box->findChild<QLabel*>(QStringLiteral("lblMessage"))->text();
        for (const QString& text : texts)
            QVERIFY2(shown.contains(text), qPrintable(shown));
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("pbOk")), Qt::LeftButton);
        // Waits with the event loop running, because the box is gone only after its deletion has
        // been handled, not when the click returns.
        QTRY_VERIFY(!box);
    }

private slots:
    void init()
    {
        // Replaces the user data of the previous row, so a consent or settings file saved by one
        // test is not seen by the next.
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        {
            QMutexLocker lock(&m_killsMutex);
            m_kills.clear();
        }
        // A value inherited from the shell that started the tests would answer the consent
        // question, and the dialog tests would then see no dialog.
        qunsetenv(AppStartup::kAcceptPrivacyVariable);
        // The hook notes the value it is given under the same lock as kills(). It captures this,
        // so it relies on the test object being alive when the exit thread calls it.
        ProcessExit::setHook([this](int s) {
            QMutexLocker lock(&m_killsMutex);
            m_kills << s;
        });
    }
    void cleanup()
    {
        // The answerers capture local variables of the tests by reference, so none may stay
        // installed after its test has returned. Qt Test calls cleanup() after a failed test too.
        ModalRunner::clearAnswerer();
        qunsetenv(AppStartup::kAcceptPrivacyVariable);
        m_data.reset();
    }

    // Types 1 and 2 need the exact switch followed by exactly one data argument, which makes argc
    // 3. A switch alone (argc 2), a further argument (argc 4) or other letter case gives the
    // normal type 0.
    void startType_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<int>("type");
        QTest::newRow("none") << QList<QByteArray>{} << 0;
        QTest::newRow("chat start") << QList<QByteArray>{"-ZelChat Start", "x"} << 1;
        QTest::newRow("chat join") << QList<QByteArray>{"-ZelChat Join", "eyJ9"} << 2;
        QTest::newRow("chat start alone") << QList<QByteArray>{"-ZelChat Start"} << 0;
        QTest::newRow("three arguments") << QList<QByteArray>{"-ZelChat Join", "a", "b"} << 0;
        QTest::newRow("other case") << QList<QByteArray>{"-zelchat start", "x"} << 0;
        QTest::newRow("autostart") << QList<QByteArray>{"AutoStart"} << 0;
    }

    void startType()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(int, type);
        Args a(args);
        QCOMPARE(AppStartup::decideStartType(a.argc(), a.argv()), type);
    }

    // Refusal takes all three together: exactly one argument, spelled AutoStart with that case,
    // and the setting switched off. A start with a second argument counts as an ordinary one even
    // with the setting off.
    void autoStart_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<bool>("settingOn");
        QTest::addColumn<bool>("refused");
        QTest::newRow("setting off") << QList<QByteArray>{"AutoStart"} << false << true;
        QTest::newRow("setting on") << QList<QByteArray>{"AutoStart"} << true << false;
        QTest::newRow("other case") << QList<QByteArray>{"autostart"} << false << false;
        QTest::newRow("extra argument") << QList<QByteArray>{"AutoStart", "x"} << false << false;
        QTest::newRow("no argument") << QList<QByteArray>{} << false << false;
    }

    void autoStart()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(bool, settingOn);
        QFETCH(bool, refused);
        Args a(args);
        QCOMPARE(AppStartup::isRefusedAutoStart(a.argc(), a.argv(), settingOn), refused);
    }

    // Bad or missing input gives an empty string rather than an error. The text ends at the first
    // NUL among the decoded bytes, and the rest is read as UTF-8.
    void chatData_data()
    {
        QTest::addColumn<QByteArray>("base64");
        QTest::addColumn<QString>("text");
        QTest::newRow("json") << QByteArray("eyJyb29taWQiOiIxMjMifQ==") << QStringLiteral("{\"roomid\":\"123\"}");
        QTest::newRow("stops at nul") << QByteArray("YWJjAGRlZg==") << QStringLiteral("abc");
        QTest::newRow("utf8") << QString::fromUtf8("会议").toUtf8().toBase64() << QStringLiteral("会议");
        QTest::newRow("empty") << QByteArray() << QString();
        QTest::newRow("garbage") << QByteArray("!!!") << QString();
    }

    void chatData()
    {
        QFETCH(QByteArray, base64);
        QFETCH(QString, text);
        QCOMPARE(AppStartup::decodeChatData(base64), text);
    }

    void chatJoinDataReachesTheLibrary()
    {
        // Encodes the JSON here instead of holding a ready Base64 string, so the values compared
        // below can be read in the test.
        const QByteArray data = QByteArray(R"({"roomid":"123456789","pwd":"x1"})").toBase64();
        Args a({"-ZelChat Join", data});
        AppStartup::applyChatData(AppStartup::ChatJoin, a.argc(), a.argv());
        // The library has the data; its journal only that there was some.
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::parseZelchatJoinData")).args.value(0).toString(),
                 QStringLiteral("<data>"));
        // Shows that the parsed fields arrived in CGlobal, which the journal entry alone cannot
        // show because it holds a placeholder for the data.
        QCOMPARE(CGlobal::Instance().m_strChatRoomID, std::string("123456789"));
        QCOMPARE(CGlobal::Instance().m_strChatRoomPwd, std::string("x1"));
    }

    void chatJoinSecretsStayOutOfTheLog()
    {
        const QByteArray data =
            QByteArray(R"({"roomid":"123456789","pwd":"Hush-42","login":"LogIn-data-77","scope":2})").toBase64();
        Args a({"-ZelChat Join", data});
        MessageCapture log;
        AppStartup::applyChatData(AppStartup::ChatJoin, a.argc(), a.argv());
        // The password must have been parsed before its absence from the log means anything. If
        // the data had been rejected, the log would lack it for the wrong reason.
        QCOMPARE(CGlobal::Instance().m_strChatRoomPwd, std::string("Hush-42"));
        const QString all = log.lines().join(QLatin1Char('\n'));
        // The meeting number is meant to be logged, so the line as a whole has to be there and
        // just the password and the log-in data are kept out.
        QVERIFY2(all.contains(QStringLiteral("ZelChat Join, info:")) && all.contains(QStringLiteral("123456789")),
                 qPrintable(all));
        // Looks for the start of the log-in value, not the whole of it, so a value cut short in
        // the log would be found as well.
        QVERIFY2(!all.contains(QStringLiteral("Hush-42")) && !all.contains(QStringLiteral("LogIn-data")), qPrintable(all));
    }

    // Join data the chat application got wrong is said, with why, on
    // standard error and in the log.
    void chatJoinBadDataSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("why");
        QTest::newRow("not Base64") << QByteArray("!!!") << "it is empty or not Base64 text";
        QTest::newRow("empty") << QByteArray() << "it is empty or not Base64 text";
        // The expected text stops after the colon because the parser's own message follows it. The
        // test looks for this text inside the output, so that wording may differ.
        QTest::newRow("not JSON") << QByteArray("{roomid:1").toBase64() << "it cannot be read: ";
        QTest::newRow("a list") << QByteArray(R"(["123456789"])").toBase64() << "it cannot be read: not a JSON object";
        QTest::newRow("no meeting") << QByteArray(R"({"pwd":"x1"})").toBase64() << "it names no meeting (\"roomid\")";
        // The meeting must be a JSON string. A number is treated as if the key were missing, so
        // both rows expect the same message.
        QTest::newRow("meeting as a number") << QByteArray(R"({"roomid":123456789})").toBase64()
                                             << "it names no meeting (\"roomid\")";
        // The filler alone is 300 * 1024 = 307200 bytes, above the limit of 262144. The JSON is
        // well formed, so its size is the one reason to refuse it.
        QTest::newRow("too large") << (QByteArray(R"({"roomid":"1","x":")") + QByteArray(300 * 1024, 'x') + "\"}").toBase64()
                                   << "it cannot be read: larger than 262144 bytes";
    }

    void chatJoinBadDataSaysWhy()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, why);
        Args a({"-ZelChat Join", data});
        // Set up after the arguments and just before the call, so the captured text is what
        // applyChatData writes.
        StderrCapture err;
        AppStartup::applyChatData(AppStartup::ChatJoin, a.argc(), a.argv());
        QVERIFY2(err.text().contains(QStringLiteral("the chat application's join data cannot be used (") + why),
                 qPrintable(err.text()));
    }

    void chatJoinGoodDataSaysNothing()
    {
        const QByteArray data = QByteArray(R"({"roomid":"123456789","pwd":"x1"})").toBase64();
        Args a({"-ZelChat Join", data});
        StderrCapture err;
        AppStartup::applyChatData(AppStartup::ChatJoin, a.argc(), a.argv());
        // The counterpart of the bad-data rows: any text here would mean that a normal chat join
        // writes to the user's terminal.
        QVERIFY2(err.text().isEmpty(), qPrintable(err.text()));
    }

    // The Base64 argument of a chat start is the same data: never shown.
    void chatArgumentForLog_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        // The index counts as in argv, where 0 is the program name, 1 the switch and 2 the data.
        // The data is replaced as a whole, so not even its length shows.
        QTest::newRow("start data") << QList<QByteArray>{"-ZelChat Start", "eyJwd2QiOiJ4In0="} << 2 << "***";
        QTest::newRow("join data") << QList<QByteArray>{"-ZelChat Join", "eyJwd2QiOiJ4In0="} << 2 << "***";
        QTest::newRow("switch shown") << QList<QByteArray>{"-ZelChat Join", "eyJwd2QiOiJ4In0="} << 1
                                      << "-ZelChat Join";
        // Empty data stays empty instead of becoming stars, so the log still tells a missing value
        // from a hidden one.
        QTest::newRow("empty data") << QList<QByteArray>{"-ZelChat Join", ""} << 2 << "";
        // The same kind of text in second place is shown when the first argument is not a chat
        // switch. Hiding depends on the switch, not on what the data looks like.
        QTest::newRow("not a chat start") << QList<QByteArray>{"x", "eyJ9"} << 2 << "eyJ9";
        // Outside chat starts just the password value is masked. In the invitation form it ends at
        // the semicolon, which stays.
        QTest::newRow("invitation") << QList<QByteArray>{"ruzodozad:id=5;password=Pw;"} << 1
                                    << "ruzodozad:id=5;password=***;";
        // In the link form the mask covers the space and what follows it. Stopping at the space
        // would leave the second half of the password in the log.
        QTest::newRow("link with a space in its password")
            << QList<QByteArray>{"lumoqzelmeeting://?roomid=5&pwd=ab cdefg"} << 1 << "lumoqzelmeeting://?roomid=5&pwd=***";
    }

    void chatArgumentForLog()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(int, index);
        QFETCH(QString, shown);
        Args a(args);
        QCOMPARE(AppStartup::argumentForLog(a.argc(), a.argv(), index, QString::fromLatin1(a.argv()[index]), {}), shown);
    }

    void consentAlreadyGivenAsksNothing()
    {
        UpdateAcceptedPrivacy(true);
        bool asked = false;
        // Stands in for showing the dialog: it notes that it was asked and returns 0, a refusal. A
        // question that should not come up would therefore also change the result of
        // ensurePrivacyConsent.
        ModalRunner::setAnswerer([&asked](QDialog*) { asked = true; return 0; });
        QVERIFY(AppStartup::ensurePrivacyConsent(AppStartup::NormalStart));
        QVERIFY(!asked);
        // Consent that was already saved must not write the version setting again. The call
        // belongs to the moment of accepting.
        ZEL_COMPARE_CALLS("CGlobal::SetSignalSysCfgLastVersion", 0);
    }

    void chatStartConsentsSilently()
    {
        bool asked = false;
        ModalRunner::setAnswerer([&asked](QDialog*) { asked = true; return 0; });
        QVERIFY(AppStartup::ensurePrivacyConsent(AppStartup::ChatStart));
        QVERIFY(!asked);
        // The silent consent is also saved, so a later normal start finds it and does not ask.
        QVERIFY(IsAcceptedPrivacy());
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SetSignalSysCfgLastVersion")).args, QVariantList{0});
    }

    void consentDialog_data()
    {
        QTest::addColumn<bool>("agree");
        QTest::newRow("agree") << true;
        QTest::newRow("refuse") << false;
    }

    void consentDialog()
    {
        QFETCH(bool, agree);
        ModalRunner::setAnswerer([agree](QDialog* d) {
            // Returns -1 for any other dialog, so a wrong dialog does not pass for the user's
            // answer.
            auto* dlg = qobject_cast<mainui_privacyDlg*>(d);
            if (!dlg)
                return -1;
            // Answer as the user would: through the dialog's own buttons.
            (agree ? dlg->agreeButton() : dlg->disagreeButton())->click();
            // The click has already closed the dialog with its own result, and passing that on
            // keeps the button wiring part of what is tested.
            return dlg->result();
        });
        QCOMPARE(AppStartup::ensurePrivacyConsent(AppStartup::NormalStart), agree);
        QCOMPARE(IsAcceptedPrivacy(), agree);
        // Polls because a refusal reaches the hook from another thread shortly after
        // ensurePrivacyConsent has returned. Agreeing expects an empty list.
        QTRY_COMPARE(kills(), agree ? QVector<int>{} : QVector<int>{9});
        ZEL_COMPARE_CALLS("CGlobal::SetSignalSysCfgLastVersion", agree ? 1 : 0);
        // Refused: the next start asks again.
        if (!agree) {
            bool asked = false;
            // Returns 1, an acceptance, so this second round ends with true. What counts is that
            // it was asked, which shows that the refusal was not saved as an answer.
            ModalRunner::setAnswerer([&asked](QDialog*) { asked = true; return 1; });
            QVERIFY(AppStartup::ensurePrivacyConsent(AppStartup::NormalStart));
            QVERIFY(asked);
        }
    }

    // A run nobody can see answers the consent by the setting, and says so.
    void consentBySetting_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("bySetting");
        // The exact value 1 is the one that accepts. Other values, "yes" and empty included, leave
        // the question to the dialog, whose answerer refuses below.
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("yes") << QByteArray("yes") << false;
        QTest::newRow("empty") << QByteArray("") << false;
    }

    void consentBySetting()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, bySetting);
        // Set before the call and removed again by cleanup(), so it does not reach the next row.
        qputenv(AppStartup::kAcceptPrivacyVariable, value);
        bool asked = false;
        ModalRunner::setAnswerer([&asked](QDialog*) { asked = true; return 0; });
        MessageCapture log;
        StderrCapture err;
        const bool accepted = AppStartup::ensurePrivacyConsent(AppStartup::NormalStart);
        const QString told = err.text();
        QCOMPARE(accepted, bySetting);
        // The setting replaces the question. With value 0 the dialog is asked, returns 0, and the
        // refusal leads to the recorded exit.
        QCOMPARE(asked, !bySetting);
        QCOMPARE(IsAcceptedPrivacy(), bySetting);
        QTRY_COMPARE(kills(), bySetting ? QVector<int>{} : QVector<int>{9});
        ZEL_COMPARE_CALLS("CGlobal::SetSignalSysCfgLastVersion", bySetting ? 1 : 0);
        const QString line = QStringLiteral("accepted by the setting ZELMEETING_ACCEPT_PRIVACY=1");
        // The line must reach standard error as well as the log, and must be absent from both when
        // the dialog gave the answer.
        QCOMPARE(told.contains(line), bySetting);
        QCOMPARE(log.contains(line), bySetting);
    }

    // A chat start consents silently, as before; the setting adds no line.
    void consentSettingLeavesChatStartsSilent()
    {
        qputenv(AppStartup::kAcceptPrivacyVariable, "1");
        StderrCapture err;
        QVERIFY(AppStartup::ensurePrivacyConsent(AppStartup::ChatJoin));
        QVERIFY(IsAcceptedPrivacy());
        QVERIFY2(err.text().isEmpty(), qPrintable(err.text()));
    }

    // Something in the way of the folder, its log or its settings folder.
    // A regular file blocks creation for root as well.
    void unwritableUserData_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("failing");
        // The blocker is a file named "file", so "file/sub" can never become a folder. In the
        // "data/log" row the root itself is fine and the reported folder is the one inside it.
        QTest::newRow("folder under a file") << "file" << "file/sub" << "file/sub";
        QTest::newRow("folder is a file") << "data" << "data" << "data";
        QTest::newRow("log is a file") << "data/log" << "data" << "data/log";
        QTest::newRow("user_data is a file") << "data/user_data" << "data" << "data/user_data";
    }

    void unwritableUserData()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, root);
        QFETCH(QString, failing);
        QTemporaryDir tmp;
        // Makes just the parent of the blocker. For "data/log" that creates the folder "data", and
        // the file then takes the place where "log" should be.
        QVERIFY(QDir().mkpath(QFileInfo(tmp.filePath(blocker)).absolutePath()));
        QFile file(tmp.filePath(blocker));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString rootPath = tmp.filePath(root);

        // Asks the check directly first, for the exact folder that fails. The start-up step below
        // is then tested for what it tells the user, which names the root.
        const UserDataFolder::Problem problem = UserDataFolder::check(rootPath);
        QCOMPARE(problem.folder, tmp.filePath(failing));

        MessageCapture log;
        StderrCapture err;
        QVERIFY(!AppStartup::checkUserDataFolder(rootPath));
        const QString told = err.text();
        QVERIFY2(told.contains(QStringLiteral("user-data folder %1 cannot be written").arg(rootPath)), qPrintable(told));
        QVERIFY(log.contains(QStringLiteral("cannot be written")));

        // The box tells it too, and does not hold start-up up. A long path
        // is shortened in the middle; its end stays.
        closeFolderBox({QStringLiteral("用户数据文件夹无法写入"), root});
    }

    void writableUserDataSaysNothing()
    {
        QTemporaryDir tmp;
        // Neither "fresh" nor the folder in it exists yet, so passing means that missing parents
        // are created on the way.
        const QString root = tmp.filePath(QStringLiteral("fresh/QZelMeeting"));
        QVERIFY(UserDataFolder::check(root).isNull());
        StderrCapture err;
        QVERIFY(AppStartup::checkUserDataFolder(root));
        QVERIFY2(err.text().isEmpty(), qPrintable(err.text()));
        for (const QString& folder : UserDataFolder::foldersToWrite(root)) {
            // Hidden entries are listed too, since a probe file with a leading dot would otherwise
            // be missed.
            QVERIFY(QFileInfo(folder).isDir());
            // The write check leaves nothing behind.
            QVERIFY2(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty(), qPrintable(folder));
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<MainUIMessageBox*>(w) || !w->isVisible());
    }

    // Logs and saved accounts are read by nobody else: the folder and the
    // folders in it become 0700, the files in those 0600; a shared folder is
    // left as it is, and that is said.
    void userDataIsTheUsersAlone()
    {
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("QZelMeeting"));
        const QStringList files{QStringLiteral("log/ZelMeeting_20240101.txt"), QStringLiteral("user_data/sys_accfg.ini"),
                                QStringLiteral("uploadfile/logs.zip"), QStringLiteral("note.txt")};
        QVERIFY(QDir().mkpath(root + QStringLiteral("/log/tmpFrame")));
        // The frame picture is created along with the others but kept out of files, because its
        // mode is expected to stay as it is.
        for (const QString& name : files + QStringList{QStringLiteral("log/tmpFrame/frame.png")}) {
            const QString path = root + QLatin1Char('/') + name;
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // Set explicitly, since the mode of a new file depends on the umask the tests were
            // started with. The files must begin readable by others for the change to show.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        }
        // The empty string stands for the root folder itself, because each entry is appended to
        // root.
        for (const QString& folder : {QString(), QStringLiteral("/log"), QStringLiteral("/user_data"), QStringLiteral("/uploadfile")})
            QCOMPARE(::chmod(QFile::encodeName(root + folder).constData(), 0755), 0);

        StderrCapture err;
        QVERIFY(AppStartup::checkUserDataFolder(root));
        QVERIFY2(err.text().isEmpty(), qPrintable(err.text()));
        // Compares all twelve mode bits, so an added set-id or sticky bit would fail as well. A
        // failed stat gives -1, which equals no real mode.
        const auto mode = [&root](const QString& name) {
            struct stat st;
            return ::stat(QFile::encodeName(root + name).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        for (const QString& folder : {QString(), QStringLiteral("/log"), QStringLiteral("/user_data"), QStringLiteral("/uploadfile")})
            QCOMPARE(mode(folder), 0700);
        for (const QString& name : files)
            QCOMPARE(mode(QLatin1Char('/') + name), 0600);
        // Deeper ones are out of reach through their folders.
        QCOMPARE(mode(QStringLiteral("/log/tmpFrame/frame.png")), 0644);
    }

    // A user-data folder of another user is not written into, not even
    // through a link planted there: this run uses a private folder of its
    // own, and the user is told.
    void foreignUserDataFolderIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("theirs"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/log")));
        const QString secret = tmp.filePath(QStringLiteral("root-only.txt"));
        {
            QFile f(secret);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("root only\n");
        }
        QVERIFY(QFile::setPermissions(secret, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        // Uses today's log file name, so a logger that opened its file in this folder would follow
        // the link and write into the secret file.
        const QString planted = root + QStringLiteral("/log/") + ThreadAppLog::LogFileName(QDate::currentDate());
        QVERIFY(QFile::link(secret, planted));
        for (const QString& path : {root, root + QStringLiteral("/log")})
            QCOMPARE(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        QCOMPARE(::lchown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
        // The variable has to be set before CGlobal is asked again and before leaveForeignUserData
        // runs, since that call must find the foreign folder in use to return it.
        qputenv("ZELMEETING_USER_DATA_DIR", QFile::encodeName(root));
        CGlobal::Instance(true);

        QCOMPARE(AppStartup::leaveForeignUserData(), root);
        const QString used = CGlobal::Instance().GetUserDataPath();
        // The startsWith check also rules out a private folder made inside the foreign one.
        QVERIFY2(used != root && !used.startsWith(root), qPrintable(used));
        QCOMPARE(QFileInfo(used).ownerId(), ::geteuid());
        QCOMPARE(int(QFileInfo(used).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)), 0);

        StderrCapture err;
        AppStartup::tellForeignUserData(root);
        QVERIFY(AppStartup::checkUserDataFolder(used));
        // Logs one real line after the switch. Merely comparing paths would not show where the log
        // file is opened.
        ThreadAppLog::GetInstance();
        ThreadAppLog::InstallLogHandle();
        qInfo("[APP]logged after the switch");
        ThreadAppLog::UninstallLogHandle();
        QVERIFY2(err.text().contains(QStringLiteral("the user-data folder %1 belongs to another user and is not used").arg(root)),
                 qPrintable(err.text()));
        closeFolderBox({QStringLiteral("用户数据文件夹属于其他用户")});
        // A failed check inside closeFolderBox ends just that helper, so the test stops here by
        // itself instead of going on with a box still open.
        if (QTest::currentTestFailed())
            return;

        // Nothing reached the other user's folder or the file its link names.
        QFile f(secret);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("root only\n"));
        // Hidden entries count too. The folder must hold what the test put there and nothing more.
        QCOMPARE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{QStringLiteral("log")});
        QVERIFY(QFile::exists(ThreadAppLog::LogFolder() + QLatin1Char('/') + ThreadAppLog::LogFileName(QDate::currentDate())));

        // The private folder goes on the way out, with the log it holds.
        ThreadAppLog::GetInstance();
        // The log handler is active again while the last steps run, so the folder is removed with
        // a logger that had been writing into it.
        ThreadAppLog::InstallLogHandle();
        ProcessExit::runLastSteps();
        // A message this late must not bring the folder back. Flush lets the logger deal with it
        // before the folder is looked for.
        qInfo("[APP]logged after the last steps");
        ThreadAppLog::Flush();
        QVERIFY2(!QFileInfo::exists(used), qPrintable(used));
    }

    void staleScratchFolderIsReclaimed_data()
    {
        QTest::addColumn<bool>("runs");     // its process still runs
        QTest::addColumn<bool>("theirs");   // it belongs to another user
        QTest::addColumn<bool>("asLink");   // a link named as one, to a folder
        QTest::addColumn<bool>("gone");
        // Removal needs all three: the process has ended, the folder belongs to this user and it
        // is a real folder. The other rows break one condition each.
        QTest::newRow("killed run") << false << false << false << true;
        QTest::newRow("running") << true << false << false << false;
        QTest::newRow("another user's") << false << true << false << false;
        QTest::newRow("link") << false << false << true << false;
    }

    // The private folder of a run that was killed stays behind: the next
    // start removes it, never following a link, and leaves those of runs
    // that go on and of other users.
    void staleScratchFolderIsReclaimed()
    {
        QFETCH(bool, runs);
        QFETCH(bool, theirs);
        QFETCH(bool, asLink);
        QFETCH(bool, gone);
        if (theirs && ::geteuid() != 0)
            QSKIP("only root can give a folder to another user");
        QTemporaryDir tmp;
        // qgetenv gives a null array for an unset variable and an empty one for a variable set to
        // nothing. The guard uses this to put back exactly what was there.
        const QByteArray tmpdirBefore = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp.path()));
        // A guard, because QVERIFY and QCOMPARE return early on failure and later tests would then
        // keep a TMPDIR that no longer exists.
        const auto restore = qScopeGuard([&tmpdirBefore] {
            if (tmpdirBefore.isNull())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", tmpdirBefore);
        });
        qint64 pid = QCoreApplication::applicationPid();
        if (!runs) {
            const pid_t child = ::fork();
            // _exit leaves without running exit handlers or flushing buffers that the child shares
            // with the test process.
            if (child == 0)
                ::_exit(0);
            QVERIFY(child > 0);
            // Waiting collects the child. Until then its process number would still count as
            // existing and the folder would look like that of a running start.
            QCOMPARE(::waitpid(child, nullptr, 0), child);
            pid = child;
        }
        // What a link inside leads to is not removed with the folder.
        const QString outside = tmp.filePath(QStringLiteral("outside"));
        QVERIFY(QDir().mkpath(outside));
        const QString kept = outside + QStringLiteral("/kept.txt");
        {
            QFile f(kept);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // The process number in the name is what ties a folder to its run. The running row uses
        // the number of the test itself.
        const QString folder = tmp.filePath(QStringLiteral("QZelMeeting-%1-a1B2c3").arg(pid));
        if (asLink) {
            QVERIFY(QFile::link(outside, folder));
        } else {
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/log")));
            // A link inside the folder, so removing the contents meets it. The removal must take
            // the link and leave the folder it leads to.
            QVERIFY(QFile::link(outside, folder + QStringLiteral("/log/outside")));
        }
        if (theirs)
            QCOMPARE(::lchown(QFile::encodeName(folder).constData(), 65534, 65534), 0);

        // The user's own data folder is in use, so nothing is refused and the result is empty. The
        // same call still clears away the stale folders.
        QVERIFY(AppStartup::leaveForeignUserData().isEmpty());
        struct stat st;
        // lstat looks at the entry itself. With stat, the link row would report on the folder
        // behind the link.
        QCOMPARE(::lstat(QFile::encodeName(folder).constData(), &st) != 0, gone);
        QVERIFY(QFile::exists(kept));
    }

    // Entries of another user in the user's own folder were put there while
    // others could write into it (a link where a settings file goes, a file,
    // a folder): they are removed, and what a link leads to stays.
    void entryOfAnotherUserIsRemoved_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");   // "link", "file" or "folder"
        QTest::newRow("link as the version file") << "user_data/sys_ver.ini" << "link";
        QTest::newRow("link as the library settings") << "zelsdk/zelsdk.ini" << "link";
        QTest::newRow("link as the library data") << "zelsdk/data.ini" << "link";
        QTest::newRow("file") << "user_data/sys_accfg.ini" << "file";
        QTest::newRow("folder") << "uploadfile" << "folder";
        QTest::newRow("link at the top") << "log2" << "link";
    }

    void entryOfAnotherUserIsRemoved()
    {
        if (::geteuid() != 0)
            QSKIP("only root can give an entry to another user");
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("QZelMeeting"));
        // A file of the user in the same tree, next to some of the removed entries. It shows that
        // the removal goes by owner and does not empty the folder around it.
        const QString own = root + QStringLiteral("/user_data/sys_swtich_cfg.ini");
        const QString victim = tmp.filePath(QStringLiteral("victim.txt"));
        for (const QString& path : {own, victim}) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep\n");
        }
        const QString path = root + QLatin1Char('/') + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(victim, path));
        } else if (kind == QLatin1String("file")) {
            QVERIFY(QFile::copy(victim, path));
        } else {
            QVERIFY(QDir().mkpath(path));
            // Inside the foreign folder the entries still belong to the running user. They go with
            // their folder, and the link among them must not take the victim file along.
            QVERIFY(QFile::copy(victim, path + QStringLiteral("/inside.txt")));
            QVERIFY(QFile::link(victim, path + QStringLiteral("/link")));
        }
        QCOMPARE(::lchown(QFile::encodeName(path).constData(), 65534, 65534), 0);

        QVERIFY(AppStartup::checkUserDataFolder(root));
        struct stat st;
        // lstat again, so that a link left in place is noticed whatever it leads to.
        QVERIFY2(::lstat(QFile::encodeName(path).constData(), &st) != 0, qPrintable(path));
        for (const QString& stays : {own, victim}) {
            QFile f(stays);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("keep\n"));
        }
    }

    // What the client makes while it runs is the user's alone, whatever
    // umask it was started with: settings written anew, the frame folder.
    void newFilesAndFoldersArePrivate()
    {
        // Starts from a mask that lets others read: a folder made with 0777 would become 0755. The
        // old mask is kept because the umask belongs to the whole process.
        const mode_t before = ::umask(022);
        AppStartup::keepNewFilesPrivate();
        QTemporaryDir tmp;
        const QString frames = tmp.filePath(QStringLiteral("log/tmpFrame"));
        QVERIFY(QDir().mkpath(frames));
        // The block ends before the modes are read, because the destructor of QSettings writes the
        // file.
        const QString ini = tmp.filePath(QStringLiteral("user_data/sys_swtich_cfg.ini"));
        {
            QSettings settings(ini, QSettings::IniFormat);
            settings.setValue(QStringLiteral("switch/one"), 1);
        }
        ::umask(before);
        const auto mode = [](const QString& path) {
            struct stat st;
            return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
        };
        // 0700 is 0777 without the group and other bits, and 0600 is 0666 without them.
        QCOMPARE(mode(frames), 0700);
        QCOMPARE(mode(tmp.filePath(QStringLiteral("log"))), 0700);
        QCOMPARE(mode(ini), 0600);
    }

    void ownUserDataFolderIsKept()
    {
        // Read before the call, so the comparison shows that a folder of the user's own is not
        // swapped for a private one.
        const QString root = CGlobal::Instance().GetUserDataPath();
        QVERIFY(AppStartup::leaveForeignUserData().isEmpty());
        QCOMPARE(CGlobal::Instance().GetUserDataPath(), root);
    }

    void sharedUserDataFolderIsLeftAndSaid()
    {
        QTemporaryDir tmp;
        const QString root = tmp.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/log")));
        // The leading 1 is the sticky bit, which the message gives as the reason. Taking such a
        // folder for one user would shut the others out, so the check succeeds without changing
        // it.
        QCOMPARE(::chmod(QFile::encodeName(root).constData(), 01777), 0);
        StderrCapture err;
        QVERIFY(AppStartup::checkUserDataFolder(root));
        QVERIFY2(err.text().contains(QStringLiteral("the user-data folder %1 is left as it is (it is a shared folder "
                                                    "(sticky bit))")
                                         .arg(root)),
                 qPrintable(err.text()));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(root).constData(), &st), 0);
        // The mask includes the sticky bit, so losing it would fail as well as losing the access
        // of others.
        QCOMPARE(int(st.st_mode & 07777), 01777);
    }

    // A damaged settings file is said, what can be read of it is used and the
    // file as it was is kept; a folder in place of one is removed when empty.
    void damagedSettingsFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");   // "dir:" a folder, "dir:full" one with a file in it
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("consentRead");
        QTest::newRow("random bytes") << QByteArray("\x01\x02gar\xff\xfe[x\nacceptedprivacy=true\n\x00\x10zz\n", 36)
                                      << "is damaged (line 1 holds bytes that are not text)" << true;
        // The cut falls in the third line, so the consent in the second is whole and still counts.
        QTest::newRow("half a file") << QByteArray("[General]\nacceptedprivacy=true\nupdate/ignore_inst")
                                     << "is damaged (it ends in the middle of a line)" << true;
        QTest::newRow("empty") << QByteArray() << "is damaged (it is empty)" << false;
        QTest::newRow("broken group") << QByteArray("[General\nacceptedprivacy=true\n")
                                      << "is damaged (line 1 is neither a [group] nor a key=value line)" << true;
        QTest::newRow("empty folder") << QByteArray("dir:") << "was an empty folder; it was removed" << false;
        QTest::newRow("folder") << QByteArray("dir:full") << "is a folder, not a file" << false;
        // The control row: an undamaged file gives an empty report and no output.
        QTest::newRow("whole") << QByteArray("[General]\nacceptedprivacy=true\n") << "" << true;
    }

    void damagedSettingsFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        QFETCH(bool, consentRead);
        const QString path = m_data->path() + QStringLiteral("/user_data/sys_ver.ini");
        QVERIFY(QDir().mkpath(m_data->path() + QStringLiteral("/user_data")));
        // These markers are not file contents: the settings path itself becomes a folder, and
        // "dir:full" adds a file so that it is not empty.
        if (bytes.startsWith("dir:")) {
            QVERIFY(QDir().mkpath(path));
            if (bytes == "dir:full") {
                QFile inside(path + QStringLiteral("/keep.txt"));
                QVERIFY(inside.open(QIODevice::WriteOnly));
            }
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }

        MessageCapture log;
        StderrCapture err;
        const QStringList reported = AppStartup::checkSettingsFiles(m_data->path());
        const QString said = err.text();
        // The returned list names each file that was reported, including the empty folder that has
        // already been removed.
        QCOMPARE(reported, told.isEmpty() ? QStringList() : QStringList{path});
        if (told.isEmpty()) {
            QVERIFY2(said.isEmpty(), qPrintable(said));
        } else {
            QVERIFY2(said.contains(QStringLiteral("QZelMeeting: the settings file %1 ").arg(path) + told), qPrintable(said));
            QVERIFY(log.contains(path));
        }
        // What can be read is used; a damaged file is kept as it was.
        QCOMPARE(IsAcceptedPrivacy(), consentRead);
        if (said.contains(QStringLiteral("is damaged"))) {
            // The copy must match byte for byte, the NUL and the cut-off end included, so nothing
            // the user had is lost by the repair.
            QFile kept(path + QStringLiteral(".damaged"));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), bytes);
        }
        // A folder with something in it is left alone. In the other rows the path is a file or
        // free again.
        QCOMPARE(QFileInfo(path).isDir(), bytes == "dir:full");
        // Where the folder was removed, the consent can be saved again.
        if (bytes == "dir:") {
            UpdateAcceptedPrivacy(true);
            QVERIFY(IsAcceptedPrivacy());
        }
    }

    void systemBlockHasItsLabelsAndPrefixes()
    {
        MessageCapture log;
        globalLogSystemInformation();
        const QStringList lines = log.lines();
        const int proc = lines.indexOf(QStringLiteral("NSProcessInfo:"));
        const int sys = lines.indexOf(QStringLiteral("sysctl:"));
        const int qt = lines.indexOf(QStringLiteral("QSysInfo:"));
        // indexOf gives -1 for a missing heading. As proc is at least 0 and each later heading
        // must come after the one before, a missing one fails here too.
        QVERIFY(proc >= 0 && sys > proc && qt > sys);
        QVERIFY(lines.contains(QStringLiteral("\tPID: %1").arg(QCoreApplication::applicationPid())));
        // The lines of the first part have a tab and no space after it, while those of the last
        // part have both. Whoever reads the log can rely on this difference.
        for (int i = proc + 1; i < sys; ++i)
            QVERIFY2(lines[i].startsWith(QLatin1Char('\t')) && !lines[i].startsWith(QLatin1String("\t ")), qPrintable(lines[i]));
        for (int i = sys + 1; i < qt; ++i)
            QVERIFY2(lines[i].startsWith(QLatin1Char('\t')), qPrintable(lines[i]));
        // Counts the lines after the last heading: with the heading at index 30, 42 lines in all
        // give 42 - 30 - 1 = 11. A line logged after the block would fail this too.
        QCOMPARE(lines.size() - qt - 1, 11);
        for (int i = qt + 1; i < lines.size(); ++i)
            QVERIFY2(lines[i].startsWith(QLatin1String("\t ")), qPrintable(lines[i]));
        QVERIFY(lines.contains(QStringLiteral("\t kernelType:linux")));
        // Both indents are accepted here, as the loop over this part asks for nothing more than
        // the leading tab.
        QVERIFY(lines.contains(QStringLiteral("\t kern.ostype: Linux")) || lines.contains(QStringLiteral("\tkern.ostype: Linux")));
        // Writing the block must only read. A call that sets the device type would change the
        // library's state as a side effect of logging.
        ZEL_COMPARE_CALLS("CGlobal::SetDeviceType", 0);
    }

    void firstInstanceCreatesTheManager()
    {
        QGlobalDataProcess& hub = QGlobalDataProcess::Instance();
        MessageCapture log;
        // False means that no other instance was found. The same call then also makes the manager
        // and the thread checked next, so it is more than a question.
        QVERIFY(!IsZelMeetingProcessExist(QString(), QString()));
        QVERIFY(hub.m_pAppManager);
        QVERIFY(hub.m_pIPCThread);
        QVERIFY(log.contains(QStringLiteral("[APP]Application started successfully.")));
        // The automatic log-in has been started.
        ZEL_COMPARE_CALLS("CZelAccountHelper::ProcessLogin", 1);
    }
};

// The test class sits in a source file and uses Q_OBJECT, so the .moc file has to be included
// after it for its slots to be found.
ZEL_TEST_MAIN(TstAppStartup)
#include "tst_appstartup.moc"
