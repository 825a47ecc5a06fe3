#pragma once
// The explanation bubble of the settings pages' small tip icons: while the
// pointer is over an icon, the bubble shows that icon's text centred above
// it, its bottom edge on the icon's top edge. The bubble is a child of the
// given widget, or a window of its own (tool tip) when none is given; either
// way it goes with this object.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class MessageTip;
class QWidget;

class SettingTipBubble : public QObject {
    Q_OBJECT
public:
    // bubbleParent: null for a bubble window of its own.
    SettingTipBubble(QWidget* bubbleParent, QObject* owner);
    ~SettingTipBubble() override;

    void watch(QWidget* icon, const QString& text);
    MessageTip* bubble() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<MessageTip> m_pBubble;
    std::unique_ptr<MessageTip> m_pOwnWindow;   // set when the bubble has no parent
    QHash<QObject*, QString> m_texts;
};
