// The second screen's inputs: frames of any size handed by the render path,
// display modes the platform reports (also ones it never should), and the
// slots and the window changing in between. Frames play only for the
// current stream of the visible window in the dual layout; the mode kept is
// always a known one.
#include "FuzzSupport.h"

#include "CGlobal.h"
#include "MeetingRoom/Share/ExtendScreenDlg.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Video/CVideoCtrl.h"
#include "QGlobalData.h"
#include "ZelSim.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <vector>

namespace {
ExtendScreenManager* s_manager = nullptr;
CVideoCtrl* s_records[2] = {};
const std::string s_ids[2] = {"u1", "u2"};

uint16_t half(FuzzSupport::Input& in) { return uint16_t((in.byte() << 8) | in.byte()); }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::prepare(FuzzSupport::App::Widgets);
    s_manager = ExtendScreenManager::GetInstance();
    for (int i = 0; i < 100 && !CGlobal::Instance().m_hScreenExtModule; ++i) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    for (int i = 0; i < 2; ++i) {
        s_records[i] = new CVideoCtrl;
        s_records[i]->SetUserId(s_ids[i]);
        s_records[i]->SetNickName(QStringLiteral("某人%1").arg(i));
        QGlobalData::Instance().AddVideoCtrl(s_ids[i], s_records[i]);
    }
    return 0;
}

// Input: operations of a byte each, with their arguments:
// 0 frame (record bit, width and height 2 bytes each, length 2 bytes),
// 1 fill a slot (slot, record or none), 2 delete a record from the slots,
// 3 show or hide the window, 4 the platform reports a mode (1 signed byte),
// 5 switch the display mode (1 signed byte), 6 dual mode on or off.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSupport::Input in(data, size);
    std::vector<uint8_t> pixels(64 * 1024, 0x80);
    int ops = 0;
    while (!in.atEnd() && ops++ < 64) {
        const uint8_t op = in.byte() % 7;
        switch (op) {
        case 0: {
            CVideoCtrl* rec = s_records[in.byte() & 1];
            ZelCloudRTCVideoFrame frame;
            frame.width = int(int16_t(half(in)));
            frame.height = int(int16_t(half(in)));
            frame.data = pixels.data();
            frame.length = std::min<uint32_t>(half(in), uint32_t(pixels.size()));
            const bool shouldPlay = s_manager->IsDualLayout() && s_manager->IsExtendScreenVisable()
                                    && s_manager->IsCurrentStream(rec);
            const bool played = s_manager->MyRenderVideoFrame(rec, rec->GetUserID(), ZelCloudRTCVideoStreamTypeBig, &frame);
            FUZZ_CHECK(played == shouldPlay);
            break;
        }
        case 1: {
            const uint8_t slot = in.byte();
            const uint8_t which = in.byte() % 3;
            CVideoCtrl* rec = which == 2 ? nullptr : s_records[which];
            switch (slot % 6) {
            case 0: s_manager->SetShareVideoSource(rec); break;
            case 1: s_manager->SetAllLookVideoSource(rec); break;
            case 2: s_manager->SetLookAtVideoSource(rec); break;
            case 3: s_manager->SetVoiceVideoSource(rec); break;
            case 4: s_manager->SetHostVideoSource(rec); break;
            default: s_manager->SetLocalVideoSource(rec); break;
            }
            break;
        }
        case 2:
            s_manager->DeleteVideoSource(s_records[in.byte() & 1]);
            break;
        case 3:
            if (in.byte() & 1)
                s_manager->m_pExtendDlg->showNormal();
            else
                s_manager->m_pExtendDlg->hide();
            break;
        case 4:
            ZelSim::setDisplayMode(int(int8_t(in.byte())));
            s_manager->QueryDisplayMode();
            break;
        case 5:
            s_manager->SetSecondaryDisplayMode(int(int8_t(in.byte())));
            break;
        default:
            s_manager->SetUserDualMode(in.byte() & 1);
            break;
        }
        const int mode = s_manager->GetDisplayMode();
        FUZZ_CHECK(mode == 0 || mode == 1 || mode == 2);
        FUZZ_CHECK(s_manager->IsCurrentStream(s_manager->GetCurrentStream()) == (s_manager->GetCurrentStream() != nullptr));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
