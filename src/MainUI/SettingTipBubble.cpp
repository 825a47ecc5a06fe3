/*
 * Shows one shared bubble for many icons. watch stores an icon's text and installs this object as
 * its event filter; eventFilter then fills, places and shows the bubble on Enter and hides it on
 * Leave.
 */
#include "MainUI/SettingTipBubble.h"

#include "Component/MessageTip.h"

#include <QEvent>
#include <QWidget>

SettingTipBubble::SettingTipBubble(QWidget* bubbleParent, QObject* owner) : QObject(owner)
{
    auto* tip = new MessageTip(tr("默认提示"), bubbleParent, MessageTips_Normal);
    // Without a parent no widget would delete the bubble, so the unique_ptr owns it. Otherwise the
    // parent does, and the QPointer turns null if it goes first.
    if (!bubbleParent) {
        tip->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_pOwnWindow.reset(tip);
    }
    tip->hide();
    m_pBubble = tip;
}

SettingTipBubble::~SettingTipBubble() = default;

MessageTip* SettingTipBubble::bubble() const { return m_pBubble; }

void SettingTipBubble::watch(QWidget* icon, const QString& text)
{
    m_texts.insert(icon, text);
    icon->installEventFilter(this);
    // Drops the entry so that no dead address stays behind as a key.
    connect(icon, &QObject::destroyed, this, [this](QObject* gone) { m_texts.remove(gone); });
}

bool SettingTipBubble::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_texts.constFind(watched);
    if (found == m_texts.constEnd() || !m_pBubble)
        return QObject::eventFilter(watched, event);
    auto* icon = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::Enter) {
        m_pBubble->setTipsContents(found.value());
        const QPoint topCentre(icon->width() / 2, 0);
        QWidget* frame = m_pBubble->parentWidget();
        // A child bubble moves in its parent's coordinates. An icon 16 wide at (100, 200) in the
        // window with the parent at (20, 50) gives (88, 150).
        const QPoint at = frame ? icon->mapTo(frame->window(), topCentre) - frame->mapTo(frame->window(), QPoint())
                                : icon->mapToGlobal(topCentre);
        m_pBubble->move(at.x() - m_pBubble->width() / 2, at.y() - m_pBubble->height());
        m_pBubble->show();
        m_pBubble->raise();
    } else if (event->type() == QEvent::Leave) {
        m_pBubble->hide();
    }
    return QObject::eventFilter(watched, event);
}
