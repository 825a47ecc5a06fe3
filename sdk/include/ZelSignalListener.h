#pragma once
// The one listener through which the meeting library reports.

#include <QObject>
#include <QString>

#include <cstdint>

// What the library calls, from any of its threads.
class IZelMsgListener {
public:
    virtual ~IZelMsgListener() = default;
    virtual void OnMessage(int msg, uintptr_t wParam, uintptr_t lParam) = 0;
    virtual void OnToast(const QString& text, int timeout, int imageId) = 0;
};

// Re-emits every report as a Qt signal. Receivers connect with automatic
// connection, so they run on their own (the main) thread in posting order.
class CZelSignalListener : public QObject, public IZelMsgListener {
    Q_OBJECT
public:
    static CZelSignalListener* GetInstance();

    void OnMessage(int msg, uintptr_t wParam, uintptr_t lParam) override;
    void OnToast(const QString& text, int timeout, int imageId) override;

signals:
    void PostMsg(int msg, uintptr_t wParam, uintptr_t lParam);
    void ToastMsg(QString textMessage, int timeout, int imageId);

private:
    CZelSignalListener();
    friend struct ZelSingletonAccess;
};
