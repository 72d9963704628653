// wristorientation-service: serves wrist orientation 1.0 instance "default".

#include "service/WristOrientationService.h"

int main() {
    return vendor::vantor_quorvel::wristorientation::V1_0::implementation::
        RunWristOrientationService();
}
