// The whiteboard kit's reports as the program's delegates (both kit
// generations) take them: an address record of the web interface with any
// count and any bytes, page reports, upload codes, tool switches, undo
// switches and toast texts (any markup). At most eight addresses of at most
// 64 bytes come out; pages below 1 are dropped; only the five known upload
// codes have a text; the first generation's undo switch names undo only.
#include "FuzzSupport.h"

#include "MeetingRoom/Whiteboard/LumoWBMacDelegate.h"
#include "MeetingRoom/Whiteboard/LumoWBMacDelegateV1.h"
#include "QGlobalData.h"
#include "ZelMeetingApi.h"

#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

namespace {

int32_t int32Of(FuzzSupport::Input& in)
{
    const QByteArray b = in.bytes(4).leftJustified(4, '\0');
    int32_t v = 0;
    std::memcpy(&v, b.constData(), 4);
    return v;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    LumoWBMacDelegate* delegate = LumoWBMacDelegate::getInstance();
    LumoWBMacDelegateV1* delegateV1 = LumoWBMacDelegateV1::getInstance();
    QGlobalData& hub = QGlobalData::Instance();
    switch (in.byte() % 8) {
    case 0: {
        DNSInfo record;
        std::memset(&record, 0, sizeof(record));
        const QByteArray raw = in.bytes(sizeof(record));
        std::memcpy(&record, raw.constData(), size_t(raw.size()));
        const QStringList addresses = LumoWBMacDelegate::addressesOf(record);
        FUZZ_CHECK(addresses.size() <= 8);
        FUZZ_CHECK(addresses.size() == qBound(0, int(record.count), 8));
        for (const QString& a : addresses)
            FUZZ_CHECK(a.size() <= 64);
        break;
    }
    case 1: {
        const int cur = int32Of(in);
        const int total = int32Of(in);
        int reports = 0;
        QMetaObject::Connection c =
            QObject::connect(&hub, &QGlobalDataSignals::sigWBChangePageIdx, [&reports](QWidget*, int, int) { ++reports; });
        delegate->wbUpdatePageInfoWithCurPage(cur, total);
        QObject::disconnect(c);
        FUZZ_CHECK(reports == ((cur > 0 && total > 0) ? 1 : 0));
        break;
    }
    case 2: {
        const int code = int32Of(in);
        const bool known = code == 1002 || code == 1018 || code == 1019 || code == 1020 || code == 3014;
        FUZZ_CHECK(LumoWBMacDelegate::uploadResultText(code).isEmpty() == !known);
        break;
    }
    case 3: {
        const int tool = int32Of(in);
        delegate->wbOperationDisableWithTool(tool, in.byte() & 1);
        break;
    }
    case 5: {
        const int cur = int32Of(in);
        const int total = int32Of(in);
        int reports = 0;
        QMetaObject::Connection c =
            QObject::connect(&hub, &QGlobalDataSignals::sigWBChangePageIdx, [&reports](QWidget*, int, int) { ++reports; });
        delegateV1->wbUpdatePageInfoWithCurPage(cur, total);
        QObject::disconnect(c);
        FUZZ_CHECK(reports == ((cur > 0 && total > 0) ? 1 : 0));
        break;
    }
    case 6: {
        const bool disable = in.byte() & 1;
        int tool = -1;
        bool enable = disable;
        QMetaObject::Connection c = QObject::connect(&hub, &QGlobalDataSignals::sigWBToolEnable, [&](int t, bool e) {
            tool = t;
            enable = e;
        });
        delegateV1->wbUndoOperationDisableWithDisable(disable);
        QObject::disconnect(c);
        FUZZ_CHECK(tool == 10 && enable == !disable);
        break;
    }
    case 7: {
        delegateV1->wbShowToastTextWithToast(QString::fromUtf8(in.rest()));
        break;
    }
    default: {
        delegate->wbShowToastTextWithToast(QString::fromUtf8(in.rest()));
        break;
    }
    }
    return 0;
}
