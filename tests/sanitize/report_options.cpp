// Linked into every executable of the sanitizer build. A panel run by a web server or by a
// test harness with a bare environment gets no ASAN_OPTIONS, and its stderr may go nowhere
// that a test reads: so every report also lands in one directory that the test command checks.

#ifndef SONAVEL_REPORT_PREFIX
#error "SONAVEL_REPORT_PREFIX names the report files"
#endif

extern "C" const char* __asan_default_options() {
    return "detect_leaks=1:abort_on_error=0:log_path=" SONAVEL_REPORT_PREFIX;
}

extern "C" const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1:log_path=" SONAVEL_REPORT_PREFIX;
}
