/*
 * Builds a small dialog from a switch and two language combos, fills it from CGlobal, and turns
 * clicks and choices into signals on the QGlobalDataSignals hub. The constructor first creates the
 * widgets, then loads the stored state, and connects the handlers last. Switching on and changing
 * a combo both go through emitLanguages, which reads the two combos with comboLanguage, so
 * listeners get spoken and display language as a pair. InitSpeechRecognize sends the same signal
 * for callers outside. The handlers write nothing back to CGlobal; they only read its
 * live-subtitle flag.
 */
#include "MeetingRoom/Settings/MeetingMoreSettingsSubtitleSettingDlg.h"

#include "CGlobal.h"
#include "Common/GenerateResources.h"
#include "Component/MeetingRoomCombox.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Settings/MeetingSettingsResources.h"
#include "PlatformOperateMac.h"
#include "QGlobalData.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"

#include <QCheckBox>
#include <QDebug>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>

MeetingMoreSettingsSubtitleSettingDlg::MeetingMoreSettingsSubtitleSettingDlg(QWidget* parent) : PlacedAsShown(parent)
{
    // The widgets come first, as Init and the connections below use the pointers in m_form. The
    // resources are registered before the style sheet is loaded, because its ":/qss" path is
    // looked up among them.
    buildForm();
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    MeetingSettingsResources::init();
    GenerateResources(this, QStringLiteral(":/qss/meetingmoresettingssubtitlesettingdlg.qss"));

    {
        // Loading stored values is no choice of the user's, so the three controls stay silent
        // while Init fills them; their handlers are connected only after this block.
        const QSignalBlocker b1(m_form.ckxSwitcher), b2(m_form.cbxCurrentLanguage), b3(m_form.cbxDisplayLanguage);
        Init();
    }
    using Self = MeetingMoreSettingsSubtitleSettingDlg;
    connect(m_form.pbClose, &QPushButton::clicked, this, &QDialog::close);
    // clicked follows the user's action, while toggled would also fire when CloseSubtileSwitch
    // unchecks the box from code and would announce a change nobody made.
    connect(m_form.ckxSwitcher, &QCheckBox::clicked, this, &Self::on_ckxSwitcher_clicked);
    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(m_form.cbxCurrentLanguage, indexChanged, this, &Self::on_cbxCurrentLanguage_currentIndexChanged);
    connect(m_form.cbxDisplayLanguage, indexChanged, this, &Self::on_cbxDisplayLanguage_currentIndexChanged);

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, [this](int iBtnType, QPushButton*) {
        if (iBtnType == 0)
            close();
    });
    // The title strip above already closes the dialog with its button 0, so the form's own close
    // button is created and connected but not shown.
    m_form.pbClose->hide();

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    SaveCaptureExclusion::follow(this);
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { close(); });
}

// Lays the form out by fixed coordinates in a 400 x 231 frame. The frame must exist before the
// label helper is used, since it is the parent of the labels and controls and deletes them with
// itself. The switch (332 + 48) and the combos (250 + 130) share the right edge 380.
void MeetingMoreSettingsSubtitleSettingDlg::buildForm()
{
    setObjectName(QStringLiteral("MeetingMoreSettingsSubtitleSettingDlg"));
    setWindowTitle(tr("字幕设置"));
    resize(400, 231);
    Form& f = m_form;
    f.frmFrame = new QFrame(this);
    f.frmFrame->setObjectName(QStringLiteral("frmFrame"));
    f.frmFrame->setFrameShape(QFrame::StyledPanel);
    f.frmFrame->setGeometry(0, 0, 400, 231);
    const auto label = [&f](const char* name, const QString& text, const QRect& place) {
        auto* l = new QLabel(text, f.frmFrame);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(place);
        return l;
    };
    f.lblSubtitle = label("lblSubtitle", tr("字幕设置"), QRect(16, 16, 341, 22));
    f.lblSwitcher = label("lblSwitcher", tr("开启字幕"), QRect(16, 62, 311, 20));
    f.ckxSwitcher = new QCheckBox(f.frmFrame);   // a switch: the style draws it, no text
    f.ckxSwitcher->setObjectName(QStringLiteral("ckxSwitcher"));
    f.ckxSwitcher->setGeometry(332, 60, 48, 24);
    f.lblCurrentLanguage = label("lblCurrentLanguage", tr("说话时使用的语言："), QRect(16, 120, 231, 20));
    f.cbxCurrentLanguage = new MeetingRoomCombox(f.frmFrame);
    f.cbxCurrentLanguage->setObjectName(QStringLiteral("cbxCurrentLanguage"));
    f.cbxCurrentLanguage->setGeometry(250, 115, 130, 34);
    f.lblDisplayLanguage = label("lblDisplayLanguage", tr("字幕显示语言："), QRect(16, 166, 231, 20));
    f.cbxDisplayLanguage = new MeetingRoomCombox(f.frmFrame);
    f.cbxDisplayLanguage->setObjectName(QStringLiteral("cbxDisplayLanguage"));
    f.cbxDisplayLanguage->setGeometry(250, 160, 130, 34);
    f.pbClose = new QPushButton(f.frmFrame);
    f.pbClose->setObjectName(QStringLiteral("pbClose"));
    f.pbClose->setFlat(true);
    f.pbClose->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    f.pbClose->setGeometry(364, 16, 20, 20);
}

MeetingMoreSettingsSubtitleSettingDlg::LanguageType MeetingMoreSettingsSubtitleSettingDlg::languageOfLocale(
    const QLocale& locale)
{
    // The region plays no part: zh_TW gives Chinese like zh_CN, and fr_FR gives English.
    return locale.language() == QLocale::Chinese ? Language_Chinese : Language_English;
}

void MeetingMoreSettingsSubtitleSettingDlg::Init()
{
    CGlobal& settings = CGlobal::Instance();
    m_form.ckxSwitcher->setChecked(settings.m_bShowLiveSubtitle);
    m_eSystemLanguage = languageOfLocale(QLocale::system());
    for (MeetingRoomCombox* combo : {m_form.cbxCurrentLanguage, m_form.cbxDisplayLanguage}) {
        // The item's index is not its language code. The first item carries the code of the system
        // language, so on a Chinese system the three items hold 0, 0, 1: index 2 is English, whose
        // code is 1. The order matters too, because the settings store the index.
        combo->addItem(tr("系统语言"), m_eSystemLanguage);
        combo->addItem(tr("中文"), Language_Chinese);
        combo->addItem(tr("英文"), Language_English);
    }
    // A stored index outside the list falls back to the system language: with three items, 5 or -1
    // gives item 0, and the log keeps the odd value.
    const auto itemOf = [](const MeetingRoomCombox* combo, int index) {
        if (index >= 0 && index < combo->count())
            return index;
        qInfo() << "[APP]subtitle language item out of range:" << index;
        return 0;
    };
    m_form.cbxCurrentLanguage->setCurrentIndex(itemOf(m_form.cbxCurrentLanguage, settings.m_iSubtitleSpokenIndex));
    m_form.cbxDisplayLanguage->setCurrentIndex(itemOf(m_form.cbxDisplayLanguage, settings.m_iSubtitleDisplayIndex));
}

int MeetingMoreSettingsSubtitleSettingDlg::comboLanguage(const MeetingRoomCombox* combo) const
{
    const QVariant value = combo->currentData();
    // A combo without a current item has no data; the system language then stands in, so a valid
    // code is sent in any case.
    return value.isValid() ? value.toInt() : m_eSystemLanguage;
}

void MeetingMoreSettingsSubtitleSettingDlg::emitLanguages()
{
    emit QGlobalDataSignals::Instance().sigSubtitleChangeLanguage(comboLanguage(m_form.cbxCurrentLanguage),
                                                                  comboLanguage(m_form.cbxDisplayLanguage));
}

void MeetingMoreSettingsSubtitleSettingDlg::InitSpeechRecognize(int iType)
{
    qInfo() << "InitSpeechRecognize, iSourceType:" << iType;
    // Only the spoken language can be overridden: iType 1 sends English as spoken with whatever
    // the display combo holds, and the combo itself is left unchanged.
    const int iSpoken = iType == -1 ? comboLanguage(m_form.cbxCurrentLanguage) : iType;
    emit QGlobalDataSignals::Instance().sigSubtitleChangeLanguage(iSpoken, comboLanguage(m_form.cbxDisplayLanguage));
}

void MeetingMoreSettingsSubtitleSettingDlg::CloseSpeechRecognize()
{
    emit QGlobalDataSignals::Instance().sigSubtitleStartRecognition(false);
}

void MeetingMoreSettingsSubtitleSettingDlg::CloseSubtileSwitch() { m_form.ckxSwitcher->setChecked(false); }

void MeetingMoreSettingsSubtitleSettingDlg::on_ckxSwitcher_clicked(bool checked)
{
    qInfo() << "on_ckxSwitcher_clicked, bChecked:" << checked;
    if (!checked) {
        emit QGlobalDataSignals::Instance().sigSubtitleOpenSubtitle(false);
        return;
    }
    // Switching on is announced by the language pair alone; sigSubtitleOpenSubtitle is sent here
    // just for switching off.
    emitLanguages();
}

void MeetingMoreSettingsSubtitleSettingDlg::on_cbxCurrentLanguage_currentIndexChanged(int index)
{
    qInfo() << "on_cbxCurrentLanguage_currentIndexChanged, arg1:" << index;
    // While live subtitles are off, a new choice is not announced. It stays in the combo, and
    // emitLanguages picks it up when the switch is turned on.
    if (CGlobal::Instance().m_bShowLiveSubtitle)
        emitLanguages();
}

void MeetingMoreSettingsSubtitleSettingDlg::on_cbxDisplayLanguage_currentIndexChanged(int index)
{
    qInfo() << "on_cbxDisplayLanguage_currentIndexChanged, arg1:" << index;
    if (CGlobal::Instance().m_bShowLiveSubtitle)
        emitLanguages();
}

void MeetingMoreSettingsSubtitleSettingDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        showNormal();
        raise();
        m_bDragging = true;
        // The grip point relative to the window's corner: pressed at (500, 300) with the window at
        // (400, 200), the offset is (100, 100), and a move to (520, 310) puts the window at (420,
        // 210).
        m_ptOffset = event->globalPos() - pos();
        event->accept();
    }
    QDialog::mousePressEvent(event);
}

void MeetingMoreSettingsSubtitleSettingDlg::mouseMoveEvent(QMouseEvent* event)
{
    if (m_bDragging && (event->buttons() & Qt::LeftButton)) {
        const QPoint ptTo = event->globalPos() - m_ptOffset;
        move(ptTo);
        event->accept();
        emit mouseButtonMove(ptTo);
        emit signalMainWindowMove();
    }
    QDialog::mouseMoveEvent(event);
}

void MeetingMoreSettingsSubtitleSettingDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bDragging = false;
    QDialog::mouseReleaseEvent(event);
}

void MeetingMoreSettingsSubtitleSettingDlg::showEvent(QShowEvent* event)
{
    // Paired with the false sent by hideEvent, so listeners can track whether this dialog is on
    // screen.
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, true);
    QDialog::showEvent(event);
}

void MeetingMoreSettingsSubtitleSettingDlg::hideEvent(QHideEvent* event)
{
    emit QGlobalDataSignals::Instance().sigWBDialogShow(this, false);
    QDialog::hideEvent(event);
}
