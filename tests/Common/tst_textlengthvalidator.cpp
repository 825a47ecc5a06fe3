// The byte-length validator: UTF-8 bytes are counted, not characters.
#include "KitTestSupport.h"

#include "Common/TextLengthValidator.h"

#include <QLineEdit>

// Runs the validator directly over a table of limits and texts, then through a QLineEdit, where
// its verdict decides whether an edit is kept. The table carries QValidator states as plain ints,
// so validate() casts the result to int before comparing.
class TstTextLengthValidator : public QObject {
    Q_OBJECT

private slots:
    void validate_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const int acceptable = QValidator::Acceptable;
        const int invalid = QValidator::Invalid;
        const int intermediate = QValidator::Intermediate;
        QTest::newRow("eight letters") << 8 << "abcdefgh" << acceptable;
        QTest::newRow("nine letters") << 8 << "abcdefghi" << invalid;
        // Each of these characters takes 3 bytes in UTF-8, so three of them make 9, one over the
        // limit, although 3 characters would fit easily.
        QTest::newRow("three Chinese characters, 9 bytes") << 8 << "一二三" << invalid;
        QTest::newRow("two Chinese characters, 6 bytes") << 8 << "一二" << acceptable;
        QTest::newRow("mixed, exactly 8 bytes") << 8 << "ab一二" << acceptable;
        QTest::newRow("emoji, 4 bytes each") << 8 << "😀😀" << acceptable;
        QTest::newRow("emoji over the limit") << 7 << "😀😀" << invalid;
        // Empty text is Intermediate whatever the limit: a line edit may be emptied, but its
        // content does not then count as acceptable input.
        QTest::newRow("empty") << 8 << "" << intermediate;
        QTest::newRow("empty, limit 0") << 0 << "" << intermediate;
        QTest::newRow("limit 0") << 0 << "a" << invalid;
        QTest::newRow("negative limit") << -1 << "a" << invalid;
    }

    void validate()
    {
        QFETCH(int, limit);
        QFETCH(QString, text);
        QFETCH(int, state);
        QObject owner;
        const TextLengthValidator validator(limit, &owner);
        QCOMPARE(validator.parent(), &owner);
        QString input = text;
        // An arbitrary non-zero position, so that a validator resetting the cursor to 0 would be
        // noticed.
        int pos = 3;
        QCOMPARE(int(validator.validate(input, pos)), state);
        // Neither the text nor the cursor is touched.
        QCOMPARE(input, text);
        QCOMPARE(pos, 3);
    }

    // In a line edit, typing past the limit is refused.
    void limitsALineEdit()
    {
        QLineEdit edit;
        edit.setValidator(new TextLengthValidator(6, &edit));
        QTest::keyClicks(&edit, QStringLiteral("abcdefgh"));
        QCOMPARE(edit.text(), QStringLiteral("abcdef"));
        edit.clear();
        edit.insert(QStringLiteral("一二"));
        QCOMPARE(edit.text(), QStringLiteral("一二"));
        // The edit already holds 6 bytes and this would make 9, so the insertion is refused and
        // the old text stays.
        edit.insert(QStringLiteral("三"));
        QCOMPARE(edit.text(), QStringLiteral("一二"));
    }
};

ZEL_KIT_TEST_MAIN(TstTextLengthValidator)
#include "tst_textlengthvalidator.moc"
