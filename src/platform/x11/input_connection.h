#pragma once

#include <xcb/xcb.h>

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/x11/input_inbox.h"
#include "platform/x11/pointer_event.h"
#include "platform/x11/xi_devices.h"

class QSocketNotifier;

namespace sv {

// A connection of its own for the input windows' events, which nothing else reads: during a drag
// they wait in its socket and are taken once a frame, instead of waking Qt's reading thread and
// then the main thread for every move. The inbox keeps them in order with Qt's input: a click on
// the toolbar that picks a tool goes before the press that draws with it, and a stroke before
// the key pressed after it.
class InputConnection : public QObject {
public:
    // What the input windows do with what comes.
    class Client {
    public:
        // An event may go out: queued behind what Qt has read and not handed out yet, or now.
        virtual void handOut(const PointerEvent& e, bool queued) = 0;
        // Whether a gesture is under way on an input window.
        virtual bool held() const = 0;
        // The server went away under this connection alone; its windows went with it.
        virtual void lost() = 0;
        // Pens or touchscreens came or went: every input window selects their events again.
        virtual void devicesChanged() = 0;

    protected:
        ~Client() = default;
    };

    // The events input windows select.
    static constexpr std::uint32_t eventMask =
        XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
        XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW;

    // `qt` is Qt's connection, `root` the root window of its screen.
    InputConnection(xcb_connection_t* qt, xcb_window_t root, Client& client);
    ~InputConnection() override;

    // Opens the connection, once; null when it cannot be had (then the input windows' events
    // come on Qt's connection).
    xcb_connection_t* open();
    // Waits until the server has made what was asked on this connection.
    void sync();
    // Has `window`, made on this connection, take the events of pens and touchscreens with
    // their data (XInput2); the mouse stays with the core events.
    void selectDevices(xcb_window_t window);

    // Takes what has arrived and hands out what may go now.
    void take();
    // Before Qt's own event of time `time` is handled, the user's input (a key, a button, a
    // move) or not: hands out what the input windows got until then.
    void catchUp(std::uint32_t time, bool input);
    // A client message of Qt's connection: true when it was one of our markers.
    bool markerBack(const xcb_client_message_event_t& m);
    // During a drag the socket is left alone until the next frame takes what came; otherwise,
    // and once a look finds nothing new (the pointer rests), each event is taken as it comes.
    void pace();

private:
    // Reads what came; pens' events kept back for their core events stay kept only when newer
    // than `settleBefore`.
    void read(std::optional<std::uint32_t> settleBefore = std::nullopt);
    // Reads a pen's or a finger's XInput2 event; false for any other event.
    bool readDeviceEvent(const xcb_generic_event_t* e, PointerEvent& out);
    void queryDevices();
    void close();
    void handOut(std::optional<std::uint32_t> until, std::optional<std::uint32_t> inputAt,
                 bool queued);
    void takeSoon();
    void sendMarker();

    xcb_connection_t* qt_;
    xcb_window_t root_;
    Client& client_;
    xcb_connection_t* in_ = nullptr;
    bool failed_ = false;
    QSocketNotifier* notifier_ = nullptr;
    QTimer pace_;
    // Pens' events kept back from the last read for their core events, and how long they wait.
    std::vector<PointerEvent> unpaired_;
    QTimer unpairedWait_;
    bool unpairedWaited_ = false;  // the wait ran out
    InputInbox inbox_;             // read, not handed out yet
    bool readSome_ = false;        // whether the last look found events
    bool takeQueued_ = false;
    xcb_window_t marker_ = XCB_NONE;
    xcb_atom_t markerAtom_ = XCB_NONE;
    // XInput 2.2 on this connection: its major opcode, the pens and touchscreens, and each
    // pen's last pressure.
    std::optional<std::uint8_t> xinput_;
    XiDevices devices_;
    std::map<std::uint16_t, double> lastPressure_;
};

}  // namespace sv
