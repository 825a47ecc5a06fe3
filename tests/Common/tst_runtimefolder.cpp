// The folder of the single-instance socket: the user's runtime folder when
// it is fit, else one of the user's own made for it; a folder anyone else
// could reach or replace is never used.
#include "BaseTestSupport.h"

#include "Common/RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// Both tests build a folder, link or file on disk, hand RuntimeFolder::choose a runtime folder and
// a fallback, and look at the path or refusal it returns. An unfit runtime folder leads quietly to
// the fallback, while an unfit fallback ends with an empty path and a reason. All rows share one
// temporary folder, so what a row makes stays there for the later ones and names must not clash.
class TstRuntimeFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString made(const QString& name, mode_t mode) const
    {
        // mkdir's mode is cut by the umask, but chmod sets it exactly, so modes such as 0750 come
        // out as asked under any umask.
        const QString path = m_dir.filePath(name);
        ::mkdir(QFile::encodeName(path).constData(), 0700);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private slots:
    void runtimeFolderOrOwnOne_data()
    {
        QTest::addColumn<QString>("runtime");   // name in the test's folder; "" unset, "relative" not absolute
        QTest::addColumn<bool>("runtimeUsed");
        QTest::newRow("private folder") << "run" << true;
        QTest::newRow("unset") << "" << false;
        QTest::newRow("relative") << "relative" << false;
        QTest::newRow("open to the group") << "group" << false;
        QTest::newRow("open to others") << "others" << false;
        QTest::newRow("a link to a private folder") << "link" << false;
        QTest::newRow("a plain file") << "file" << false;
    }
    void runtimeFolderOrOwnOne()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, runtimeUsed);
        // Stays null for the "unset" row, which no branch below matches.
        QString given;
        if (runtime == QLatin1String("run"))
            given = made(runtime, 0700);
        else if (runtime == QLatin1String("relative"))
            given = QStringLiteral("run");
        else if (runtime == QLatin1String("group"))
            given = made(runtime, 0750);
        else if (runtime == QLatin1String("others"))
            given = made(runtime, 0701);
        else if (runtime == QLatin1String("link")) {
            given = m_dir.filePath(runtime);
            // The target is a private 0700 folder, so the link itself is the only ground for not
            // using it.
            QVERIFY(QFile::link(made(QStringLiteral("target"), 0700), given));
        } else if (runtime == QLatin1String("file")) {
            given = m_dir.filePath(runtime);
            QFile f(given);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Named after the row, so each row starts without a fallback: "open to the group" gives
        // "own-open-to-the-group".
        const QString fallback = m_dir.filePath(QStringLiteral("own-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        const RuntimeFolder::Choice c = RuntimeFolder::choose(given, fallback);
        // Shows the refusal text when the check fails.
        QVERIFY2(c.refusal.isEmpty(), qPrintable(c.refusal));
        QCOMPARE(c.path, runtimeUsed ? given : fallback);
        struct stat st{};
        // lstat doesn't follow links, so this looks at the chosen path itself.
        QCOMPARE(::lstat(QFile::encodeName(c.path).constData(), &st), 0);
        // The mask drops the file-type bits. The test never makes the fallback here, so in those
        // rows choose() must have created it with mode 0700.
        QCOMPARE(st.st_mode & 0777, mode_t(0700));
    }

    // The own folder as found: a link, one open to others or another user's
    // is refused, not repaired.
    void unfitOwnFolderIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        // The reasons are compared word for word, so a change of wording in choose() must be made
        // here too.
        QTest::newRow("link") << "link" << "it is a link";
        QTest::newRow("open") << "open" << "others may enter it (mode 0755)";
        QTest::newRow("file") << "file" << "it is not a folder";
        QTest::newRow("another user's") << "foreign" << "it belongs to another user (uid 65534)";
    }
    void unfitOwnFolderIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        const QString fallback = m_dir.filePath(QStringLiteral("own-") + kind);
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(made(QStringLiteral("elsewhere"), 0700), fallback));
        } else if (kind == QLatin1String("open")) {
            // Same path as the fallback for this kind, "own-" + "open".
            made(QStringLiteral("own-open"), 0755);
        } else if (kind == QLatin1String("file")) {
            QFile f(fallback);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else {
            // Giving a folder to another user takes root, so the row is skipped for everyone else.
            if (::geteuid() != 0)
                QSKIP("a folder of another user needs root to make");
            made(QStringLiteral("own-foreign"), 0700);
            // The uid set here is the one named in the expected reason.
            QCOMPARE(::chown(QFile::encodeName(fallback).constData(), 65534, 65534), 0);
        }
        // With no runtime folder given, the fallback is the only candidate.
        const RuntimeFolder::Choice c = RuntimeFolder::choose(QString(), fallback);
        QVERIFY(c.path.isEmpty());
        QCOMPARE(c.refusal, QStringLiteral("%1 is not used: %2").arg(fallback, why));
    }
};

ZEL_BASE_TEST_MAIN(TstRuntimeFolder)
#include "tst_runtimefolder.moc"
