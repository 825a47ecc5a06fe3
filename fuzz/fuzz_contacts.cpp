// The address book the library hands over: entries with fixed-size name
// fields (not always terminated), ids and kinds, read by the hub and indexed
// by the contact picker, then searched with typed text. Input: a byte giving
// the entry count, a byte choosing a null entry array, then per entry a kind
// byte, an id byte and a 128-byte name; the rest is the search text.
#include "FuzzHub.h"
#include "FuzzSupport.h"

#include "AppWindowsSetup.h"
#include "Common/mycontact.h"
#include "Component/ContactIndex.h"
#include "QGlobalData.h"
#include "ZelMeetingTypes.h"

#include <algorithm>
#include <cstring>
#include <set>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    installAppWindows();
    QGlobalData::Instance();
    FuzzHub::stopWorkerAtExit();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const int count = in.byte() % 64;
    const bool nullEntries = in.byte() % 8 == 0;

    auto* info = new MeetingContactsInfo; // the hub takes it and frees it
    info->count = count;
    if (!nullEntries && count > 0) {
        info->entries = new MeetingContactEntry[size_t(count)];
        for (int i = 0; i < count; ++i) {
            MeetingContactEntry& e = info->entries[i];
            e.type = in.byte();
            e.customer_id = 1000 + in.byte();
            const QByteArray name = in.bytes(sizeof(e.name));
            std::memcpy(e.name, name.constData(), size_t(name.size()));
            const QByteArray extra = in.bytes(sizeof(e.extra));
            std::memcpy(e.extra, extra.constData(), size_t(extra.size()));
        }
    }
    const QString search = QString::fromUtf8(in.rest());

    QGlobalData& hub = QGlobalData::Instance();
    hub.onHandleContactsInfo(info);
    const QList<EnterpriseContact*> contacts = *hub.GetEnterpriseContactListPtr();
    FUZZ_CHECK(contacts.size() <= count);

    ContactIndex index;
    index.load(contacts);
    FUZZ_CHECK(index.size() <= contacts.size());

    // Every entry is listed exactly once, under a letter of A-Z or "#".
    const std::vector<int> all = index.all();
    FUZZ_CHECK(int(all.size()) == index.size());
    std::set<int> seen;
    for (const ContactIndex::Row& row : index.rows(all)) {
        if (row.entry < 0) {
            FUZZ_CHECK(row.letter == QLatin1String("#") ||
                       (row.letter.size() == 1 && row.letter.at(0) >= QLatin1Char('A') &&
                        row.letter.at(0) <= QLatin1Char('Z')));
            continue;
        }
        FUZZ_CHECK(row.entry < index.size());
        FUZZ_CHECK(seen.insert(row.entry).second);
    }
    FUZZ_CHECK(int(seen.size()) == index.size());

    // A search lists entries of the index, each once; an empty text lists all.
    const std::vector<int> found = index.search(search);
    std::set<int> foundSet(found.begin(), found.end());
    FUZZ_CHECK(foundSet.size() == found.size());
    for (int entry : found)
        FUZZ_CHECK(entry >= 0 && entry < index.size());
    FUZZ_CHECK(index.search(QString()) == all);
    return 0;
}
