#include "platform/program_end.h"

#include <cstdio>
#include <cstdlib>

void ImmediateExit::endNow() {
    std::fflush(nullptr);
    std::_Exit(EXIT_SUCCESS);
}
