// The Storage settings page, reached from the main window: the store
// directory's entry and free space, the user's choice of an entry, the
// directory opened in the file browser, a directory that cannot be made,
// and the deletion switch stored at once.
#include "SettingsWindowFixture.h"
#include "WindowChecks.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "MainUI/MainUISettingStorageWgt.h"
#include "ZelSim.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QLabel>
#include <QStorageInfo>
#include <QUrl>

namespace {

// Takes the file browser's place.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    // Every address is kept, not just the last, so comparing the list with a single element also
    // proves that the handler ran exactly once.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this slot by the name given to setUrlHandler(), so renaming it means
    // changing the "open" string in viewOpensTheDirectory() too.
    void open(const QUrl& url) { opened << url; }
};

} // namespace

class TstMainUiSettingStorage : public QObject {
    Q_OBJECT
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    // Built after m_data and released before it. Members are destroyed in reverse order of
    // declaration, so this one must stay below m_data.
    std::unique_ptr<SettingsWindowFixture> m_window;

    // Returns nullptr when the window does not open or the chosen page is of another type, so
    // callers check the result before using it. A test that needs a certain store directory sets
    // it before this call.
    MainUISettingStorageWgt* openStorage()
    {
        if (!m_window->open())
            return nullptr;
        return qobject_cast<MainUISettingStorageWgt*>(m_window->choose(MainUISettingWgt::NavStorage));
    }
    // Joins text only and creates nothing: a test that needs the folder or file on disk has to
    // make it.
    QString dir(const QString& relative) const { return m_data->path() + QLatin1Char('/') + relative; }

private slots:
    void init()
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        ZelSim::setSilent(QStringLiteral("ZelSim::upgradeCheckRequest"));
        QVERIFY(ZelSim::loadScenario(R"({ "accounts": [] })"));
        m_window = std::make_unique<SettingsWindowFixture>();
        // Drops whatever building the window left in the journal, so later counts start from the
        // test's own steps.
        ZelSim::clearJournal();
    }
    void cleanup()
    {
        // The window goes first, while the simulator and the data directory it was built on are
        // still there.
        m_window.reset();
        // The answerer set for the file dialog captures locals of its test by reference, so it
        // must not outlast that test. Clearing it here also covers a test that returned early at a
        // failed check.
        ModalRunner::clearAnswerer();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        ZelSim::reset();
        m_data.reset();
    }

    void theStoredDirectoryIsShownNotStored()
    {
        const QString stored = dir(QStringLiteral("files/Meeting"));
        ZelSim::setStoreDirectory(stored);
        // Keeps the set-up out of the count at the end, which is about what opening the page does.
        ZelSim::clearJournal();
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        QCOMPARE(page->pathBox()->count(), 1);
        QCOMPARE(page->pathBox()->currentText(), QStringLiteral("Meeting"));
        // The entry shows the last part of the path, "Meeting" for ".../files/Meeting", and
        // carries the whole path as its user data.
        QCOMPARE(page->pathBox()->currentData(Qt::UserRole).toString(), stored);
        // The test does not create this folder itself. It has to exist by now, or QStorageInfo
        // below would have no volume to report on.
        QVERIFY(QDir(stored).exists());
        // Free space differs from machine to machine, so the expected text is built with the
        // page's own formatter. Its wording is pinned separately by freeSpaceInWholeGigabytes().
        QCOMPARE(page->remainingLabel()->text(),
                 MainUISettingStorageWgt::remainingText(QStorageInfo(stored).bytesAvailable()));
        QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalStoreDirectory")), 0);
    }

    // Sizes are cut down to whole units of 2^30 bytes, not rounded: 1.99 gives 1 and 12.5 gives
    // 12. Anything below one unit reads "< 1G" rather than 0.
    void freeSpaceInWholeGigabytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // QTest checks each value against the type given to addColumn, so the unit is a qint64 and
        // the products with a double are cast back to it.
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("空间剩余：< 1G");
        QTest::newRow("0.99 GiB") << qint64(gib * 0.99) << QStringLiteral("空间剩余：< 1G");
        QTest::newRow("1 GiB") << gib << QStringLiteral("空间剩余：1G");
        QTest::newRow("1.99 GiB") << qint64(gib * 1.99) << QStringLiteral("空间剩余：1G");
        QTest::newRow("12.5 GiB") << qint64(gib * 12.5) << QStringLiteral("空间剩余：12G");
    }
    void freeSpaceInWholeGigabytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(MainUISettingStorageWgt::remainingText(bytes), text);
    }

    // Its parent is a file: nothing can be made there, nothing breaks.
    void aDirectoryThatCannotBeMadeHasNoSpace()
    {
        QFile file(dir(QStringLiteral("plain")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ZelSim::setStoreDirectory(dir(QStringLiteral("plain/Meeting")));
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        QCOMPARE(page->pathBox()->currentText(), QStringLiteral("Meeting"));
        // The entry is still listed under its name, while the space reads the same as for zero
        // bytes in freeSpaceInWholeGigabytes_data().
        QCOMPARE(page->remainingLabel()->text(), QStringLiteral("空间剩余：< 1G"));
    }

    // Directories of one name share an entry, holding the one shown last;
    // the user's choice of an entry is stored.
    void theUsersChoiceIsStored()
    {
        const QString first = dir(QStringLiteral("a/Records"));
        const QString second = dir(QStringLiteral("b/Records"));
        const QString third = dir(QStringLiteral("c/Chats"));
        ZelSim::setStoreDirectory(first);
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        // Each round leaves the settings and comes back, so the page takes up the new directory.
        // The first visit gave row 0 "Records" with a/Records; the second puts b/Records into that
        // same row; the third adds row 1, "Chats", and makes it current.
        for (const QString& next : {second, third}) {
            m_window->leave();
            ZelSim::setStoreDirectory(next);
            QVERIFY(m_window->open());
            // The same page object must come back, since the entries gather in it from visit to
            // visit and the pointer is used again below.
            QCOMPARE(m_window->choose(MainUISettingWgt::NavStorage), page);
        }
        QCOMPARE(page->pathBox()->count(), 2);
        QCOMPARE(page->pathBox()->itemData(0, Qt::UserRole).toString(), second);
        QCOMPARE(page->pathBox()->currentText(), QStringLiteral("Chats"));
        // The box stands on row 1, so picking row 0 is a real change, and with the journal emptied
        // the save found below can only come from that pick.
        ZelSim::clearJournal();
        QVERIFY(pickRow(page->pathBox(), 0));
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalStoreDirectory")).args.value(0).toString(), second);
        QCOMPARE(CGlobal::Instance().GetStoreDirectory(), second);
        // Passing true makes the instance load its stored values again, so this checks what was
        // saved and not just the value in memory.
        QCOMPARE(CGlobal::Instance(true).m_qstrLocalStoreDirectory, second);
    }

    void viewOpensTheDirectory()
    {
        UrlCatcher catcher;
        // Set before the click, so that the address goes to the catcher and no real file browser
        // opens. cleanup() takes the handler away again.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        const QString stored = dir(QStringLiteral("files/Meeting"));
        ZelSim::setStoreDirectory(stored);
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        QTest::mouseClick(page->viewButton(), Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(stored)});
    }

    // The path's caption stands whole before its box: its colon not under it.
    void theCaptionEndsBeforeItsBox()
    {
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        auto* caption = page->findChild<QLabel*>(QStringLiteral("lblFilePath"));
        QVERIFY(caption);
        QVERIFY(caption->text().endsWith(QStringLiteral("：")));
        // The end of the text is measured from the font, because a label's rectangle does not tell
        // how wide its text is. Taking the text to begin at the label's left edge, one at x = 20
        // with an advance of 90 ends at 110, and the box must begin at 111 or later.
        const int textRight = caption->x() + caption->fontMetrics().horizontalAdvance(caption->text());
        // geometry() is relative to the parent widget, so these comparisons hold as long as
        // caption, box and button share one parent.
        const QRect box = page->pathBox()->geometry();
        QVERIFY2(textRight < box.left(), qPrintable(QStringLiteral("text ends at %1, its box begins at %2")
                                                         .arg(textRight)
                                                         .arg(box.left())));
        // A label wider than its text could pass the check above and still overlap the box, so its
        // rectangle is checked as well.
        QVERIFY(caption->geometry().right() < box.left());
        // Side by side: centred on one line, the box still short of "查看".
        QCOMPARE(caption->geometry().center().y(), box.center().y());
        QVERIFY(box.right() < page->viewButton()->geometry().left());
        ZEL_VERIFY_NO_PROBLEMS(WindowChecks::clippedTexts(page));
    }

    void theDeletionSwitchIsStoredAtOnce()
    {
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        QVERIFY(!page->deleteSwitch()->isChecked());
        QTest::mouseClick(page->deleteSwitch(), Qt::LeftButton);
        QVERIFY(CGlobal::Instance().m_bLocalStoreDelHistory);
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalStoreDelHistory")).args, QVariantList{true});
        // The value in memory is turned back first, so the true read on the next line can only
        // come from the stored settings.
        CGlobal::Instance().m_bLocalStoreDelHistory = false;
        QVERIFY(CGlobal::Instance(true).m_bLocalStoreDelHistory);
    }

    // The hidden "修改位置" button: nobody can press it, so its slot is
    // called by name. A chosen folder becomes the store directory and its
    // entry; a cancelled dialog changes nothing.
    void aChosenFolderBecomesTheStoreDirectory_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void aChosenFolderBecomesTheStoreDirectory()
    {
        QFETCH(bool, accept);
        const QString stored = dir(QStringLiteral("files/Meeting"));
        const QString chosen = dir(QStringLiteral("elsewhere/Chosen"));
        QVERIFY(QDir().mkpath(chosen));
        ZelSim::setStoreDirectory(stored);
        MainUISettingStorageWgt* page = openStorage();
        QVERIFY(page);
        auto* button = page->findChild<QPushButton*>(QStringLiteral("pbChangePath"));
        QVERIFY(button);
        // isHidden() tells that the button itself is hidden; !isVisible() would also hold if
        // merely its window were not shown.
        QVERIFY(button->isHidden());
        QCOMPARE(button->text(), QStringLiteral("修改位置"));
        QString caption;
        QString start;
        bool dirsOnly = false;
        // Stands in for the user: it notes what the dialog was set up with and returns the
        // dialog's result. The values are compared afterwards because QCOMPARE leaves with a plain
        // return, which a lambda returning int cannot do. A dialog of another type is rejected
        // with 0, and the caption then stays empty and fails the check.
        ModalRunner::setAnswerer([&](QDialog* shown) {
            auto* dialog = qobject_cast<QFileDialog*>(shown);
            if (!dialog)
                return 0;
            caption = dialog->windowTitle();
            start = dialog->directory().absolutePath();
            dirsOnly = dialog->fileMode() == QFileDialog::Directory && dialog->testOption(QFileDialog::ShowDirsOnly);
            if (!accept)
                return int(QDialog::Rejected);
            dialog->setDirectory(chosen);
            dialog->selectFile(chosen);
            return int(QDialog::Accepted);
        });
        ZelSim::clearJournal();
        // Yields false if the page has no such slot, so a renamed slot fails here. The call is
        // direct within one thread, so the dialog has been answered and the locals are filled when
        // it returns.
        QVERIFY(QMetaObject::invokeMethod(page, "on_pbChangePath_clicked"));
        QCOMPARE(caption, QStringLiteral("选择文件保存路径"));
        QCOMPARE(start, QStringLiteral("/"));
        QVERIFY(dirsOnly);
        if (!accept) {
            QCOMPARE(ZelSim::callCount(QStringLiteral("CGlobal::SaveLocalStoreDirectory")), 0);
            QCOMPARE(CGlobal::Instance().GetStoreDirectory(), stored);
            QCOMPARE(page->pathBox()->count(), 1);
            return;
        }
        QCOMPARE(ZelSim::lastCall(QStringLiteral("CGlobal::SaveLocalStoreDirectory")).args.value(0).toString(), chosen);
        QCOMPARE(CGlobal::Instance(true).m_qstrLocalStoreDirectory, chosen);
        // "Chosen" differs from "Meeting", so it gets a row of its own instead of replacing the
        // first, as a folder of the same name would.
        QCOMPARE(page->pathBox()->count(), 2);
        QCOMPARE(page->pathBox()->currentText(), QStringLiteral("Chosen"));
        QCOMPARE(page->pathBox()->currentData(Qt::UserRole).toString(), chosen);
    }
};

ZEL_TEST_MAIN(TstMainUiSettingStorage)
#include "tst_mainuisettingstorage.moc"
