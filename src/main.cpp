#include "request/request_driver.h"

int main() {
    return sonavel::runRequest();
}
