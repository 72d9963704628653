package android.hardware.health;

// Wear figures of one storage device.
@VintfStability
parcelable StorageInfo {
    int eol;
    int lifetimeA;
    int lifetimeB;
    String version;
}
