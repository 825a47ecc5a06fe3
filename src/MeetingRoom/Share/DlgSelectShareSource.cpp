/*
 * Shows the displays, a whiteboard and the open windows as a grid of tiles and turns the selected
 * one into a share request. showEvent rebuilds the tiles in that order and hideEvent deletes them;
 * tiles, name labels and thumbnails sit in three vectors that share one index, which the source
 * records also store. OK sends the request for m_iSelIndex, keeps the type and position of an
 * accepted one and closes. TestShareType then announces that choice through the hub, and the info
 * getters look up its record.
 */
#include "MeetingRoom/Share/DlgSelectShareSource.h"

#include "Common/GenerateResources.h"
#include "Common/RtcHelper.h"
#include "Common/Toast.h"
#include "Component/PlainToolTip.h"
#include "Component/WidgetMacTitle.h"
#include "Component/WindowKind.h"
#include "MeetingRoom/Share/ExtendScreenManager.h"
#include "MeetingRoom/Share/MeetingRoomShareManager.h"
#include "MeetingRoom/Share/ShareSourceTiles.h"
#include "QGlobalData.h"
#include "QGlobalDataSignals.h"
#include "QGlobalFunc.h"
#include "SaveCaptureExclusion.h"

#include "CGlobal.h"
#include "PlatformOperateMac.h"
#include "ShareManager.h"
#include "ZelRTCHelper.h"
#include "ZelSignalHelper.h"

#include <QDebug>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kToastMs = 3000;
constexpr int kLabelLeft = 7;
constexpr int kLabelTop = 97;
constexpr int kLabelWidth = 147;
constexpr int kLabelHeight = 20;
constexpr int kElideWidth = 141;
constexpr int kBoardIconWidth = 88;
constexpr int kBoardIconHeight = 60;
constexpr int kGridSpacing = 12;
constexpr int kScrollLeft = 20;
constexpr int kScrollTop = 50;

// The font the style sheet paints names with; labelFont() must describe the same one.
const char kLabelFont[] = "font-family:Microsoft YaHei;font-size:14px;";

QString boardImagePath()
{
    return QGlobalFunc::m_bIsNewSkin ? QStringLiteral(":/Image/skin2/VideoSvg/baiban_2x.png")
                                     : QStringLiteral(":/Image/baiban_2x.png");
}

// addTile measures names with this font while kLabelFont paints them. If family or size differ,
// names are elided too early or run out of their label.
QFont labelFont()
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    return font;
}

void toast(const QString& qstrText)
{
    Toast::showTipMeetingRoom(qstrText, nullptr, nullptr, QString(), kToastMs, true);
}

// Turns a null name of a source entry into empty text, so callers can convert it without a check
// of their own.
const char* orEmpty(const char* psz) { return psz ? psz : ""; }

} // namespace

// ---- the scroll area ----------------------------------------------------------------

UScrollArea::UScrollArea(QWidget* parent) : QScrollArea(parent)
{
    const QString pop = GenerateResources::GetPopDlgBkColor();
    const QString handle = GenerateResources::GetBtnCancelColor();
    // %1 stands in several places; one arg call with both colours replaces each of them in a
    // single pass.
    verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{background:%1;width:16px;margin:0px 0px 0px 10px;border:none;}"
                       "QScrollBar::handle:vertical{background:%2;border-radius:3px;width:6px;"
                       "min-height:120px;max-height:120px;}"
                       "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical,"
                       "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{border:none;background:%1;}"
                       "QScrollBar::up-arrow:vertical,QScrollBar::down-arrow:vertical{border:none;background:%1;"
                       "color:none;}")
            .arg(pop, handle));
    // Without a selector the rule reaches the child widgets too, so the area behind the tiles gets
    // the same colour.
    setStyleSheet(QStringLiteral("background-color: %1;").arg(pop));
}

void UScrollArea::scrollContentsBy(int dx, int dy)
{
    // The base class moves the content first, so the signal reports a finished scroll. A receiver
    // can tell the end of the list by value equal to maximum.
    QScrollArea::scrollContentsBy(dx, dy);
    emit scrollTo(verticalScrollBar()->value(), verticalScrollBar()->maximum());
}

// ---- the picker ---------------------------------------------------------------------

DlgSelectShareSource::DlgSelectShareSource(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelectShareSource"));
    setWindowTitle(tr("选择共享内容"));
    // Its corners as round as its style sheet paints its frame.
    WindowKind::setUp(this, WindowKind::Kind::Dialog, QString(), {}, 4);
    setFixedSize(720, 529);
    buildForm();
    GenerateResources(this, QStringLiteral(":/qss/meetingroom/dlgselectsharesource.qss"));

    m_pMacTitle = WidgetMacTitle::createCloseOnly(this);
    connect(m_pMacTitle, &WidgetMacTitle::myClickMacButton, this, &DlgSelectShareSource::onClickMacBtn);

    QGlobalDataSignals& hub = QGlobalDataSignals::Instance();
    connect(&hub, &QGlobalDataSignals::sigShowMainWidget, this, [this](int, const QString&) { unselectAndClose(); });
    // Out of a whiteboard picture while it is saved.
    SaveCaptureExclusion::follow(this);
    // The options as the meeting holds them; each showing reads them again.
    setCheckLook(m_pBtnShareAudio, CGlobal::Instance().m_bEnableShareAudio);
    // Only the pictures are set here; the checked states of both buttons are set by showEvent.
    setCheckLook(m_pBtnSmoothFirst, CGlobal::Instance().IsSmoothFirst());
}

// Writes the settings and touches no control. The dialog takes up the smooth-first value at its
// next showEvent.
void DlgSelectShareSource::ResetShareOptions()
{
    qInfo() << "[APP]share options reset: computer sound and smooth-first off";
    CGlobal::Instance().m_bEnableShareAudio = false;
    CGlobal::Instance().SetSmoothFirst(false);
}

DlgSelectShareSource::~DlgSelectShareSource() = default;

void DlgSelectShareSource::buildForm()
{
    m_pFrame = new QFrame(this);
    m_pFrame->setObjectName(QStringLiteral("frameShareScreen"));
    m_pFrame->setGeometry(0, 0, 720, 529);

    m_pBtnClose = new QPushButton(m_pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("pushButtonClose"));
    m_pBtnClose->setGeometry(684, 18, 20, 20);
    m_pBtnClose->hide();

    m_pTitle = new QLabel(tr("选择共享内容"), m_pFrame);
    m_pTitle->setObjectName(QStringLiteral("labelScreenShareTitle"));
    m_pTitle->setAlignment(Qt::AlignCenter);
    m_pTitle->setGeometry((720 - 240) / 2, 16, 240, 22);

    m_pScrollArea = new UScrollArea(m_pFrame);
    m_pScrollArea->setObjectName(QStringLiteral("scrollAreaScreenShare"));
    m_pScrollArea->setGeometry(kScrollLeft, kScrollTop, 696, 393);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    m_pScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScrollArea->setWidgetResizable(true);
    // Created without a parent because setWidget below hands it over to the scroll area, which
    // then deletes it.
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    m_pContainer = new QWidget(content);
    m_pContainer->setObjectName(QStringLiteral("contactContainer"));
    m_pGrid = new QGridLayout(m_pContainer);
    m_pGrid->setContentsMargins(0, 0, 0, 0);
    m_pGrid->setHorizontalSpacing(kGridSpacing);
    m_pGrid->setVerticalSpacing(kGridSpacing);
    // The alignment keeps the grid at its own size in the top left corner and the stretch takes
    // the height left over, so a few tiles stay packed instead of spreading out.
    contentLayout->addWidget(m_pContainer, 0, Qt::AlignTop | Qt::AlignLeft);
    contentLayout->addStretch();
    m_pScrollArea->setWidget(content);

    // The check boxes are checkable push buttons whose mark is a style sheet image. A click
    // toggles isChecked by itself, but the picture changes only through setCheckLook.
    const auto checkBox = [this](const char* name, const QRect& geometry) {
        auto* box = new QPushButton(m_pFrame);
        box->setObjectName(QLatin1String(name));
        box->setFlat(true);
        box->setCheckable(true);
        box->setGeometry(geometry);
        return box;
    };
    const auto label = [this](const char* name, const QString& text, const QRect& geometry) {
        auto* lbl = new QLabel(text, m_pFrame);
        lbl->setObjectName(QLatin1String(name));
        lbl->setGeometry(geometry);
        return lbl;
    };
    m_pBtnShareAudio = checkBox("pbShareAudio", QRect(20, 485, 16, 16));
    m_pLblShareAudio = label("label_share_audio", tr("同时共享电脑声音"), QRect(42, 483, 151, 20));
    // A starting place only: showEvent moves this pair to where the hidden sound option stands.
    m_pBtnSmoothFirst = checkBox("pushButtonSmoothFirst", QRect(180, 485, 16, 16));
    m_pLblSmoothFirst = label("label_custom_order", tr("共享画面流畅度优先"), QRect(200, 482, 151, 20));

    m_pBtnVCDSetting = new QPushButton(QIcon(QStringLiteral(":/Image/share_arrow.svg")), tr("HDMI共享源设置"), m_pFrame);
    m_pBtnVCDSetting->setObjectName(QStringLiteral("pushButtonVCDSetting"));
    m_pBtnVCDSetting->setGeometry(360, 477, 131, 28);
    m_pBtnVCDSetting->hide();

    m_pBtnCancel = new QPushButton(tr("取消"), m_pFrame);
    m_pBtnCancel->setObjectName(QStringLiteral("pushButtonScreenShareCancel"));
    m_pBtnCancel->setGeometry(530, 475, 80, 34);
    m_pBtnOk = new QPushButton(tr("确定"), m_pFrame);
    m_pBtnOk->setObjectName(QStringLiteral("pushButtonScreenShareOk"));
    m_pBtnOk->setGeometry(622, 475, 80, 34);

    connect(m_pBtnOk, &QPushButton::clicked, this, &DlgSelectShareSource::on_pushButtonScreenShareOk_clicked);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &DlgSelectShareSource::on_pushButtonScreenShareCancel_clicked);
    connect(m_pBtnClose, &QPushButton::clicked, this, &DlgSelectShareSource::on_pushButtonClose_clicked);
    connect(m_pBtnShareAudio, &QPushButton::clicked, this, &DlgSelectShareSource::on_pbShareAudio_clicked);
    connect(m_pBtnSmoothFirst, &QPushButton::clicked, this, &DlgSelectShareSource::on_pushButtonSmoothFirst_clicked);
    connect(m_pBtnVCDSetting, &QPushButton::clicked, this, &DlgSelectShareSource::on_pushButtonVCDSetting_clicked);
}

// Prepares the dialog before the base class handles the event. It has to rebuild the tiles each
// time, because hiding deleted them.
void DlgSelectShareSource::showEvent(QShowEvent* event)
{
    refresh();
    if (!m_vecTiles.empty()) {
        // Tile 0 is the first display, or the whiteboard if no display was listed. The index is
        // set directly, as the old one refers to tiles that are gone.
        m_iSelIndex = 0;
        setTileLook(0, true);
    }
    // No computer sound is shared from here: the option waits hidden.
    m_pBtnShareAudio->hide();
    m_pLblShareAudio->hide();
    // Switched off along with hiding, because OK reads isChecked and would otherwise ask for sound
    // through an option the user cannot see.
    m_pBtnShareAudio->setChecked(false);
    m_pBtnSmoothFirst->move(m_pBtnShareAudio->pos());
    m_pLblSmoothFirst->move(m_pLblShareAudio->pos());
    const bool bSmoothFirst = CGlobal::Instance().IsSmoothFirst();
    qInfo() << "bSmoothFirst:" << (bSmoothFirst ? "true" : "false");
    // setChecked raises no clicked signal, so the slot is called by hand below to paint the mark;
    // the value it stores is the one just read.
    m_pBtnSmoothFirst->setChecked(bSmoothFirst);
    on_pushButtonSmoothFirst_clicked(bSmoothFirst);
    m_pBtnVCDSetting->hide();
    QDialog::showEvent(event);
}

// Deletes the widgets but keeps m_vecScreens and m_vecWins: the accepted source is still looked up
// through the getters after the dialog has closed. The records last until the next refresh.
void DlgSelectShareSource::hideEvent(QHideEvent* event)
{
    clearTiles();
    QDialog::hideEvent(event);
}

void DlgSelectShareSource::clearTiles()
{
    for (QPushButton* tile : m_vecTiles) {
        m_pGrid->removeWidget(tile);
        // Deleting at once is possible because a tile's click handler only selects; no tile is
        // deleted from inside its own click.
        delete tile;   // with its name label and thumbnail
    }
    // Labels and thumbnails were children of the deleted tiles, so their pointers are only
    // dropped. The three vectors must be emptied together, or one index would no longer mean the
    // same tile in each.
    m_vecTiles.clear();
    m_vecLabels.clear();
    m_vecThumbs.clear();
}

// Reads the helper's current sources into records and tiles. Displays come first, then the
// whiteboard, then windows, and RequestShare and showEvent depend on that order.
void DlgSelectShareSource::refresh()
{
    clearTiles();
    m_vecScreens.clear();
    m_vecWins.clear();
    CZelRTCHelper* rtc = RtcHelper::instance();
    IZelShareSourceCollection* windows = rtc->GetWindowSourceCollection();
    IZelShareSourceCollection* displays = rtc->GetDisplaySourceCollection();
    // A missing collection counts as empty, so the whiteboard is offered even when the helper
    // lists nothing.
    const int iWindows = windows ? windows->GetCount() : 0;
    const int iDisplays = displays ? displays->GetCount() : 0;
    qInfo() << "[APP]DlgSelectShareSource displays:" << iDisplays << ", windows:" << iWindows;

    // A missing image buffer is only logged; the tile is still made and can be selected.
    const auto pictureOf = [](const IZelShareSourceEntry* entry) {
        const ZelShareImageBuffer* buffer = entry->GetImageBuffer();
        if (!buffer)
            qInfo() << "pImgBuf==nullptr";
        return ShareSourceTiles::pixmapOf(buffer);
    };
    for (int i = 0; i < iDisplays; ++i) {
        IZelShareSourceEntry* entry = displays->GetEntry(i);
        if (!entry)
            continue;
        auto info = std::make_unique<ShareScreenInfo>();
        // Counted from the tiles made so far, not from i, so a skipped entry leaves no gap: with
        // entry 1 missing, entries 0 and 2 become tiles 0 and 1. It must be read before addTile
        // adds the tile.
        info->iIndex = int(m_vecTiles.size());
        info->qstrName = tr("显示器") + QString::fromLocal8Bit(orEmpty(entry->GetDisplayName()));
        info->pixmap = pictureOf(entry);
        // Name and picture are taken out before this; the entry must not be used once it is
        // released.
        displays->ReleaseEntry(entry);
        addTile(info->qstrName, info->pixmap, false);
        m_vecScreens.push_back(std::move(info));
    }

    // The whiteboard follows the displays, so its index equals their number: two displays are
    // tiles 0 and 1, the whiteboard is 2 and windows start at 3.
    m_iBoardIndex = int(m_vecScreens.size());
    addTile(tr("白板"), QPixmap(boardImagePath()), true);
    m_pScrollArea->move(kScrollLeft, m_pScrollArea->y());

    for (int i = 0; i < iWindows; ++i) {
        IZelShareSourceEntry* entry = windows->GetEntry(i);
        if (!entry)
            continue;
        // A window without an id could not be found again later, so it gets no tile. Its entry
        // still has to be given back.
        if (entry->GetWindowId() == 0) {
            windows->ReleaseEntry(entry);
            continue;
        }
        auto info = std::make_unique<ShareWinInfo>();
        info->winId = entry->GetWindowId();
        // The tile index differs from the window's place in m_vecWins: after two displays and the
        // whiteboard, the first window is tile 3 but place 0.
        info->iTileIndex = int(m_vecTiles.size());
        info->qstrTitle = ShareSourceTiles::windowName(QString::fromUtf8(orEmpty(entry->GetTitle())),
                                                       QString::fromUtf8(orEmpty(entry->GetOwnerName())));
        const QPixmap pixmap = pictureOf(entry);
        windows->ReleaseEntry(entry);
        addTile(info->qstrTitle, pixmap, false);
        m_vecWins.push_back(std::move(info));
    }
}

// Builds one tile with an optional name and thumbnail and appends it at the next index. Each call
// adds exactly one entry to each of the three vectors, null where the part is missing.
void DlgSelectShareSource::addTile(const QString& qstrText, const QPixmap& pixmap, bool bBoard)
{
    const QString qstrName = ShareSourceTiles::tileText(qstrText);
    const int iIndex = int(m_vecTiles.size());
    auto* tile = new QPushButton(m_pContainer);
    tile->setFixedSize(ShareSourceTiles::kTileWidth, ShareSourceTiles::kTileHeight);
    if (!qstrName.isEmpty())
        tile->setObjectName(QString::number(iIndex));
    // The tile knows its index itself: a tile without a name selects itself too.
    connect(tile, &QPushButton::clicked, this, [this, iIndex] { selectTile(iIndex); });
    m_vecTiles.push_back(tile);

    QLabel* name = nullptr;
    if (!qstrName.isEmpty()) {
        name = new QLabel(tile);
        // Window titles come from other programs: never rich text.
        name->setTextFormat(Qt::PlainText);
        name->setGeometry(kLabelLeft, kLabelTop, kLabelWidth, kLabelHeight);
        const QFontMetrics metrics(labelFont());
        // A name narrower than the 147 pixel label is centred. A longer one is set to the left and
        // cut to 141, which leaves 6 pixels free for small differences between measuring and
        // painting.
        if (metrics.horizontalAdvance(qstrName) < kLabelWidth) {
            name->setAlignment(Qt::AlignCenter);
            name->setText(qstrName);
        } else {
            name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            name->setText(metrics.elidedText(qstrName, Qt::ElideRight, kElideWidth));
        }
        name->setToolTip(PlainToolTip::of(qstrName));
    }
    // Pushed even when null, so that labels stay in step with the tiles. setTileLook reads the
    // null as a tile without a name.
    m_vecLabels.push_back(name);

    QLabel* thumb = nullptr;
    if (!pixmap.isNull() && pixmap.width() > 0) {
        thumb = new QLabel(tile);
        // The thumbnail, like the name label further down, lets the mouse through, so a click on
        // it lands on the tile button beneath.
        thumb->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (bBoard) {
            QPixmap icon = pixmap;
            // Draws the icon 88 logical pixels wide with its full detail: a picture of 176 pixels
            // gets the ratio 2. Smaller pictures keep 1 and are not enlarged.
            icon.setDevicePixelRatio(qMax(1.0, double(icon.width()) / kBoardIconWidth));
            thumb->setGeometry(ShareSourceTiles::kThumbLeft + (ShareSourceTiles::kThumbWidth - kBoardIconWidth) / 2,
                               ShareSourceTiles::kThumbTop + (ShareSourceTiles::kThumbHeight - kBoardIconHeight) / 2,
                               kBoardIconWidth, kBoardIconHeight);
            thumb->setPixmap(icon);
        } else {
            // Captured pictures are scaled into a rectangle worked out from their size, while the
            // whiteboard icon above keeps its own fixed box in the middle of the thumbnail area.
            thumb->setGeometry(ShareSourceTiles::thumbnailRect(pixmap.size()));
            thumb->setScaledContents(true);
            thumb->setPixmap(pixmap);
        }
    }
    m_vecThumbs.push_back(thumb);
    if (name)
        name->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Only now, since setTileLook reads the tile and its label from the vectors filled above.
    setTileLook(iIndex, false);
    // The quotient is the row and the remainder the column, so tiles fill each row from the left
    // before starting the next.
    m_pGrid->addWidget(tile, iIndex / ShareSourceTiles::kColumns, iIndex % ShareSourceTiles::kColumns,
                       Qt::AlignTop | Qt::AlignLeft);
}

void DlgSelectShareSource::setTileLook(int iIndex, bool bSelected)
{
    // m_iSelIndex keeps its value after hiding has deleted the tiles, so an unselect may come with
    // no tile to paint; it is then ignored.
    if (iIndex < 0 || size_t(iIndex) >= m_vecTiles.size())
        return;
    QPushButton* tile = m_vecTiles[size_t(iIndex)];
    QLabel* name = m_vecLabels[size_t(iIndex)];
    QString qstrTile;
    // The order of the cases matters: the selection colour wins over everything, a tile without a
    // name blends into the dialog's background, and only the others depend on the skin.
    if (bSelected)
        qstrTile = QStringLiteral("background: %1; border-radius: 4px;").arg(GenerateResources::GetBtnOkColor());
    else if (!name)
        qstrTile = QStringLiteral("background: %1; border-radius: 4px;").arg(GenerateResources::GetPopDlgBkColor());
    else if (QGlobalFunc::m_bIsNewSkin)
        qstrTile = QStringLiteral("background: #FFFFFF;border: 1px solid #E5E5E5; border-radius: 4px;");
    else
        qstrTile = QStringLiteral("background: %1; border-radius: 4px;").arg(GenerateResources::GetDlgBkColor());
    // Scoped to the tile: its labels keep their own look.
    tile->setStyleSheet(QStringLiteral("QPushButton{%1}").arg(qstrTile));
    // The label has a style sheet of its own, so its colour must be switched together with the
    // tile: white on the selection colour, the light font colour otherwise.
    if (name) {
        const QString qstrColor = bSelected ? QStringLiteral("#FFFFFF") : GenerateResources::GetFontColorLight();
        name->setStyleSheet(QStringLiteral("%1color:%2;border:none;background:transparent;")
                                .arg(QLatin1String(kLabelFont), qstrColor));
    }
}

void DlgSelectShareSource::selectTile(int iIndex)
{
    // The old tile is cleared before the new one is marked, so a second click on the selected tile
    // leaves it selected.
    if (m_iSelIndex >= 0 && size_t(m_iSelIndex) < m_vecTiles.size())
        setTileLook(m_iSelIndex, false);
    m_iSelIndex = iIndex;
    setTileLook(iIndex, true);
}

// No event processing here: a second click on OK waiting in the queue would
// confirm again, asking for a second share.
void DlgSelectShareSource::UnselectItem(int iIndex)
{
    setTileLook(iIndex, false);
}

// Null for an index out of range and also for a tile without a name.
QLabel* DlgSelectShareSource::nameLabelOf(int iTile) const
{
    return iTile >= 0 && size_t(iTile) < m_vecLabels.size() ? m_vecLabels[size_t(iTile)] : nullptr;
}

// Null for an index out of range and also for a source that gave no picture.
QLabel* DlgSelectShareSource::thumbnailOf(int iTile) const
{
    return iTile >= 0 && size_t(iTile) < m_vecThumbs.size() ? m_vecThumbs[size_t(iTile)] : nullptr;
}

void DlgSelectShareSource::unselectAndClose()
{
    // Before close(), because hiding deletes the tiles. Only the look changes; m_iSelIndex keeps
    // its number.
    UnselectItem(m_iSelIndex);
    close();
}

void DlgSelectShareSource::on_pushButtonScreenShareOk_clicked()
{
    // Set ahead of the request: RequestShare replaces it with 0 or 1 when a display is accepted,
    // and a whiteboard or window leaves the 2 in place.
    ShareManager::GetInstance()->SetShareDisplayStatus(2);
    // A failed request stores TypeNone and leaves the dialog open for another try. It also makes
    // both info getters return null, so an earlier choice cannot be taken for this one.
    m_iShareType = RequestShare();
    if (m_iShareType == TypeNone)
        return;
    unselectAndClose();
    CZelRTCHelper* rtc = RtcHelper::instance();
    // The check buttons belong to the form and not to the tiles, so they can still be read after
    // the close. Both options are sent whether on or off, which also switches off a value left by
    // an earlier share.
    const bool bShareAudio = m_pBtnShareAudio->isChecked();
    rtc->EnableShareAudio(bShareAudio);
    qInfo() << (bShareAudio ? "[APP]EnableShareAudio true" : "[APP]EnableShareAudio false");
    const bool bSmoothFirst = m_pBtnSmoothFirst->isChecked();
    rtc->SetQosPreference(bSmoothFirst);
    qInfo() << (bSmoothFirst ? "[APP]SetQosPreference true" : "[APP]SetQosPreference false");
    m_pBtnVCDSetting->hide();
}

// Finds what the selected tile stands for and asks the signal helper for that kind of share; 0
// from the helper counts as accepted. Returns the share type, or TypeNone after a message to the
// user. It only asks: the share itself is announced by TestShareType.
int DlgSelectShareSource::RequestShare()
{
    CZelSignalHelper* signal = CZelSignalHelper::GetInstance();
    if (m_iSelIndex == m_iBoardIndex) {
        if (signal->RequestpermissionShareBroad() == 0)
            return TypeBoard;
        toast(tr("请求共享白板接口失败"));
        return TypeNone;
    }
    for (const auto& screen : m_vecScreens) {
        if (screen->iIndex != m_iSelIndex)
            continue;
        int iWidth = 0;
        int iHeight = 0;
        ExtendScreenManager* screens = ExtendScreenManager::GetInstance();
        if (m_iSelIndex == 0)
            screens->GetMainScrSize(iWidth, iHeight);
        else
            screens->GetSecondScrSize(iWidth, iHeight);
        const QGlobalData& hub = QGlobalData::Instance();
        // The hub's present edit control and editor go along with the display's size, so they are
        // read at the moment of the request.
        if (signal->RequestpermissionShareScreen(iWidth, iHeight, hub.m_iEditControl, hub.m_iEditorName) != 0) {
            toast(tr("请求共享屏幕接口失败"));
            return TypeNone;
        }
        // Stored only after the request was accepted; a failed one leaves the earlier position
        // untouched.
        m_iScreenPos = screen->iIndex;
        ShareManager::GetInstance()->SetShareDisplayStatus(m_iSelIndex == 0 ? 0 : 1);
        return TypeScreen;
    }
    for (size_t i = 0; i < m_vecWins.size(); ++i) {
        if (m_vecWins[i]->iTileIndex != m_iSelIndex)
            continue;
        if (signal->RequestpermissionShareWindow() != 0) {
            toast(tr("请求共享窗口接口失败"));
            return TypeNone;
        }
        // Keeps the place in m_vecWins, not the tile index: with two displays and the whiteboard
        // in front, tile 4 becomes place 1.
        m_iWinPos = int(i);
        return TypeWindow;
    }
    qInfo() << "[APP]DlgSelectShareSource: no source at tile" << m_iSelIndex;
    return TypeNone;
}

// Announces the choice the last OK stored. A display goes out with its tile index, a window with
// its place in m_vecWins, the other kinds with 0. The type is not cleared, so calling it again
// announces the same choice.
void DlgSelectShareSource::TestShareType()
{
    switch (m_iShareType) {
    case TypeScreen:
        emit QGlobalDataSignals::Instance().sigShareSelectConfirm(TypeScreen, m_iScreenPos);
        break;
    case TypeWindow:
        emit QGlobalDataSignals::Instance().sigShareSelectConfirm(TypeWindow, m_iWinPos);
        break;
    case TypeBoard:
    case TypeHdmi:
        emit QGlobalDataSignals::Instance().sigShareSelectConfirm(m_iShareType, 0);
        break;
    default:
        qInfo() << "[APP]DlgSelectShareSource: no share type to confirm";
        break;
    }
}

const ShareScreenInfo* DlgSelectShareSource::GetShareScreenInfoPtr() const
{
    // Only a display asked for: a grant never shares a display nobody chose.
    if (m_iShareType != TypeScreen)
        return nullptr;
    // The record stays owned by m_vecScreens. The pointer is good until the next refresh, which
    // happens at the next showing, so callers must not hold on to it.
    for (const auto& screen : m_vecScreens)
        if (screen->iIndex == m_iScreenPos)
            return screen.get();
    return nullptr;
}

const ShareWinInfo* DlgSelectShareSource::GetShareWinInfoPtr() const
{
    // The type is checked because m_iWinPos may still hold a place from an earlier window share.
    // The returned record has the same short life as that of a display.
    if (m_iShareType != TypeWindow || m_iWinPos < 0 || size_t(m_iWinPos) >= m_vecWins.size())
        return nullptr;
    return m_vecWins[size_t(m_iWinPos)].get();
}

// Takes a place in m_vecWins, as announced for a window share, not a tile index. The system is
// asked on each call, so a moved window gives its new place; an index out of range gives a null
// rectangle.
QRect DlgSelectShareSource::getAppWndRect(int iIndex) const
{
    QRect rc;
    if (iIndex >= 0 && size_t(iIndex) < m_vecWins.size())
        PlatformOperateMac::Get()->GetMacWindowRect(m_vecWins[size_t(iIndex)]->winId, rc);
    return rc;
}

void DlgSelectShareSource::on_pushButtonScreenShareCancel_clicked()
{
    // Withdraws the share manager's kick-other flag along with the choice, so it does not carry
    // over to a later share.
    MeetingRoomShareManager::GetInstance()->SetKickOtherShare(false);
    unselectAndClose();
}

void DlgSelectShareSource::on_pushButtonClose_clicked() { unselectAndClose(); }

void DlgSelectShareSource::onClickMacBtn(int iBtnType, QPushButton*)
{
    if (iBtnType == 0)
        unselectAndClose();
}

// Chooses the picture by state and skin and changes nothing else. Callers must keep the button's
// checked state and the stored setting in step with it.
void DlgSelectShareSource::setCheckLook(QPushButton* pButton, bool bChecked)
{
    const bool bLight = QGlobalFunc::m_bIsNewSkin;
    const QString qstrImage = bChecked ? (bLight ? QStringLiteral(":/Image/skin2/VideoSvg/CheckRadio_Check1.svg")
                                                 : QStringLiteral(":/Image/login/duoxuan_2x.svg"))
                                       : (bLight ? QStringLiteral(":/Image/skin2/VideoSvg/CheckRadio_UnCheck1.svg")
                                                 : QStringLiteral(":/Image/login/weixuan_2x.svg"));
    pButton->setStyleSheet(QStringLiteral("border-style:none;image: url(%1);").arg(qstrImage));
}

// Stores the choice in CGlobal only; the RTC helper learns of it when OK is pressed.
void DlgSelectShareSource::on_pbShareAudio_clicked(bool bChecked)
{
    qInfo() << "[APP]on_pbShareAudio_clicked bChecked:" << (bChecked ? "true" : "false");
    setCheckLook(m_pBtnShareAudio, bChecked);
    CGlobal::Instance().m_bEnableShareAudio = bChecked;
}

// Serves clicks and also showEvent, which calls it to paint the stored value. The setting changes
// at once and outlasts a cancel, while the helper's preference is set only by OK.
void DlgSelectShareSource::on_pushButtonSmoothFirst_clicked(bool bChecked)
{
    qInfo() << "[APP]on_pushButtonSmoothFirst_clicked bChecked:" << (bChecked ? "true" : "false");
    setCheckLook(m_pBtnSmoothFirst, bChecked);
    CGlobal::Instance().SetSmoothFirst(bChecked);
}

void DlgSelectShareSource::on_pushButtonVCDSetting_clicked(bool) {}

// Drags the dialog by the cursor's step since the last event. The event must not be null, as it is
// read straight away.
void DlgSelectShareSource::testMove(QMouseEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        showNormal();
        raise();
        m_ptDrag = event->globalPos();
    } else if (event->type() == QEvent::MouseMove && event->buttons() == Qt::LeftButton) {
        // m_ptDrag moves on with each step; kept at the press point, the whole distance would be
        // added again on every move.
        move(pos() + event->globalPos() - m_ptDrag);
        m_ptDrag = event->globalPos();
    }
}
