// The local media state on its own: one change signal per real change, and
// the rule that decides whether the user may open the microphone or the
// camera by themselves.
#include "TestSupport.h"

#include "MeetingRoom/Session/LocalMedia.h"

#include <QSignalSpy>

#include <memory>
#include <vector>

// QFETCH and addColumn carry values through QVariant, so the enum has to be a declared metatype
// before the two rule tests can use it as a column.
Q_DECLARE_METATYPE(LocalMedia::Access)

class TstLocalMedia : public QObject {
    Q_OBJECT

private slots:
    // Each row names a property as the meta-object knows it, with the value a new LocalMedia must
    // start from. The speaker is the one that starts on.
    void eachPropertySignalsOncePerRealChange_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<bool>("initial");
        QTest::newRow("microphone") << QByteArray("microphone") << false;
        QTest::newRow("camera") << QByteArray("camera") << false;
        QTest::newRow("speaker") << QByteArray("speaker") << true;
        QTest::newRow("sharing") << QByteArray("sharing") << false;
    }
    void eachPropertySignalsOncePerRealChange()
    {
        QFETCH(QByteArray, property);
        QFETCH(bool, initial);
        LocalMedia media;
        // An unknown name gives index -1 and an invalid property, which the next check turns into
        // a failure.
        const QMetaProperty meta = media.metaObject()->property(media.metaObject()->indexOfProperty(property));
        QVERIFY(meta.hasNotifySignal());
        QCOMPARE(meta.read(&media).toBool(), initial);
        // Every other property's signal stays silent.
        std::vector<std::unique_ptr<QSignalSpy>> others;
        std::unique_ptr<QSignalSpy> own;
        // Starting at propertyOffset() leaves out inherited properties such as objectName, which
        // would otherwise add a spy to the others.
        for (int i = media.metaObject()->propertyOffset(); i < media.metaObject()->propertyCount(); ++i) {
            const QMetaProperty p = media.metaObject()->property(i);
            // QSignalSpy expects the string form the SIGNAL() macro makes, which is the signature
            // with a "2" in front.
            auto spy = std::make_unique<QSignalSpy>(&media, QByteArray("2") + p.notifySignal().methodSignature());
            if (QByteArray(p.name()) == property)
                own = std::move(spy);
            else
                others.push_back(std::move(spy));
        }
        QVERIFY(own);
        // One of four properties is under test, so three remain. A property added to LocalMedia
        // needs this count raised and a data row of its own.
        QCOMPARE(int(others.size()), 3);
        // write() reports success even when the value stays the same, so only the spy's count
        // shows whether a signal went out.
        QVERIFY(meta.write(&media, initial));   // no change
        QCOMPARE(own->count(), 0);
        QVERIFY(meta.write(&media, !initial));
        QVERIFY(meta.write(&media, !initial));  // the same again
        QCOMPARE(own->count(), 1);
        // The signal's first argument must carry the new value: for the speaker, false here and
        // true after the write back.
        QCOMPARE(own->at(0).at(0).toBool(), !initial);
        QVERIFY(meta.write(&media, initial));
        QCOMPARE(own->count(), 2);
        QCOMPARE(own->at(1).at(0).toBool(), initial);
        for (const auto& spy : others)
            QCOMPARE(spy->count(), 0);
    }

    // A missing device decides first, even for a host. With a device, any one of the other three
    // facts is enough for Granted; with none of them the answer is MustApply.
    void microphoneRule_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<bool>("hostOrAdmin");
        QTest::addColumn<bool>("selfUnmute");
        QTest::addColumn<bool>("chatFreeGrant");
        QTest::addColumn<LocalMedia::Access>("access");
        using A = LocalMedia::Access;
        QTest::newRow("attendee, self-unmute allowed") << true << false << true << false << A::Granted;
        QTest::newRow("attendee, self-unmute forbidden") << true << false << false << false << A::MustApply;
        QTest::newRow("host or admin, forbidden for others") << true << true << false << false << A::Granted;
        QTest::newRow("chat meeting's first request") << true << false << false << true << A::Granted;
        QTest::newRow("no microphone, allowed") << false << false << true << false << A::NoDevice;
        QTest::newRow("no microphone, host") << false << true << true << false << A::NoDevice;
        QTest::newRow("no microphone, forbidden") << false << false << false << false << A::NoDevice;
    }
    void microphoneRule()
    {
        QFETCH(bool, device);
        QFETCH(bool, hostOrAdmin);
        QFETCH(bool, selfUnmute);
        QFETCH(bool, chatFreeGrant);
        QFETCH(LocalMedia::Access, access);
        LocalMedia::MicFacts facts;
        facts.bDevice = device;
        facts.bHostOrAdmin = hostOrAdmin;
        facts.bSelfUnmute = selfUnmute;
        facts.bChatFreeGrant = chatFreeGrant;
        // The rule is static and sees only these facts, so no LocalMedia object or earlier state
        // can affect a row.
        QCOMPARE(LocalMedia::microphoneAccess(facts), access);
    }

    // Roles 1 and 2 may open the camera even when selfCamera is false; 3 and the still unknown 0
    // then have to apply. Without a camera even role 1 gets NoDevice.
    void cameraRule_data()
    {
        QTest::addColumn<bool>("device");
        QTest::addColumn<int>("role");
        QTest::addColumn<bool>("selfCamera");
        QTest::addColumn<LocalMedia::Access>("access");
        using A = LocalMedia::Access;
        QTest::newRow("attendee, allowed") << true << 3 << true << A::Granted;
        QTest::newRow("attendee, forbidden") << true << 3 << false << A::MustApply;
        QTest::newRow("host, forbidden for others") << true << 1 << false << A::Granted;
        QTest::newRow("administrator, forbidden for others") << true << 2 << false << A::Granted;
        QTest::newRow("role not yet known, forbidden") << true << 0 << false << A::MustApply;
        QTest::newRow("no camera") << false << 1 << true << A::NoDevice;
    }
    void cameraRule()
    {
        QFETCH(bool, device);
        QFETCH(int, role);
        QFETCH(bool, selfCamera);
        QFETCH(LocalMedia::Access, access);
        LocalMedia::CameraFacts facts;
        facts.bDevice = device;
        facts.iRole = role;
        facts.bSelfCamera = selfCamera;
        QCOMPARE(LocalMedia::cameraAccess(facts), access);
    }
};

ZEL_TEST_MAIN(TstLocalMedia)
#include "tst_localmedia.moc"
