#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_controller.h"
#include "support/fake_hotkey_service.h"
#include "support/temp_config.h"

namespace sv::test {

// A controller on its own temporary settings directory, with the fake hot-key service and a
// terminate step that only writes "terminate" into `log` after the service's own entries.
class ControllerFixture : public testing::Test {
protected:
    void SetUp() override { make(); }

    // (Re)constructs the controller, as a new process would; `start` also starts it.
    void make(bool start = false) {
        controller.reset();
        auto fake = std::make_unique<FakeHotkeyService>(&log);
        hotkeys = fake.get();
        AppController::Dependencies deps;
        deps.hotkeys = std::move(fake);
        deps.terminate = [this] { log.push_back("terminate"); };
        deps.keyLabel = keyLabel;
        deps.watchKeyboardLayout = [this](std::function<void()> changed) {
            layoutChanged = std::move(changed);
        };
        controller = std::make_unique<AppController>(std::move(deps));
        if (start) started();
    }

    void started() {
        controller->start();
        QApplication::processEvents();
    }

    Settings onDisk() const { return *Settings::decode(config.read(config.settingsPath())); }

    TempConfig config;
    std::vector<std::string> log;
    FakeHotkeyService* hotkeys = nullptr;
    Hotkey::KeyLabel keyLabel;  // the window system's when empty
    // Tells the controller that the keyboard's layout changed, once it has started.
    std::function<void()> layoutChanged = [] {};
    std::unique_ptr<AppController> controller;
};

}  // namespace sv::test
