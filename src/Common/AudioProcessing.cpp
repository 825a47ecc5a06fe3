/*
 * Keeps three things in step for noise suppression and speaking mode: the combo boxes, the stored
 * settings in CGlobal and the media helper. The choose functions store a user's choice and then
 * pass it on; showAiRow and applySpeakMode pass on what is already stored.
 */
#include "Common/AudioProcessing.h"

#include "CGlobal.h"
#include "Common/RtcHelper.h"
#include "ZelMeetingDLL.h"

#include <QComboBox>
#include <QDebug>
#include <QSignalBlocker>

namespace {
constexpr int kSpeakModeOption = 4;
} // namespace

namespace AudioProcessing {

bool showAiRow(QWidget* label, QComboBox* box)
{
    CGlobal& settings = CGlobal::Instance();
    CZelRTCHelper* rtc = RtcHelper::instance();
    if (!settings.IsShowAINS()) {
        label->hide();
        box->hide();
        // Only the helper is switched off; the stored choice stays and applies again once the row
        // is shown.
        rtc->SetEnableAudioAiNs(false);
        return false;
    }
    label->show();
    box->show();
    const bool bOn = settings.IsOpenAINS();
    {
        // Without the blocker, setting the index would signal a change as if the user had made it.
        const QSignalBlocker block(box);
        box->setCurrentIndex(bOn ? 1 : 0);
    }
    rtc->SetEnableAudioAiNs(bOn);
    return true;
}

void chooseAi(int index)
{
    qInfo() << "[APP]on_comboBox_ai_currentIndexChanged index:" << index;
    CGlobal& settings = CGlobal::Instance();
    // A combo box reports -1 when nothing is selected; that is not a choice.
    if (index < 0 || !settings.IsShowAINS())
        return;
    settings.SetIsOpenAINS(index != 0);
    RtcHelper::instance()->SetEnableAudioAiNs(index != 0);
}

void chooseSpeakMode(int index)
{
    if (index < 0)
        return;
    CGlobal& settings = CGlobal::Instance();
    const bool bPersonal = index == 0;
    if (bPersonal == settings.IsAudioEnablePersonal())
        return;
    settings.SetAudioEnablePersonal(bPersonal);
    applySpeakMode();
}

void applySpeakMode()
{
    char zeros[8] = {};
    // Index 0 is stored as personal and sent as 1; index 1 is stored as not personal and sent as
    // 0.
    RtcHelper::instance()->SetAudioOption(kSpeakModeOption, zeros, CGlobal::Instance().IsAudioEnablePersonal() ? 1 : 0);
}

} // namespace AudioProcessing
