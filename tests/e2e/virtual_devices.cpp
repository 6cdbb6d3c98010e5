/*
 * Drives fake input devices of an Xorg server: the text built here configures them, and each is
 * then fed over its own Unix socket. The pen, touchscreen, mouse and keyboard classes turn
 * gestures into axis values and call an InputTestDevice, which packs them into a fixed-size event
 * and writes it whole. Replies are read in two places, the version handshake at connecting and
 * sync(), so each request must have its answer taken before the next one is made. The list of
 * specs ties it together: the configuration and the connections both take their socket names from
 * it, so a server must be running with that configuration before VirtualDevices is built.
 */
#include "virtual_devices.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xorg/xf86-input-inputtest-protocol.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sv::e2e {

namespace {

using namespace std::chrono_literals;

// A reply can take as long as the server is busy: a loaded machine is no fault of the test.
constexpr auto replyTimeout = 30s;

// The touch event types of XInput 2.2.
constexpr int touchBegin = 18, touchUpdate = 19, touchEnd = 20;
constexpr int pressureAxis = 4;

template <class Event>
Event blank(xf86ITEventType type) {
    // Zeroed, so whatever a caller does not set goes out as 0; an empty valuator mask means that
    // the event carries no axes.
    Event e{};
    // The length covers the whole struct, header included.
    e.header.length = sizeof(Event);
    e.header.type = type;
    return e;
}

void fill(xf86ITValuatorData& data, const InputTestDevice::Axes& axes) {
    for (const auto& [axis, value] : axes) {
        // One bit per axis: axis 4 sets bit 4 of byte 0 (0x10), axis 9 would set bit 1 of byte 1.
        // Without its bit a value does not count as part of the event. The axis number must fit
        // both arrays; the callers below use 0, 1 and 4.
        data.mask[axis / 8] = static_cast<std::uint8_t>(data.mask[axis / 8] | (1u << (axis % 8)));
        data.valuators[axis] = value;
    }
}

// Collects exactly `size` bytes, however the stream splits them, under one deadline for the whole
// read. False on timeout, end of stream or a read error; a size of 0 succeeds at once.
bool readAll(int fd, void* buffer, std::size_t size, std::chrono::milliseconds timeout) {
    auto* out = static_cast<char*>(buffer);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (size > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also keeps a negative timeout from poll, which would take it as waiting forever. Less
        // than a millisecond left rounds down to 0 and counts as expired.
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        // A timeout and an interrupted poll both go back to the deadline check, which decides
        // whether to give up.
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(fd, out, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads one response of the driver; false when none came whole in time.
bool readResponse(int fd, xf86ITResponseAny& out) {
    out = {};
    if (!readAll(fd, &out.header, sizeof out.header, replyTimeout)) return false;
    // The length comes from the other end and counts the header. Checked before it is used: a
    // smaller one would wrap the subtraction below to a huge size, a larger one would write past
    // `out`.
    if (out.header.length < sizeof out.header || out.header.length > sizeof out) return false;
    return readAll(fd, reinterpret_cast<char*>(&out) + sizeof out.header,
                   out.header.length - sizeof out.header, replyTimeout);
}

}  // namespace

InputTestDevice::InputTestDevice(const std::string& socketPath, std::chrono::milliseconds timeout) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // `>=` leaves room for the terminating zero that strcpy writes: with a 108-byte sun_path, 107
    // characters fit and 108 throw.
    if (socketPath.size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + socketPath);
    std::strcpy(address.sun_path, socketPath.c_str());
    // The driver makes its socket while the server starts; it listens once the device is on.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A fresh socket for each attempt, as POSIX leaves a socket's state unspecified after a
        // failed connect.
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) throw std::runtime_error("socket failed");
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        close(fd_);
        fd_ = -1;
        // Checked after an attempt, so even a timeout of 0 tries once.
        if (std::chrono::steady_clock::now() >= deadline)
            throw std::runtime_error("no inputtest device listens on " + socketPath);
        std::this_thread::sleep_for(20ms);
    }
    auto hello = blank<xf86ITEventClientVersion>(XF86IT_EVENT_CLIENT_VERSION);
    hello.major = XF86IT_PROTOCOL_VERSION_MAJOR;
    hello.minor = XF86IT_PROTOCOL_VERSION_MINOR;
    send(&hello, sizeof hello);
    xf86ITResponseAny answer;
    // The version reply has to be consumed here, or the first sync() would read it in place of its
    // own.
    if (!readResponse(fd_, answer) || answer.header.type != XF86IT_RESPONSE_SERVER_VERSION)
        throw std::runtime_error("the inputtest device on " + socketPath + " did not answer");
}

InputTestDevice::~InputTestDevice() {
    if (fd_ >= 0) close(fd_);
}

// -1 stands for no connection; leaving it in `other` makes this object the only one to close the
// descriptor.
InputTestDevice::InputTestDevice(InputTestDevice&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

InputTestDevice& InputTestDevice::operator=(InputTestDevice&& other) noexcept {
    // Assigning to itself would otherwise close the connection it is meant to keep.
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void InputTestDevice::send(const void* event, std::size_t size) {
    const auto* in = static_cast<const char*>(event);
    // A stream socket may accept only part of an event; the rest must follow before any other
    // event, or the driver loses the boundaries between them.
    while (size > 0) {
        const ssize_t n = write(fd_, in, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw std::runtime_error("the inputtest device's socket closed");
        in += n;
        size -= static_cast<std::size_t>(n);
    }
}

void InputTestDevice::motion(const Axes& axes) {
    auto e = blank<xf86ITEventMotion>(XF86IT_EVENT_MOTION);
    // The axes are positions, not distances from the last one.
    e.is_absolute = 1;
    fill(e.valuators, axes);
    send(&e, sizeof e);
}

void InputTestDevice::proximity(bool in, const Axes& axes) {
    auto e = blank<xf86ITEventProximity>(XF86IT_EVENT_PROXIMITY);
    e.is_prox_in = in ? 1 : 0;
    fill(e.valuators, axes);
    send(&e, sizeof e);
}

void InputTestDevice::button(int button, bool press, const Axes& axes) {
    auto e = blank<xf86ITEventButton>(XF86IT_EVENT_BUTTON);
    e.is_absolute = 1;
    e.button = button;
    e.is_press = press ? 1 : 0;
    // The position travels inside the button event, so a press can land somewhere no motion has
    // announced; quickStroke() relies on this.
    fill(e.valuators, axes);
    send(&e, sizeof e);
}

void InputTestDevice::key(int keycode, bool press) {
    auto e = blank<xf86ITEventKey>(XF86IT_EVENT_KEY);
    e.key_code = keycode;
    e.is_press = press ? 1 : 0;
    send(&e, sizeof e);
}

void InputTestDevice::touch(std::uint32_t id, int xiType, const Axes& axes) {
    auto e = blank<xf86ITEventTouch>(XF86IT_EVENT_TOUCH);
    e.touchid = id;
    e.touch_type = static_cast<std::uint32_t>(xiType);
    fill(e.valuators, axes);
    send(&e, sizeof e);
}

// Works as a barrier because the socket keeps order: the request is queued behind the events
// already sent on this connection. Events sent through other devices are not covered.
void InputTestDevice::sync() {
    const auto e = blank<xf86ITEventWaitForSync>(XF86IT_EVENT_WAIT_FOR_SYNC);
    send(&e, sizeof e);
    xf86ITResponseAny answer;
    if (!readResponse(fd_, answer) || answer.header.type != XF86IT_RESPONSE_SYNC_FINISHED)
        throw std::runtime_error("the inputtest device never finished its events");
}

// ---- pen ----

InputTestDevice::Axes VirtualPen::at(Pt p) const {
    return {{0, scale_.x(p.x)}, {1, scale_.y(p.y)}};
}

InputTestDevice::Axes VirtualPen::at(Pt p, double pressure) const {
    // On a 1920x1080 screen pixel (960, 540) becomes about (32785.1, 32798.3), and pressure 0.5
    // becomes 500 on an axis used from 0 to 1000.
    return {{0, scale_.x(p.x)}, {1, scale_.y(p.y)}, {pressureAxis, pressure * 1000}};
}

void VirtualPen::enter(Pt p) {
    d_->proximity(true, at(p, 0));
    d_->motion(at(p, 0));
}

void VirtualPen::leave(Pt p) {
    d_->proximity(false, at(p, 0));
}

void VirtualPen::hover(Pt p) {
    d_->motion(at(p, 0));
}

void VirtualPen::press(Pt p, double pressure) {
    // The pen is already at `p` with its pressure when the button goes down.
    d_->motion(at(p, pressure));
    d_->button(1, true, at(p, pressure));
}

void VirtualPen::move(Pt p, double pressure) {
    d_->motion(at(p, pressure));
}

void VirtualPen::release(Pt p) {
    d_->button(1, false, at(p, 0));
}

void VirtualPen::barrel(int button, bool press, Pt p) {
    d_->button(button, press, at(p, 0));
}

// `points` must not be empty. Three points give eight events: proximity, hover, motion, press, two
// moves, release and proximity out; a single point skips the moves, which is how tap() works.
void VirtualPen::stroke(const std::vector<std::pair<Pt, double>>& points) {
    enter(points.front().first);
    press(points.front().first, points.front().second);
    for (std::size_t i = 1; i < points.size(); ++i)
        move(points[i].first, points[i].second);
    release(points.back().first);
    leave(points.back().first);
    d_->sync();
}

void VirtualPen::quickStroke(const std::vector<std::pair<Pt, double>>& points) {
    // Calls proximity() and button() directly, since enter() and press() would each add a motion
    // before the touch. Three points give six events here instead of eight.
    d_->proximity(true, at(points.front().first, 0));
    d_->button(1, true, at(points.front().first, points.front().second));
    for (std::size_t i = 1; i < points.size(); ++i)
        move(points[i].first, points[i].second);
    release(points.back().first);
    leave(points.back().first);
    d_->sync();
}

// ---- touchscreen ----

InputTestDevice::Axes VirtualTouchscreen::at(Pt p) const {
    return {{0, scale_.x(p.x)}, {1, scale_.y(p.y)}};
}

void VirtualTouchscreen::begin(std::uint32_t finger, Pt p) {
    d_->touch(finger, touchBegin, at(p));
}

void VirtualTouchscreen::update(std::uint32_t finger, Pt p) {
    d_->touch(finger, touchUpdate, at(p));
}

void VirtualTouchscreen::end(std::uint32_t finger, Pt p) {
    d_->touch(finger, touchEnd, at(p));
}

// `points` must not be empty. The finger lifts where its last update was: three points give a
// begin, two updates and an end at the third point. The same `finger` number ties these events
// together.
void VirtualTouchscreen::stroke(std::uint32_t finger, const std::vector<Pt>& points) {
    begin(finger, points.front());
    for (std::size_t i = 1; i < points.size(); ++i)
        update(finger, points[i]);
    end(finger, points.back());
    d_->sync();
}

// ---- mouse and keyboard ----

void VirtualMouse::click(Pt p) {
    const InputTestDevice::Axes axes{{0, scale_.x(p.x)}, {1, scale_.y(p.y)}};
    // Moved first, so the pointer is over the target before the button goes down.
    d_->motion(axes);
    d_->button(1, true, axes);
    d_->button(1, false, axes);
    d_->sync();
}

void VirtualKeyboard::chord(const std::vector<xcb_keycode_t>& keys) {
    // The driver hands its key codes to the server as they are: X key codes, not evdev's.
    for (const xcb_keycode_t k : keys)
        d_->key(k, true);
    // Reverse order keeps modifiers down around the key: Ctrl, Shift, T is let go as T, Shift,
    // Ctrl.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k)
        d_->key(*k, false);
    d_->sync();
}

// ---- the set ----

std::vector<VirtualDevices::Spec> VirtualDevices::specs() {
    const std::string pen =
        "    Option \"DeviceType\" \"PointerAbsoluteProximity\"\n"
        "    Option \"PointerHasPressure\" \"true\"\n";
    // The order matters: the VirtualDevices constructor picks entries by index, 0 for the pen to 4
    // for the keyboard. xorgConfig() compares the mouse's and keyboard's names, so a rename has to
    // be made there too.
    return {
        {"Virtual Tablet Pen", "pen.sock", pen},
        {"Virtual Tablet Eraser", "eraser.sock", pen},
        {"Virtual Touchscreen", "touch.sock",
         "    Option \"DeviceType\" \"Touch\"\n"
         "    Option \"TouchCount\" \"5\"\n"},
        {"Virtual Mouse", "mouse.sock", "    Option \"DeviceType\" \"PointerAbsolute\"\n"},
        {"Virtual Keyboard", "keyboard.sock", "    Option \"DeviceType\" \"Keyboard\"\n"},
    };
}

std::string VirtualDevices::xorgConfig(int width, int height, const std::string& dir) {
    // A mode of the screen's size at 60 Hz with ordinary blanking; the dummy driver shows
    // nothing, but Xorg wants a mode the monitor takes.
    const int hTotal = width + 280, vTotal = height + 45;
    // In MHz, as a Modeline takes it. For 1920x1080 the totals are 2200 and 1125, giving 148.5;
    // that is 67.5 kHz per line, within the monitor's HorizSync range below. The product is
    // computed in int and has to stay under 2^31.
    const double clock = hTotal * vTotal * 60 / 1e6;
    std::ostringstream c;
    c << "Section \"ServerFlags\"\n"
         // Only the devices below: none of the machine's own, none that udev would add.
         "    Option \"AutoAddDevices\" \"false\"\n"
         "    Option \"DontVTSwitch\" \"true\"\n"
         "EndSection\n"
         "Section \"Device\"\n"
         "    Identifier \"card\"\n"
         "    Driver \"dummy\"\n"
         "    VideoRam 256000\n"
         "EndSection\n"
         "Section \"Monitor\"\n"
         "    Identifier \"monitor\"\n"
         "    HorizSync 5.0 - 1000.0\n"
         "    VertRefresh 5.0 - 200.0\n"
      << "    Modeline \"screen\" " << clock << " " << width << " " << width + 88 << " "
      << width + 132 << " " << hTotal << " " << height << " " << height + 4 << " " << height + 9
      << " " << vTotal
      << " +hsync +vsync\n"
         "EndSection\n"
         "Section \"Screen\"\n"
         "    Identifier \"screen\"\n"
         "    Device \"card\"\n"
         "    Monitor \"monitor\"\n"
         "    DefaultDepth 24\n"
         "    SubSection \"Display\"\n"
         "        Depth 24\n"
      << "        Virtual " << width << " " << height << "\n"
      << "        Modes \"screen\"\n"
         "    EndSubSection\n"
         "EndSection\n";
    // Each options text ends with a newline of its own, so EndSection starts on a fresh line.
    for (const Spec& s : specs()) {
        c << "Section \"InputDevice\"\n"
          << "    Identifier \"" << s.name << "\"\n"
          << "    Driver \"inputtest\"\n"
          << "    Option \"SocketPath\" \"" << dir << "/" << s.file << "\"\n"
          << s.options << "EndSection\n";
    }
    c << "Section \"ServerLayout\"\n"
         "    Identifier \"layout\"\n"
         "    Screen \"screen\"\n";
    for (const Spec& s : specs()) {
        // A std::string, so that == below compares the text and not two pointers.
        const std::string name = s.name;
        const char* role = name == "Virtual Mouse"      ? "CorePointer"
                           : name == "Virtual Keyboard" ? "CoreKeyboard"
                                                        : "SendCoreEvents";
        c << "    InputDevice \"" << s.name << "\" \"" << role << "\"\n";
    }
    c << "EndSection\n";
    return c.str();
}

// `dir`, `width` and `height` must be those given to xorgConfig(): they lead to the sockets and
// set the axis scale. The devices connect one after another, each with its own 20 seconds, and the
// first failure throws. The pen, touchscreen, mouse and keyboard keep pointers to the device
// members, so this object has to stay where it was built while they are in use.
VirtualDevices::VirtualDevices(const std::string& dir, int width, int height)
    : penDevice(dir + "/" + specs()[0].file, 20s),
      eraserDevice(dir + "/" + specs()[1].file, 20s),
      touchDevice(dir + "/" + specs()[2].file, 20s),
      mouseDevice(dir + "/" + specs()[3].file, 20s),
      keyboardDevice(dir + "/" + specs()[4].file, 20s),
      pen(penDevice, {width, height}),
      eraser(eraserDevice, {width, height}),
      touchscreen(touchDevice, {width, height}),
      mouse(mouseDevice, {width, height}),
      keyboard(keyboardDevice) {}

}  // namespace sv::e2e
