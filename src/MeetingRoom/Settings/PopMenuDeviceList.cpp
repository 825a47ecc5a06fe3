/*
 * Draws a radio-button device menu with QPainter and does its own hit testing, with m_mapRows
 * holding the rows that both painting and clicks go by. A derived class fills the rows in
 * UpdateList through buildRows, then marks one as checked. A press on another row moves the mark
 * and the index m_nCurSel, then calls saveCurrent, which reads that index and can lead back into
 * UpdateList while the press is still being handled. The audio variant of UpdateList and of
 * isCurrent is here too and leaves the list and the match to its subclasses.
 */
#include "MeetingRoom/Settings/PopMenuDeviceList.h"

#include "Component/MenuCloser.h"
#include "Component/WindowKind.h"
#include "QGlobalFunc.h"
#include "ZelMeetingDLL.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPopInitialHeight = 261;
constexpr int kPopFirstRowTop = 10;   // running top; rows start 35 below it
constexpr int kPopRowLeft = 12;
constexpr int kPopRowWidth = 220;
constexpr int kPopExtraHeight = 90;   // title, separator and settings entry
const QColor kPopBackground(QStringLiteral("#32363D"));
const QColor kPopTitleColor(QStringLiteral("#BCBDBF"));
const QColor kPopTextColor(QStringLiteral("#E6E9ED"));
const QColor kPopMarkColor(QStringLiteral("#1681FF"));
const QColor kPopHoverColor(QStringLiteral("#43474E"));

QFont popMenuFont()
{
    QFont font(QStringLiteral("PingFangSC-Regular"));
    font.setPixelSize(14);
    return font;
}
} // namespace

PopMenuDeviceList::PopMenuDeviceList(const Look& look, const QString& objectName, QWidget* parent)
    : QWidget(parent), m_look(look)
{
    setObjectName(objectName);
    WindowKind::setUp(this, WindowKind::Kind::Menu, QString(), Qt::WindowStaysOnTopHint, 8);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    resize(kWidth, kPopInitialHeight);
    // Asked for at 40 by 40 and painted at 20 by 20, so the icon keeps its detail on a dense
    // screen.
    QGlobalFunc::GetSvgImage(m_look.iconPath, 40, 40, m_imgSettings, false, 1.0);
}

QString PopMenuDeviceList::shownText(const PopMenuDeviceItem& item) const
{
    return QFontMetrics(popMenuFont()).elidedText(item.text, Qt::ElideRight, kTextWidth);
}

void PopMenuDeviceList::buildRows(const std::vector<RtcDeviceRecord>& list)
{
    // Clearing ends every iterator and reference into the rows, and the marks go with them: the
    // caller has to mark a row afterwards.
    m_mapRows.clear();
    int y = kPopFirstRowTop;
    for (size_t k = 0; k < list.size(); ++k) {
        PopMenuDeviceItem item;
        item.index = int(k);
        // The row's top is y plus one row height, which leaves room for the title. With three
        // devices the tops are 45, 80 and 115.
        item.rect = QRect(kPopRowLeft, y + kRowHeight, kPopRowWidth, kRowHeight);
        item.text = QString::fromStdString(list[k].name);
        item.deviceId = list[k].id;
        m_mapRows[item.index] = item;
        y += kRowHeight;
    }
    // y is now the top of the last row, so three devices give 115 + 90 = 205 px. An empty list
    // gives 100 px, enough for the title and the settings entry.
    resize(kWidth, y + kPopExtraHeight);
}

bool PopMenuDeviceList::isCurrent(const PopMenuDeviceItem& item) const { return item.index == m_nCurSel; }

void PopMenuDeviceList::mouseMoveEvent(QMouseEvent* event)
{
    m_bSettingsHovered = m_rcSettings.contains(event->pos());
    update();
}

void PopMenuDeviceList::mousePressEvent(QMouseEvent* event)
{
    const QPoint pt = event->pos();
    if (m_rcSettings.contains(pt)) {
        // Listeners hear of the settings click before hide() leads to sigCloseDialog.
        emit sigBtnSettingsClicked();
        hide();
        return;
    }
    auto hit = m_mapRows.end();
    for (auto it = m_mapRows.begin(); it != m_mapRows.end(); ++it)
        if (it->second.rect.contains(pt)) {
            hit = it;
            break;
        }
    if (hit == m_mapRows.end()) {
        update();
        return;
    }
    hit->second.checked = true;
    // isCurrent is virtual, so each kind decides what counts as the same choice. A click on the
    // current row repaints and saves nothing.
    if (isCurrent(hit->second)) {
        update();
        return;
    }
    // The index may have no row, for instance -1 before anything was marked, hence the check
    // against end().
    auto old = m_mapRows.find(m_nCurSel);
    if (old != m_mapRows.end())
        old->second.checked = false;
    m_nCurSel = hit->second.index;
    // Index and id are both taken from the row before the save, because a rebuild during the save
    // destroys the row that hit points to. Nothing after the save may use hit or old.
    m_strCurDeviceId = hit->second.deviceId;
    // The save tells every listener, this pop-up too: the rows are rebuilt.
    saveCurrent();
    update();
}

void PopMenuDeviceList::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // Losing the focus is not enough to close: the pop-up hides if MenuCloser reports the focus as
    // taken.
    if (MenuCloser::focusWasTaken())
        hide();
}

void PopMenuDeviceList::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // However it closed (focus lost, a press outside, its arrow, another
    // picker): the toolbars' arrows follow.
    emit sigCloseDialog();
}

void PopMenuDeviceList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PlatformOperateMac::ShowMostTop(this);
}

void PopMenuDeviceList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    // Anchored to the bottom edge, so the entry follows the row count: at a height of 205 it spans
    // y 161 to 196. Qt holds back the resize event of a hidden widget until it is shown, so the
    // rectangle is current by then.
    m_rcSettings = QRect(QPoint(8, h - 44), QPoint(311, h - 9));
}

void PopMenuDeviceList::paintEvent(QPaintEvent*)
{
    const int h = height();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPopBackground);
    painter.drawRoundedRect(QRect(0, 0, kWidth, h), 8, 8);

    painter.setFont(popMenuFont());
    painter.setPen(kPopTitleColor);
    painter.drawText(QRect(17, 16, 200, 30), Qt::AlignLeft | Qt::AlignTop, m_look.title);

    for (const auto& entry : m_mapRows) {
        const PopMenuDeviceItem& item = entry.second;
        const int y = item.rect.top();
        // A marked row is a filled disc with a white dot inset by 4 px on each side; the others
        // get an outline of the same size.
        if (item.checked) {
            painter.setPen(kPopMarkColor);
            painter.setBrush(kPopMarkColor);
            painter.drawEllipse(QRect(16, y + 5, 16, 16));
            painter.setPen(Qt::white);
            painter.setBrush(Qt::white);
            painter.drawEllipse(QRect(20, y + 9, 8, 8));
        } else {
            painter.setPen(kPopTitleColor);
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QRect(16, y + 5, 16, 16));
        }
        painter.setPen(kPopTextColor);
        // Device names are plain text, drawn as they are.
        painter.drawText(QRect(41, y, kTextWidth, 25), Qt::AlignLeft | Qt::AlignVCenter, shownText(item));
    }

    // Without antialiasing the 1 px separator stays on one pixel row instead of blurring over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    QColor separator(kPopTextColor);
    separator.setAlpha(0x14);
    painter.setPen(QPen(separator, 1));
    painter.drawLine(16, h - 53, 303, h - 53);

    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (m_bSettingsHovered) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kPopHoverColor);
        painter.drawRoundedRect(m_rcSettings, 4, 4);
    }
    if (!m_imgSettings.isNull())
        painter.drawImage(QRect(16, h - 35, 20, 20), m_imgSettings);
    painter.setPen(kPopTextColor);
    painter.drawText(QRect(42, h - m_look.settingsTextTop, 200, 25), Qt::AlignLeft | Qt::AlignVCenter,
                     m_look.settingsText);
}

void PopMenuAudioDeviceList::UpdateList()
{
    // A copy: a save may rebuild the helper's list under us.
    const std::vector<RtcDeviceRecord> list = deviceList();
    buildRows(list);
    bool bMarked = false;
    for (auto& entry : m_mapRows) {
        PopMenuDeviceItem& item = entry.second;
        // The search stops at the first match, so two rows that both match still leave a single
        // mark.
        if (matchesStored(item)) {
            item.checked = true;
            m_nCurSel = item.index;
            m_strCurDeviceId = item.deviceId;
            bMarked = true;
            break;
        }
    }
    if (!bMarked) {
        // The stored device is gone: the first row (the system default)
        // stands for it; the audio settings store and switch it.
        m_strCurDeviceId.clear();
        if (m_mapRows.empty()) {
            // With no rows the index becomes -1 and the id stays empty, so no former device
            // remains as the current one.
            m_nCurSel = -1;
        } else {
            PopMenuDeviceItem& first = m_mapRows.begin()->second;
            first.checked = true;
            m_nCurSel = first.index;
            m_strCurDeviceId = first.deviceId;
        }
    }
    update();
}

bool PopMenuAudioDeviceList::isCurrent(const PopMenuDeviceItem& item) const
{
    // An equal index alone is not enough, since after a change of the list the same position can
    // belong to another device.
    return item.deviceId == m_strCurDeviceId && item.index == m_nCurSel;
}
