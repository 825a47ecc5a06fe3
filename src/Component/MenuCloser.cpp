#include "Component/MenuCloser.h"

#include "Component/PointerGrab.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

const char kName[] = "zelMenuCloser";

bool within(const QWidget* w, const QWidget* ancestor)
{
    for (; w; w = w->parentWidget())
        if (w == ancestor)
            return true;
    return false;
}

// A window that takes no focus (a notice) may be activated by a platform
// all the same: the focus going there is no leaving.
bool takesNoFocus(const QWindow* window)
{
    return window && window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

} // namespace

MenuCloser* MenuCloser::instance()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (auto* closer = app->findChild<MenuCloser*>(QLatin1String(kName), Qt::FindDirectChildrenOnly))
        return closer;
    return new MenuCloser(app);
}

MenuCloser::MenuCloser(QObject* parent) : QObject(parent)
{
    setObjectName(QLatin1String(kName));
    parent->installEventFilter(this);
    // Left for another program: a menu that never had the focus hears
    // nothing of it otherwise.
    auto* gui = qobject_cast<QGuiApplication*>(parent);
    if (!gui)
        return;
    // A window that takes no focus hands none on to another program: its
    // losing a focus a platform gave it anyway is no leaving.
    connect(gui, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (window)
            m_focusWasRefused = takesNoFocus(window);
    });
    // The focus may pass from one of our windows to another by way of none
    // (a focus-out reported before the focus-in, an activation reported for
    // a window closed since): the program is left only if it is still
    // inactive once the reports that came along are handled.
    connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            QMetaObject::invokeMethod(this, &MenuCloser::closeIfLeft, Qt::QueuedConnection);
    });
}

void MenuCloser::closeIfLeft()
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive && !m_focusWasRefused)
        closeAll();
}

void MenuCloser::watch(QWidget* menu, bool on)
{
    if (!menu)
        return;
    m_menus.erase(std::remove_if(m_menus.begin(), m_menus.end(),
                                 [](const Watched& w) { return !w.menu; }),
                  m_menus.end());
    Watched* entry = entryOf(menu);
    if (on && !entry) {
        auto* grab = new PointerGrab(menu, menu);
        grab->setCatchesPressesOutside(true);
        connect(grab, &PointerGrab::pressedOutside, this,
                [this](const QPoint& globalPos, ulong timestamp) { pressed(nullptr, globalPos, timestamp); });
        m_menus.push_back({menu, nullptr, QRect(), grab});
    } else if (!on && entry) {
        delete entry->grab;
        m_menus.erase(m_menus.begin() + (entry - m_menus.data()));
    }
}

void MenuCloser::setToggle(QWidget* menu, QWidget* toggle, const QRect& zone)
{
    if (Watched* entry = entryOf(menu)) {
        entry->toggle = toggle;
        entry->zone = zone;
    }
}

bool MenuCloser::onToggle(const QWidget* target, const QPoint& globalPos, const Watched& entry)
{
    if (!entry.toggle || !within(target, entry.toggle))
        return false;
    return entry.zone.isNull() || entry.zone.contains(entry.toggle->mapFromGlobal(globalPos));
}

bool MenuCloser::focusWasTaken() { return !takesNoFocus(QGuiApplication::focusWindow()); }

MenuCloser::Watched* MenuCloser::entryOf(const QWidget* menu)
{
    for (Watched& w : m_menus)
        if (menu && w.menu == menu)
            return &w;
    return nullptr;
}

bool MenuCloser::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        if (watched->isWidgetType() && !m_menus.isEmpty()) {
            const auto* press = static_cast<QMouseEvent*>(event);
            pressed(static_cast<QWidget*>(watched), press->globalPos(), press->timestamp());
        }
        break;
    case QEvent::KeyPress:
        // Escape typed in a menu closes it, as in Qt's own.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && watched->isWidgetType())
            for (const Watched& entry : qAsConst(m_menus))
                if (entry.menu && entry.menu->isVisible() && within(static_cast<QWidget*>(watched), entry.menu)) {
                    close(entry.menu);
                    return true;
                }
        break;
    case QEvent::Show:
        if (watched->isWidgetType() && entryOf(static_cast<QWidget*>(watched)))
            shown(static_cast<QWidget*>(watched));
        break;
    case QEvent::Hide:
        if (const Watched* entry = watched->isWidgetType() ? entryOf(static_cast<QWidget*>(watched)) : nullptr;
            entry && entry->grab)
            entry->grab->setWanted(false);
        break;
    default:
        break;
    }
    return false;
}

void MenuCloser::pressed(QWidget* target, const QPoint& globalPos, ulong timestamp)
{
    // Passed on to a parent, the same press comes again (a made-up one
    // carries no time and is judged each time).
    if (timestamp != 0 && m_anyPress && timestamp == m_lastPressTime && globalPos == m_lastPressPos)
        return;
    m_anyPress = true;
    m_lastPressTime = timestamp;
    m_lastPressPos = globalPos;
    closeShownWhere([&](const Watched& entry) {
        return !inside(target, entry) && !entry.menu->frameGeometry().contains(globalPos)
            && !onToggle(target, globalPos, entry);
    });
}

void MenuCloser::shown(QWidget* menu)
{
    const Watched* opened = entryOf(menu);
    // Presses outside it, over other programs' windows too, come to it.
    if (opened->grab)
        opened->grab->setWanted(true);
    closeShownWhere([&](const Watched& entry) {
        return entry.menu != menu && !inside(menu, entry) && !(opened->toggle && inside(opened->toggle, entry));
    });
}

void MenuCloser::closeAll()
{
    closeShownWhere([](const Watched&) { return true; });
}

void MenuCloser::closeShownWhere(const std::function<bool(const Watched&)>& closes)
{
    // All judged first: hiding one may change what another is judged by.
    QVector<QWidget*> judged;
    for (const Watched& entry : qAsConst(m_menus))
        if (entry.menu && entry.menu->isVisible() && closes(entry))
            judged << entry.menu;
    for (QWidget* menu : judged)
        close(menu);
}

void MenuCloser::close(QWidget* menu)
{
    // Hiding one may have hidden or deleted another already.
    const QPointer<QWidget> guard(menu);
    if (!guard || !guard->isVisible())
        return;
    guard->hide();
    if (guard)
        emit closed(guard);
}

bool MenuCloser::inside(const QWidget* target, const Watched& entry) const
{
    if (within(target, entry.menu))
        return true;
    // A menu opened from a control of this one belongs to it.
    for (const Watched& other : m_menus)
        if (other.menu && other.menu != entry.menu && other.menu->isVisible() && other.toggle
            && within(target, other.menu) && within(other.toggle, entry.menu))
            return true;
    return false;
}
