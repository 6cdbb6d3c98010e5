#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "x_client.h"

namespace sv::e2e {

// One device of Xorg's inputtest driver: the connection to its socket, over which the test sends
// the device's events. The connection stays open until the server has gone: once a client closes
// it, the driver's input thread spins (xorg-server 21.1).
class InputTestDevice {
public:
    InputTestDevice() = default;
    // Connects and exchanges protocol versions; throws when the driver does not answer.
    InputTestDevice(const std::string& socketPath, std::chrono::milliseconds timeout);
    ~InputTestDevice();
    InputTestDevice(InputTestDevice&& other) noexcept;
    InputTestDevice& operator=(InputTestDevice&& other) noexcept;
    InputTestDevice(const InputTestDevice&) = delete;
    InputTestDevice& operator=(const InputTestDevice&) = delete;

    // Absolute axes by number, each with its value; the rest are left out of the event.
    using Axes = std::vector<std::pair<int, double>>;
    void motion(const Axes& axes);
    void proximity(bool in, const Axes& axes);
    void button(int button, bool press, const Axes& axes);
    // An X key code, as the server's keymap has it.
    void key(int keycode, bool press);
    void touch(std::uint32_t id, int xiType, const Axes& axes);
    // Returns once the server has processed every event sent before: the program's events are
    // then on their way to it, behind whatever the server sent it before.
    void sync();

private:
    void send(const void* event, std::size_t size);
    int fd_ = -1;
};

// Screen pixels as the absolute axes of the virtual devices (0 to 65535 across the screen): the
// middle of the pixel, so that the server's scaling lands on it.
struct AxisScale {
    int width = 0, height = 0;
    double x(int px) const { return (px + 0.5) * 65536.0 / width; }
    double y(int py) const { return (py + 0.5) * 65536.0 / height; }
};

// A pen's tip or its eraser end: absolute position, pressure from 0 to 1, proximity, button 1
// for touching the screen.
class VirtualPen {
public:
    VirtualPen(InputTestDevice& device, AxisScale scale) : d_(&device), scale_(scale) {}
    // Comes into proximity over `p` and hovers there.
    void enter(Pt p);
    void leave(Pt p);
    void hover(Pt p);
    void press(Pt p, double pressure);
    void move(Pt p, double pressure);
    void release(Pt p);
    // A barrel button (2 or 3) pressed or let go where the pen hovers.
    void barrel(int button, bool press, Pt p);
    // In proximity, down through `points` with their pressures, up and out of proximity again;
    // returns once the server has sent it all.
    void stroke(const std::vector<std::pair<Pt, double>>& points);
    void tap(Pt p) { stroke({{p, 1.0}}); }
    // As stroke(), but the pen comes near and touches down in one go, without hovering first:
    // a quick hand's stroke, whose press is the first the server hears of the pen's new place.
    void quickStroke(const std::vector<std::pair<Pt, double>>& points);
    void sync() { d_->sync(); }

private:
    InputTestDevice::Axes at(Pt p) const;
    InputTestDevice::Axes at(Pt p, double pressure) const;
    InputTestDevice* d_;
    AxisScale scale_;
};

// A touchscreen: fingers by number, each beginning, moving and ending on its own.
class VirtualTouchscreen {
public:
    VirtualTouchscreen(InputTestDevice& device, AxisScale scale) : d_(&device), scale_(scale) {}
    void begin(std::uint32_t finger, Pt p);
    void update(std::uint32_t finger, Pt p);
    void end(std::uint32_t finger, Pt p);
    // One finger down at the first point, along the rest and up; returns once the server has
    // sent it all.
    void stroke(std::uint32_t finger, const std::vector<Pt>& points);
    void tap(Pt p) { stroke(1, {p}); }
    void sync() { d_->sync(); }

private:
    InputTestDevice::Axes at(Pt p) const;
    InputTestDevice* d_;
    AxisScale scale_;
};

// An absolute mouse, as the pointer of a touch panel or a virtual machine's.
class VirtualMouse {
public:
    VirtualMouse(InputTestDevice& device, AxisScale scale) : d_(&device), scale_(scale) {}
    // Moves to `p` and clicks the left button there; returns once the server has sent it all.
    void click(Pt p);

private:
    InputTestDevice* d_;
    AxisScale scale_;
};

// A keyboard, sharing the server's keymap with XTEST's keyboard.
class VirtualKeyboard {
public:
    explicit VirtualKeyboard(InputTestDevice& device) : d_(&device) {}
    // Presses the X key codes in this order and releases them in reverse; returns once the
    // server has sent it all.
    void chord(const std::vector<xcb_keycode_t>& keys);

private:
    InputTestDevice* d_;
};

// The devices of an Xorg session: inputtest devices named as real drivers name them, which is
// how clients (Qt, the program) tell a pen from its eraser end.
struct VirtualDevices {
    struct Spec {
        const char* name;  // the device's name in the server
        const char* file;  // its socket's file name
        std::string options;
    };
    // A pen with pressure, its eraser end, a touchscreen of five fingers, an absolute mouse and a
    // keyboard; the mouse and the keyboard are the core devices.
    static std::vector<Spec> specs();
    // The server's configuration: the dummy video driver with one screen of the given size, and
    // the devices with their sockets in `dir`.
    static std::string xorgConfig(int width, int height, const std::string& dir);

    // Connects to every device's socket in `dir`, waiting for the sockets to appear.
    VirtualDevices(const std::string& dir, int width, int height);

    InputTestDevice penDevice, eraserDevice, touchDevice, mouseDevice, keyboardDevice;
    VirtualPen pen, eraser;
    VirtualTouchscreen touchscreen;
    VirtualMouse mouse;
    VirtualKeyboard keyboard;
};

}  // namespace sv::e2e
