// The settings object's in-meeting device settings: the chosen microphone,
// speaker and camera, the mirror, AI noise suppression and the speaking
// mode, persisted in the library's store; and the pickers' stay-on-top call.
#include "CGlobal.h"
#include "PlatformOperateMac.h"

#include "sim/Calls.h"

#include <QFileInfo>
#include <QWidget>

using namespace ZelSimInternal;

namespace {
// Loading and saving share these keys. Renaming one leaves the values that users have already
// stored unread, and the default comes back.
const QString kMicNameKey = QStringLiteral("audio/micName");
const QString kSpeakerNameKey = QStringLiteral("audio/speakerName");
const QString kCameraKey = QStringLiteral("video/selectCamera");
const QString kMirrorKey = QStringLiteral("video/mirror");
const QString kAiNsKey = QStringLiteral("audio/aiNs");
const QString kPersonalKey = QStringLiteral("audio/personal");
const QString kSystemDefaultName = QStringLiteral("系统默认");
} // namespace

// Part of CGlobal::load(), so a reload replaces a device choice that was not saved. Noise
// suppression and the speaking mode are not loaded here: their getters read the store at each
// call.
void CGlobal::loadDeviceChoice()
{
    m_qstrMicName = loadValue(kMicNameKey, kSystemDefaultName).toString();
    m_qstrSpeakerName = loadValue(kSpeakerNameKey, kSystemDefaultName).toString();
    m_qstrSelectCameraID = loadValue(kCameraKey, QString()).toString();
    m_bCameraMirror = loadValue(kMirrorKey, false).toBool();
}

// Takes no value: the caller sets m_qstrMicName first, and this writes it. The speaker and camera
// calls below work the same way.
void CGlobal::SaveLocalAudioInput()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalAudioInput"), {m_qstrMicName});
    saveValue(kMicNameKey, m_qstrMicName);
}

void CGlobal::SaveLocalAudioOutput()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalAudioOutput"), {m_qstrSpeakerName});
    saveValue(kSpeakerNameKey, m_qstrSpeakerName);
}

void CGlobal::SaveLocalVideoSelectCamera()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalVideoSelectCamera"), {m_qstrSelectCameraID});
    saveValue(kCameraKey, m_qstrSelectCameraID);
}

// Changes the mirror in memory only. SaveLocalVideoCameraMirror() makes it last; a reload before
// that brings the stored value back.
void CGlobal::SetCameraMirror(bool mirror)
{
    journalOnly(QStringLiteral("CGlobal::SetCameraMirror"), {mirror});
    m_bCameraMirror = mirror;
}

void CGlobal::SaveLocalVideoCameraMirror()
{
    journalOnly(QStringLiteral("CGlobal::SaveLocalVideoCameraMirror"), {m_bCameraMirror});
    saveValue(kMirrorKey, m_bCameraMirror);
}

// The sound lies beside the settings file, in the "zelsdk" folder of the user data. Whether it
// exists is left to the caller to check.
QString CGlobal::GetTestSpeakerAudioFile() const
{
    return QFileInfo(settingsFile()).absolutePath() + QStringLiteral("/testspeaker.wav");
}

// Whether the choice is offered comes from the simulated service's state; whether it is on comes
// from the store, through IsOpenAINS().
bool CGlobal::IsShowAINS() const
{
    return service().withState([](SimState& s) { return s.deviceSettings.showAINS; });
}

// On until the user has stored a choice.
bool CGlobal::IsOpenAINS() const { return loadValue(kAiNsKey, true).toBool(); }

void CGlobal::SetIsOpenAINS(bool on)
{
    journalOnly(QStringLiteral("CGlobal::SetIsOpenAINS"), {on});
    saveValue(kAiNsKey, on);
}

bool CGlobal::IsAudioEnablePersonal() const { return loadValue(kPersonalKey, false).toBool(); }

void CGlobal::SetAudioEnablePersonal(bool personal)
{
    journalOnly(QStringLiteral("CGlobal::SetAudioEnablePersonal"), {personal});
    saveValue(kPersonalKey, personal);
}

// Raises the top-level window that holds w, once. The window flags are not changed, so another
// window can cover it later. A null w is journalled with an empty name and does nothing more.
void PlatformOperateMac::ShowMostTop(QWidget* w)
{
    journalOnly(QStringLiteral("PlatformOperateMac::ShowMostTop"), {w ? w->objectName() : QString()});
    if (w)
        w->window()->raise();
}
