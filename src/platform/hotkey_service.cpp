#include "platform/hotkey_service.h"

#include <QGuiApplication>

#include "platform/x11_hotkey_service.h"

namespace sv {

std::unique_ptr<HotkeyService> createHotkeyService() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto service = createX11HotkeyService()) return service;
    }
    return std::make_unique<NullHotkeyService>();
}

}  // namespace sv
