// displayoffload-service: serves display offload 2.1 instance "default".

#include "service/DisplayOffloadService.h"

int main() {
    return vendor::vantor_quorvel::displayoffload::implementation::RunDisplayOffloadService();
}
