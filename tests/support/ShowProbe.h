#pragma once
// Hands every widget shown to a check at its show event, before the window
// is mapped or painted: what the user's first picture is made of.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

class ShowProbe : public QObject {
public:
    explicit ShowProbe(std::function<void(QObject*)> check) : m_check(std::move(check))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ShowProbe() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_check(watched);
        return false;
    }

private:
    std::function<void(QObject*)> m_check;
};
