#include "platform/hotkey_service.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <string>

#include "diagnostics/report.h"
#include "platform/portal/portal_hotkey_service.h"
#include "platform/session.h"
#include "platform/x11/x11_hotkey_service.h"

namespace sv {

namespace {

std::unique_ptr<HotkeyService> platformService() {
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto service = createX11HotkeyService()) return service;
    }
    return std::make_unique<NullHotkeyService>();
}

}  // namespace

void HotkeyService::reportPress(const std::string& key, std::optional<std::uint32_t> number,
                                std::int64_t time) {
    if (repeats_.press(key, time) && number) emit pressed(*number);
}

std::unique_ptr<HotkeyService> createHotkeyService() {
    // X key grabs see keys only while an X client has the focus; in a Wayland session the
    // desktop owns the keyboard and hands shortcuts out through its portal.
    if (const auto variable = waylandSessionVariable()) {
        const std::string why = "this is a Wayland session (" + std::string(*variable) + ")";
        return std::make_unique<PortalHotkeyService>(QDBusConnection::sessionBus(), platformService,
                                                     why, PortalHotkeyService::Timeouts{});
    }
    auto service = platformService();
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        report("global shortcuts: X11 key grabs, because this is an X11 session");
    return service;
}

}  // namespace sv
