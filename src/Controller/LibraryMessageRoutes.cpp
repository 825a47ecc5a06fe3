/*
 * Turns the ZEL_LIBRARY_MESSAGES table into an index from message id to route, and hands a message
 * through it to the handler of the controller or the room. Each row's argument shape and handler
 * are compiled into a plain function pointer. A message passes from the id lookup to a check for
 * its record, then to the shape, which unpacks the arguments for the handler. The index is built
 * at first use and only read after that.
 */
#include "Controller/LibraryMessageRoutes.h"

#include "Controller/MeetingController.h"
#include "MeetingRoom/Room/MeetingRoomDialog.h"
#include "ZelMeetingTypes.h"

#include <QDebug>

#include <array>

namespace {

template <class C> QString logPrefix() { return QStringLiteral("[APP]%1:").arg(QLatin1String(C::staticMetaObject.className())); }

// How a handler takes the message: the table's args column. Those with
// kRecord read the record and are not called without one.
namespace Args {
// F is the handler's member pointer, fixed at compile time, and C its class, so a call carries no
// handler at run time. The shapes below differ only in what they unpack and whether they need the
// record.
struct none {
    static constexpr bool kRecord = false;
    template <auto F, class C> static void call(C& c, const LibraryMessage&) { (c.*F)(); }
};
struct w {
    static constexpr bool kRecord = false;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m) { (c.*F)(m.wParam()); }
};
struct wl {
    static constexpr bool kRecord = false;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m) { (c.*F)(m.wParam(), m.lParam()); }
};
struct record {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m) { (c.*F)(m.record()); }
};
// lParam is narrowed to int here, as in customer_l; wl passes it on as it comes.
struct record_l {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record(), static_cast<int>(m.lParam()));
    }
};
struct customer {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m) { (c.*F)(m.record()->customer); }
};
struct target {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m) { (c.*F)(m.record()->target); }
};
struct customer_target {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record()->customer, m.record()->target);
    }
};
struct customer_target_flag {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record()->customer, m.record()->target, m.record()->flag);
    }
};
struct customer_target_request {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record()->customer, m.record()->target, m.record()->request_id);
    }
};
struct customer_password {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record()->customer, m.record()->password);
    }
};
struct customer_l {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(m.record()->customer, static_cast<int>(m.lParam()));
    }
};
// The record's bytes are read as UTF-8.
struct json {
    static constexpr bool kRecord = true;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        (c.*F)(QString::fromStdString(m.record()->json));
    }
};
// The user id text and whether the stream is available (lParam).
struct user_id {
    // False because the shape needs the user id, not the record, and checks for that itself below.
    static constexpr bool kRecord = false;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        if (!m.hasUserId()) {
            qWarning().noquote() << logPrefix<C>() << "message" << m.id() << "without its user id, ignored";
            return;
        }
        (c.*F)(m.userId(), m.lParam() != 0);
    }
};
// The same, the id read as local 8-bit text.
struct user_id_local8 {
    static constexpr bool kRecord = false;
    template <auto F, class C> static void call(C& c, const LibraryMessage& m)
    {
        if (!m.hasUserId()) {
            qWarning().noquote() << logPrefix<C>() << "message" << m.id() << "without its user id, ignored";
            return;
        }
        // Kept in a variable so that data() and size() speak of the same string. The handler gets
        // the id converted to UTF-8, since toStdString writes that.
        const std::string id = m.userId();
        (c.*F)(QString::fromLocal8Bit(id.data(), int(id.size())).toStdString(), m.lParam() != 0);
    }
};
} // namespace Args

// The function whose address a route holds. The record is checked before the shape runs, because
// the shapes with kRecord use it without a check of their own; without a record the message is
// logged and dropped.
template <class Shape, auto F, class C> void call(C& target, const LibraryMessage& m)
{
    if constexpr (Shape::kRecord) {
        if (!m.record()) {
            qWarning().noquote() << logPrefix<C>() << "message" << m.id() << "without its record, ignored";
            return;
        }
    }
    Shape::template call<F>(target, m);
}

using LibraryMessageRoutes::Owner;
using ControllerCall = void (*)(MeetingController&, const LibraryMessage&);
using RoomCall = void (*)(MeetingRoomDialog&, const LibraryMessage&);

// One row of the table. A handler pointer is null where the owner column does not name that
// receiver; for Elsewhere both are null.
struct Route {
    int id;
    Owner owner;
    ControllerCall controller;
    RoomCall room;
};

// Both ends count: ids 100 to 104 would need 5 slots.
constexpr int kRange = LibraryMessageTable::kLastId - LibraryMessageTable::kFirstId + 1;

} // namespace

// A friend of the controller and the room: their handlers may be private.
struct LibraryMessageRouteTable {
    static const std::array<const Route*, kRange>& byId();
};

// The handlers are named inside this member because access is checked where the member pointer is
// written; a free function could not name a private one.
const std::array<const Route*, kRange>& LibraryMessageRouteTable::byId()
{
#define ZEL_ROUTE_Controller(id, handler, args)                                                                        \
    {id, Owner::Controller, &call<Args::args, &MeetingController::handler, MeetingController>, nullptr},
#define ZEL_ROUTE_Room(id, handler, args)                                                                              \
    {id, Owner::Room, nullptr, &call<Args::args, &MeetingRoomDialog::handler, MeetingRoomDialog>},
#define ZEL_ROUTE_Both(id, handler, args)                                                                              \
    {id, Owner::Both, &call<Args::args, &MeetingController::handler, MeetingController>,                               \
     &call<Args::args, &MeetingRoomDialog::handler, MeetingRoomDialog>},
#define ZEL_ROUTE_Elsewhere(id, handler, args) {id, Owner::Elsewhere, nullptr, nullptr},
// The owner column is pasted into a macro name, so a row with Room expands through ZEL_ROUTE_Room.
// The payload column is not used here.
#define ZEL_ROUTE(id, payload, owner, handler, args) ZEL_ROUTE_##owner(id, handler, args)
    // Static because the index keeps pointers into this array; it must also stand before the
    // index, which is filled from it.
    static const Route routes[] = {ZEL_LIBRARY_MESSAGES(ZEL_ROUTE)};
#undef ZEL_ROUTE
#undef ZEL_ROUTE_Elsewhere
#undef ZEL_ROUTE_Both
#undef ZEL_ROUTE_Room
#undef ZEL_ROUTE_Controller
    static const auto index = [] {
        // The braces set each slot to null, which is how an id without a row is recognised later.
        std::array<const Route*, kRange> byId{};
        // The id is not checked here, so a row's id must lie from kFirstId to kLastId. Of two rows
        // with the same id the later one wins.
        for (const Route& r : routes)
            byId[size_t(r.id - LibraryMessageTable::kFirstId)] = &r;
        return byId;
    }();
    return index;
}

namespace {

const Route* routeOf(int id)
{
    // Checked before the subtraction: an id below the first would turn into a huge index once cast
    // to size_t.
    if (id < LibraryMessageTable::kFirstId || id > LibraryMessageTable::kLastId)
        return nullptr;
    return LibraryMessageRouteTable::byId()[size_t(id - LibraryMessageTable::kFirstId)];
}

} // namespace

// None means the id is out of range or has no row; Elsewhere means it has a row but no handler in
// either receiver.
LibraryMessageRoutes::Owner LibraryMessageRoutes::ownerOf(int id)
{
    const Route* r = routeOf(id);
    return r ? r->owner : Owner::None;
}

// True says that the id has a controller route, not that the handler ran: a message dropped for
// want of its record or user id gives true as well. For an owner of Both this reaches the
// controller alone, and the room needs its own toRoom call.
bool LibraryMessageRoutes::toController(MeetingController& controller, const LibraryMessage& message)
{
    const Route* r = routeOf(message.id());
    if (!r || !r->controller)
        return false;
    r->controller(controller, message);
    return true;
}

bool LibraryMessageRoutes::toRoom(MeetingRoomDialog& room, const LibraryMessage& message)
{
    // Looked up afresh from the id, so this does not depend on toController having been called
    // before.
    const Route* r = routeOf(message.id());
    if (!r || !r->room)
        return false;
    r->room(room, message);
    return true;
}
