#pragma once
// One page of the log-in windows under test on its own: a fresh user-data
// directory and log-in state per test, the page made and shown, and all of
// it (the page, its toasts, a modal answerer) gone again at the end.
//
// Held like a pointer to the page: init() calls start() (and open(),
// unless a test sets more up before the page exists), cleanup() finish().

#include "KitTestSupport.h"
#include "ToastProbe.h"

#include "CGlobal.h"
#include "Common/ModalRunner.h"
#include "ZelSim.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace LoginTest {

template <class Page>
class LoginPage {
public:
    // A fresh user-data directory, no log-in purpose, the public cloud; the
    // given library calls get no answer (the test posts the answers).
    void start(const QStringList& silentCalls = {})
    {
        m_data = std::make_unique<TestSupport::ScopedUserData>();
        for (const QString& call : silentCalls)
            ZelSim::setSilent(call);
        CGlobal::Instance().m_iLoginPurpose = 0;
        CGlobal::Instance().m_iSessionCloudType = 0;
    }

    // The page made (set up by prepare, if given) and shown; the journal
    // starts empty. The page lives until finish().
    Page* open(const std::function<void(Page&)>& prepare = {})
    {
        m_page = std::make_unique<Page>();
        if (prepare)
            prepare(*m_page);
        m_page->show();
        ZelSim::clearJournal();
        return m_page.get();
    }

    // Null before open() and after reset().
    Page* get() const { return m_page.get(); }
    Page* operator->() const { return m_page.get(); }
    // The page goes (as the user closes it); the rest stays until finish().
    void reset() { m_page.reset(); }
    QString dataPath() const { return m_data ? m_data->path() : QString(); }

    void finish()
    {
        ModalRunner::clearAnswerer();
        m_page.reset();
        ToastProbe::clearToasts();
        m_data.reset();
    }

private:
    std::unique_ptr<TestSupport::ScopedUserData> m_data;
    std::unique_ptr<Page> m_page;
};

} // namespace LoginTest
