#pragma once

namespace sv {
class AppController;
}

namespace sv::test {

// With the texts now installed, at the application's font and at 1.25 times it: every label of
// the settings window on one line and whole, every button of it wide enough for its text, the
// window on the smaller test screen with every row there or reachable by scrolling; every toolbar
// tip one line that fits that screen; the tray menu on the screen with no entry cut. `controller`
// must be started.
void expectLayoutsFit(AppController& controller);

}  // namespace sv::test
