#pragma once

namespace Testing {

enum class Screen { Offscreen, X11 };

/// Runs the selected tests inside a FakeHost.
int runTests(int argc, char** argv, Screen screen);

} // namespace Testing
