// What the library hands the share toolbar and its tip bar: the annotation
// rights text (any JSON or none) and the counts of unread messages and
// pending applications (any number, negative too). The rights keep the edit
// control only for a whole 0 or 2; the tip bar's counters never go negative
// and show at most "99+".
// First byte: 0 rights text (the rest), else two counts, one a line
// (applications, then messages received).
#include "FuzzSupport.h"

#include "MeetingRoom/Share/CommentRights.h"
#include "MeetingRoom/Share/DlgShareTipBar.h"
#include "MeetingRoom/Share/DlgShareToolAnnotateMenu.h"
#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    return 0;
}

namespace {
void checkRights(const QByteArray& bytes)
{
    DlgShareToolAnnotateMenu* menu = DlgShareToolBar::GetInstance(nullptr)->annotateMenu();
    QGlobalData& hub = QGlobalData::Instance();
    hub.m_iEditControl = 7;
    const QString text = QString::fromUtf8(bytes);
    menu->OnUpdateSwitchStates(text, QStringLiteral("u1"));
    const std::optional<int> read = CommentRights::editControlOf(text);
    if (read)
        FUZZ_CHECK(hub.m_iEditControl == *read);
    else
        FUZZ_CHECK(hub.m_iEditControl == 7);
}

void checkCounts(FuzzSupport::Input& in)
{
    DlgShareTipBar* tip = DlgShareTipBar::GetInstance(nullptr);
    tip->ResetData();
    QGlobalData::Instance().GetLocalVideoCtrlPtr()->SetRole(1);
    const int apply = in.until('\n').toInt();
    const int messages = int(in.rest().size() % 300);
    emit tip->sigPrivilegeApply(apply);
    for (int i = 0; i < messages; ++i)
        emit tip->sigHadRecvMessage();
    tip->ResetSize();
    FUZZ_CHECK(tip->applyCount() >= 0);
    FUZZ_CHECK(tip->applyCount() == qMax(0, apply));
    FUZZ_CHECK(tip->msgCount() == messages);
    FUZZ_CHECK(tip->applyText().size() <= 6);
    FUZZ_CHECK(tip->msgText().size() <= 6);
    FUZZ_CHECK(tip->height() == DlgShareTipBar::kHeight);
    FUZZ_CHECK(tip->width() >= DlgShareTipBar::kShareWidth);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    if (in.byte() == 0)
        checkRights(in.rest());
    else
        checkCounts(in);
    return 0;
}
