/*
 * Makes one drag with the tool on key 6, saves a screenshot, and prints the "size" setting before
 * and after ctrlShift(XK_Up); the printed values are for a person to read, as only the tool switch
 * is asserted here.
 */
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <X11/keysym.h>
#include <QImage>
#include "e2e_fixture.h"
namespace sv::e2e {
namespace {
class Probe : public SessionTest {
protected:
    static void SetUpTestSuite() { startSession(1920, 1080); }
    static void TearDownTestSuite() { stopSession(); }
};
TEST_F(Probe, Box) {
    launch();
    ASSERT_TRUE(switchTool(XK_6, {100, 1000}));
    x().drag(path({400, 300}, {800, 600}, 20));
    std::this_thread::sleep_for(500ms);
    x().grab(x().screenRect()).toQImage().save("/tmp/probe_box.png");
    std::printf("size before %f\n", program().settings().value("size").toDouble());
    x().ctrlShift(XK_Up);
    std::this_thread::sleep_for(500ms);
    std::printf("size after %f\n", program().settings().value("size").toDouble());
    std::printf("%s\n", program().log().c_str());
}
}
}
