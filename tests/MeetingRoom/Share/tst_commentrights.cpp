// The sharer's annotation rights as the share's windows read them: only an
// object with a whole "current_edit_control" of 0 or 2 names a setting.
#include "TestSupport.h"

#include "MeetingRoom/Share/CommentRights.h"

#include <optional>

class TstCommentRights : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this with editControl() by the _data suffix and runs that test once per row,
    // so a new case needs only a row here.
    void editControl_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("expected");   // -1: none
        QTest::newRow("everybody") << R"({"current_edit_control":2,"editor_name":1})" << 2;
        QTest::newRow("nobody") << R"({"current_edit_control":0})" << 0;
        QTest::newRow("chosen members keep the setting") << R"({"current_edit_control":1})" << -1;
        QTest::newRow("a text") << R"({"current_edit_control":"2"})" << -1;
        // Truncated to an int this would read as 2, a valid setting.
        QTest::newRow("a fraction") << R"({"current_edit_control":2.5})" << -1;
        // This is 2^32 + 2: cut to 32 bits it would become 2 and pass for a setting.
        QTest::newRow("beyond int") << R"({"current_edit_control":4294967298})" << -1;
        QTest::newRow("missing") << R"({"editor_name":1})" << -1;
        QTest::newRow("an array") << R"([{"current_edit_control":2}])" << -1;
        QTest::newRow("not JSON") << "current_edit_control=2" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void editControl()
    {
        QFETCH(QString, json);
        QFETCH(int, expected);
        const std::optional<int> got = CommentRights::editControlOf(json);
        // An empty optional becomes -1, so a returned -1 would look the same as none.
        QCOMPARE(got.value_or(-1), expected);
    }
};

ZEL_TEST_MAIN(TstCommentRights)
#include "tst_commentrights.moc"
