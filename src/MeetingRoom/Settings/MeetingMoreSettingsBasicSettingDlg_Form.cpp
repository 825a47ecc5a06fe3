// The meeting settings' form: the frame, the tab buttons and the widgets of
// the three pages at their places.
#include "MeetingRoom/Settings/MeetingMoreSettingsBasicSettingDlg.h"

#include "Component/MeetingRoomCombox.h"
#include "MeetingRoom/Subtitles/MainUiSubtitleFontExample.h"

#include <QCheckBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// Builds a caption sized to its own text. That width matters later: setShowSaveContent places the
// screenshot tip icon at the right edge of its label. The bInfo flag is stored as a dynamic
// property, so a style sheet can tell the smaller explanatory lines from the titles.
QLabel* placedLabel(QWidget* page, const char* name, const QString& text, int x, int y, bool bInfo = false)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QLatin1String(name));
    label->setProperty("info", bInfo);
    label->adjustSize();
    label->move(x, y);
    return label;
}

// The switch gets a fixed 48 by 24 box and no state or connection here. Its object name is the
// only handle besides the pointer kept in the form.
QCheckBox* placedSwitch(QWidget* page, const char* name, int x, int y)
{
    auto* box = new QCheckBox(page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, y, 48, 24);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// All drop-downs share one column: x 300 plus width 200 ends at 500, which leaves a 20 pixel
// margin in the 520 pixel page. Only the row's y differs, and the items are added elsewhere.
MeetingRoomCombox* placedCombo(QWidget* page, const char* name, int y)
{
    auto* combo = new MeetingRoomCombox(page);
    combo->setObjectName(QLatin1String(name));
    combo->setGeometry(300, y, 200, 34);
    return combo;
}

// Checkable, so the chosen tab can stay pressed. With a width of 75 and callers stepping x by 105
// (20, 125, 230), 30 pixels stay free between two tabs.
QPushButton* tabButton(QWidget* frame, const char* name, const QString& text, int x)
{
    auto* button = new QPushButton(text, frame);
    button->setObjectName(QLatin1String(name));
    button->setCheckable(true);
    button->setGeometry(x, 20, 75, 31);
    return button;
}

} // namespace

void MeetingMoreSettingsBasicSettingDlg::buildForm()
{
    setObjectName(QStringLiteral("MeetingMoreSettingsBasicSettingDlg"));
    setWindowTitle(tr("会议设置"));
    resize(520, 602);
    Form& f = m_form;
    f.frmFrame = new QFrame(this);
    f.frmFrame->setObjectName(QStringLiteral("frmFrame"));
    f.frmFrame->setFrameShape(QFrame::StyledPanel);
    // The whole window: a row left below it shows the window's ground.
    f.frmFrame->setGeometry(0, 0, 520, 602);

    f.pbClose = new QPushButton(f.frmFrame);
    f.pbClose->setObjectName(QStringLiteral("pbClose"));
    f.pbClose->setFlat(true);
    f.pbClose->setIcon(QIcon(QStringLiteral(":/Image/close_20x20.svg")));
    f.pbClose->setGeometry(480, 16, 20, 20);

    f.pushButtonBasicSetting = tabButton(f.frmFrame, "pushButtonBasicSetting", tr("通用设置"), 20);
    f.pushButtonAdvanceSetting = tabButton(f.frmFrame, "pushButtonAdvanceSetting", tr("高级设置"), 125);
    f.pushButtonV2Subtitle = tabButton(f.frmFrame, "pushButtonV2Subtitle", tr("字幕设置"), 230);

    // The underline gets a frame shape but no geometry here, unlike its neighbours. The tab
    // buttons end at y 51 and the pages start at 57, so 6 pixels lie between them.
    f.line = new QFrame(f.frmFrame);
    f.line->setObjectName(QStringLiteral("line"));
    f.line->setFrameShape(QFrame::Panel);
    f.line->setLineWidth(0);

    f.stackedWidget = new QStackedWidget(f.frmFrame);
    f.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    f.stackedWidget->setGeometry(0, 57, 520, 531);
    // The pages start without a parent; addWidget below hands each to the stack, which then owns
    // it and everything built on it.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("page"));
    auto* host = new QWidget;
    host->setObjectName(QStringLiteral("page_2"));
    auto* subtitles = new QWidget;
    subtitles->setObjectName(QStringLiteral("pageV2Subtitle"));
    // The order of these three calls fixes the stack indexes 0, 1 and 2, which must stay equal to
    // TabGeneral, TabHost and TabSubtitle.
    f.stackedWidget->addWidget(general);
    f.stackedWidget->addWidget(host);
    f.stackedWidget->addWidget(subtitles);
    // Kept in the form because initHostPage makes the watermark tip a child of this page.
    f.page_2 = host;
    buildGeneralPage(general);
    buildHostPage(host);
    buildSubtitlePage(subtitles);
}

// A row with an explanation puts it 20 pixels below the title, for example 63 and 83 for dual
// screen, with the switch between the two lines' tops. The picture-in-picture row has no second
// line, so its label and switch share y 118.
void MeetingMoreSettingsBasicSettingDlg::buildGeneralPage(QWidget* page)
{
    Form& f = m_form;
    f.lblVoiceStimulation = placedLabel(page, "lblVoiceStimulation", tr("语音激励"), 20, 10);
    f.lblVoiceStimulationInfo =
        placedLabel(page, "lblVoiceStimulationInfo", tr("开启语音激励后，发言方的窗口将优先显示"), 20, 30, true);
    f.ckxVoiceStimulation = placedSwitch(page, "ckxVoiceStimulation", 450, 18);
    f.lblDoubleScreen = placedLabel(page, "lblDoubleScreen", tr("双屏模式"), 20, 63);
    f.lblDoubleScreenInfo =
        placedLabel(page, "lblDoubleScreenInfo", tr("开启后，视频画面和共享画面分别显示在两屏幕中"), 20, 83, true);
    f.checkBoxDoubleScreen = placedSwitch(page, "checkBoxDoubleScreen", 450, 68);
    f.lblPip = placedLabel(page, "lblPip", tr("画中画模式下自动隐藏小窗口"), 20, 118);
    f.checkBoxPip = placedSwitch(page, "checkBoxPip", 450, 118);
    f.lblHDVideo = placedLabel(page, "lblHDVideo", tr("高清视频会议"), 20, 154);
    f.lblHDVideoInfo = placedLabel(page, "lblHDVideoInfo", tr("开启后将支持1080P视频，对设备性能要求较高"), 20, 174, true);
    f.checkBoxHDVideo = placedSwitch(page, "checkBoxHDVideo", 450, 162);
}

// Captions whose pointer is dropped belong to rows that the host tab code neither moves nor hides;
// the page owns them. Captions kept in the form are those setShowSaveContent needs again.
void MeetingMoreSettingsBasicSettingDlg::buildHostPage(QWidget* page)
{
    Form& f = m_form;
    placedLabel(page, "lblEnterRange", tr("允许入会范围"), 20, 13);
    f.cbxEnterRange = placedCombo(page, "cbxEnterRange", 5);
    placedLabel(page, "lblQuietMode", tr("静音模式"), 20, 62);
    f.cbxQuietMode = placedCombo(page, "cbxQuietMode", 55);
    placedLabel(page, "lblIOMeetingTips", tr("进出会议提示通知范围"), 20, 112);
    f.cbxIOMeetingTips = placedCombo(page, "cbxIOMeetingTips", 105);
    placedLabel(page, "lblShareDesktop", tr("允许参会者共享"), 20, 167);
    f.ckxShareDesktop = placedSwitch(page, "ckxShareDesktop", 452, 165);
    placedLabel(page, "lblAllowUnmute", tr("允许参会者自我解除静音"), 20, 215);
    f.ckxAllowUnmute = placedSwitch(page, "ckxAllowUnmute", 452, 213);
    placedLabel(page, "lblAllowOpenCamera", tr("允许参会者开启摄像头"), 20, 263);
    f.ckxAllowOpenCamera = placedSwitch(page, "ckxAllowOpenCamera", 452, 261);
    // From here down the positions are only a starting layout: setShowSaveContent moves these rows
    // by role. The switches at 309, 357 and 405 already follow its 48 pixel step.
    f.lblSaveContent = placedLabel(page, "lblSaveContent", tr("保存会议内容到会议纪要"), 20, 311);
    f.ckxNeedSaveContent = placedSwitch(page, "ckxNeedSaveContent", 452, 309);
    f.labelShareWatermark = placedLabel(page, "labelShareWatermark", tr("会议水印"), 20, 359);
    f.checkBoxShareWatermark = placedSwitch(page, "checkBoxShareWatermark", 452, 357);
    f.labelForbidScreenShot = placedLabel(page, "labelForbidScreenShot", tr("会议禁止截屏"), 20, 400);
    // Has no text to take a size from, so it gets a fixed 16 by 16 box, which is also the hover
    // area that eventFilter reacts to.
    f.labelForbidScreenShotTip = new QLabel(page);
    f.labelForbidScreenShotTip->setObjectName(QStringLiteral("labelForbidScreenShotTip"));
    f.labelForbidScreenShotTip->setGeometry(114, 401, 16, 16);
    f.labelForbidScreenShotInfo =
        placedLabel(page, "labelForbidScreenShotInfo", tr("开启后请勿使用澜映匣投屏功能"), 20, 422, true);
    f.checkBoxForbidScreenShot = placedSwitch(page, "checkBoxForbidScreenShot", 452, 405);
    f.lblPassword = placedLabel(page, "lblPassword", tr("入会密码"), 20, 467);
    f.ckxNeedPasswod = placedSwitch(page, "ckxNeedPasswod", 452, 468);
    // The field ends at 490 + 34 = 524, inside the page's 531 pixels. A row added above it would
    // need the page and the window to grow.
    f.lePassword = new QLineEdit(page);
    f.lePassword->setObjectName(QStringLiteral("lePassword"));
    f.lePassword->setGeometry(20, 490, 171, 34);
    f.pbModify = new QPushButton(tr("保存"), page);
    f.pbModify->setObjectName(QStringLiteral("pbModify"));
    f.pbModify->setGeometry(197, 490, 48, 34);
}

// Unlike the host tab, whose drop-downs are filled in initHostPage, this page adds its items right
// here.
void MeetingMoreSettingsBasicSettingDlg::buildSubtitlePage(QWidget* page)
{
    Form& f = m_form;
    placedLabel(page, "label_srcLanguage", tr("声源语言"), 20, 13);
    f.combox_srcLanguage = placedCombo(page, "combox_srcLanguage", 5);
    placedLabel(page, "label_showDulLang", tr("字幕同时显示双语"), 20, 62);
    f.checkbox_showDulLang = placedSwitch(page, "checkbox_showDulLang", 450, 55);
    placedLabel(page, "label_showPos", tr("显示位置"), 20, 112);
    f.combox_showPos = placedCombo(page, "combox_showPos", 105);
    placedLabel(page, "label_showScreen", tr("显示屏幕"), 20, 167);
    f.combox_showScreen = placedCombo(page, "combox_showScreen", 155);
    placedLabel(page, "label_fontSize", tr("字号大小"), 20, 215);
    f.combox_fontSize = placedCombo(page, "combox_fontSize", 205);
    // Spans both columns, from the left margin at 20 to 500, where the drop-downs above it end.
    f.widgetFontExample = new MainUiSubtitleFontExample(page);
    f.widgetFontExample->setInMeetingLook(true);
    f.widgetFontExample->setObjectName(QStringLiteral("widgetFontExample"));
    f.widgetFontExample->setGeometry(20, 260, 480, 84);

    // The change handlers receive only an index, so the order of items in these four lists is part
    // of their meaning; insert or reorder only together with the handlers. Adding the first item
    // to an empty drop-down selects it and emits currentIndexChanged(0), which a handler connected
    // earlier would receive.
    for (const QString& item : {tr("简体中文"), QStringLiteral("English")})
        f.combox_srcLanguage->addItem(item);
    for (const QString& item : {tr("悬浮"), tr("侧边显示")})
        f.combox_showPos->addItem(item);
    for (const QString& item : {tr("主屏"), tr("扩展屏"), tr("同时显示")})
        f.combox_showScreen->addItem(item);
    // Runs from large to small, so index 0 is the largest size.
    for (const QString& item : {tr("大"), tr("中"), tr("小")})
        f.combox_fontSize->addItem(item);
}
