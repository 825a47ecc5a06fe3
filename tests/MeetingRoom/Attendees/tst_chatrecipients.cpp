// The chat recipient picker's rows on their own: the block storage under
// them against a plain list, and the rows a combo box sees as attendees are
// listed, renamed and dropped, with names shortened to the picker's width.
#include "TestSupport.h"

#include "Common/BlockList.h"
#include "MeetingRoom/Attendees/ChatRecipientModel.h"
#include "QGlobalFunc.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QSignalSpy>

#include <vector>

namespace {

// Small enough for short scripts to push past block limits: 17 items cannot fit in fewer than
// three blocks of 8, so even the first row of the test has to split.
constexpr int kSmallBlock = 8;

// "+p" inserts before position p, "-p" removes the item at p.
struct Step {
    bool insert;
    // Counted in the list as it stands when the step runs, after every earlier step. An insert at
    // the current size appends.
    int pos;
};

// The sign goes into its own flag because a number alone could not tell "+0" from "-0". Any word
// without a leading plus counts as a removal, and a position that does not parse becomes 0.
std::vector<Step> steps(const QString& script)
{
    std::vector<Step> out;
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back({word.startsWith(QLatin1Char('+')), word.mid(1).toInt()});
    return out;
}

// "+id" lists an attendee, "-id" drops one, "~id" renames one.
struct Change {
    // The replay loop tests for plus and minus and takes any other character as a rename.
    QChar kind;
    std::string id;
};

std::vector<Change> changes(const QString& script)
{
    std::vector<Change> out;
    for (const QString& word : script.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        out.push_back({word.at(0), word.mid(1).toStdString()});
    return out;
}

// Padding to four digits makes string order equal number order up to 9999: 5 gives "u0005".
// Unpadded, "u10" would sort before "u2" and both lower-bound searches would land in the wrong
// place.
std::string attendeeId(int i) { return QStringLiteral("u%1").arg(i, 4, 10, QLatin1Char('0')).toStdString(); }

// Shortened, a name keeps its start: the round, then the id.
QString longName(const std::string& id, int round)
{
    // The round comes first so that it survives the cut. Renaming u0256 in rounds 2 and 4 gives
    // names starting "2u0256" and "4u0256", so a row left stale by the second rename shows up.
    return QStringLiteral("%1%2参会者的名字很长很长很长很长很长很长").arg(round).arg(QString::fromStdString(id));
}

// One expected row. The vector of these stays sorted by id, as std::lower_bound needs, and leaves
// out the fixed first row, so element n belongs to combo row n + 1.
struct Listed {
    std::string id;
    QString shown;   // as the rows should show it
};

} // namespace

// Each _data slot feeds the test slot of the same name. The replaying tests apply every step to
// the tested object and to a plain vector, then compare the whole content, so a failure appears at
// the step that caused it.
class TstChatRecipients : public QObject {
    Q_OBJECT

private slots:
    // ---- the blocks --------------------------------------------------------------------

    void blocksHoldWhatAPlainListHolds_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<QString>("script");
        // Blocks of 8: a split past 8, a merge below 2.
        QTest::newRow("inserts at the front of an empty list") << 0 << "+0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0 +0";
        QTest::newRow("appends") << 0 << "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +10 +11 +12 +13 +14 +15 +16 +17";
        QTest::newRow("inserts in the middle") << 20 << "+10 +10 +11 +9 +12 +10 +10 +10 +10 +15";
        // After four inserts the 32 items are 36, which makes "+36" an append rather than an
        // insert before an item.
        QTest::newRow("inserts at block edges") << 32 << "+8 +16 +4 +0 +36 +24 +12 +8 +9 +8";
        QTest::newRow("removals at the front") << 30 << "-0 -0 -0 -0 -0 -0 -0 -0 -0 -0 -0 -0 -0";
        QTest::newRow("removals at the end") << 30 << "-29 -28 -27 -26 -25 -24 -23 -22 -21 -20 -19 -18";
        QTest::newRow("removals in the middle") << 30 << "-15 -15 -14 -16 -10 -12 -12 -12 -12 -12";
        QTest::newRow("removals across block edges") << 40 << "-8 -7 -16 -15 -4 -3 -2 -20 -1 -0 -5";
        // The ten removals bring the list to exactly zero, so the inserts that follow start again
        // from an empty list that once had blocks.
        QTest::newRow("emptied and filled again") << 10 << "-9 -0 -4 -3 -0 -0 -3 -1 -1 -0 +0 +0 +1 +3 +2";
        QTest::newRow("mixed") << 50 << "+25 -3 +49 -50 +0 -10 -11 +11 +30 -29 -28 -27 -26 +26 -0 +5";
    }
    void blocksHoldWhatAPlainListHolds()
    {
        QFETCH(int, initial);
        QFETCH(QString, script);
        BlockList<int, kSmallBlock> blocks;
        std::vector<int> truth;
        // Gives every item a value of its own. With 20 initial items holding 0 to 19, the first
        // scripted insert stores 1020, so two swapped items cannot pass as equal.
        int next = 0;
        for (; next < initial; ++next) {
            blocks.insert(next, next);
            truth.push_back(next);
        }
        for (const Step& step : steps(script)) {
            if (step.insert) {
                blocks.insert(step.pos, 1000 + next);
                truth.insert(truth.begin() + step.pos, 1000 + next);
                ++next;
            } else {
                blocks.remove(step.pos);
                truth.erase(truth.begin() + step.pos);
            }
            QCOMPARE(blocks.size(), int(truth.size()));
            std::vector<int> held;
            for (int i = 0; i < blocks.size(); ++i)
                held.push_back(blocks.at(i));
            QCOMPARE(held, truth);
            // No block over the most, none left empty.
            QVERIFY(blocks.blockCount() * kSmallBlock >= blocks.size());
            // At size zero this demands zero blocks, a state the "emptied and filled again" row
            // passes through.
            QVERIFY(blocks.blockCount() <= blocks.size());
        }
    }

    // Removals leave no trail of small blocks: a list shrunk from many
    // blocks to a few items is searched in a few blocks.
    void removalsJoinSmallBlocks()
    {
        BlockList<int, kSmallBlock> blocks;
        for (int i = 0; i < 80; ++i)
            blocks.insert(i, i);
        QVERIFY(blocks.blockCount() >= 80 / kSmallBlock);
        // Going down from the end keeps index and value equal for the items not yet visited. Going
        // up, each removal would shift the rest and the modulo test would pick the wrong ones.
        for (int i = 79; i >= 0; i -= 1)
            if (i % 10)
                blocks.remove(i);
        QCOMPARE(blocks.size(), 8);
        for (int i = 0; i < 8; ++i)
            QCOMPARE(blocks.at(i), i * 10);
        // The survivors start ten apart, so no two can share a block of at most 8 beforehand.
        // Without joining they would still occupy eight blocks, though one could hold them all.
        QVERIFY2(blocks.blockCount() <= 2, qPrintable(QString::number(blocks.blockCount())));
    }

    // ---- the rows a combo box sees --------------------------------------------------------

    void comboSeesTheListedAttendees_data()
    {
        QTest::addColumn<int>("initial");
        QTest::addColumn<QString>("script");
        // 300 listed at the start (even numbers), so in blocks of 128 there are several.
        QTest::newRow("joins at the front, middle and end") << 300 << "+u0001 +u0000 +u0301 +u0599 +u0600 +u9999";
        // Ids are twice the index, so u0256 is entry 128. The joins u0255 and u0257 land directly
        // on either side of it.
        QTest::newRow("joins around block edges") << 300 << "+u0255 +u0257 +u0253 +u0127 +u0129 +u0131 +u0133";
        QTest::newRow("many joins in one place") << 300
            << "+u0201 +u0203 +u0205 +u0207 +u0209 +u0211 +u0213 +u0215 +u0217 +u0219 +u0221 +u0223 +u0225";
        QTest::newRow("leaves at the front, middle and end") << 300 << "-u0000 -u0002 -u0300 -u0598 -u0596";
        QTest::newRow("leaves around block edges") << 300 << "-u0256 -u0254 -u0258 -u0128 -u0126 -u0130";
        QTest::newRow("renames") << 300 << "~u0000 ~u0256 ~u0598 ~u0256";
        QTest::newRow("everybody leaves, some come back") << 6
            << "-u0000 -u0010 -u0002 -u0006 -u0004 -u0008 +u0004 +u0003";
        QTest::newRow("mixed") << 300 << "+u0001 -u0000 ~u0002 +u0255 -u0256 -u0254 ~u0255 +u0256 -u0598 +u0700";
    }
    void comboSeesTheListedAttendees()
    {
        QFETCH(int, initial);
        QFETCH(QString, script);
        QComboBox combo;
        // QComboBox::setModel takes no ownership. The combo as parent is what deletes the model.
        auto* model = new ChatRecipientModel(QStringLiteral("所有人"), QStringLiteral("all"), &combo);
        combo.setModel(model);
        // Checks the model's indexes and its insert, remove and change signals as they happen, and
        // reports a breach as a failure of the running test.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QFont font = combo.font();
        constexpr int kWidth = 79;
        model->setShortening(kWidth, font);
        const auto shown = [&](const QString& name) { return GetDisplayShortStr(name, kWidth, font); };
        std::vector<Listed> truth;
        int round = 0;
        for (int i = 0; i < initial; ++i) {
            const std::string id = attendeeId(2 * i);
            model->insertEntry(model->entryCount(), id, longName(id, round));
            truth.push_back({id, shown(longName(id, round))});
        }
        for (const Change& change : changes(script)) {
            ++round;
            const auto at = std::lower_bound(truth.begin(), truth.end(), change.id,
                                             [](const Listed& l, const std::string& id) { return l.id < id; });
            // For a join this is the place to insert, for a leave or rename the entry itself. The
            // model must agree with the sorted vector before anything is changed.
            const int entry = model->lowerBound(change.id);
            QCOMPARE(entry, int(at - truth.begin()));
            if (change.kind == QLatin1Char('+')) {
                model->insertEntry(entry, change.id, longName(change.id, round));
                truth.insert(at, {change.id, shown(longName(change.id, round))});
            } else if (change.kind == QLatin1Char('-')) {
                // Stops a script that names an unlisted id before it erases a neighbour or
                // dereferences the end.
                QVERIFY(at != truth.end() && at->id == change.id);
                model->removeEntry(entry);
                truth.erase(at);
            } else {
                QVERIFY(at != truth.end() && at->id == change.id);
                model->renameEntry(entry, longName(change.id, round));
                at->shown = shown(longName(change.id, round));
            }
            QCOMPARE(combo.count(), int(truth.size()) + 1);
            QCOMPARE(combo.itemText(0), QStringLiteral("所有人"));
            QCOMPARE(combo.itemData(0).toString(), QStringLiteral("all"));
            for (int row = 1; row < combo.count(); ++row) {
                const Listed& listed = truth[size_t(row - 1)];
                QCOMPARE(combo.itemData(row).toString(), QString::fromStdString(listed.id));
                QCOMPARE(combo.itemText(row), listed.shown);
            }
            if (!truth.empty()) {
                const Listed& last = truth.back();
                // findData answers with a row, so the last entry, at index size - 1, is found at
                // row size.
                QCOMPARE(combo.findData(QString::fromStdString(last.id)), int(truth.size()));
            }
        }
    }

    // A name is shortened to the width and font of the last setting, and
    // shortened anew after a rename; a view showing the row is told.
    void shownNamesFollowWidthFontAndName_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("rename");
        QTest::newRow("wider") << 300 << 14 << false;
        QTest::newRow("narrower") << 40 << 14 << false;
        QTest::newRow("larger font") << 79 << 20 << false;
        QTest::newRow("renamed") << 79 << 14 << true;
    }
    void shownNamesFollowWidthFontAndName()
    {
        QFETCH(int, width);
        QFETCH(int, pixels);
        QFETCH(bool, rename);
        ChatRecipientModel model(QStringLiteral("所有人"), QStringLiteral("all"));
        QFont font(QStringLiteral("PingFangSC-Regular"));
        font.setPixelSize(14);
        model.setShortening(79, font);
        QString name = QStringLiteral("一个很长很长很长很长的名字");
        model.insertEntry(0, "u1", name);
        const QModelIndex row = model.index(1);
        QCOMPARE(row.data().toString(), GetDisplayShortStr(name, 79, font));
        // The name must already be cut at 79 px. If it fitted, a wider setting would change
        // nothing and the row would prove nothing.
        QVERIFY(row.data().toString().endsWith(QChar(0x2026)));
        QSignalSpy told(&model, &QAbstractItemModel::dataChanged);
        font.setPixelSize(pixels);
        // The "renamed" row repeats 79 and 14 here. As one signal is allowed in total, an
        // unchanged setting must not add one to the rename's.
        model.setShortening(width, font);
        if (rename) {
            name = QStringLiteral("改过的另一个很长很长很长的名字");
            model.renameEntry(0, name);
        }
        QCOMPARE(row.data().toString(), GetDisplayShortStr(name, width, font));
        QCOMPARE(row.data(Qt::EditRole).toString(), row.data().toString());
        QCOMPARE(told.size(), 1);
        // The reported range only has to include row 1, so a signal that spans the fixed first row
        // as well is accepted.
        QVERIFY(told.at(0).at(0).toModelIndex().row() <= 1 && told.at(0).at(1).toModelIndex().row() >= 1);
    }
};

ZEL_TEST_MAIN(TstChatRecipients)
#include "tst_chatrecipients.moc"
