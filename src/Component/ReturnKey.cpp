/*
 * Turns a Return or Enter keystroke into one returnPressed signal, whether the field is sent a
 * shortcut override, a key press or both. The two events of a keystroke are paired by their
 * timestamp, kept in m_overrideStamp between them.
 */
#include "Component/ReturnKey.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QWidget>

ReturnKeyFilter::ReturnKeyFilter(QWidget* field) : QObject(field) { field->installEventFilter(this); }

bool ReturnKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != parent() || (type != QEvent::KeyPress && type != QEvent::ShortcutOverride))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Accepted, the keystroke is no shortcut and its key press follows.
        event->accept();
        m_overrideStamp = key->timestamp();
    } else if (m_overrideStamp && *m_overrideStamp == key->timestamp()) {
        // The override with this timestamp has already signalled, so its press is swallowed here;
        // the reset keeps the stamp from matching later.
        m_overrideStamp.reset();
        return true;
    }
    emit returnPressed(key->modifiers());
    return true;
}

namespace ReturnKey {

void watch(QWidget* field, std::function<void(Qt::KeyboardModifiers)> onReturn)
{
    auto* filter = new ReturnKeyFilter(field);
    QObject::connect(filter, &ReturnKeyFilter::returnPressed, field, std::move(onReturn));
}

void appendLineBreak(QPlainTextEdit* edit)
{
    edit->setPlainText(edit->toPlainText() + QLatin1Char('\n'));
    // setPlainText leaves the cursor at the start.
    edit->moveCursor(QTextCursor::End);
}

} // namespace ReturnKey
