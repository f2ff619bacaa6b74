#pragma once

// What nearly every test needs.

#include "tests/support/fake_host.h"
#include "tests/support/files.h"
#include "tests/support/printers.h"
#include "tests/support/wait.h"

#include <gmock/gmock.h>
