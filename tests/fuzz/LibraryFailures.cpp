// Every fuzz target: the standard library's failures of a program's own logic (a
// position past the end of a string or vector, a number text that does not
// parse, a call through an empty function) stop the run as findings. A reader
// turns every exception into its refusal of the input, so without this they
// would pass as a file refused. The library throws them through these
// functions, which the target replaces for every library in the process.

#include <bits/functexcept.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void found(const char* Kind, const char* Text) {
    std::fprintf(stderr, "==fuzz== library failure (%s): %s\n", Kind, Text);
    std::abort();
}

} // namespace

namespace std {

void __throw_logic_error(const char* Text) { found("logic_error", Text); }
void __throw_domain_error(const char* Text) { found("domain_error", Text); }
void __throw_invalid_argument(const char* Text) { found("invalid_argument", Text); }
void __throw_length_error(const char* Text) { found("length_error", Text); }
void __throw_out_of_range(const char* Text) { found("out_of_range", Text); }
void __throw_bad_function_call() { found("bad_function_call", "empty std::function called"); }

void __throw_out_of_range_fmt(const char* Format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, Format);
    std::vsnprintf(text, sizeof text, Format, arguments);
    va_end(arguments);
    found("out_of_range", text);
}

} // namespace std
