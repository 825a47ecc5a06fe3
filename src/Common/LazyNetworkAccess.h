#pragma once
// A network access manager built on first use. The first manager a process
// builds loads Qt's network plugins, a few milliseconds that start-up should
// not spend before its first window.

#include <QNetworkAccessManager>

#include <functional>
#include <memory>

class LazyNetworkAccess {
public:
    using Setup = std::function<void(QNetworkAccessManager&)>;

    // The manager becomes a child of parent once built (none: no parent).
    explicit LazyNetworkAccess(QObject* parent = nullptr);
    ~LazyNetworkAccess();
    LazyNetworkAccess(const LazyNetworkAccess&) = delete;
    LazyNetworkAccess& operator=(const LazyNetworkAccess&) = delete;

    // Runs setup on the manager once it is built (at once when it already is).
    void whenBuilt(Setup setup);

    QNetworkAccessManager& manager();
    QNetworkAccessManager* operator->() { return &manager(); }
    bool isBuilt() const { return m_manager != nullptr; }

private:
    QObject* m_parent;
    std::vector<Setup> m_setups;
    std::unique_ptr<QNetworkAccessManager> m_manager;
};
