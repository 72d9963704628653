/*
 * Passes the command line to HealthServiceMain and returns its result.
 */
#include "HealthServiceMain.h"

int main(int argc, char** argv) {
    return aidl::android::hardware::health::implementation::HealthServiceMain(argc, argv);
}
