// The sharer's annotation rights as the share's windows read them: any text
// the library may hand over. Only 0 and 2 ever come out, and only from an
// object whose "current_edit_control" is that whole number.
#include "FuzzSupport.h"

#include "Common/JsonText.h"
#include "MeetingRoom/Share/CommentRights.h"

#include <json/value.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Core);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    const QString text = QString::fromUtf8(in.bytes(size));
    const std::optional<int> editControl = CommentRights::editControlOf(text);
    Json::Value root;
    const bool isObject = !text.isEmpty() && JsonText::parseObject(JsonText::Kind::Signal, text, root);
    const Json::Value& v = isObject ? root["current_edit_control"] : root;
    const bool named = isObject && v.isInt() && (v.asInt() == 0 || v.asInt() == 2);
    FUZZ_CHECK(editControl.has_value() == named);
    if (editControl)
        FUZZ_CHECK(*editControl == v.asInt());
    return 0;
}
