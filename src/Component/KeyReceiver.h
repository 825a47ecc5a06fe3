#pragma once
// Key filter of the log-in pages: Return or Enter reaching the watched widget
// becomes enterKey() and goes no further; every other event passes unchanged.

#include <QObject>

class KeyReceiver : public QObject {
    Q_OBJECT
public:
    explicit KeyReceiver(QObject* parent = nullptr);

signals:
    void enterKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
