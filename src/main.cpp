#include "request/request_driver.h"

// Only a test build of the program has a shorter deadline; nothing a request carries sets it.
#ifdef SONAVEL_TEST_DEADLINE_MS
int main() {
    return sonavel::runRequest(std::chrono::milliseconds{SONAVEL_TEST_DEADLINE_MS});
}
#else
int main() {
    return sonavel::runRequest();
}
#endif
