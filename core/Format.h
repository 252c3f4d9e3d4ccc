// Numbers as the program shows them: printf conversions with a decimal point, whatever
// locale the desktop runs in (Qt sets the C library's locale from the environment, and a
// German locale would print "0,50").
#pragma once

#include <string>

namespace sv {

std::string FormatC(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace sv
