#include "Common/LazyNetworkAccess.h"

LazyNetworkAccess::LazyNetworkAccess(QObject* parent)
    : m_parent(parent)
{
}

LazyNetworkAccess::~LazyNetworkAccess() = default;

void LazyNetworkAccess::whenBuilt(Setup setup)
{
    if (m_manager)
        setup(*m_manager);
    else
        m_setups.push_back(std::move(setup));
}

QNetworkAccessManager& LazyNetworkAccess::manager()
{
    if (!m_manager) {
        // Owned here even with a parent: destroyed with its holder, which the
        // parent outlives.
        m_manager = std::make_unique<QNetworkAccessManager>(m_parent);
        for (const Setup& setup : m_setups)
            setup(*m_manager);
        m_setups.clear();
    }
    return *m_manager;
}
