#include "tests/support/test_main.h"

int main(int argc, char** argv)
{
    return Testing::runTests(argc, argv, Testing::Screen::X11);
}
