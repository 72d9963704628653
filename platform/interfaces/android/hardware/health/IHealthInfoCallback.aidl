package android.hardware.health;

import android.hardware.health.HealthInfo;

// Implemented by clients of IHealth; told every new reading. Oneway, so a
// slow client cannot hold the service's only thread.
@VintfStability
interface IHealthInfoCallback {
    oneway void healthInfoChanged(in HealthInfo info);
}
