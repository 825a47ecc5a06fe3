#pragma once
// Return and Enter in a field that gives the key a job of its own.
// While a meeting runs the application object holds back every key press
// of Return and Enter (QMyGlobalApplication), but the shortcut override
// that comes first for each keystroke still reaches the field with the
// focus: the filter acts on that, and on a key press that does come
// through, once a keystroke; the field itself never sees the key.

#include <QObject>
#include <Qt>

#include <functional>
#include <optional>

class QPlainTextEdit;
class QWidget;

class ReturnKeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches field, whose child it becomes.
    explicit ReturnKeyFilter(QWidget* field);

signals:
    // One Return or Enter keystroke, with the modifiers held.
    void returnPressed(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The keystroke acted on at its shortcut override, until its key press.
    std::optional<ulong> m_overrideStamp;
};

namespace ReturnKey {

// Runs onReturn for each Return or Enter keystroke in field.
void watch(QWidget* field, std::function<void(Qt::KeyboardModifiers)> onReturn);

// The message boxes' Control+Return: one line break at the end of the whole
// text (not at the cursor), and the cursor after it.
void appendLineBreak(QPlainTextEdit* edit);

} // namespace ReturnKey
