#pragma once

#include <QVector>
#include <QtGlobal>
#include <cstdlib>

#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

// XInput 2 raw button events through libxcb's own extension interface: the extension's client
// library is not linked, and the few requests used are small and fixed by the protocol.
namespace brindlet::x11 {

inline xcb_extension_t inputExtension{"XInputExtension", 0};

constexpr quint8 xiQueryVersion = 47;
constexpr quint8 xiSelectEvents = 46;
constexpr quint16 xiAllMasterDevices = 1;
constexpr quint16 xiRawButtonPress = 15;
constexpr quint16 xiRawButtonRelease = 16;
constexpr quint16 xiRawMotion = 17;

// A raw button event as libxcb hands it over (the full sequence number follows the 32 bytes).
struct RawButtonEvent {
    quint8 responseType, extension;
    quint16 sequence;
    quint32 length;
    quint16 eventType, device;
    quint32 time, detail;
    quint16 source, valuatorsLength;
    quint32 flags, pad, fullSequence;
};
static_assert(sizeof(RawButtonEvent) == 36);

template <typename Request>
unsigned send(xcb_connection_t* c, xcb_extension_t* extension, quint8 opcode, Request& request,
              bool hasReply) {
    static_assert(sizeof(Request) % 4 == 0);
    // xcb_send_request uses the two entries in front of the request.
    iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof(Request);
    xcb_protocol_request_t info{1, extension, opcode, quint8(hasReply ? 0 : 1)};
    return xcb_send_request(c, XCB_REQUEST_CHECKED, parts + 2, &info);
}

// Waits for a request's reply or error; true on a reply.
inline bool answered(xcb_connection_t* c, unsigned sequence) {
    xcb_generic_error_t* error = nullptr;
    void* reply = xcb_wait_for_reply(c, sequence, &error);
    std::free(error);
    std::free(reply);
    return reply != nullptr;
}

inline bool accepted(xcb_connection_t* c, unsigned sequence) {
    xcb_generic_error_t* error = xcb_request_check(c, xcb_void_cookie_t{sequence});
    std::free(error);
    return error == nullptr;
}

// Asks for XInput 2.2, under which raw events keep coming while another client grabs the
// pointer (as a press over any window does), and selects these raw events of every master
// pointer on `root`. The extension's major opcode, or 0 when the server refuses.
inline quint8 selectRawEvents(xcb_connection_t* c, xcb_window_t root, quint32 mask) {
    struct QueryVersion {
        quint8 major = 0, minor = 0;
        quint16 length = 0;
        quint16 majorVersion = 2, minorVersion = 2;
    } version;
    struct SelectEvents {
        quint8 major = 0, minor = 0;
        quint16 length = 0;
        quint32 window = 0;
        quint16 maskCount = 1, pad = 0;
        quint16 device = xiAllMasterDevices, maskLength = 1;
        quint32 mask = 0;
    } select;
    const xcb_query_extension_reply_t* input = xcb_get_extension_data(c, &inputExtension);
    if (!input || !input->present || !answered(c, send(c, &inputExtension, xiQueryVersion, version, true)))
        return 0;
    select.window = root;
    select.mask = mask;
    if (!accepted(c, send(c, &inputExtension, xiSelectEvents, select, false)))
        return 0;
    return input->major_opcode;
}

// The raw presses and releases.
inline quint8 selectRawButtons(xcb_connection_t* c, xcb_window_t root) {
    return selectRawEvents(c, root, (1u << xiRawButtonPress) | (1u << xiRawButtonRelease));
}

// Whether this generic event is one of the extension's of this type.
inline bool isRawEvent(const xcb_generic_event_t* event, quint8 opcode, quint16 type) {
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return false;
    const auto* raw = reinterpret_cast<const RawButtonEvent*>(event);
    return raw->extension == opcode && raw->eventType == type;
}

// Raw events name physical buttons; the pointer's mapping turns them into the logical ones
// (physical button - 1 -> logical button).
inline QVector<quint8> pointerMapping(xcb_connection_t* c) {
    QVector<quint8> map;
    if (xcb_get_pointer_mapping_reply_t* mapping =
            xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr)) {
        const quint8* buttons = xcb_get_pointer_mapping_map(mapping);
        map = QVector<quint8>(buttons, buttons + xcb_get_pointer_mapping_map_length(mapping));
        std::free(mapping);
    }
    return map;
}

inline quint8 logicalButton(const QVector<quint8>& map, quint32 physical) {
    if (physical == 0 || physical > quint32(map.size()))
        return quint8(physical);
    return map[int(physical - 1)];
}

// The raw button event this generic event is, or null.
inline const RawButtonEvent* rawButton(const xcb_generic_event_t* event, quint8 opcode) {
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC)
        return nullptr;
    const auto* raw = reinterpret_cast<const RawButtonEvent*>(event);
    if (raw->extension != opcode ||
        (raw->eventType != xiRawButtonPress && raw->eventType != xiRawButtonRelease))
        return nullptr;
    return raw;
}

} // namespace brindlet::x11
