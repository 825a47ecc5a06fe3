// The screen module's widgets: the main dialog over the host, the tile view,
// one tile widget per person and the picture-in-picture window. Everything
// here runs on the GUI thread; the state comes from the module (ScreenModel.h).
#include "ScreenLayout.h"
#include "ScreenModel.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QToolButton>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct ZelScreenViewAccess {
    static void setRelayout(QDlgScreen* screen, std::function<void()> fn) { screen->m_relayout = std::move(fn); }
    static void setNewSkin(QDlgScreen* screen, bool on) { screen->m_newSkin = on; }
    static bool newSkin(const QDlgScreen* screen) { return screen->m_newSkin; }
};

QDlgMain::QDlgMain(QWidget* host) : QWidget(host)
{
    setObjectName(QStringLiteral("zelScreenMain"));
    m_pScreen = new QDlgScreen(this);
    m_pScreen->setGeometry(rect());
}

void QDlgMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pScreen->setGeometry(rect());
}

QDlgScreen::QDlgScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zelScreenView"));
    setMouseTracking(true);
    // Its background covers it whole: what lies below is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QDlgScreen::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_newSkin ? QColor(0xf2, 0xf4, 0xf7) : QColor(0x15, 0x18, 0x1c));
}

void QDlgScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_relayout)
        m_relayout();
}

namespace ZelScreen {

namespace {

const QColor kFaceColors[4] = {QColor(0x5b, 0x8f, 0xf9), QColor(0x3f, 0xb9, 0x86), QColor(0xf6, 0xbd, 0x16),
                               QColor(0xe8, 0x64, 0x52)};
constexpr int kSubtitleHeight = 40;
constexpr int kMarkFontPixels = 12;   // name bar and badges
constexpr int kMarkInset = 6;         // marks keep off the tile's edges
constexpr int kMarkPad = 6;           // inside a mark, left and right
constexpr int kMicSize = 16;
constexpr int kNetWidth = 18;         // four bars of 3 px, 5 px apart
constexpr int kMoreWidth = 24;

// The marks' font, and their height from its metrics: the text with 3 px
// above and below, whatever font the system gives for the family.
QFont markFont(const QWidget* w)
{
    QFont font = w->font();
    font.setPixelSize(kMarkFontPixels);
    return font;
}
int markHeight(const QFont& font) { return QFontMetrics(font).height() + 6; }

// The largest pixel size, at most iStart, at which text fits into size.
int fittingPixelSize(QFont font, const QString& text, int iStart, const QSizeF& size)
{
    int px = std::max(6, iStart);
    for (int i = 0; i < 8 && px > 6; ++i) {
        font.setPixelSize(px);
        const QFontMetricsF fm(font);
        const double scale = std::min(size.width() / std::max(1.0, fm.horizontalAdvance(text)),
                                      size.height() / std::max(1.0, fm.height()));
        if (scale >= 1.0)
            break;
        px = std::max(6, std::min(px - 1, int(px * scale)));
    }
    return px;
}

bool isCjk(QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fa5; }

QString roleText(int role)
{
    switch (role) {
    case 1:
        return QStringLiteral("主持人");
    case 2:
        return QStringLiteral("管理员");
    default:
        return QString();
    }
}

// The parts of the view state a tile draws: when they change, every tile
// takes the new state.
struct TileLook {
    int mode = 0;
    bool newSkin = false;
    bool sharePaused = false;
    QString watermark;

    explicit TileLook(const ViewState& v) : mode(v.mode), newSkin(v.newSkin), sharePaused(v.sharePaused), watermark(v.watermark) {}
    TileLook() = default;
    bool operator==(const TileLook& o) const
    {
        return mode == o.mode && newSkin == o.newSkin && sharePaused == o.sharePaused && watermark == o.watermark;
    }
};

// One person's tile.
class TileWidget : public QWidget {
    Q_OBJECT
public:
    TileWidget(QWidget* parent, std::weak_ptr<Module> module, void* handle, const QString& name)
        : QWidget(parent), m_module(std::move(module)), m_handle(handle)
    {
        setObjectName(name);
        setMouseTracking(true);
        // The paint covers the whole tile: the view under it is not painted first.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setProperty("playHandle", quintptr(handle));
    }

    void setState(TileState state, bool big, bool main, bool voice, const TileLook& look)
    {
        // A dynamic property costs a search by name: only those whose value
        // changed are set again.
        const bool bFirst = !m_propertiesSet;
        const bool bUserChanged = bFirst || state.userId != m_state.userId;
        const bool bNameChanged = bFirst || state.name != m_state.name;
        const bool bBigChanged = bFirst || big != m_big;
        const bool bShowedVideo = showsVideo();
        m_state = std::move(state);
        m_big = big;
        m_main = main;
        m_voice = voice;
        m_look = look;
        m_propertiesSet = true;
        if (bUserChanged)
            setProperty("userId", QString::fromStdString(m_state.userId));
        if (bBigChanged)
            setProperty("big", big);
        if (bFirst || showsVideo() != bShowedVideo)
            setProperty("showsVideo", showsVideo());
        if (bNameChanged)
            setProperty("shortName", shortNameOf(m_state.name));
        update();
    }
    void setFrame(std::shared_ptr<const Frame> frame)
    {
        const bool bShowedVideo = showsVideo();
        m_state.frame = std::move(frame);
        if (showsVideo() != bShowedVideo)
            setProperty("showsVideo", showsVideo());
        update();
    }
    void* handle() const { return m_handle; }
    const TileState& state() const { return m_state; }

    // The share's place the module last reported.
    QRect reportedShareRect;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool showsVideo() const { return m_state.frame && (m_state.preview || m_state.isShare()); }
    bool hasMore() const { return !m_state.isUnjoined(); }
    // The name bar lies inside the tile, over its bottom-left corner; its
    // width follows the name, up to the more button at the bottom-right (the
    // top-right corner of the view belongs to the room's own buttons).
    QRect barArea() const
    {
        const int h = markHeight(markFont(this));
        const int right = hasMore() ? kMoreWidth + 4 : 0;
        return QRect(kMarkInset, height() - kMarkInset - h, std::max(0, width() - 2 * kMarkInset - right), h);
    }
    QRect micRect() const
    {
        const QRect bar = barArea();
        return QRect(bar.x() + kMarkPad, bar.y() + (bar.height() - kMicSize) / 2, kMicSize, kMicSize);
    }
    QRect moreRect() const
    {
        const int h = markHeight(markFont(this));
        return QRect(width() - kMarkInset - kMoreWidth, height() - kMarkInset - h, kMoreWidth, h);
    }
    QRect inviteRect() const { return QRect(width() / 2 - 40, height() / 2 + 34, 80, 24); }
    bool invitable() const { return m_state.isUnjoined() && m_state.status != 0; }
    void paintAvatar(QPainter& painter);
    void paintBar(QPainter& painter);
    void paintMarks(QPainter& painter);

    std::weak_ptr<Module> m_module;
    void* m_handle;
    TileState m_state;
    TileLook m_look;
    bool m_propertiesSet = false;
    bool m_big = false;
    bool m_main = false;
    bool m_voice = false;
    uint64_t m_imageSequence = 0;
    QSize m_imageShown;
    QImage m_image;
};

void TileWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), m_look.newSkin ? QColor(0xdd, 0xe1, 0xe6) : QColor(0x26, 0x2a, 0x30));
    if (showsVideo()) {
        // Converted at the size shown: the painter then only copies it.
        const QSize scaled = QSize(m_state.frame->width, m_state.frame->height).scaled(size(), Qt::KeepAspectRatio);
        if (m_state.frame->sequence != m_imageSequence || m_image.isNull() || m_imageShown != scaled) {
            m_image = toImage(*m_state.frame, scaled);
            m_imageSequence = m_state.frame->sequence;
            m_imageShown = scaled;
        }
        painter.drawImage(QRect(QPoint((width() - scaled.width()) / 2, (height() - scaled.height()) / 2), scaled),
                          m_image);
    } else {
        paintAvatar(painter);
    }
    if (m_state.isShare()) {
        if (!m_look.watermark.isEmpty()) {
            painter.save();
            painter.setPen(QColor(255, 255, 255, 60));
            painter.translate(width() / 2, height() / 2);
            painter.rotate(-30);
            const int stepX = 220;
            const int stepY = 80;
            for (int y = -height(); y < height(); y += stepY)
                for (int x = -width(); x < width(); x += stepX)
                    painter.drawText(x, y, m_look.watermark);
            painter.restore();
        }
        if (m_look.sharePaused) {
            painter.fillRect(rect(), QColor(0, 0, 0, 140));
            painter.setPen(Qt::white);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("共享已暂停"));
        }
    }
    paintBar(painter);
    paintMarks(painter);
}

void TileWidget::paintAvatar(QPainter& painter)
{
    const int d = std::max(8, std::min(width(), height()) / 3);
    const QRect circle(width() / 2 - d / 2, height() / 2 - d / 2 - (invitable() ? 12 : 0), d, d);
    if (!m_state.head.isNull()) {
        QPainterPath clip;
        clip.addEllipse(circle);
        painter.save();
        painter.setClipPath(clip);
        painter.drawImage(circle, m_state.head);
        painter.restore();
        setProperty("initialsRect", QRect());
    } else {
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kFaceColors[std::clamp(m_state.faceColor, 0, 3)]);
        painter.drawEllipse(circle);
        // The initials keep inside the circle's middle, whatever the font.
        const QString initials = shortNameOf(m_state.name);
        QFont font = painter.font();
        font.setPixelSize(fittingPixelSize(font, initials, d / 3, QSizeF(d * 0.62, d * 0.5)));
        painter.setFont(font);
        painter.setPen(Qt::white);
        QRect drawn;
        painter.drawText(circle, Qt::AlignCenter, initials, &drawn);
        painter.restore();
        setProperty("initialsRect", drawn);
    }
    setProperty("avatarRect", circle);
    if (m_state.isUnjoined()) {
        painter.setFont(markFont(this));
        painter.setPen(m_look.newSkin ? Qt::black : Qt::white);
        painter.drawText(QRect(0, circle.bottom() + 4, width(), 20), Qt::AlignCenter,
                         m_state.status == 0 ? QStringLiteral("呼叫中…") : QStringLiteral("未接听"));
        if (invitable()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0x2f, 0x6b, 0xff));
            painter.drawRoundedRect(inviteRect(), 4, 4);
            painter.setPen(Qt::white);
            painter.drawText(inviteRect(), Qt::AlignCenter, QStringLiteral("再次邀请"));
        }
    }
}

void TileWidget::paintBar(QPainter& painter)
{
    painter.save();
    const QFont font = markFont(this);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const QRect area = barArea();
    const bool bNet = m_state.netLevel >= 0 && m_state.netLevel <= 5;
    // Name, role and the local mark, elided to what the tile leaves.
    QString text = m_state.name;
    if (m_state.self)
        text += QStringLiteral("(我)");
    const QString role = roleText(m_state.role);
    if (!role.isEmpty())
        text += QStringLiteral(" · ") + role;
    const int fixed = 2 * kMarkPad + kMicSize + 4 + (bNet ? 6 + kNetWidth : 0);
    const QString shown = fm.elidedText(text, Qt::ElideRight, std::max(0, area.width() - fixed));
    const int textWidth = fm.horizontalAdvance(shown);
    const QRect bar(area.topLeft(), QSize(std::min(area.width(), fixed + textWidth), area.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 110));
    painter.drawRoundedRect(bar, 4, 4);
    setProperty("nameBarRect", bar);

    // Microphone: grey without one, red slash when muted, green level while speaking.
    const QRect mic = micRect();
    const QRect body(mic.x() + 5, mic.y(), 6, 11);
    painter.setBrush(m_state.hasMic ? Qt::white : Qt::gray);
    painter.drawRoundedRect(body, 3, 3);
    if (m_state.hasMic && !m_state.muted && m_state.volume > 0) {
        const int level = body.height() * std::clamp(m_state.volume, 0, 100) / 100;
        painter.setBrush(QColor(0x3f, 0xd2, 0x6e));
        painter.drawRect(QRect(body.x(), body.bottom() - level + 1, body.width(), level));
    }
    painter.setPen(QPen(m_state.hasMic ? Qt::white : Qt::gray, 1.5));
    painter.drawLine(mic.x() + 8, mic.y() + 12, mic.x() + 8, mic.bottom());
    if (!m_state.hasMic || m_state.muted) {
        painter.setPen(QPen(QColor(0xf5, 0x4a, 0x45), 2));
        painter.drawLine(mic.topLeft(), mic.bottomRight());
    }

    painter.setPen(Qt::white);
    const QRect textRect(mic.right() + 1 + 4, bar.y(), textWidth, bar.height());
    QRect drawn;
    painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, shown, &drawn);
    setProperty("nameText", shown);
    setProperty("nameTextRect", drawn);

    // Network: bars by level, red when weak; nothing before a report.
    if (bNet) {
        const int x0 = textRect.right() + 1 + 6;
        const int maxH = bar.height() - 8;
        for (int i = 0; i < 4; ++i) {
            const int h = std::max(2, maxH * (i + 1) / 4);
            const bool lit = m_state.netLevel > 0 && i < (m_state.netLevel + 1) / 2 + (m_state.netLevel == 5 ? 1 : 0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(!lit ? QColor(255, 255, 255, 70)
                                  : m_state.netWeak ? QColor(0xf5, 0x4a, 0x45) : QColor(0x3f, 0xd2, 0x6e));
            painter.drawRect(QRect(x0 + i * 5, bar.bottom() - 3 - h, 3, h));
        }
    }
    painter.restore();
}

void TileWidget::paintMarks(QPainter& painter)
{
    if (m_voice) {
        painter.setPen(QPen(QColor(0x3f, 0xd2, 0x6e), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    painter.save();
    const QFont font = markFont(this);
    painter.setFont(font);
    const QFontMetrics fm(font);
    const int h = markHeight(font);
    int x = kMarkInset;
    QVariantList badges;
    const auto badge = [&](const QString& text, const QColor& colour) {
        const QRect r(x, kMarkInset, fm.horizontalAdvance(text) + 2 * kMarkPad, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawRoundedRect(r, 4, 4);
        painter.setPen(Qt::white);
        painter.drawText(r, Qt::AlignCenter, text);
        badges << r;
        x += r.width() + 4;
    };
    if (m_state.allLook)
        badge(QStringLiteral("全员看TA"), QColor(0xe8, 0x64, 0x52));
    if (m_state.lockLook)
        badge(QStringLiteral("锁定看TA"), QColor(0x2f, 0x6b, 0xff));
    setProperty("badgeRects", badges);
    setProperty("moreRect", hasMore() ? moreRect() : QRect());
    if (hasMore()) {
        const QRect more = moreRect();
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_state.morePressed ? QColor(0x2f, 0x6b, 0xff) : QColor(0, 0, 0, 110));
        painter.drawRoundedRect(more, 4, 4);
        // Three dots, drawn: a text "···" depends on the font's glyphs.
        painter.setBrush(Qt::white);
        const QPointF centre = QRectF(more).center();
        for (int i = -1; i <= 1; ++i)
            painter.drawEllipse(QPointF(centre.x() + i * 6, centre.y()), 1.6, 1.6);
    }
    painter.restore();
}

void TileWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    auto* screen = qobject_cast<QDlgScreen*>(parentWidget());
    const std::shared_ptr<Module> module = m_module.lock();
    if (!module || module->released)
        return;
    const QPoint at = event->pos();
    if (micRect().adjusted(-4, -4, 4, 4).contains(at)) {
        if (screen)
            emit screen->dlgScreenMicClick(m_state.record);
    } else if (hasMore() && moreRect().contains(at)) {
        {
            std::lock_guard<std::mutex> lock(module->mutex);
            if (TileState* t = module->findTile(m_handle)) {
                t->morePressed = true;
                module->touch(*t);
            }
        }
        m_state.morePressed = true;
        update();
        module->scheduleSync();
        if (screen)
            emit screen->dlgScreenMoreClick(m_state.record, mapToGlobal(moreRect().bottomLeft()).x());
    } else if (invitable() && inviteRect().contains(at)) {
        module->post(ZELSCREEN_MSG_INVITE_AGAIN, 0, m_state.record);
    } else if (!m_main && m_look.mode >= 4 && m_look.mode <= 8 && screen) {
        {
            std::lock_guard<std::mutex> lock(module->mutex);
            module->view.manualFocus = m_handle;
        }
        module->scheduleSync();
        emit screen->dlgScreenSwitFocus(m_state.record);
    }
}

void TileWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const std::shared_ptr<Module> module = m_module.lock();
    if (event->button() != Qt::LeftButton || !module || module->released || !qobject_cast<QDlgScreen*>(parentWidget()))
        return;
    int announce = 0;
    {
        std::lock_guard<std::mutex> lock(module->mutex);
        ViewState& v = module->view;
        if (v.mode != 9) {
            v.modeBeforeFullScreen = v.mode;
            v.mode = 9;
            v.fullScreenTile = m_handle;
            announce = 7;
        } else {
            v.mode = v.modeBeforeFullScreen;
            v.fullScreenTile = nullptr;
            if (v.mode == 5 || v.mode == 6)
                announce = v.mode;
        }
    }
    if (announce)
        module->post(ZELSCREEN_MSG_MODE, (unsigned long)announce, nullptr);
    module->scheduleSync();
}

// Which tiles are shown large, most important first, as places in order:
// each found by its handle, user id or mark, never by walking every tile.
std::vector<int> mainsOf(const Module& m, const ViewState& view)
{
    std::vector<int> mains;
    const auto add = [&mains](int i) {
        if (i >= 0 && std::find(mains.begin(), mains.end(), i) == mains.end())
            mains.push_back(i);
    };
    const auto ofTile = [&m](const TileState* t) { return t ? m.indexOf(*t) : -1; };
    const auto ofHandle = [&m, &ofTile](void* p) {
        const auto it = m.tiles.find(p);
        return ofTile(it == m.tiles.end() ? nullptr : &it->second);
    };
    const auto ofUser = [&m, &ofHandle](const std::string& userId) {
        const auto it = m.byUser.find(userId);
        return it == m.byUser.end() ? -1 : ofHandle(it->second);
    };
    // The first marked tile in order.
    const auto firstMarked = [&m, &ofHandle](bool TileState::*mark) {
        int first = -1;
        for (void* p : m.looked) {
            const auto it = m.tiles.find(p);
            if (it != m.tiles.end() && it->second.*mark) {
                const int i = ofHandle(p);
                if (i >= 0 && (first < 0 || i < first))
                    first = i;
            }
        }
        return first;
    };
    if (view.mode == 9)
        add(ofHandle(view.fullScreenTile));
    add(firstMarked(&TileState::allLook));
    add(firstMarked(&TileState::lockLook));
    if (!view.focusUser.empty())
        add(ofUser(view.focusUser));
    if (view.manualFocus)
        add(ofHandle(view.manualFocus));
    if (!view.voiceUser.empty())
        add(ofUser(view.voiceUser));
    // Shares come first in order, the local user's tile next.
    if (!m.order.empty() && m.order.front().second->isShare())
        add(0);
    for (size_t i = 0; i < m.order.size(); ++i)
        if (!m.order[i].second->self) {
            add(int(i));
            break;
        }
    if (!m.order.empty())
        add(0);
    return mains;
}

} // namespace

QString shortNameOf(const QString& raw)
{
    const QString name = raw.trimmed();
    if (name.isEmpty())
        return QString();
    const bool digits = std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
    const bool cjk = std::all_of(name.begin(), name.end(), isCjk);
    if (digits || cjk)
        return name.right(2);
    QString out = name.left(2);
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

namespace {
// The BT.601 studio-range terms of each byte value, made once.
struct YuvTables {
    int luma[256];
    int redV[256];
    int greenU[256];
    int greenV[256];
    int blueU[256];
    YuvTables()
    {
        for (int i = 0; i < 256; ++i) {
            luma[i] = 298 * (i - 16) + 128;
            redV[i] = 409 * (i - 128);
            greenU[i] = -100 * (i - 128);
            greenV[i] = -208 * (i - 128);
            blueU[i] = 516 * (i - 128);
        }
    }
};

inline uint32_t clip8(int v) { return v < 0 ? 0u : v > 255 * 256 ? 255u : uint32_t(v >> 8); }
} // namespace

QImage toImage(const Frame& frame, QSize shown)
{
    static const YuvTables t;
    const int w = frame.width;
    const int h = frame.height;
    const size_t luma = size_t(w) * size_t(h);
    const size_t chroma = size_t(w / 2) * size_t(h / 2);
    if (w <= 0 || h <= 0 || frame.data.size() < luma + 2 * chroma)
        return QImage();
    const int dw = shown.isEmpty() ? w : std::min(shown.width(), w);
    const int dh = shown.isEmpty() ? h : std::min(shown.height(), h);
    QImage image(dw, dh, QImage::Format_RGB32);
    const uint8_t* yPlane = frame.data.data();
    const uint8_t* uPlane = yPlane + luma;
    const uint8_t* vPlane = uPlane + chroma;
    // The frame's column of every shown column, once per conversion.
    std::vector<int> columns(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        columns[size_t(x)] = int((int64_t(x) * w + w / 2) / dw);
    const int chromaWidth = w / 2;
    for (int y = 0; y < dh; ++y) {
        const int sy = int((int64_t(y) * h + h / 2) / dh);
        const uint8_t* yRow = yPlane + size_t(sy) * size_t(w);
        const uint8_t* uRow = uPlane + size_t(sy / 2) * size_t(chromaWidth);
        const uint8_t* vRow = vPlane + size_t(sy / 2) * size_t(chromaWidth);
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < dw; ++x) {
            const int sx = columns[size_t(x)];
            const int c = t.luma[yRow[sx]];
            const uint8_t u = uRow[sx >> 1];
            const uint8_t v = vRow[sx >> 1];
            line[x] = 0xff000000u | (clip8(c + t.redV[v]) << 16) | (clip8(c + t.greenU[u] + t.greenV[v]) << 8)
                      | clip8(c + t.blueU[u]);
        }
    }
    return image;
}

namespace {
constexpr int kPicInPicMargin = 20;

// The small window at the lower right of the work area of the room's screen,
// clear of the desktop's panels.
void placePicInPicWindow(Module& m)
{
    QWidget* room = m.dlg ? m.dlg->window() : nullptr;
    QScreen* screen = room ? QGuiApplication::screenAt(room->geometry().center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QSize size = m.pip->size();
    m.pip->move(avail.right() + 1 - kPicInPicMargin - size.width(),
                avail.bottom() + 1 - kPicInPicMargin - size.height());
}
} // namespace

namespace {
// One tile the view looks at in a sync: what its reports need, and its
// state only when it has a widget to hand it to (a meeting's tiles are
// mostly off the page and widgetless).
struct TileUpdate {
    void* handle = nullptr;
    void* record = nullptr;
    bool reportsQuality = false;   // a remote camera tile
    TileState::Shown shown;
    std::optional<TileState> state;
    QRect rect;
    bool big = false;
    bool main = false;
    bool voice = false;
};

// What a sync collects and empties again, kept for the next one so a sync
// allocates nothing for it (a sync nested in another one makes its own).
struct SyncScratch {
    std::vector<std::pair<void*, TileState*>> candidates;   // the tile when known already
    std::vector<std::pair<void*, const Place*>> placeOf;   // sorted by handle
    std::vector<TileUpdate> updates;
    std::vector<void*> removed;
    std::vector<std::pair<void*, bool>> placedNow;   // handle, shown large
    std::vector<void*> mainHandles;
    std::vector<std::pair<void*, TileState::Shown>> reports;   // what was reported, back into the tiles

    // Emptied for the next sync, their room kept.
    void clear()
    {
        candidates.clear();
        placeOf.clear();
        updates.clear();
        removed.clear();
        placedNow.clear();
        mainHandles.clear();
        reports.clear();
    }
};
} // namespace

// What the view made of its module (GUI thread only): the tile widgets by
// play handle, the tiles with a place on the page, the overlays.
struct ViewCache {
    std::unordered_map<void*, QPointer<TileWidget>> widgets;
    std::vector<void*> placed;
    std::vector<void*> mains;   // the tiles shown as main at the last sync
    std::string voiceUser;      // the voice-activated user of the last sync
    TileLook look;
    bool lookKnown = false;
    QPointer<QToolButton> prev;
    QPointer<QToolButton> next;
    QPointer<QLabel> speakers;
    QPointer<QLabel> sentence;
    QPointer<QLabel> notice;
    QString sentenceStyle;
    int sentenceColor = -1;   // the colour sentenceStyle was made for
    bool shareShown = false;  // a share had a place at the last sync
    uint64_t syncs = 0;       // marks the tiles a sync looked at
    SyncScratch scratch;
};

namespace {

// Tiles changed off the page taken in one sync: the rest follow in the next
// ones, so a fill of thousands does not hold the event loop in one piece
// (each tile taken also queues a report the client handles).
constexpr size_t kChangedPerSync = 512;

TileWidget* widgetOf(const ViewCache& cache, void* p)
{
    const auto it = cache.widgets.find(p);
    return it != cache.widgets.end() ? it->second.data() : nullptr;
}

QLabel* overlayLabel(QPointer<QLabel>& label, QWidget* screen, const QString& name)
{
    if (!label) {
        label = new QLabel(screen);
        label->setObjectName(name);
    }
    return label;
}

} // namespace

// The view follows the state. Its cost grows with the tiles changed and
// those on the page shown, not with the whole meeting: the widgets keep what
// they were given, and only tiles changed, moved or newly placed are handed
// their state again.
void syncView(Module& m)
{
    m.syncQueued = false;
    if (m.released || !m.dlg)
        return;
    QDlgScreen* screen = m.dlg->GetDlgScreenPtr();
    if (!m.viewCache)
        m.viewCache = std::make_shared<ViewCache>();
    ViewCache& cache = *m.viewCache;
    std::weak_ptr<Module> weak = m.shared_from_this();
    if (!cache.syncs)
        ZelScreenViewAccess::setRelayout(screen, [weak] {
            if (const std::shared_ptr<Module> module = weak.lock())
                syncView(*module);
        });
    const uint64_t sync = ++cache.syncs;
    SyncScratch scratch = std::move(cache.scratch);
    std::vector<TileUpdate>& updates = scratch.updates;
    std::vector<void*>& removed = scratch.removed;
    std::vector<std::pair<void*, bool>>& placedNow = scratch.placedNow;
    std::vector<void*>& mainHandles = scratch.mainHandles;

    ViewState view;
    QRect area = screen->rect();
    std::vector<int> mains;
    Placement placement;
    TileState pipState;
    bool hasPipState = false;
    bool more = false;   // changed tiles left for the next sync
    {
        std::lock_guard<std::mutex> lock(m.mutex);
        view = m.view;
        if (view.subtitle)
            area.setBottom(area.bottom() - kSubtitleHeight);
        mains = mainsOf(m, view);
        const int mainCount = view.mode == 8 ? 2 : (view.mode >= 4 ? 1 : 0);
        for (int i = 0; i < std::min<int>(mainCount, int(mains.size())); ++i)
            mainHandles.push_back(m.order[size_t(mains[size_t(i)])].second->handle);
        placement = layoutTiles(view.mode, area.size(), int(m.order.size()), mains, view.page);
        if (placement.page != view.page)
            m.view.page = placement.page;
        const TileLook look(view);
        const bool all = !cache.lookKnown || !(look == cache.look);
        cache.look = look;
        cache.lookKnown = true;

        // Only tiles that may have changed are looked at: those changed, those
        // placed now or at the last sync, the main and voice tiles of both,
        // and, when the look changed, those with a widget.
        auto& candidates = scratch.candidates;
        const auto addCandidates = [&candidates](auto from, auto to) {
            for (; from != to; ++from)
                candidates.emplace_back(*from, nullptr);
        };
        const size_t taken = std::min(m.changed.size(), kChangedPerSync);
        candidates.reserve(taken + cache.placed.size() + placement.placed.size() + 8);
        addCandidates(m.changed.begin(), m.changed.begin() + std::ptrdiff_t(taken));
        m.changed.erase(m.changed.begin(), m.changed.begin() + std::ptrdiff_t(taken));
        more = !m.changed.empty();
        addCandidates(cache.placed.begin(), cache.placed.end());
        addCandidates(cache.mains.begin(), cache.mains.end());
        addCandidates(mainHandles.begin(), mainHandles.end());
        for (const std::string* user : {&cache.voiceUser, &view.voiceUser})
            if (!user->empty())
                if (const auto it = m.byUser.find(*user); it != m.byUser.end())
                    candidates.emplace_back(it->second, nullptr);
        std::vector<std::pair<void*, const Place*>>& placeOf = scratch.placeOf;
        for (const Place& place : placement.placed) {
            TileState* t = m.order[size_t(place.index)].second;
            void* p = t->handle;
            placeOf.emplace_back(p, &place);
            candidates.emplace_back(p, t);
            placedNow.emplace_back(p, place.big);
        }
        std::sort(placeOf.begin(), placeOf.end());
        if (all)
            for (const auto& entry : cache.widgets)
                candidates.emplace_back(entry.first, nullptr);
        cache.mains = mainHandles;
        cache.voiceUser = view.voiceUser;

        for (const auto& [p, known] : candidates) {
            TileState* t = known ? known : m.findTile(p);
            if (!t || t->shown.sync == sync)
                continue;
            t->shown.sync = sync;
            const auto at = std::lower_bound(placeOf.begin(), placeOf.end(), std::make_pair(p, nullptr),
                                             [](const auto& a, const auto& b) { return a.first < b.first; });
            const bool placed = at != placeOf.end() && at->first == p;
            const QRect rect = placed ? at->second->rect : QRect();
            const bool big = placed && at->second->big;
            const bool main = view.mode < 4 || std::find(mainHandles.begin(), mainHandles.end(), p) != mainHandles.end();
            const bool voice = !view.voiceUser.empty() && t->userId == view.voiceUser;
            TileState::Shown& shown = t->shown;
            if (!all && !shown.stale && placed == shown.placed && rect == shown.rect && big == shown.big
                && main == shown.main && voice == shown.voice)
                continue;
            shown.stale = false;
            shown.placed = placed;
            shown.rect = rect;
            shown.big = big;
            shown.main = main;
            shown.voice = voice;
            TileUpdate& u = updates.emplace_back();
            u.handle = p;
            u.record = t->record;
            u.reportsQuality = !t->self && !t->isUnjoined() && !t->isShare();
            u.shown = shown;
            if (placed || cache.widgets.count(p))
                u.state = *t;
            u.rect = rect;
            u.big = big;
            u.main = main;
            u.voice = voice;
        }
        if (!mains.empty() && m.pip) {
            pipState = *m.order[size_t(mains.front())].second;
            hasPipState = true;
        }
        // A handle given a new tile at once (the extended screen's person) keeps its widget.
        for (void* p : m.removed)
            if (!m.findTile(p))
                removed.push_back(p);
        m.removed.clear();
    }
    // The view paints only its background: its tiles and overlays repaint
    // themselves, and what they uncover is repainted anyway.
    const bool bSkinChanged = ZelScreenViewAccess::newSkin(screen) != view.newSkin;
    ZelScreenViewAccess::setNewSkin(screen, view.newSkin);

    for (void* p : removed) {
        const auto it = cache.widgets.find(p);
        if (it != cache.widgets.end()) {
            delete it->second.data();
            cache.widgets.erase(it);
        }
    }
    // A widget raised, or shown anew, covers the overlays: they come up again.
    bool restacked = false;
    std::vector<std::pair<void*, TileState::Shown>>& reports = scratch.reports;
    const TileLook tileLook(view);
    for (TileUpdate& u : updates) {
        const bool visible = !u.rect.isNull();
        // A widget is made for a tile once it has a place on the page shown;
        // one off the page keeps following its state.
        TileWidget* w = nullptr;
        if (u.state) {
            const auto found = cache.widgets.find(u.handle);
            w = found != cache.widgets.end() ? found->second.data() : nullptr;
            if (!w && visible) {
                w = new TileWidget(screen, weak, u.handle, QStringLiteral("zelScreenTile"));
                cache.widgets[u.handle] = w;
            }
        }
        if (w) {
            w->setState(std::move(*u.state), u.big, u.main, u.voice, tileLook);
            if (visible) {
                const QRect r = u.rect.translated(area.topLeft());
                if (w->isHidden() || w->geometry() != r) {
                    w->setGeometry(r);
                    w->show();
                    w->raise();
                    restacked = true;
                }
            } else if (!w->isHidden()) {
                w->hide();
            }
        }
        TileState::Shown reported = u.shown;
        if (visible != reported.reportedVisible) {
            reported.reportedVisible = visible;
            m.post(visible ? ZELSCREEN_MSG_TILE_SHOWN : ZELSCREEN_MSG_TILE_HIDDEN, 0, u.record);
        }
        if (visible && u.reportsQuality) {
            const int quality = u.big ? ZELSCREEN_MSG_QUALITY_HIGH
                                : u.rect.width() >= 160 ? ZELSCREEN_MSG_QUALITY_LOW
                                                        : ZELSCREEN_MSG_QUALITY_LOWEST;
            if (quality != reported.reportedQuality) {
                reported.reportedQuality = quality;
                m.post(unsigned(quality), 0, u.record);
            }
        }
        if (reported.reportedVisible != u.shown.reportedVisible || reported.reportedQuality != u.shown.reportedQuality)
            reports.emplace_back(u.handle, reported);
    }
    if (!reports.empty()) {
        std::lock_guard<std::mutex> lock(m.mutex);
        for (const auto& r : reports)
            if (TileState* t = m.findTile(r.first)) {
                t->shown.reportedVisible = r.second.reportedVisible;
                t->shown.reportedQuality = r.second.reportedQuality;
            }
    }
    // The share's place on the screen, as the tiles now lie.
    bool shareShown = false;
    for (const auto& placed : placedNow) {
        TileWidget* w = widgetOf(cache, placed.first);
        if (!w || !w->state().isShare())
            continue;
        shareShown = true;
        QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (global != w->reportedShareRect) {
            w->reportedShareRect = global;
            emit screen->sigShareWgtGeometry(global);
            m.post(ZELSCREEN_MSG_SHARE_MOVED, 1, w->state().record);
        }
    }
    // The small tile of picture in picture lies over the large one.
    if (view.mode == 4)
        for (const auto& placed : placedNow)
            if (!placed.second)
                if (TileWidget* w = widgetOf(cache, placed.first)) {
                    w->raise();
                    restacked = true;
                }
    cache.placed.clear();
    for (const auto& placed : placedNow)
        cache.placed.push_back(placed.first);
    if (cache.shareShown && !shareShown)
        m.post(ZELSCREEN_MSG_SHARE_MOVED, 0, nullptr);
    cache.shareShown = shareShown;

    // Pages, speakers, the local share and the whiteboard notice.
    if (!cache.prev) {
        delete cache.next.data();
        auto* prev = new QToolButton(screen);
        prev->setObjectName(QStringLiteral("zelScreenPrevPage"));
        prev->setText(QStringLiteral("‹"));
        auto* next = new QToolButton(screen);
        next->setObjectName(QStringLiteral("zelScreenNextPage"));
        next->setText(QStringLiteral("›"));
        const auto turn = [weak](int delta) {
            if (const std::shared_ptr<Module> module = weak.lock()) {
                {
                    std::lock_guard<std::mutex> lock(module->mutex);
                    module->view.page = std::max(0, module->view.page + delta);
                }
                syncView(*module);
            }
        };
        QObject::connect(prev, &QToolButton::clicked, screen, [turn] { turn(-1); });
        QObject::connect(next, &QToolButton::clicked, screen, [turn] { turn(1); });
        cache.prev = prev;
        cache.next = next;
        restacked = true;
    }
    cache.prev->setGeometry(area.left() + 4, area.center().y() - 20, 24, 40);
    cache.next->setGeometry(area.right() - 28, area.center().y() - 20, 24, 40);
    cache.prev->setVisible(placement.page > 0);
    cache.next->setVisible(placement.page + 1 < placement.pages);

    if (!cache.speakers) {
        overlayLabel(cache.speakers, screen, QStringLiteral("zelScreenSpeakers"))
            ->setStyleSheet(QStringLiteral("color: white; background: rgba(0,0,0,110); padding: 2px 6px;"));
        restacked = true;
    }
    QLabel* speakers = cache.speakers;
    const QString speakersText = view.speakers.isEmpty() ? QString() : QStringLiteral("正在讲话：") + view.speakers;
    if (speakers->text() != speakersText) {
        speakers->setText(speakersText);
        speakers->adjustSize();
    }
    if (view.subtitle)
        speakers->setGeometry(0, area.bottom() + 1, screen->width(), kSubtitleHeight);
    else
        speakers->move(8, 8);
    speakers->setVisible(!view.speakers.isEmpty() || view.subtitle);

    // The local speaker's sentence along the bottom of the tiles, as plain
    // text on the speaker's avatar colour.
    if (!cache.sentence) {
        QLabel* label = overlayLabel(cache.sentence, screen, QStringLiteral("zelScreenSentence"));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        cache.sentenceStyle.clear();
        restacked = true;
    }
    QLabel* sentence = cache.sentence;
    static const char* const kSentenceColors[] = {"#5B8FF9", "#5AD8A6", "#F6BD16", "#E8684A"};
    if (view.sentenceColor != cache.sentenceColor || cache.sentenceStyle.isEmpty()) {
        const QString sentenceStyle = QStringLiteral("color: white; background: %1; padding: 2px 8px;")
                                          .arg(QLatin1String(kSentenceColors[view.sentenceColor]));
        if (sentenceStyle != cache.sentenceStyle) {
            sentence->setStyleSheet(sentenceStyle);
            cache.sentenceStyle = sentenceStyle;
        }
        cache.sentenceColor = view.sentenceColor;
    }
    sentence->setText(view.sentenceText.isEmpty() ? QString()
                                                  : view.sentenceName + QStringLiteral("：") + view.sentenceText);
    sentence->setGeometry(0, std::max(0, area.bottom() - kSubtitleHeight + 1), screen->width(), kSubtitleHeight);
    sentence->setVisible(!view.sentenceText.isEmpty());

    if (!cache.notice) {
        overlayLabel(cache.notice, screen, QStringLiteral("zelScreenShareNotice"))
            ->setStyleSheet(QStringLiteral("color: white; background: rgba(47,107,255,200); padding: 2px 8px;"));
        restacked = true;
    }
    QLabel* notice = cache.notice;
    const QString noticeText = shareNoticeText(view);
    if (notice->text() != noticeText) {
        notice->setText(noticeText);
        notice->adjustSize();
    }
    notice->move(std::max(0, (screen->width() - notice->width()) / 2), 8);
    notice->setVisible(!noticeText.isEmpty());
    if (restacked)
        for (QWidget* overlay : {static_cast<QWidget*>(cache.prev), static_cast<QWidget*>(cache.next),
                                 static_cast<QWidget*>(speakers), static_cast<QWidget*>(sentence),
                                 static_cast<QWidget*>(notice)})
            overlay->raise();

    // Picture in picture: the large tile in a small window of its own.
    if (m.pip) {
        auto* pipTile = m.pip->findChild<TileWidget*>(QStringLiteral("zelScreenPicInPicTile"));
        if (hasPipState) {
            if (!pipTile || pipTile->handle() != pipState.handle) {
                delete pipTile;
                pipTile = new TileWidget(m.pip, std::weak_ptr<Module>(), pipState.handle,
                                         QStringLiteral("zelScreenPicInPicTile"));
            }
            pipTile->setState(std::move(pipState), true, true, false, tileLook);
            pipTile->setGeometry(m.pip->rect());
            pipTile->show();
        } else {
            delete pipTile;
        }
        const bool bShow = showsPicInPicWindow(view) && hasPipState;
        if (bShow && !m.pip->isVisible())
            placePicInPicWindow(m);
        m.pip->setVisible(bShow);
    }
    if (bSkinChanged)
        screen->update();
    scratch.clear();
    cache.scratch = std::move(scratch);
    if (more)
        m.scheduleSync();
}

void repaintFrames(Module& m)
{
    m.repaintQueued = false;
    if (m.released || !m.dlg || !m.viewCache)
        return;
    // Only tiles with a place show their frames; the others take theirs
    // with their state once placed.
    QList<TileWidget*> widgets;
    for (void* p : m.viewCache->placed) {
        const auto it = m.viewCache->widgets.find(p);
        if (it != m.viewCache->widgets.end() && it->second)
            widgets.push_back(it->second);
    }
    if (m.pip)
        if (auto* pipTile = m.pip->findChild<TileWidget*>(QStringLiteral("zelScreenPicInPicTile")))
            widgets.push_back(pipTile);
    for (TileWidget* w : widgets) {
        std::shared_ptr<const Frame> frame;
        {
            std::lock_guard<std::mutex> lock(m.mutex);
            if (const TileState* t = m.findTile(w->handle()))
                frame = t->frame;
        }
        if (frame && (!w->state().frame || w->state().frame->sequence != frame->sequence))
            w->setFrame(std::move(frame));
    }
}

void destroyView(Module& m)
{
    m.released = true;
    delete m.pip.data();
    delete m.dlg.data();
}

} // namespace ZelScreen

#include "ScreenView.moc"
