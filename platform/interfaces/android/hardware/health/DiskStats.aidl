package android.hardware.health;

// I/O counters of one disk, as the kernel's stat file gives them.
@VintfStability
parcelable DiskStats {
    long reads;
    long readMerges;
    long readSectors;
    long readTicks;
    long writes;
    long writeMerges;
    long writeSectors;
    long writeTicks;
    long ioInFlight;
    long ioTicks;
    long ioInQueue;
}
