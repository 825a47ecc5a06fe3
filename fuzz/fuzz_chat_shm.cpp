// A message of the chat application's shared-memory segment: the segment's
// bytes as they are read, and the invitation JSON a message carries.
#include "FuzzSupport.h"

#include "Common/JsonText.h"
#include "ZelChatComm/ProcessHelper.h"

#include <json/json.h>

namespace {

bool hasChatKeys(const Json::Value& v)
{
    if (v.isObject()) {
        for (const std::string& key : v.getMemberNames()) {
            const QString k = QString::fromStdString(key);
            for (const char* chat : {"name", "avatarUrl", "openId"}) {
                if (k.compare(QLatin1String(chat), Qt::CaseInsensitive) == 0)
                    return true;
            }
            if (hasChatKeys(v[key]))
                return true;
        }
    } else if (v.isArray()) {
        for (const Json::Value& item : v) {
            if (hasChatKeys(item))
                return true;
        }
    }
    return false;
}

void checkInvite(const QString& text)
{
    QString why;
    const std::optional<std::string> renamed = CProcessHelper::RenameInviteKeys(text, &why);
    if (!renamed) {
        FUZZ_CHECK(!why.isEmpty());
        return;
    }
    Json::Value root;
    FUZZ_CHECK(JsonText::parse(JsonText::Kind::ChatApp, *renamed, root));
    FUZZ_CHECK(root.isObject());
    FUZZ_CHECK(!hasChatKeys(root));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::None);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray segment(reinterpret_cast<const char*>(data), int(size));
    QString why;
    if (const std::optional<QString> text = CProcessHelper::DecodeMessage(segment, &why)) {
        // The message is the segment's start; what follows is left over.
        const QByteArray again = CProcessHelper::EncodeMessage(*text);
        FUZZ_CHECK(segment.startsWith(again));
        checkInvite(*text);
    } else {
        FUZZ_CHECK(!why.isEmpty());
    }

    // The same bytes as the text a sender writes: it reads back unchanged.
    const QString text = QString::fromUtf8(segment);
    const std::optional<QString> back = CProcessHelper::DecodeMessage(CProcessHelper::EncodeMessage(text));
    FUZZ_CHECK(back && *back == text);
    checkInvite(text);
    return 0;
}
