#pragma once
// The three shapes of a library call. Each journals the call (and so picks up
// its scripted answers, which follow once the call is over).
//
//   void X::Fire(int a)        { journalOnly("X::Fire", {a}); }
//   bool X::Ask(int a)         { return submitCall("X::Ask", {a}, [a](SimState& s) { flowAsk(s, a); }); }
//   int  X::Get()              { const Switch sw = journalAndCheck("X::Get");
//                                if (failed(sw)) return *sw.result; ... }

#include "SimCore.h"
#include "ZelMeetingTypes.h"

namespace ZelSimInternal {

// A scripted non-zero result: the call fails and no answer follows.
inline bool failed(const Switch& sw) { return sw.result.value_or(0) != 0; }

// A call without an answer of its own.
inline void journalOnly(const QString& name, const QVariantList& args = {}) { enter(name, args); }

// A call that answers synchronously: the caller checks failed(sw).
inline Switch journalAndCheck(const QString& name, const QVariantList& args = {}) { return enter(name, args); }

// A secret in the journal: whether there was one, never its text.
inline QString secretArg(const QString& secret) { return secret.isEmpty() ? QString() : QStringLiteral("<set>"); }
inline QString secretArg(const std::string& secret) { return secret.empty() ? QString() : QStringLiteral("<set>"); }

// The journal's arguments naming an attendee: customer id and user id.
inline QVariantList customerArgs(const CCustomerInfo& who)
{
    return {who.customer_id, QString::fromStdString(who.device_id)};
}

// A request answered on the service thread: false when scripted to fail (no
// answer follows), else the job runs as the call's switch says.
inline bool submitCall(const QString& name, const QVariantList& args, Job job)
{
    const Switch sw = enter(name, args);
    if (failed(sw))
        return false;
    service().submit(sw, std::move(job));
    return true;
}

} // namespace ZelSimInternal
