#include "MeetingRoom/Share/ShareToolBarAccessible.h"

#include "MeetingRoom/Share/DlgShareToolBar.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>
#include <QVector>
#include <QWindow>

namespace {

using Button = DlgShareToolBar::Button;

// One painted button of the bar.
class ButtonItem : public QAccessibleInterface {
public:
    ButtonItem(DlgShareToolBar* bar, Button id)
        : m_bar(bar)
        , m_id(id)
    {
    }
    bool isValid() const override { return m_bar; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_bar ? m_bar->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return m_bar ? QAccessible::queryAccessibleInterface(m_bar.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_bar ? m_bar->buttonText(m_id) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!m_bar)
            return {};
        const QRect r = m_bar->buttonRect(m_id);
        return QRect(m_bar->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !m_bar || !m_bar->isVisible() || m_bar->buttonRect(m_id).isNull();
        return s;
    }

private:
    QPointer<DlgShareToolBar> m_bar;
    Button m_id;
};

// The bar, with its captioned buttons as children.
class BarItem : public QAccessibleWidget {
public:
    explicit BarItem(DlgShareToolBar* bar)
        : QAccessibleWidget(bar, QAccessible::ToolBar)
    {
        for (int id = DlgShareToolBar::BtnMic; id <= DlgShareToolBar::ButtonCount; ++id)
            if (!bar->buttonText(Button(id)).isEmpty())
                m_ids << Button(id);
    }
    ~BarItem() override
    {
        for (QAccessible::Id id : qAsConst(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }
    int childCount() const override { return m_ids.size(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= m_ids.size())
            return nullptr;
        auto it = m_children.constFind(index);
        if (it != m_children.constEnd())
            return QAccessible::accessibleInterface(*it);
        auto* item = new ButtonItem(static_cast<DlgShareToolBar*>(widget()), m_ids.at(index));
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
        for (int i = 0; i < m_ids.size(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    QVector<Button> m_ids;
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* factory(const QString& className, QObject* object)
{
    if (className == QLatin1String("DlgShareToolBar") && object && object->isWidgetType())
        return new BarItem(static_cast<DlgShareToolBar*>(object));
    return nullptr;
}

} // namespace

void ShareToolBarAccessible::install()
{
    static const bool installed = (QAccessible::installFactory(&factory), true);
    Q_UNUSED(installed);
}
