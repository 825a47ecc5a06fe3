/*
 * Checks only that the signal listener's instance exists and is not null.
 */
#include "TestSupport.h"
#include "ZelMeetingDLL.h"
class TstPlaceholder : public QObject { Q_OBJECT private slots: void t() { QVERIFY(CZelSignalListener::GetInstance()); } };
ZEL_TEST_MAIN(TstPlaceholder)
#include "tst_placeholder.moc"
