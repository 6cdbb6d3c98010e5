#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

namespace sv::SelfTest {

// Runs the fixed list of model checks, printing "PASS name" or "FAIL name" for each and then
// "ALL PASS" or "N FAILED". Returns 0 when every check passed, 1 otherwise. Needs no display,
// application object or file.
int run(std::ostream& out);

// The same run with every check's verdict passed through `verdict` first: tests use it to make
// chosen checks fail and see that the rest still run and the summary counts them.
int run(std::ostream& out, const std::function<bool(std::string_view name, bool passed)>& verdict);

}  // namespace sv::SelfTest
