// The subtitle tab of the meeting settings: spoken language, bilingual
// subtitles, position, screen and font size. Choices go to the subtitle
// store at once and are saved once per opening of the dialog, on hide.
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"

#include "Common/Toast.h"
#include "Component/MeetingRoomCombox.h"
#include "Controller/MeetingController.h"
#include "GlobalSubtitleData.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QPushButton>

namespace {

// The font-size item of a pixel size: 16 small (2), 20 medium (1), else large (0).
int fontSizeItem(int iPixels) { return iPixels == 16 ? 2 : iPixels == 20 ? 1 : 0; }

// An index the combo holds, else its first item: the store may hold
// anything a former version or a damaged file left there.
int subtitleItemOf(const QComboBox* combo, int index, const char* what)
{
    if (index >= 0 && index < combo->count())
        return index;
    qInfo() << "[APP]subtitle setting" << what << "out of range:" << index;
    return 0;
}

bool roomWindowIsLarge()
{
    const MeetingRoomDialog* room = MeetingController::Instance()->GetActiveMeetingDialog();
    return room && (room->IsFullScreen() || room->isMaximized());
}

} // namespace

void MeetingMoreSettingsBasicSettingDlg::InitV2SubtitleUI()
{
    Form& f = m_form;
    // Loading the store into the controls is no change of the user's.
    const QSignalBlocker b1(f.combox_srcLanguage), b2(f.combox_showPos), b3(f.combox_showScreen),
        b4(f.combox_fontSize), b5(f.checkbox_showDulLang);
    f.combox_srcLanguage->setCurrentIndex(
        subtitleItemOf(f.combox_srcLanguage, CGlobalSubtitleData::iSrcLanguageType, "language"));
    f.combox_showPos->setCurrentIndex(subtitleItemOf(f.combox_showPos, CGlobalSubtitleData::iPosition, "position"));
    f.combox_showScreen->setCurrentIndex(
        subtitleItemOf(f.combox_showScreen, CGlobalSubtitleData::iShowScreenType, "screen"));
    f.combox_fontSize->setCurrentIndex(fontSizeItem(CGlobalSubtitleData::iFontSizeType));
    f.checkbox_showDulLang->setChecked(CGlobalSubtitleData::bOpenDulLanguage);
}

void MeetingMoreSettingsBasicSettingDlg::on_combox_fontSize_currentIndexChanged(int index)
{
    m_form.widgetFontExample->SetFontType(index);
    m_bSubtitleChanged = true;
}

void MeetingMoreSettingsBasicSettingDlg::on_combox_showPos_currentIndexChanged(int index)
{
    if (roomWindowIsLarge()) {
        const QSignalBlocker block(m_form.combox_showPos);
        m_form.combox_showPos->setCurrentIndex(CGlobalSubtitleData::iPosition);
        return;
    }
    CGlobalSubtitleData::iPosition = index;
    if (CGlobalSubtitleData::bOpenV2Subtitle)
        emit QGlobalDataSignals::Instance().sigSubtitlePositionChange();
    m_bSubtitleChanged = true;
}

void MeetingMoreSettingsBasicSettingDlg::on_combox_srcLanguage_currentIndexChanged(int index)
{
    qInfo() << "combox_srcLanguage currentIndexChanged";
    CGlobalSubtitleData::iSrcLanguageType = index;
    QGlobalFunc::ReconnectAudioNmai();
    m_bSubtitleChanged = true;
    QGlobalFunc::CheckLanguageSettings();
}

void MeetingMoreSettingsBasicSettingDlg::on_combox_showScreen_currentIndexChanged(int index)
{
    if (index != 0 && !ExtendScreenManager::GetInstance()->IsHasDulScreen()) {
        roomToast(tr("未检测到扩展屏设备"));
        // The combo shows what is in force, not the refused choice.
        const QSignalBlocker block(m_form.combox_showScreen);
        m_form.combox_showScreen->setCurrentIndex(
            subtitleItemOf(m_form.combox_showScreen, CGlobalSubtitleData::iShowScreenType, "screen"));
        return;
    }
    CGlobalSubtitleData::iShowScreenType = index;
    if (CGlobalSubtitleData::bOpenV2Subtitle)
        emit QGlobalDataSignals::Instance().sigShowSwitchScreenChange();
    m_bSubtitleChanged = true;
}

void MeetingMoreSettingsBasicSettingDlg::on_checkbox_showDulLang_stateChanged(int state)
{
    qInfo() << "checkbox_showDulLang stateChanged";
    CGlobalSubtitleData::bOpenDulLanguage = state == Qt::Checked;
    m_bSubtitleChanged = true;
    if (CGlobalSubtitleData::bOpenV2Subtitle)
        emit QGlobalDataSignals::Instance().sigUpdateV2Subtitle();
    QGlobalFunc::CheckLanguageSettings();
}

void MeetingMoreSettingsBasicSettingDlg::onClickSubtitleItemBtn(int iBtnType)
{
    qInfo() << "sigClickSubtitleItemBtn, iBtnType:" << iBtnType;
    if (iBtnType == 2) {
        CGlobalSubtitleData::iPosition = 1;
        const QSignalBlocker block(m_form.combox_showPos);
        m_form.combox_showPos->setCurrentIndex(1);
    } else if (iBtnType == 1) {
        showNormal();
        raise();
        m_form.pushButtonV2Subtitle->setChecked(true);
        btnSettingGroupClicked(TabSubtitle);
    }
}

void MeetingMoreSettingsBasicSettingDlg::onOpenV2Subtitle(bool bOpen)
{
    if (!bOpen)
        return;
    const QSignalBlocker block(m_form.combox_showPos);
    m_form.combox_showPos->setCurrentIndex(subtitleItemOf(m_form.combox_showPos, CGlobalSubtitleData::iPosition, "position"));
}
