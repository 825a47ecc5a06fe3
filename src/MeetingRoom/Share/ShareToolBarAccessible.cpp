/*
 * Gives assistive tools a tree for two widgets that paint their own contents. Qt asks the factory
 * for an interface by class name and gets a BarItem or a MenuItem; these create leaves on demand,
 * register them with QAccessible and keep the returned ids. A leaf stores no caption or position
 * but asks its widget at each query, so answers follow the widget's current state. The containers
 * delete their leaves when they go, and install() has to run before Qt can reach any of this.
 */
#include "MeetingRoom/Share/ShareToolBarAccessible.h"

#include "MeetingRoom/Share/DlgShareToolBar.h"
#include "MeetingRoom/Share/DlgShareToolMoreMenu.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWindow>

namespace {

// Something painted on a widget, with no object of its own: a leaf of the
// widget, in its window, and gone with it.
template <class Owner>
class PaintedLeaf : public QAccessibleInterface {
public:
    explicit PaintedLeaf(Owner* owner)
        : m_owner(owner)
    {
    }
    // The QPointer turns null when the widget is destroyed, so a leaf still held by a reader
    // reports itself invalid; the queries that need the widget test the same pointer first.
    bool isValid() const override { return m_owner; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Qt returns the interface it has cached for the widget, so the parent is the container
        // that made this leaf, not a second one.
        return m_owner ? QAccessible::queryAccessibleInterface(m_owner.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    QPointer<Owner> m_owner;
};

using Button = DlgShareToolBar::Button;

// One painted button of the bar.
class ButtonItem : public PaintedLeaf<DlgShareToolBar> {
public:
    ButtonItem(DlgShareToolBar* bar, Button id)
        : PaintedLeaf(bar)
        , m_id(id)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_owner ? m_owner->buttonText(m_id) : QString();
    }
    QRect rect() const override
    {
        if (!m_owner)
            return {};
        // buttonRect is relative to the bar while accessibility works in screen coordinates. Only
        // the corner is mapped: a 40 x 40 button at (10, 5) in a bar at (100, 50) is reported at
        // (110, 55), still 40 x 40. A null rect stays empty and contains no point.
        const QRect r = m_owner->buttonRect(m_id);
        return QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // A button without a rect counts as invisible even while the bar is shown.
        s.invisible = !m_owner || !m_owner->isVisible() || m_owner->buttonRect(m_id).isNull();
        return s;
    }

private:
    Button m_id;
};

// The bar, with its captioned buttons as children.
class BarItem : public QAccessibleWidget {
public:
    explicit BarItem(DlgShareToolBar* bar)
        : QAccessibleWidget(bar, QAccessible::ToolBar)
    {
        // The set of children is settled here: a button whose caption is empty at this moment is
        // left out, and an index means the same button for as long as this interface lives.
        for (int id = DlgShareToolBar::BtnMic; id <= DlgShareToolBar::ButtonCount; ++id)
            if (!bar->buttonText(Button(id)).isEmpty())
                m_ids << Button(id);
    }
    ~BarItem() override
    {
        // The leaves have no QObject, so Qt cannot drop them when an object dies; they stay in its
        // cache until deleted by id here.
        for (QAccessible::Id id : qAsConst(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return m_ids.size(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= m_ids.size())
            return nullptr;
        // The same index must give the same object at each call, because indexOfChild compares
        // pointers.
        auto it = m_children.constFind(index);
        if (it != m_children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* item = new ButtonItem(static_cast<DlgShareToolBar*>(widget()), m_ids.at(index));
        // Registering hands the leaf to Qt's cache, which owns it from here on; only the id is
        // kept.
        m_children.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        for (int i = 0; i < m_ids.size(); ++i)
            if (child(i) == c)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        // x and y are screen coordinates, as is rect(). Where rects overlap, the button with the
        // lowest index wins.
        for (int i = 0; i < m_ids.size(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    QVector<Button> m_ids;
    // Keyed by child index, which is sound because m_ids does not change after construction.
    // Mutable since child() is const and fills it on first use.
    mutable QHash<int, QAccessible::Id> m_children;
};

using Row = DlgShareToolMoreMenu::Row;

// The rows the menu shows now, top to bottom.
QVector<Row> shownRows(const DlgShareToolMoreMenu* menu)
{
    // Computed afresh from the menu's state at each call, so a row's index is valid only for that
    // state. If the second of three rows goes, the third moves from index 2 to index 1.
    QVector<Row> ids;
    for (const DlgShareToolMoreMenu::Item& item : DlgShareToolMoreMenu::Rows(menu->CurrentState()))
        ids << item.id;
    return ids;
}

// One painted row of the more menu.
class RowItem : public PaintedLeaf<DlgShareToolMoreMenu>, public QAccessibleActionInterface {
public:
    RowItem(DlgShareToolMoreMenu* menu, Row id)
        : PaintedLeaf(menu)
        , m_id(id)
    {
    }
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !m_owner)
            return {};
        // The text painted on it, which may change while the menu is open
        // (开启字幕 / 关闭字幕).
        for (const DlgShareToolMoreMenu::Item& item : DlgShareToolMoreMenu::Rows(m_owner->CurrentState()))
            if (item.id == m_id)
                return item.text;
        // A row the current state leaves out has no name, though its object may still be held.
        return {};
    }
    QRect rect() const override
    {
        if (!m_owner)
            return {};
        const QRect r = m_owner->rowRect(m_id);
        // Without this test a row that has no rect would come back as an empty rect placed at the
        // menu's corner instead of a null one.
        return r.isNull() ? QRect() : QRect(m_owner->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_owner || !m_owner->isVisible() || m_owner->rowRect(m_id).isNull();
        s.focusable = !s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override
    {
        // The cast has to happen before the pointer becomes void*: the action interface is the
        // second base and lies at another address than the object's start.
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& name) override
    {
        // Other action names are ignored, and so is a press that arrives after the menu was hidden
        // or destroyed.
        if (name == pressAction() && m_owner && m_owner->isVisible())
            m_owner->pressRow(m_id);
    }

private:
    Row m_id;
};

// The more menu, with the rows it shows as children.
class MenuItem : public QAccessibleWidget {
public:
    explicit MenuItem(DlgShareToolMoreMenu* menu)
        : QAccessibleWidget(menu, QAccessible::PopupMenu)
    {
    }
    ~MenuItem() override
    {
        for (QAccessible::Id id : qAsConst(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return shownRows(menu()).size(); }
    QAccessibleInterface* child(int index) const override
    {
        // The index is resolved against the rows shown now, then the row's id picks the object, so
        // a row keeps its object when its index shifts.
        const QVector<Row> ids = shownRows(menu());
        return index >= 0 && index < ids.size() ? rowItem(ids.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override
    {
        const QVector<Row> ids = shownRows(menu());
        // Compares pointers, which works because rowItem returns one object per row. A row no
        // longer shown gives -1.
        for (int i = 0; i < ids.size(); ++i)
            if (rowItem(ids.at(i)) == c)
                return i;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (Row id : shownRows(menu()))
            if (rowItem(id)->rect().contains(x, y))
                return rowItem(id);
        return nullptr;
    }

private:
    DlgShareToolMoreMenu* menu() const { return static_cast<DlgShareToolMoreMenu*>(widget()); }
    // One object a row, kept while the menu lives: rows come and go with
    // the role and the meeting, and a reader holds on to what it found.
    QAccessibleInterface* rowItem(Row id) const
    {
        auto it = m_children.constFind(id);
        if (it != m_children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* item = new RowItem(menu(), id);
        m_children.insert(id, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    // Keyed by row id, unlike the bar's index keys, because the menu's indexes change with its
    // state.
    mutable QHash<int, QAccessible::Id> m_children;
};

// Qt calls this with the object's class name and then with those of its base classes, so a match
// guarantees the static_cast below, also for a subclass. Null tells Qt to go on looking elsewhere.
QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("DlgShareToolBar"))
        return new BarItem(static_cast<DlgShareToolBar*>(object));
    if (className == QLatin1String("DlgShareToolMoreMenu"))
        return new MenuItem(static_cast<DlgShareToolMoreMenu*>(object));
    return nullptr;
}

} // namespace

void ShareToolBarAccessible::install()
{
    // A function static is initialised once, even with several threads. The comma supplies a
    // value, as installFactory returns void.
    static const bool installed = (QAccessible::installFactory(&factory), true);
    Q_UNUSED(installed);
}
